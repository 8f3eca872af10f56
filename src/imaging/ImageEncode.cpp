#include "imaging/ImageEncode.h"

#include <cstring>

#include "imaging/Bitmap.h"
#include "log/Log.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

std::vector<uint8_t> saveBiBMP(const uint8_t* packed, int width, int height) {
    LOGI("ImageAndFont::saveBiBMP width:", width, ", height:", height);
    const size_t lineBytes = static_cast<size_t>(bmp::rowBytes(width, 1));
    const size_t pixelBytes = width < 1 ? 0 : (static_cast<size_t>(width) + 7) / 8;
    const size_t rows = height < 1 ? 0 : static_cast<size_t>(height);
    const uint64_t imageSize = static_cast<uint64_t>(lineBytes) * rows;
    if (imageSize + bmp::kMono1PixelOffset > UINT32_MAX) {
        LOGE("ImageAndFont::saveBiBMP image too large, width:", width, ", height:", height);
        throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    }
    std::vector<uint8_t> out(bmp::kMono1PixelOffset + imageSize, 0);
    bmp::writeHeaders(out.data(), width, height, 1, bmp::kMono1PixelOffset,
                      static_cast<uint32_t>(imageSize));
    std::memset(out.data() + bmp::kHeadersSize + 4, 255, 3);  // entry 1 white
    LOGD("ImageAndFont::saveBiBMP bmpLineByte:", lineBytes, ", nBytesOfWidth:", pixelBytes);
    if (pixelBytes == 0 || packed == nullptr) return out;

    static constexpr uint8_t kMask[8] = {0xFF, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};
    const uint8_t lastMask = kMask[width & 7];
    uint8_t* dst = out.data() + bmp::kMono1PixelOffset;
    for (size_t i = 0; i < rows; ++i, dst += lineBytes) {
        const uint8_t* src = packed + (rows - 1 - i) * pixelBytes;
        size_t j = 0;
        for (; j + 8 <= pixelBytes; j += 8) {
            uint64_t v;
            std::memcpy(&v, src + j, 8);
            v = ~v;
            std::memcpy(dst + j, &v, 8);
        }
        for (; j < pixelBytes; ++j) dst[j] = static_cast<uint8_t>(~src[j]);
        dst[pixelBytes - 1] &= lastMask;
    }
    return out;
}

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Run-count characters for n, then the digit.
inline char* writeCount(char* p, uint32_t n, char digit) {
    if (n < 20) {
        if (n != 0) *p++ = static_cast<char>(70 + n);
        *p++ = digit;
        return p;
    }
    for (uint32_t z = n / 400; z > 0; --z) *p++ = 'z';
    const uint32_t r = n % 400;
    if (r >= 20) *p++ = static_cast<char>(102 + r / 20);
    if (r % 20 != 0) *p++ = static_cast<char>(70 + r % 20);
    *p++ = digit;
    return p;
}

// A run of n equal digits: alone when n is 1.
inline char* writeRun(char* p, char digit, uint32_t n) {
    if (n == 1) {
        *p++ = digit;
        return p;
    }
    return writeCount(p, n, digit);
}

// Adds digit d to the current run, writing the run when d ends it. The
// digit of a run of one (common in dithered pictures) is stored ahead and
// kept by advancing the position.
inline char* pushDigit(char* p, char d, char& runDigit, uint32_t& runLen) {
    const bool same = d == runDigit;
    if (!same && runLen > 1) {
        p = writeCount(p, runLen, runDigit);
        runDigit = d;
        runLen = 1;
        return p;
    }
    *p = runDigit;
    p += same ? 0 : 1;
    runLen = same ? runLen + 1 : 1;
    runDigit = d;
    return p;
}

// Number of equal bytes `b` starting at row[from], up to `end`.
inline size_t sameBytes(const uint8_t* row, size_t from, size_t end, uint8_t b) {
    size_t i = from;
    const uint64_t pattern = 0x0101010101010101ull * b;
    while (i + 8 <= end) {
        uint64_t v;
        std::memcpy(&v, row + i, 8);
        const uint64_t diff = v ^ pattern;
        if (diff != 0) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            return i + static_cast<size_t>(__builtin_ctzll(diff) / 8) - from;
#else
            return i + static_cast<size_t>(__builtin_clzll(diff) / 8) - from;
#endif
        }
        i += 8;
    }
    while (i < end && row[i] == b) ++i;
    return i - from;
}

// Encodes one row that differs from the previous one.
char* encodeRow(char* p, const uint8_t* row, size_t n) {
    // Bytes from zeroFrom on are all zero.
    size_t zeroFrom = n;
    while (zeroFrom > 0 && row[zeroFrom - 1] == 0) --zeroFrom;

    if (n == 1) {
        const uint8_t b = row[0];
        const char hi = kHex[b >> 4];
        const char lo = kHex[b & 15];
        if (hi != lo) {
            *p++ = hi;
            *p++ = lo;
        } else if (hi == '0') {
            *p++ = ',';
        } else if (hi == '1') {
            *p++ = '!';
        } else {
            p = writeCount(p, 2, hi);
        }
        *p++ = '\r';
        *p++ = '\n';
        return p;
    }

    // The first byte boundary at which at least two bytes remain and all of
    // them are zero: there the row ends with ','. None: past the row.
    const size_t start = zeroFrom < 1 ? 1 : zeroFrom;
    const size_t commaAt = start + 2 <= n ? start : n + 1;
    const size_t runLimit = commaAt < n ? commaAt : n;

    char runDigit = kHex[row[0] >> 4];
    uint32_t runLen = 0;
    size_t j = 0;
    while (j < n) {
        const uint8_t b = row[j];
        const char hi = kHex[b >> 4];
        const char lo = kHex[b & 15];
        if (hi == lo && hi == runDigit) {
            // Bytes that continue the run with both digits, up to the comma.
            const size_t k = sameBytes(row, j, runLimit, b);
            runLen += static_cast<uint32_t>(2 * k);
            j += k;
        } else {
            p = pushDigit(p, hi, runDigit, runLen);
            p = pushDigit(p, lo, runDigit, runLen);
            ++j;
        }
        if (j == commaAt) {
            // A pending run of zeros is part of the zero rest.
            if (runDigit != '0') p = writeRun(p, runDigit, runLen);
            *p++ = ',';
            *p++ = '\r';
            *p++ = '\n';
            return p;
        }
    }
    p = writeRun(p, runDigit, runLen);
    *p++ = '\r';
    *p++ = '\n';
    return p;
}

}  // namespace

int GRFWriteData(char digit, uint32_t count, char* target, uint32_t* position) {
    if (target == nullptr || position == nullptr) return 3;
    char* start = target + *position;
    char* p = writeCount(start, count, digit);
    *position += static_cast<uint32_t>(p - start);
    return 0;
}

int GRFDataCompress(const uint8_t* source, uint32_t length, uint32_t bytesPerRow, char* target,
                    uint32_t* targetLength) {
    if (source == nullptr || target == nullptr || targetLength == nullptr || length == 0 ||
        bytesPerRow == 0)
        return 3;
    // The length output is 32 bits wide; so must be the worst case.
    if (GRFCompressBound(length, bytesPerRow) > UINT32_MAX) return 3;
    const size_t rows = length / bytesPerRow;
    char* p = target;
    const uint8_t* prev = nullptr;
    for (size_t r = 0; r < rows; ++r) {
        const uint8_t* row = source + r * bytesPerRow;
        if (prev != nullptr && std::memcmp(row, prev, bytesPerRow) == 0) {
            *p++ = ':';
        } else {
            p = encodeRow(p, row, bytesPerRow);
        }
        prev = row;
    }
    *targetLength = static_cast<uint32_t>(p - target);
    return 0;
}

}  // namespace ORLN
