// Image and font downloads to a VEXE printer: PCX files are stored; fonts
// and converted images (the language has no BMP download) are not.
#pragma once

#include "printer/ImageAndFont.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

class ImageAndFontVEXE : public ImageAndFont {
  public:
    using ImageAndFont::ImageAndFont;

    // Code 11.
    void downloadTTF(char*, char*) override { throw ExceptionSDK(REQUEST_NOT_SUPPORTED); }
    // Codes: 6 path null or empty, 2 name null or empty or refused by the
    // printer's name rule, or data that is not a 1-bit PCX file.
    void downloadPCX(char* pcxPath, char* nameForStored) override {
        downloadPCXFile(pcxPath, nameForStored);
    }
};

}  // namespace ORLN
