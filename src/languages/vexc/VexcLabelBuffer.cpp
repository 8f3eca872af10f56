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

void VexcLabelBuffer::Element::reserve(size_t more) {
    if (more > kMaxLabelBytes || body_.size() > kMaxLabelBytes - more) throw LabelFull();
}

std::string vexcFormat(const char* templ, ...) {
    std::string text;
    va_list args;
    va_start(args, templ);
    bool fits = command_vappend(text, VexcLabelBuffer::kMaxLabelBytes, templ, args);
    va_end(args);
    if (!fits) {
        LOGE("vexcFormat command longer than", VexcLabelBuffer::kMaxLabelBytes, "bytes refused");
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
    header_.clear();
    offset_ = 0;
    height_ = height;
    quantity_ = 1;
}

void VexcLabelBuffer::setOffset(int offset) {
    std::lock_guard<std::mutex> lock(mutex_);
    offset_ = offset;
}

int VexcLabelBuffer::offset() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return offset_;
}

unsigned VexcLabelBuffer::height() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return height_;
}

void VexcLabelBuffer::setQuantity(unsigned quantity) {
    std::lock_guard<std::mutex> lock(mutex_);
    quantity_ = quantity;
}

unsigned VexcLabelBuffer::quantity() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return quantity_;
}

void VexcLabelBuffer::setHeader(std::string header) {
    std::lock_guard<std::mutex> lock(mutex_);
    header_ = std::move(header);
}

std::string VexcLabelBuffer::assemble(const char* closing) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t tail = closing ? std::strlen(closing) : 0;
    std::string label;
    label.reserve(header_.size() + body_.size() + tail);
    label += header_;
    label += body_;
    label.append(closing ? closing : "", tail);
    return label;
}

std::string VexcLabelBuffer::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return body_;
}

size_t VexcLabelBuffer::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return body_.size();
}

}  // namespace ORLN
