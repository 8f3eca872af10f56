// Helpers of the preview tests: a label composed through the public C
// interface into a file trace, PNG files read back, parts of them cut out
// for a decoder, and the independent decoders run as programs.
#pragma once

#include <gtest/gtest.h>
#include <spng.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "../support/TraceFiles.h"
#include "LabelPrinterSDK.h"
#include "preview/Interpreter.h"
#include "preview/Page.h"
#include "preview/Render.h"

namespace preview_test {

// A file name of this test process in /tmp.
inline std::string tempPath(const std::string& name) {
    return "/tmp/lpsdk_preview_" + std::to_string(getpid()) + "_" + name;
}

// The bytes a file trace of `language` received from `compose`.
inline std::string composeTrace(int language, const std::function<void(void*)>& compose,
                                const std::string& name = "trace.prn") {
    const std::string path = tempPath(name);
    void* h = nullptr;
    if (ConnectPrinter(LPSDK_PORT_FILE, path.c_str(), language, &h) != 0) return "";
    compose(h);
    DisconnectPrinter(h);
    std::string bytes = lpsdk_test::slurp(path);
    std::remove(path.c_str());
    return bytes;
}

// A PNG file read back as black and white dots.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> gray;  // 8-bit, row after row
    bool black(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        return gray[std::size_t(y) * std::size_t(width) + std::size_t(x)] < 128;
    }
    // Black dots inside [x0, x1) x [y0, y1).
    int blackIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += black(x, y);
        return n;
    }
};

// The smallest rectangle around the black dots of [x0, x1) x [y0, y1):
// x, y, width, height (all 0 when there are none).
struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};
inline Box inkExtent(const Picture& p, int x0, int y0, int x1, int y1) {
    int lx = x1, ly = y1, hx = x0 - 1, hy = y0 - 1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (p.black(x, y)) {
                lx = std::min(lx, x);
                ly = std::min(ly, y);
                hx = std::max(hx, x);
                hy = std::max(hy, y);
            }
    if (hx < lx) return Box{};
    return Box{lx, ly, hx - lx + 1, hy - ly + 1};
}

// A label interpreted from a stream and drawn at 203 dpi: the model, the
// picture and the box around every black dot (the last label of the stream;
// nothing drawn when it has none).
struct DrawnLabel {
    ORLN::preview::Document doc;
    Picture picture;
    Box ink;
};
inline DrawnLabel drawStream(ORLN::preview::InterpretFn interpret, const std::string& stream) {
    DrawnLabel d;
    interpret(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size(),
              ORLN::preview::InterpretOptions(), d.doc);
    if (d.doc.labels.empty()) return d;
    ORLN::preview::Page page;
    std::vector<std::string> warnings;
    ORLN::preview::renderLabel(d.doc.labels.back(), 203, page, warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    d.picture.width = page.width();
    d.picture.height = page.height();
    d.picture.gray.assign(std::size_t(page.width()) * std::size_t(page.height()), 255);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.black(x, y))
                d.picture.gray[std::size_t(y) * std::size_t(page.width()) + x] = 0;
    d.ink = inkExtent(d.picture, 0, 0, d.picture.width, d.picture.height);
    return d;
}

// The first text element of a document's last label, or nullptr.
inline const ORLN::preview::TextElement* firstText(const ORLN::preview::Document& doc) {
    if (doc.labels.empty()) return nullptr;
    for (const ORLN::preview::Element& e : doc.labels.back().elements)
        if (auto* t = std::get_if<ORLN::preview::TextElement>(&e)) return t;
    return nullptr;
}

inline bool readPng(const std::string& path, Picture& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_file(ctx, f);
    spng_ihdr ihdr{};
    std::size_t size = 0;
    bool ok =
        spng_get_ihdr(ctx, &ihdr) == 0 && spng_decoded_image_size(ctx, SPNG_FMT_G8, &size) == 0;
    if (ok) {
        out.width = int(ihdr.width);
        out.height = int(ihdr.height);
        out.gray.resize(size);
        ok = spng_decode_image(ctx, out.gray.data(), size, SPNG_FMT_G8, 0) == 0;
    }
    spng_ctx_free(ctx);
    std::fclose(f);
    return ok;
}

// The part [x, x + w) x [y, y + h) of a picture, with a white margin around,
// written as a PNG of its own (a decoder then sees one symbol with its quiet
// zone).
inline std::string cutOut(const Picture& p, int x, int y, int w, int h, const std::string& name,
                          int margin = 24) {
    ORLN::preview::Page page;
    page.reset(w + 2 * margin, h + 2 * margin);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            if (p.black(x + xx, y + yy)) page.span(yy + margin, xx + margin, xx + margin + 1);
    std::string path = tempPath(name);
    std::string why;
    return ORLN::preview::writePng(page, path, why) ? path : "";
}

inline bool haveProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// The standard output of a command line.
inline std::string run(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
        char b[4096];
        std::size_t n;
        while ((n = std::fread(b, 1, sizeof b, p)) > 0) out.append(b, n);
        pclose(p);
    }
    return out;
}

// "TYPE:content" lines of zbarimg (1D and QR).
inline std::vector<std::string> zbar(const std::string& png) {
    std::vector<std::string> lines;
    std::string out = run("zbarimg -q " + png);
    std::size_t at = 0;
    while (at < out.size()) {
        std::size_t nl = out.find('\n', at);
        if (nl == std::string::npos) nl = out.size();
        if (nl > at) lines.push_back(out.substr(at, nl - at));
        at = nl + 1;
    }
    return lines;
}

// The text of the first symbol ZXingReader finds, "" for none.
inline std::string zxing(const std::string& png, const std::string& format) {
    std::string out = run("ZXingReader -format " + format + " " + png);
    const std::string key = "Text:       \"";
    std::size_t at = out.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    std::size_t end = out.find("\"\n", at);
    return end == std::string::npos ? "" : out.substr(at, end - at);
}

// The symbol of a picture alone, cut out with a quiet zone around its ink,
// read by zbarimg (decoder "zbar": its lines, one per symbol, joined by
// newlines) or by ZXingReader in the format `decoder` names.
inline std::string scanInk(const Picture& p, const std::string& decoder) {
    const Box ink = inkExtent(p, 0, 0, p.width, p.height);
    if (ink.width <= 0) return "";
    const std::string cut = cutOut(p, ink.x, ink.y, ink.width, ink.height, "scan-cut.png");
    std::string text;
    if (decoder == "zbar") {
        for (const std::string& line : zbar(cut)) text += (text.empty() ? "" : "\n") + line;
    } else {
        text = zxing(cut, decoder);
    }
    std::remove(cut.c_str());
    return text;
}

// A 24-bit BMP file of w x h pixels, black where `dark` says so.
inline std::vector<std::uint8_t> patternBmp(int w, int h,
                                            const std::function<bool(int, int)>& dark) {
    const std::uint32_t rowBytes = (std::uint32_t(w) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> b(54 + rowBytes * std::uint32_t(h), 0);
    b[0] = 'B';
    b[1] = 'M';
    lpsdk_test::put32(b, 2, std::uint32_t(b.size()));
    lpsdk_test::put32(b, 10, 54);
    lpsdk_test::put32(b, 14, 40);
    lpsdk_test::put32(b, 18, std::uint32_t(w));
    lpsdk_test::put32(b, 22, std::uint32_t(h));
    b[26] = 1;
    b[28] = 24;
    lpsdk_test::put32(b, 34, rowBytes * std::uint32_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t v = dark(x, y) ? 0 : 255;
            std::size_t at = 54 + std::size_t(h - 1 - y) * rowBytes + std::size_t(x) * 3;
            b[at] = b[at + 1] = b[at + 2] = v;
        }
    return b;
}

inline std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::string path = tempPath(name);
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

}  // namespace preview_test
