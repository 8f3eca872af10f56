/*
 * Creates a Printer on a connected line, has the assembler of the chosen language fill it, and
 * keeps it until the factory dies or adopts another. Callers get a plain pointer that they must
 * not delete.
 */
#include "languages/FactoryPrinter.h"

#include <string>

#include "languages/LanguageRegistry.h"
#include "log/Log.h"
#include "printer/Printer.h"
#include "transport/Connection.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

FactoryPrinter::~FactoryPrinter() {
    delete printer_;
}

Printer* FactoryPrinter::adopt(Printer* printer) {
    delete printer_;
    printer_ = printer;
    return printer_;
}

Printer* FactoryPrinter::createPrinter(Connection* connection, PrinterLanguage language) {
    LOGV("FactoryPrinter: createPrinter-----in.");
    if (connection == nullptr || connection->getConnectedFlag() == 0) {
        LOGE("FactoryPrinter::createPrinter connection not init");
        throw ExceptionSDK(DEVICE_NOT_INITIALIZED);
    }
    // Stored in the member before the steps that can throw, so the destructor frees it if
    // assembling fails.
    printer_ = new Printer(connection);
    LanguageAssembler assemble = findLanguageAssembler(language);
    if (assemble == nullptr) {
        try {
            // A failure to disconnect is swallowed, or it would replace the language error thrown
            // below.
            connection->disconnect();
        } catch (const ExceptionSDK&) {
            // the language is what the caller must hear about
        }
        throw ExceptionSDK(INVALID_PARAMETER,
                           std::string("the language is not one of ") + languageList());
    }
    assemble(printer_, language);
    LOGV("FactoryPrinter: createPrinter-----out.");
    return printer_;
}

}  // namespace ORLN
