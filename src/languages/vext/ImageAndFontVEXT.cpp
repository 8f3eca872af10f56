/*
 * Forwards PCX downloads with both arguments unchanged; refuses fonts by exception.
 */
#include "languages/vext/ImageAndFontVEXT.h"

#include "util/ExceptionSDK.h"

namespace ORLN {

void ImageAndFontVEXT::downloadTTF(char*, char*) {
    // Neither argument is read, so null paths end here too.
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

void ImageAndFontVEXT::downloadPCX(char* pcxPath, char* nameForStored) {
    downloadPCXFile(pcxPath, nameForStored);
}

}  // namespace ORLN
