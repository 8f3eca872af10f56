/*
 * Finds the function for a printer language by searching one constant table. A number without a
 * row gives nullptr, so callers must test the result before calling it.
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

const InterpreterRow kInterpreters[] = {
    {LANGUAGE_VEXZ, interpretVEXZ}, {LANGUAGE_VEXE, interpretVEXE}, {LANGUAGE_VEXC, interpretVEXC},
    {LANGUAGE_VEXT, interpretVEXT}, {LANGUAGE_VEXA, interpretVEXA},
};

}  // namespace

InterpretFn findInterpreter(int language) {
    for (const InterpreterRow& row : kInterpreters)
        if (row.language == language) return row.interpret;
    return nullptr;
}

}  // namespace preview
}  // namespace ORLN
