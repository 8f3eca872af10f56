// Helpers shared by the VEXT tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "languages/vext/CommandMethordVEXT.h"
#include "util/ExceptionSDK.h"

namespace vext_test {

using Writes = std::vector<std::string>;

// The code an operation throws, or 0.
inline int codeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const ORLN::ExceptionSDK& e) {
        return e.GetErrorCode();
    }
    return 0;
}

inline unsigned char* bytes(const char* s) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(s));
}
inline char* chars(const char* s) {
    return const_cast<char*>(s);
}

// A status reply: STX, the four status bytes, ETX.
inline std::string statusReply(const std::string& four) {
    return "\x02" + four + "\x03";
}

// A file list: each name ended by CR, the list by 0x1A.
inline std::string fileList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += name + "\r";
    return list + "\x1a";
}

}  // namespace vext_test
