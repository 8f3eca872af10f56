// Image, font and PCX download facade. Holds the binarisation method and
// threshold that every image conversion of its Printer uses (the label
// facade's printImage included), and runs the image pipeline: file bytes ->
// decode -> gray -> binarise -> packed 1-bit rows -> monochrome BMP -> the
// generator's downloadBMP.
//
// Fonts are not stored (code 11) and PCX files are stored through the
// generator's downloadPCX (downloadPCXFile); a language subclass replaces what
// its printers do otherwise. A subclass that
// replaces the two-argument downloadImage must add
// `using ImageAndFont::downloadImage;` so the four-argument form stays visible.
#pragma once

#include <string>
#include <vector>

#include "printer/CommandTypes.h"

namespace ORLN {

class Printer;
class CommandMethord;
class PackedRowSink;

class ImageAndFont {
  public:
    // Binarisation methods accepted here (see imageBinary) and the defaults.
    static constexpr int kMinMethod = 2;
    static constexpr int kMaxMethod = 5;
    static constexpr int kDefaultMethod = 2;
    static constexpr int kDefaultThreshold = 128;

    ImageAndFont(Printer* printer, PrinterLanguage language);
    ImageAndFont(const ImageAndFont&) = delete;
    ImageAndFont& operator=(const ImageAndFont&) = delete;
    virtual ~ImageAndFont();

    // Code 11.
    virtual void downloadTTF(char* fontPath, char* nameForStored);
    // Stores method and threshold (setBinaryMethod; they stay in force) and
    // goes on with the two-argument form. Null path or name: code 2 before
    // anything changes.
    virtual void downloadImage(const char* imagePath, const char* nameForStored, int method,
                               unsigned threshold);
    // Decodes the file, binarises it with the stored method and threshold,
    // builds a monochrome BMP and hands it to the generator's downloadBMP.
    // Codes: 2 null argument, 5 file cannot be opened, 11 the language has no
    // BMP download; decoding failures pass through.
    virtual void downloadImage(const char* imagePath, const char* nameForStored);
    // downloadPCXFile.
    virtual void downloadPCX(char* pcxPath, char* nameForStored);

    // A method outside 2..5 becomes 2, a threshold outside 1..255 becomes 128,
    // each with a warning. Nothing is sent.
    void setBinaryMethod(int method, int threshold);
    int getBinaryMethod() const { return method_; }
    int getBinaryThreshold() const { return threshold_; }

    // Thin calls into the imaging functions, with this object's method and
    // threshold where they need them.
    // Decodes a whole image file held in memory into packed 1-bit rows of
    // (width + 7) / 8 bytes each; throws on undecodable data.
    void imageDecode(const unsigned char* data, int length, std::vector<unsigned char>& result,
                     int& width, int& height);
    // Gray raster (one byte per pixel, 0 black) -> packed 1-bit rows followed
    // by one 0 byte.
    std::vector<unsigned char> imageBinary(const unsigned char* gray, int width, int height);
    // The whole file as bytes; 5 when it cannot be opened, 7 when it is empty
    // or cannot be read.
    std::string readFileData(const char* path);
    // Packed 1-bit rows -> a monochrome BMP file image.
    std::vector<unsigned char> saveBiBMP(const unsigned char* bits, int width, int height);

    // The image file decoded as imageDecode decodes bytes (PNG and JPEG read in
    // pieces); when it cannot be opened as a regular file, logs
    // `openFailedMessage` and the path at error severity and throws 5.
    void decodeImageFile(const char* path, const char* openFailedMessage,
                         std::vector<unsigned char>& result, int& width, int& height);
    // The same with each packed row handed to `rows` as it is binarised.
    void decodeImageFileRows(const char* path, const char* openFailedMessage, PackedRowSink& rows);

    Printer* getPrinter() const { return printer_; }
    CommandMethord* getCommandMethord() const;

  protected:
    // The PCX download shared by the languages that store PCX files: path null
    // or empty 6, name null or empty 2, the file read whole, then the
    // generator's downloadPCX (COMMAND_NOT_SUPPORTED -> 11,
    // COMMAND_INVALID_VALUE -> 2).
    void downloadPCXFile(char* pcxPath, char* nameForStored);

    Printer* printer_;
    int method_ = kDefaultMethod;
    int threshold_ = kDefaultThreshold;
};

}  // namespace ORLN
