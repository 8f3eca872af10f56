// Decoders for what a VEXE printer sends back: the status code, the memory
// report and the directory listing. Plain functions over buffers, so they can
// be fed any bytes without a connection.
#pragma once

#include <cstddef>

#include "printer/CommandTypes.h"

namespace ORLN {

// The status reply is a hexadecimal code of one or two digits (normally two,
// then CR LF). False when the reply does not begin with a hexadecimal digit.
bool vexeParseStatusCode(const char* reply, size_t length, unsigned* code);
// Sets the field(s) of `code` to 1 (00 ready, 07 paper and ribbon out, 11
// head open, 12 paused, 50 busy, 81 cutter error, any other code other
// error), then clears paper near out, head too hot and receive buffer full.
// No other field is touched.
void vexeApplyStatusCode(unsigned code, PrinterStatus* status);

// The memory report "UM<n>,<decimal>,<free kilobytes>,<text>": the free
// kilobytes as bytes. False when the reply does not have this form as far as
// the third number, or when that number is negative or its byte count does
// not fit 32 bits. What follows the third number is not read.
bool vexeParseFreeMemory(const char* reply, size_t length, unsigned* bytes);

// What the listing parser met besides the regular lines.
struct VexeListingReport {
    long announced = 0;           // the number on the first line (0 when unreadable)
    unsigned droppedNames = 0;    // names too long for a 260-byte record, or holding a NUL
    unsigned droppedEntries = 0;  // entries beyond the 100 kept
    unsigned missingEntries = 0;  // announced entries the reply did not carry
};

// Parses a directory listing: the first line holds the number of entries,
// then one line per entry whose name is the text before its first comma (a
// CR ending the line is not part of it). Lines are split at LF. At most the
// announced number of entries, and at most 100, are kept in `files`, which
// the caller zeroes first; files->count is the number kept. A name of 260
// bytes or more, or one holding a NUL byte, is dropped, never cut; an empty
// name is skipped.
VexeListingReport vexeParseListing(const char* data, size_t length, FILES_DATA* files);

}  // namespace ORLN
