// Image and PCX downloads to a VEXA printer. Images are stored as monochrome
// BMP files under "A:NAME.BMP" or "B:NAME.BMP"; PCX files under a drive R or
// E path. TrueType fonts are not stored.
#pragma once

#include "printer/ImageAndFont.h"

namespace ORLN {

class ImageAndFontVEXA : public ImageAndFont {
  public:
    using ImageAndFont::ImageAndFont;

    // Code 11.
    void downloadTTF(char* fontPath, char* nameForStored) override;
    // Codes: 6 null or empty path, 2 null or empty name or a file the
    // language refuses.
    void downloadPCX(char* pcxPath, char* nameForStored) override;
};

}  // namespace ORLN
