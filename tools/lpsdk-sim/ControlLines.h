// The control commands of standard input, split into lines. A line is taken
// whole up to kMaxLine bytes; a longer one is refused once, as one line, and
// its rest up to the line end is dropped, so that no piece of it runs as a
// command of its own.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lpsdk_sim {

class ControlLines {
  public:
    static constexpr std::size_t kMaxLine = 4096;

    struct Line {
        std::string text;      // without its line end (and a CR before it)
        bool tooLong = false;  // longer than kMaxLine: text is empty
    };

    // The lines the bytes complete, in order.
    std::vector<Line> feed(const char* data, std::size_t size) {
        std::vector<Line> lines;
        for (std::size_t i = 0; i < size; ++i) {
            const char c = data[i];
            if (c == '\n') {
                lines.push_back(take());
            } else if (dropping_) {
                continue;
            } else if (pending_.size() == kMaxLine) {
                dropping_ = true;
                pending_.clear();
            } else {
                pending_ += c;
            }
        }
        return lines;
    }

    // The input has ended: a last line without its line end, if any.
    std::vector<Line> finish() {
        if (pending_.empty() && !dropping_) return {};
        return {take()};
    }

  private:
    Line take() {
        Line line;
        line.tooLong = dropping_;
        if (!dropping_) {
            line.text = std::move(pending_);
            if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
        }
        pending_.clear();
        dropping_ = false;
        return line;
    }

    std::string pending_;
    bool dropping_ = false;
};

}  // namespace lpsdk_sim
