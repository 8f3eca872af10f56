/*
 * Keeps numbered 16-bit registers as text in the State's settings and answers read requests from
 * them. Reads and writes of bit fields both go through word(), which falls back to the factory
 * value while nothing is stored. The class holds no data of its own, so whatever a write changes
 * is visible to the next request that uses the same State.
 */
#include "RegisterFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lpsdk_sim {

namespace {

// Reads, writes and restoreDefaults depend on this one spelling: 0x0F gives "eep 0x0F".
std::string keyOf(unsigned number) {
    char key[16];
    std::snprintf(key, sizeof key, "eep 0x%02X", number & 0xFFFFu);
    return key;
}

// Bits 4 to 7 give ((1 << 4) - 1) << 4 = 0xF0. Callers check first <= last <= 15 beforehand, which
// keeps the shift within the width of unsigned.
unsigned mask(unsigned first, unsigned last) {
    return ((1u << (last - first + 1)) - 1u) << first;
}

// The factory value of a register: a 4 in/s gap-media printer with tear-off
// finish and a gap sensor, 240-dot labels, at the simulator's resolution.
unsigned factory(const State& state, unsigned number) {
    switch (number) {
        case reg::kSpeed:
            // Equals millimetresPerSecond(4): (1016 + 5) / 10 = 102.
            return 102;
        case reg::kDensity:
            return 8;
        case reg::kDotsPerMm: {
            long dpi = std::strtol(state.setting("dpi", "203").c_str(), nullptr, 10);
            if (dpi < 25 || dpi > 6400) dpi = 203;
            // Dots per inch over 25.4, rounded: 203 gives 2157 / 254 = 8 and 300 gives 3127 / 254
            // = 12. The upper limit of 6400 gives 252, which still fits the 8-bit field.
            return static_cast<unsigned>((dpi * 10 + 127) / 254);
        }
        case reg::kGapLength:
        case reg::kContinuousLength:
            return 240;
        case reg::kMedia:
            // Finish 1 (tear) in bits 4-7 and media 2 (gap) in bits 0-2.
            return 0x12;
        case reg::kSensor:
            return 1;
        default:
            return 0;
    }
}

// "0x1C", "1C" and "12" all name a register in hexadecimal; the bit numbers
// are decimal.
bool parseNumber(const std::string& text, int base, unsigned* value) {
    // Eight digits, even hexadecimal ones, fit in 32 bits, so the conversion cannot overflow.
    if (text.empty() || text.size() > 8) return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str(), &end, base);
    if (end == text.c_str() || *end != '\0' || text[0] == '-' || text[0] == '+') return false;
    *value = static_cast<unsigned>(v);
    return true;
}

std::string hexText(const std::string& text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return text.substr(2);
    return text;
}

}  // namespace

unsigned RegisterFile::word(const State& state, unsigned number) {
    std::string value = state.setting(keyOf(number));
    if (value.empty()) return factory(state, number);
    // Base 0 follows the "0x" prefix that write() stores.
    return static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 0)) & 0xFFFFu;
}

unsigned RegisterFile::read(const State& state, unsigned number, unsigned first, unsigned last) {
    if (first > last || last > 15) return 0;
    // Bits 4 to 7 of the factory media word: 0x12 & 0xF0 = 0x10, shifted down to 1.
    return (word(state, number) & mask(first, last)) >> first;
}

void RegisterFile::write(State& state, unsigned number, unsigned first, unsigned last,
                         unsigned value) {
    if (first > last || last > 15) return;
    unsigned m = mask(first, last);
    // Bits outside the field are kept, so the first write to a register also stores its factory
    // bits: media 1 in bits 0-2 turns 0x12 into 0x11. Value bits beyond the field are cut off.
    unsigned w = (word(state, number) & ~m) | ((value << first) & m);
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", w);
    state.setSetting(keyOf(number), text);
}

void RegisterFile::restoreDefaults(State& state) {
    const std::string prefix = "eep ";
    auto& s = state.settings;
    // Only register keys go; other settings stay, among them "dpi", from which the dots per
    // millimetre are derived.
    for (auto it = s.begin(); it != s.end();)
        it = it->first.compare(0, prefix.size(), prefix) == 0 ? s.erase(it) : it + 1;
}

unsigned RegisterFile::millimetresPerSecond(unsigned inchesPerSecond) {
    return (inchesPerSecond * 254u + 5u) / 10u;
}

unsigned RegisterFile::signMagnitude(int value) {
    unsigned magnitude = static_cast<unsigned>(value < 0 ? -value : value);
    if (magnitude > 0x7F) magnitude = 0x7F;
    // -5 gives 0x85, and -200 is limited to 0xFF.
    return value < 0 ? (0x80u | magnitude) : magnitude;
}

bool RegisterFile::answer(const std::string& request, const State& state, std::string& reply) {
    // Texts by name.
    if (request == "WN00@ini,r,PrinterName") {
        reply += state.name + "\r\n";
        return true;
    }
    if (request == "WN00@ini,r,Serial0") {
        reply += state.serial + "\r\n";
        return true;
    }
    if (request == "WN01@version") {
        reply += state.firmware + "\r\n";
        return true;
    }
    // A register read: "WN00@eep,r,<register>,<first bit>,<last bit>".
    const std::string prefix = "WN00@eep,r,";
    if (request.compare(0, prefix.size(), prefix) != 0) return false;
    std::string fields = request.substr(prefix.size());
    size_t c1 = fields.find(',');
    size_t c2 = c1 == std::string::npos ? c1 : fields.find(',', c1 + 1);
    if (c2 == std::string::npos || fields.find(',', c2 + 1) != std::string::npos) return false;
    unsigned number = 0, first = 0, last = 0;
    // Bad ranges are refused here because read() would return 0 for them, which looks like a real
    // answer. A number above 0xFFFF would be cut down by keyOf to another register's key.
    if (!parseNumber(hexText(fields.substr(0, c1)), 16, &number) ||
        !parseNumber(fields.substr(c1 + 1, c2 - c1 - 1), 10, &first) ||
        !parseNumber(fields.substr(c2 + 1), 10, &last) || number > 0xFFFF || first > last ||
        last > 15)
        return false;
    char text[16];
    std::snprintf(text, sizeof text, "%06X", read(state, number, first, last));
    reply += text;
    return true;
}

}  // namespace lpsdk_sim
