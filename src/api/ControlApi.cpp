// Control, settings and information entry points.
#include <cstdio>
#include <string>

#include "LabelPrinterSDK.h"
#include "api/BoundedText.h"
#include "api/EntryPoint.h"
#include "api/Version.h"
#include "printer/EnumArguments.h"
#include "printer/PrinterConfigure.h"
#include "printer/PrinterControl.h"
#include "printer/PrinterQuery.h"
#include "printer/PrinterStatusText.h"

using namespace ORLN;

namespace {

// The functions that take hDev open an LPSDK_ENTRY and give a lambda to onPrinter or onHandle,
// which resolves the handle and yields the code returned to the caller. Actions go to the
// printer's PrinterControl, settings and file removal to PrinterConfigure, and readings to
// PrinterQuery or the handle object itself. This helper and the next dereference what the printer
// returns, so both objects must exist before an entry point uses them.
PrinterControl& control(Printer& p) {
    return *p.getPrinterControl();
}
PrinterConfigure& configure(Printer& p) {
    return *p.getPrinterConfigure();
}

}  // namespace

extern "C" {

LPSDK_API int PrintLabel(void* hDev, int labelNum, int copyNum) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "labelNum", labelNum, "copyNum", copyNum);
    // The lambda may capture by reference because it runs before onPrinter returns. Neither count
    // is range-checked here; limits are left to print.
    return entry.onPrinter(hDev, [&](Printer& p) { control(p).print(labelNum, copyNum); });
}

LPSDK_API int FeedLabel(void* hDev) {
    LPSDK_ENTRY(entry);
    entry.start(hDev);
    return entry.onPrinter(hDev, [&](Printer& p) { control(p).feedLabel(); });
}

LPSDK_API int CalibrateLabel(void* hDev) {
    LPSDK_ENTRY(entry);
    entry.start(hDev);
    return entry.onPrinter(hDev, [&](Printer& p) { control(p).calibrate(); });
}

LPSDK_API int PrintSelfCheckingPage(void* hDev) {
    LPSDK_ENTRY(entry);
    entry.start(hDev);
    return entry.onPrinter(hDev, [&](Printer& p) { control(p).printSelfCheckingPage(); });
}

LPSDK_API int SetPrintSpeed(void* hDev, int speed) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "speed", speed);
    return entry.onPrinter(hDev, [&](Printer& p) { configure(p).setPrintSpeed(speed); });
}

LPSDK_API int SetPrintDensity(void* hDev, int density) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "density", density);
    return entry.onPrinter(hDev, [&](Printer& p) { configure(p).setDensity(density); });
}

LPSDK_API int SetPaperMode(void* hDev, int paperMode) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "paperMode", paperMode);
    return entry.onPrinter(hDev, [&](Printer& p) {
        // The int is converted inside the lambda, so the handle is resolved first and an exception
        // from the conversion passes through onPrinter instead of leaving the C function directly.
        configure(p).setPaperMode(paperModeArgument(paperMode, "SetPaperMode"));
    });
}

LPSDK_API int SetTearOffset(void* hDev, int offset) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "offset", offset);
    return entry.onPrinter(hDev, [&](Printer& p) { configure(p).setTearOffset(offset); });
}

LPSDK_API int SetPrintMode(void* hDev, int mode, int distance) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "mode", mode, "distance", distance);
    return entry.onPrinter(hDev, [&](Printer& p) {
        // mode is converted before setPrintMode is entered, so a conversion that throws sends no
        // setting. distance is passed on for every mode, without a check here.
        configure(p).setPrintMode(printModeArgument(mode, "SetPrintMode"), distance);
    });
}

LPSDK_API int SetPrintMethod(void* hDev, int method) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "method", method);
    return entry.onPrinter(hDev, [&](Printer& p) {
        configure(p).setPrintMethod(printMethodArgument(method, "SetPrintMethod"));
    });
}

LPSDK_API int SetLabelOffset(void* hDev, int hOffset, int vOffset) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "hOffset", hOffset, "vOffset", vOffset);
    return entry.onPrinter(hDev,
                           [&](Printer& p) { configure(p).setLabelOffset(hOffset, vOffset); });
}

LPSDK_API int SetPrintDirection(void* hDev, int direction) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "direction", direction);
    return entry.onPrinter(hDev, [&](Printer& p) {
        configure(p).setPrintDirection(printDirectionArgument(direction, "SetPrintDirection"));
    });
}

// Uses LPSDK_ENTRY_AS with debug severity and writes its own start and end lines, unlike the other
// entry points, which use LPSDK_ENTRY.
LPSDK_API int GetPrinterStatus(void* hDev, PrinterStatus* status) {
    LPSDK_ENTRY_AS(entry, log::SEV_DEBUG, Unexpected);
    entry.log("start, hDev:", hDev);
    // Declared outside the lambda so that the end line can name the printer; it stays null when
    // the handle cannot be resolved.
    Printer* printer = nullptr;
    int code = entry.onHandle(
        hDev,
        [&](ORLNLabelPrinter& handle) {
            printer = handle.getPrinter();
            printer->getPrinterQuery()->getPrinterStatus(status);
        },
        " getPrinterStatus exception, ");
    // printer is set before the query runs, so the end line also appears with the error code when
    // the query fails, but not when the handle was rejected.
    if (printer) LOGD(printer, " GetPrinterStatus end, hDev:", hDev, ", code:", code);
    return code;
}

LPSDK_API int GetPrinterInfo(void* hDev, int infoID, char* buffer) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, " infoID ", infoID);
    return entry.onPrinter(hDev, [&](Printer& p) {
        // Tested inside the lambda, so a bad handle is reported ahead of a null buffer.
        if (buffer == nullptr) {
            LOGE("GetPrinterInfo buffer is null ");
            throw ExceptionSDK(INVALID_PARAMETER);
        }
        // The facade keeps up to 259 characters; the caller's buffer holds
        // LPSDK_PRINTER_INFO_MAX bytes.
        char text[ORLN::kFileNameSize] = {0};
        // Selector 0 is answered from the library's own version constant and asks the printer
        // nothing, yet it still needs a valid handle because it runs under onPrinter.
        switch (infoID) {
            case 0:
                std::snprintf(text, sizeof text, "V%s", kSdkVersion);
                break;
            case 1:
                p.getPrinterQuery()->getPrinterName(text);
                break;
            case 2:
                p.getPrinterQuery()->getFirmwareVersion(text);
                break;
            case 3:
                p.getPrinterQuery()->getSerialNumber(text);
                break;
            default:
                // Thrown before the copy below, so an unknown infoID leaves the caller's buffer
                // untouched.
                throw ExceptionSDK(INVALID_PARAMETER);
        }
        // The text is gathered locally and copied last, so a query that throws also leaves buffer
        // as it was. The local array starts zeroed, so a query that writes nothing gives an empty
        // string.
        api::copyBoundedText(buffer, LPSDK_PRINTER_INFO_MAX, text, "GetPrinterInfo");
    });
}

}  // extern "C"

// From here on the definitions stand outside the extern "C" block and have C++ linkage. Their
// exported names encode the parameter types, so changing a parameter or moving one into the block
// changes the symbol that built callers link to. C callers use the lpsdk_ forms.
LPSDK_API int CutPaper(void* hDev) {
    LPSDK_ENTRY(entry);
    entry.start(hDev);
    return entry.onPrinter(hDev, [&](Printer& p) { control(p).cut(); });
}

LPSDK_API int RebootPrinter(void* hDev) {
    LPSDK_ENTRY(entry);
    entry.start(hDev);
    return entry.onPrinter(hDev, [&](Printer& p) { control(p).reboot(); });
}

LPSDK_API int DeletePrinterFile(void* hDev, char* fileName) {
    LPSDK_ENTRY(entry);
    entry.start(hDev, "fileName", fileName);
    return entry.onPrinter(hDev, [&](Printer& p) { configure(p).deleteFile(fileName); });
}

LPSDK_API int FormatPrinterFlash(void* hDev) {
    LPSDK_ENTRY(entry);
    entry.start(hDev);
    return entry.onPrinter(hDev, [&](Printer& p) { configure(p).formatFlash(); });
}

LPSDK_API int GetPrintParams(void* hDev, PrintParams* params) {
    LPSDK_ENTRY(entry);
    return entry.onHandle(hDev, [&](ORLNLabelPrinter& handle) {
        // Returns the code instead of throwing; both returns in this lambda must have the same
        // type, since no return type is declared.
        if (params == nullptr) {
            LOGE("GetPrintParams params is NULL");
            return LPSDK_ERR_INVALID_PARAMETER;
        }
        PrinterQuery* q = handle.getPrinter()->getPrinterQuery();
        // One exchange per field, in this order; a failure keeps what was filled.
        params->printSpeed = q->getPrintSpeed();
        params->printDensity = q->getPrintDensity();
        // If this query throws, for example, printSpeed and printDensity already hold new values
        // while paperMode and all later fields keep what the caller had in them. Reordering the
        // lines changes which fields survive a failure.
        params->paperMode = q->getPaperMode();
        params->printMethod = q->getPrintMethod();
        params->printMode = q->getPrintMode();
        params->resolution = q->getResolution();
        params->sensorMode = q->getSensorMode();
        params->printDirection = q->getPrintDirection();
        params->labelLength = q->getLabellength();
        params->horizontalOffset = q->getPrintHorizontalOffset();
        params->verticalOffset = q->getPrintVerticalOffset();
        params->tearOffset = q->getTearOffset();
        return LPSDK_OK;
    });
}

LPSDK_API int SetPrintParams(void* hDev, PrintParams* params) {
    LPSDK_ENTRY(entry);
    return entry.onHandle(hDev, [&](ORLNLabelPrinter& handle) {
        // params goes on without a check here and no start line logs it. The lambda returns
        // nothing, so onHandle supplies the result code.
        handle.getPrinter()->getPrinterConfigure()->setPrintParams(params);
    });
}

// The three list functions, GetFormatFileContent and GetRemainingMemory call the handle object
// instead of PrinterQuery, and the value its method returns is what their lambdas give to
// onHandle. The output pointers are passed through unchecked.
LPSDK_API int GetFormatFileNameList(void* hDev, char* buffer, int* bufLen, int* count) {
    LPSDK_ENTRY(entry);
    return entry.onHandle(
        hDev, [&](ORLNLabelPrinter& h) { return h.GetFormatFileNameList(buffer, bufLen, count); });
}

LPSDK_API int GetImageFileNameList(void* hDev, char* buffer, int* bufLen, int* count) {
    LPSDK_ENTRY(entry);
    return entry.onHandle(
        hDev, [&](ORLNLabelPrinter& h) { return h.GetImageFileNameList(buffer, bufLen, count); });
}

LPSDK_API int GetFontFileNameList(void* hDev, char* buffer, int* bufLen, int* count) {
    LPSDK_ENTRY(entry);
    return entry.onHandle(
        hDev, [&](ORLNLabelPrinter& h) { return h.GetFontFileNameList(buffer, bufLen, count); });
}

LPSDK_API int GetFormatFileContent(void* hDev, char* fileName, char* buffer, int* bufLen) {
    LPSDK_ENTRY(entry);
    return entry.onHandle(hDev, [&](ORLNLabelPrinter& h) {
        return h.GetFormatFileContent(fileName, buffer, bufLen);
    });
}

LPSDK_API int GetRemainingMemory(void* hDev, int* first, int* second) {
    LPSDK_ENTRY(entry);
    return entry.onHandle(hDev,
                          [&](ORLNLabelPrinter& h) { return h.GetRemainingMemory(first, second); });
}

// Returns std::string by value, so it can be called from C++ only. The code from run is dropped:
// if printerStatusText throws, the assignment never happens and the text stays empty.
// lpsdk_PrinterStatusToString builds the same text but reports a result code.
LPSDK_API std::string printerStatusToString(PrinterStatus* status) {
    LPSDK_ENTRY(entry);
    std::string text;
    entry.run([&] { text = ORLN::printerStatusText(status); });
    return text;
}
