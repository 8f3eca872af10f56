/*
 * Converts text between UTF-8, wide characters and the encoding of a named locale, and splits,
 * replaces, trims, hex-dumps and Base64-codes byte strings. The encoding functions meet in wide
 * text: UTF-8 is decoded one code point at a time into a std::wstring, which is then written out
 * as UTF-8 or passed through the locale's codecvt facet. Input that cannot be converted throws,
 * while the other helpers answer with an empty string, a shortened result or a number. The helpers
 * in the unnamed namespace do the byte work and keep no state, so callers pass in the position or
 * output string that carries over.
 */
#include "util/TextUtil.h"

#include <dlfcn.h>

#include <cctype>
#include <cstdint>
#include <cwchar>
#include <locale>
#include <stdexcept>

namespace ORLN {

namespace {

const char kHexDigits[] = "0123456789abcdef";
const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kBase64Fill = '=';

// Both texts are named in the header as what the thrown exception carries, so a change here is
// visible to callers.
const char kFromBytesError[] = "wstring_convert: from_bytes error";
const char kToBytesError[] = "wstring_convert: to_bytes error";

const char32_t kMaxCodePoint = 0x10FFFF;

// The mask keeps the top two bits, which are 10 in a continuation byte: 0xA9 gives 0x80 and
// passes, 0xC3 gives 0xC0 and fails.
bool is_continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

bool is_surrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Decodes one strict UTF-8 sequence starting at text[pos]: no overlong forms,
// no surrogates, nothing above U+10FFFF. A sequence cut short by the end of the
// text is rejected like any other malformed one.
char32_t decode_utf8_at(const std::string& text, size_t& pos) {
    // The caller must pass a pos below text.size(), because the lead byte is read before any
    // length test. pos moves only on success, so after a throw it still stands on the lead byte.
    const size_t avail = text.size() - pos;
    const unsigned char c1 = static_cast<unsigned char>(text[pos]);
    if (c1 < 0x80) {
        pos += 1;
        return c1;
    }
    size_t len;
    char32_t cp;
    // Only the second byte ever needs a narrower range, since it holds the highest bits after the
    // lead. ED A0 would start U+D800, so ED stops at 9F; F4 90 would start U+110000, so F4 stops
    // at 8F.
    unsigned char lo = 0x80;  // allowed range of the second byte
    unsigned char hi = 0xBF;
    if (c1 < 0xC2) {
        // A continuation byte, or the lead of an overlong two-byte form.
        throw std::range_error(kFromBytesError);
    } else if (c1 < 0xE0) {
        len = 2;
        cp = c1 & 0x1F;
    } else if (c1 < 0xF0) {
        len = 3;
        cp = c1 & 0x0F;
        if (c1 == 0xE0) lo = 0xA0;  // overlong
        if (c1 == 0xED) hi = 0x9F;  // surrogates
    } else if (c1 < 0xF5) {
        len = 4;
        cp = c1 & 0x07;
        if (c1 == 0xF0) lo = 0x90;  // overlong
        if (c1 == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        throw std::range_error(kFromBytesError);
    }
    // Tested before any later byte is read, which keeps pos + 1 to pos + len - 1 inside the text.
    if (avail < len) throw std::range_error(kFromBytesError);
    const unsigned char c2 = static_cast<unsigned char>(text[pos + 1]);
    if (c2 < lo || c2 > hi) throw std::range_error(kFromBytesError);
    // Each continuation byte adds six low bits. For E2 82 AC, cp goes from 0x2 to 0x82 here and to
    // 0x20AC in the loop.
    cp = (cp << 6) | (c2 & 0x3F);
    for (size_t i = 2; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[pos + i]);
        if (!is_continuation(c)) throw std::range_error(kFromBytesError);
        cp = (cp << 6) | (c & 0x3F);
    }
    pos += len;
    return cp;
}

// Appends one to four bytes, and throws before appending anything, so `out` never holds part of a
// character. U+20AC takes the three-byte branch: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C give E2
// 82 AC.
void encode_utf8(char32_t cp, std::string& out) {
    if (cp > kMaxCodePoint || is_surrogate(cp)) throw std::range_error(kToBytesError);
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Two lowercase hexadecimal digits per byte, each followed by a space when `spaced`.
std::string hex_dump(const char* data, size_t len, bool spaced) {
    std::string out;
    out.reserve(len * (spaced ? 3 : 2));
    for (size_t i = 0; i < len; ++i) {
        // Where char is signed, a byte from 0x80 up would be negative without this cast and would
        // index outside the digit table. 0xAB splits into 10 and 11, written "ab".
        const unsigned char c = static_cast<unsigned char>(data[i]);
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 0x0F];
        if (spaced) out += ' ';
    }
    return out;
}

// The inverse of kBase64Alphabet: 'b' is 1 + 26 = 27, the index of 'b' in that table. -1 marks any
// other byte, and both must change together.
int base64_value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// The address dladdr is asked about: any function of this library will do.
void module_anchor() {}

}  // namespace

std::vector<std::string> split_string(std::string text, std::string delimiter, int maxSplits) {
    std::vector<std::string> pieces;
    if (delimiter.empty()) {
        // An empty delimiter would match at the front forever without consuming text.
        pieces.push_back(std::move(text));
        return pieces;
    }
    size_t start = 0;
    // A negative maxSplits is never counted down, so only running out of delimiters ends the loop.
    // With 0 the loop is skipped and the whole text is the one piece; "a,b,c" with 1 gives "a" and
    // "b,c".
    while (maxSplits != 0) {
        const size_t found = text.find(delimiter, start);
        if (found == std::string::npos) break;
        pieces.push_back(text.substr(start, found - start));
        start = found + delimiter.size();
        if (maxSplits > 0) --maxSplits;
    }
    // After a trailing delimiter start equals text.size(), which substr accepts and answers with
    // an empty piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

int is_utf8_string(std::string text) {
    static const struct {
        unsigned char mask;
        unsigned char pattern;
        int continuations;
    } kLeadBytes[] = {
        {0xE0, 0xC0, 1}, {0xF0, 0xE0, 2}, {0xF8, 0xF0, 3}, {0xFC, 0xF8, 4}, {0xFE, 0xFC, 5},
    };
    // Continuation bytes still owed to the current character. While it is above 0 the next byte
    // must be one of them: C3 41 returns 2 at the 41, whereas an 80 with nothing owed matches no
    // lead pattern and returns 1.
    int expected = 0;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (expected > 0) {
            if (!is_continuation(c)) return 2;
            --expected;
            continue;
        }
        if (c < 0x80) continue;
        bool matched = false;
        // The patterns exclude one another, so a byte matches at most one row. E2 & 0xE0 is 0xE0,
        // not 0xC0, so the first row fails; E2 & 0xF0 is 0xE0, so the second sets two
        // continuations.
        for (const auto& lead : kLeadBytes) {
            if ((c & lead.mask) == lead.pattern) {
                expected = lead.continuations;
                matched = true;
                break;
            }
        }
        if (!matched) return 1;
    }
    // Lenient: a sequence cut short at the end still passes.
    return 0;
}

std::string sub_replace_all(std::string text, std::string from, std::string to) {
    // An empty `from` would be found again at the same place after every replacement, and the loop
    // would not end.
    if (from.empty()) return text;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Stepping over the inserted text is what lets "a" -> "aa" finish; searching from the old
        // position would find the new "a" again.
        pos += to.size();
    }
    return text;
}

std::string byte_2_str(const char* data, int len) {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge length.
    if (data == nullptr || len <= 0) return std::string();
    return hex_dump(data, static_cast<size_t>(len), false);
}

std::string byte_2_str_space(const char* data, int len) {
    if (data == nullptr || len <= 0) return std::string();
    return hex_dump(data, static_cast<size_t>(len), true);
}

std::string byte_2_str_space(std::string bytes) {
    // The length comes from the string, not from a terminator, so zero bytes inside it are dumped
    // as "00 ".
    return hex_dump(bytes.data(), bytes.size(), true);
}

bool str_starts_with(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool str_ends_with(const std::string& text, const std::string& suffix) {
    // The size test must come first: with a longer suffix the subtraction would wrap round and
    // compare would throw std::out_of_range.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void str_rtrim(std::string& text) {
    // `end` is one past the last character kept. It stops at 0 for a text of nothing but
    // whitespace, so erase(0) empties it; with nothing to trim, erase(size) is valid and removes
    // nothing.
    size_t end = text.size();
    while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    text.erase(end);
}

std::string str_rtrim_copy(std::string text) {
    str_rtrim(text);
    return text;
}

std::string str_toupper(std::string text) {
    // The cast is required because toupper is undefined for negative values other than EOF. Bytes
    // are changed singly under the current C locale, so a multibyte character is not treated as
    // one letter.
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

std::wstring utf8string2wstring(const std::string& text) {
    std::wstring out;
    // Each code point takes at least one byte, so the byte count is enough room for any valid
    // text.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) out += static_cast<wchar_t>(decode_utf8_at(text, pos));
    return out;
}

std::string wstring2utf8string(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        // wchar_t is signed on some targets: a negative value is out of range too.
        encode_utf8(static_cast<char32_t>(static_cast<std::uint32_t>(wc)), out);
    }
    return out;
}

std::string wstring2string(const std::wstring& text, const std::string& localeName) {
    using Facet = std::codecvt<wchar_t, char, std::mbstate_t>;
    const std::locale loc(localeName);  // throws std::runtime_error for an unknown name
    // The facet belongs to `loc`, so `loc` must stay alive as long as this reference is used.
    const Facet& facet = std::use_facet<Facet>(loc);

    std::string out;
    std::mbstate_t state{};
    const wchar_t* from = text.data();
    const wchar_t* const fromEnd = text.data() + text.size();
    char buffer[256];
    // Each round converts as much as fits in the buffer. A partial result that made progress is
    // normal: its bytes are appended and the next round starts at fromNext with the same shift
    // state.
    while (from != fromEnd) {
        const wchar_t* fromNext = from;
        char* toNext = buffer;
        const auto result =
            facet.out(state, from, fromEnd, fromNext, buffer, buffer + sizeof buffer, toNext);
        if (result == Facet::noconv) {
            // Only possible where wchar_t and char coincide; copy the units unchanged.
            for (; from != fromEnd; ++from) out += static_cast<char>(*from);
            return out;
        }
        // A round that neither reads nor writes would repeat forever, so it is treated as a failed
        // conversion.
        if (result == Facet::error || (fromNext == from && toNext == buffer)) {
            throw std::range_error(kToBytesError);
        }
        out.append(buffer, static_cast<size_t>(toNext - buffer));
        from = fromNext;
    }
    // Return a stateful encoding to its initial shift state.
    for (;;) {
        char* toNext = buffer;
        const auto result = facet.unshift(state, buffer, buffer + sizeof buffer, toNext);
        if (result == Facet::error) throw std::range_error(kToBytesError);
        out.append(buffer, static_cast<size_t>(toNext - buffer));
        // Partial with bytes written means the buffer filled up and more of the shift sequence is
        // due. The second test ends the loop if partial comes back with nothing written.
        if (result != Facet::partial || toNext == buffer) break;
    }
    return out;
}

std::string utf8_to_locale(const std::string& text, const std::string& localeName) {
    // The argument is converted first, so malformed UTF-8 is reported before the locale name is
    // looked at.
    return wstring2string(utf8string2wstring(text), localeName);
}

std::string GetModulePath() {
    Dl_info info{};
    // dladdr returns 0 when no loaded object contains the address. The anchor is in this source,
    // so the object found is the library or program this code was linked into.
    if (dladdr(reinterpret_cast<void*>(&module_anchor), &info) == 0 || info.dli_fname == nullptr) {
        return std::string();
    }
    std::string path(info.dli_fname);
    // A bare file name gives no directory to work from, so it counts as unknown.
    if (path.find('/') == std::string::npos) return std::string();
    return path;
}

std::string GetModuleDir() {
    const std::string path = GetModulePath();
    // An empty path has no slash either, so a failed lookup falls through to the empty result.
    // "/opt/lib/x.so" gives "/opt/lib/".
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    return path.substr(0, slash + 1);
}

std::string base64_encode(const std::string& data) {
    std::string out;
    // Exact size: every started group of three bytes makes four characters, so 1 byte reserves 4
    // and 4 bytes reserve 8.
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Three bytes form a 24-bit number that is cut into four 6-bit indexes. "Man" is 0x4D616E,
        // which gives 19, 22, 5, 46 and so "TWFu".
        const std::uint32_t group = (static_cast<unsigned char>(data[i]) << 16) |
                                    (static_cast<unsigned char>(data[i + 1]) << 8) |
                                    static_cast<unsigned char>(data[i + 2]);
        out += kBase64Alphabet[(group >> 18) & 0x3F];
        out += kBase64Alphabet[(group >> 12) & 0x3F];
        out += kBase64Alphabet[(group >> 6) & 0x3F];
        out += kBase64Alphabet[group & 0x3F];
    }
    const size_t rest = data.size() - i;
    // One or two bytes are left, padded with zero bits on the right. "M" gives indexes 19 and 16
    // and two fills, "TQ=="; "Ma" gives 19, 22 and 4 and one fill, "TWE=".
    if (rest > 0) {
        std::uint32_t group = static_cast<unsigned char>(data[i]) << 16;
        if (rest == 2) group |= static_cast<unsigned char>(data[i + 1]) << 8;
        out += kBase64Alphabet[(group >> 18) & 0x3F];
        out += kBase64Alphabet[(group >> 12) & 0x3F];
        out += rest == 2 ? kBase64Alphabet[(group >> 6) & 0x3F] : kBase64Fill;
        out += kBase64Fill;
    }
    return out;
}

std::string base64_decode(const std::string& text) {
    std::string out;
    // The extra 2 covers an unfilled last group: "TWE" decodes to two bytes although 3 / 4 is 0.
    out.reserve(text.size() / 4 * 3 + 2);
    // Old bits are not cleared; they are shifted out at the top, which is well defined for an
    // unsigned type. Only the low bitCount bits are still unread.
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (char ch : text) {
        if (ch == kBase64Fill) break;
        const int value = base64_value(static_cast<unsigned char>(ch));
        if (value < 0) break;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        bitCount += 6;
        // At most 6 bits wait here, so one character completes at most one byte. For "TQ==" the
        // values 19 and 16 make 0x4D0 with 12 bits; shifting right by 4 gives 0x4D, "M", and the 4
        // left over are dropped.
        if (bitCount >= 8) {
            bitCount -= 8;
            out += static_cast<char>((bits >> bitCount) & 0xFF);
        }
    }
    // Fewer than 8 bits left over (a lone final character or fill bits) give no byte.
    return out;
}

bool utf8_decodes(const char* text) noexcept {
    // Nothing may escape a noexcept function without ending the program, so a failed allocation
    // also gives false. `text` must be a zero-terminated string, because a std::string is built
    // from it.
    try {
        utf8string2wstring(text);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace ORLN
