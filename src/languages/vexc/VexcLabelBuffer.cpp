/*
 * Collects one label as text lines plus large shared fields and gives it back as a single text or
 * as a list of pieces. An Element writes to body_ and shared_ while append holds the lock;
 * LabelFull, thrown when the bound would be passed, makes append roll back and noteRefusal turn it
 * into an SDK error. Each shared field records its offset in body_, which is how piecesHeld
 * restores the order.
 */
#include "languages/vexc/VexcLabelBuffer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "languages/CommandText.h"
#include "log/Log.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

// Thrown inside an append when the label would pass its bound.
struct LabelFull {};

}  // namespace

// Compares by subtraction so that no sum can overflow; the first test keeps kMaxLabelBytes - more
// from wrapping. With 33554430 bytes held, 2 more fit and 3 throw.
void VexcLabelBuffer::Element::reserve(size_t more) {
    const size_t held = body_.size() + label_.sharedBytes_;
    if (more > kMaxLabelBytes || held > kMaxLabelBytes - more) throw LabelFull();
}

void VexcLabelBuffer::Element::shared(std::shared_ptr<const std::vector<uint8_t>> data) {
    if (!data || data->empty()) return;
    reserve(data->size());
    label_.sharedBytes_ += data->size();
    // The current end of the lines marks where the field belongs among them.
    label_.shared_.push_back(SharedField{body_.size(), std::move(data)});
}

// Takes each field's size off sharedBytes_ as it goes, so the total keeps matching the list.
void VexcLabelBuffer::dropSharedFrom(size_t count) {
    while (shared_.size() > count) {
        sharedBytes_ -= shared_.back().bytes->size();
        shared_.pop_back();
    }
}

std::string vexcFormat(const char* templ, ...) {
    std::string text;
    va_list args;
    va_start(args, templ);
    bool fits = command_vappend(text, VexcLabelBuffer::kMaxLabelBytes, templ, args);
    va_end(args);
    if (!fits) {
        LOGE("vexcFormat command longer than", VexcLabelBuffer::kMaxLabelBytes, "bytes refused");
        // There is no label to roll back here, so this throws the SDK error directly and not
        // LabelFull.
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    return text;
}

void VexcLabelBuffer::Element::format(const char* templ, ...) {
    va_list args;
    va_start(args, templ);
    bool fits = command_vappend(body_, kMaxLabelBytes, templ, args);
    va_end(args);
    if (!fits) throw LabelFull();
}

void VexcLabelBuffer::Element::bytes(const void* data, size_t length) {
    if (length == 0) return;
    reserve(length);
    body_.append(static_cast<const char*>(data), length);
}

// Call this only from inside a catch handler: the bare throw raises the current exception again to
// learn its type, and with none active the program would terminate. When it returns, append
// rethrows the original.
void VexcLabelBuffer::noteRefusal(const char* operation, size_t kept) const {
    try {
        throw;
    } catch (const LabelFull&) {
        LOGE(operation, "label larger than", kMaxLabelBytes, "bytes, element refused, kept", kept,
             "bytes");
        throw ExceptionSDK(INSUFFICIENT_BUFFER);
    } catch (...) {
        // Any other failure passes on unchanged.
    }
}

void VexcLabelBuffer::start(unsigned height) {
    std::lock_guard<std::mutex> lock(mutex_);
    body_.clear();
    dropSharedFrom(0);
    header_.clear();
    // An offset set before start is lost, so setOffset has to follow it.
    offset_ = 0;
    height_ = height;
}

void VexcLabelBuffer::setOffset(int offset) {
    std::lock_guard<std::mutex> lock(mutex_);
    offset_ = offset;
}

void VexcLabelBuffer::setHeader(const char* header, size_t length) {
    std::lock_guard<std::mutex> lock(mutex_);
    header_.assign(header, length);
}

VexcLabelBuffer::PrintStart VexcLabelBuffer::printStart() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return PrintStart{offset_, height_};
}

// Splits the lines at each shared field. With lines "AAAABB" and a field at 4 the pieces are
// header, "AAAA", the field, "BB", closing. That is two per field plus three, the reserved count.
std::vector<Connection::Piece> VexcLabelBuffer::piecesHeld(const char* closing) const {
    std::vector<Connection::Piece> out;
    out.reserve(2 * shared_.size() + 3);
    out.push_back({header_.data(), header_.size()});
    size_t from = 0;
    for (const SharedField& field : shared_) {
        out.push_back({body_.data() + from, field.at - from});
        out.push_back({reinterpret_cast<const char*>(field.bytes->data()), field.bytes->size()});
        from = field.at;
    }
    out.push_back({body_.data() + from, body_.size() - from});
    out.push_back({closing ? closing : "", closing ? std::strlen(closing) : 0});
    return out;
}

std::vector<Connection::Piece> VexcLabelBuffer::pieces(const char* closing) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return piecesHeld(closing);
}

bool VexcLabelBuffer::assembleInto(const char* closing, std::string& label) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Tested before label is touched, so a false result leaves the caller's text as it was.
    if (!shared_.empty()) return false;
    const size_t tail = closing ? std::strlen(closing) : 0;
    label.clear();
    label.reserve(header_.size() + body_.size() + tail);
    label += header_;
    label += body_;
    label.append(closing ? closing : "", tail);
    return true;
}

std::string VexcLabelBuffer::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string all;
    std::vector<Connection::Piece> parts = piecesHeld(nullptr);
    // Starts at 1 to skip the header piece. It uses piecesHeld because pieces would lock mutex_ a
    // second time, and that mutex is not recursive.
    for (size_t i = 1; i < parts.size(); ++i) all.append(parts[i].data, parts[i].length);
    return all;
}

size_t VexcLabelBuffer::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Leaves out the header, which does not count towards the bound.
    return body_.size() + sharedBytes_;
}

}  // namespace ORLN
