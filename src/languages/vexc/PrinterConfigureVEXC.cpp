/*
 * Applies the few VEXC settings that can be changed and refuses the others. Only setLabelOffset
 * does real work: it corrects the horizontal value and forwards to the base class. The refused
 * setters ignore their arguments and reach notSupported, which logs the operation name and throws.
 */
#include "languages/vexc/PrinterConfigureVEXC.h"

#include "log/Log.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

// Needs the name from each caller, as the exception carries only the code.
[[noreturn]] void notSupported(const char* operation) {
    LOGE(operation, "REQUEST_NOT_SUPPORTED");
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

}  // namespace

CommandErrorCode PrinterConfigureVEXC::setLabelOffset(int horizontal, int vertical) {
    // The cast lets one comparison cover both ends: -1 turns into 4294967295, which is above 9999
    // and becomes 0, as does 10000. The vertical offset is forwarded unchanged.
    if (static_cast<unsigned>(horizontal) > kMaxHorizontalOffset) {
        LOGE("PrinterConfigureVEXC::setLabelOffset HorizontalOffset", horizontal,
             "out of bound, set to 0.");
        horizontal = 0;
    }
    return PrinterConfigureForwarding::setLabelOffset(horizontal, vertical);
}

// Reports success without reading the text, so shared calling code can go on.
CommandErrorCode PrinterConfigureVEXC::bindPrinter(char*) {
    return COMMAND_SUCCESS;
}

CommandErrorCode PrinterConfigureVEXC::setPrintSpeed(unsigned) {
    notSupported("PrinterConfigureVEXC::setPrintSpeed");
}
CommandErrorCode PrinterConfigureVEXC::setDensity(unsigned) {
    notSupported("PrinterConfigureVEXC::setDensity");
}
CommandErrorCode PrinterConfigureVEXC::setPaperMode(PaperMode) {
    notSupported("PrinterConfigureVEXC::setPaperMode");
}
CommandErrorCode PrinterConfigureVEXC::setTearOffset(int) {
    notSupported("PrinterConfigureVEXC::setTearOffset");
}
CommandErrorCode PrinterConfigureVEXC::setPrintPara(PrintMode, PrintMethod, int) {
    notSupported("PrinterConfigureVEXC::setPrintPara");
}
CommandErrorCode PrinterConfigureVEXC::setPrintMode(PrintMode, int) {
    notSupported("PrinterConfigureVEXC::setPrintMode");
}
CommandErrorCode PrinterConfigureVEXC::setPrintDirection(PrintDirection) {
    notSupported("PrinterConfigureVEXC::setPrintDirection");
}
CommandErrorCode PrinterConfigureVEXC::StartingCounter(bool) {
    notSupported("PrinterConfigureVEXC::StartingCounter");
}
CommandErrorCode PrinterConfigureVEXC::StopCounting() {
    notSupported("PrinterConfigureVEXC::StopCounting");
}

}  // namespace ORLN
