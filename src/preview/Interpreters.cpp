#include "languages/LanguageRegistry.h"
#include "preview/Interpreter.h"

namespace ORLN {
namespace preview {

InterpretFn findInterpreter(int language) {
    const LanguageInfo* row = findLanguage(language);
    return row ? row->interpret : nullptr;
}

}  // namespace preview
}  // namespace ORLN
