// Decoders for what a VEXT printer sends back: the status reply, the file list
// and the memory report. Plain functions over buffers, so they can be fed any
// bytes without a connection.
#pragma once

#include <cstddef>

#include "printer/CommandTypes.h"

namespace ORLN {

// A status reply is exactly STX, four status bytes, ETX. When `reply` has that
// form the whole record is zeroed (size included) and the flags of the four
// bytes are set; otherwise the record is left as it was and false returned.
bool vextParseStatus(const char* reply, size_t length, PrinterStatus* status);

// What the file-list parser left out.
struct FileListReport {
    unsigned droppedLongNames = 0;  // longer than a record holds (259 bytes)
    unsigned droppedNulNames = 0;   // holding a NUL byte
    unsigned droppedEntries = 0;    // names beyond the 100 kept
    bool unterminated = false;      // no 0x1A end mark in the data
};

// Parses a file list (names each ended by CR, the list by 0x1A) into `files`,
// which the caller zeroes first. Bytes after the last CR, and everything from
// the end mark on, are no name. At most 100 names are kept, in order.
FileListReport vextParseFileList(const char* data, size_t length, FILES_DATA* files);

// The memory report "DRAM:<kB>\rFLASH:<kB>\r": both figures in bytes
// (kilobytes x 1024, unsigned 32-bit). False, nothing stored, for a reply
// without both figures or with a negative one.
bool vextParseMemory(const char* reply, size_t length, unsigned* flash, unsigned* dram);

// True when the name holds ".BMP", ".PCX", ".GRF" or ".PNG" anywhere
// (case-sensitive): the names the image list keeps.
bool checkImageExtVEXZ(const char* name);
// True when the name holds ".TTF", ".TTE", ".FNT" or ".OTF" anywhere
// (case-sensitive): the names the font list keeps.
bool checkFontExtVEXZ(const char* name);

}  // namespace ORLN
