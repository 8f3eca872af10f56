// Downloads to a VEXT printer: PCX images are stored; fonts are not stored
// through this facade, and image files end with code 11 (no BMP download).
#pragma once

#include "printer/ImageAndFont.h"

namespace ORLN {

class ImageAndFontVEXT : public ImageAndFont {
  public:
    using ImageAndFont::ImageAndFont;

    // Code 11.
    void downloadTTF(char* fontPath, char* nameForStored) override;
    // nameForStored "R:/NAME" or "E:/NAME". Codes: 6 path null or empty, 2
    // name null or empty or refused by the generator; file errors pass through.
    void downloadPCX(char* pcxPath, char* nameForStored) override;
};

}  // namespace ORLN
