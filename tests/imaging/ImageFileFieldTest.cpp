// Printing an image file builds the language's field while the file decodes;
// the command must be the one PrintImage gives for the decoded rows, in every
// language, with every binarisation method and in several columns.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "TestImages.h"
#include "imaging/ImageDecode.h"
#include "languages/FactoryPrinter.h"
#include "languages/vexc/CommandMethordVEXC.h"
#include "printer/ImageAndFont.h"
#include "printer/LabelEdit.h"
#include "printer/Printer.h"
#include "support/FakeConnection.h"

namespace {

using testimg::Bytes;
using testimg::Picture;

// Gradients with noise and flat bands: runs, repeated rows and dithered rows.
Picture photo(int w, int h) {
    std::mt19937 rng(11);
    Picture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool band = y % 17 < 4;
            const uint8_t v = band ? 255 : static_cast<uint8_t>((x * 3 + y * 2 + rng() % 24) % 256);
            p.rgba.insert(p.rgba.end(), {v, static_cast<uint8_t>(255 - v), v, 255});
        }
    return p;
}

struct Composed {
    std::string sent;   // what the connection received
    std::string lines;  // a VEXC label's element lines
};

class ImageFileField : public ::testing::TestWithParam<PrinterLanguage> {
  protected:
    std::string path_ = ::testing::TempDir() + "image_file_field_" + std::to_string(getpid());

    void TearDown() override { std::remove(path_.c_str()); }

    void writeFile(const Bytes& file) {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
    }

    // Runs `place` on a fresh printer of the language set to `method` and
    // `columns` columns.
    template <typename Place>
    Composed compose(int method, unsigned columns, Place&& place) {
        lpsdk_test::FakeConnection connection{LPSDK_PORT_FILE};
        ORLN::FactoryPrinter factory;
        ORLN::Printer* printer = factory.createPrinter(&connection, GetParam());
        printer->getImageFont()->setBinaryMethod(method, 100);
        if (columns > 1) printer->getLabelEdit()->setColumn(columns, 24);
        Composed out;
        out.sent = connection.written();
        place(*printer);
        out.sent = connection.written().substr(out.sent.size());
        if (auto* vexc = dynamic_cast<ORLN::CommandMethordVEXC*>(printer->getCommandMethord()))
            out.lines = vexc->label().lines();
        return out;
    }
};

TEST_P(ImageFileField, PrintsTheCommandOfTheDecodedRows) {
    const Picture picture = photo(75, 40);
    const Bytes files[] = {testimg::png(picture, testimg::PngKind::Rgb),
                           testimg::jpeg(picture, false, false)};
    for (const Bytes& file : files) {
        writeFile(file);
        for (int method = 2; method <= 5; ++method)
            for (unsigned columns : {1u, 3u}) {
                const Composed streamed = compose(method, columns, [&](ORLN::Printer& p) {
                    p.getLabelEdit()->printImage(7, 9, path_.c_str());
                });
                const Composed whole = compose(method, columns, [&](ORLN::Printer& p) {
                    std::vector<uint8_t> bits;
                    int width = 0, height = 0;
                    ORLN::imageDecode(file.data(), file.size(), method, 100, bits, width, height);
                    p.getLabelEdit()->printImageData(7, 9, (width + 7) / 8, height, bits.data());
                });
                const std::string what = std::string(file[0] == 0x89 ? "PNG" : "JPEG") +
                                         " method " + std::to_string(method) + " columns " +
                                         std::to_string(columns);
                EXPECT_FALSE(streamed.sent.empty() && streamed.lines.empty()) << what;
                EXPECT_EQ(streamed.sent, whole.sent) << what;
                EXPECT_EQ(streamed.lines, whole.lines) << what;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, ImageFileField,
                         ::testing::Values(LANGUAGE_VEXZ, LANGUAGE_VEXA, LANGUAGE_VEXC,
                                           LANGUAGE_VEXE, LANGUAGE_VEXT));

}  // namespace
