/*
 * Composes labels for the line-language interpreters. Fields are parsed into bounded numbers, add
 * puts elements into a buffer, and print copies that buffer into the document as a Label. Buffered
 * elements, printed copies and stored pictures all draw on one budget that is never refunded, so
 * replaying content cannot grow the model without limit. Errors are thrown as StreamFault, so
 * calls must run under interpretGuarded. finish belongs after the last command, to keep a label
 * that was composed but not printed.
 */
#include "preview/LineInterpreter.h"

#include <algorithm>
#include <utility>

#include "imaging/PcxDecode.h"

namespace ORLN {
namespace preview {

namespace {

size_t elementCost(const Element& element) {
    size_t payload = 0;
    if (auto* t = std::get_if<TextElement>(&element)) payload = t->text.size() + t->font.size();
    if (auto* b = std::get_if<BarcodeElement>(&element)) payload = b->data.size();
    if (auto* g = std::get_if<GraphicElement>(&element)) payload = g->bits.size();
    return sizeof(Element) + payload;
}

}  // namespace

void streamFault(StreamError error, std::string text) {
    throw StreamFault{error, std::move(text)};
}

// On failure value keeps its old content. A lone sign, an empty span or a tenth digit fails; the
// digit limit also keeps v far from overflow.
bool parseNumber(Span s, long long& value) {
    bool negative = false;
    const uint8_t* p = s.begin;
    if (p < s.end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    if (p == s.end || s.end - p > 9) return false;
    long long v = 0;
    for (; p < s.end; ++p) {
        if (!isDigit(*p)) return false;
        v = v * 10 + (*p - '0');
    }
    value = negative ? -v : v;
    return true;
}

std::string shown(Span s) {
    std::string out;
    for (const uint8_t* p = s.begin; p < s.end && out.size() < 20; ++p)
        out.push_back(*p >= 0x20 && *p < 0x7F ? char(*p) : '.');
    return out;
}

LineInterpreter::LineInterpreter(const InterpretOptions& options, size_t inputSize,
                                 Document& document)
    : document_(document),
      dpi_(options.dpi > 0 && options.dpi <= 2400 ? options.dpi : 203),
      budget_((size_t(64) << 20) + 16 * inputSize) {}

void LineInterpreter::missing(const char* command, const std::string& what) const {
    streamFault(lineCut_ ? StreamError::Truncated : StreamError::BadArgument,
                std::string(command) + ": " + what);
}

long long LineInterpreter::number(Span field, const char* command, const char* what, long long low,
                                  long long high) const {
    long long value = 0;
    if (!parseNumber(field, value))
        streamFault(StreamError::BadArgument, std::string(command) + ": " + what + " \"" +
                                                  shown(field) + "\" is not a number");
    if (value < low || value > high)
        streamFault(StreamError::BadArgument,
                    std::string(command) + ": " + what + " " + std::to_string(value) +
                        " is outside " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

int LineInterpreter::coordinate(Span field, const char* command, const char* what,
                                int origin) const {
    // The accepted range is shifted so that the sum with origin stays within the limit: an origin
    // of 100 allows a field of at most 16777116.
    return static_cast<int>(
        number(field, command, what, -kMaxCoordinate - origin, kMaxCoordinate - origin) + origin);
}

int LineInterpreter::dots(Span field, const char* command, const char* what, int low,
                          int limit) const {
    // Reads with a wide upper bound first, so that an oversized value is reported as TooLarge and
    // not as BadArgument.
    long long value = number(field, command, what, low, 999999999);
    if (value > limit) tooLarge(command, what, value);
    return static_cast<int>(value);
}

void LineInterpreter::tooLarge(const char* command, const std::string& what,
                               long long value) const {
    streamFault(StreamError::TooLarge, std::string(command) + ": " + what + " " +
                                           std::to_string(value) + " dots is above the limit of " +
                                           std::to_string(kMaxLabelDots));
}

void LineInterpreter::setCell(TextElement& t, long long width, long long height,
                              long long horizontal, long long vertical, bool scaled,
                              const char* command) const {
    width *= std::max(1LL, horizontal);
    height *= std::max(1LL, vertical);
    if (scaled) {
        // Multiplies before dividing to keep precision: width 8 doubled at 600 dpi is 16 * 600 /
        // 203 = 47. The floor of 1 stops a small cell from vanishing at low resolutions.
        width = std::max(1LL, width * dpi_ / 203);
        height = std::max(1LL, height * dpi_ / 203);
    }
    if (width > kMaxLabelDots) tooLarge(command, "a character cell width of", width);
    if (height > kMaxLabelDots) tooLarge(command, "a character cell height of", height);
    t.cellWidth = static_cast<int>(width);
    t.cellHeight = static_cast<int>(height);
}

// Both limits are tested before the buffer changes, so a refused element leaves it as it was.
void LineInterpreter::add(Element element, const char* command) {
    if (buffer_.size() >= kMaxElementsPerLabel)
        streamFault(StreamError::TooLarge, std::string(command) + ": more than " +
                                               std::to_string(kMaxElementsPerLabel) +
                                               " elements on one label");
    size_t cost = elementCost(element);
    spend(cost, command);
    bufferCost_ += cost;
    buffer_.push_back(std::move(element));
    changed_ = true;
}

// The spent budget is not given back, and changed_ keeps its value.
void LineInterpreter::clearBuffer() {
    buffer_.clear();
    bufferCost_ = 0;
}

void LineInterpreter::print(long long labels, long long copies, int width, int height,
                            const char* command) {
    if (labels <= 0) return;
    // Copies below 1 count as 1. Three labels of two copies become one Label with copies = 6.
    long long total = labels * std::max(1LL, copies);
    if (total > 2147483647LL)
        streamFault(StreamError::TooLarge, std::string(command) + ": " + std::to_string(total) +
                                               " copies is above the limit of 2147483647");
    if (document_.labels.size() >= kMaxLabels)
        streamFault(StreamError::TooLarge, std::string(command) + ": more than " +
                                               std::to_string(kMaxLabels) +
                                               " labels in one stream");
    // Printing duplicates the whole buffer, so its full cost is charged again, before the copy is
    // made.
    spend(bufferCost_ + sizeof(Label), command);
    Label label;
    label.width = width;
    label.height = height;
    label.copies = static_cast<int>(total);
    // A copy, since the buffer outlives the print and a later print may repeat or extend it.
    label.elements = buffer_;
    document_.labels.push_back(std::move(label));
    changed_ = false;
}

void LineInterpreter::finish(int width, int height) {
    // The empty test matters because clearBuffer leaves changed_ set; without it, a cleared buffer
    // would add a blank label.
    if (changed_ && !buffer_.empty()) print(1, 1, width, height, "the end of the stream");
}

void LineInterpreter::spend(size_t bytes, const char* command) {
    // Compared before subtracting, because the unsigned budget would wrap around to a huge value.
    if (bytes > budget_)
        streamFault(StreamError::TooLarge,
                    std::string(command) +
                        ": the labels and recalled forms of this stream are above the limit of "
                        "64 MiB plus 16 bytes per byte of the stream");
    budget_ -= bytes;
}

bool LineInterpreter::storePcx(const std::string& name, const uint8_t* data, size_t size) {
    PcxImage image;
    PcxStatus status = decodeMonochromePcx(data, size, kMaxLabelDots, image);
    // A picture whose data ends early is still stored, with what the decoder returned. Other
    // failures also remove an older picture of that name, so a later recall cannot show it.
    if (status != PcxStatus::Ok && status != PcxStatus::Truncated) {
        stored_.erase(name);
        return false;
    }
    // Charged before the map is touched, so a refusal leaves the earlier entry in place. Replacing
    // a picture does not refund the old one.
    spend(image.bits.size(), "stored picture");
    GraphicElement& g = stored_[name];
    g.width = image.width;
    g.height = image.height;
    g.bits = std::move(image.bits);
    return true;
}

bool LineInterpreter::placeStored(const std::string& name, int x, int y, const char* command) {
    auto found = stored_.find(name);
    if (found == stored_.end()) return false;
    // Works on a copy, so the stored picture can be placed again elsewhere; add charges its bytes
    // for each placement.
    GraphicElement g = found->second;
    g.x = x;
    g.y = y;
    add(std::move(g), command);
    return true;
}

void LineInterpreter::forgetStored(const std::string& name) {
    // Because of this wildcard, a picture stored under the name "*" cannot be forgotten alone.
    if (name == "*")
        stored_.clear();
    else
        stored_.erase(name);
}

}  // namespace preview
}  // namespace ORLN
