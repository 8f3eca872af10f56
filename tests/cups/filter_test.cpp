// rastertolpsdk from the outside: CUPS raster of known pixels in, the
// language's commands out, compared byte for byte with what the library's own
// image path writes for the same pixels (a PNG of the inked part, placed where
// it stands on the page).
#include <cups/raster.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spng.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"

namespace {

// Runs the CUPS filter program as a child process and compares its output file with a trace the
// library writes in this process. For the image tests, samplePage() gives the pixels,
// writeRaster() stores them as a raster, runFilter() has the filter turn that into printer
// commands, and a PNG crop of the same pixels goes through the C interface for the expected bytes.
// Pixels holds one byte per pixel, row by row, and at() does no range check. File names are fixed
// and partly reused, so two runs must not share a folder at the same time.
struct Pixels {
    unsigned width, height;
    std::vector<std::uint8_t> gray;  // 0 black .. 255 white
    std::uint8_t at(unsigned x, unsigned y) const { return gray[y * width + x]; }
};

// A page with white margins around an inked block: a black frame, a gradient
// and a checkerboard, inside x 11..52, y 7..36.
Pixels samplePage() {
    Pixels p{64, 48, std::vector<std::uint8_t>(64 * 48, 255)};
    for (unsigned y = 7; y <= 36; ++y)
        for (unsigned x = 11; x <= 52; ++x) {
            // The frame is black on all four sides, so the inked part has known bounds: 52 - 11 +
            // 1 = 42 wide and 36 - 7 + 1 = 30 high. Inside it the gradient runs from 6 at x 12 to
            // 240 at x 51, which still fits a byte.
            std::uint8_t v;
            if (y == 7 || y == 36 || x == 11 || x == 52)
                v = 0;
            else if (y < 20)
                v = static_cast<std::uint8_t>((x - 11) * 6);
            else
                v = ((x + y) & 1) ? 0 : 200;
            p.gray[y * p.width + x] = v;
        }
    return p;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // A file that can't be opened gives an empty string here, not an error.
    s << in.rdbuf();
    return s.str();
}

std::string work(const std::string& name) {
    return name;  // the test runs in its own folder: trace paths stay short
}

// Writes a one-page raster; line(y, bytes) fills each line.
void writeRaster(const std::string& path, unsigned width, unsigned height, unsigned bitsPerColor,
                 cups_cspace_t space, unsigned bytesPerLine,
                 const std::function<void(unsigned, std::uint8_t*)>& line) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The ASSERT macros need a function that returns void, and a failure leaves only this helper:
    // the calling test goes on.
    ASSERT_GE(fd, 0);
    cups_raster_t* r = cupsRasterOpen(fd, CUPS_RASTER_WRITE_COMPRESSED);
    ASSERT_NE(r, nullptr);
    cups_page_header2_t h;
    std::memset(&h, 0, sizeof h);
    h.cupsWidth = width;
    h.cupsHeight = height;
    h.cupsBitsPerColor = bitsPerColor;
    h.cupsColorSpace = space;
    h.cupsColorOrder = CUPS_ORDER_CHUNKED;
    // Chunked order keeps a pixel's colors side by side, so 8-bit RGB takes 24 bits per pixel; the
    // other color spaces used here have a single color.
    h.cupsBitsPerPixel = space == CUPS_CSPACE_RGB ? 3 * bitsPerColor : bitsPerColor;
    h.cupsBytesPerLine = bytesPerLine;
    h.HWResolution[0] = h.HWResolution[1] = 203;
    h.NumCopies = 1;
    ASSERT_TRUE(cupsRasterWriteHeader2(r, &h));
    std::vector<std::uint8_t> bytes(bytesPerLine);
    for (unsigned y = 0; y < height; ++y) {
        // The line functions may set only some bits or bytes (the 1-bit one ORs its black dots
        // in), so what the previous row left must be cleared first.
        std::fill(bytes.begin(), bytes.end(), 0);
        line(y, bytes.data());
        ASSERT_EQ(cupsRasterWritePixels(r, bytes.data(), bytesPerLine), bytesPerLine);
    }
    // Closing the raster stream does not close the descriptor under it, hence the separate
    // close().
    cupsRasterClose(r);
    close(fd);
}

// Runs the filter on a raster file; its stdout and stderr land in files.
int runFilter(const std::string& raster, const std::string& options, const std::string& out,
              const std::string& err) {
    pid_t pid = fork();
    if (pid == 0) {
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        // CUPS names the printer description file in PPD; one inherited from the caller's
        // environment could change the filter's output.
        unsetenv("PPD");
        execl(LPSDK_CUPS_FILTER, "rastertolpsdk", "1", "user", "title", "1", options.c_str(),
              raster.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and buffered output copied
        // from the test process, and 127 differs from the codes 0 and 1 the tests expect.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A filter killed by a signal gives -1, so a crash can't pass for a refusal with exit code 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Crops the rectangle and encodes it as an 8-bit grayscale PNG in memory. The rectangle must lie
// inside the page, since at() doesn't check.
std::vector<std::uint8_t> pngOf(const Pixels& p, unsigned x0, unsigned y0, unsigned w, unsigned h) {
    std::vector<std::uint8_t> crop;
    for (unsigned y = y0; y < y0 + h; ++y)
        for (unsigned x = x0; x < x0 + w; ++x) crop.push_back(p.at(x, y));
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr = {};
    ihdr.width = w;
    ihdr.height = h;
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
    spng_set_ihdr(ctx, &ihdr);
    spng_encode_image(ctx, crop.data(), crop.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    std::size_t size = 0;
    int rc = 0;
    void* png = spng_get_png_buffer(ctx, &size, &rc);
    std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(png),
                                  static_cast<std::uint8_t*>(png) + size);
    // With SPNG_ENCODE_TO_BUFFER the finished buffer belongs to the caller once fetched, so it is
    // copied into out and freed apart from the context.
    std::free(png);
    spng_ctx_free(ctx);
    return out;
}

// What the library writes for the inked block of samplePage() on a label of
// the page's size, in language.
std::string libraryBytes(int language, int method, int threshold) {
    const Pixels p = samplePage();
    std::vector<std::uint8_t> png = pngOf(p, 11, 7, 42, 30);
    void* h = nullptr;
    std::string path = work("expected.prn");
    std::string port = path;
    if (language == LANGUAGE_VEXC) {
        // VEXC asks the paper mode before printing: the answer "gap".
        std::ofstream("gap.bin", std::ios::binary) << '\x02';
        // The name after the bar is the file holding the answer. Only port gets it: path must stay
        // the bare trace name, because slurp() reads it at the end.
        port += "|gap.bin";
    }
    EXPECT_EQ(ConnectPrinter(LPSDK_PORT_FILE, port.c_str(), language, &h), LPSDK_OK);
    EXPECT_EQ(SetImageBinaryMethod(h, method, threshold), LPSDK_OK);
    // The label has the size of the whole 64 x 48 page, not of the 42 x 30 crop; the position 11,
    // 7 in the next call puts the crop back where it stood.
    EXPECT_EQ(SetLabelSize(h, 64, 48), LPSDK_OK);
    EXPECT_EQ(PrintImageData(h, 11, 7, reinterpret_cast<const char*>(png.data()),
                             static_cast<int>(png.size())),
              LPSDK_OK);
    EXPECT_EQ(PrintLabel(h, 1, 1), LPSDK_OK);
    EXPECT_EQ(DisconnectPrinter(h), LPSDK_OK);
    return slurp(path);
}

// One way to store a page in a raster: the header values, and a function that turns row y of the
// page into one line of bytesPerLine bytes.
struct Encoding {
    const char* name;
    unsigned bits;
    cups_cspace_t space;
    unsigned bytesPerLine;
    std::function<void(const Pixels&, unsigned, std::uint8_t*)> line;
};

// The line lengths fit only the 64-pixel-wide sample page: 64 bytes for one color, 3 * 64 = 192
// for RGB.
const Encoding kEncodings[] = {
    {"8-bit gray", 8, CUPS_CSPACE_W, 64,
     [](const Pixels& p, unsigned y, std::uint8_t* b) {
         for (unsigned x = 0; x < p.width; ++x) b[x] = p.at(x, y);
     }},
    {"8-bit black", 8, CUPS_CSPACE_K, 64,
     [](const Pixels& p, unsigned y, std::uint8_t* b) {
         // In this color space the value is the amount of black, so the gray is inverted: white
         // 255 becomes 0 and the gradient's 6 becomes 249.
         for (unsigned x = 0; x < p.width; ++x) b[x] = static_cast<std::uint8_t>(255 - p.at(x, y));
     }},
    {"8-bit RGB (gray)", 8, CUPS_CSPACE_RGB, 192,
     [](const Pixels& p, unsigned y, std::uint8_t* b) {
         for (unsigned x = 0; x < p.width; ++x) b[3 * x] = b[3 * x + 1] = b[3 * x + 2] = p.at(x, y);
     }},
};

TEST(RasterFilter, EachPageIsTheLibrarysImageOfItsInkedPartInEveryLanguage) {
    const struct {
        const char* name;
        int number;
    } languages[] = {{"vexz", LANGUAGE_VEXZ},
                     {"vexe", LANGUAGE_VEXE},
                     {"vexc", LANGUAGE_VEXC},
                     {"vext", LANGUAGE_VEXT},
                     {"vexa", LANGUAGE_VEXA}};
    const Pixels page = samplePage();
    for (const auto& language : languages) {
        for (const Encoding& e : kEncodings) {
            SCOPED_TRACE(std::string(language.name) + ", " + e.name);
            std::string raster = work("page.ras");
            writeRaster(raster, page.width, page.height, e.bits, e.space, e.bytesPerLine,
                        [&](unsigned y, std::uint8_t* b) { e.line(page, y, b); });
            // Five languages times three encodings make 15 runs over the same file names; each run
            // truncates the files of the one before, and the first failed run ends the test.
            ASSERT_EQ(
                runFilter(raster,
                          std::string("LpsdkLanguage=") + language.name + " LpsdkMethod=dither",
                          work("out.prn"), work("err.txt")),
                0)
                << slurp(work("err.txt"));
            // Method 5 is the library's counterpart of the option value "dither". The expected
            // bytes don't depend on the encoding, so all three rasters must lead to the same
            // output.
            EXPECT_EQ(slurp(work("out.prn")), libraryBytes(language.number, 5, 128));
            // CUPS counts printed pages from such lines on stderr: the page number, then the
            // copies.
            EXPECT_NE(slurp(work("err.txt")).find("PAGE: 1 1"), std::string::npos);
        }
    }
}

TEST(RasterFilter, OneBitPagesAndThresholdOptions) {
    // A 1-bit page holds only black and white: with a fixed threshold its
    // label equals the library's for the same black-and-white pixels.
    Pixels page = samplePage();
    // The gradient splits between x 32, where 126 turns black, and x 33, where 132 turns white;
    // the checkerboard's 200 turns white. The black frame stays, so the crop keeps its bounds.
    for (auto& v : page.gray) v = v < 128 ? 0 : 255;
    std::string raster = work("page1.ras");
    writeRaster(raster, page.width, page.height, 1, CUPS_CSPACE_K, 8,
                [&](unsigned y, std::uint8_t* b) {
                    // Eight pixels share a byte, the leftmost in the highest bit: x 11 sets 0x80
                    // >> 3 = 0x10 in byte 1. A set bit is black.
                    for (unsigned x = 0; x < page.width; ++x)
                        if (page.at(x, y) == 0) b[x >> 3] |= 0x80 >> (x & 7);
                });
    // No language is given here, yet the expected trace is VEXZ, so this also pins the filter's
    // default language.
    ASSERT_EQ(runFilter(raster, "LpsdkMethod=threshold LpsdkThreshold=128", work("out1.prn"),
                        work("err1.txt")),
              0)
        << slurp(work("err1.txt"));
    std::vector<std::uint8_t> png = pngOf(page, 11, 7, 42, 30);
    void* h = nullptr;
    ASSERT_EQ(ConnectPrinter(LPSDK_PORT_FILE, work("expected1.prn").c_str(), LANGUAGE_VEXZ, &h),
              LPSDK_OK);
    // Method 3 with 128 matches the two threshold options passed to the filter.
    SetImageBinaryMethod(h, 3, 128);
    SetLabelSize(h, 64, 48);
    PrintImageData(h, 11, 7, reinterpret_cast<const char*>(png.data()),
                   static_cast<int>(png.size()));
    PrintLabel(h, 1, 1);
    DisconnectPrinter(h);
    EXPECT_EQ(slurp(work("out1.prn")), slurp(work("expected1.prn")));
}

TEST(RasterFilter, RefusesWhatNoLabelHoldsWithAMessage) {
    const struct {
        const char* name;
        unsigned width, height;
        unsigned bits;
        const char* message;
    } cases[] = {
        {"wider than any label", 40000, 2, 8, "larger than any label"},
        {"16 bits per color", 8, 8, 16, "bits per color"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string raster = work("bad.ras");
        // The line length follows from the case: 40000 * 8 / 8 = 40000 bytes for the wide page, 8
        // * 16 / 8 = 16 for the 16-bit one.
        writeRaster(raster, c.width, c.height, c.bits, CUPS_CSPACE_W, c.width * c.bits / 8,
                    [](unsigned, std::uint8_t* b) { b[0] = 0; });
        EXPECT_EQ(runFilter(raster, "", work("bad.prn"), work("bad.txt")), 1);
        std::string err = slurp(work("bad.txt"));
        // CUPS takes the severity of a filter's message from this prefix.
        EXPECT_NE(err.find("ERROR: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST(RasterFilter, ABlankPageIsAnEmptyLabel) {
    std::string raster = work("blank.ras");
    // In this color space 255 is white, so the page has no inked part at all.
    writeRaster(raster, 32, 16, 8, CUPS_CSPACE_W, 32,
                [](unsigned, std::uint8_t* b) { std::memset(b, 255, 32); });
    ASSERT_EQ(runFilter(raster, "", work("blank.prn"), work("blank.txt")), 0);
    void* h = nullptr;
    ASSERT_EQ(
        ConnectPrinter(LPSDK_PORT_FILE, work("blank-expected.prn").c_str(), LANGUAGE_VEXZ, &h),
        LPSDK_OK);
    // No image call here: the filter must write only the label's size and the print command, not
    // an image of white dots.
    SetLabelSize(h, 32, 16);
    PrintLabel(h, 1, 1);
    DisconnectPrinter(h);
    EXPECT_EQ(slurp(work("blank.prn")), slurp(work("blank-expected.prn")));
}

}  // namespace
