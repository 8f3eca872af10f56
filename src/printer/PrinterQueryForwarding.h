// Every abstract slot of PrinterQuery with the handling all languages share:
// forwarding to the generator operation of the same name, null checks, the
// temporary buffers and copies. A language's query facade derives from this
// class and replaces only what its own rules change, usually in one line
// through the helpers of PrinterQuery, for example
//
//   char* getPrinterName(char* buffer) override {
//       return queryText(buffer, kNameTextSize, &CommandMethord::getPrinterName,
//                        TextCut::AtLineEnd, "<the language's null-buffer message>");
//   }
//   int getPrintSpeed() override { return PrinterQueryForwarding::getPrintSpeed() / 10; }
//
// and throws ExceptionSDK(REQUEST_NOT_SUPPORTED) from what it lacks.
// getPrinterSetting fills the record through the virtual getters, so it
// follows the language's replacements.
#pragma once

#include "printer/PrinterQuery.h"

namespace ORLN {

class PrinterQueryForwarding : public PrinterQuery {
  public:
    // Version text every language answers getSDKVersion with.
    static constexpr const char* kFacadeSDKVersion = "V1.0";

    using PrinterQuery::PrinterQuery;

    PrinterLanguage getPrinterLanguage() override;
    bool isReadyToPrint() override;
    bool isPaused() override;
    bool isPaperOut() override;
    bool isPaperNearOut() override;
    bool isHeadTooHot() override;
    bool isHeadOpened() override;
    bool isReceiveBufferFull() override;
    bool isRibbonOut() override;
    bool isRibbonNearOut() override;
    bool isCutterError() override;
    bool isPrinterBusy() override;
    bool hasOtherError() override;
    // Names cut as fileNameCut_ says.
    CommandErrorCode getFormatFileName(tagFileName* names, unsigned* count,
                                       unsigned* bytes) override;
    // The name passed on unchanged; code 11 without formatContentAndCounters_.
    CommandErrorCode getFormatFileContent(char* name, char* buffer, unsigned* length,
                                          unsigned* total) override;
    CommandErrorCode getImageFileName(tagFileName* names, unsigned* count,
                                      unsigned* bytes) override;
    CommandErrorCode getFontFileName(tagFileName* names, unsigned* count, unsigned* bytes) override;
    CommandErrorCode getRemainingMemory(unsigned* first, unsigned* second) override;
    // Order: density, speed, paper mode, print method, print mode,
    // resolution, sensor mode, direction, label length, horizontal offset,
    // vertical offset, tear offset, firmware version, printer name, serial
    // number, SDK version; then size = 696.
    void getPrinterSetting(tagPrinterSetting* setting) override;
    // Texts cut as infoTextCut_ says.
    char* getPrinterName(char* buffer) override;
    char* getFirmwareVersion(char* buffer) override;
    char* getSerialNumber(char* buffer) override;
    // kFacadeSDKVersion; the generator is not asked.
    CommandErrorCode getSDKVersion(char* buffer) override;
    // The settings and counters: the generator's values unchanged.
    LPSDK_QUERY_SETTINGS(, override)

  protected:
    // How the texts of the printer are cleaned before they reach the caller;
    // a language's constructor sets them.
    TextCut infoTextCut_ = TextCut::None;  // printer name, firmware version, serial number
    TextCut fileNameCut_ = TextCut::None;  // the names of the three file lists
    // The error lines of a null buffer given for the printer name, the
    // firmware version and the serial number.
    struct TextRefusals {
        const char* name;
        const char* firmware;
        const char* serial;
    };
    // False where the printer cannot give a stored format back and keeps no
    // label counters: getFormatFileContent, getPrintPcsNum and readCount are
    // then refused with code 11 and the generator is not asked.
    bool formatContentAndCounters_ = true;
    TextRefusals textRefusals_ = {"PrinterQuery::getPrinterName printer_name param invalid ",
                                  "PrinterQuery::getFirmwareVersion buf param invalid ",
                                  "PrinterQuery::getSerialNumber buf param invalid "};
    // The generator's print speed is divided by this (10 where it reports
    // tenths of an inch per second and the caller gets whole inches).
    int speedDivisor_ = 1;
};

}  // namespace ORLN
