// Small text helpers shared by the port-info parsers, the log lines, the
// generators and the reply parsers. No state is kept between calls.
#pragma once

#include <string>
#include <vector>

namespace ORLN {

// Cuts `text` at every `delimiter` (at most maxSplits times; negative: no
// limit). Empty pieces stay, and the piece after the last delimiter is always
// included: "A|B|" gives A, B and "". An empty text gives one empty piece; an
// empty delimiter splits nothing and gives the whole text as the one piece.
std::vector<std::string> split_string(std::string text, std::string delimiter, int maxSplits);
// 0: passes the lenient UTF-8 test; 1: a byte that cannot start a character;
// 2: a byte that should continue a character and does not. Only the bit
// patterns of lead and continuation bytes are looked at: overlong forms,
// surrogates, five- and six-byte forms and a sequence cut short at the end pass.
int is_utf8_string(std::string text);
// Replaces every occurrence of `from`, left to right, never searching the
// replacement ("aaa", "aa" -> "b" gives "ba"). An empty `from` leaves the text as it is.
std::string sub_replace_all(std::string text, std::string from, std::string to);
// Two lowercase hexadecimal digits per byte ("0d0a"). A length of 0 or less, or
// a null `data`, gives an empty string.
std::string byte_2_str(const char* data, int len);
// Two lowercase hexadecimal digits and one space per byte ("0d 0a ").
std::string byte_2_str_space(const char* data, int len);
std::string byte_2_str_space(std::string bytes);
// Byte-exact; an empty prefix or suffix matches every text.
bool str_starts_with(const std::string& text, const std::string& prefix);
bool str_ends_with(const std::string& text, const std::string& suffix);
// Removes trailing isspace characters in place.
void str_rtrim(std::string& text);
std::string str_rtrim_copy(std::string text);
// Each byte through toupper.
std::string str_toupper(std::string text);
// UTF-8 <-> 32-bit wide text, one wide character per code point up to U+10FFFF.
// Overlong forms, surrogates, code points above U+10FFFF and a sequence cut
// short at the end throw std::range_error("wstring_convert: from_bytes error");
// a wide character that has no UTF-8 form throws
// std::range_error("wstring_convert: to_bytes error").
std::wstring utf8string2wstring(const std::string& text);
// Whether utf8string2wstring converts `text` without an error.
bool utf8_decodes(const char* text) noexcept;
std::string wstring2utf8string(const std::wstring& text);
// Wide text in the multibyte encoding of the named locale (std::locale(localeName),
// so "" is the environment's locale). A character the encoding cannot hold throws
// std::range_error("wstring_convert: to_bytes error"); an unknown locale name
// throws std::runtime_error from the std::locale constructor.
std::string wstring2string(const std::wstring& text, const std::string& localeName);
// utf8string2wstring followed by wstring2string, with the same exceptions.
std::string utf8_to_locale(const std::string& text, const std::string& localeName);
// Full path of the loaded file that holds this code, as the dynamic loader
// reports it; empty when that name holds no "/". GetModuleDir gives the part up
// to and including the last "/", or an empty string.
std::string GetModulePath();
std::string GetModuleDir();
// Standard Base64 (A-Z a-z 0-9 + /, "=" fill). Decoding stops at the first "="
// or the first byte outside the alphabet; leftover bits that do not make a
// whole byte are dropped.
std::string base64_encode(const std::string& data);
std::string base64_decode(const std::string& text);

}  // namespace ORLN
