/*
 * LabelPrinterSDK - the C interface of libLabelPrinterSDK.so.
 *
 * This is the one header a native caller includes. It compiles as C and as C++.
 *
 * Result codes. Every function returns an int: LPSDK_OK (0) on success,
 * otherwise one of the LPSDK_ERR_* codes below.
 *
 * Handles. ConnectPrinter returns an opaque handle (void*). Every function that
 * takes a handle refuses one that ConnectPrinter did not return, or that
 * DisconnectPrinter already closed, with LPSDK_ERR_DEVICE_NOT_INITIALIZED (13).
 *
 * Threads. Any thread may call any function. Exchanges with one printer are
 * serialised inside the library, so two threads never interleave command bytes
 * or take each other's replies. A handle must not be passed to DisconnectPrinter
 * while another thread is still inside a call on it.
 *
 * Exceptions. No C++ exception ever leaves the library. A failure that is not one
 * of the coded errors (for example an allocation failure) is returned as
 * LPSDK_ERR_UNEXPECTED (153).
 *
 * Logging. A native process has no logger unless LABELPRINTER_LOG_LEVEL is set
 * (verbose, debug, info, warning or error) when the library is loaded; the lines
 * go to the file named by LABELPRINTER_LOG_FILE, or to standard error.
 */
#ifndef LABEL_PRINTER_SDK_H
#define LABEL_PRINTER_SDK_H

#include <stdint.h>

#if defined(LPSDK_BUILDING_LIBRARY)
#define LPSDK_API __attribute__((visibility("default")))
#else
#define LPSDK_API
#endif

/* ---- Result codes --------------------------------------------------------- */
#define LPSDK_OK 0
#define LPSDK_ERR_INVALID_HANDLE 1          /* "Invalid handle" (also: port not open) */
#define LPSDK_ERR_INVALID_PARAMETER 2       /* "Invalid parameter" */
#define LPSDK_ERR_COMMUNICATION 3           /* "Communication error" */
#define LPSDK_ERR_LOAD_DLL 4                /* "Fail to load DLL" */
#define LPSDK_ERR_OPEN_FILE 5               /* "Fail to open or create file" */
#define LPSDK_ERR_INVALID_PATH 6            /* "Invalid path." */
#define LPSDK_ERR_FILE_OPERATION 7          /* "File operating error" */
#define LPSDK_ERR_MEMORY_OPERATION 8        /* "Internal memory operating error" */
#define LPSDK_ERR_INVALID_BUFFER 9          /* "Invalid buffer" */
#define LPSDK_ERR_INSUFFICIENT_BUFFER 10    /* "Insufficient buffer" */
#define LPSDK_ERR_NOT_SUPPORTED 11          /* "Not supported request or operation" */
#define LPSDK_ERR_NO_PRINTER 12             /* "No available printer is found" */
#define LPSDK_ERR_DEVICE_NOT_INITIALIZED 13 /* "The device or printer is not initialize" */
#define LPSDK_ERR_SDK_NOT_INITIALIZED 14    /* "The SDK is not initialized" */
#define LPSDK_ERR_VERSION_MISMATCH 15       /* "The version of SDK does not match" */
#define LPSDK_ERR_OBJECT_EXISTS 16          /* "The object has already existed" */
#define LPSDK_ERR_INVALID_DATA 17           /* "Return invalid data" */
#define LPSDK_ERR_CLOSE_PORT 18             /* USB or Bluetooth port failed to close */
#define LPSDK_ERR_STD_EXCEPTION 19          /* PrintTrueTypeText, PrintBarcodePDF417 only */
#define LPSDK_ERR_UNEXPECTED 153            /* any failure that has no code of its own */

/* ---- Port types (first argument of ConnectPrinter and DiscoverPrinter) ---- */
#define LPSDK_PORT_COM 1
#define LPSDK_PORT_USB 3
#define LPSDK_PORT_NET 4
#define LPSDK_PORT_WIFI 5 /* placeholder: always LPSDK_ERR_NOT_SUPPORTED */
#define LPSDK_PORT_BLE 6  /* placeholder: always LPSDK_ERR_NOT_SUPPORTED */
#define LPSDK_PORT_BLUETOOTH 7
#define LPSDK_PORT_FILE 8

#ifdef __cplusplus
extern "C" {
#endif

/* Four time-outs in milliseconds, in this order. */
typedef struct tagTimeoutParams {
    uint32_t read_timeout;
    uint32_t write_timeout;
    uint32_t wait_time_after_read;
    uint32_t wait_time_after_write;
} TimeoutParams;

/* ---- Port records: each begins with its own size (which counts `size`). ---- */
typedef struct tagPortInfoCOM {
    uint32_t size; /* 56 */
    char portName[32];
    int32_t baudrate;
    int32_t dataBits;
    int32_t stopBits;
    int32_t parity;
    int32_t flowControl;
} PortInfoCOM;

typedef struct tagPortInfoUSBClass {
    uint32_t size; /* 268 */
    char printerName[260];
    int32_t usbNo;
} PortInfoUSBClass;

typedef struct tagPortInfoNet {
    uint32_t size; /* 72 */
    char ip[64];
    uint32_t port;
} PortInfoNet;

typedef struct tagPortInfoBlue {
    uint32_t size; /* 68 */
    char mac[64];
} PortInfoBlue;

typedef struct tagPortInfoFile {
    uint32_t size; /* 132 */
    char outputPath[64];
    char inputPath[64];
} PortInfoFile;

typedef struct tagPortInfo {
    uint32_t type;
    union {
        PortInfoCOM com;
        PortInfoUSBClass usb;
        PortInfoNet net;
        PortInfoBlue blue;
        PortInfoFile file;
    };
} PortInfo;

/* ---- Languages (third argument of ConnectPrinter) -------------------------- */
typedef enum PrinterLanguage {
    LANGUAGE_VEXZ = 2,
    LANGUAGE_VEXE = 3,
    LANGUAGE_VEXC = 4,
    LANGUAGE_VEXT = 5,
    LANGUAGE_VEXA = 6
} PrinterLanguage;

/* ---- Shared enumerations of the label and settings functions --------------- */
typedef enum ROTATED {
    ROTATED_0 = 0,
    ROTATED_90 = 90,
    ROTATED_180 = 180,
    ROTATED_270 = 270
} ROTATED;

typedef enum BARCODETYPE {
    BARCODE_CODE128 = 1,
    BARCODE_CODE39 = 2,
    BARCODE_CODE93 = 3,
    BARCODE_EAN8 = 4,
    BARCODE_EAN13 = 5,
    BARCODE_CODABAR = 6,
    BARCODE_I2OF5 = 7,
    BARCODE_UPCA = 8,
    BARCODE_UPCE = 9
} BARCODETYPE;

typedef enum PaperMode {
    PAPER_MODE_GAP = 1,
    PAPER_MODE_CONTINUOUS = 2,
    PAPER_MODE_BLACK_MARK = 3
} PaperMode;

typedef enum PrintMode {
    PRINT_MODE_TEAR_OFF = 1,
    PRINT_MODE_PEEL_OFF = 2,
    PRINT_MODE_REWIND = 3,
    PRINT_MODE_CUTTER = 4
} PrintMode;

typedef enum PrintMethod {
    PRINT_METHOD_DIRECT_THERMAL = 1,
    PRINT_METHOD_THERMAL_TRANSFER = 2
} PrintMethod;

typedef enum PrintDirection {
    PRINT_DIRECTION_NORMAL = 1,
    PRINT_DIRECTION_INVERTED = 2
} PrintDirection;

typedef enum SensorMode {
    SENSOR_MODE_UNSPECIFIED = 1,
    SENSOR_MODE_BLACK_MARK = 2,
    SENSOR_MODE_GAP = 3
} SensorMode;

/* Code page selectors of SetPrinterCodepage (other values are language-specific). */
#define LPSDK_CODEPAGE_DEFAULT (-65281)
#define LPSDK_CODEPAGE_UTF8 (-65282)
#define LPSDK_CODEPAGE_FURTHER_2 (-65283)
#define LPSDK_CODEPAGE_FURTHER_1 (-65284)
#define LPSDK_CODEPAGE_850 (-65285)
#define LPSDK_CODEPAGE_WIN1250 (-65286)
#define LPSDK_CODEPAGE_WIN1251 (-65287)
#define LPSDK_CODEPAGE_WIN1252 (-65288)
#define LPSDK_CODEPAGE_WIN1253 (-65289)
#define LPSDK_CODEPAGE_WIN1254 (-65290)
#define LPSDK_CODEPAGE_WIN1255 (-65291)
#define LPSDK_CODEPAGE_RESERVED (-65292)

/* Status record: the caller sets size to 56 before every call; flags are 1 or 0. */
typedef struct tagPrinterStatus {
    int32_t size;
    int32_t reserved;
    int32_t is_ready_to_print;
    int32_t is_paused;
    int32_t is_paper_out;
    int32_t is_paper_near_out;
    int32_t is_head_too_hot;
    int32_t is_head_opened;
    int32_t is_receive_buffer_full;
    int32_t is_ribbon_out;
    int32_t is_ribbon_near_out;
    int32_t is_cutter_error;
    int32_t is_printer_busy;
    int32_t has_other_error;
} PrinterStatus;

/* Settings record of GetPrintParams / SetPrintParams; to SetPrintParams a field
 * of 0 leaves that setting unchanged. */
typedef struct tagPrintParams {
    int32_t reserved;
    int32_t printSpeed;
    int32_t printDensity;
    int32_t paperMode;
    int32_t resolution;
    int32_t sensorMode;
    int32_t labelLength;
    int32_t tearOffset;
    int32_t printMode;
    int32_t printMethod;
    int32_t verticalOffset;
    int32_t horizontalOffset;
    int32_t printDirection;
} PrintParams;

/* ---- Port and frame functions ---------------------------------------------- */

/* Lists the printers reachable over one transport (port types 3..7) as text in
 * deviceInfo ("addr1@addr2@", zero-terminated). deviceInfoLen: in, capacity of
 * deviceInfo (260 when null); out, length of the text. A capacity too small
 * for the text and its terminator gives LPSDK_ERR_INSUFFICIENT_BUFFER with the
 * size to retry with (terminator included) in *deviceInfoLen. deviceCount: in,
 * printers expected (discovery ends when that many answered, 0 = none); out,
 * printers found. timeout in ms, 0 = the transport's default. */
LPSDK_API int DiscoverPrinter(int portType, char* deviceInfo, int* deviceInfoLen, int* deviceCount,
                              int timeout);

/* Opens a connection over portType with the port-info text portInfo, builds the
 * printer for language and stores a new handle in *hDev. Port-info texts:
 *   8 (file trace): "output[|input]"; null writes to standard output; "stdout"
 *     and "stdin" name the standard streams; at most 63 characters each.
 *   4 (network): the printer's IPv4 or IPv6 address; the port is 9100.
 * *hDev is written only on success. A null hDev returns LPSDK_ERR_INVALID_PARAMETER. */
LPSDK_API int ConnectPrinter(int portType, const char* portInfo, int language, void** hDev);

/* Closes the connection and frees the handle; the handle is invalid afterwards. */
LPSDK_API int DisconnectPrinter(void* hDev);

/* Writes *bufLen raw bytes; *bufLen receives the count written. */
LPSDK_API int WritePort(void* hDev, const char* buffer, int* bufLen);

/* Reads raw bytes: *bufLen in, capacity of buffer (at least 1; below 1 is
 * LPSDK_ERR_INVALID_PARAMETER); out, count read. */
LPSDK_API int ReadPort(void* hDev, char* buffer, int* bufLen);

/* Hands the four time-outs to the connection (null params: LPSDK_ERR_INVALID_PARAMETER).
 * A read or write time-out of 2^31 ms or more is refused with
 * LPSDK_ERR_INVALID_PARAMETER. Every query ends within its deadline: at most
 * the write time-out for the request plus the read time-out for the whole
 * reply (plus up to one read time-out spent clearing the rest of an earlier
 * reply that did not finish in time); a reply that carries its end and is cut
 * short or never ends, a connection closed before any reply and a printer
 * that stops reading give LPSDK_ERR_COMMUNICATION. */
LPSDK_API int SetPortTimeout(void* hDev, TimeoutParams* params);

/* Copies the connection's four time-outs (null params: LPSDK_ERR_INVALID_PARAMETER). */
LPSDK_API int GetPortTimeout(void* hDev, TimeoutParams* params);

/* Writes "2.3.2.1" and its terminating zero (8 bytes) into version. */
LPSDK_API int GetSDKVersion(char* version);

/* Writes "ProductVersion: V1.0.2.1" and its terminating zero (25 bytes) into info. */
LPSDK_API int GetDllVersionInfo(char* info);

/* ---- Label composition ------------------------------------------------------
 * Coordinates and sizes are printer dots. Values are checked by the printer
 * layer: a coordinate above 32000 (9999 for some elements) gives code 2. */

/* Starts a label of width x height dots. */
LPSDK_API int SetLabelSize(void* hDev, int width, int height);
/* Repeats every later element in columnNum columns, space dots apart. */
LPSDK_API int SetColumn(void* hDev, int columnNum, int space);
/* Printer-font text; angle is a ROTATED value; bit 0 of style prints reversed. */
LPSDK_API int PrintText(void* hDev, int x, int y, const char* fontName, const char* text,
                        int angle, int fontSizeH, int fontSizeV, int style);
/* TrueType text; no language supports it (code 11). */
LPSDK_API int PrintTrueTypeText(void* hDev, int x, int y, const char* fontName, int fontWidth,
                                int fontHeight, const char* text, int angle, int style);
/* barcodeType is a BARCODETYPE, rotate a ROTATED value; HRI selects the readable line. */
LPSDK_API int PrintBarcode1D(void* hDev, int x, int y, int barcodeType, int rotate,
                             const char* content, int height, int HRI, int narrowBarWidth,
                             int wideBarWidth);
LPSDK_API int PrintBarcodePDF417(void* hDev, int x, int y, int rotate, const char* content,
                                 int contentLen, int securityLevel, int moduleWidth,
                                 int moduleHeight, int row, int col);
/* ECCLever is one of 'L', 'M', 'Q', 'H'; model 1 or 2. */
LPSDK_API int PrintBarcodeQR(void* hDev, int x, int y, int rotate, const char* content,
                             int contentLen, char ECCLever, int cellWidth, int model);
LPSDK_API int PrintBarcodeMaxicode(void* hDev, int x, int y, const char* content, int contentLen,
                                   int model);
LPSDK_API int PrintBarcodeDatamatrix(void* hDev, int x, int y, int rotate, const char* content,
                                     int contentLen, int row, int col, int moduleSize);
/* An image file (PNG, JPEG, GIF, BMP), binarised with the method of SetImageBinaryMethod. */
LPSDK_API int PrintImageFile(void* hDev, int x, int y, const char* imagePath);
/* The same, from a whole image file held in memory (len bytes). */
LPSDK_API int PrintImageData(void* hDev, int x, int y, const char* data, int len);
LPSDK_API int PrintStoredImage(void* hDev, int x, int y, const char* imageName);
LPSDK_API int PrintRectangle(void* hDev, int x, int y, int width, int height, int thickness);
LPSDK_API int PrintLine(void* hDev, int startX, int startY, int endX, int endY, int thickness);
/* A code page selector (LPSDK_CODEPAGE_*) or a language-specific number. */
LPSDK_API int SetPrinterCodepage(void* hDev, int codepage);
LPSDK_API int SetEnglishFontName(void* hDev, const char* fontName, int verticalOffset);
/* Stores an image file in the printer under nameForStored; method 2..5 (Otsu,
 * fixed threshold, error diffusion, ordered dither) with customThreshold. */
LPSDK_API int DownloadImage(void* hDev, const char* imagePath, const char* nameForStored,
                            int method, int customThreshold);
LPSDK_API int DownloadImageFile(void* hDev, const char* imagePath, const char* nameForStored);
LPSDK_API int SetImageBinaryMethod(void* hDev, int method, int threshold);

/* ---- Control, settings and information -------------------------------------- */

/* Prints the composed label: labelNum labels, each copyNum times. */
LPSDK_API int PrintLabel(void* hDev, int labelNum, int copyNum);
LPSDK_API int FeedLabel(void* hDev);
LPSDK_API int CalibrateLabel(void* hDev);
LPSDK_API int PrintSelfCheckingPage(void* hDev);
LPSDK_API int SetPrintSpeed(void* hDev, int speed);
LPSDK_API int SetPrintDensity(void* hDev, int density);
/* A PaperMode value. */
LPSDK_API int SetPaperMode(void* hDev, int paperMode);
LPSDK_API int SetTearOffset(void* hDev, int offset);
/* A PrintMode value and the tear position. */
LPSDK_API int SetPrintMode(void* hDev, int mode, int distance);
/* A PrintMethod value. */
LPSDK_API int SetPrintMethod(void* hDev, int method);
LPSDK_API int SetLabelOffset(void* hDev, int hOffset, int vOffset);
/* A PrintDirection value. */
LPSDK_API int SetPrintDirection(void* hDev, int direction);
/* status->size must be 56 (else code 15). */
LPSDK_API int GetPrinterStatus(void* hDev, PrinterStatus* status);
/* Most bytes GetPrinterInfo writes into buffer, terminator included; a longer
 * printer text is cut to LPSDK_PRINTER_INFO_MAX - 1 characters. */
#define LPSDK_PRINTER_INFO_MAX 128
/* infoID 0: SDK version ("V2.3.2.1"), 1: printer name, 2: firmware version,
 * 3: serial number; buffer holds LPSDK_PRINTER_INFO_MAX bytes. */
LPSDK_API int GetPrinterInfo(void* hDev, int infoID, char* buffer);

/* ---- Imaging --------------------------------------------------------------
 * Bitmap model, binarisation and printer image encodings. These functions have
 * C++ linkage in namespace ORLN, so they are reached from C++ only. Unlike the
 * handle functions they take no device handle and never throw.
 *
 * Gray raster: width * height bytes, top row first, 0 black .. 255 white.
 * Packed raster: height rows of (width + 7) / 8 bytes, leftmost pixel in the
 * most significant bit, a set bit is a black dot, unused bits of a row 0. */
#ifdef __cplusplus
struct GifFileType;
extern "C++" {
namespace ORLN {

/* The 40-byte BMP info header as it lies in a BMP file (little-endian, at
 * offset 14, so not aligned). */
struct __attribute__((packed)) BitmapInfoHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};

struct BitmapPaletteEntry {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t reserved;
};

/* A BMP file image held in one memory block: 14-byte file header, info header,
 * palette (2 entries for 1 bit, 256 for 8 bits, none for 24 bits), pixel rows
 * of ((width * bits + 31) / 32) * 4 bytes in stored order. A handle filled by
 * BitmapNew, BitmapCopy or GetBitmapGray owns the block: release it with
 * free(fileData). One filled by BitmapLoadFromMemory points into caller memory. */
struct BitmapHandleRec {
    uint8_t* fileData;
    BitmapInfoHeader* infoHeader;
    BitmapPaletteEntry* palette; /* null for 24 bits */
    uint8_t* bits;
};

/* Results of the bitmap and BMP binarisation functions. */
#define LPSDK_BMP_OK 0
#define LPSDK_BMP_INVALID 3            /* invalid argument or unsupported format */
#define LPSDK_BMP_NO_MEMORY 5          /* allocation failed */

/* 1-bit BMP: palette entry 0 black, 1 white, so a set bit is white. 8-bit BMP:
 * gray palette, pixel value = gray level. Results 0, 3 or 5; on failure the
 * target is left untouched. Dimensions whose block would not fit the 32-bit
 * size fields are refused with 3. */
LPSDK_API int BitmapNew(BitmapHandleRec* handle, int width, int height, int bitsPerPixel);
/* Points the handle into an existing BMP image (layout as BitmapNew writes it:
 * palette at offset 54, pixels right after it); nothing is copied. */
LPSDK_API int BitmapLoadFromMemory(BitmapHandleRec* handle, uint8_t* image);
LPSDK_API int BitmapCopy(const BitmapHandleRec* source, BitmapHandleRec* target);
/* Pixel (x, y), y the stored row index: 8 bits the byte, 1 bit 255 or 0, 24 bits
 * (blue << 16) + (green << 8) + red. Outside the bitmap: 0 (get) or nothing (set). */
LPSDK_API uint32_t BMPGetDot(const BitmapHandleRec* bitmap, int x, int y);
LPSDK_API void BMPSetDot(BitmapHandleRec* bitmap, int x, int y, uint32_t value);
/* 8-bit gray copy; from 24 bits gray = (292 R + 573 G + 111 B) >> 10. */
LPSDK_API int GetBitmapGray(const BitmapHandleRec* source, BitmapHandleRec* target);

/* Memory source of gif_data_cb, designated by GifFileType's UserData. */
struct GifMemorySource {
    const uint8_t* data;
    uint32_t size;
    uint32_t position;
};
/* Input callback for a GIF decoder: copies min(count, size - position) bytes
 * and advances the position; returns the count copied. */
LPSDK_API int gif_data_cb(GifFileType* gif, unsigned char* target, int count);

/* Raster family: target (packed, (width + 7) / 8 * height bytes), source gray
 * raster, width, height. Whole target bytes are written. A null pointer or a
 * width or height below 1 does nothing (Otsu returns 0). */
LPSDK_API int Otsu(const uint8_t* gray, int width, int height);
/* Black where gray <= Otsu(gray); returns the threshold. */
LPSDK_API int otsuThreshold(uint8_t* target, const uint8_t* gray, int width, int height);
/* Black where gray <= threshold. */
LPSDK_API void customThreshold(uint8_t* target, const uint8_t* gray, int width, int height,
                               int threshold);
/* Ordered dither, 8 x 8 Bayer matrix. */
LPSDK_API void bayerDither(uint8_t* target, const uint8_t* gray, int width, int height);
/* Serpentine error diffusion, exact-remainder kernel. */
LPSDK_API void fastEDDither(uint8_t* target, const uint8_t* gray, int width, int height);
/* Serpentine error diffusion, truncated kernel. */
LPSDK_API void fastEDDither2(uint8_t* target, const uint8_t* gray, int width, int height);
/* Left-to-right Floyd-Steinberg with rounding. */
LPSDK_API void EDDither(uint8_t* target, const uint8_t* gray, int width, int height);

/* Method argument of imageBinarize. */
enum ImageBinarizeMethord : int {
    IMAGE_BINARIZE_DITHER = 1,   /* error diffusion */
    IMAGE_BINARIZE_OTSU = 2,     /* automatic threshold */
    IMAGE_BINARIZE_THRESHOLD = 3 /* fixed threshold 0..255; other values act like 3 */
};

/* BMP family: 1-bit results in which a set bit is white (palette entry 1).
 * Results 0, 3 (invalid argument or format) or 5 (out of memory); outputs are
 * left untouched on failure. */
/* image: a BMP file image of 1, 8 or 24 bits in the BitmapNew layout. On success
 * *result is a new 1-bit BMP image (release with free) of *resultSize bytes. */
LPSDK_API int imageBinarize(const uint8_t* image, uint8_t** result, uint32_t* resultSize,
                            ImageBinarizeMethord method, unsigned int threshold);
/* threshold -1: automatic; white where the gray value > threshold. */
LPSDK_API int GetBitmapBW(const BitmapHandleRec* source, BitmapHandleRec* target, int threshold);
/* Automatic threshold of an 8-bit bitmap; *threshold is written only when a
 * split exists. */
LPSDK_API int GetBitmapBWThresholdOtsu(const BitmapHandleRec* source, int* threshold);
LPSDK_API int GetBitmapDither(const BitmapHandleRec* source, uint8_t** result,
                              uint32_t* resultSize);
/* grayImage: 8-bit BMP image of grayImageSize bytes (0: size unknown). Writes
 * the 1-bit image into target; *targetSize: in, capacity; out, bytes needed
 * (also when the capacity is too small, which gives 3). */
LPSDK_API int BMPErrorDiffuse8bits(const uint8_t* grayImage, uint32_t grayImageSize,
                                   uint8_t* target, uint32_t* targetSize);

/* Compressed hexadecimal graphic text of a packed raster (rows of bytesPerRow
 * bytes; a partial last row is ignored). target must hold
 * rows * (2 * bytesPerRow + 2) bytes; no terminator is written. Results 0, or 3
 * for a null pointer, a zero length or row size, or a worst case beyond 32 bits. */
LPSDK_API int GRFDataCompress(const uint8_t* source, uint32_t length, uint32_t bytesPerRow,
                              char* target, uint32_t* targetLength);
/* Writes the repeat-count characters of count (none for 0), then digit, at
 * target[*position], advancing *position. Results 0, or 3 for a null pointer. */
LPSDK_API int GRFWriteData(char digit, uint32_t count, char* target, uint32_t* position);

} /* namespace ORLN */
} /* extern "C++" */
#endif /* __cplusplus */

#ifdef __cplusplus
} /* extern "C" */
#endif

/* ---- Socket functions ---- */
/* Plain socket helpers for callers that talk to a printer themselves. They
 * never log. Results: >= 0 success (a descriptor, a byte count or 0); -1 the
 * operation failed; -2 an argument is invalid; -3 a socket time-out could not
 * be set, or a connect wait timed out; -4 the address text is not a valid
 * address. Address texts holding '.' are IPv4, else those holding ':' are IPv6.
 * Time-outs are milliseconds; 0 means no time-out for the socket options. */
#ifdef __cplusplus
extern "C" {
#endif

/* 1 for an IPv4 text, 2 for IPv6, -4 for neither; -2 for null. */
LPSDK_API int JudgeIPType(const char* ip);
/* 0 for a canonical dotted quad ("10.0.0.1"; not "10.0.0.01", "10.1" or
 * "0x0a.0.0.1") and for every text without '.'; -4 for other dotted texts;
 * -2 for null. */
LPSDK_API int ip_is_invalid(const char* ip);
/* 0 when ip is not null, type is 1 (stream) or 2 (datagram) and broadcast is 0 or 1; else -2. */
LPSDK_API int CheckParamterCreateSocketByIPType(int type, int broadcast, const char* ip);
/* A socket of ip's family: type 1 stream, 2 datagram (broadcast 1 enables
 * broadcasting). IPv4 sockets are bound to a port the system chooses, IPv6
 * sockets to port 3000. Returns the descriptor. */
LPSDK_API int CreateSocketByIPType(int type, int broadcast, const char* ip);
/* CreateSocketByIPType for IPv4. */
LPSDK_API int CreateSocket(int type, int broadcast);
/* Closes fd unless it is negative; returns 0. */
LPSDK_API int CloseSocket(int fd);
LPSDK_API int checkParamterTCPConnect(int fd, const char* ip, int port, int timeout);
/* Connects the stream socket fd, waiting at most timeout ms; fd is blocking
 * again afterwards. -3 when the wait ran out, -1 when refused or failed. */
LPSDK_API int TCPConnect(int fd, const char* ip, int port, int timeout);
/* One send of length bytes; the count sent, or -1. Never raises SIGPIPE. */
LPSDK_API int TCPSend(int fd, const char* data, int length, int timeout);
/* One receive of at most size bytes; the count, or -1 on close, time-out or error. */
LPSDK_API int TCPReceive(int fd, char* buffer, int size, int timeout);
LPSDK_API int checkParamterUDPSend(int fd, const char* ip, int port, const char* data,
                                   int length, int timeout, int broadcast);
LPSDK_API int checkParamterUDPReceive(int fd, const char* ip, int port, char* buffer, int size,
                                      int timeout, int broadcast);
/* One datagram to ip:port (broadcast 0), or to the IPv4 limited broadcast /
 * IPv6 link-local all-nodes group at port (broadcast 1). The count sent, or -1. */
LPSDK_API int UDPSend(int fd, const char* ip, int port, const char* data, int length, int timeout,
                      int broadcast);
/* One datagram of at most size bytes; ip, port and broadcast only choose the
 * family of the sender record. The count, or -1 on time-out or error. */
LPSDK_API int UDPReceive(int fd, const char* ip, int port, char* buffer, int size, int timeout,
                         int broadcast);

/* Most bytes EnumPrinterIP writes into result, terminator included. */
#define LPSDK_ENUM_PRINTER_IP_MAX 1024
/* Finds IPv4 printers by a broadcast on UDP port 3000 and writes their
 * addresses as "a@b@...", NUL-terminated, into result, which must hold
 * LPSDK_ENUM_PRINTER_IP_MAX bytes; addresses that would not fit are left out.
 * Listens for 3000 ms after the probe. socketType must be 2. Returns the
 * count written, -2 for a null result or another socketType, -1 when the probe
 * cannot be sent. */
LPSDK_API int EnumPrinterIP(char* result, int socketType);

#ifdef __cplusplus
} /* extern "C" */
#endif

#ifdef __cplusplus
#include <string>

/* Exported under names that carry their parameter types: declare them with
 * exactly these types. */
LPSDK_API int CutPaper(void* hDev);
LPSDK_API int RebootPrinter(void* hDev);
LPSDK_API int DeletePrinterFile(void* hDev, char* fileName);
LPSDK_API int FormatPrinterFlash(void* hDev);
/* radiusH, radiusV at most 9999. */
LPSDK_API int PrintEllipse(void* hDev, int x, int y, int radiusH, int radiusV, int thickness);
LPSDK_API int PrintTriangle(void* hDev, int x1, int y1, int x2, int y2, int x3, int y3,
                            int thickness);
/* Reads twelve settings (not reserved); a failure leaves what was read filled. */
LPSDK_API int GetPrintParams(void* hDev, PrintParams* params);
/* Applies the non-zero fields; 0 leaves a setting unchanged. */
LPSDK_API int SetPrintParams(void* hDev, PrintParams* params);
/* Stored names as one text "A@B@" (every name followed by '@'), at most 100.
 * buffer null: *bufLen = an upper bound of the text's size, *count = that / 260.
 * Otherwise *count = names; *bufLen in: capacity (> 0, else 2), out: text
 * length without the terminator; a capacity too small gives 10 and *bufLen =
 * the capacity needed, terminator included. */
LPSDK_API int GetFormatFileNameList(void* hDev, char* buffer, int* bufLen, int* count);
LPSDK_API int GetImageFileNameList(void* hDev, char* buffer, int* bufLen, int* count);
LPSDK_API int GetFontFileNameList(void* hDev, char* buffer, int* bufLen, int* count);
/* Raw bytes of a stored format, no terminator added (at most 10240). buffer
 * null: *bufLen = length. *bufLen in: capacity (too small: 10 and the length). */
LPSDK_API int GetFormatFileContent(void* hDev, char* fileName, char* buffer, int* bufLen);
/* Two memory figures of the printer in bytes (their meaning depends on the language). */
LPSDK_API int GetRemainingMemory(void* hDev, int* first, int* second);
/* "is_ready_to_print 1, is_paused 0, ..." for a status record. */
LPSDK_API std::string printerStatusToString(PrinterStatus* status);
#endif /* __cplusplus */

/* ---- C-linkage forms, error texts and run-time logging --------------------
 * Every function above that is exported only under a C++-linkage name has a
 * C-linkage twin here with the prefix lpsdk_, callable from C and from any
 * language that calls C (ctypes, JNA, Panama). Both forms share one
 * implementation and return the same codes. */
#ifdef __cplusplus
extern "C" {
#endif

LPSDK_API int lpsdk_CutPaper(void* hDev);
LPSDK_API int lpsdk_RebootPrinter(void* hDev);
/* fileName: the stored file's name, NUL-terminated. */
LPSDK_API int lpsdk_DeletePrinterFile(void* hDev, const char* fileName);
LPSDK_API int lpsdk_FormatPrinterFlash(void* hDev);
LPSDK_API int lpsdk_PrintEllipse(void* hDev, int x, int y, int radiusH, int radiusV,
                                 int thickness);
LPSDK_API int lpsdk_PrintTriangle(void* hDev, int x1, int y1, int x2, int y2, int x3, int y3,
                                  int thickness);
LPSDK_API int lpsdk_GetPrintParams(void* hDev, PrintParams* params);
LPSDK_API int lpsdk_SetPrintParams(void* hDev, PrintParams* params);
LPSDK_API int lpsdk_GetFormatFileNameList(void* hDev, char* buffer, int* bufLen, int* count);
LPSDK_API int lpsdk_GetImageFileNameList(void* hDev, char* buffer, int* bufLen, int* count);
LPSDK_API int lpsdk_GetFontFileNameList(void* hDev, char* buffer, int* bufLen, int* count);
LPSDK_API int lpsdk_GetFormatFileContent(void* hDev, const char* fileName, char* buffer,
                                         int* bufLen);
LPSDK_API int lpsdk_GetRemainingMemory(void* hDev, int* first, int* second);
/* The text of printerStatusToString into buffer. *bufLen in: capacity in
 * bytes; out: the text's length without the terminator. A null buffer, or a
 * capacity without room for the text and its terminator, gives
 * LPSDK_ERR_INSUFFICIENT_BUFFER with *bufLen set to the size needed
 * (terminator included); null status or bufLen: LPSDK_ERR_INVALID_PARAMETER. */
LPSDK_API int lpsdk_PrinterStatusToString(const PrinterStatus* status, char* buffer, int* bufLen);

/* The fixed message of a result code ("Invalid parameter" for 2); a static
 * text, never null ("Unknown result code" for a number that is not a code). */
LPSDK_API const char* lpsdk_ResultText(int code);
/* The calling thread's last error: the first error line of the most recent
 * exported function that failed on this thread (for a refused connection the
 * address and the system's reason), or the fixed message of its code when it
 * logged none. Set by every failing function, left alone by every successful
 * one; "" until a function failed on this thread. The text belongs to the
 * library and stays valid until the next failing call on the same thread.
 * Error lines are collected whether or not a logger is configured. */
LPSDK_API const char* lpsdk_LastError(void);

/* Severities of the log records: 1 fatal, 2 error, 3 warning, 4 info, 5 debug,
 * 6 verbose. */
#define LPSDK_LOG_OFF 0
#define LPSDK_LOG_FATAL 1
#define LPSDK_LOG_ERROR 2
#define LPSDK_LOG_WARNING 3
#define LPSDK_LOG_INFO 4
#define LPSDK_LOG_DEBUG 5
#define LPSDK_LOG_VERBOSE 6
/* Receives one log record: its severity and its message text (valid only
 * during the call). Called on the thread that logs; it must not call back
 * into the library's logging functions. */
typedef void (*lpsdk_log_callback)(int severity, const char* text, void* user);
/* Records of this severity and more severe ones are written (LPSDK_LOG_INFO
 * writes fatal, error, warning and info); LPSDK_LOG_OFF stops logging. With no
 * logger configured yet, a level above 0 starts one that writes to standard
 * error. Outside 0..6: LPSDK_ERR_INVALID_PARAMETER. Safe while other threads
 * log. */
LPSDK_API int lpsdk_SetLogLevel(int severity);
/* Sends every record that passes the level to callback (with user) as well as
 * to the configured destinations; a null callback removes it. Installing a
 * callback while logging is off sets the level to LPSDK_LOG_INFO. Safe while
 * other threads log. */
LPSDK_API int lpsdk_SetLogCallback(lpsdk_log_callback callback, void* user);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* LABEL_PRINTER_SDK_H */
