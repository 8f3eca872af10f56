/*
 * Applies this printer's limits before a setting goes on, and refuses what its language has no
 * command for. Speed is checked here and then forwarded to the base class, while print mode,
 * method and tear position go straight to the command generator.
 */
#include "languages/vexa/PrinterConfigureVEXA.h"

#include "log/Log.h"
#include "printer/CommandMethord.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

CommandErrorCode PrinterConfigureVEXA::setPrintSpeed(unsigned speed) {
    if (speed < 2 || speed > 10) {
        LOGW("PrinterConfigureVEXA::setPrintSpeed print_speed ", speed, " out of bound 2-10");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    return PrinterConfigureForwarding::setPrintSpeed(speed);
}

CommandErrorCode PrinterConfigureVEXA::setPrintPara(PrintMode mode, PrintMethod method,
                                                    int position) {
    CommandErrorCode result = getCommandMethord()->setPrintPara(mode, method);
    // The code returned to the caller is that of mode and method; the return value of this second
    // call is not passed on.
    getCommandMethord()->TearModePostionSet(position);
    return result;
}

CommandErrorCode PrinterConfigureVEXA::setTearOffset(int) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

CommandErrorCode PrinterConfigureVEXA::setLabelOffset(int, int) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

CommandErrorCode PrinterConfigureVEXA::StartingCounter(bool) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

CommandErrorCode PrinterConfigureVEXA::StopCounting() {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

CommandErrorCode PrinterConfigureVEXA::bindPrinter(char*) {
    return COMMAND_SUCCESS;
}

}  // namespace ORLN
