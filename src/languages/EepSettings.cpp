/*
 * Reads printer settings back from register memory and turns the raw numbers into units or
 * enumerators. A getter sends a request that names a register and a bit range, then converts the
 * number, compares it with zero or passes it on; getLabellength alone needs two requests. The
 * converters hold no state and need no printer. An unlisted paper or print mode throws, while the
 * tests against zero accept any number.
 */
#include "languages/EepSettings.h"

#include <cstdint>

#include "log/Log.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

int eepSpeedFromRegister(unsigned value) {
    // Scaling by 100 keeps the work in integers. 100 mm/s gives 10000: 10000 / 254 = 39, so the
    // fraction digit is 9, and 10000 / 2540 = 3 makes the base 30; a digit of 6 or more rounds
    // that up to 40.
    unsigned hundredfold = value * 100u;
    unsigned firstFraction = (hundredfold / 254u) % 10u;  // first fraction digit of value / 25.4
    unsigned base = (hundredfold / 2540u) * 10u;
    if (firstFraction >= 6u) return static_cast<int>(base + 10u);
    if (firstFraction >= 4u) return static_cast<int>(base + 5u);
    return static_cast<int>(base);
}

int eepSignMagnitude(unsigned value) {
    // 0x85 gives -5, and 0x80 gives plain 0.
    int magnitude = static_cast<int>(value & 0x7Fu);
    return (value & 0x80u) ? -magnitude : magnitude;
}

int eepHorizontalOffset(unsigned value) {
    // The unsigned subtraction wraps and is cut to 16 bits before the sign is read: 0xFFF6 gives
    // 10, and 10 gives -10.
    return static_cast<int16_t>(static_cast<uint16_t>(0u - value));
}

int eepResolution(unsigned value) {
    // 8 dots per millimetre make 203.2, returned as 203.
    return static_cast<int>(static_cast<double>(value) * 25.4);
}

PaperMode eepPaperMode(unsigned value) {
    static const PaperMode kModes[] = {PAPER_MODE_CONTINUOUS, PAPER_MODE_BLACK_MARK,
                                       PAPER_MODE_GAP};
    if (value < sizeof(kModes) / sizeof(kModes[0])) return kModes[value];
    LOGE("CommandMethordEEP::getPaperMode register value invalid ", value);
    throw ExceptionSDK(INVALID_DATA);
}

PrintMode eepPrintMode(unsigned value) {
    static const PrintMode kModes[] = {PRINT_MODE_REWIND, PRINT_MODE_TEAR_OFF, PRINT_MODE_PEEL_OFF,
                                       PRINT_MODE_CUTTER};
    if (value < sizeof(kModes) / sizeof(kModes[0])) return kModes[value];
    LOGE("CommandMethordEEP::getPrintMode register value invalid ", value);
    throw ExceptionSDK(INVALID_DATA);
}

int CommandMethordEEP::getPrintSpeed() {
    return eepSpeedFromRegister(readRegister("~WN00@eep,r,0x0f,0,15~\r\n"));
}

int CommandMethordEEP::getPrintDensity() {
    return static_cast<int>(readRegister("~WN00@eep,r,12,0,7~\r\n"));
}

PaperMode CommandMethordEEP::getPaperMode() {
    return eepPaperMode(readRegister("~WN00@eep,r,1C,0,2~\r\n"));
}

int CommandMethordEEP::getResolution() {
    return eepResolution(readRegister("~WN00@eep,r,0x18,0,7~\r\n"));
}

SensorMode CommandMethordEEP::getSensorMode() {
    return readRegister("~WN00@eep,r,0x2B,0,2~\r\n") != 0 ? SENSOR_MODE_GAP
                                                          : SENSOR_MODE_BLACK_MARK;
}

int CommandMethordEEP::getLabellength() {
    // Black mark paper reads as 1, so it takes the same length register as gap paper, which reads
    // as 2; only zero, continuous paper, takes the other.
    bool gapMedia = readRegister("~WN00@eep,r,0x1C,0,2~\r\n") != 0;
    return static_cast<int>(
        readRegister(gapMedia ? "~WN00@eep,r,0x1B,0,15~\r\n" : "~WN00@eep,r,0x1E,0,15~\r\n"));
}

int CommandMethordEEP::getTearOffset() {
    return eepSignMagnitude(readRegister("~WN00@eep,r,0x01,0,7~\r\n"));
}

PrintMode CommandMethordEEP::getPrintMode() {
    // Bits 4..7 of the same register whose low bits hold the paper mode.
    return eepPrintMode(readRegister("~WN00@eep,r,0x1C,4,7~\r\n"));
}

PrintMethod CommandMethordEEP::getPrintMethod() {
    return readRegister("~WN00@eep,r,0x0D,0,1~\r\n") != 0 ? PRINT_METHOD_THERMAL_TRANSFER
                                                          : PRINT_METHOD_DIRECT_THERMAL;
}

int CommandMethordEEP::getPrintVerticalOffset() {
    return eepSignMagnitude(readRegister("~WN00@eep,r,0x01,8,15~\r\n"));
}

int CommandMethordEEP::getprintHorizontalOffset() {
    return eepHorizontalOffset(readRegister("~WN00@eep,r,0x0C,0,15~\r\n"));
}

PrintDirection CommandMethordEEP::getPrintDirection() {
    return readRegister("~WN00@eep,r,0x48,0,1~\r\n") != 0 ? PRINT_DIRECTION_INVERTED
                                                          : PRINT_DIRECTION_NORMAL;
}

}  // namespace ORLN
