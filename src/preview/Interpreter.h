// One interpreter per printer language: it reads a command stream of the kind
// this SDK writes and appends the labels it prints to a Document. The bytes
// are untrusted: an interpreter never reads past size, keeps its memory
// bounded by the limits of LabelModel.h and stops with Document::error set
// when a command cannot be read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "preview/LabelModel.h"
#include "util/LanguageTable.h"

namespace ORLN {
namespace preview {

using InterpretFn = void (*)(const std::uint8_t* data, std::size_t size,
                             const InterpretOptions& options, Document& out);

// One interpreter per row of the language table (util/LanguageTable.h):
// preview::interpret<NAME>, defined in preview/<name>/.
#define LPSDK_DECLARE_INTERPRETER(NAME)                              \
    void interpret##NAME(const std::uint8_t* data, std::size_t size, \
                         const InterpretOptions& options, Document& out);
LPSDK_FOR_EACH_LANGUAGE(LPSDK_DECLARE_INTERPRETER)
#undef LPSDK_DECLARE_INTERPRETER

// The interpreter of a language's public value (LANGUAGE_VEXZ ...), or nullptr.
InterpretFn findInterpreter(int language);

}  // namespace preview
}  // namespace ORLN
