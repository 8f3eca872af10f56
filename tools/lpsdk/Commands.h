// The commands of the lpsdk tool. Each one takes the parsed command line and
// returns the process's exit code; results go to standard output (plain text,
// or one JSON object with --json), errors to standard error in one line.
#pragma once

#include <string>
#include <vector>

#include "PreviewResolutions.h"
#include "ToolLanguages.h"

namespace lpsdk_tool {

struct Options {
    std::string command;
    std::vector<std::string> args;                        // positional arguments after the command
    int language = lpsdk_tools::kToolLanguages[0].value;  // the first row is the default
    std::string languageName = lpsdk_tools::kToolLanguages[0].name;
    int portType = 0;     // 0: chosen from the address
    long timeoutMs = -1;  // -1: the library's own time-outs
    bool verbose = false;
    bool json = false;
    bool quiet = false;
    // print
    int method = 2;  // binarisation method of image printing (2..5)
    int threshold = 128;
    int copies = 1;
    // preview
    std::string output;
    int dpi = lpsdk_tools::kDefaultResolution;
    // ppd, cups-add: the label sizes (WxHmm or WxHin), the first the default
    std::vector<std::string> sizes;
};

int runDiscover(const Options& o);
int runStatus(const Options& o);
int runInfo(const Options& o);
int runPrint(const Options& o);
int runTestLabel(const Options& o);
int runPreview(const Options& o);
int runFiles(const Options& o);
int runDoctor(const Options& o);
int runPpd(const Options& o);
int runCupsAdd(const Options& o);

}  // namespace lpsdk_tool
