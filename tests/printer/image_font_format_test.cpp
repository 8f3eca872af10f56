/*
 * Exercises the image, font and stored-format facades from their arguments to the bytes the
 * generator receives. The image tests set a binarisation method on the image facade, then send a
 * small pattern either as a BMP download or through the label facade's printImage, and compare the
 * packed bits. The format tests build key/value records and check which are refused and how the
 * accepted ones are copied and terminated. Failures are read as exception codes, and in many tests
 * an empty call list shows that nothing was sent before the refusal.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "printer/FacadeFixture.h"

namespace lpsdk_test {
namespace {

using ORLN::log::SEV_ERROR;
using ORLN::log::SEV_INFO;
using ORLN::log::SEV_WARNING;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ImageAndFontTest = FacadeTest;
using LabelFormatTest = FacadeTest;

// 10 x 3 RGB: row 0 five black then five white pixels, row 1 white, row 2
// black and white alternating from a black first pixel.
const std::string kPattern = dataPath("pattern_10x3.png");
// A path that should not exist, for reaching the open-file failure after the argument checks have
// passed.
const std::string kMissing = "/nonexistent/printer/image.png";

// One row of the fallback table: the method and threshold passed in, the pair expected to be
// stored, and the number of warnings expected in the log.
struct MethodCase {
    int method;
    int threshold;
    int storedMethod;
    int storedThreshold;
    int warnings;
};

TEST_F(ImageAndFontTest, BinaryMethodFallsBackOutsideItsRanges) {
    // Method and threshold are judged separately. {3, -7} keeps method 3 and resets only the
    // threshold to 128, with one warning; {6, 256} resets both, with two. Thresholds 1 and 255 are
    // accepted while 0 and 256 are not, which fixes both ends of that range.
    const MethodCase cases[] = {
        {1, 0, 2, 128, 2}, {5, 255, 5, 255, 0}, {6, 256, 2, 128, 2},
        {2, 1, 2, 1, 0},   {3, -7, 3, 128, 1},  {9, 100, 2, 100, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.method) + "/" + std::to_string(c.threshold));
        // A capture per row, so the warning count covers this call and not those of earlier rows.
        LogCapture local;
        imageFont().setBinaryMethod(c.method, c.threshold);
        EXPECT_EQ(imageFont().getBinaryMethod(), c.storedMethod);
        EXPECT_EQ(imageFont().getBinaryThreshold(), c.storedThreshold);
        EXPECT_TRUE(local.has(
            SEV_INFO, "ImageAndFont::setBinaryMethod method: " + std::to_string(c.method) + " " +
                          std::to_string(c.threshold) + " "));
        int warnings = 0;
        // The comparison adds 1 for a warning and 0 for any other severity.
        for (const auto& r : local.records()) warnings += r.severity == SEV_WARNING;
        EXPECT_EQ(warnings, c.warnings);
        // Comparing two booleans checks both directions: the message must appear when the method
        // was replaced and must be absent when it was kept.
        EXPECT_EQ(local.has(SEV_WARNING,
                            "ImageAndFont::setBinaryMethod method out range set to default "),
                  c.method != c.storedMethod);
        EXPECT_EQ(local.has(SEV_WARNING,
                            "ImageAndFont::setBinaryMethod threshold out range set to default "),
                  c.threshold != c.storedThreshold);
    }
    EXPECT_THAT(calls(), IsEmpty());
}

TEST_F(ImageAndFontTest, StartsWithMethod2AndThreshold128) {
    EXPECT_EQ(imageFont().getBinaryMethod(), 2);
    EXPECT_EQ(imageFont().getBinaryThreshold(), 128);
}

TEST_F(ImageAndFontTest, FourArgumentDownloadWithANullPathLeavesTheMethod) {
    // Differs from the defaults of 2 and 128, so both an early store of 5/200 and a reset would be
    // noticed below.
    imageFont().setBinaryMethod(4, 90);
    EXPECT_EQ(codeOf([&] { imageFont().downloadImage(nullptr, "R:LOGO.BMP", 5, 200); }),
              ORLN::INVALID_PARAMETER);
    EXPECT_TRUE(log.has(SEV_ERROR, "ImageAndFont::downloadImage image_path param invalid  "));
    EXPECT_EQ(codeOf([&] { imageFont().downloadImage(kPattern.c_str(), nullptr, 5, 200); }),
              ORLN::INVALID_PARAMETER);
    EXPECT_TRUE(log.has(SEV_ERROR, "ImageAndFont::downloadImage name_for_stored param invalid  "));
    EXPECT_EQ(imageFont().getBinaryMethod(), 4);
    EXPECT_EQ(imageFont().getBinaryThreshold(), 90);
    EXPECT_THAT(calls(), IsEmpty());
}

// Method 9 falls back to 2 and the download goes on (here to the missing file).
TEST_F(ImageAndFontTest, FourArgumentDownloadStoresTheMethodAndContinues) {
    imageFont().setBinaryMethod(4, 90);
    // The method is stored before the file is opened and is not rolled back when opening fails.
    // The threshold 60 is in range and survives, although method 9 is replaced.
    EXPECT_EQ(codeOf([&] { imageFont().downloadImage(kMissing.c_str(), "R:LOGO.BMP", 9, 60); }),
              ORLN::OPEN_FILE_ERROR);
    EXPECT_EQ(imageFont().getBinaryMethod(), 2);
    EXPECT_EQ(imageFont().getBinaryThreshold(), 60);
    EXPECT_TRUE(
        log.has(SEV_ERROR, "ImageAndFont::downloadImage-----open BMP failed.  " + kMissing + " "));
}

TEST_F(ImageAndFontTest, TwoArgumentDownloadRefusesNullArguments) {
    EXPECT_EQ(codeOf([&] { imageFont().downloadImage(nullptr, "R:LOGO.BMP"); }),
              ORLN::INVALID_PARAMETER);
    // This overload logs the argument as image_name, while the four-argument one logs image_path.
    EXPECT_TRUE(log.has(SEV_ERROR, "ImageAndFont::downloadImage image_name param invalid  "));
    EXPECT_EQ(codeOf([&] { imageFont().downloadImage(kPattern.c_str(), nullptr); }),
              ORLN::INVALID_PARAMETER);
}

TEST_F(ImageAndFontTest, DownloadSendsAMonochromeBmpOfTheImage) {
    imageFont().setBinaryMethod(3, 128);
    imageFont().downloadImage(kPattern.c_str(), "R:LOGO.BMP");
    // Ten pixels need 2 bytes, padded to 4 per row as BMP requires, so three rows take 12 bytes;
    // with 62 bytes of headers and palette that makes 74.
    ASSERT_THAT(calls(), ElementsAre("downloadBMP(74,R:LOGO.BMP)"));
    // The first stored row is the image's last: black and white alternating from black gives bits
    // 01010101 01, that is 0x55 0x40. The white row gives 0xFF 0xC0, and five black then five
    // white pixels give 00000111 11, that is 0x07 0xC0.
    const auto& bmp = generator->download;
    ASSERT_EQ(bmp.size(), 74u);  // 62 header bytes, three rows of 4 bytes
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // Rows bottom-up, bits inverted (a set bit is white), bits after the
    // tenth pixel and the row padding 0.
    EXPECT_THAT(std::vector<unsigned char>(bmp.begin() + 62, bmp.end()),
                ElementsAre(0x55, 0x40, 0, 0, 0xFF, 0xC0, 0, 0, 0x07, 0xC0, 0, 0));
}

TEST_F(ImageAndFontTest, LanguageWithoutBmpDownloadEndsWith11) {
    generator->result = ORLN::COMMAND_NOT_SUPPORTED;
    // The generator returns its refusal as a result code; the facade turns it into an exception,
    // so a caller that ignores return values still notices.
    EXPECT_EQ(codeOf([&] { imageFont().downloadImage(kPattern.c_str(), "R:LOGO.BMP"); }),
              ORLN::REQUEST_NOT_SUPPORTED);
    // The generator was asked once: the refusal came from it, and no other download was tried
    // afterwards.
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(ImageAndFontTest, PcxDownloadChecksPathAndName) {
    char empty[] = "";
    char name[] = "LOGO";
    std::string path = dataPath("header_only.pcx");
    // A bad path and a bad name give different codes. In the last case the temporary copy of
    // kMissing supplies writable characters and lives until the call has ended.
    const std::pair<std::function<void()>, int> cases[] = {
        {[&] { imageFont().downloadPCX(nullptr, name); }, ORLN::INVALID_PATH},
        {[&] { imageFont().downloadPCX(empty, name); }, ORLN::INVALID_PATH},
        {[&] { imageFont().downloadPCX(&path[0], nullptr); }, ORLN::INVALID_PARAMETER},
        {[&] { imageFont().downloadPCX(&path[0], empty); }, ORLN::INVALID_PARAMETER},
        {[&] { imageFont().downloadPCX(&std::string(kMissing)[0], name); }, ORLN::OPEN_FILE_ERROR},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(codeOf(cases[i].first), cases[i].second);
    }
    EXPECT_THAT(calls(), IsEmpty());
}

TEST_F(ImageAndFontTest, PcxFileAndNameReachTheGenerator) {
    std::string path = dataPath("header_only.pcx");
    char name[] = "E:LOGO.PCX";
    imageFont().downloadPCX(&path[0], name);
    // The file goes to the generator whole, with no conversion: 128 bytes is the length of a PCX
    // header, and this file holds nothing else.
    EXPECT_THAT(calls(), ElementsAre("downloadPCX(ptr,128,E:LOGO.PCX)"));
    ASSERT_EQ(generator->download.size(), 128u);
    // A PCX file begins with the byte 10, so the data was passed on from the file's start.
    EXPECT_EQ(generator->download[0], 10);

    // The same download is repeated with failing replies, and each result code must become its own
    // exception code: an invalid value becomes an invalid parameter, an unsupported command an
    // unsupported request.
    generator->result = ORLN::COMMAND_INVALID_VALUE;
    EXPECT_EQ(codeOf([&] { imageFont().downloadPCX(&path[0], name); }), ORLN::INVALID_PARAMETER);
    generator->result = ORLN::COMMAND_NOT_SUPPORTED;
    EXPECT_EQ(codeOf([&] { imageFont().downloadPCX(&path[0], name); }),
              ORLN::REQUEST_NOT_SUPPORTED);
}

// The label facade's image pipeline: file -> decode -> binarise with the
// image facade's method -> packed rows, once per column.
TEST_F(ImageAndFontTest, PrintImageSendsThePackedRowsOfAPng) {
    imageFont().setBinaryMethod(3, 128);
    // Two columns with a gap of 10 on a label 100 wide put the second copy at x = 7 + 100 + 10 =
    // 117; y stays 8.
    edit().setColumn(2, 10);
    edit().setLabelSize(100, 50);
    // Drops whatever the setup calls recorded, so that only the printing is compared.
    calls().clear();
    edit().printImage(7, 8, kPattern.c_str());
    EXPECT_THAT(calls(), ElementsAre("PrintImage(7,8,2,3)", "PrintImage(117,8,2,3)"));
    ASSERT_EQ(generator->images.size(), 2u);
    // Here a set bit is black and rows run top-down without padding to 4 bytes, the opposite of
    // the BMP download. Five black pixels give 11111000 00, or 0xF8 0x00; the white row is 0; the
    // alternating row gives 10101010 10, or 0xAA 0x80.
    EXPECT_THAT(generator->images[0], ElementsAre(0xF8, 0x00, 0x00, 0x00, 0xAA, 0x80));
    EXPECT_EQ(generator->images[1], generator->images[0]);
}

TEST_F(ImageAndFontTest, PrintImageOfBytesThatAreNoImageFailsWith8) {
    const unsigned char junk[] = "not an image at all";
    // The overload taking bytes and a length must fail while decoding, before any column is sent.
    EXPECT_EQ(codeOf([&] { edit().printImage(0, 0, junk, sizeof junk); }),
              ORLN::MEMORY_OPERATE_ERROR);
    EXPECT_THAT(calls(), IsEmpty());
}

// ---- stored formats ----

std::vector<ORLN::tagFormatKeyValue> fields(std::initializer_list<std::string> values) {
    std::vector<ORLN::tagFormatKeyValue> f(values.size());
    // Zeroing the records terminates the key and each value shorter than its field, since the
    // copies below bring no NUL of their own.
    std::memset(f.data(), 0, f.size() * sizeof f[0]);
    size_t i = 0;
    for (const auto& v : values) {
        std::memcpy(f[i].key, "KEY", 3);
        // Copies at most kFormatValueSize characters. A value of exactly that length fills the
        // field and leaves it without a terminator, as one of the tests below needs.
        std::memcpy(f[i].value, v.data(), std::min<size_t>(v.size(), ORLN::kFormatValueSize));
        ++i;
    }
    return f;
}

TEST_F(LabelFormatTest, EmptySecondValueFailsWith2AndSendsNothing) {
    auto f = fields({"one", "", "three"});
    char name[] = "LABEL";
    // The values are checked before sending, so the good first value is not sent alone. The logged
    // index counts from 0, which is why the second value is reported as 1.
    EXPECT_EQ(codeOf([&] { format().printStoredFormat(name, f.data(), 3); }),
              ORLN::INVALID_PARAMETER);
    EXPECT_TRUE(
        log.has(SEV_ERROR, "LabelFormat::printStoredFormat value param invalid, index  1 "));
    EXPECT_THAT(calls(), IsEmpty());
}

TEST_F(LabelFormatTest, RefusesCount0NullsAndAnEmptyName) {
    auto f = fields({"one"});
    char name[] = "LABEL";
    char empty[] = "";
    EXPECT_EQ(codeOf([&] { format().printStoredFormat(name, f.data(), 0); }),
              ORLN::INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { format().printStoredFormat(name, nullptr, 1); }),
              ORLN::INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { format().printStoredFormat(nullptr, f.data(), 1); }),
              ORLN::INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { format().printStoredFormat(empty, f.data(), 1); }),
              ORLN::INVALID_PARAMETER);
    EXPECT_THAT(calls(), IsEmpty());
    // The same empty name is accepted once the name rule is off, so the refusal just above was due
    // to the name and not to the fields.
    format().printStoredFormatAnyName(empty, f.data(), 1);
    EXPECT_THAT(calls(), ElementsAre("printStoredFormat(,1)"));
}

TEST_F(LabelFormatTest, ValuesAreCopiedWithoutKeysAndTheNameExtended) {
    auto f = fields({"one", "two"});
    char name[] = "LABEL";
    format().printStoredFormat(name, f.data(), 2);
    EXPECT_THAT(calls(), ElementsAre("printStoredFormat(LABEL.VXZ,2)"));
    EXPECT_THAT(generator->formatValues, ElementsAre("one", "two"));
    // The input records carry the key "KEY", yet the generator sees empty ones: the copy takes the
    // values by position and leaves the keys blank.
    EXPECT_THAT(generator->formatKeys, ElementsAre("", ""));
}

// A value filling its whole 4032-character field has no terminator of its
// own; it must arrive whole and end there, for the last record too.
TEST_F(LabelFormatTest, FullLengthValuesArriveWholeAndTerminated) {
    const std::string full(ORLN::kFormatValueSize, 'v');
    // The short value between two full ones shows where one record ends and the next begins. A
    // copy without a terminator would let the first value read on past its end, and the last one
    // past the end of the array.
    auto f = fields({full, "x", full});
    char name[] = "LABEL";
    format().printStoredFormat(name, f.data(), 3);
    ASSERT_EQ(generator->formatValues.size(), 3u);
    EXPECT_EQ(generator->formatValues[0], full);
    EXPECT_EQ(generator->formatValues[1], "x");
    EXPECT_EQ(generator->formatValues[2], full);
}

TEST_F(LabelFormatTest, DownloadFormatNeedsAText) {
    char empty[] = "";
    // A missing text is reported as an invalid path, not as an invalid parameter, for empty and
    // null alike.
    EXPECT_EQ(codeOf([&] { format().downloadFormat(empty); }), ORLN::INVALID_PATH);
    EXPECT_EQ(codeOf([&] { format().downloadFormat(nullptr); }), ORLN::INVALID_PATH);
}

// The text goes to the connection's text write, which no transport supports.
TEST_F(LabelFormatTest, DownloadFormatWritesThroughTheConnection) {
    char text[] = "^XA^DFR:LABEL.VXZ^FS^XZ";
    EXPECT_EQ(codeOf([&] { format().downloadFormat(text); }), ORLN::REQUEST_NOT_SUPPORTED);
    // Format text bypasses the generator, so the call list stays empty even though the write was
    // attempted.
    EXPECT_THAT(calls(), IsEmpty());
    // With the connection marked as not connected, the same text fails with a different code, so
    // the connection's state is examined before the unsupported write is reported.
    connection.setConnectedFlag(0);
    EXPECT_EQ(codeOf([&] { format().downloadFormat(text); }), ORLN::DEVICE_NOT_INITIALIZED);
}

}  // namespace
}  // namespace lpsdk_test
