// The preview's C functions: arguments and their codes, the report, the
// names of the pages, hostile streams refused with a message in the report
// and the last error, and the preview of a file trace as it stands.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../support/FakeNetPrinter.h"
#include "PreviewSupport.h"

namespace {

// Drives the preview entry points end to end: a stream goes in as data, as a file path or through
// the handle of a trace, and the return code, the PreviewReport and the PNG files on disk are
// checked. Reports start out full of a marker pattern, so a field the call left alone can be told
// from one it set. The output tests work in a directory of their own, whose listing shows stray
// files. Some tests change state of the whole process (file size limit, signal, font variable) and
// must put it back before they end.
bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Each byte is set to 0x5A first, so an int the call does not write reads 0x5A5A5A5A rather than a
// believable 0. The size goes in last because memset would overwrite it, and a report of another
// size is refused.
PreviewReport freshReport() {
    PreviewReport r;
    std::memset(&r, 0x5A, sizeof r);
    r.size = sizeof r;
    return r;
}

// The length is passed on its own, so a stream may hold NUL bytes.
int previewData(const std::string& stream, const std::string& png, PreviewReport* report,
                int dpi = 203) {
    return lpsdk_PreviewData(LANGUAGE_VEXZ, stream.data(), int(stream.size()), dpi, png.c_str(),
                             report);
}

// A directory of the test's own, removed with what it holds.
struct TempDir {
    // Empty when the directory could not be made. Tests assert on that first, since dir / name
    // would then point into the root.
    std::string path;
    TempDir() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array, not a
        // pointer to a literal.
        char name[] = "/tmp/lpsdk_preview_out_XXXXXX";
        path = ::mkdtemp(name) ? name : "";
    }
    ~TempDir() {
        // One level deep, which is enough for the empty folder and the files made here. With an
        // empty path opendir fails, so the list is empty and nothing is removed.
        for (const std::string& entry : entries()) {
            std::string p = path + "/" + entry;
            // rmdir fails on whatever is not a directory, and unlink then takes it. A symbolic
            // link goes itself, not the file it points to.
            if (::rmdir(p.c_str()) != 0) ::unlink(p.c_str());
        }
        ::rmdir(path.c_str());
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(path.c_str())) {
            while (dirent* e = ::readdir(d))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    names.push_back(e->d_name);
            ::closedir(d);
        }
        // readdir promises no order, and the tests compare this list with a sorted one.
        std::sort(names.begin(), names.end());
        return names;
    }
};

mode_t typeOf(const std::string& path) {
    struct stat st;
    // lstat looks at the link itself, where stat would report the file behind it. 0 stands for a
    // path that cannot be examined.
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

void writeText(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A failed ASSERT leaves this helper only: the calling test is marked as failed but runs on.
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

const char kBoxLabel[] = "^XA^FO1,1^GB20,20,2^FS^XZ";

TEST(PreviewOutput, APathThatIsNotARegularFileIsRefusedWithCode5AndLeftAsItIs) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    ASSERT_EQ(::mkdir((dir / "folder.png").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0644), 0);
    // A reader on the pipe, so that a writer that opens it does not block.
    int reader = ::open((dir / "pipe.png").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The link below leads here; a writer that followed it would change this text.
    writeText(dir / "target.txt", "keep me");
    ASSERT_EQ(::symlink("target.txt", (dir / "link.png").c_str()), 0);
    struct Case {
        const char* what;
        std::string path;
        mode_t type;
    };
    std::vector<Case> cases = {{"a directory", dir / "folder.png", S_IFDIR},
                               {"a pipe", dir / "pipe.png", S_IFIFO},
                               {"a symbolic link to a file", dir / "link.png", S_IFLNK}};
    std::vector<std::string> names = {"folder.png", "link.png", "pipe.png", "target.txt"};
    // A device node of the test's own that is always full (as root, where a
    // careless writer would delete it).
    if (::mknod((dir / "full.png").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
        // Reached only if mknod was allowed, which takes privileges for a device. Without them the
        // case is left out and the other three still run.
        cases.push_back({"a device that is always full", dir / "full.png", S_IFCHR});
        // Position 1 keeps the sorted order that entries() returns: folder.png, full.png,
        // link.png.
        names.insert(names.begin() + 1, "full.png");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewReport report = freshReport();
        EXPECT_EQ(previewData(kBoxLabel, c.path, &report), LPSDK_ERR_OPEN_FILE);
        EXPECT_NE(std::string(report.message).find(c.path + " exists and is not a regular file"),
                  std::string::npos)
            << report.message;
        EXPECT_EQ(report.pages, 0);
        // A writer that moved a finished file into place by rename would have turned the path into
        // a regular file.
        EXPECT_EQ(typeOf(c.path), c.type);
    }
    ::close(reader);
    EXPECT_EQ(lpsdk_test::slurp(dir / "target.txt"), "keep me");
    EXPECT_EQ(dir.entries(), names);
}

TEST(PreviewOutput, AFailedWriteKeepsTheFileItWouldHaveReplacedAndLeavesNoTemporaryFile) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string png = dir / "label.png";
    writeText(png, "the picture of yesterday");
    ASSERT_EQ(::chmod(png.c_str(), 0640), 0);
    // Writes beyond 64 bytes fail (as on a full disk), for root too.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it leaves
    // the write to fail with an error the library can report.
    auto previous = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit drops, so it can be raised again without privileges. The signature,
    // header and end chunk of a PNG take 8 + 25 + 12 = 45 bytes, which leaves 19 for the image
    // data, too few for this page.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    PreviewReport report = freshReport();
    // The code is kept and judged after the limit and the signal are back, so a failing check
    // cannot leave them changed for later tests.
    int code = previewData(kBoxLabel, png, &report);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);
    EXPECT_EQ(code, LPSDK_ERR_OPEN_FILE);
    EXPECT_NE(std::string(report.message).find("cannot write " + png), std::string::npos)
        << report.message;
    EXPECT_EQ(lpsdk_test::slurp(png), "the picture of yesterday");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"label.png"});

    // Written whole, the picture replaces the file and keeps its permissions.
    ASSERT_EQ(previewData(kBoxLabel, png, &report), 0) << report.message;
    preview_test::Picture picture;
    EXPECT_TRUE(preview_test::readPng(png, picture));
    struct stat st;
    ASSERT_EQ(::stat(png.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"label.png"});
}

TEST(PreviewApi, ArgumentsOutsideTheContractAreRefusedWithCode2) {
    const std::string png = preview_test::tempPath("args.png");
    const char stream[] = "^XA^FO1,1^GB2,2,1^FS^XZ";
    PreviewReport wrongSize = freshReport();
    // Four bytes off in the size field alone; the record behind it is whole, so a write to it
    // would show in the pattern.
    wrongSize.size = sizeof wrongSize - 4;
    PreviewReport report = freshReport();
    struct Case {
        const char* what;
        int code;
    };
    // The calls run here, in order, while the array is built; the loop below only judges the codes
    // they returned.
    const Case cases[] = {
        {"report of another size",
         lpsdk_PreviewData(LANGUAGE_VEXZ, stream, 22, 203, png.c_str(), &wrongSize)},
        {"null PNG path", lpsdk_PreviewData(LANGUAGE_VEXZ, stream, 22, 203, nullptr, &report)},
        {"null data with a length",
         lpsdk_PreviewData(LANGUAGE_VEXZ, nullptr, 5, 203, png.c_str(), &report)},
        {"negative length",
         lpsdk_PreviewData(LANGUAGE_VEXZ, stream, -1, 203, png.c_str(), &report)},
        {"dpi 250", lpsdk_PreviewData(LANGUAGE_VEXZ, stream, 22, 250, png.c_str(), &report)},
        {"language 99", lpsdk_PreviewData(99, stream, 22, 203, png.c_str(), &report)},
        {"null command file", lpsdk_PreviewFile(LANGUAGE_VEXZ, nullptr, 203, png.c_str(), &report)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.code, LPSDK_ERR_INVALID_PARAMETER);
        EXPECT_STRNE(lpsdk_LastError(), "");
    }
    EXPECT_EQ(wrongSize.labels, 0x5A5A5A5A);  // a record of another size is not written
    EXPECT_FALSE(exists(png));
    EXPECT_EQ(lpsdk_PreviewFile(LANGUAGE_VEXZ, "/nonexistent/label.prn", 203, png.c_str(), &report),
              LPSDK_ERR_OPEN_FILE);
    EXPECT_NE(std::string(report.message).find("/nonexistent/label.prn"), std::string::npos);
}

TEST(PreviewApi, EveryLabelGetsAPageNamedAfterTheFirstAndTheReportSaysWhatItFound) {
    const std::string png = preview_test::tempPath("pages.png");
    const std::string second = preview_test::tempPath("pages-2.png");
    // Three formats: two draw a box, the last holds only settings and adds neither a label nor a
    // page. ^QQ7, ^QR and ^QQ8 are the three unknown uses, two of them of the same command.
    const std::string stream =
        "^XA^FO1,1^GB20,20,2^FS^XZ^XA^QQ7^FO5,5^GB8,8,1^FS^QR^QQ8^PQ1,,1^XZ^XA^PW100^LL50^MMT^XZ";
    PreviewReport report = freshReport();
    ASSERT_EQ(previewData(stream, png, &report, 300), 0) << report.message;
    EXPECT_EQ(report.labels, 2);
    EXPECT_EQ(report.pages, 2);
    EXPECT_EQ(report.unknownCommands, 3);
    EXPECT_STREQ(report.firstUnknown, "^QQ");
    EXPECT_STREQ(report.message, "not understood: ^QQ (2), ^QR (1)");
    preview_test::Picture a, b;
    ASSERT_TRUE(preview_test::readPng(png, a));
    ASSERT_TRUE(preview_test::readPng(second, b));
    // No size given: 4 x 6 inches at 300 dpi.
    EXPECT_EQ(a.width, 1200);
    EXPECT_EQ(a.height, 1800);
    // A frame two dots thick is the outer box less the inner one: 400 - 256 = 144 dots. The second
    // page's frame is one dot thick: 64 - 36 = 28.
    EXPECT_EQ(a.blackIn(0, 0, 40, 40), 20 * 20 - 16 * 16);
    EXPECT_EQ(b.blackIn(0, 0, 40, 40), 8 * 8 - 6 * 6);
    std::remove(png.c_str());
    std::remove(second.c_str());
}

// Forty distinct commands not understood: the message lists what fits and
// counts the rest; a byte-order mark ahead of the stream is no command.
TEST(PreviewApi, TheListOfCommandsNotUnderstoodStaysWithinTheMessage) {
    const std::string png = preview_test::tempPath("unknown.png");
    std::string stream = "\xEF\xBB\xBF^XA^FO1,1^GB20,20,2^FS";
    // k from 0 to 25 gives ^QA to ^QZ, and 26 to 39 gives ^YA to ^YN.
    for (int k = 0; k < 40; ++k) stream += std::string(k < 26 ? "^Q" : "^Y") + char('A' + k % 26);
    // A second ^QA, now with a parameter: 41 uses of 40 commands, with ^QA counted twice.
    stream += "^QA0^XZ";
    PreviewReport report = freshReport();
    ASSERT_EQ(previewData(stream, png, &report), 0) << report.message;
    EXPECT_EQ(report.labels, 1);
    EXPECT_EQ(report.unknownCommands, 41);
    EXPECT_STREQ(report.firstUnknown, "^QA");
    const std::string message = report.message;
    // rfind from position 0 matches at the start or not at all, so this is a prefix test.
    EXPECT_EQ(message.rfind("not understood: ^QA (2), ^QB (1), ", 0), 0u) << message;
    EXPECT_NE(message.find(" more"), std::string::npos) << message;
    EXPECT_LT(message.size(), sizeof report.message);
    std::remove(png.c_str());
}

TEST(PreviewApi, HostileStreamsAreRefusedWithTheirReasonAndNoPage) {
    struct Case {
        const char* what;
        std::string stream;
        const char* message;
    };
    // In the truncated case 8 bytes at 2 per row declare 4 rows, but the data is a single byte.
    // The NUL case gives its length of 20, since a string built from the bare literal would end at
    // the NUL.
    const Case cases[] = {
        {"100000 x 100000 dots", "^XA^PW100000^LL100000^FO0,0^GB5,5,1^FS^XZ",
         "label width 100000 dots is above the limit of 10000"},
        {"truncated", "^XA^FO0,0^GFA,8,8,2,FF", "declares 4 rows and holds 1"},
        {"NUL bytes in a count", std::string("~DGR:A.GRF,4\0,2,FFFF", 20), "is not a number"},
        {"count beyond the data", "~DYR:A.BMP,B,B,99999,,BM", "declares 99999 bytes"},
        {"nothing printed", "^XA^XZ", "prints no label"},
    };
    // One path serves the whole table, so a page left by one case would fail the check.
    const std::string png = preview_test::tempPath("hostile.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewReport report = freshReport();
        EXPECT_EQ(previewData(c.stream, png, &report), LPSDK_ERR_INVALID_DATA);
        EXPECT_NE(std::string(report.message).find(c.message), std::string::npos) << report.message;
        EXPECT_NE(std::string(lpsdk_LastError()).find(c.message), std::string::npos)
            << lpsdk_LastError();
        EXPECT_EQ(report.pages, 0);
        EXPECT_FALSE(exists(png));
    }
}

TEST(PreviewApi, AMissingFontFailsTheTextWithItsName) {
    const char* before = std::getenv("LPSDK_PREVIEW_FONT");
    // Copied, because setenv may invalidate what getenv returned; the old pointer is used later
    // only as a null test.
    const std::string saved = before ? before : "";
    setenv("LPSDK_PREVIEW_FONT", "/nonexistent/preview.ttf", 1);
    const std::string png = preview_test::tempPath("font.png");
    PreviewReport report = freshReport();
    // Only EXPECTs stand between here and the restore: an ASSERT would return and leave the
    // variable changed for later tests.
    EXPECT_EQ(previewData("^XA^A@N,30,20,0^FO5,5^FDHI^FS^XZ", png, &report), LPSDK_ERR_OPEN_FILE);
    EXPECT_NE(std::string(report.message).find("/nonexistent/preview.ttf"), std::string::npos);
    EXPECT_FALSE(exists(png));
    if (before)
        setenv("LPSDK_PREVIEW_FONT", saved.c_str(), 1);
    else
        unsetenv("LPSDK_PREVIEW_FONT");
}

TEST(PreviewApi, ATraceIsPreviewedAsItStandsAndOnlyAFileTraceCanBe) {
    const std::string trace = preview_test::tempPath("live.prn");
    const std::string png = preview_test::tempPath("live.png");
    void* h = nullptr;
    ASSERT_EQ(ConnectPrinter(LPSDK_PORT_FILE, trace.c_str(), LANGUAGE_VEXZ, &h), 0);
    SetLabelSize(h, 200, 100);
    PrintRectangle(h, 10, 10, 50, 30, 2);
    PreviewReport report = freshReport();
    // The label is still being composed: it is drawn as it stands.
    ASSERT_EQ(lpsdk_PreviewTrace(h, 203, png.c_str(), &report), 0) << report.message;
    EXPECT_EQ(report.labels, 1);
    preview_test::Picture p;
    ASSERT_TRUE(preview_test::readPng(png, p));
    EXPECT_EQ(p.width, 200);
    EXPECT_EQ(p.blackIn(10, 10, 60, 40), 50 * 30 - 46 * 26);
    // Ends the label drawn so far. The small box and the next PrintLabel make a second one, which
    // is why a -2 page is expected.
    PrintLabel(h, 1, 1);
    PrintRectangle(h, 0, 0, 5, 5, 1);
    PrintLabel(h, 1, 1);
    ASSERT_EQ(lpsdk_PreviewTrace(h, 203, png.c_str(), nullptr), 0);
    EXPECT_TRUE(exists(preview_test::tempPath("live-2.png")));
    DisconnectPrinter(h);
    // The handle is closed by now, and its old value has to be answered with a code.
    EXPECT_EQ(lpsdk_PreviewTrace(h, 203, png.c_str(), &report), LPSDK_ERR_DEVICE_NOT_INITIALIZED);
    std::remove(trace.c_str());
    std::remove(png.c_str());
    std::remove(preview_test::tempPath("live-2.png").c_str());

    lpsdk_test::FakeNetPrinter printer(lpsdk_test::FakeNetPrinter::loopback(61));
    void* net = nullptr;
    ASSERT_EQ(ConnectPrinter(LPSDK_PORT_NET, printer.ip().c_str(), LANGUAGE_VEXZ, &net), 0);
    report = freshReport();
    // The connection itself is good, so the refusal is about its kind: it has no file to preview.
    EXPECT_EQ(lpsdk_PreviewTrace(net, 203, png.c_str(), &report), LPSDK_ERR_NOT_SUPPORTED);
    EXPECT_NE(std::string(report.message).find("file trace"), std::string::npos);
    EXPECT_NE(std::string(lpsdk_LastError()).find("file trace"), std::string::npos);
    DisconnectPrinter(net);
}

}  // namespace
