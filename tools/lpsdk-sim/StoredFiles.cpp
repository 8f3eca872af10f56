/*
 * Files live in one flat list searched from the front, and kind and name together identify an
 * entry, so an image and a font may share a name. Storing replaces an entry in place or appends a
 * new one, and deleting matches names by pattern. Both report what they did as events in Output,
 * while looking up changes nothing.
 */
#include "StoredFiles.h"

namespace lpsdk_sim {

namespace {

const char* kindName(StoredFile::Kind kind) {
    switch (kind) {
        case StoredFile::Kind::Image:
            return "image";
        case StoredFile::Kind::Font:
            return "font";
        default:
            return "format";
    }
}

// Only a leading star is a wildcard: "*.PCX" leaves the tail ".PCX" and is compared
// case-sensitively with the end of the name, while "A*" matches just a file named "A*".
bool matches(const std::string& pattern, const std::string& name) {
    if (pattern == "*" || pattern == "*.*") return true;
    if (pattern.size() > 1 && pattern[0] == '*') {
        std::string tail = pattern.substr(1);
        return name.size() >= tail.size() &&
               name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    }
    return pattern == name;
}

}  // namespace

bool storeFile(State& state, Output& out, StoredFile::Kind kind, const std::string& name,
               std::string bytes) {
    long replaced = 0;
    StoredFile* old = nullptr;
    for (StoredFile& f : state.files)
        if (f.kind == kind && f.name == name) {
            old = &f;
            replaced = static_cast<long>(f.bytes.size());
        }
    long size = static_cast<long>(bytes.size());
    // The bytes of the file being replaced are credited first: with 900 of 1000 used, 350 bytes
    // replacing 300 give 950 and fit. A refusal leaves the old file untouched.
    if (state.memoryUsed() - replaced + size > state.memoryTotal) {
        out.events.push_back(std::string("not stored, memory full: ") + kindName(kind) + " " +
                             name + " (" + std::to_string(size) + " bytes)");
        return false;
    }
    if (old) {
        old->bytes = std::move(bytes);
    } else {
        StoredFile f;
        f.kind = kind;
        f.name = name;
        f.bytes = std::move(bytes);
        state.files.push_back(std::move(f));
    }
    out.events.push_back(std::string("stored ") + kindName(kind) + " " + name + " (" +
                         std::to_string(size) + " bytes)");
    return true;
}

int deleteFiles(State& state, Output& out, StoredFile::Kind kind, bool anyKind,
                const std::string& pattern) {
    int deleted = 0;
    for (auto it = state.files.begin(); it != state.files.end();) {
        if ((anyKind || it->kind == kind) && matches(pattern, it->name)) {
            // The event reads the entry's name, so it must come before the erase.
            out.events.push_back(std::string("deleted ") + kindName(it->kind) + " " + it->name);
            it = state.files.erase(it);
            ++deleted;
        } else {
            ++it;
        }
    }
    return deleted;
}

const StoredFile* findFile(const State& state, StoredFile::Kind kind, const std::string& name) {
    for (const StoredFile& f : state.files)
        if (f.kind == kind && f.name == name) return &f;
    return nullptr;
}

}  // namespace lpsdk_sim
