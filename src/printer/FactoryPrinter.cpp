#include "printer/FactoryPrinter.h"

#include <memory>

#include "languages/CommandMethord.h"
#include "languages/vexc/CommandMethordVEXC.h"
#include "languages/vexc/ImageAndFontVEXC.h"
#include "languages/vexc/LabelEditVEXC.h"
#include "languages/vexc/LabelFormatVEXC.h"
#include "languages/vexc/PrinterConfigureVEXC.h"
#include "languages/vexc/PrinterControlVEXC.h"
#include "languages/vexc/PrinterQueryVEXC.h"
#include "languages/vexz/CommandMethordVEXZ.h"
#include "languages/vexz/ImageAndFontVEXZ.h"
#include "languages/vexz/LabelEditVEXZ.h"
#include "languages/vexz/LabelFormatVEXZ.h"
#include "languages/vexz/PrinterConfigureVEXZ.h"
#include "languages/vexz/PrinterControlVEXZ.h"
#include "languages/vexz/PrinterQueryVEXZ.h"
#include "log/Log.h"
#include "printer/ImageAndFont.h"
#include "printer/LabelEdit.h"
#include "printer/LabelFormat.h"
#include "printer/Printer.h"
#include "printer/PrinterConfigure.h"
#include "printer/PrinterControl.h"
#include "printer/PrinterQuery.h"
#include "transport/Connection.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

// Builds one language's generator and facades in the fixed order: generator,
// query, label editor, control, format, image and font, configure.
template <typename Generator, typename Query, typename Edit, typename Control, typename Format,
          typename ImageFont, typename Configure>
void assemble(Printer* printer, PrinterLanguage language) {
    std::unique_ptr<CommandMethord> generator(new Generator(printer));
    std::unique_ptr<PrinterQuery> query(new Query(printer, language));
    std::unique_ptr<LabelEdit> edit(new Edit(printer, language));
    std::unique_ptr<PrinterControl> control(new Control(printer, language));
    std::unique_ptr<LabelFormat> format(new Format(printer, language));
    std::unique_ptr<ImageAndFont> imageFont(new ImageFont(printer, language));
    std::unique_ptr<PrinterConfigure> configure(new Configure(printer, language));
    printer->setPrinterParts(query.release(), edit.release(), control.release(), format.release(),
                             configure.release(), imageFont.release());
    printer->setCommandMethord(generator.release());
}

}  // namespace

FactoryPrinter::~FactoryPrinter() {
    delete printer_;
}

// Frees the Printer held so far, so pointers to it obtained earlier must no longer be used.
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
    printer_ = new Printer(connection);
    switch (language) {
        case LANGUAGE_VEXZ:
            assemble<CommandMethordVEXZ, PrinterQueryVEXZ, LabelEditVEXZ, PrinterControlVEXZ,
                     LabelFormatVEXZ, ImageAndFontVEXZ, PrinterConfigureVEXZ>(printer_, language);
            break;
        case LANGUAGE_VEXC:
            assemble<CommandMethordVEXC, PrinterQueryVEXC, LabelEditVEXC, PrinterControlVEXC,
                     LabelFormatVEXC, ImageAndFontVEXC, PrinterConfigureVEXC>(printer_, language);
            break;
        default:
            connection->disconnect();
            throw ExceptionSDK(INVALID_PARAMETER);
    }
    LOGV("FactoryPrinter: createPrinter-----out.");
    return printer_;
}

}  // namespace ORLN
