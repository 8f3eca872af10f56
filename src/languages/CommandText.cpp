#include "languages/CommandText.h"

#include <cstdarg>
#include <cstdio>

namespace ORLN {

FormattedCommand::FormattedCommand(const char* templ, ...) {
    va_list args;
    va_start(args, templ);
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(stack_, sizeof(stack_), templ, args);
    va_end(args);
    if (length < 0) {
        length = 0;
        stack_[0] = '\0';
    } else if (static_cast<size_t>(length) >= sizeof(stack_)) {
        heap_.resize(static_cast<size_t>(length));
        std::vsnprintf(&heap_[0], heap_.size() + 1, templ, again);
        data_ = heap_.data();
    }
    va_end(again);
    size_ = static_cast<size_t>(length);
}

}  // namespace ORLN
