/*
 * Implements the font and image store calls: TTF requests throw, PCX requests go to
 * downloadPCXFile.
 */
#include "languages/vexc/ImageAndFontVEXC.h"

#include "util/ExceptionSDK.h"

namespace ORLN {

void ImageAndFontVEXC::downloadTTF(char*, char*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

void ImageAndFontVEXC::downloadPCX(char* pcxPath, char* nameForStored) {
    downloadPCXFile(pcxPath, nameForStored);
}

}  // namespace ORLN
