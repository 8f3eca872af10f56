// Decoders for what a VEXC printer sends back: the status and paper-mode
// bytes, the memory figures and the directory listing.
// Plain functions over bytes, so they can be fed anything without a
// connection. Replies are untrusted: a reply of another form is code 17
// ("Return invalid data"), an empty one code 3, and nothing is read beyond
// the bytes given.
#pragma once

#include <cstddef>
#include <string>

#include "printer/CommandTypes.h"

namespace ORLN {

// The sentences for people of a one-byte query that failed.
struct VexcReplySentences {
    std::string noAnswer;
    std::string notAReply;
};

// A status or paper-mode reply is exactly one byte. Empty: `emptyMessage` at
// error severity and code 3; any other length: code 17; each with its
// sentence of `sentences` when given.
unsigned char vexcReplyByte(const std::string& reply, const char* emptyMessage,
                            const char* invalidMessage,
                            const VexcReplySentences* sentences = nullptr);
// Flags of the first status byte (head opened, paper out, busy, other error)
// and of the second (cutter error, head too hot); other flags are untouched.
void vexcApplyFirstStatus(unsigned char s1, PrinterStatus* status);
void vexcApplySecondStatus(unsigned char s2, PrinterStatus* status);
// Paper-mode byte 0, 1, 2 -> continuous, black mark, gap; another: code 17.
PaperMode vexcPaperMode(unsigned char value);
// The number after the first double quote of a getvar reply (spaces
// skipped). No quote, no number, a negative number or one above 32 bits:
// code 17.
unsigned vexcMemoryFigure(const std::string& reply);

// What the listing parser met besides regular entries.
struct VexcListingReport {
    unsigned entries = 0;           // entry lines seen (kept or not)
    unsigned droppedLongNames = 0;  // names of 260 bytes or more
    unsigned droppedBadNames = 0;   // names holding control bytes (NUL included)
    unsigned droppedEntries = 0;    // names beyond the 100 kept
    bool unterminatedLine = false;  // bytes after the last line end
    bool missingFreeLine = false;   // the last line is not the free-space line
};

// Parses the reply of the directory request into `files`, which this zeroes:
// the first line is a heading, the last complete line the free-space line,
// every line between an entry whose first word is a file name. At most 100
// names are kept, each shorter than 260 bytes.
VexcListingReport vexcParseListing(const char* data, size_t length, FILES_DATA* files);

enum class VexcFileKind { Format, Image, Font };
// Whether `name` holds one of the kind's extensions (upper case, anywhere).
bool vexcIsFileOfKind(const char* name, VexcFileKind kind);

}  // namespace ORLN
