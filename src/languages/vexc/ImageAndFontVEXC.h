// PCX images stored in a VEXC printer. Fonts cannot be stored through this
// facade, and the base image download ends with code 11 (no BMP store).
#pragma once

#include "printer/ImageAndFont.h"

namespace ORLN {

class ImageAndFontVEXC : public ImageAndFont {
  public:
    using ImageAndFont::ImageAndFont;

    // Code 11.
    void downloadTTF(char* fontPath, char* nameForStored) override;
    // A 1-bit single-plane PCX file under a name of 1 to 8 characters.
    // Codes: 6 no path, 2 no name or a refused file or name.
    void downloadPCX(char* pcxPath, char* nameForStored) override;
};

}  // namespace ORLN
