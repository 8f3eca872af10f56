#include "printer/PrinterConfigure.h"

#include <cstring>

#include "log/Log.h"
#include "printer/CommandMethord.h"
#include "printer/EnumArguments.h"
#include "printer/FacadeSupport.h"
#include "printer/Printer.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

PrinterConfigure::PrinterConfigure(Printer* printer, PrinterLanguage) : printer_(printer) {}

PrinterConfigure::~PrinterConfigure() {}

CommandMethord* PrinterConfigure::getCommandMethord() const {
    return printer_->getCommandMethord();
}

CommandErrorCode PrinterConfigure::setPrintMode(PrintMode mode, int tearPosition) {
    // The mode goes out before the tear position, and only its result is returned; the second call
    // is made whatever that result is.
    CommandErrorCode result = getCommandMethord()->setPrintMode(mode);
    getCommandMethord()->TearModePostionSet(tearPosition);
    return result;
}

CommandErrorCode PrinterConfigure::setPrintMethod(PrintMethod method) {
    return getCommandMethord()->setPrintMethod(method);
}

void PrinterConfigure::setPrintParams(PrintParams* params) {
    LPSDK_REFUSE_IF(params == nullptr, "PrinterConfigure::setPrintParams params param invalid ");
    // Every mode is checked before the first setting is written: a refused
    // record changes nothing. 0 leaves its setting unchanged.
    const char* operation = "PrinterConfigure::setPrintParams";
    PaperMode paperMode = paperModeArgument(params->paperMode, operation, true);
    PrintMode printMode = printModeArgument(params->printMode, operation, true);
    PrintMethod printMethod = printMethodArgument(params->printMethod, operation, true);
    PrintDirection direction = printDirectionArgument(params->printDirection, operation, true);
    if (params->printSpeed != 0) setPrintSpeed(static_cast<unsigned>(params->printSpeed));
    if (params->printDensity != 0) setDensity(static_cast<unsigned>(params->printDensity));
    if (paperMode != 0) setPaperMode(paperMode);
    if (printMode != 0 || printMethod != 0) setPrintPara(printMode, printMethod, 0);
    if (params->horizontalOffset != 0 || params->verticalOffset != 0)
        setLabelOffset(params->horizontalOffset, params->verticalOffset);
    if (direction != 0) setPrintDirection(direction);
    if (params->tearOffset != 0) setTearOffset(params->tearOffset);
}

CommandErrorCode PrinterConfigure::deleteStoredFile(char* fileName, const char* message) {
    LPSDK_REFUSE_IF(fileName == nullptr || fileName[0] == '\0', message);
    char stored[kStoredNameSize] = {};
    // With 260 bytes, a name of 259 characters just fits beside its terminator; a longer one is
    // refused, not cut, since a cut name could delete another file.
    LPSDK_REFUSE_IF(!copy_text_bounded(stored, sizeof(stored), fileName),
                    "PrinterConfigure::deleteFile file_name too long");
    return getCommandMethord()->deleteFile(stored);
}

}  // namespace ORLN
