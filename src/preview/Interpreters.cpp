/*
 * Resolves a public language value to its interpreter through a constant table, or to nullptr when
 * no row matches.
 */
#include "LabelPrinterSDK.h"
#include "preview/Interpreter.h"

namespace ORLN {
namespace preview {

namespace {

struct InterpreterRow {
    int language;
    InterpretFn interpret;
};

#define LPSDK_INTERPRETER_ROW(NAME) {LPSDK_LANGUAGE_##NAME, &interpret##NAME},
// Expanded from the same list as the declarations, so the two stay in step.
const InterpreterRow kInterpreters[] = {LPSDK_FOR_EACH_LANGUAGE(LPSDK_INTERPRETER_ROW)};
#undef LPSDK_INTERPRETER_ROW

}  // namespace

InterpretFn findInterpreter(int language) {
    for (const InterpreterRow& row : kInterpreters)
        if (row.language == language) return row.interpret;
    return nullptr;
}

}  // namespace preview
}  // namespace ORLN
