/*
 * Reads printer settings one at a time: a getter sends a fixed request through ReadFromEEP, waits
 * for the reply and converts the number to the caller's unit or enum. Nothing is cached, so every
 * call costs at least one exchange with the printer. Paper mode and print mode reject unknown
 * codes by throwing, while the two-way settings treat any nonzero value as the second choice.
 */
#include "languages/CommandMethordRegisters.h"

#include <cstdint>

#include "log/Log.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

// The unsigned result lets callers mask, divide and negate it without signed overflow; a negative
// value would become a huge one and fall into the default case of the switches.
unsigned readRegister(CommandMethord& generator, const char* request) {
    return static_cast<unsigned>(generator.ReadFromEEP(request));
}

// 8-bit sign and magnitude: bit 7 is the sign, bits 0..6 the magnitude.
int signMagnitude(unsigned value) {
    // 0x85 gives -5 and 0x05 gives 5; 0x80 gives plain 0. Bits above the low eight are ignored.
    int magnitude = static_cast<int>(value & 0x7Fu);
    return (value & 0x80u) ? -magnitude : magnitude;
}

}  // namespace

int CommandMethordRegisters::getPrintSpeed() {
    unsigned t = readRegister(*this, "~WN00@eep,r,0x0f,0,15~\r\n") * 100u;
    // A register value of 114 makes t 11400: 11400 / 254 is 44, so the digit is 4, base is 40 and
    // the result 45. Digits 0 to 3 round down, 4 and 5 give the half, 6 to 9 round up.
    unsigned firstFraction = (t / 2u / 127u) % 10u;  // first fraction digit of value / 25.4
    unsigned base = (t / 2540u) * 10u;
    if (firstFraction >= 6u) return static_cast<int>(base + 10u);
    if (firstFraction >= 4u) return static_cast<int>(base + 5u);
    return static_cast<int>(base);
}

int CommandMethordRegisters::getPrintDensity() {
    return ReadFromEEP("~WN00@eep,r,12,0,7~\r\n");
}

PaperMode paperModeFromCode(unsigned value, const char* invalidMessage) {
    switch (value) {
        case 0:
            return PAPER_MODE_CONTINUOUS;
        case 1:
            return PAPER_MODE_BLACK_MARK;
        case 2:
            return PAPER_MODE_GAP;
        default:
            LOGE(invalidMessage, value);
            throw ExceptionSDK(INVALID_DATA);
    }
}

PaperMode CommandMethordRegisters::getPaperMode() {
    return paperModeFromCode(readRegister(*this, "~WN00@eep,r,1C,0,2~\r\n"),
                             "CommandMethord::getPaperMode register value invalid ");
}

int CommandMethordRegisters::getResolution() {
    // Dots per millimetre to dots per inch, truncated.
    float dotsPerInch =
        static_cast<float>(readRegister(*this, "~WN00@eep,r,0x18,0,7~\r\n")) * 25.4f;
    // 8 dots per millimetre is 203.2 and returns 203; 12 is 304.8 and returns 304.
    return static_cast<int>(static_cast<unsigned>(dotsPerInch));
}

SensorMode CommandMethordRegisters::getSensorMode() {
    return ReadFromEEP("~WN00@eep,r,0x2B,0,2~\r\n") != 0 ? SENSOR_MODE_GAP : SENSOR_MODE_BLACK_MARK;
}

int CommandMethordRegisters::getLabellength() {
    // The first reply picks the register that holds the length, so one call makes two exchanges.
    if (ReadFromEEP("~WN00@eep,r,0x1C,0,2~\r\n") != 0)
        return ReadFromEEP("~WN00@eep,r,0x1B,0,15~\r\n");
    return ReadFromEEP("~WN00@eep,r,0x1E,0,15~\r\n");
}

int CommandMethordRegisters::getTearOffset() {
    return signMagnitude(readRegister(*this, "~WN00@eep,r,0x01,0,7~\r\n"));
}

PrintMode CommandMethordRegisters::getPrintMode() {
    unsigned value = readRegister(*this, "~WN00@eep,r,0x1C,4,7~\r\n");
    switch (value) {
        case 0:
            return PRINT_MODE_REWIND;
        case 1:
            return PRINT_MODE_TEAR_OFF;
        case 2:
            return PRINT_MODE_PEEL_OFF;
        case 3:
            return PRINT_MODE_CUTTER;
        default:
            LOGE("CommandMethord::getPrintMode register value invalid ", value);
            throw ExceptionSDK(INVALID_DATA);
    }
}

PrintMethod CommandMethordRegisters::getPrintMethod() {
    return ReadFromEEP("~WN00@eep,r,0x0D,0,1~\r\n") != 0 ? PRINT_METHOD_THERMAL_TRANSFER
                                                         : PRINT_METHOD_DIRECT_THERMAL;
}

int CommandMethordRegisters::getPrintVerticalOffset() {
    // Same register as the tear offset, but with the range 8,15 instead of 0,7.
    return signMagnitude(readRegister(*this, "~WN00@eep,r,0x01,8,15~\r\n"));
}

int CommandMethordRegisters::getprintHorizontalOffset() {
    // The register holds the negated offset as a 16-bit number.
    unsigned value = readRegister(*this, "~WN00@eep,r,0x0C,0,15~\r\n");
    // Subtraction wraps modulo 65536 before the sign is applied: 5 becomes 0xFFFB, which is -5,
    // and 0xFFF6 becomes 10.
    return static_cast<int16_t>(static_cast<uint16_t>(0u - value));
}

PrintDirection CommandMethordRegisters::getPrintDirection() {
    return ReadFromEEP("~WN00@eep,r,0x48,0,1~\r\n") != 0 ? PRINT_DIRECTION_INVERTED
                                                         : PRINT_DIRECTION_NORMAL;
}

}  // namespace ORLN
