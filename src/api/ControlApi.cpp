// Control, settings and information entry points.
#include <cstdio>
#include <string>

#include "LabelPrinterSDK.h"
#include "api/EntryPoint.h"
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
    return api::boundary("PrintLabel", [&] {
        LOGI("PrintLabel start", hDev, "labelNum", labelNum, "copyNum", copyNum);
        return api::onPrinter("PrintLabel end", hDev,
                              [&](Printer& p) { control(p).print(labelNum, copyNum); });
    });
}

LPSDK_API int FeedLabel(void* hDev) {
    return api::boundary("FeedLabel", [&] {
        LOGI("FeedLabel start", hDev);
        return api::onPrinter("FeedLabel end", hDev, [&](Printer& p) { control(p).feedLabel(); });
    });
}

LPSDK_API int CalibrateLabel(void* hDev) {
    return api::boundary("CalibrateLabel", [&] {
        LOGI("CalibrateLabel start", hDev);
        return api::onPrinter("CalibrateLabel end", hDev,
                              [&](Printer& p) { control(p).calibrate(); });
    });
}

LPSDK_API int PrintSelfCheckingPage(void* hDev) {
    return api::boundary("PrintSelfCheckingPage", [&] {
        LOGI("PrintSelfCheckingPage start", hDev);
        return api::onPrinter("PrintSelfCheckingPage end", hDev,
                              [&](Printer& p) { control(p).printSelfCheckingPage(); });
    });
}

LPSDK_API int SetPrintSpeed(void* hDev, int speed) {
    return api::boundary("SetPrintSpeed", [&] {
        LOGI("SetPrintSpeed start", hDev, "speed", speed);
        return api::onPrinter("SetPrintSpeed end", hDev,
                              [&](Printer& p) { configure(p).setPrintSpeed(speed); });
    });
}

LPSDK_API int SetPrintDensity(void* hDev, int density) {
    return api::boundary("SetPrintDensity", [&] {
        LOGI("SetPrintDensity start", hDev, "density", density);
        return api::onPrinter("SetPrintDensity end", hDev,
                              [&](Printer& p) { configure(p).setDensity(density); });
    });
}

LPSDK_API int SetPaperMode(void* hDev, int paperMode) {
    return api::boundary("SetPaperMode", [&] {
        LOGI("SetPaperMode start", hDev, "paperMode", paperMode);
        return api::onPrinter("SetPaperMode end", hDev, [&](Printer& p) {
            configure(p).setPaperMode(static_cast<PaperMode>(paperMode));
        });
    });
}

LPSDK_API int SetTearOffset(void* hDev, int offset) {
    return api::boundary("SetTearOffset", [&] {
        LOGI("SetTearOffset start", hDev, "offset", offset);
        return api::onPrinter("SetTearOffset end", hDev,
                              [&](Printer& p) { configure(p).setTearOffset(offset); });
    });
}

LPSDK_API int SetPrintMode(void* hDev, int mode, int distance) {
    return api::boundary("SetPrintMode", [&] {
        LOGI("SetPrintMode start", hDev, "mode", mode, "distance", distance);
        return api::onPrinter("SetPrintMode end", hDev, [&](Printer& p) {
            configure(p).setPrintMode(static_cast<PrintMode>(mode), distance);
        });
    });
}

LPSDK_API int SetPrintMethod(void* hDev, int method) {
    return api::boundary("SetPrintMethod", [&] {
        LOGI("SetPrintMethod start", hDev, "method", method);
        return api::onPrinter("SetPrintMethod end", hDev, [&](Printer& p) {
            configure(p).setPrintMethod(static_cast<PrintMethod>(method));
        });
    });
}

LPSDK_API int SetLabelOffset(void* hDev, int hOffset, int vOffset) {
    return api::boundary("SetLabelOffset", [&] {
        LOGI("SetLabelOffset start", hDev, "hOffset", hOffset, "vOffset", vOffset);
        return api::onPrinter("SetLabelOffset end", hDev,
                              [&](Printer& p) { configure(p).setLabelOffset(hOffset, vOffset); });
    });
}

LPSDK_API int SetPrintDirection(void* hDev, int direction) {
    return api::boundary("SetPrintDirection", [&] {
        LOGI("SetPrintDirection start", hDev, "direction", direction);
        return api::onPrinter("SetPrintDirection end", hDev, [&](Printer& p) {
            configure(p).setPrintDirection(static_cast<PrintDirection>(direction));
        });
    });
}

LPSDK_API int GetPrinterStatus(void* hDev, PrinterStatus* status) {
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
            switch (infoID) {
                case 0:
                    std::sprintf(buffer, "V%s", "2.3.2.1");
                    break;
                case 1:
                    printer->getPrinterQuery()->getPrinterName(buffer);
                    break;
                case 2:
                    printer->getPrinterQuery()->getFirmwareVersion(buffer);
                    break;
                case 3:
                    printer->getPrinterQuery()->getSerialNumber(buffer);
                    break;
                default:
                    throw ExceptionSDK(INVALID_PARAMETER);
            }
        });
        LOGI(printer, "GetPrinterInfo end ", hDev, " code ", code);
        return code;
    });
}

}  // extern "C"

LPSDK_API int CutPaper(void* hDev) {
    return api::boundary("CutPaper", [&] {
        LOGI("CutPaper start", hDev);
        return api::onPrinter("CutPaper end", hDev, [&](Printer& p) { control(p).cut(); });
    });
}

LPSDK_API int RebootPrinter(void* hDev) {
    return api::boundary("RebootPrinter", [&] {
        LOGI("RebootPrinter start", hDev);
        return api::onPrinter("RebootPrinter end", hDev, [&](Printer& p) { control(p).reboot(); });
    });
}

LPSDK_API int DeletePrinterFile(void* hDev, char* fileName) {
    return api::boundary("DeletePrinterFile", [&] {
        LOGI("DeletePrinterFile start", hDev, "fileName", fileName);
        return api::onPrinter("DeletePrinterFile end", hDev,
                              [&](Printer& p) { configure(p).deleteFile(fileName); });
    });
}

LPSDK_API int FormatPrinterFlash(void* hDev) {
    return api::boundary("FormatPrinterFlash", [&] {
        LOGI("FormatPrinterFlash start", hDev);
        return api::onPrinter("FormatPrinterFlash end", hDev,
                              [&](Printer& p) { configure(p).formatFlash(); });
    });
}

LPSDK_API int GetPrintParams(void* hDev, PrintParams* params) {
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
    return api::boundary("SetPrintParams", [&] {
        ORLNLabelPrinter* handle = api::findHandle(hDev);
        if (!handle) return LPSDK_ERR_DEVICE_NOT_INITIALIZED;
        return api::guarded("SetPrintParams", [&] {
            handle->getPrinter()->getPrinterConfigure()->setPrintParams(params);
        });
    });
}

LPSDK_API int GetFormatFileNameList(void* hDev, char* buffer, int* bufLen, int* count) {
    return api::boundary("GetFormatFileNameList", [&] {
        return onHandle(hDev, [&](ORLNLabelPrinter& h) {
            return h.GetFormatFileNameList(buffer, bufLen, count);
        });
    });
}

LPSDK_API int GetImageFileNameList(void* hDev, char* buffer, int* bufLen, int* count) {
    return api::boundary("GetImageFileNameList", [&] {
        return onHandle(hDev, [&](ORLNLabelPrinter& h) {
            return h.GetImageFileNameList(buffer, bufLen, count);
        });
    });
}

LPSDK_API int GetFontFileNameList(void* hDev, char* buffer, int* bufLen, int* count) {
    return api::boundary("GetFontFileNameList", [&] {
        return onHandle(hDev, [&](ORLNLabelPrinter& h) {
            return h.GetFontFileNameList(buffer, bufLen, count);
        });
    });
}

LPSDK_API int GetFormatFileContent(void* hDev, char* fileName, char* buffer, int* bufLen) {
    return api::boundary("GetFormatFileContent", [&] {
        return onHandle(hDev, [&](ORLNLabelPrinter& h) {
            return h.GetFormatFileContent(fileName, buffer, bufLen);
        });
    });
}

LPSDK_API int GetRemainingMemory(void* hDev, int* first, int* second) {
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
