// One interpreter per printer language: it reads a command stream of the kind
// this SDK writes and appends the labels it prints to a Document. The bytes
// are untrusted: an interpreter never reads past size, keeps its memory
// bounded by the limits of LabelModel.h and stops with Document::error set
// when a command cannot be read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "preview/LabelModel.h"

namespace ORLN {
namespace preview {

using InterpretFn = void (*)(const std::uint8_t* data, std::size_t size,
                             const InterpretOptions& options, Document& out);

void interpretVEXZ(const std::uint8_t* data, std::size_t size, const InterpretOptions& options,
                   Document& out);
void interpretVEXE(const std::uint8_t* data, std::size_t size, const InterpretOptions& options,
                   Document& out);
void interpretVEXC(const std::uint8_t* data, std::size_t size, const InterpretOptions& options,
                   Document& out);
void interpretVEXT(const std::uint8_t* data, std::size_t size, const InterpretOptions& options,
                   Document& out);
void interpretVEXA(const std::uint8_t* data, std::size_t size, const InterpretOptions& options,
                   Document& out);

// The interpreter of a language number (LANGUAGE_VEXZ ...), or nullptr.
InterpretFn findInterpreter(int language);

}  // namespace preview
}  // namespace ORLN
