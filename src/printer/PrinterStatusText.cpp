/*
 * Builds the one-line status text that PrinterQuery logs when a reported flag changes, as labels
 * and values in a fixed order.
 */
#include "printer/PrinterStatusText.h"

namespace ORLN {

std::string printerStatusText(PrinterStatus* status) {
    if (status == nullptr) return std::string();
    std::string text;
    // Separators belong to the labels, so the text for a paused printer begins "is_ready_to_print
    // 0, is_paused 1".
    auto add = [&text](const char* label, int value) {
        text += label;
        text += std::to_string(value);
    };
    add("is_ready_to_print ", status->is_ready_to_print);
    add(", is_paused ", status->is_paused);
    add(", is_paper_out ", status->is_paper_out);
    add(", is_head_too_hot ", status->is_head_too_hot);
    add(", is_head_opened ", status->is_head_opened);
    add(", is_receive_buffer_full ", status->is_receive_buffer_full);
    add(", is_ribbon_out ", status->is_ribbon_out);
    add(", is_cutter_error ", status->is_cutter_error);
    add(", is_printer_busy ", status->is_printer_busy);
    return text;
}

}  // namespace ORLN
