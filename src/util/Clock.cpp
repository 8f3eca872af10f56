#include "util/Clock.h"

#include <time.h>

namespace ORLN {

void sleep_ms(unsigned ms) {
    if (ms == 0) return;
    if (ms >= 1000) {
        struct timespec whole = {static_cast<time_t>(ms / 1000), 0};
        while (nanosleep(&whole, &whole) != 0) {
        }
    }
    struct timespec rest = {0, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&rest, &rest) != 0) {
    }
}

unsigned GetTickCount() {
    return static_cast<unsigned>(monotonicMs());
}

}  // namespace ORLN
