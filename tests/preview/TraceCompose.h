// A label composed through the public C interface into a file trace, then
// read back and interpreted: the fixture of the interpreter tests of the
// languages whose streams carry binary pieces (VEXC, VEXA).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "../support/TraceFiles.h"
#include "ComposedTrace.h"
#include "LabelPrinterSDK.h"
#include "preview/Interpreter.h"

namespace lpsdk_test {

class TraceCompose : public ::testing::Test {
  protected:
    // Names relative to the work folder: a trace path holds at most 63 bytes.
    std::string out = "lpsdk_preview_" + std::to_string(getpid()) + ".prn";
    std::string in = "lpsdk_preview_" + std::to_string(getpid()) + ".in";
    void* h = nullptr;

    // Connects a file trace in `language`; `replies`, when not empty, is the
    // input file the printer's answers are read from.
    void connect(int language, const std::string& replies = "") {
        std::string port = out;
        if (!replies.empty()) {
            std::ofstream(in, std::ios::binary) << replies;
            port += "|" + in;
        }
        ASSERT_EQ(ConnectPrinter(LPSDK_PORT_FILE, port.c_str(), language, &h), 0);
    }
    // Disconnects and returns what the trace received.
    std::string stream() {
        if (h) {
            EXPECT_EQ(DisconnectPrinter(h), 0);
        }
        h = nullptr;
        return slurp(out);
    }
    void TearDown() override {
        if (h) DisconnectPrinter(h);
        std::remove(out.c_str());
        std::remove(in.c_str());
    }
};

// A 1-bit PCX file of `width` x `height` dots, run-length encoded, the rows
// given as packed bits with a set bit black (stored inverted: a set PCX bit
// is white, as the palette of most such files leaves it).
inline std::string monoPcx(int width, int height, const std::string& blackBits) {
    int rowBytes = (width + 7) / 8;
    int lineBytes = rowBytes + (rowBytes & 1);
    std::string f(128, '\0');
    f[0] = 0x0A;
    f[1] = 5;
    f[2] = 1;
    f[3] = 1;
    f[8] = static_cast<char>((width - 1) & 0xFF);
    f[9] = static_cast<char>((width - 1) >> 8);
    f[10] = static_cast<char>((height - 1) & 0xFF);
    f[11] = static_cast<char>((height - 1) >> 8);
    f[19] = f[20] = f[21] = static_cast<char>(0xFF);  // colour 1 white
    f[65] = 1;
    f[66] = static_cast<char>(lineBytes);
    for (int y = 0; y < height; ++y) {
        for (int i = 0; i < lineBytes; ++i) {
            unsigned char b =
                i < rowBytes ? static_cast<unsigned char>(~blackBits[y * rowBytes + i]) : 0xFF;
            // Every byte as a run of one, so that bytes of the form 11xxxxxx stay literal.
            f.push_back(static_cast<char>(0xC1));
            f.push_back(static_cast<char>(b));
        }
    }
    return f;
}

}  // namespace lpsdk_test
