// A command formatted from a printf template, for the generators that build
// their commands piece by piece. Short commands stay on the stack; a command
// that carries a long name or text is formatted again at its full length on
// the heap, so nothing is ever cut.
#pragma once

#include <cstddef>
#include <string>

namespace ORLN {

class FormattedCommand {
  public:
    explicit FormattedCommand(const char* templ, ...) __attribute__((format(printf, 2, 3)));
    FormattedCommand(const FormattedCommand&) = delete;
    FormattedCommand& operator=(const FormattedCommand&) = delete;

    const char* data() const { return data_; }
    size_t size() const { return size_; }
    std::string str() const { return std::string(data_, size_); }

  private:
    static constexpr size_t kStackSize = 256;
    char stack_[kStackSize];
    std::string heap_;
    const char* data_ = stack_;
    size_t size_ = 0;
};

}  // namespace ORLN
