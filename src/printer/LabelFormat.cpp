#include "printer/LabelFormat.h"

#include <cstring>
#include <string>
#include <vector>

#include "log/Log.h"
#include "printer/CommandMethord.h"
#include "printer/FacadeSupport.h"
#include "printer/Printer.h"
#include "transport/Connection.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

LabelFormat::LabelFormat(Printer* printer, PrinterLanguage) : printer_(printer) {}

LabelFormat::~LabelFormat() {}

CommandMethord* LabelFormat::getCommandMethord() const {
    return printer_->getCommandMethord();
}

void LabelFormat::downloadFormat(char*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

void LabelFormat::printStoredFormat(char*, tagFormatKeyValue*, unsigned) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

void LabelFormat::writeFormatText(char* formatText) {
    if (formatText == nullptr || formatText[0] == '\0') {
        LOGE("LabelFormat::downloadFormat format param invalid ");
        throw ExceptionSDK(INVALID_PATH);
    }
    // The text is checked first, so bad text gives code 6 even when the link is down; a missing or
    // disconnected connection then gives code 13 from getConnection().
    printer_->getConnection()->write(formatText);
}

void LabelFormat::sendStoredFormat(char* name, tagFormatKeyValue* fields, unsigned count,
                                   EmptyName emptyName, const char* storedExtension) {
    LPSDK_REFUSE_IF(count == 0, "LabelFormat::printStoredFormat count param invalid ", count);
    LPSDK_REFUSE_IF(name == nullptr, "LabelFormat::printStoredFormat name param invalid ");
    // name[0] may be read only because the null check comes first.
    LPSDK_REFUSE_IF(emptyName == EmptyName::Refused && name[0] == '\0',
                    "LabelFormat::printStoredFormat name param invalid ");
    LPSDK_REFUSE_IF(fields == nullptr, "LabelFormat::printStoredFormat fields param invalid ");
    // Every value is checked before any record is built: with three fields and an empty third
    // value, nothing is printed and index 2 is reported.
    for (unsigned i = 0; i < count; ++i) {
        LPSDK_REFUSE_IF(fields[i].value[0] == '\0',
                        "LabelFormat::printStoredFormat value param invalid, index ", i);
    }
    // One zero byte after the last record: a value that fills its whole field
    // is still terminated, by the next record's zeroed key or by this byte.
    std::vector<char> block(count * sizeof(tagFormatKeyValueANSII) + 1, '\0');
    auto* records = reinterpret_cast<tagFormatKeyValueANSII*>(block.data());
    for (unsigned i = 0; i < count; ++i) {
        // A 5-character value copies 5 bytes and the zeroed block supplies the rest.
        size_t length = strnlen(fields[i].value, kFormatValueSize);
        std::memcpy(records[i].value, fields[i].value, length);
    }
    std::string stored = std::string(name) + (storedExtension ? storedExtension : "");
    // The generator gets a writable, terminated copy that lives only until this call returns.
    std::vector<char> storedName(stored.begin(), stored.end());
    storedName.push_back('\0');
    getCommandMethord()->printStoredFormat(storedName.data(), records, count);
}

}  // namespace ORLN
