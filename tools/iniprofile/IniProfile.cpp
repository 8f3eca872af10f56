/*
 * Changes one key by rewriting the whole INI file. WriteConfigFileString reads the file into a
 * list of lines, finds the key or the place for it in one pass, edits the list and writes
 * everything back. Directories are made just before the write, so a path that does not exist yet
 * simply reads as an empty list.
 */
#include "IniProfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Creates every missing directory above `path`.
bool makeParents(const std::string& path) {
    // The search starts at 1 to skip a root slash; "/a/b/c.ini" makes "/a" and "/a/b" and leaves
    // the file name out.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        std::string dir = path.substr(0, at);
        if (mkdir(dir.c_str(), 0775) != 0 && errno != EEXIST) return false;
    }
    return true;
}

std::string trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

extern "C" int WriteConfigFileString(const char* section, const char* key, const char* value,
                                     const char* filePath) {
    if (!section || !key || !value || !filePath || !*filePath) return -1;
    try {
        std::vector<std::string> lines;
        {
            // The inner scope closes the reader before the same file is opened for truncation.
            std::ifstream in(filePath);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
        }
        const std::string header = "[" + std::string(section) + "]";
        const std::string entry = std::string(key) + "=" + value;
        size_t insertAt = lines.size();
        bool inSection = false, found = false, sectionSeen = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string t = trim(lines[i]);
            if (!t.empty() && t.front() == '[') {
                if (inSection) {
                    // The next header ends the section, so a later section of the same name is not
                    // searched.
                    insertAt = i;
                    break;
                }
                inSection = (t == header);
                sectionSeen = sectionSeen || inSection;
                continue;
            }
            size_t eq = t.find('=');
            if (inSection && eq != std::string::npos && trim(t.substr(0, eq)) == key) {
                lines[i] = entry;
                found = true;
                break;
            }
        }
        if (!found) {
            if (!sectionSeen) {
                lines.push_back(header);
                insertAt = lines.size();
            }
            // Keep the key next to the section's last entry, before blank lines.
            while (sectionSeen && insertAt > 0 && trim(lines[insertAt - 1]).empty()) --insertAt;
            // With lines "[a]", "x=1", "", "[b]", a new key of a starts at index 3 and steps back
            // to 2.
            lines.insert(lines.begin() + static_cast<long>(insertAt), entry);
        }
        if (!makeParents(filePath)) return -1;
        std::ofstream out(filePath, std::ios::trunc);
        for (const std::string& line : lines) out << line << '\n';
        // Flushing first lets a failed write show in the stream state tested below.
        out.flush();
        return out ? 0 : -1;
    } catch (...) {
        return -1;
    }
}
