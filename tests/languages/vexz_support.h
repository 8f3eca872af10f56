// Helpers shared by the VEXZ tests.
#pragma once

#include <functional>
#include <string>

#include "languages/vexz/CommandMethordVEXZ.h"
#include "util/ExceptionSDK.h"

namespace vexz_test {

// The VEXZ generator without the waits a real tag and a real listing need.
class QuickVEXZ : public ORLN::CommandMethordVEXZ {
  public:
    explicit QuickVEXZ(ORLN::Printer* printer) : ORLN::CommandMethordVEXZ(printer) {
        rfidReadDelayMs_ = 0;
        setReplyLoopLimit(200);
    }
};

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

// A host status reply from its first two lines.
inline std::string hostStatus(const std::string& line1, const std::string& line2) {
    return "\x02" + line1 + "\x03\r\n\x02" + line2 +
           "\x03\r\n\x02"
           "1234,0\x03\r\n";
}

}  // namespace vexz_test
