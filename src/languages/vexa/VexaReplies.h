// Parsers of the replies a VEXA printer sends: the two status bytes and the
// directory listing. Replies are untrusted input: each parser reads only the
// bytes it is given and writes only inside its record.
#pragma once

#include <cstddef>
#include <string>

#include "printer/CommandTypes.h"

namespace ORLN {

// Finds the two status bytes A and B of a status reply. Every port accepts
// A, B, CR (and what follows); network ports also accept SOH, B, NUL, A.
// Returns false for a reply of neither form.
bool vexaStatusBytes(const std::string& reply, bool network, unsigned char* a, unsigned char* b);
// Sets (never clears) the flags that A and B carry.
void vexaSetStatusFlags(unsigned char a, unsigned char b, PrinterStatus* status);

// Parses a directory listing into `files`, which this zeroes first: every
// block is a "MODULE: RAM\r\n" or "MODULE: FLASH\r\n" header (another header
// keeps the module of the block before, RAM at the start), lines shorter than
// 20 bytes naming one file each, and a line of 20 bytes or more that ends the
// block and may give the free bytes of its module (firstNumber RAM,
// secondNumber FLASH). Lines end at LF; bytes after the last LF are not a
// line and are ignored. Only the first 299 bytes of a longer line are read,
// a name stops at its first CR, LF or NUL, empty names are skipped, names
// beyond the 100 the record holds are ignored, and a free-byte figure is
// clamped to 0..INT32_MAX.
// Returns whether any block ended with its available-bytes line (a listing
// that carries free memory).
bool vexaParseListing(const char* reply, size_t length, FILES_DATA* files);

}  // namespace ORLN
