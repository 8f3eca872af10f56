// Builds one language's generator and six facades into a Printer, in the fixed
// order: generator, query, label editor, control, format, image and font,
// configure. Each language's assembler (languages/<name>/Assemble<NAME>.cpp)
// is one call of this template with its generator and the facades it varies,
// in any order; every facade it does not name is the shared one:
//   query      PrinterQueryForwarding      label editor  LabelEdit
//   control    PrinterControlForwarding    format        LabelFormat
//   image/font ImageAndFont                configure     PrinterConfigureForwarding
#pragma once

#include <memory>
#include <type_traits>

#include "printer/CommandMethord.h"
#include "printer/ImageAndFont.h"
#include "printer/LabelEdit.h"
#include "printer/LabelFormat.h"
#include "printer/Printer.h"
#include "printer/PrinterConfigureForwarding.h"
#include "printer/PrinterControlForwarding.h"
#include "printer/PrinterQueryForwarding.h"

namespace ORLN {

namespace assembly {

// The first of `Parts` that derives from `Facade`, else `Shared`.
template <typename Facade, typename Shared, typename... Parts>
struct PartFor {
    using type = Shared;
};
template <typename Facade, typename Shared, typename First, typename... Rest>
struct PartFor<Facade, Shared, First, Rest...> {
    using type = std::conditional_t<std::is_base_of<Facade, First>::value, First,
                                    typename PartFor<Facade, Shared, Rest...>::type>;
};

// How many of the six facades `Part` derives from.
template <typename Part>
constexpr int facadesOf() {
    return std::is_base_of<PrinterQuery, Part>::value + std::is_base_of<LabelEdit, Part>::value +
           std::is_base_of<PrinterControl, Part>::value +
           std::is_base_of<LabelFormat, Part>::value + std::is_base_of<ImageAndFont, Part>::value +
           std::is_base_of<PrinterConfigure, Part>::value;
}

// How many of `Parts` derive from `Facade`.
template <typename Facade, typename... Parts>
constexpr int partsFor() {
    return (0 + ... + int(std::is_base_of<Facade, Parts>::value));
}

template <typename Facade, typename Shared, typename... Parts>
using Part = typename PartFor<Facade, Shared, Parts...>::type;

}  // namespace assembly

template <typename Generator, typename... Parts>
void assemble(Printer* printer, PrinterLanguage language) {
    static_assert(std::is_base_of<CommandMethord, Generator>::value,
                  "the first class is the language's generator");
    static_assert((true && ... && (assembly::facadesOf<Parts>() == 1)),
                  "each further class is one facade of the language");
    static_assert(assembly::partsFor<PrinterQuery, Parts...>() <= 1 &&
                      assembly::partsFor<LabelEdit, Parts...>() <= 1 &&
                      assembly::partsFor<PrinterControl, Parts...>() <= 1 &&
                      assembly::partsFor<LabelFormat, Parts...>() <= 1 &&
                      assembly::partsFor<ImageAndFont, Parts...>() <= 1 &&
                      assembly::partsFor<PrinterConfigure, Parts...>() <= 1,
                  "a language names each facade at most once");
    using Query = assembly::Part<PrinterQuery, PrinterQueryForwarding, Parts...>;
    using Edit = assembly::Part<LabelEdit, LabelEdit, Parts...>;
    using Control = assembly::Part<PrinterControl, PrinterControlForwarding, Parts...>;
    using Format = assembly::Part<LabelFormat, LabelFormat, Parts...>;
    using ImageFont = assembly::Part<ImageAndFont, ImageAndFont, Parts...>;
    using Configure = assembly::Part<PrinterConfigure, PrinterConfigureForwarding, Parts...>;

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
