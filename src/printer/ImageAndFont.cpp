#include "printer/ImageAndFont.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "imaging/Binarize.h"
#include "imaging/ImageDecode.h"
#include "imaging/ImageEncode.h"
#include "log/Log.h"
#include "printer/CommandMethord.h"
#include "printer/FacadeSupport.h"
#include "printer/Printer.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

// The language argument is not used at this level; only the printer pointer is kept, and the
// destructor does not free it.
ImageAndFont::ImageAndFont(Printer* printer, PrinterLanguage) : printer_(printer) {}

ImageAndFont::~ImageAndFont() {}

CommandMethord* ImageAndFont::getCommandMethord() const {
    return printer_->getCommandMethord();
}

void ImageAndFont::downloadTTF(char*, char*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

void ImageAndFont::downloadPCX(char* pcxPath, char* nameForStored) {
    downloadPCXFile(pcxPath, nameForStored);
}

// Out-of-range values are replaced one by one, not refused: method 9 with threshold 200 is stored
// as 2 and 200, method 3 with threshold 256 as 3 and 128.
void ImageAndFont::setBinaryMethod(int method, int threshold) {
    LOGI("ImageAndFont::setBinaryMethod method:", method, threshold);
    if (method < kMinMethod || method > kMaxMethod) {
        LOGW("ImageAndFont::setBinaryMethod method out range set to default");
        method = kDefaultMethod;
    }
    if (threshold <= 0 || threshold >= 256) {
        LOGW("ImageAndFont::setBinaryMethod threshold out range set to default");
        threshold = kDefaultThreshold;
    }
    method_ = method;
    threshold_ = threshold;
}

void ImageAndFont::downloadImage(const char* imagePath, const char* nameForStored, int method,
                                 unsigned threshold) {
    // Both pointers are checked before setBinaryMethod, so a refused call leaves the stored
    // settings as they were.
    LPSDK_REFUSE_IF(imagePath == nullptr, "ImageAndFont::downloadImage image_path param invalid ");
    LPSDK_REFUSE_IF(nameForStored == nullptr,
                    "ImageAndFont::downloadImage name_for_stored param invalid ");
    setBinaryMethod(method, static_cast<int>(threshold));
    // This is a virtual call, so a subclass that replaces the two-argument form also serves the
    // four-argument one.
    downloadImage(imagePath, nameForStored);
}

void ImageAndFont::downloadImage(const char* imagePath, const char* nameForStored) {
    LPSDK_REFUSE_IF(imagePath == nullptr, "ImageAndFont::downloadImage image_name param invalid ");
    LPSDK_REFUSE_IF(nameForStored == nullptr,
                    "ImageAndFont::downloadImage name_for_stored param invalid ");
    std::vector<unsigned char> bits;
    int width = 0;
    int height = 0;
    decodeImageFile(imagePath, "ImageAndFont::downloadImage-----open BMP failed. ", bits, width,
                    height);
    std::vector<unsigned char> bmp = saveBiBMP(bits.data(), width, height);
    // The generator gets a writable copy of the name, because the caller's text is const; the + 1
    // takes the terminator along.
    std::vector<char> name(nameForStored, nameForStored + std::strlen(nameForStored) + 1);
    CommandErrorCode result = getCommandMethord()->downloadBMP(
        bmp.data(), static_cast<unsigned>(bmp.size()), name.data());
    if (result == COMMAND_NOT_SUPPORTED) {
        LOGE("ImageAndFont::downloadImage downloadBMP not supported by the printer language");
        throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
    }
}

void ImageAndFont::downloadPCXFile(char* pcxPath, char* nameForStored) {
    // An empty path is refused here as well as a null one, with the path code and not the
    // parameter code used for the name.
    if (pcxPath == nullptr || pcxPath[0] == '\0') {
        LOGE("ImageAndFont::downloadPCX pcx_path param invalid ");
        throw ExceptionSDK(INVALID_PATH);
    }
    LPSDK_REFUSE_IF(nameForStored == nullptr || nameForStored[0] == '\0',
                    "ImageAndFont::downloadPCX name_for_stored param invalid ");
    // An empty file makes readFileData throw, so the address of the first byte taken below refers
    // to real data.
    std::string file = readFileData(pcxPath);
    // The stored name travels in a buffer of its length + 2 bytes.
    size_t length = std::strlen(nameForStored);
    // A name of 5 characters gets 7 bytes, all zero before the conversion writes into them.
    std::vector<char> name(length + 2, '\0');
    wchar2char(nameForStored, name.data(), static_cast<unsigned>(name.size()), nullptr);
    CommandErrorCode result =
        getCommandMethord()->downloadPCX(reinterpret_cast<unsigned char*>(&file[0]),
                                         static_cast<unsigned>(file.size()), name.data());
    if (result == COMMAND_NOT_SUPPORTED) {
        LOGE("ImageAndFont::downloadPCX not supported by the printer language");
        throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
    }
    LPSDK_REFUSE_IF(result == COMMAND_INVALID_VALUE,
                    "ImageAndFont::downloadPCX file or name refused by the printer language");
}

namespace {

// Refuses a path that does not name a readable regular file with code 5.
void requireReadableFile(const char* path, const char* openFailedMessage) {
    if (ORLN::isReadableRegularFile(path)) return;
    const int error = errno;
    LOGE(openFailedMessage, path);
    throw ExceptionSDK(OPEN_FILE_ERROR,
                       std::string("cannot read the image file ") + (path ? path : "(null)") +
                           ": " +
                           (error == EINVAL ? "it is not a regular file" : system_reason(error)));
}

}  // namespace

void ImageAndFont::decodeImageFile(const char* path, const char* openFailedMessage,
                                   std::vector<unsigned char>& result, int& width, int& height) {
    requireReadableFile(path, openFailedMessage);
    ORLN::imageDecodeFile(path, method_, threshold_, result, width, height, printer_);
}

void ImageAndFont::decodeImageFileRows(const char* path, const char* openFailedMessage,
                                       PackedRowSink& rows) {
    requireReadableFile(path, openFailedMessage);
    ORLN::imageDecodeFileRows(path, method_, threshold_, rows, printer_);
}

// ---- imaging ---------------------------------------------------------------

void ImageAndFont::imageDecode(const unsigned char* data, int length,
                               std::vector<unsigned char>& result, int& width, int& height) {
    // The sign must be checked before the cast below, where a length of -1 would become a huge
    // size_t.
    LPSDK_REFUSE_IF(data == nullptr || length <= 0,
                    "ImageAndFont::imageDecode image data param invalid ", length);
    ORLN::imageDecode(data, static_cast<size_t>(length), method_, threshold_, result, width, height,
                      printer_);
}

std::vector<unsigned char> ImageAndFont::imageBinary(const unsigned char* gray, int width,
                                                     int height) {
    return ORLN::imageBinary(gray, width, height, method_, threshold_);
}

std::string ImageAndFont::readFileData(const char* path) {
    LPSDK_REFUSE_IF(path == nullptr, "ImageAndFont::readFileData path param invalid ");
    // The ORLN:: prefix is required: without it the name finds this member and the call recurses
    // without end. The same holds for saveBiBMP below.
    return ORLN::readFileData(path);
}

std::vector<unsigned char> ImageAndFont::saveBiBMP(const unsigned char* bits, int width,
                                                   int height) {
    return ORLN::saveBiBMP(bits, width, height);
}

}  // namespace ORLN
