// Storing and deleting the files a client sends, for every answerer: the
// printer's storage is State::files, bounded by State::memoryTotal.
#pragma once

#include <string>

#include "LanguageSim.h"

namespace lpsdk_sim {

// Stores (or replaces) a file of that kind and name. False, with an event,
// when it does not fit in the memory left.
bool storeFile(State& state, Output& out, StoredFile::Kind kind, const std::string& name,
               std::string bytes);

// Deletes the files of that kind whose name matches `pattern` ("*" and "*.*"
// match every name, "*.EXT" every name ending in .EXT, anything else the name
// itself); all kinds when `anyKind`. Returns the number deleted, with an event
// per file.
int deleteFiles(State& state, Output& out, StoredFile::Kind kind, bool anyKind,
                const std::string& pattern);

// The stored file of that kind and name, or nullptr.
const StoredFile* findFile(const State& state, StoredFile::Kind kind, const std::string& name);

}  // namespace lpsdk_sim
