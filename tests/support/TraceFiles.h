// Helpers of the end-to-end tests, which see only the public header: reading
// back a file trace and a tiny image to print.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lpsdk_test {

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// An uncompressed 24-bit BMP, 8 x 2 pixels, stored bottom-up: the top row
// black, the bottom row white.
inline std::vector<uint8_t> blackOverWhiteBmp() {
    const uint32_t rowBytes = 24;  // 8 pixels x 3 bytes, already a multiple of 4
    std::vector<uint8_t> b(54 + rowBytes * 2, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<uint32_t>(b.size()));
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, 8);
    put32(b, 22, 2);
    b[26] = 1;
    b[28] = 24;
    put32(b, 34, rowBytes * 2);
    for (uint32_t i = 0; i < rowBytes; ++i) b[54 + i] = 0xFF;  // first stored row = bottom
    return b;
}

}  // namespace lpsdk_test
