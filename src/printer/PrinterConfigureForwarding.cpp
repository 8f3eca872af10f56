#include "printer/PrinterConfigureForwarding.h"

#include "printer/CommandMethord.h"
#include "printer/FacadeSupport.h"

namespace ORLN {

CommandErrorCode PrinterConfigureForwarding::restoreDefaults() {
    return getCommandMethord()->restoreDefaults();
}
CommandErrorCode PrinterConfigureForwarding::deleteFile(char* fileName) {
    // Only the message for a null or empty name is chosen here; the length check and the copy are
    // in deleteStoredFile.
    return deleteStoredFile(fileName, "PrinterConfigure::deleteFile file_name param invalid ");
}
CommandErrorCode PrinterConfigureForwarding::formatFlash() {
    return getCommandMethord()->formatFlash();
}
CommandErrorCode PrinterConfigureForwarding::setClock(CLOCK clock) {
    return getCommandMethord()->setClock(clock);
}
CommandErrorCode PrinterConfigureForwarding::setPrintSpeed(unsigned speed) {
    // A speed of 0 is forwarded like any other value; the rule that 0 means unchanged belongs to
    // setPrintParams alone.
    return getCommandMethord()->setPrintSpeed(speed);
}
CommandErrorCode PrinterConfigureForwarding::setDensity(unsigned density) {
    return getCommandMethord()->setDensity(density);
}
CommandErrorCode PrinterConfigureForwarding::setPaperMode(PaperMode mode) {
    return getCommandMethord()->setPaperMode(mode);
}
CommandErrorCode PrinterConfigureForwarding::setTearOffset(int offset) {
    return getCommandMethord()->setTearOffset(offset);
}
CommandErrorCode PrinterConfigureForwarding::setPrintPara(PrintMode mode, PrintMethod method, int) {
    // The int exists only to match the abstract slot; setPrintParams passes 0 for it.
    return getCommandMethord()->setPrintPara(mode, method);
}
CommandErrorCode PrinterConfigureForwarding::setLabelOffset(int horizontal, int vertical) {
    return getCommandMethord()->setLabelOffset(horizontal, vertical);
}
CommandErrorCode PrinterConfigureForwarding::setPrintDirection(PrintDirection direction) {
    return getCommandMethord()->setPrintDirection(direction);
}
CommandErrorCode PrinterConfigureForwarding::bindPrinter(char* text) {
    // Only null is refused; an empty string still reaches the generator.
    LPSDK_REFUSE_IF(text == nullptr, "PrinterConfigure::bindPrinter param invalid ");
    return getCommandMethord()->bindPrinter(text);
}
CommandErrorCode PrinterConfigureForwarding::StartingCounter(bool start) {
    return getCommandMethord()->StartingCounter(start);
}
CommandErrorCode PrinterConfigureForwarding::StopCounting() {
    return getCommandMethord()->StopCounting();
}

}  // namespace ORLN
