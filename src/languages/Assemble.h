// Builds one language's generator and six facades into a Printer, in the fixed
// order: generator, query, label editor, control, format, image and font,
// configure. Each language's assembler (languages/<name>/Assemble<NAME>.cpp)
// is one call of this template with its seven classes.
#pragma once

#include <memory>

#include "languages/CommandMethord.h"
#include "printer/ImageAndFont.h"
#include "printer/LabelEdit.h"
#include "printer/LabelFormat.h"
#include "printer/Printer.h"
#include "printer/PrinterConfigure.h"
#include "printer/PrinterControl.h"
#include "printer/PrinterQuery.h"

namespace ORLN {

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

}  // namespace ORLN
