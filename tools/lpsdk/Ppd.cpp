#include "Ppd.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lpsdk_tool {

namespace {

std::string points(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

LabelSize sized(double w, double h, bool mm, const std::string& text) {
    LabelSize s;
    const double scale = mm ? 72.0 / 25.4 : 72.0;
    s.widthPt = std::round(w * scale * 100) / 100;
    s.heightPt = std::round(h * scale * 100) / 100;
    s.name = "w" + std::to_string(static_cast<long>(std::lround(s.widthPt))) + "h" +
             std::to_string(static_cast<long>(std::lround(s.heightPt)));
    s.text = text;
    return s;
}

// The upper-case language name of a PPD's model lines.
std::string upper(const std::string& text) {
    std::string out;
    for (char c : text) out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    return out;
}

}  // namespace

std::vector<LabelSize> commonLabelSizes() {
    return {sized(4, 6, false, "4x6in"),
            sized(4, 4, false, "4x4in"),
            sized(4, 3, false, "4x3in"),
            sized(4, 2, false, "4x2in"),
            sized(4, 1, false, "4x1in"),
            sized(3, 2, false, "3x2in"),
            sized(3, 1, false, "3x1in"),
            sized(2, 1, false, "2x1in"),
            sized(2.25, 1.25, false, "2.25x1.25in"),
            sized(100, 150, true, "100x150mm"),
            sized(100, 50, true, "100x50mm"),
            sized(62, 29, true, "62x29mm"),
            sized(57, 32, true, "57x32mm"),
            sized(50, 25, true, "50x25mm")};
}

bool parseLabelSize(const std::string& text, LabelSize* out, std::string* why) {
    bool mm = text.size() > 2 && text.compare(text.size() - 2, 2, "mm") == 0;
    bool in = text.size() > 2 && text.compare(text.size() - 2, 2, "in") == 0;
    std::size_t x = text.find('x');
    if ((!mm && !in) || x == std::string::npos || x == 0) {
        *why = "the label size \"" + text + "\" is not WxHmm or WxHin (for example 100x150mm)";
        return false;
    }
    std::string wText = text.substr(0, x), hText = text.substr(x + 1, text.size() - 2 - x - 1);
    char* end = nullptr;
    double w = std::strtod(wText.c_str(), &end);
    bool ok = !wText.empty() && *end == '\0';
    double h = std::strtod(hText.c_str(), &end);
    ok = ok && !hText.empty() && *end == '\0';
    const double most = mm ? 1000 : 40;
    if (!ok || !(w >= (mm ? 1 : 0.04)) || !(h >= (mm ? 1 : 0.04)) || w > most || h > most) {
        *why = "the label size \"" + text + "\" needs two numbers from 1 to 1000 mm (or 40 in)";
        return false;
    }
    *out = sized(w, h, mm, text);
    return true;
}

std::string makePpd(const std::string& languageName, int dpi, const std::vector<LabelSize>& sizes) {
    const std::string lang = upper(languageName);
    const std::string model = "LabelPrinterSDK " + lang + " " + std::to_string(dpi) + " dpi";
    std::string p;
    auto line = [&](const std::string& text) { p += text + "\n"; };
    line("*PPD-Adobe: \"4.3\"");
    line("*% A label printer of language " + lang + " through LabelPrinterSDK.");
    line("*% Written by lpsdk ppd.");
    line("*FormatVersion: \"4.3\"");
    line("*FileVersion: \"1.0\"");
    line("*LanguageVersion: English");
    line("*LanguageEncoding: ISOLatin1");
    line("*PCFileName: \"LPS" + lang.substr(3) + std::to_string(dpi) + ".PPD\"");
    line("*Manufacturer: \"ORLN\"");
    line("*Product: \"(LabelPrinterSDK " + lang + ")\"");
    line("*ModelName: \"" + model + "\"");
    line("*ShortNickName: \"" + model + "\"");
    line("*NickName: \"" + model + "\"");
    line("*PSVersion: \"(3010.000) 0\"");
    line("*LanguageLevel: \"3\"");
    line("*ColorDevice: False");
    line("*DefaultColorSpace: Gray");
    line("*FileSystem: False");
    line("*Throughput: \"1\"");
    line("*LandscapeOrientation: Plus90");
    line("*TTRasterizer: Type42");
    line("*cupsVersion: 2.4");
    line("*cupsModelNumber: 0");
    line("*cupsManualCopies: False");
    line("*cupsFilter: \"application/vnd.cups-raster 0 rastertolpsdk\"");
    line("*LpsdkLanguage: \"" + languageName + "\"");
    line("");
    const std::string& first = sizes.front().name;
    auto sizeGroup = [&](const char* keyword, const char* label) {
        line(std::string("*OpenUI *") + keyword + "/" + label + ": PickOne");
        line(std::string("*OrderDependency: 10 AnySetup *") + keyword);
        line(std::string("*Default") + keyword + ": " + first);
        for (const LabelSize& s : sizes) {
            std::string dims = points(s.widthPt) + " " + points(s.heightPt);
            line(std::string("*") + keyword + " " + s.name + "/" + s.text + ": \"<</PageSize[" +
                 dims + "]/ImagingBBox null>>setpagedevice\"");
        }
        line(std::string("*CloseUI: *") + keyword);
    };
    sizeGroup("PageSize", "Label Size");
    sizeGroup("PageRegion", "Label Region");
    line("*DefaultImageableArea: " + first);
    for (const LabelSize& s : sizes)
        line("*ImageableArea " + s.name + "/" + s.text + ": \"0 0 " + points(s.widthPt) + " " +
             points(s.heightPt) + "\"");
    line("*DefaultPaperDimension: " + first);
    for (const LabelSize& s : sizes)
        line("*PaperDimension " + s.name + "/" + s.text + ": \"" + points(s.widthPt) + " " +
             points(s.heightPt) + "\"");
    line("");
    const std::string d = std::to_string(dpi);
    line("*OpenUI *Resolution/Resolution: PickOne");
    line("*OrderDependency: 10 AnySetup *Resolution");
    line("*DefaultResolution: " + d + "dpi");
    line("*Resolution " + d + "dpi/" + d + " dpi: \"<</HWResolution[" + d + " " + d +
         "]/cupsBitsPerColor 8/cupsColorOrder 0/cupsColorSpace 0>>setpagedevice\"");
    line("*CloseUI: *Resolution");
    line("");
    auto choices = [&](const char* keyword, const char* label, const char* fallback,
                       const std::vector<std::pair<std::string, std::string>>& list) {
        line(std::string("*OpenUI *") + keyword + "/" + label + ": PickOne");
        line(std::string("*OrderDependency: 20 AnySetup *") + keyword);
        line(std::string("*Default") + keyword + ": " + fallback);
        for (const auto& c : list)
            line(std::string("*") + keyword + " " + c.first + "/" + c.second + ": \"\"");
        line(std::string("*CloseUI: *") + keyword);
    };
    choices("LpsdkMethod", "Black and White", "otsu",
            {{"otsu", "Automatic threshold"},
             {"threshold", "Fixed threshold"},
             {"diffusion", "Error diffusion"},
             {"dither", "Ordered dither"}});
    std::vector<std::pair<std::string, std::string>> thresholds;
    for (int t = 32; t <= 224; t += 32)
        thresholds.push_back({std::to_string(t), std::to_string(t)});
    choices("LpsdkThreshold", "Fixed Threshold", "128", thresholds);
    std::vector<std::pair<std::string, std::string>> darkness = {{"0", "Printer default"}};
    for (int v = 5; v <= 30; v += 5) darkness.push_back({std::to_string(v), std::to_string(v)});
    choices("LpsdkDarkness", "Darkness", "0", darkness);
    std::vector<std::pair<std::string, std::string>> speed = {{"0", "Printer default"}};
    for (int v = 2; v <= 10; v += 2) speed.push_back({std::to_string(v), std::to_string(v)});
    choices("LpsdkSpeed", "Speed", "0", speed);
    choices("LpsdkMediaType", "Media Type", "Default",
            {{"Default", "Printer default"},
             {"Gap", "Labels with gaps"},
             {"BlackMark", "Labels with black marks"},
             {"Continuous", "Continuous"}});
    return p;
}

}  // namespace lpsdk_tool
