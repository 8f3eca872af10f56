// Decoders for what a VEXZ printer sends back: the host status reply and the
// directory listing. Plain functions over buffers, so they can be fed any
// bytes without a connection.
#pragma once

#include <cstddef>
#include <string>

#include "printer/CommandTypes.h"

namespace ORLN {

// Sets the flags of `status` from a host status reply (three STX..ETX framed
// lines of comma-separated numbers) and returns true. A reply whose first two
// lines (the ones every flag comes from) are not complete is not a status:
// false, and `status` is left untouched. The third line's fields that do not
// parse stay 0; flags the reply does not carry are left as they are.
bool vexzParseHostStatus(const std::string& reply, PrinterStatus* status);

// Longest listing line kept (without its terminator); longer lines are dropped.
constexpr size_t kListingLineMax = 999;

// What the listing parser met besides the regular lines.
struct ListingReport {
    unsigned droppedLongLines = 0;  // lines longer than kListingLineMax
    unsigned droppedLongNames = 0;  // names that do not fit a 260-byte record
    unsigned droppedEntries = 0;    // file entries beyond the 100 kept
    bool unterminatedLine = false;  // the data ended inside a line (no line feed)
    bool numbers = false;           // both dash lines carried a number
};

// Parses a directory listing into `files`, which the caller zeroes first. Dash
// lines carry the two numbers (the first dash line is a heading), asterisk
// lines the file entries; at most 100 names are kept.
ListingReport vexzParseListing(const char* data, size_t length, FILES_DATA* files);

}  // namespace ORLN
