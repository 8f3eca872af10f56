#include "languages/vexz/ImageAndFontVEXZ.h"

#include <cstring>
#include <string>
#include <vector>

#include "log/Log.h"
#include "printer/CommandMethord.h"
#include "printer/FacadeSupport.h"
#include "util/ExceptionSDK.h"
#include "util/TextUtil.h"

namespace ORLN {

void ImageAndFontVEXZ::downloadPCX(char*, char*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

bool ImageAndFontVEXZ::check_store_name(const char* name) {
    std::string stored = name ? name : "";
    // The limits count the two-character drive and four-character extension, so "R:A.GRF" (7) is
    // the shortest name accepted; a null name becomes empty and fails here.
    if (stored.size() < 7 || stored.size() > 14) {
        LOGW("file name length should between 1 and 8");
        return false;
    }
    if (!str_starts_with(stored, "R:") && !str_starts_with(stored, "E:")) {
        LOGW(" should store in E: or R: ");
        return false;
    }
    if (!str_ends_with(stored, ".BMP") && !str_ends_with(stored, ".GRF")) {
        LOGW("  should format as .BMP or .GRF");
        return false;
    }
    return true;
}

void ImageAndFontVEXZ::downloadImage(const char* imagePath, const char* nameForStored) {
    LPSDK_REFUSE_IF(imagePath == nullptr,
                    "ImageAndFontVEXZ::downloadImage image_name param invalid ");
    LPSDK_REFUSE_IF(!check_store_name(nameForStored),
                    "ImageAndFontVEXZ::downloadImage name_for_stored param invalid ");
    try {
        std::vector<unsigned char> bits;
        int width = 0;
        int height = 0;
        decodeImageFile(imagePath, "ImageAndFontVEXZ::downloadImage-----open image_path failed ",
                        bits, width, height);
        // The generator takes a mutable char*, so the name is copied, with +1 to keep its
        // terminator.
        std::vector<char> name(nameForStored, nameForStored + std::strlen(nameForStored) + 1);
        if (str_ends_with(nameForStored, ".BMP")) {
            std::vector<unsigned char> bmp = saveBiBMP(bits.data(), width, height);
            getCommandMethord()->downloadBMP(bmp.data(), static_cast<unsigned>(bmp.size()),
                                             name.data());
        } else {
            // Rounds up to whole bytes: a width of 100 gives 107 / 8 = 13 bytes, and 50 rows then
            // total 650.
            unsigned bytesPerRow = (static_cast<unsigned>(width) + 7) / 8;
            getCommandMethord()->downloadGRF(
                name.data(), static_cast<unsigned>(height) * bytesPerRow, bytesPerRow, bits.data());
        }
    } catch (const ExceptionSDK& e) {
        LOGE("ImageAndFontVEXZ: downloadImage  ExceptionSDK", e.what());
        // Rethrows the same exception, so the caller still sees the failure after it is logged.
        throw;
    }
}

}  // namespace ORLN
