// Any bytes as a VEXA status reply (both framings) and as a directory
// listing: the parsers must stay inside their records and keep every name
// terminated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "languages/vexa/VexaReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so a read past the reply is seen by the sanitizers.
    std::vector<char> copy(data, data + size);
    const std::string reply(copy.data(), copy.size());
    for (bool network : {false, true}) {
        unsigned char a = 0;
        unsigned char b = 0;
        if (ORLN::vexaStatusBytes(reply, network, &a, &b)) {
            PrinterStatus status;
            std::memset(&status, 0, sizeof status);
            ORLN::vexaSetStatusFlags(a, b, &status);
        }
    }

    ORLN::FILES_DATA files;
    ORLN::vexaParseListing(copy.data(), copy.size(), &files);
    if (files.count > ORLN::kFilesDataMaxNames) std::abort();
    for (unsigned i = 0; i < files.count; ++i)
        if (std::memchr(files.names[i], 0, ORLN::kFileNameSize) == nullptr) std::abort();
    return 0;
}
