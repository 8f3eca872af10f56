// Whole image streams against fixed bytes kept in tests/data/imaging: the
// same file is the expectation on every architecture, so a build whose gray
// conversion, binarisation or encoding differs from the others by a single
// bit fails here, whatever the reference formulas of the other tests say.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "TestImages.h"
#include "imaging/Binarize.h"
#include "imaging/ImageDecode.h"
#include "imaging/ImageEncode.h"

namespace {

using testimg::Bytes;
using testimg::Picture;

// Colour gradients, noise and every kind of transparency: every pixel goes
// through the premultiply, paper and float gray steps with a different value.
Picture mixed(int w, int h) {
    // The engine's raw outputs are fixed by the C++ standard for a given seed, while the standard
    // distributions may differ between libraries. Casting rng() straight to a byte therefore gives
    // the same picture on each platform.
    std::mt19937 rng(7);
    Picture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Dividing by w - 1 and h - 1 makes the gradients reach both ends, so both sizes must
            // be at least 2. With w = 45, x = 0 gives 0 and x = 44 gives 255; green runs the other
            // way, from 255 in the top row to 0 in the bottom one.
            const uint8_t r = static_cast<uint8_t>(x * 255 / (w - 1));
            const uint8_t g = static_cast<uint8_t>(255 - y * 255 / (h - 1));
            const uint8_t b = static_cast<uint8_t>(rng());
            // One pixel in four along a row is fully opaque: (0, 0) gives 0 % 4 == 0, while (1, 0)
            // gives 7 % 4 == 3 and draws its alpha. An opaque pixel takes one number from the
            // engine and the others take two, so a change to this condition shifts all later noise
            // and with it the expected streams.
            const uint8_t a = static_cast<uint8_t>((x * 7 + y * 13) % 4 == 0 ? 255 : rng());
            p.rgba.insert(p.rgba.end(), {r, g, b, a});
        }
    return p;
}

// Only alpha changes; the colours stay as they are and are not blended onto paper.
Picture opaque(const Picture& in) {
    Picture p = in;
    for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

// Decodes and binarises in one library call. The size is needed by callers that go on to encode
// the rows, and can be left out by passing null.
Bytes packedRows(const Bytes& file, int method, int threshold, int* width = nullptr,
                 int* height = nullptr) {
    std::vector<uint8_t> result;
    int w = 0, h = 0;
    ORLN::imageDecode(file.data(), file.size(), method, threshold, result, w, h);
    if (width) *width = w;
    if (height) *height = h;
    return result;
}

// The compressed graphic text of a decoded file, as a printer receives it.
Bytes graphicText(const Bytes& file, int method, int threshold = 128) {
    int w = 0, h = 0;
    const Bytes packed = packedRows(file, method, threshold, &w, &h);
    // The row width comes from the library, so the length passed on agrees with the padding of the
    // packed rows.
    const uint32_t rowBytes = static_cast<uint32_t>(ORLN::packedRowBytes(w));
    const uint32_t length = rowBytes * static_cast<uint32_t>(h);
    // The encoder writes through a bare pointer, so the buffer is sized to its upper bound first
    // and cut down to the written length on return.
    std::string text(ORLN::GRFCompressBound(length, rowBytes), '\0');
    uint32_t written = 0;
    // An EXPECT, because the ASSERT macros return without a value and do not compile in a function
    // that returns one.
    EXPECT_EQ(ORLN::GRFDataCompress(packed.data(), length, rowBytes, &text[0], &written), 0);
    return Bytes(text.begin(), text.begin() + written);
}

Bytes monochromeBmp(const Bytes& file, int method) {
    int w = 0, h = 0;
    const Bytes packed = packedRows(file, method, 128, &w, &h);
    return ORLN::saveBiBMP(packed.data(), w, h);
}

// Two lower-case digits per byte, high half first: 0x5A becomes "5a". The comparison is between
// strings, so the data file must use lower case too.
std::string hex(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// "name hex" lines; '#' starts a comment.
std::map<std::string, std::string> expectedStreams() {
    // If the file cannot be opened, getline fails at once and the map stays empty, which the test
    // reports as an unreadable file.
    std::ifstream in(LPSDK_TEST_DATA_DIR "/imaging/streams.txt");
    std::map<std::string, std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, bytes;
        fields >> name >> bytes;
        // A repeated name keeps the last line, and a name without bytes stands for an empty
        // stream.
        out[name] = bytes;
    }
    return out;
}

TEST(ImageStreams, EqualTheFixedBytesOnEveryArchitecture) {
    const Picture pic = mixed(45, 14);
    const Bytes rgba = testimg::png(pic, testimg::PngKind::Rgba);
    const Bytes rgb16 = testimg::png(opaque(pic), testimg::PngKind::Rgb16, true);
    testimg::BmpSpec masked;
    masked.bits = 32;
    masked.compression = 3;
    // A header of 108 bytes holds the four masks itself, alpha included, so no separate mask block
    // follows it.
    masked.headerSize = 108;
    const Bytes bmp32 = testimg::bmp(pic, masked);
    std::vector<uint8_t> indices;
    // The indices run 0, 5, 3, 1, 6, 4, 2 and repeat, so all seven colours occur, the transparent
    // index 2 among them. A row of 31 is not a multiple of 7, so the pattern shifts from row to
    // row. The frame leaves the top row and the outer columns of the 33 by 10 screen uncovered.
    for (int i = 0; i < 31 * 9; ++i) indices.push_back(static_cast<uint8_t>(i * 5 % 7));
    const Bytes gif = testimg::gif(
        33, 10, 1, 1, 31, 9, indices,
        {0x102030, 0xF0E0D0, 0x808080, 0x3FA01C, 0xC81E96, 0x0000FF, 0xFFFF00}, 2, true);

    // The lambdas hold references to the images above and run only in the loop below, inside the
    // trace that names their case.
    const struct {
        const char* name;
        std::function<Bytes()> stream;
    } cases[] = {
        {"png-rgba-gray", [&] { return ORLN::decodeGray(rgba.data(), rgba.size()).pixels; }},
        {"png-rgba-otsu", [&] { return graphicText(rgba, ORLN::BINARY_METHOD_OTSU); }},
        {"png-rgba-diffusion",
         [&] { return graphicText(rgba, ORLN::BINARY_METHOD_ERROR_DIFFUSION); }},
        {"png-rgba-ordered", [&] { return graphicText(rgba, ORLN::BINARY_METHOD_ORDERED_DITHER); }},
        {"png-rgba-diffusion-bmp",
         [&] { return monochromeBmp(rgba, ORLN::BINARY_METHOD_ERROR_DIFFUSION); }},
        {"png-rgb16-interlaced-diffusion",
         [&] { return graphicText(rgb16, ORLN::BINARY_METHOD_ERROR_DIFFUSION); }},
        {"bmp32-masks-threshold",
         [&] { return graphicText(bmp32, ORLN::BINARY_METHOD_THRESHOLD, 140); }},
        {"gif-transparent-interlaced-diffusion",
         [&] { return graphicText(gif, ORLN::BINARY_METHOD_ERROR_DIFFUSION); }},
    };

    const std::map<std::string, std::string> expected = expectedStreams();
    ASSERT_FALSE(expected.empty()) << "cannot read " LPSDK_TEST_DATA_DIR "/imaging/streams.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = expected.find(c.name);
        // Computed before the lookup result is checked, so that a case without an expectation can
        // still print its line in the format of the data file.
        const std::string actual = hex(c.stream());
        if (found == expected.end()) {
            ADD_FAILURE() << "no expected bytes; this build gives:\n" << c.name << " " << actual;
            continue;
        }
        EXPECT_EQ(actual, found->second) << "this build gives:\n" << c.name << " " << actual;
    }
}

}  // namespace
