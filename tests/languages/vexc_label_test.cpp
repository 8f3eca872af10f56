// VEXC label composition: the lines collected while the caller composes and
// the label that print sends in one write.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "languages/vexc/CommandMethordVEXC.h"
#include "languages/vexc/LabelEditVEXC.h"
#include "support/LogCapture.h"
#include "vexc_support.h"

using namespace ORLN;
using lpsdk_test::LogCapture;
using ORLN::log::SEV_ERROR;
using vexc_test::bytes;
using vexc_test::chars;
using vexc_test::codeOf;
using vexc_test::kPaperModeQuestion;
using vexc_test::VexcPrinter;

namespace {

// The factory returns a plain Printer, so the concrete parts are checked with dynamic_cast, which
// gives nullptr for an object of another class. The query part is checked through the language it
// reports instead.
TEST(VexcFactory, BuildsTheVexcPartsForLanguage4) {
    lpsdk_test::FakeConnection connection;
    FactoryPrinter factory;
    Printer* printer = factory.createPrinter(&connection, LANGUAGE_VEXC);
    EXPECT_NE(dynamic_cast<LabelEditVEXC*>(printer->getLabelEdit()), nullptr);
    EXPECT_NE(dynamic_cast<CommandMethordVEXC*>(printer->getCommandMethord()), nullptr);
    EXPECT_EQ(printer->getPrinterQuery()->getPrinterLanguage(), LANGUAGE_VEXC);
}

using VexcLabel = VexcPrinter;

// The copy count and the closing are known only when print runs, so print first asks for the paper
// mode and then builds the header and closing around the lines collected so far. Two writes are
// expected: the question, then the whole label.
TEST_F(VexcLabel, PrintSendsHeaderLinesAndClosingInOneWrite) {
    struct Case {
        const char* media;
        char answer;
        const char* closing;
    };
    // The media byte decides how the label ends. Gap and black mark media get FORM before PRINT,
    // while continuous media gets PRINT alone.
    const Case cases[] = {
        {"gap", vexc_test::kGap, "FORM\r\nPRINT\r\n"},
        {"black mark", vexc_test::kBlackMark, "FORM\r\nPRINT\r\n"},
        {"continuous", vexc_test::kContinuous, "PRINT\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.media);
        connection.clearWritten();
        // Setting the size starts a new label, which keeps the text of the previous round out of
        // this one even though that label was kept after its print.
        edit().setLabelSize(400, 240);
        edit().printText(10, 20, chars("4"), chars("AB"), 2, ROTATED_0, 0, 0, 0);
        EXPECT_EQ(connection.written(), "");  // nothing leaves before print
        connection.answer("");                // the label write gets no reply
        connection.input(std::string(1, c.answer));
        control().print(2, 1);
        std::vector<std::string> writes = connection.writes();
        ASSERT_EQ(writes.size(), 2u);
        EXPECT_EQ(writes[0], kPaperModeQuestion);
        // In the first line, 240 is the label height and 2 the number of copies given to print.
        // The width of 400 appears in the PW line. The text length of 2 passed to printText is not
        // sent; it bounds the bytes taken from the content.
        EXPECT_EQ(writes[1], std::string("! 0 200 200 240 2\r\n"
                                         "IN-DOTS\r\nPW 400\r\n"
                                         "PH 240\r\n"
                                         "TEXT 4 0 10 20 AB\r\n") +
                                 c.closing);
    }
}

// A print that fails at the paper mode question must not consume the label. Two failures follow
// each other on one label, code 3 for silence and code 17 for a byte that stands for no media, and
// the third print still sends the line composed before them.
TEST_F(VexcLabel, AFailedPaperModeQuestionKeepsTheLabelForTheNextPrint) {
    edit().setLabelSize(400, 240);
    edit().printLine(1, 2, 3, 4, 5);
    struct Case {
        const char* what;
        std::string reply;
        int code;
    };
    const Case cases[] = {
        {"no answer", "", 3},
        {"unknown media byte", "\x07", 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connection.clearWritten();
        // The responder replies to the paper mode question with the bytes of the case and gives an
        // empty reply to other writes.
        connection.respondWith([&](const std::string& w) {
            return w == kPaperModeQuestion ? c.reply : std::string();
        });
        EXPECT_EQ(codeOf([&] { control().print(1, 1); }), c.code);
        // The question is the sole write, so no part of the label left before the media was known.
        EXPECT_EQ(connection.written(), kPaperModeQuestion);
        // The responder is taken off so that the final print is answered by the scripted input
        // instead.
        connection.respondWith(nullptr);
    }
    connection.clearWritten();
    connection.input(std::string(1, vexc_test::kGap));
    control().print(1, 1);
    EXPECT_EQ(connection.writes().back(),
              "! 0 200 200 240 1\r\nIN-DOTS\r\nPW 400\r\nPH 240\r\nLINE 1 2 3 4 5\r\n"
              "FORM\r\nPRINT\r\n");
}

// The header is made anew for each print while the composed lines stay. One copy is printed first,
// then three, and the second write differs from the first just in that count.
TEST_F(VexcLabel, PrintingAgainSendsTheSameLabelWithItsOwnHeader) {
    edit().setLabelSize(300, 100);
    edit().printRectangle(5, 6, 100, 50, 2);
    connection.input(std::string(1, vexc_test::kContinuous));
    control().print(1, 1);
    connection.clearWritten();
    connection.input(std::string(1, vexc_test::kContinuous));
    control().print(3, 1);
    // A rectangle is given as a corner with width and height but sent as two corners: x 5 + 100 =
    // 105 and y 6 + 50 = 56.
    EXPECT_EQ(connection.writes().back(),
              "! 0 200 200 100 3\r\nIN-DOTS\r\nPW 300\r\nPH 100\r\nBOX 5 6 105 56 2\r\nPRINT\r\n");
    // The next label starts empty.
    edit().setLabelSize(200, 80);
    // The BOX line survived two prints and is dropped here by setLabelSize, so it is the new size,
    // not the print, that ends a label.
    EXPECT_EQ(lines(), "IN-DOTS\r\nPW 200\r\nPH 80\r\n");
}

TEST_F(VexcLabel, LabelOffsetGoesIntoTheHeaderOfTheCurrentLabelOnly) {
    configure().setLabelOffset(30, 7);  // before setLabelSize: reset by it
    edit().setLabelSize(400, 240);
    connection.input(std::string(1, vexc_test::kContinuous));
    control().print(1, 1);
    // The prefix of 19 bytes covers the full first line with its CR LF, so a leftover offset or
    // another copy count would show.
    EXPECT_EQ(connection.writes().back().substr(0, 19), "! 0 200 200 240 1\r\n");

    // Set after the size, the horizontal offset takes the place of the leading 0 in the header. It
    // has two digits, hence the compared prefix of 20 bytes. The vertical 7 does not appear in
    // that line.
    configure().setLabelOffset(30, 7);
    connection.input(std::string(1, vexc_test::kContinuous));
    control().print(1, 1);
    EXPECT_EQ(connection.writes().back().substr(0, 20), "! 30 200 200 240 1\r\n");

    LogCapture cap;
    // An offset out of bounds is logged and replaced by 0. It does not leave the earlier 30 in
    // force, which the print below confirms.
    configure().setLabelOffset(10000, 0);
    EXPECT_TRUE(cap.has(SEV_ERROR,
                        "PrinterConfigureVEXC::setLabelOffset HorizontalOffset 10000 out of bound, "
                        "set to 0. "))
        << cap.dump();
    connection.input(std::string(1, vexc_test::kContinuous));
    control().print(1, 1);
    EXPECT_EQ(connection.writes().back().substr(0, 19), "! 0 200 200 240 1\r\n");
}

TEST_F(VexcLabel, ElementLines) {
    struct Case {
        const char* what;
        std::function<void(LabelEdit&)> place;
        const char* line;
    };
    static const char kBits[] = "\x0D\x0A\xFF";  // image bits may hold any byte
    const Case cases[] = {
        {"text 90",
         [](LabelEdit& e) { e.printText(1, 2, chars("7"), chars("x y"), 3, ROTATED_90, 0, 3, 0); },
         "TEXT90 7 3 1 2 x y\r\n"},
        {"text 180",
         [](LabelEdit& e) { e.printText(1, 2, chars("7"), chars("A"), 1, ROTATED_180, 0, 8, 0); },
         "TEXT180 7 8 1 2 A\r\n"},
        {"text 270",
         [](LabelEdit& e) { e.printText(1, 2, chars("7"), chars("A"), 1, ROTATED_270, 0, 1, 0); },
         "TEXT270 7 1 1 2 A\r\n"},
        {"text size 9 becomes 0",
         [](LabelEdit& e) { e.printText(1, 2, chars("7"), chars("A"), 1, ROTATED_0, 0, 9, 0); },
         "TEXT 7 0 1 2 A\r\n"},
        {"barcode 2/5 -> ratio 2, readable line",
         [](LabelEdit& e) {
             // The last two arguments are the narrow and wide bar widths. The narrow width is sent
             // as it is and the pair is turned into a ratio code: 5/2 = 2.5 goes out as 2. Asking
             // for the readable line puts a BT line in front of the barcode, and without it that
             // line is BT OFF.
             e.printBarcode1D(10, 20, BARCODE_CODE128, ROTATED_0, bytes("123"), 3, 50, 1, 2, 5);
         },
         "BT 7 0 5\r\nBARCODE 128 2 2 50 10 20 123\r\n"},
        {"barcode 3/7 -> ratio 23",
         [](LabelEdit& e) {
             // Here 7/3 is about 2.33 and is sent as 23. Rotation by 90 degrees changes the
             // command word to VBARCODE and leaves the coordinates as given.
             e.printBarcode1D(10, 20, BARCODE_I2OF5, ROTATED_90, bytes("12"), 2, 50, 0, 3, 7);
         },
         "BT OFF\r\nVBARCODE I2OF5C 3 23 50 10 20 12\r\n"},
        {"barcode 1/1 -> ratio 0",
         [](LabelEdit& e) {
             e.printBarcode1D(0, 0, BARCODE_UPCE, ROTATED_0, bytes("1"), 1, 9, 0, 1, 1);
         },
         "BT OFF\r\nBARCODE UPCE 1 0 9 0 0 1\r\n"},
        {"qr",
         [](LabelEdit& e) { e.printBarcodeQR(10, 20, ROTATED_0, bytes("HELLO"), 0, 'Q', 4, 1); },
         "B QR 10 20 M 1 U 4\r\nQA,HELLO\r\nENDQR\r\n"},
        {"qr vertical, cell width 0 becomes 6, ecc m becomes M",
         [](LabelEdit& e) { e.printBarcodeQR(1, 2, ROTATED_90, bytes("AB"), 2, 'm', 0, 3); },
         "VB QR 1 2 M 2 U 6\r\nMA,AB\r\nENDQR\r\n"},
        {"box", [](LabelEdit& e) { e.printRectangle(10, 20, 30, 40, 9999); },
         "BOX 10 20 40 60 9999\r\n"},
        {"box thickness 10000 becomes 1",
         [](LabelEdit& e) { e.printRectangle(10, 20, 30, 40, 10000); }, "BOX 10 20 40 60 1\r\n"},
        {"line thickness 7", [](LabelEdit& e) { e.printLine(1, 2, 3, 4, 7); },
         "LINE 1 2 3 4 7\r\n"},
        {"line thickness 8 becomes 1", [](LabelEdit& e) { e.printLine(1, 2, 3, 4, 8); },
         "LINE 1 2 3 4 1\r\n"},
        {"triangle", [](LabelEdit& e) { e.printTriangle(0, 0, 10, 0, 5, 9, 2); },
         "LINE 0 0 10 0 2\r\nLINE 0 0 5 9 2\r\nLINE 10 0 5 9 2\r\n"},
        {"image", [](LabelEdit& e) { e.printImageData(7, 8, 1, 3, bytes(kBits)); },
         "CG 1 3 7 8 \x0D\x0A\xFF\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new size clears the element of the previous case, so the comparison below sees the
        // three setup lines and the lines of one element.
        edit().setLabelSize(400, 240);
        c.place(edit());
        EXPECT_EQ(lines(), std::string("IN-DOTS\r\nPW 400\r\nPH 240\r\n") + c.line);
    }
    EXPECT_EQ(connection.written(), "");
}

// A refused element must leave the label exactly as it was. This matters for elements made of
// several lines: a barcode appends a BT line first, and that line staying behind after a refusal
// would change the label.
TEST_F(VexcLabel, RefusedElementsAppendNothing) {
    struct Case {
        const char* what;
        std::function<void(LabelEdit&)> place;
        int code;
    };
    const Case cases[] = {
        {"barcode at 180 degrees",
         [](LabelEdit& e) {
             e.printBarcode1D(0, 0, BARCODE_CODE39, ROTATED_180, bytes("1"), 1, 9, 1, 2, 5);
         },
         2},
        {"barcode type 10",
         [](LabelEdit& e) {
             e.printBarcode1D(0, 0, static_cast<BARCODETYPE>(10), ROTATED_0, bytes("1"), 1, 9, 1, 2,
                              5);
         },
         2},
        {"text at 45 degrees",
         [](LabelEdit& e) {
             e.printText(0, 0, chars("4"), chars("A"), 1, static_cast<ROTATED>(45), 0, 0, 0);
         },
         2},
        {"TrueType font",
         [](LabelEdit& e) {
             // Fonts named by a .TTF or .CSF file are refused with code 11, unlike the unusable
             // angles and barcode types, which give 2.
             e.printText(0, 0, chars("ARIAL.TTF"), chars("A"), 1, ROTATED_0, 0, 0, 0);
         },
         11},
        {"CSF font",
         [](LabelEdit& e) { e.printText(0, 0, chars("X.CSF"), chars("A"), 1, ROTATED_0, 0, 0, 0); },
         11},
        {"qr at 270 degrees",
         [](LabelEdit& e) { e.printBarcodeQR(0, 0, ROTATED_270, bytes("A"), 1, 'M', 4, 2); }, 2},
    };
    edit().setLabelSize(400, 240);
    std::string before = lines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codeOf([&] { c.place(edit()); }), c.code);
        EXPECT_EQ(lines(), before);
    }
}

// The language has no escape inside its lines: bytes that would end a field
// are refused, so what prints is exactly what the caller gave or nothing.
TEST_F(VexcLabel, CallerDataNeverEndsItsField) {
    struct Case {
        const char* what;
        std::function<void(LabelEdit&)> place;
    };
    // CR and LF end a line, so in "A\rPRINT" the rest would be read as a command of its own. A
    // space separates fields, so the font "4 9" would be read as font 4 with size 9. The remaining
    // cases give lengths that do not match the content.
    const Case cases[] = {
        {"text with CR",
         [](LabelEdit& e) {
             e.printText(0, 0, chars("4"), chars("A\rPRINT"), 7, ROTATED_0, 0, 0, 0);
         }},
        {"text with LF",
         [](LabelEdit& e) {
             e.printText(0, 0, chars("4"), chars("A\nFORM"), 6, ROTATED_0, 0, 0, 0);
         }},
        {"font with a space",
         [](LabelEdit& e) { e.printText(0, 0, chars("4 9"), chars("A"), 1, ROTATED_0, 0, 0, 0); }},
        {"font with LF",
         [](LabelEdit& e) { e.printText(0, 0, chars("4\n"), chars("A"), 1, ROTATED_0, 0, 0, 0); }},
        {"barcode with CR LF",
         [](LabelEdit& e) {
             e.printBarcode1D(0, 0, BARCODE_CODE128, ROTATED_0, bytes("1\r\nPRINT"), 8, 9, 0, 2, 5);
         }},
        {"qr with LF",
         [](LabelEdit& e) { e.printBarcodeQR(0, 0, ROTATED_0, bytes("A\nENDQR"), 7, 'M', 4, 2); }},
        {"text length beyond the text",
         [](LabelEdit& e) { e.printText(0, 0, chars("4"), chars("AB"), 40, ROTATED_0, 0, 0, 0); }},
        {"negative qr length",
         [](LabelEdit& e) {
             // As an unsigned value, -1 becomes 4294967295, so it has to be refused as a length
             // beyond the content.
             e.printBarcodeQR(0, 0, ROTATED_0, bytes("A"), static_cast<unsigned>(-1), 'M', 4, 2);
         }},
        {"barcode length beyond the content",
         [](LabelEdit& e) {
             e.printBarcode1D(0, 0, BARCODE_CODE128, ROTATED_0, bytes("12"), 30, 9, 0, 2, 5);
         }},
        {"empty barcode",
         [](LabelEdit& e) {
             e.printBarcode1D(0, 0, BARCODE_CODE128, ROTATED_0, bytes(""), 0, 9, 0, 2, 5);
         }},
    };
    edit().setLabelSize(400, 240);
    std::string before = lines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture cap;
        EXPECT_EQ(codeOf([&] { c.place(edit()); }), 2);
        EXPECT_FALSE(cap.records().empty());
        EXPECT_EQ(lines(), before);
    }
    // Spaces and control bytes other than CR and LF are text.
    edit().printText(0, 0, chars("4"), chars("A B\t!"), 5, ROTATED_0, 0, 0, 0);
    EXPECT_EQ(lines(), before + "TEXT 4 0 0 0 A B\t!\r\n");
}

TEST_F(VexcLabel, ColumnsRepeatElementsAcrossTheLabel) {
    // Two columns of 200 dots with a gap of 16 make a width of 2 * 200 + 16 = 416. The second copy
    // of an element is shifted by 200 + 16 = 216, so x 10 becomes 226 and x 20 becomes 236, while
    // y stays the same.
    edit().setColumn(2, 16);
    edit().setLabelSize(200, 100);
    edit().printLine(10, 0, 20, 5, 1);
    EXPECT_EQ(lines(), "IN-DOTS\r\nPW 416\r\nPH 100\r\nLINE 10 0 20 5 1\r\nLINE 226 0 236 5 1\r\n");
}

TEST_F(VexcLabel, AnElementPastTheBoundIsRefusedAndTheLabelKept) {
    edit().setLabelSize(400, 240);
    edit().printLine(1, 1, 2, 2, 1);
    std::string before = lines();
    // An image of as many bytes as the bound fills it alone; the line of the
    // element does not fit beside them.
    const unsigned rows = static_cast<unsigned>(VexcLabelBuffer::kMaxLabelBytes / 4096);
    // With 4096 bytes a row, the raster is exactly kMaxLabelBytes long. The CG line in front of it
    // and the lines already in the label push the total over the bound.
    std::vector<unsigned char> bits(VexcLabelBuffer::kMaxLabelBytes, 0x55);
    LogCapture cap;
    EXPECT_EQ(codeOf([&] { edit().printImageData(0, 0, 4096, rows, bits.data()); }), 10);
    EXPECT_TRUE(cap.contains(SEV_ERROR, "label larger than")) << cap.dump();
    EXPECT_EQ(lines(), before);
    // An image whose size passes 32 bits is refused before a byte is read.
    unsigned char one = 0;
    // 65536 * 65536 is 2 to the power 32, which wraps to 0 in 32-bit arithmetic and would then
    // look like an image that fits. The buffer holds a single byte, so the size must be refused
    // before copying starts.
    EXPECT_EQ(
        codeOf([&] { generator().PrintImage(0, 0, 65536, 65536, reinterpret_cast<char*>(&one)); }),
        10);
    EXPECT_EQ(lines(), before);
    // A refusal does not close the label: a small element is still accepted afterwards and follows
    // the first line directly.
    edit().printLine(3, 3, 4, 4, 1);
    EXPECT_EQ(lines(), before + "LINE 3 3 4 4 1\r\n");
}

TEST_F(VexcLabel, ALargeImageIsKeptOnceAndSentAsTheSameBytes) {
    // 8192 dots a row, 1024 rows: a 1 MiB raster, which the label keeps a
    // share of instead of a copy, placed twice.
    const int width = 8192, height = 1024;
    const size_t rowBytes = width / 8;
    std::string raster;
    // Since 7 is odd, x * 7 runs through all 256 byte values along a row, CR and LF included.
    // Adding y makes neighbouring rows differ, so a swapped or repeated row would show.
    for (int y = 0; y < height; ++y)
        for (size_t x = 0; x < rowBytes; ++x) raster += static_cast<char>((x * 7 + y) & 0xFF);
    edit().setLabelSize(400, 240);
    edit().printLine(1, 1, 2, 2, 1);
    std::unique_ptr<ImageFieldEncoder> encoder = generator().imageFieldEncoder();
    encoder->begin(width, height);
    for (int y = 0; y < height; ++y)
        encoder->row(reinterpret_cast<const uint8_t*>(raster.data()) + y * rowBytes);
    // The rows are fed once and placed twice. Each placement adds its own CG line with its own
    // position but refers to the same raster.
    EXPECT_EQ(encoder->place(10, 20), COMMAND_SUCCESS);
    EXPECT_EQ(encoder->place(30, 40), COMMAND_SUCCESS);
    encoder.reset();  // the label keeps the raster alive
    edit().printLine(3, 3, 4, 4, 1);
    const std::string body =
        "IN-DOTS\r\nPW 400\r\nPH 240\r\nLINE 1 1 2 2 1\r\n"
        "CG 1024 1024 10 20 " +
        raster +
        "\r\n"
        "CG 1024 1024 30 40 " +
        raster +
        "\r\n"
        "LINE 3 3 4 4 1\r\n";
    EXPECT_EQ(lines(), body);
    for (int round = 0; round < 2; ++round) {  // the label stays for a second print
        SCOPED_TRACE(round);
        connection.clearWritten();
        connection.answer("");
        connection.input(std::string(1, vexc_test::kContinuous));
        control().print(1, 1);
        // The shared raster has to be joined back into the stream at both places, between the
        // lines composed before and after it, and must still be there for the second round.
        EXPECT_EQ(connection.written(),
                  std::string(kPaperModeQuestion) + "! 0 200 200 240 1\r\n" + body + "PRINT\r\n");
    }
}

TEST_F(VexcLabel, ThreadsComposingOnOneHandleKeepEveryLineWhole) {
    edit().setLabelSize(400, 240);
    // Four threads with 400 triangles each give 1600 triangles. All corners of a triangle are the
    // same point, t and i, so its three LINE commands are identical and a foreign line between
    // them is easy to detect.
    constexpr int kThreads = 4;
    constexpr int kLines = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLines; ++i) edit().printTriangle(t, i, t, i, t, i, 1);
        });
    // The lines are read after all threads have ended, so the count below is final.
    for (std::thread& thread : threads) thread.join();
    std::string all = lines();
    size_t header = std::strlen("IN-DOTS\r\nPW 400\r\nPH 240\r\n");
    std::string body = all.substr(header);
    // Each triangle is three identical lines in a row.
    int triangles = 0;
    size_t at = 0;
    while (at < body.size()) {
        size_t end = body.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        std::string line = body.substr(at, end + 2 - at);
        // The order of triangles from different threads is free, but the three lines of one must
        // stand together. A line of another triangle in between, or a torn line, breaks this
        // comparison.
        ASSERT_EQ(body.compare(at, 3 * line.size(), line + line + line), 0) << line;
        at += 3 * line.size();
        ++triangles;
    }
    // The check in the loop would not notice a triangle that is missing as a whole; the count
    // does.
    EXPECT_EQ(triangles, kThreads * kLines);
}

}  // namespace
