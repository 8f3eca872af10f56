// Any bytes as a VEXE status reply, memory report and directory listing: the
// parsers must stay inside the bytes they are given and inside their record,
// and keep every name terminated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "languages/vexe/VexeReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so a read past the reply is caught by the sanitizers.
    std::vector<char> copy(data, data + size);
    const char* reply = copy.empty() ? nullptr : copy.data();

    unsigned code = 0;
    PrinterStatus status;
    std::memset(&status, 0, sizeof status);
    if (ORLN::vexeParseStatusCode(reply, size, &code)) {
        if (code > 0xFF) std::abort();
        ORLN::vexeApplyStatusCode(code, &status);
    }

    unsigned bytes = 0;
    if (ORLN::vexeParseFreeMemory(reply, size, &bytes) && bytes % 1024 != 0) std::abort();

    ORLN::FILES_DATA files;
    std::memset(&files, 0, sizeof files);
    ORLN::vexeParseListing(reply, size, &files);
    if (files.count > ORLN::kFilesDataMaxNames) std::abort();
    for (unsigned i = 0; i < files.count; ++i)
        if (std::memchr(files.names[i], 0, ORLN::kFileNameSize) == nullptr ||
            files.names[i][0] == '\0')
            std::abort();
    return 0;
}
