/*
 * Answers questions about the printer mostly through shared helpers, which receive a pointer to
 * the generator method to run and a rule for cutting the text. Two queries do more here: the
 * status request repeats on failure with a shortened wait, and the printer name is asked for in a
 * second way when the first brings none. The settings questions at the end throw without
 * contacting the printer.
 */
#include "languages/vexa/PrinterQueryVEXA.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "languages/CommandText.h"
#include "languages/vexa/CommandMethordVEXA.h"
#include "log/Log.h"
#include "printer/CommandMethord.h"
#include "printer/FacadeSupport.h"
#include "printer/Printer.h"
#include "transport/Connection.h"
#include "util/ExceptionSDK.h"
#include "util/TextUtil.h"

namespace ORLN {

namespace {

// Marked noreturn so that the methods below, whose return types differ, need no return statement
// after the call.
[[noreturn]] void notSupported() {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

}  // namespace

void PrinterQueryVEXA::getPrinterStatus(PrinterStatus* status) {
    queryStatus(status, "PrinterQueryVEXA: getPrinterStatus-----printer_status is NULL.",
                "PrinterQueryVEXA: getPrinterStatus-----SDK_VERSION_NOT_MATCH self_size ");
}

// With a read time-out of 4000 ms each attempt gets 500 ms. A time-out below 8 divides to 0, which
// the maximum raises to 1.
void PrinterQueryVEXA::requestStatus(PrinterStatus* status) {
    // Each attempt waits an eighth of the read time-out for its reply, as an
    // option of its own exchange: the connection's time-out is never changed,
    // so a query on another thread keeps its own.
    const unsigned wait = std::max(1u, getPrinter()->getConnection()->getReadTimeout() / 8);
    // The wait can be passed only to the VEXA generator. For another generator type the cast gives
    // null and the plain call is used, still with the same number of attempts.
    auto* vexa = dynamic_cast<CommandMethordVEXA*>(getCommandMethord());
    for (int attempt = 1;; ++attempt) {
        try {
            if (vexa)
                vexa->getPrinterStatus(status, wait);
            else
                getCommandMethord()->getPrinterStatus(status);
            return;
        } catch (const ExceptionSDK& e) {
            // Attempts 1 to 3 go round again whatever the error code was. The fourth failure
            // leaves as a new exception built from the caught code and sentence, which is the only
            // way out of the loop besides success.
            if (attempt < kStatusAttempts) continue;
            throw ExceptionSDK(static_cast<tagExceptionCommunicationValue>(e.GetErrorCode()),
                               e.sentence());
        }
    }
}

CommandErrorCode PrinterQueryVEXA::getImageFileName(tagFileName* names, unsigned* count,
                                                    unsigned* bytes) {
    return queryFileNames(&CommandMethord::getImageFileName, names, count, bytes,
                          TextCut::AtLineEnd, "PrinterQueryVEXA::getImageFileName bytes is NULL ");
}

CommandErrorCode PrinterQueryVEXA::getFontFileName(tagFileName* names, unsigned* count,
                                                   unsigned* bytes) {
    return queryFileNames(&CommandMethord::getFontFileName, names, count, bytes, TextCut::AtLineEnd,
                          "PrinterQueryVEXA::getFontFileName bytes is NULL ");
}

char* PrinterQueryVEXA::getPrinterName(char* buffer) {
    LPSDK_REFUSE_IF(buffer == nullptr, "PrinterQueryVEXA::getPrinterName printer_name is NULL ");
    // Not every printer has the INI entry: silence there is no failure yet.
    CommandMethord::ReplyOptions ini;
    ini.clearMs = 50;
    ini.readTimeoutMs = 500;
    ini.silenceIsAnswer = true;
    std::string reply = getCommandMethord()->exchange("~WN00@ini,r,PrinterName\r\n", ini);
    // A reply of up to two bytes, such as a bare CR LF, counts as no name.
    if (reply.size() >= 3) {
        str_rtrim(reply);
        // The length stops at the first NUL in the reply, so bytes behind one do not become part
        // of the name.
        return copy_reply_text(buffer, kNameTextSize, reply.data(),
                               strnlen(reply.c_str(), reply.size()));
    }
    if (getPrinter()->getConnection()->line() == Connection::Line::Network) {
        // The network line has no second way to ask: no name is a failed exchange.
        LOGE("PrinterQueryVEXA::getPrinterName no name on the network line, bytes:", reply.size());
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
    // Reached on lines other than the network when the INI entry gave no name.
    return queryText(buffer, kNameTextSize, &CommandMethord::getPrinterName, TextCut::AtLineEnd,
                     "PrinterQueryVEXA::getPrinterName printer_name is NULL ");
}

char* PrinterQueryVEXA::getFirmwareVersion(char* buffer) {
    return queryText(buffer, kVersionTextSize, &CommandMethord::getFirmwareVersion,
                     TextCut::AtLineEnd, "PrinterQueryVEXA: getFirmwareVersion-----buf is NULL.");
}

char* PrinterQueryVEXA::getSerialNumber(char* buffer) {
    return queryText(buffer, kVersionTextSize, &CommandMethord::getSerialNumber, TextCut::AtLineEnd,
                     "PrinterQueryVEXA::getSerialNumber buf is NULL ");
}

// The out parameters stay untouched, because the throw comes before anything is written to them.
CommandErrorCode PrinterQueryVEXA::getFormatFileName(tagFileName*, unsigned*, unsigned*) {
    notSupported();
}
CommandErrorCode PrinterQueryVEXA::getFormatFileContent(char*, char*, unsigned*, unsigned*) {
    notSupported();
}
void PrinterQueryVEXA::getPrinterSetting(tagPrinterSetting*) {
    notSupported();
}
int PrinterQueryVEXA::getPrintSpeed() {
    notSupported();
}
int PrinterQueryVEXA::getPrintDensity() {
    notSupported();
}
PaperMode PrinterQueryVEXA::getPaperMode() {
    notSupported();
}
int PrinterQueryVEXA::getResolution() {
    notSupported();
}
SensorMode PrinterQueryVEXA::getSensorMode() {
    notSupported();
}
int PrinterQueryVEXA::getLabellength() {
    notSupported();
}
int PrinterQueryVEXA::getTearOffset() {
    notSupported();
}
PrintMode PrinterQueryVEXA::getPrintMode() {
    notSupported();
}
PrintMethod PrinterQueryVEXA::getPrintMethod() {
    notSupported();
}
int PrinterQueryVEXA::getPrintVerticalOffset() {
    notSupported();
}
int PrinterQueryVEXA::getPrintHorizontalOffset() {
    notSupported();
}
PrintDirection PrinterQueryVEXA::getPrintDirection() {
    notSupported();
}
int PrinterQueryVEXA::getPrintPcsNum(bool) {
    notSupported();
}
CommandErrorCode PrinterQueryVEXA::readCount(int*, int*, Data_Status*) {
    notSupported();
}

}  // namespace ORLN
