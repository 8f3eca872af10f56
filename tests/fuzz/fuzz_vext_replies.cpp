// Any bytes as a VEXT status reply, file list and memory report: the parsers
// must stay inside their records and keep every name terminated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "languages/vext/VextReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy without a terminator, so a read past the end is caught.
    std::vector<char> copy(data, data + size);
    PrinterStatus status;
    std::memset(&status, 0, sizeof status);
    ORLN::vextParseStatus(copy.data(), copy.size(), &status);

    ORLN::FILES_DATA files;
    std::memset(&files, 0, sizeof files);
    ORLN::vextParseFileList(copy.data(), copy.size(), &files);
    if (files.count > ORLN::kFilesDataMaxNames) std::abort();
    for (unsigned i = 0; i < files.count; ++i) {
        if (std::memchr(files.names[i], 0, ORLN::kFileNameSize) == nullptr) std::abort();
        ORLN::checkImageExtVEXZ(files.names[i]);
        ORLN::checkFontExtVEXZ(files.names[i]);
    }

    unsigned flash = 0, dram = 0;
    ORLN::vextParseMemory(copy.data(), copy.size(), &flash, &dram);
    return 0;
}
