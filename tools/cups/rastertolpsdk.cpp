// rastertolpsdk: a CUPS filter from CUPS raster to the printer commands of a
// queue's language. Each page becomes one label: its margins are trimmed, the
// rest is printed as one image through the SDK's binarisation, and the
// commands go to standard output through the SDK's file trace. At most one
// page is held in memory.
//
//   rastertolpsdk job user title copies options [file]
//
// Settings come from the job's options, else from the queue's PPD (the PPD
// environment variable): LpsdkLanguage, LpsdkMethod, LpsdkThreshold,
// LpsdkDarkness, LpsdkSpeed, LpsdkMediaType. Messages go to standard error in
// the CUPS filter form ("ERROR: ...", "PAGE: n copies").
#include <cups/raster.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DeviceUri.h"
#include "LabelPrinterSDK.h"
#include "Page.h"
#include "ToolLanguages.h"

using namespace lpsdk_cups;

namespace {

// The largest page the filter holds, in pixels (one byte each).
constexpr unsigned long long kMaxPagePixels = 256ull * 1024 * 1024;

volatile std::sig_atomic_t gCancelled = 0;
void onTerm(int) {
    gCancelled = 1;
}

struct Settings {
    int language = lpsdk_tools::kToolLanguages[0].value;
    int method = 2;
    int threshold = 128;
    int darkness = 0;  // 0: the printer's own
    int speed = 0;
    int paperMode = 0;
    int copies = 1;
};

std::string sentence() {
    const char* text = lpsdk_LastError();
    return text && *text ? text : "no further detail";
}

int number(const std::string& text, int fallback) {
    if (text.empty()) return fallback;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    return (end && *end == '\0' && v >= 0 && v <= 100000) ? static_cast<int>(v) : fallback;
}

bool readSettings(char** argv, Settings* s) {
    std::map<std::string, std::string> values;
    if (const char* ppd = std::getenv("PPD")) {
        std::ifstream in(ppd, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        values = ppdDefaults(text.str());
    }
    for (const auto& option : parseOptions(argv[5])) values[option.first] = option.second;
    auto value = [&](const char* key) {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    };
    if (!value("LpsdkLanguage").empty()) {
        s->language = languageNumber(value("LpsdkLanguage"));
        if (s->language == 0) {
            std::fprintf(stderr, "ERROR: the queue's language \"%s\" is not one of %s\n",
                         value("LpsdkLanguage").c_str(),
                         lpsdk_tools::toolLanguageNames(", ").c_str());
            return false;
        }
    }
    static const std::map<std::string, int> methods = {
        {"otsu", 2}, {"threshold", 3}, {"diffusion", 4}, {"dither", 5}};
    std::string method = value("LpsdkMethod");
    if (!method.empty()) {
        auto it = methods.find(method);
        if (it == methods.end()) {
            std::fprintf(stderr, "WARNING: binarisation method \"%s\" is unknown; using otsu\n",
                         method.c_str());
        } else {
            s->method = it->second;
        }
    }
    s->threshold = number(value("LpsdkThreshold"), 128);
    s->darkness = number(value("LpsdkDarkness"), 0);
    s->speed = number(value("LpsdkSpeed"), 0);
    static const std::map<std::string, int> media = {{"Gap", PAPER_MODE_GAP},
                                                     {"Continuous", PAPER_MODE_CONTINUOUS},
                                                     {"BlackMark", PAPER_MODE_BLACK_MARK}};
    auto m = media.find(value("LpsdkMediaType"));
    if (m != media.end()) s->paperMode = m->second;
    s->copies = number(argv[4], 1);
    if (s->copies < 1) s->copies = 1;
    return true;
}

// A setting the printer or language refuses is a warning: the job prints
// with the printer's own setting.
void apply(void* h, const char* what, int value, int (*fn)(void*, int)) {
    if (value == 0) return;
    int rc = fn(h, value);
    if (rc != LPSDK_OK)
        std::fprintf(stderr, "WARNING: %s %d not set (code %d: %s)\n", what, value, rc,
                     sentence().c_str());
}

// The most pages of a job in a language that asks the media: one
// paper-mode answer each.
constexpr std::size_t kMaxAnswerPages = 65536;

// Writes the paper-mode answers of a job to a new temporary file.
bool writeAnswers(const Settings& s, std::string* path) {
    std::string dir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    // The trace's input path holds at most 63 bytes.
    if (dir.empty() || dir.size() > 40) dir = "/tmp";
    std::string name = dir + "/lpsdk-media-XXXXXX";
    std::vector<char> text(name.begin(), name.end());
    text.push_back('\0');
    int fd = mkstemp(text.data());
    if (fd < 0) {
        std::fprintf(stderr, "ERROR: cannot create a temporary file in %s: %s\n", dir.c_str(),
                     std::strerror(errno));
        return false;
    }
    // The paper-mode codes of the media question: 0 continuous, 1 black
    // mark, 2 gap.
    const char code = s.paperMode == PAPER_MODE_CONTINUOUS   ? 0
                      : s.paperMode == PAPER_MODE_BLACK_MARK ? 1
                                                             : 2;
    std::vector<char> bytes(kMaxAnswerPages, code);
    bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = close(fd) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "ERROR: cannot write %s: %s\n", text.data(), std::strerror(errno));
        unlink(text.data());
        return false;
    }
    *path = text.data();
    return true;
}

bool pageFormat(const cups_page_header2_t& h, LineFormat* f, std::string* why) {
    f->width = h.cupsWidth;
    f->bitsPerColor = h.cupsBitsPerColor;
    f->bytesPerLine = h.cupsBytesPerLine;
    switch (h.cupsColorSpace) {
        case CUPS_CSPACE_W:
        case CUPS_CSPACE_SW:
            f->kind = PixelKind::White;
            break;
        case CUPS_CSPACE_K:
            f->kind = PixelKind::Black;
            break;
        case CUPS_CSPACE_RGB:
        case CUPS_CSPACE_SRGB:
            f->kind = PixelKind::Rgb;
            if (h.cupsColorOrder != CUPS_ORDER_CHUNKED) {
                *why = "the RGB raster is not chunked";
                return false;
            }
            break;
        default:
            *why = "the raster's color space " + std::to_string(h.cupsColorSpace) +
                   " is not gray, black or RGB";
            return false;
    }
    return lineFormatUsable(*f, why);
}

// Prints one page as one label. Returns 0, or the filter's exit code.
int printPage(void* dev, cups_raster_t* ras, const cups_page_header2_t& header, int page,
              const Settings& s) {
    LineFormat format;
    std::string why;
    if (!pageFormat(header, &format, &why)) {
        std::fprintf(stderr, "ERROR: page %d cannot be read: %s\n", page, why.c_str());
        return 1;
    }
    const unsigned width = header.cupsWidth, height = header.cupsHeight;
    if (height == 0 || static_cast<unsigned long long>(width) * height > kMaxPagePixels ||
        width > 32000 || height > 32000) {
        std::fprintf(stderr, "ERROR: page %d is %ux%u dots, larger than any label\n", page, width,
                     height);
        return 1;
    }
    int rc = SetLabelSize(dev, static_cast<int>(width), static_cast<int>(height));
    if (rc != LPSDK_OK) {
        std::fprintf(stderr,
                     "ERROR: page %d is %ux%u dots, larger than any label this printer "
                     "takes (code %d: %s)\n",
                     page, width, height, rc, sentence().c_str());
        return 1;
    }
    std::vector<std::uint8_t> gray(static_cast<std::size_t>(width) * height);
    std::vector<std::uint8_t> line(header.cupsBytesPerLine);
    for (unsigned y = 0; y < height; ++y) {
        if (gCancelled) return 0;
        if (cupsRasterReadPixels(ras, line.data(), header.cupsBytesPerLine) !=
            header.cupsBytesPerLine) {
            std::fprintf(stderr, "ERROR: page %d ends after %u of its %u lines\n", page, y, height);
            return 1;
        }
        lineToGray(format, line.data(), &gray[static_cast<std::size_t>(y) * width]);
    }
    line.clear();
    Box box = inkBox(gray.data(), width, height);
    if (!box.empty()) {
        std::vector<std::uint8_t> bmp = grayBmp(gray.data(), width, box);
        gray.clear();
        gray.shrink_to_fit();
        rc =
            PrintImageData(dev, static_cast<int>(box.x), static_cast<int>(box.y),
                           reinterpret_cast<const char*>(bmp.data()), static_cast<int>(bmp.size()));
        if (rc != LPSDK_OK) {
            std::fprintf(stderr, "ERROR: page %d: the image was refused (code %d: %s)\n", page, rc,
                         sentence().c_str());
            return 1;
        }
    }
    rc = PrintLabel(dev, 1, s.copies);
    if (rc != LPSDK_OK) {
        std::fprintf(stderr, "ERROR: page %d: printing failed (code %d: %s)\n", page, rc,
                     sentence().c_str());
        return 1;
    }
    std::fprintf(stderr, "PAGE: %d %d\n", page, s.copies);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "Usage: rastertolpsdk job user title copies options [file]\n");
        return 1;
    }
    std::signal(SIGTERM, onTerm);
    std::signal(SIGPIPE, SIG_IGN);
    Settings s;
    if (!readSettings(argv, &s)) return 1;
    int fd = 0;
    if (argc == 7) {
        fd = open(argv[6], O_RDONLY);
        if (fd < 0) {
            std::fprintf(stderr, "ERROR: cannot open the raster file %s: %s\n", argv[6],
                         std::strerror(errno));
            return 1;
        }
    }
    cups_raster_t* ras = cupsRasterOpen(fd, CUPS_RASTER_READ);
    if (ras == nullptr) {
        std::fprintf(stderr, "ERROR: the input is not CUPS raster\n");
        return 1;
    }
    // A language that asks the media (asksMedia) asks the printer's paper
    // mode before each label and ends the label
    // by it; with no printer on the line, the queue's media type answers,
    // from a file of answers (one per page) beside the job.
    std::string portInfo = "stdout";
    std::string answers;
    const lpsdk_tools::ToolLanguage* row = lpsdk_tools::findToolLanguage(s.language);
    if (row != nullptr && row->asksMedia && !writeAnswers(s, &answers)) {
        cupsRasterClose(ras);
        return 1;
    }
    if (!answers.empty()) portInfo += "|" + answers;
    void* dev = nullptr;
    int rc = ConnectPrinter(LPSDK_PORT_FILE, portInfo.c_str(), s.language, &dev);
    if (!answers.empty()) unlink(answers.c_str());  // open already: gone when closed
    if (rc != LPSDK_OK) {
        std::fprintf(stderr, "ERROR: cannot write the printer commands (code %d: %s)\n", rc,
                     sentence().c_str());
        cupsRasterClose(ras);
        return 1;
    }
    apply(dev, "darkness", s.darkness, SetPrintDensity);
    apply(dev, "speed", s.speed, SetPrintSpeed);
    apply(dev, "media type", s.paperMode, SetPaperMode);
    rc = SetImageBinaryMethod(dev, s.method, s.threshold);
    if (rc != LPSDK_OK)
        std::fprintf(stderr, "WARNING: binarisation %d/%d not set (code %d: %s)\n", s.method,
                     s.threshold, rc, sentence().c_str());
    cups_page_header2_t header;
    int page = 0, exitCode = 0;
    while (!gCancelled && exitCode == 0 && cupsRasterReadHeader2(ras, &header)) {
        ++page;
        std::fprintf(stderr, "INFO: label %d\n", page);
        exitCode = printPage(dev, ras, header, page, s);
    }
    cupsRasterClose(ras);
    rc = DisconnectPrinter(dev);
    if (exitCode == 0 && rc != LPSDK_OK) {
        std::fprintf(stderr, "ERROR: the printer commands could not be written (code %d: %s)\n", rc,
                     sentence().c_str());
        exitCode = 1;
    }
    if (exitCode == 0 && page == 0 && !gCancelled) {
        std::fprintf(stderr, "ERROR: the job holds no page\n");
        exitCode = 1;
    }
    return exitCode;
}
