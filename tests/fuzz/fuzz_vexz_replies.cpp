// Any bytes as a VEXZ host status reply and as a directory listing: the
// parsers must stay inside their records and keep every name terminated, and a
// reply that is not a status must not change the status record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "languages/vexz/VexzReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> copy(data, data + size);
    PrinterStatus status;
    std::memset(&status, 0, sizeof status);
    status.size = sizeof status;
    PrinterStatus before = status;
    // A reply refused as no status leaves the record as it was.
    if (!ORLN::vexzParseHostStatus(std::string(copy.data(), copy.size()), &status) &&
        std::memcmp(&before, &status, sizeof status) != 0)
        std::abort();

    ORLN::FILES_DATA files;
    std::memset(&files, 0, sizeof files);
    ORLN::vexzParseListing(copy.data(), copy.size(), &files);
    if (files.count > ORLN::kFilesDataMaxNames) std::abort();
    for (unsigned i = 0; i < files.count; ++i)
        if (std::memchr(files.names[i], 0, ORLN::kFileNameSize) == nullptr) std::abort();
    return 0;
}
