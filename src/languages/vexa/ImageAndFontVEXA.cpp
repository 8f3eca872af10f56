/*
 * Refuses TrueType downloads with REQUEST_NOT_SUPPORTED and passes PCX paths and names unchanged
 * to downloadPCXFile.
 */
#include "languages/vexa/ImageAndFontVEXA.h"

#include "util/ExceptionSDK.h"

namespace ORLN {

void ImageAndFontVEXA::downloadTTF(char*, char*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

void ImageAndFontVEXA::downloadPCX(char* pcxPath, char* nameForStored) {
    downloadPCXFile(pcxPath, nameForStored);
}

}  // namespace ORLN
