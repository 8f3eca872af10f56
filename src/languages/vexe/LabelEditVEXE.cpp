/*
 * Draws rectangles and lines through forEachColumn, which supplies an x shift dx for the generator
 * call, and refuses ellipses and pure images by throwing.
 */
#include "languages/vexe/LabelEditVEXE.h"

#include "printer/CommandMethord.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

CommandErrorCode LabelEditVEXE::printRectangle(unsigned x, unsigned y, unsigned width,
                                               unsigned height, unsigned thickness) {
    return forEachColumn([&](uint32_t dx) {
        return getCommandMethord()->PrintRectangle(x + dx, y, width, height, thickness);
    });
}

CommandErrorCode LabelEditVEXE::printEllipse(unsigned, unsigned, unsigned, unsigned, unsigned) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

// Both ends take the same dx, so length and slope stay as given: x 10 to 60 with dx 400 becomes
// 410 to 460.
CommandErrorCode LabelEditVEXE::printLine(unsigned startX, unsigned startY, unsigned endX,
                                          unsigned endY, unsigned thickness) {
    return forEachColumn([&](uint32_t dx) {
        return getCommandMethord()->PrintLine(startX + dx, startY, endX + dx, endY, thickness);
    });
}

CommandErrorCode LabelEditVEXE::printImagePure(unsigned, unsigned, char*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

}  // namespace ORLN
