// Control, settings and information entry points.
#include <cstdio>
#include <string>

#include "LabelPrinterSDK.h"
#include "api/BoundedText.h"
#include "api/EntryPoint.h"
#include "languages/EnumArguments.h"
#include "printer/PrinterConfigure.h"
#include "printer/PrinterControl.h"
#include "printer/PrinterQuery.h"
#include "printer/PrinterStatusText.h"

using namespace ORLN;

namespace {

PrinterControl& control(Printer& p) {
    return *p.getPrinterControl();
}
PrinterConfigure& configure(Printer& p) {
    return *p.getPrinterConfigure();
}

// The five stored-file queries: handle check, then the handle's own method.
template <typename Query>
int onHandle(void* hDev, Query&& query) {
    ORLNLabelPrinter* handle = api::findHandle(hDev);
    if (!handle) return LPSDK_ERR_DEVICE_NOT_INITIALIZED;
    return query(*handle);
}

}  // namespace

extern "C" {

LPSDK_API int PrintLabel(void* hDev, int labelNum, int copyNum) {
    LPSDK_ENTRY_POINT();
    return api::boundary("PrintLabel", [&] {
        LOGI("PrintLabel start", hDev, "labelNum", labelNum, "copyNum", copyNum);
        return api::onPrinter(lpsdk_entry_function, "PrintLabel end", hDev,
                              [&](Printer& p) { control(p).print(labelNum, copyNum); });
    });
}

LPSDK_API int FeedLabel(void* hDev) {
    LPSDK_ENTRY_POINT();
    return api::boundary("FeedLabel", [&] {
        LOGI("FeedLabel start", hDev);
        return api::onPrinter(lpsdk_entry_function, "FeedLabel end", hDev,
                              [&](Printer& p) { control(p).feedLabel(); });
    });
}

LPSDK_API int CalibrateLabel(void* hDev) {
    LPSDK_ENTRY_POINT();
    return api::boundary("CalibrateLabel", [&] {
        LOGI("CalibrateLabel start", hDev);
        return api::onPrinter(lpsdk_entry_function, "CalibrateLabel end", hDev,
                              [&](Printer& p) { control(p).calibrate(); });
    });
}

LPSDK_API int PrintSelfCheckingPage(void* hDev) {
    LPSDK_ENTRY_POINT();
    return api::boundary("PrintSelfCheckingPage", [&] {
        LOGI("PrintSelfCheckingPage start", hDev);
        return api::onPrinter(lpsdk_entry_function, "PrintSelfCheckingPage end", hDev,
                              [&](Printer& p) { control(p).printSelfCheckingPage(); });
    });
}

LPSDK_API int SetPrintSpeed(void* hDev, int speed) {
    LPSDK_ENTRY_POINT();
    return api::boundary("SetPrintSpeed", [&] {
        LOGI("SetPrintSpeed start", hDev, "speed", speed);
        return api::onPrinter(lpsdk_entry_function, "SetPrintSpeed end", hDev,
                              [&](Printer& p) { configure(p).setPrintSpeed(speed); });
    });
}

LPSDK_API int SetPrintDensity(void* hDev, int density) {
    LPSDK_ENTRY_POINT();
    return api::boundary("SetPrintDensity", [&] {
        LOGI("SetPrintDensity start", hDev, "density", density);
        return api::onPrinter(lpsdk_entry_function, "SetPrintDensity end", hDev,
                              [&](Printer& p) { configure(p).setDensity(density); });
    });
}

LPSDK_API int SetPaperMode(void* hDev, int paperMode) {
    LPSDK_ENTRY_POINT();
    return api::boundary("SetPaperMode", [&] {
        LOGI("SetPaperMode start", hDev, "paperMode", paperMode);
        return api::onPrinter(lpsdk_entry_function, "SetPaperMode end", hDev, [&](Printer& p) {
            configure(p).setPaperMode(paperModeArgument(paperMode, "SetPaperMode"));
        });
    });
}

LPSDK_API int SetTearOffset(void* hDev, int offset) {
    LPSDK_ENTRY_POINT();
    return api::boundary("SetTearOffset", [&] {
        LOGI("SetTearOffset start", hDev, "offset", offset);
        return api::onPrinter(lpsdk_entry_function, "SetTearOffset end", hDev,
                              [&](Printer& p) { configure(p).setTearOffset(offset); });
    });
}

LPSDK_API int SetPrintMode(void* hDev, int mode, int distance) {
    LPSDK_ENTRY_POINT();
    return api::boundary("SetPrintMode", [&] {
        LOGI("SetPrintMode start", hDev, "mode", mode, "distance", distance);
        return api::onPrinter(lpsdk_entry_function, "SetPrintMode end", hDev, [&](Printer& p) {
            configure(p).setPrintMode(printModeArgument(mode, "SetPrintMode"), distance);
        });
    });
}

LPSDK_API int SetPrintMethod(void* hDev, int method) {
    LPSDK_ENTRY_POINT();
    return api::boundary("SetPrintMethod", [&] {
        LOGI("SetPrintMethod start", hDev, "method", method);
        return api::onPrinter(lpsdk_entry_function, "SetPrintMethod end", hDev, [&](Printer& p) {
            configure(p).setPrintMethod(printMethodArgument(method, "SetPrintMethod"));
        });
    });
}

LPSDK_API int SetLabelOffset(void* hDev, int hOffset, int vOffset) {
    LPSDK_ENTRY_POINT();
    return api::boundary("SetLabelOffset", [&] {
        LOGI("SetLabelOffset start", hDev, "hOffset", hOffset, "vOffset", vOffset);
        return api::onPrinter(lpsdk_entry_function, "SetLabelOffset end", hDev,
                              [&](Printer& p) { configure(p).setLabelOffset(hOffset, vOffset); });
    });
}

LPSDK_API int SetPrintDirection(void* hDev, int direction) {
    LPSDK_ENTRY_POINT();
    return api::boundary("SetPrintDirection", [&] {
        LOGI("SetPrintDirection start", hDev, "direction", direction);
        return api::onPrinter(lpsdk_entry_function, "SetPrintDirection end", hDev, [&](Printer& p) {
            configure(p).setPrintDirection(printDirectionArgument(direction, "SetPrintDirection"));
        });
    });
}

LPSDK_API int GetPrinterStatus(void* hDev, PrinterStatus* status) {
    LPSDK_ENTRY_POINT();
    return api::boundary("GetPrinterStatus", [&] {
        LOGD("GetPrinterStatus start, hDev:", hDev);
        ORLNLabelPrinter* handle = api::findHandle(hDev);
        if (!handle) return LPSDK_ERR_DEVICE_NOT_INITIALIZED;
        Printer* printer = handle->getPrinter();
        int code = LPSDK_OK;
        try {
            printer->getPrinterQuery()->getPrinterStatus(status);
        } catch (const ExceptionSDK& e) {
            LOGE(printer, " getPrinterStatus exception, ", e.what());
            code = e.GetErrorCode();
        }
        LOGD(printer, " GetPrinterStatus end, hDev:", hDev, ", code:", code);
        return code;
    });
}

LPSDK_API int GetPrinterInfo(void* hDev, int infoID, char* buffer) {
    LPSDK_ENTRY_POINT();
    return api::boundary("GetPrinterInfo", [&] {
        LOGI("GetPrinterInfo start", hDev, " infoID ", infoID);
        ORLNLabelPrinter* handle = api::findHandle(hDev);
        if (!handle) return LPSDK_ERR_DEVICE_NOT_INITIALIZED;
        if (buffer == nullptr) {
            LOGE("GetPrinterInfo buffer is null ");
            return LPSDK_ERR_INVALID_PARAMETER;
        }
        Printer* printer = handle->getPrinter();
        int code = api::guarded("GetPrinterInfo", [&] {
            // The facade keeps up to 259 characters; the caller's buffer holds
            // LPSDK_PRINTER_INFO_MAX bytes.
            char text[ORLN::kFileNameSize] = {0};
            switch (infoID) {
                case 0:
                    std::sprintf(text, "V%s", "2.3.2.1");
                    break;
                case 1:
                    printer->getPrinterQuery()->getPrinterName(text);
                    break;
                case 2:
                    printer->getPrinterQuery()->getFirmwareVersion(text);
                    break;
                case 3:
                    printer->getPrinterQuery()->getSerialNumber(text);
                    break;
                default:
                    throw ExceptionSDK(INVALID_PARAMETER);
            }
            api::copyBoundedText(buffer, LPSDK_PRINTER_INFO_MAX, text, "GetPrinterInfo");
        });
        LOGI(printer, "GetPrinterInfo end ", hDev, " code ", code);
        return code;
    });
}

}  // extern "C"

LPSDK_API int CutPaper(void* hDev) {
    LPSDK_ENTRY_POINT();
    return api::boundary("CutPaper", [&] {
        LOGI("CutPaper start", hDev);
        return api::onPrinter(lpsdk_entry_function, "CutPaper end", hDev,
                              [&](Printer& p) { control(p).cut(); });
    });
}

LPSDK_API int RebootPrinter(void* hDev) {
    LPSDK_ENTRY_POINT();
    return api::boundary("RebootPrinter", [&] {
        LOGI("RebootPrinter start", hDev);
        return api::onPrinter(lpsdk_entry_function, "RebootPrinter end", hDev,
                              [&](Printer& p) { control(p).reboot(); });
    });
}

LPSDK_API int DeletePrinterFile(void* hDev, char* fileName) {
    LPSDK_ENTRY_POINT();
    return api::boundary("DeletePrinterFile", [&] {
        LOGI("DeletePrinterFile start", hDev, "fileName", fileName);
        return api::onPrinter(lpsdk_entry_function, "DeletePrinterFile end", hDev,
                              [&](Printer& p) { configure(p).deleteFile(fileName); });
    });
}

LPSDK_API int FormatPrinterFlash(void* hDev) {
    LPSDK_ENTRY_POINT();
    return api::boundary("FormatPrinterFlash", [&] {
        LOGI("FormatPrinterFlash start", hDev);
        return api::onPrinter(lpsdk_entry_function, "FormatPrinterFlash end", hDev,
                              [&](Printer& p) { configure(p).formatFlash(); });
    });
}

LPSDK_API int GetPrintParams(void* hDev, PrintParams* params) {
    LPSDK_ENTRY_POINT();
    return api::boundary("GetPrintParams", [&] {
        ORLNLabelPrinter* handle = api::findHandle(hDev);
        if (!handle) return LPSDK_ERR_DEVICE_NOT_INITIALIZED;
        if (params == nullptr) {
            LOGE("GetPrintParams params is NULL");
            return LPSDK_ERR_INVALID_PARAMETER;
        }
        return api::guarded("GetPrintParams", [&] {
            PrinterQuery* q = handle->getPrinter()->getPrinterQuery();
            // One exchange per field, in this order; a failure keeps what was filled.
            params->printSpeed = q->getPrintSpeed();
            params->printDensity = q->getPrintDensity();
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
        });
    });
}

LPSDK_API int SetPrintParams(void* hDev, PrintParams* params) {
    LPSDK_ENTRY_POINT();
    return api::boundary("SetPrintParams", [&] {
        ORLNLabelPrinter* handle = api::findHandle(hDev);
        if (!handle) return LPSDK_ERR_DEVICE_NOT_INITIALIZED;
        return api::guarded("SetPrintParams", [&] {
            handle->getPrinter()->getPrinterConfigure()->setPrintParams(params);
        });
    });
}

LPSDK_API int GetFormatFileNameList(void* hDev, char* buffer, int* bufLen, int* count) {
    LPSDK_ENTRY_POINT();
    return api::boundary("GetFormatFileNameList", [&] {
        return onHandle(hDev, [&](ORLNLabelPrinter& h) {
            return h.GetFormatFileNameList(buffer, bufLen, count);
        });
    });
}

LPSDK_API int GetImageFileNameList(void* hDev, char* buffer, int* bufLen, int* count) {
    LPSDK_ENTRY_POINT();
    return api::boundary("GetImageFileNameList", [&] {
        return onHandle(hDev, [&](ORLNLabelPrinter& h) {
            return h.GetImageFileNameList(buffer, bufLen, count);
        });
    });
}

LPSDK_API int GetFontFileNameList(void* hDev, char* buffer, int* bufLen, int* count) {
    LPSDK_ENTRY_POINT();
    return api::boundary("GetFontFileNameList", [&] {
        return onHandle(hDev, [&](ORLNLabelPrinter& h) {
            return h.GetFontFileNameList(buffer, bufLen, count);
        });
    });
}

LPSDK_API int GetFormatFileContent(void* hDev, char* fileName, char* buffer, int* bufLen) {
    LPSDK_ENTRY_POINT();
    return api::boundary("GetFormatFileContent", [&] {
        return onHandle(hDev, [&](ORLNLabelPrinter& h) {
            return h.GetFormatFileContent(fileName, buffer, bufLen);
        });
    });
}

LPSDK_API int GetRemainingMemory(void* hDev, int* first, int* second) {
    LPSDK_ENTRY_POINT();
    return api::boundary("GetRemainingMemory", [&] {
        return onHandle(hDev,
                        [&](ORLNLabelPrinter& h) { return h.GetRemainingMemory(first, second); });
    });
}

LPSDK_API std::string printerStatusToString(PrinterStatus* status) {
    try {
        return ORLN::printerStatusText(status);
    } catch (...) {
        return std::string();
    }
}
