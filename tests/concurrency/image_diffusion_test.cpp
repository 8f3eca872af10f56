// Error diffusion of a large image runs on a second thread beside the
// decoding. Several callers decoding at once each get the rows of the
// one-thread kernel, in order. (Also run under ThreadSanitizer.)
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "imaging/Binarize.h"
#include "imaging/ImageDecode.h"
#include "imaging/TestImages.h"

namespace {

// A photo-like opaque picture: gradients with a ripple, so every row diffuses
// differently.
testimg::Picture ripple(int width, int height) {
    testimg::Picture p;
    p.width = width;
    p.height = height;
    p.rgba.reserve(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t r = static_cast<uint8_t>((x * 255) / (width - 1));
            const uint8_t g = static_cast<uint8_t>((y * 255) / (height - 1));
            const uint8_t b = static_cast<uint8_t>((x * 7 + y * 13) % 256);
            p.rgba.insert(p.rgba.end(), {r, g, b, 255});
        }
    return p;
}

TEST(ImageDiffusion, CallersDecodingAtOnceEachGetTheOneThreadRows) {
    const testimg::Picture pic = ripple(1280, 1024);  // above a million dots
    const testimg::Bytes file = testimg::bmp(pic, testimg::BmpSpec{});
    const ORLN::GrayImage gray = ORLN::decodeGray(file.data(), file.size());
    const std::vector<uint8_t> expected =
        ORLN::imageBinary(gray.pixels.data(), gray.width, gray.height, 4, 128);

    constexpr int kCallers = 3;
    std::vector<std::vector<uint8_t>> results(kCallers);
    std::vector<std::thread> callers;
    for (int i = 0; i < kCallers; ++i)
        callers.emplace_back([&, i] {
            int w = 0, h = 0;
            ORLN::imageDecode(file.data(), file.size(), 4, 128, results[i], w, h);
        });
    for (std::thread& t : callers) t.join();
    for (int i = 0; i < kCallers; ++i) EXPECT_EQ(results[i], expected) << "caller " << i;
}

}  // namespace
