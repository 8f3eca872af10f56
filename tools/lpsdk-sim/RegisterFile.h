// The register memory of the printers that answer "~WN" requests (shared by
// the answerers of the languages that have it): numbered 16-bit registers whose bit fields
// hold the settings, and the identity texts read by name. A register that was
// never written reads its factory value; written ones live in the State's
// settings under "eep 0x<number>", so the simulator's state line shows them.
#pragma once

#include <string>

#include "LanguageSim.h"

namespace lpsdk_sim {

// Register numbers and the fields the settings occupy.
namespace reg {
constexpr unsigned kOffsets = 0x01;           // bits 0-7 tear offset, 8-15 vertical offset
constexpr unsigned kHorizontal = 0x0C;        // the horizontal offset, negated, 16 bits
constexpr unsigned kMethod = 0x0D;            // bit 0: 1 thermal transfer, 0 direct thermal
constexpr unsigned kSpeed = 0x0F;             // millimetres per second
constexpr unsigned kDensity = 0x12;           // darkness, bits 0-7
constexpr unsigned kDotsPerMm = 0x18;         // bits 0-7
constexpr unsigned kGapLength = 0x1B;         // label length on gap or mark media, dots
constexpr unsigned kMedia = 0x1C;             // bits 0-2 media (0 continuous, 1 mark, 2 gap),
                                              // bits 4-7 finish (0 rewind, 1 tear, 2 peel, 3 cut)
constexpr unsigned kContinuousLength = 0x1E;  // label length on continuous media, dots
constexpr unsigned kSensor = 0x2B;            // bits 0-2: 0 mark sensor, otherwise gap
constexpr unsigned kDirection = 0x48;         // bit 0: 1 inverted
}  // namespace reg

class RegisterFile {
  public:
    // The bits first..last of a register (first <= last <= 15).
    static unsigned read(const State& state, unsigned number, unsigned first, unsigned last);
    static void write(State& state, unsigned number, unsigned first, unsigned last, unsigned value);
    // Forgets every written register: all read their factory values again.
    static void restoreDefaults(State& state);

    // A speed in inches per second as the register stores it (millimetres per
    // second, rounded).
    static unsigned millimetresPerSecond(unsigned inchesPerSecond);
    // 8-bit sign and magnitude, the form of the tear and vertical offsets.
    static unsigned signMagnitude(int value);

    // Answers one request given without its tildes ("WN00@eep,r,0x0f,0,15"):
    // a register read is answered with six hexadecimal digits, a text read
    // (printer name, serial, version) with the text and CR LF. False for a
    // request of another form, which a printer ignores.
    static bool answer(const std::string& request, const State& state, std::string& reply);

  private:
    static unsigned word(const State& state, unsigned number);
};

}  // namespace lpsdk_sim
