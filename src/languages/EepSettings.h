// Settings read back from the register memory of the printer, for the
// languages whose printers answer the "~WN00@eep,r,<register>,<first bit>,
// <last bit>~" register request: one ReadFromEEP per setting, the number
// converted to the setting's unit or enumeration. A generator of such a
// language derives from CommandMethordEEP instead of CommandMethord and gets
// the twelve setting getters.
#pragma once

#include "languages/CommandMethord.h"

namespace ORLN {

// Speed register (millimetres per second) to tenths of an inch per second,
// rounded to half inches.
int eepSpeedFromRegister(unsigned value);
// 8-bit sign and magnitude: bit 7 is the sign, bits 0..6 the magnitude.
int eepSignMagnitude(unsigned value);
// The horizontal offset register holds the negated offset as a 16-bit number.
int eepHorizontalOffset(unsigned value);
// Dots per millimetre to dots per inch, truncated.
int eepResolution(unsigned value);
// Paper and print mode registers; a value outside the table throws code 17.
PaperMode eepPaperMode(unsigned value);
PrintMode eepPrintMode(unsigned value);

class CommandMethordEEP : public CommandMethord {
  public:
    using CommandMethord::CommandMethord;

    // Tenths of an inch per second.
    int getPrintSpeed() override;
    int getPrintDensity() override;
    PaperMode getPaperMode() override;
    // Dots per inch.
    int getResolution() override;
    SensorMode getSensorMode() override;
    // The continuous-media or the gap length register, after the paper mode register.
    int getLabellength() override;
    int getTearOffset() override;
    PrintMode getPrintMode() override;
    PrintMethod getPrintMethod() override;
    int getPrintVerticalOffset() override;
    int getprintHorizontalOffset() override;
    PrintDirection getPrintDirection() override;

  private:
    unsigned readRegister(const char* request) {
        return static_cast<unsigned>(ReadFromEEP(request));
    }
};

}  // namespace ORLN
