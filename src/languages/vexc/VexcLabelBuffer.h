// The label a VEXC printer receives in one piece: the generator collects the
// element lines here while the caller composes, and print sends the header,
// the lines and the closing lines in one write. The lines stay until the next
// label is started, so a label can be printed again. A large field (the
// raster of an image) is kept as shared bytes of its own rather than copied
// into the lines; a label holding one is sent as pieces in one gathered write.
//
// Every operation takes the buffer's own lock, so composing, printing and
// changing the label offset from several threads on one handle never tears
// the buffer; an element is appended whole or not at all.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "transport/Connection.h"

namespace ORLN {

// printf-style formatting of one command text, never cut (at most
// VexcLabelBuffer::kMaxLabelBytes long).
std::string vexcFormat(const char* templ, ...) __attribute__((format(printf, 1, 2)));

class VexcLabelBuffer {
  public:
    // Most bytes the element lines and shared fields of one label may take
    // (the raster of a 16000 x 12000 image is 22.9 MiB); an element that would
    // pass it is refused with code 10 and the label keeps what it had.
    static constexpr size_t kMaxLabelBytes = 32u * 1024u * 1024u;

    // Appends the pieces of one element; checks the bound before each piece.
    class Element {
      public:
        // printf-style; the text is formatted straight into the buffer.
        void format(const char* templ, ...) __attribute__((format(printf, 2, 3)));
        // A text known only at run time, as a part of put (null: "(null)",
        // as "%s" writes it).
        struct Run {
            const char* data;
            size_t length;
        };
        static Run run(const char* text) {
            const char* t = text != nullptr ? text : "(null)";
            return Run{t, std::char_traits<char>::length(t)};
        }
        // The parts in order: literals and runs as they are, ints in decimal
        // (as "%d" writes them). Composed on the stack and appended at once;
        // no template is read.
        template <typename... Parts>
        void put(const Parts&... parts) {
            char stack[kPutStackBytes];
            size_t used = 0;
            if ((place(stack, used, parts) && ...)) {
                bytes(stack, used);
                return;
            }
            std::string all;  // a run too long for the stack
            (append(all, parts), ...);
            bytes(all.data(), all.size());
        }
        void bytes(const void* data, size_t length);
        void text(const char* line) { bytes(line, std::char_traits<char>::length(line)); }
        // Bytes that stay where they are: the label keeps a share of them.
        void shared(std::shared_ptr<const std::vector<uint8_t>> data);

      private:
        friend class VexcLabelBuffer;
        static constexpr size_t kPutStackBytes = 256;
        static bool place(char* stack, size_t& used, int value) {
            if (used + 11 > kPutStackBytes) return false;
            used = static_cast<size_t>(
                std::to_chars(stack + used, stack + kPutStackBytes, value).ptr - stack);
            return true;
        }
        template <size_t N>
        static bool place(char* stack, size_t& used, const char (&literal)[N]) {
            if (N - 1 > kPutStackBytes - used) return false;
            std::memcpy(stack + used, literal, N - 1);
            used += N - 1;
            return true;
        }
        static bool place(char* stack, size_t& used, const Run& text) {
            if (text.length > kPutStackBytes - used) return false;
            std::memcpy(stack + used, text.data, text.length);
            used += text.length;
            return true;
        }
        static void append(std::string& all, int value) {
            char digits[12];
            all.append(digits,
                       static_cast<size_t>(
                           std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
        }
        template <size_t N>
        static void append(std::string& all, const char (&literal)[N]) {
            all.append(literal, N - 1);
        }
        static void append(std::string& all, const Run& text) {
            all.append(text.data, text.length);
        }
        explicit Element(VexcLabelBuffer& label) : label_(label), body_(label.body_) {}
        void reserve(size_t more);
        VexcLabelBuffer& label_;
        std::string& body_;
    };

    // Empties the lines and starts a label of `height` at offset 0.
    void start(unsigned height);
    // Runs `compose` with an Element of this label. When it throws (a refused
    // argument, the bound), whatever it appended is taken back and the
    // exception passes on; `operation` names the caller in the bound's log line.
    template <typename Compose>
    void append(const char* operation, Compose&& compose) {
        std::lock_guard<std::mutex> lock(mutex_);
        const size_t mark = body_.size(), sharedMark = shared_.size();
        try {
            Element element(*this);
            compose(element);
        } catch (...) {
            body_.resize(mark);
            dropSharedFrom(sharedMark);
            noteRefusal(operation, mark);
            throw;
        }
    }

    void setOffset(int offset);
    // The header line that goes in front of the lines at the next send.
    void setHeader(const char* header, size_t length);

    // What a print's header needs of the label, read under one lock.
    struct PrintStart {
        int offset;
        unsigned height;
    };
    PrintStart printStart() const;

    // Header, element lines and `closing` as one text in `label` (its
    // storage reused; the lines stay); false, with `label` untouched, when an
    // element keeps a shared field (then the label goes as pieces).
    bool assembleInto(const char* closing, std::string& label) const;
    // Header, element lines, shared fields and `closing` in order, pointing
    // into the buffer: valid until the label changes.
    std::vector<Connection::Piece> pieces(const char* closing) const;
    // The element lines alone.
    std::string lines() const;
    size_t size() const;

  private:
    void noteRefusal(const char* operation, size_t kept) const;
    void dropSharedFrom(size_t count);
    std::vector<Connection::Piece> piecesHeld(const char* closing) const;  // lock held

    // A shared field and where it stands in the lines.
    struct SharedField {
        size_t at;
        std::shared_ptr<const std::vector<uint8_t>> bytes;
    };

    mutable std::mutex mutex_;
    std::string header_;
    std::string body_;
    std::vector<SharedField> shared_;
    size_t sharedBytes_ = 0;
    int offset_ = 0;
    unsigned height_ = 0;
};

}  // namespace ORLN
