/*
 * Checks settings against the ranges of the language and then hands them to the forwarding base
 * class. A speed outside its range is refused with an exception, while an offset outside its range
 * is logged and replaced, so the call still goes through.
 */
#include "languages/vexz/PrinterConfigureVEXZ.h"

#include "languages/vexz/CommandMethordVEXZ.h"
#include "log/Log.h"
#include "printer/FacadeSupport.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

CommandErrorCode PrinterConfigureVEXZ::setPrintSpeed(unsigned speed) {
    if (speed < 2 || speed > 14) {
        LOGW("PrinterConfigureVEXZ::setPrintSpeed print_speed ", speed, " out of bound 2-14");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    return PrinterConfigureForwarding::setPrintSpeed(speed);
}

CommandErrorCode PrinterConfigureVEXZ::setDensity(unsigned density) {
    // The generator sends a density above the limit as the limit.
    if (density > CommandMethordVEXZ::kMaxDensity)
        LOGW("PrinterConfigureVEXZ::setDensity print_density ", density,
             " out of bound 0-30, set to 30");
    return PrinterConfigureForwarding::setDensity(density);
}

CommandErrorCode PrinterConfigureVEXZ::setTearOffset(int offset) {
    // A value out of range becomes 0, not the nearest limit: 121 is sent as 0, while 120 is kept.
    if (offset < -120 || offset > 120) {
        LOGW("PrinterConfigureVEXZ::setTearOffset offset ", offset,
             " out of bound -120-120, set to default 0");
        offset = 0;
    }
    return PrinterConfigureForwarding::setTearOffset(offset);
}

CommandErrorCode PrinterConfigureVEXZ::setLabelOffset(int horizontal, int vertical) {
    // Each axis is judged alone, so (10000, 50) becomes (0, 50) and the valid vertical offset
    // survives.
    if (horizontal < -9999 || horizontal > 9999) {
        LOGE("PrinterConfigureVEXZ::setLabelOffset HorizontalOffset ", horizontal,
             "out of bound, set to 0. ");
        horizontal = 0;
    }
    if (vertical < -240 || vertical > 240) {
        LOGE("PrinterConfigureVEXZ::setLabelOffset VerticalOffset ", vertical,
             "out of bound, set to 0. ");
        vertical = 0;
    }
    return PrinterConfigureForwarding::setLabelOffset(horizontal, vertical);
}

// The text is ignored, null included, and success is returned without sending anything.
CommandErrorCode PrinterConfigureVEXZ::bindPrinter(char*) {
    return COMMAND_SUCCESS;
}

}  // namespace ORLN
