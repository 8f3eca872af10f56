#include "languages/vexc/VexcReplies.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "languages/CommandMethordRegisters.h"
#include "log/Log.h"
#include "util/ExceptionSDK.h"
#include "util/TextUtil.h"

namespace ORLN {

unsigned char vexcReplyByte(const std::string& reply, const char* emptyMessage,
                            const char* invalidMessage, const VexcReplySentences* sentences) {
    if (reply.empty()) {
        LOGE(emptyMessage);
        throw ExceptionSDK(COMMUNICATION_ERROR, sentences ? sentences->noAnswer : std::string());
    }
    if (reply.size() != 1) {
        LOGE(invalidMessage, byte_2_str_space(reply.substr(0, 16)), "length", reply.size());
        throw ExceptionSDK(INVALID_DATA, sentences ? sentences->notAReply : std::string());
    }
    return static_cast<unsigned char>(reply[0]);
}

void vexcApplyFirstStatus(unsigned char s1, PrinterStatus* status) {
    status->is_head_opened = (s1 & 0x04) ? 1 : 0;
    status->is_paper_out = (s1 & 0x20) ? 1 : 0;
    status->is_printer_busy = (s1 & 0x08) ? 1 : 0;
    status->has_other_error = (s1 & 0x40) ? 1 : 0;
}

void vexcApplySecondStatus(unsigned char s2, PrinterStatus* status) {
    status->is_cutter_error = (s2 & 0x08) ? 1 : 0;
    status->is_head_too_hot = (s2 & 0x40) ? 1 : 0;
}

PaperMode vexcPaperMode(unsigned char value) {
    return paperModeFromCode(value, "CommandMethordVEXC::getPaperMode unexpected data");
}

unsigned vexcMemoryFigure(const std::string& reply) {
    size_t quote = reply.find('"');
    if (quote == std::string::npos) {
        LOGE("CommandMethordVEXC::getRemainingMemory reply without a quote",
             byte_2_str_space(reply.substr(0, 32)));
        throw ExceptionSDK(INVALID_DATA);
    }
    size_t at = reply.find_first_not_of(' ', quote + 1);
    // Digits only: a sign, a space or anything else is not a memory figure.
    size_t end = at == std::string::npos ? at : reply.find_first_not_of("0123456789", at);
    if (at == std::string::npos || end == at || end - at > 10) {
        LOGE("CommandMethordVEXC::getRemainingMemory reply without a number",
             byte_2_str_space(reply.substr(0, 32)));
        throw ExceptionSDK(INVALID_DATA);
    }
    unsigned long long value = std::strtoull(reply.substr(at, end - at).c_str(), nullptr, 10);
    if (value > 0xFFFFFFFFull) {
        LOGE("CommandMethordVEXC::getRemainingMemory figure too large", value);
        throw ExceptionSDK(INVALID_DATA);
    }
    return static_cast<unsigned>(value);
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace

VexcListingReport vexcParseListing(const char* data, size_t length, FILES_DATA* files) {
    std::memset(files, 0, sizeof(*files));
    VexcListingReport report;
    if (data == nullptr) return report;

    // Line ends (CR) first: the last complete line is the free-space line.
    size_t lines = 0;
    size_t lastStart = 0;
    size_t afterLast = 0;
    for (size_t i = 0; i < length; ++i) {
        if (data[i] != '\r') continue;
        ++lines;
        lastStart = afterLast;
        afterLast = i + 1;
    }
    for (size_t i = afterLast; i < length; ++i)
        if (!isBlank(data[i])) report.unterminatedLine = true;
    if (lines >= 1) {
        std::string last(data + lastStart, afterLast - 1 - lastStart);
        report.missingFreeLine = last.find(" Free") == std::string::npos;
    }
    if (lines < 3) return report;

    size_t start = 0;
    for (size_t line = 0; line + 1 < lines; ++line) {
        const char* end = static_cast<const char*>(std::memchr(data + start, '\r', length - start));
        size_t stop = static_cast<size_t>(end - data);
        if (line > 0) {
            size_t at = start;
            while (at < stop && isBlank(data[at])) ++at;
            size_t wordEnd = at;
            while (wordEnd < stop && data[wordEnd] != ' ' && data[wordEnd] != '\t') ++wordEnd;
            size_t size = wordEnd - at;
            if (size > 0) {
                ++report.entries;
                bool control = false;
                for (size_t i = at; i < wordEnd; ++i) {
                    unsigned char c = static_cast<unsigned char>(data[i]);
                    if (c < 0x20 || c == 0x7F) control = true;
                }
                if (size >= kFileNameSize) {
                    ++report.droppedLongNames;
                } else if (control) {
                    ++report.droppedBadNames;
                } else if (files->count >= kFilesDataMaxNames) {
                    ++report.droppedEntries;
                } else {
                    std::memcpy(files->names[files->count], data + at, size);
                    ++files->count;
                }
            }
        }
        start = stop + 1;
    }
    return report;
}

bool vexcIsFileOfKind(const char* name, VexcFileKind kind) {
    static const char* const kFormats[] = {".FMT", nullptr};
    static const char* const kImages[] = {".BMP", ".PCX", ".GRF", ".PNG", nullptr};
    static const char* const kFonts[] = {".TTF", ".TTE", ".FNT", ".CSF", ".CPF", ".OTF", nullptr};
    const char* const* extensions = kind == VexcFileKind::Format  ? kFormats
                                    : kind == VexcFileKind::Image ? kImages
                                                                  : kFonts;
    if (name == nullptr) return false;
    for (; *extensions; ++extensions)
        if (std::strstr(name, *extensions) != nullptr) return true;
    return false;
}

}  // namespace ORLN
