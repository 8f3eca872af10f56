#include "printer/PrinterQueryForwarding.h"

#include <cstring>
#include <vector>

#include "log/Log.h"
#include "printer/CommandMethord.h"
#include "printer/FacadeSupport.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

// Copies a text into a fixed field of the settings record, cut to fit.
void copyField(char* field, size_t size, const char* text) {
    // One byte is reserved for the terminator: a text of 10 characters going into an 8-byte field
    // keeps its first 7. The size must be at least 1, because 0 would wrap around to a huge limit.
    // Bytes after the terminator keep their old content.
    size_t length = strnlen(text, size - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
}

}  // namespace

PrinterLanguage PrinterQueryForwarding::getPrinterLanguage() {
    return getCommandMethord()->getPrinterLanguage();
}

bool PrinterQueryForwarding::isReadyToPrint() {
    // Reports the readiness value as the generator set it. checkIsReadyToPrint does not run on
    // this path, so the answer can differ from the one in a record filled by getPrinterStatus.
    return queryStatusFlag(&PrinterStatus::is_ready_to_print);
}
bool PrinterQueryForwarding::isPaused() {
    return queryStatusFlag(&PrinterStatus::is_paused);
}
bool PrinterQueryForwarding::isPaperOut() {
    return queryStatusFlag(&PrinterStatus::is_paper_out);
}
bool PrinterQueryForwarding::isPaperNearOut() {
    return queryStatusFlag(&PrinterStatus::is_paper_near_out);
}
bool PrinterQueryForwarding::isHeadTooHot() {
    return queryStatusFlag(&PrinterStatus::is_head_too_hot);
}
bool PrinterQueryForwarding::isHeadOpened() {
    return queryStatusFlag(&PrinterStatus::is_head_opened);
}
bool PrinterQueryForwarding::isReceiveBufferFull() {
    return queryStatusFlag(&PrinterStatus::is_receive_buffer_full);
}
bool PrinterQueryForwarding::isRibbonOut() {
    return queryStatusFlag(&PrinterStatus::is_ribbon_out);
}
bool PrinterQueryForwarding::isRibbonNearOut() {
    return queryStatusFlag(&PrinterStatus::is_ribbon_near_out);
}
bool PrinterQueryForwarding::isCutterError() {
    return queryStatusFlag(&PrinterStatus::is_cutter_error);
}
bool PrinterQueryForwarding::isPrinterBusy() {
    return queryStatusFlag(&PrinterStatus::is_printer_busy);
}
bool PrinterQueryForwarding::hasOtherError() {
    return queryStatusFlag(&PrinterStatus::has_other_error);
}

CommandErrorCode PrinterQueryForwarding::getFormatFileName(tagFileName* names, unsigned* count,
                                                           unsigned* bytes) {
    // The member pointer picks the generator's listing, while queryFileNames does the buffering,
    // cutting and conversion. The image and font lists below differ just in that pointer and the
    // message.
    return queryFileNames(&CommandMethord::getFormatFileName, names, count, bytes, fileNameCut_,
                          "PrinterQuery::getFormatFileName bytes param invalid ");
}

CommandErrorCode PrinterQueryForwarding::getFormatFileContent(char* name, char* buffer,
                                                              unsigned* length, unsigned* total) {
    if (!formatContentAndCounters_) throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
    return queryFormatContent(name, "", buffer, length, total);
}

CommandErrorCode PrinterQueryForwarding::getImageFileName(tagFileName* names, unsigned* count,
                                                          unsigned* bytes) {
    return queryFileNames(&CommandMethord::getImageFileName, names, count, bytes, fileNameCut_,
                          "PrinterQuery::getImageFileName bytes param invalid ");
}

CommandErrorCode PrinterQueryForwarding::getFontFileName(tagFileName* names, unsigned* count,
                                                         unsigned* bytes) {
    return queryFileNames(&CommandMethord::getFontFileName, names, count, bytes, fileNameCut_,
                          "PrinterQuery::getFontFileName bytes param invalid ");
}

CommandErrorCode PrinterQueryForwarding::getRemainingMemory(unsigned* first, unsigned* second) {
    // Both pointers are checked before the generator is called, so a refused call sends no
    // request.
    LPSDK_REFUSE_IF(first == nullptr || second == nullptr,
                    "PrinterQuery::getRemainingMemory param invalid ");
    return getCommandMethord()->getRemainingMemory(first, second);
}

void PrinterQueryForwarding::getPrinterSetting(tagPrinterSetting* setting) {
    LPSDK_REFUSE_IF(setting == nullptr, "PrinterQuery::getPrinterSetting setting param invalid ");
    // Checked before the first getter runs, so a mismatch leaves the record untouched and causes
    // no requests.
    if (setting->size != kSettingSize) {
        LOGE("PrinterQuery::getPrinterSetting-----SDK_VERSION_NOT_MATCH self_size ", setting->size,
             " sizeof ", kSettingSize);
        throw ExceptionSDK(VERSION_MISMATCH);
    }
    // Virtual calls, not direct generator calls: if a language divides speed by 10, a generator
    // value of 50 is recorded as 5. An exception from a getter ends the fill at that point,
    // leaving the later fields as the caller passed them. The casts turn a negative value into a
    // large one, for example -1 into 4294967295.
    setting->printDensity = static_cast<uint32_t>(getPrintDensity());
    setting->printSpeed = static_cast<uint32_t>(getPrintSpeed());
    setting->paperMode = static_cast<uint32_t>(getPaperMode());
    setting->printMethod = static_cast<uint32_t>(getPrintMethod());
    setting->printMode = static_cast<uint32_t>(getPrintMode());
    setting->resolution = static_cast<uint32_t>(getResolution());
    setting->sensorMode = static_cast<uint32_t>(getSensorMode());
    setting->printDirection = static_cast<uint32_t>(getPrintDirection());
    setting->labelLength = static_cast<uint32_t>(getLabellength());
    setting->horizontalOffset = getPrintHorizontalOffset();
    setting->verticalOffset = getPrintVerticalOffset();
    setting->tearOffset = getTearOffset();
    // Through reply-sized buffers, so no language's text can overrun a field.
    std::vector<char> text(CommandMethord::kReplyBufferSize + 1, '\0');
    auto fill = [&text](char* field, size_t size, auto&& get) {
        // The buffer is shared by the four texts, so it is cleared each time; a getter that writes
        // nothing then gives an empty field instead of the previous text.
        std::fill(text.begin(), text.end(), '\0');
        get(text.data());
        // Guarantees a terminator within the buffer before copyField measures the text.
        text.back() = '\0';
        // The second limit: a getter may return more than the field holds, and the field's own
        // size decides what is kept.
        copyField(field, size, text.data());
    };
    fill(setting->firmwareVersion, sizeof(setting->firmwareVersion),
         [this](char* b) { getFirmwareVersion(b); });
    fill(setting->printerName, sizeof(setting->printerName),
         [this](char* b) { getPrinterName(b); });
    // A language that refuses serial numbers by throwing also stops the record here, with firmware
    // version and printer name already filled.
    fill(setting->serialNumber, sizeof(setting->serialNumber),
         [this](char* b) { getSerialNumber(b); });
    fill(setting->sdkVersion, sizeof(setting->sdkVersion), [this](char* b) { getSDKVersion(b); });
    setting->size = kSettingSize;
}

char* PrinterQueryForwarding::getPrinterName(char* buffer) {
    return queryText(buffer, kNameTextSize, &CommandMethord::getPrinterName, infoTextCut_,
                     textRefusals_.name);
}

char* PrinterQueryForwarding::getFirmwareVersion(char* buffer) {
    return queryText(buffer, kVersionTextSize, &CommandMethord::getFirmwareVersion, infoTextCut_,
                     textRefusals_.firmware);
}

char* PrinterQueryForwarding::getSerialNumber(char* buffer) {
    return queryText(buffer, kVersionTextSize, &CommandMethord::getSerialNumber, infoTextCut_,
                     textRefusals_.serial);
}

CommandErrorCode PrinterQueryForwarding::getSDKVersion(char* buffer) {
    // Needs no printer exchange, and writes 5 bytes including the terminator.
    return answerSDKVersion(buffer, kFacadeSDKVersion,
                            "PrinterQuery::getSDKVersion buf param invalid ");
}

int PrinterQueryForwarding::getPrintSpeed() {
    return getCommandMethord()->getPrintSpeed() / speedDivisor_;
}
int PrinterQueryForwarding::getPrintDensity() {
    return getCommandMethord()->getPrintDensity();
}
PaperMode PrinterQueryForwarding::getPaperMode() {
    return getCommandMethord()->getPaperMode();
}
int PrinterQueryForwarding::getResolution() {
    return getCommandMethord()->getResolution();
}
SensorMode PrinterQueryForwarding::getSensorMode() {
    return getCommandMethord()->getSensorMode();
}
int PrinterQueryForwarding::getLabellength() {
    return getCommandMethord()->getLabellength();
}
int PrinterQueryForwarding::getTearOffset() {
    return getCommandMethord()->getTearOffset();
}
PrintMode PrinterQueryForwarding::getPrintMode() {
    return getCommandMethord()->getPrintMode();
}
PrintMethod PrinterQueryForwarding::getPrintMethod() {
    return getCommandMethord()->getPrintMethod();
}
int PrinterQueryForwarding::getPrintVerticalOffset() {
    return getCommandMethord()->getPrintVerticalOffset();
}
int PrinterQueryForwarding::getPrintHorizontalOffset() {
    return getCommandMethord()->getprintHorizontalOffset();
}
PrintDirection PrinterQueryForwarding::getPrintDirection() {
    return getCommandMethord()->getPrintDirection();
}
int PrinterQueryForwarding::getPrintPcsNum(bool noRequest) {
    if (!formatContentAndCounters_) throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
    return getCommandMethord()->getPrintPcsNum(noRequest);
}
CommandErrorCode PrinterQueryForwarding::readCount(int* first, int* second, Data_Status* status) {
    if (!formatContentAndCounters_) throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
    return getCommandMethord()->readCount(first, second, status);
}

}  // namespace ORLN
