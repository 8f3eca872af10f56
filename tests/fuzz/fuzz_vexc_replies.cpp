// Any bytes as VEXC printer replies: the status and paper-mode bytes, a
// memory figure and a directory listing. Refusals are ExceptionSDK codes 3
// and 17; the listing parser must stay inside its record and keep every name
// terminated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "languages/vexc/VexcReplies.h"
#include "util/ExceptionSDK.h"

namespace {

void expectRefusal(int code) {
    if (code != ORLN::COMMUNICATION_ERROR && code != ORLN::INVALID_DATA) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> copy(data, data + size);
    const std::string reply(copy.data(), copy.size());
    try {
        PrinterStatus status;
        std::memset(&status, 0, sizeof status);
        unsigned char s1 = ORLN::vexcReplyByte(reply, "empty", "invalid");
        ORLN::vexcApplyFirstStatus(s1, &status);
        ORLN::vexcApplySecondStatus(s1, &status);
        ORLN::vexcPaperMode(s1);
    } catch (const ORLN::ExceptionSDK& e) {
        expectRefusal(e.GetErrorCode());
    }
    try {
        ORLN::vexcMemoryFigure(reply);
    } catch (const ORLN::ExceptionSDK& e) {
        expectRefusal(e.GetErrorCode());
    }

    ORLN::FILES_DATA files;
    ORLN::vexcParseListing(copy.data(), copy.size(), &files);
    if (files.count > ORLN::kFilesDataMaxNames) std::abort();
    for (unsigned i = 0; i < files.count; ++i) {
        if (std::memchr(files.names[i], 0, ORLN::kFileNameSize) == nullptr) std::abort();
        for (ORLN::VexcFileKind kind :
             {ORLN::VexcFileKind::Format, ORLN::VexcFileKind::Image, ORLN::VexcFileKind::Font})
            ORLN::vexcIsFileOfKind(files.names[i], kind);
    }
    return 0;
}
