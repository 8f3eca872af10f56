// The CUPS filter's page path against the library's own image path for the
// same pixels: a 4x6-inch label at 203 dpi (812 x 1218 dots) with an inked
// block inside white margins, into the file trace (VEXZ).
//
//   LibraryImage: PrintImageData with an 8-bit BMP of the inked block.
//   FilterPage:   the raster page read from memory, each line turned gray,
//                 the margins found, the BMP made, then the same call.
#include <benchmark/benchmark.h>
#include <cups/raster.h>

#include <cstring>
#include <vector>

#include "LabelPrinterSDK.h"
#include "Page.h"

namespace {

constexpr unsigned kWidth = 812, kHeight = 1218;

// White is 255, and the inked block runs over x 30 to 781 and y 40 to 1177, so 752 x 1138 pixels.
// The ramp gives neighbouring pixels different grays: at x = 30, y = 40 it is (210 + 120) % 256 =
// 74.
std::vector<std::uint8_t> pagePixels() {
    std::vector<std::uint8_t> gray(kWidth * kHeight, 255);
    for (unsigned y = 40; y < kHeight - 40; ++y)
        for (unsigned x = 30; x < kWidth - 30; ++x)
            gray[y * kWidth + x] = static_cast<std::uint8_t>((x * 7 + y * 3) % 256);
    return gray;
}

// The page as CUPS raster (8-bit gray), written once.
struct MemoryRaster {
    std::vector<std::uint8_t> bytes;
    // Read position in bytes. It never passes bytes.size(), which keeps the subtraction in
    // readFrom from wrapping, and setting it to 0 lets the same page be read again.
    std::size_t at = 0;
};

// CUPS write callback: it appends the whole block and reports the full length, so CUPS never sees
// a short write.
ssize_t writeTo(void* ctx, unsigned char* buffer, size_t length) {
    auto* m = static_cast<MemoryRaster*>(ctx);
    m->bytes.insert(m->bytes.end(), buffer, buffer + length);
    return static_cast<ssize_t>(length);
}

// CUPS read callback: it hands out at most what is left after m->at. Once all bytes are consumed
// it returns 0, which CUPS takes as the end of the data.
ssize_t readFrom(void* ctx, unsigned char* buffer, size_t length) {
    auto* m = static_cast<MemoryRaster*>(ctx);
    std::size_t n = std::min(length, m->bytes.size() - m->at);
    std::memcpy(buffer, m->bytes.data() + m->at, n);
    m->at += n;
    return static_cast<ssize_t>(n);
}

cups_page_header2_t header() {
    cups_page_header2_t h;
    // The header has many more fields than are set here, and zeroing it first gives them a defined
    // value in the stream.
    std::memset(&h, 0, sizeof h);
    h.cupsWidth = kWidth;
    h.cupsHeight = kHeight;
    h.cupsBitsPerColor = h.cupsBitsPerPixel = 8;
    // One byte per pixel and no padding, so a line is exactly kWidth bytes and the pixels can be
    // written as one block.
    h.cupsBytesPerLine = kWidth;
    // In the W colour space 0 is black and 255 is white, the same sense as the values pagePixels
    // makes.
    h.cupsColorSpace = CUPS_CSPACE_W;
    h.HWResolution[0] = h.HWResolution[1] = 203;
    return h;
}

MemoryRaster rasterOf(const std::vector<std::uint8_t>& gray) {
    MemoryRaster m;
    // The stream keeps a pointer to the local m, so it has to be closed before m is returned. The
    // pixels are stored compressed, which puts their decompression into the timed part of
    // FilterPage.
    cups_raster_t* r = cupsRasterOpenIO(writeTo, &m, CUPS_RASTER_WRITE_COMPRESSED);
    cups_page_header2_t h = header();
    cupsRasterWriteHeader2(r, &h);
    cupsRasterWritePixels(r, const_cast<std::uint8_t*>(gray.data()),
                          static_cast<unsigned>(gray.size()));
    cupsRasterClose(r);
    return m;
}

// Connects and disconnects on each call, so both benchmarks carry the same connection cost. The
// bitmap holds only the inked box, and box.x and box.y put it back at its place on the label.
void printLabel(const std::uint8_t* bmp, std::size_t size, const lpsdk_cups::Box& box) {
    void* h = nullptr;
    ConnectPrinter(LPSDK_PORT_FILE, "/dev/null", LANGUAGE_VEXZ, &h);
    SetLabelSize(h, kWidth, kHeight);
    PrintImageData(h, static_cast<int>(box.x), static_cast<int>(box.y),
                   reinterpret_cast<const char*>(bmp), static_cast<int>(size));
    PrintLabel(h, 1, 1);
    DisconnectPrinter(h);
}

// Pixels, box and bitmap are made before the loop, so only printLabel is timed. FilterPage does
// the same steps inside its loop, and the difference between the two is the filter's own work.
void LibraryImage(benchmark::State& state) {
    std::vector<std::uint8_t> gray = pagePixels();
    lpsdk_cups::Box box = lpsdk_cups::inkBox(gray.data(), kWidth, kHeight);
    std::vector<std::uint8_t> bmp = lpsdk_cups::grayBmp(gray.data(), kWidth, box);
    for (auto _ : state) printLabel(bmp.data(), bmp.size(), box);
}
BENCHMARK(LibraryImage)->Unit(benchmark::kMillisecond);

void FilterPage(benchmark::State& state) {
    MemoryRaster raster = rasterOf(pagePixels());
    for (auto _ : state) {
        // Each iteration opens a new stream on the same bytes and must start at the header again.
        raster.at = 0;
        cups_raster_t* r = cupsRasterOpenIO(readFrom, &raster, CUPS_RASTER_READ);
        cups_page_header2_t h;
        cupsRasterReadHeader2(r, &h);
        lpsdk_cups::LineFormat format;
        format.width = h.cupsWidth;
        format.bitsPerColor = h.cupsBitsPerColor;
        format.bytesPerLine = h.cupsBytesPerLine;
        // Sized by the constants while the loop below runs by the header. The two agree because
        // header() wrote the same constants.
        std::vector<std::uint8_t> gray(static_cast<std::size_t>(kWidth) * kHeight);
        std::vector<std::uint8_t> line(h.cupsBytesPerLine);
        for (unsigned y = 0; y < h.cupsHeight; ++y) {
            // The stream is sequential: each call takes the next line, so the lines must be read
            // in order from the top.
            cupsRasterReadPixels(r, line.data(), h.cupsBytesPerLine);
            lpsdk_cups::lineToGray(format, line.data(),
                                   &gray[static_cast<std::size_t>(y) * kWidth]);
        }
        cupsRasterClose(r);
        lpsdk_cups::Box box = lpsdk_cups::inkBox(gray.data(), kWidth, kHeight);
        std::vector<std::uint8_t> bmp = lpsdk_cups::grayBmp(gray.data(), kWidth, box);
        printLabel(bmp.data(), bmp.size(), box);
    }
}
BENCHMARK(FilterPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
