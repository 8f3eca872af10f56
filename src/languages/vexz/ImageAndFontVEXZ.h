// Image downloads to a VEXZ printer: a stored name "R:NAME.BMP" is sent as a
// monochrome BMP file, "R:NAME.GRF" as a compressed 1-bit graphic. Fonts and
// PCX files are not stored through this facade.
#pragma once

#include "printer/ImageAndFont.h"

namespace ORLN {

class ImageAndFontVEXZ : public ImageAndFont {
  public:
    using ImageAndFont::downloadImage;
    using ImageAndFont::ImageAndFont;

    // nameForStored as check_store_name accepts it. Codes: 2 null path or
    // refused name, 5 file cannot be opened; decoding failures pass through.
    void downloadImage(const char* imagePath, const char* nameForStored) override;
    // Code 11.
    void downloadPCX(char* pcxPath, char* nameForStored) override;

    // 7..14 characters, "R:" or "E:" first, ".BMP" or ".GRF" last (so a base
    // name of 1..8 characters); case-sensitive. Each refusal logs a warning.
    bool check_store_name(const char* name);
};

}  // namespace ORLN
