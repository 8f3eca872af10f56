// Helpers shared by the VEXE tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "languages/vexe/CommandMethordVEXE.h"
#include "util/ExceptionSDK.h"

namespace vexe_test {

// The VEXE generator with a short reply loop, for listings that stop early.
class QuickVEXE : public ORLN::CommandMethordVEXE {
  public:
    explicit QuickVEXE(ORLN::Printer* printer) : ORLN::CommandMethordVEXE(printer) {
        setReplyLoopLimit(200);
    }
};

// What an operation ended with: its result, or the code it threw.
struct Outcome {
    int result = 0;
    int thrown = 0;
    bool operator==(const Outcome& o) const { return result == o.result && thrown == o.thrown; }
};
inline Outcome run(const std::function<int()>& call) {
    Outcome outcome;
    try {
        outcome.result = call();
    } catch (const ORLN::ExceptionSDK& e) {
        outcome.thrown = e.GetErrorCode();
    }
    return outcome;
}
inline std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "{result " << o.result << ", thrown " << o.thrown << "}";
}

inline Outcome returned(int result) {
    return {result, 0};
}
inline Outcome threw(int code) {
    return {0, code};
}

inline unsigned char* bytes(const char* s) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(s));
}
inline char* chars(const char* s) {
    return const_cast<char*>(s);
}

using Writes = std::vector<std::string>;

}  // namespace vexe_test
