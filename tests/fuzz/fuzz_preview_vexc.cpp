// Any bytes as a VEXC command stream for the preview: the interpreter reads
// them within the model's limits and never past their end.
#include <cstddef>
#include <cstdint>

#include "PreviewModelChecks.h"
#include "preview/Interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ORLN::preview::Document doc;
    ORLN::preview::InterpretOptions options;
    ORLN::preview::interpretVEXC(data, size, options, doc);
    lpsdk_fuzz::checkDocument(doc);
    return 0;
}
