// Image downloads and printed pictures on a VEXZ printer, from an image file
// through decoding and binarisation to the bytes on the connection.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "imaging/ImageEncode.h"
#include "languages/FactoryPrinter.h"
#include "languages/vexz/ImageAndFontVEXZ.h"
#include "printer/LabelEdit.h"
#include "printer/Printer.h"
#include "support/FakeConnection.h"
#include "vexz_support.h"

using namespace ORLN;
using lpsdk_test::FakeConnection;
using vexz_test::codeOf;

namespace {

// Feeds one small BMP through the VEXZ image path and compares the bytes that reach a fake
// connection. The fixture writes the picture to a temporary file and creates a printer over the
// connection; each test then downloads or prints that file. Expected output is built from the
// packed rows, either with the library's own encoders or as literal bytes, so both the framing and
// the payload are checked.
void put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void put32(std::string& s, uint32_t v) {
    put16(s, static_cast<uint16_t>(v & 0xFFFF));
    put16(s, static_cast<uint16_t>(v >> 16));
}

// A 24-bit BMP file of 10 x 2 white pixels with pixels 0, 1 and 9 of the top
// row black: packed, rows C0 40 and 00 00.
std::string pictureFile() {
    // Ten pixels of three bytes make 30, and BMP rows are padded to a multiple of four, hence 32.
    const int width = 10, height = 2, stride = 32;
    std::string bmp = "BM";
    put32(bmp, 54 + stride * height);
    put32(bmp, 0);
    put32(bmp, 54);
    put32(bmp, 40);
    put32(bmp, width);
    put32(bmp, height);
    put16(bmp, 1);
    put16(bmp, 24);
    put32(bmp, 0);
    put32(bmp, stride * height);
    for (int i = 0; i < 4; ++i) put32(bmp, 0);
    for (int stored = 0; stored < height; ++stored) {
        // A positive height means the bottom row is stored first, so the first pass writes row 1
        // and the black pixels of row 0 come last.
        int row = height - 1 - stored;
        std::string line;
        for (int x = 0; x < width; ++x) {
            bool black = row == 0 && (x == 0 || x == 1 || x == 9);
            line += std::string(3, black ? '\0' : '\xff');
        }
        line.resize(stride, '\0');
        bmp += line;
    }
    return bmp;
}

// One bit per pixel, leftmost in the high bit, black set: pixels 0 and 1 give C0, and pixel 9 is
// the second bit of the next byte, 40.
const std::vector<uint8_t> kRows = {0xC0, 0x40, 0x00, 0x00};

class VexzImages : public ::testing::Test {
  protected:
    FakeConnection connection{LPSDK_PORT_FILE};
    FactoryPrinter factory;
    Printer* printer = nullptr;
    // Each test runs in its own process, and several at once: the file is the process's own.
    std::string path = ::testing::TempDir() + "vexz_picture_" + std::to_string(getpid()) + ".bmp";

    void SetUp() override {
        printer = factory.createPrinter(&connection, LANGUAGE_VEXZ);
        std::string file = pictureFile();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
    }
    void TearDown() override { std::remove(path.c_str()); }
    // Casting to a reference throws on a wrong type, where a pointer cast would yield null.
    ImageAndFontVEXZ& images() { return dynamic_cast<ImageAndFontVEXZ&>(*printer->getImageFont()); }

    static std::string compressed(const std::vector<uint8_t>& rows, unsigned bytesPerRow) {
        // Sized for the worst case first, then cut to the length the compressor reports.
        std::string text(GRFCompressBound(rows.size(), bytesPerRow), '\0');
        uint32_t length = 0;
        EXPECT_EQ(GRFDataCompress(rows.data(), static_cast<uint32_t>(rows.size()), bytesPerRow,
                                  &text[0], &length),
                  0);
        text.resize(length);
        return text;
    }
};

TEST_F(VexzImages, StoresABmpNameAsAMonochromeBmpFile) {
    images().downloadImage(path.c_str(), "R:LOGO.BMP");
    std::vector<uint8_t> bmp = saveBiBMP(kRows.data(), 10, 2);
    // 62 bytes of headers and two-colour palette plus two rows padded to four bytes each.
    ASSERT_EQ(bmp.size(), 70u);
    EXPECT_EQ(connection.written(), "~DYR:LOGO.BMP,B,B,70,," + std::string(bmp.begin(), bmp.end()));
    // Stored bottom row first, bits inverted.
    EXPECT_EQ(connection.written().substr(22 + 62),
              std::string("\xff\xc0\x00\x00\x3f\x80\x00\x00", 8));
}

TEST_F(VexzImages, StoresAGrfNameAsACompressedGraphic) {
    images().downloadImage(path.c_str(), "E:LOGO.GRF");
    EXPECT_EQ(connection.written(), "~DGE:LOGO.GRF,4,2," + compressed(kRows, 2));
}

TEST_F(VexzImages, PrintsAPictureAsACompressedField) {
    printer->getLabelEdit()->printImage(5, 6, path.c_str());
    EXPECT_EQ(connection.written(), "^FO5,6^GFA,4,4,2," + compressed(kRows, 2) + "^FS");
}

// Overwrites the fixture's picture. The empty connection shows that decoding has to succeed before
// any part of the command is sent.
TEST_F(VexzImages, ReportsAnUndecodableFile) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs("not an image", f);
    std::fclose(f);
    EXPECT_EQ(codeOf([&] { images().downloadImage(path.c_str(), "R:LOGO.GRF"); }),
              MEMORY_OPERATE_ERROR);
    EXPECT_EQ(connection.written(), "");
}

}  // namespace
