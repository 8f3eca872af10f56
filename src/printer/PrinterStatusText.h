// The one text form of a status record, shared by the change log of
// PrinterQuery::setPrinterStatus and the exported printerStatusToString.
#pragma once

#include <string>

#include "LabelPrinterSDK.h"

namespace ORLN {

// "is_ready_to_print 1, is_paused 0, is_paper_out 0, is_head_too_hot 0,
// is_head_opened 0, is_receive_buffer_full 0, is_ribbon_out 0,
// is_cutter_error 0, is_printer_busy 0" (decimal field values, one line).
// A null record gives an empty text.
std::string printerStatusText(PrinterStatus* status);

}  // namespace ORLN
