// Writes keys of INI files: "[section]" lines followed by "key=value" lines.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Sets `key` of `section` to `value` in the file at `filePath`, creating the
// file and its directories when missing. An existing key is replaced in place;
// a new key goes to the end of its section, a new section to the end of the
// file. Returns 0, or -1 for a null argument or a file that cannot be written.
__attribute__((visibility("default"))) int WriteConfigFileString(const char* section,
                                                                 const char* key, const char* value,
                                                                 const char* filePath);

#ifdef __cplusplus
}
#endif
