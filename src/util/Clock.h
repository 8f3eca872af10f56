// Time-outs and deadlines on the monotonic clock: a change of the wall clock
// never makes a wait end early or last for ever.
#pragma once

#include <chrono>

namespace ORLN {

class Deadline {
  public:
    using Clock = std::chrono::steady_clock;

    explicit Deadline(unsigned ms) : end_(Clock::now() + std::chrono::milliseconds(ms)) {}

    bool passed() const { return Clock::now() >= end_; }
    // Milliseconds left, 0 once passed (rounded up, so a wait never ends early).
    unsigned remainingMs() const {
        auto left = end_ - Clock::now();
        if (left <= Clock::duration::zero()) return 0;
        return static_cast<unsigned>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    }

  private:
    Clock::time_point end_;
};

// Milliseconds on the monotonic clock since an arbitrary start.
inline unsigned long long monotonicMs() {
    return static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now().time_since_epoch())
                                               .count());
}

// Sleeps ms milliseconds (0: not at all), on through interruptions by signals.
void sleep_ms(unsigned ms);
// Milliseconds of the monotonic clock, truncated to 32 bits (compare
// differences in unsigned arithmetic: the value wraps).
unsigned GetTickCount();

}  // namespace ORLN
