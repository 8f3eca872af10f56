/** \file
 * The C interface of libLabelPrinterSDK.so: result codes, port records, the
 * shared enumerations and records, and every function that takes a device
 * handle. Included by LabelPrinterSDK.h, the header callers include.
 */
#ifndef LABEL_PRINTER_SDK_C_INTERFACE_H
#define LABEL_PRINTER_SDK_C_INTERFACE_H

#include <stdint.h>

/** Marks the exported functions (visible when the library itself is built). */
#if defined(LPSDK_BUILDING_LIBRARY)
#define LPSDK_API __attribute__((visibility("default")))
#else
#define LPSDK_API
#endif

/* ---- Version ------------------------------------------------------------------
 * The SDK version these declarations belong to (GetSDKVersion reports the
 * library's own at run time). LPSDK_VERSION_NUMBER compares as a number:
 * 2.3.2.1 is 2030201. The build checks these against the project version. */
#define LPSDK_VERSION_MAJOR 2 /**< major version */
#define LPSDK_VERSION_MINOR 3 /**< minor version */
#define LPSDK_VERSION_PATCH 2 /**< patch level */
#define LPSDK_VERSION_TWEAK 1 /**< tweak level */
/** The version as one number: major * 1000000 + minor * 10000 + patch * 100 + tweak. */
#define LPSDK_VERSION_NUMBER                                                                   \
    (LPSDK_VERSION_MAJOR * 1000000 + LPSDK_VERSION_MINOR * 10000 + LPSDK_VERSION_PATCH * 100 + \
     LPSDK_VERSION_TWEAK)

/* ---- Result codes --------------------------------------------------------- */
#define LPSDK_OK 0                          /**< success */
#define LPSDK_ERR_INVALID_HANDLE 1          /**< "Invalid handle" (also: port not open) */
#define LPSDK_ERR_INVALID_PARAMETER 2       /**< "Invalid parameter" */
#define LPSDK_ERR_COMMUNICATION 3           /**< "Communication error" */
#define LPSDK_ERR_LOAD_DLL 4                /**< "Fail to load DLL" */
#define LPSDK_ERR_OPEN_FILE 5               /**< "Fail to open or create file" */
#define LPSDK_ERR_INVALID_PATH 6            /**< "Invalid path." */
#define LPSDK_ERR_FILE_OPERATION 7          /**< "File operating error" */
#define LPSDK_ERR_MEMORY_OPERATION 8        /**< "Internal memory operating error" */
#define LPSDK_ERR_INVALID_BUFFER 9          /**< "Invalid buffer" */
#define LPSDK_ERR_INSUFFICIENT_BUFFER 10    /**< "Insufficient buffer" */
#define LPSDK_ERR_NOT_SUPPORTED 11          /**< "Not supported request or operation" */
#define LPSDK_ERR_NO_PRINTER 12             /**< "No available printer is found" */
#define LPSDK_ERR_DEVICE_NOT_INITIALIZED 13 /**< "The device or printer is not initialize" */
#define LPSDK_ERR_SDK_NOT_INITIALIZED 14    /**< "The SDK is not initialized" */
#define LPSDK_ERR_VERSION_MISMATCH 15       /**< "The version of SDK does not match" */
#define LPSDK_ERR_OBJECT_EXISTS 16          /**< "The object has already existed" */
#define LPSDK_ERR_INVALID_DATA 17           /**< "Return invalid data" */
#define LPSDK_ERR_CLOSE_PORT 18             /**< USB or Bluetooth port failed to close */
#define LPSDK_ERR_STD_EXCEPTION 19          /**< PrintTrueTypeText, PrintBarcodePDF417 only */
#define LPSDK_ERR_UNEXPECTED 153            /**< any failure that has no code of its own */

/* ---- Port types (first argument of ConnectPrinter and DiscoverPrinter) ---- */
#define LPSDK_PORT_COM 1       /**< serial line */
#define LPSDK_PORT_USB 3       /**< USB (through the Java layer) */
#define LPSDK_PORT_NET 4       /**< TCP/IP network */
#define LPSDK_PORT_WIFI 5      /**< placeholder: always LPSDK_ERR_NOT_SUPPORTED */
#define LPSDK_PORT_BLE 6       /**< placeholder: always LPSDK_ERR_NOT_SUPPORTED */
#define LPSDK_PORT_BLUETOOTH 7 /**< Bluetooth (through the Java layer) */
#define LPSDK_PORT_FILE 8      /**< file trace */

#ifdef __cplusplus
extern "C" {
#endif

/** Four time-outs in milliseconds, in this order. */
typedef struct tagTimeoutParams {
    uint32_t read_timeout;          /**< longest wait for a reply */
    uint32_t write_timeout;         /**< longest wait for the printer to take bytes */
    uint32_t wait_time_after_read;  /**< pause after every read */
    uint32_t wait_time_after_write; /**< pause after every write */
} TimeoutParams;

/* ---- Port records: each begins with its own size (which counts `size`). ---- */
/** Serial port record (port type 1). */
typedef struct tagPortInfoCOM {
    uint32_t size;       /**< 56 */
    char portName[32];   /**< device name or path */
    int32_t baudrate;    /**< bits per second */
    int32_t dataBits;    /**< data bits per character */
    int32_t stopBits;    /**< stop bits */
    int32_t parity;      /**< parity */
    int32_t flowControl; /**< flow control 0..3 */
} PortInfoCOM;

/** USB port record (port type 3). */
typedef struct tagPortInfoUSBClass {
    uint32_t size;         /**< 268 */
    char printerName[260]; /**< printer name */
    int32_t usbNo;         /**< printer number */
} PortInfoUSBClass;

/** Network port record (port types 4 and 5). */
typedef struct tagPortInfoNet {
    uint32_t size; /**< 72 */
    char ip[64];   /**< IPv4 or IPv6 address text */
    uint32_t port; /**< TCP port (9100 unless the text names another) */
} PortInfoNet;

/** Bluetooth port record (port types 6 and 7). */
typedef struct tagPortInfoBlue {
    uint32_t size; /**< 68 */
    char mac[64];  /**< device address */
} PortInfoBlue;

/** File trace record (port type 8). */
typedef struct tagPortInfoFile {
    uint32_t size;       /**< 132 */
    char outputPath[64]; /**< file the command stream goes to */
    char inputPath[64];  /**< file the replies come from */
} PortInfoFile;

/* The members share one union: anonymous in C11 and C++ (info.net), named
 * `u` in C99, which has no anonymous unions (info.u.net). */
#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L)
/** The name of PortInfo's union: none in C11 and C++, `u` in C99. */
#define LPSDK_PORT_INFO_UNION_NAME
#else
#define LPSDK_PORT_INFO_UNION_NAME u
#endif
/** A port type and the record of that type. */
typedef struct tagPortInfo {
    uint32_t type; /**< port type (LPSDK_PORT_*) */
    union {
        PortInfoCOM com;
        PortInfoUSBClass usb;
        PortInfoNet net;
        PortInfoBlue blue;
        PortInfoFile file;
    } LPSDK_PORT_INFO_UNION_NAME; /**< the record of the port type */
} PortInfo;

/* ---- Constant names ---------------------------------------------------------
 * Every constant of the enumerations below has a prefixed name (LPSDK_...),
 * and also its short name (LANGUAGE_VEXZ, BARCODE_CODE128, ROTATED_90, ...)
 * unless the caller defines LPSDK_NO_LEGACY_NAMES before including the
 * header: then only the prefixed names exist, and headers of other libraries
 * that use the short names (a barcode library's BARCODE_CODE128) can be
 * included as well. */

/** In C++ the enumerations below take int as their underlying type, so that
 * every int a caller passes converts to them with its value kept (the library
 * refuses a value outside its enumeration with code 2); in C an enumeration
 * is an int already. */
#ifdef __cplusplus
#define LPSDK_ENUM_BASE : int
#else
#define LPSDK_ENUM_BASE
#endif

/* ---- Languages (third argument of ConnectPrinter) -------------------------- */
/** The printer command languages. */
typedef enum PrinterLanguage LPSDK_ENUM_BASE {
    LPSDK_LANGUAGE_VEXZ = 2,
    LPSDK_LANGUAGE_VEXE = 3,
    LPSDK_LANGUAGE_VEXC = 4,
    LPSDK_LANGUAGE_VEXT = 5,
    LPSDK_LANGUAGE_VEXA = 6,
#ifndef LPSDK_NO_LEGACY_NAMES
    LANGUAGE_VEXZ = LPSDK_LANGUAGE_VEXZ,
    LANGUAGE_VEXE = LPSDK_LANGUAGE_VEXE,
    LANGUAGE_VEXC = LPSDK_LANGUAGE_VEXC,
    LANGUAGE_VEXT = LPSDK_LANGUAGE_VEXT,
    LANGUAGE_VEXA = LPSDK_LANGUAGE_VEXA
#endif
} PrinterLanguage;

/* ---- Shared enumerations of the label and settings functions --------------- */
/** Rotations in degrees, clockwise. */
typedef enum ROTATED LPSDK_ENUM_BASE {
    LPSDK_ROTATED_0 = 0,
    LPSDK_ROTATED_90 = 90,
    LPSDK_ROTATED_180 = 180,
    LPSDK_ROTATED_270 = 270,
#ifndef LPSDK_NO_LEGACY_NAMES
    ROTATED_0 = LPSDK_ROTATED_0,
    ROTATED_90 = LPSDK_ROTATED_90,
    ROTATED_180 = LPSDK_ROTATED_180,
    ROTATED_270 = LPSDK_ROTATED_270
#endif
} ROTATED;

/** One-dimensional symbologies of PrintBarcode1D. */
typedef enum BARCODETYPE LPSDK_ENUM_BASE {
    LPSDK_BARCODE_CODE128 = 1,
    LPSDK_BARCODE_CODE39 = 2,
    LPSDK_BARCODE_CODE93 = 3,
    LPSDK_BARCODE_EAN8 = 4,
    LPSDK_BARCODE_EAN13 = 5,
    LPSDK_BARCODE_CODABAR = 6,
    LPSDK_BARCODE_I2OF5 = 7,
    LPSDK_BARCODE_UPCA = 8,
    LPSDK_BARCODE_UPCE = 9,
#ifndef LPSDK_NO_LEGACY_NAMES
    BARCODE_CODE128 = LPSDK_BARCODE_CODE128,
    BARCODE_CODE39 = LPSDK_BARCODE_CODE39,
    BARCODE_CODE93 = LPSDK_BARCODE_CODE93,
    BARCODE_EAN8 = LPSDK_BARCODE_EAN8,
    BARCODE_EAN13 = LPSDK_BARCODE_EAN13,
    BARCODE_CODABAR = LPSDK_BARCODE_CODABAR,
    BARCODE_I2OF5 = LPSDK_BARCODE_I2OF5,
    BARCODE_UPCA = LPSDK_BARCODE_UPCA,
    BARCODE_UPCE = LPSDK_BARCODE_UPCE
#endif
} BARCODETYPE;

/** Media kinds of SetPaperMode. */
typedef enum PaperMode LPSDK_ENUM_BASE {
    LPSDK_PAPER_MODE_GAP = 1,
    LPSDK_PAPER_MODE_CONTINUOUS = 2,
    LPSDK_PAPER_MODE_BLACK_MARK = 3,
#ifndef LPSDK_NO_LEGACY_NAMES
    PAPER_MODE_GAP = LPSDK_PAPER_MODE_GAP,
    PAPER_MODE_CONTINUOUS = LPSDK_PAPER_MODE_CONTINUOUS,
    PAPER_MODE_BLACK_MARK = LPSDK_PAPER_MODE_BLACK_MARK
#endif
} PaperMode;

/** What happens to a printed label (SetPrintMode). */
typedef enum PrintMode LPSDK_ENUM_BASE {
    LPSDK_PRINT_MODE_TEAR_OFF = 1,
    LPSDK_PRINT_MODE_PEEL_OFF = 2,
    LPSDK_PRINT_MODE_REWIND = 3,
    LPSDK_PRINT_MODE_CUTTER = 4,
#ifndef LPSDK_NO_LEGACY_NAMES
    PRINT_MODE_TEAR_OFF = LPSDK_PRINT_MODE_TEAR_OFF,
    PRINT_MODE_PEEL_OFF = LPSDK_PRINT_MODE_PEEL_OFF,
    PRINT_MODE_REWIND = LPSDK_PRINT_MODE_REWIND,
    PRINT_MODE_CUTTER = LPSDK_PRINT_MODE_CUTTER
#endif
} PrintMode;

/** Thermal methods of SetPrintMethod. */
typedef enum PrintMethod LPSDK_ENUM_BASE {
    LPSDK_PRINT_METHOD_DIRECT_THERMAL = 1,
    LPSDK_PRINT_METHOD_THERMAL_TRANSFER = 2,
#ifndef LPSDK_NO_LEGACY_NAMES
    PRINT_METHOD_DIRECT_THERMAL = LPSDK_PRINT_METHOD_DIRECT_THERMAL,
    PRINT_METHOD_THERMAL_TRANSFER = LPSDK_PRINT_METHOD_THERMAL_TRANSFER
#endif
} PrintMethod;

/** Print directions of SetPrintDirection. */
typedef enum PrintDirection LPSDK_ENUM_BASE {
    LPSDK_PRINT_DIRECTION_NORMAL = 1,
    LPSDK_PRINT_DIRECTION_INVERTED = 2,
#ifndef LPSDK_NO_LEGACY_NAMES
    PRINT_DIRECTION_NORMAL = LPSDK_PRINT_DIRECTION_NORMAL,
    PRINT_DIRECTION_INVERTED = LPSDK_PRINT_DIRECTION_INVERTED
#endif
} PrintDirection;

/** Media sensors. */
typedef enum SensorMode LPSDK_ENUM_BASE {
    LPSDK_SENSOR_MODE_UNSPECIFIED = 1,
    LPSDK_SENSOR_MODE_BLACK_MARK = 2,
    LPSDK_SENSOR_MODE_GAP = 3,
#ifndef LPSDK_NO_LEGACY_NAMES
    SENSOR_MODE_UNSPECIFIED = LPSDK_SENSOR_MODE_UNSPECIFIED,
    SENSOR_MODE_BLACK_MARK = LPSDK_SENSOR_MODE_BLACK_MARK,
    SENSOR_MODE_GAP = LPSDK_SENSOR_MODE_GAP
#endif
} SensorMode;

/** Code page selectors of SetPrinterCodepage (other values are language-specific). */
#define LPSDK_CODEPAGE_DEFAULT (-65281)
#define LPSDK_CODEPAGE_UTF8 (-65282)      /**< UTF-8 */
#define LPSDK_CODEPAGE_FURTHER_2 (-65283) /**< a further language-specific page */
#define LPSDK_CODEPAGE_FURTHER_1 (-65284) /**< a further language-specific page */
#define LPSDK_CODEPAGE_850 (-65285)       /**< code page 850 */
#define LPSDK_CODEPAGE_WIN1250 (-65286)   /**< Windows 1250 */
#define LPSDK_CODEPAGE_WIN1251 (-65287)   /**< Windows 1251 */
#define LPSDK_CODEPAGE_WIN1252 (-65288)   /**< Windows 1252 */
#define LPSDK_CODEPAGE_WIN1253 (-65289)   /**< Windows 1253 */
#define LPSDK_CODEPAGE_WIN1254 (-65290)   /**< Windows 1254 */
#define LPSDK_CODEPAGE_WIN1255 (-65291)   /**< Windows 1255 */
#define LPSDK_CODEPAGE_RESERVED (-65292)  /**< reserved */

/** Status record: the caller sets size to 56 before every call; flags are 1 or 0. */
typedef struct tagPrinterStatus {
    int32_t size;                   /**< sizeof(PrinterStatus), 56: set by the caller */
    int32_t reserved;               /**< not used */
    int32_t is_ready_to_print;      /**< 1 when the printer can print */
    int32_t is_paused;              /**< paused */
    int32_t is_paper_out;           /**< out of labels */
    int32_t is_paper_near_out;      /**< labels nearly used up */
    int32_t is_head_too_hot;        /**< print head too hot */
    int32_t is_head_opened;         /**< print head open */
    int32_t is_receive_buffer_full; /**< receive buffer full */
    int32_t is_ribbon_out;          /**< ribbon used up or missing */
    int32_t is_ribbon_near_out;     /**< ribbon nearly used up */
    int32_t is_cutter_error;        /**< cutter fault */
    int32_t is_printer_busy;        /**< busy printing */
    int32_t has_other_error;        /**< another error */
} PrinterStatus;

/** Settings record of GetPrintParams / SetPrintParams; to SetPrintParams a field
 * of 0 leaves that setting unchanged. */
typedef struct tagPrintParams {
    int32_t reserved;         /**< not used */
    int32_t printSpeed;       /**< print speed */
    int32_t printDensity;     /**< print darkness */
    int32_t paperMode;        /**< a PaperMode value */
    int32_t resolution;       /**< dots per inch */
    int32_t sensorMode;       /**< a SensorMode value */
    int32_t labelLength;      /**< label length in dots */
    int32_t tearOffset;       /**< tear-off position */
    int32_t printMode;        /**< a PrintMode value */
    int32_t printMethod;      /**< a PrintMethod value */
    int32_t verticalOffset;   /**< vertical label offset */
    int32_t horizontalOffset; /**< horizontal label offset */
    int32_t printDirection;   /**< a PrintDirection value */
} PrintParams;

/* ---- Port and frame functions ----------------------------------------------
 * Every function of this header returns LPSDK_OK (0) or a result code; it
 * never keeps a pointer the caller passed beyond the call, and it never hands
 * back memory the caller must free: texts go into the caller's buffers, of the
 * capacity each function states. Pointer arguments may not be null unless the
 * function says so (a null one is LPSDK_ERR_INVALID_PARAMETER, 2). A handle
 * that ConnectPrinter did not return, or that DisconnectPrinter closed, is
 * LPSDK_ERR_DEVICE_NOT_INITIALIZED (13). Any function may also return
 * LPSDK_ERR_UNEXPECTED (153).
 *
 * Blocking. Functions that only write (composition, control, settings) block
 * at most for the write time-out per command (3000 ms unless SetPortTimeout
 * changed it; code 3 when the printer does not take the bytes). Functions that
 * ask the printer (status, information, settings read-back, name lists,
 * format content, memory) block for at most the write time-out plus the read
 * time-out (2000 ms after ConnectPrinter), plus up to one read time-out
 * clearing the rest of an earlier reply that had not finished (still
 * arriving after that: code 3, nothing sent). A reply with a defined end (byte
 * count, framing, terminator, line count) ends the call the moment it is
 * complete; one without (name, firmware, serial) is an answer only once the
 * line went quiet after it within the read time-out. A reply cut short,
 * empty, still arriving at the read time-out or longer than 10240 bytes is
 * code 3, one not of the language's form code 17. ConnectPrinter blocks for
 * at most 5000 ms on a network printer; DiscoverPrinter for its time-out. */

/** Lists the printers reachable over one transport (port types 3..7) as text in
 * deviceInfo ("addr1@addr2@", zero-terminated). deviceInfoLen: in, capacity of
 * deviceInfo (260 when null); out, length of the text. A capacity too small
 * for the text and its terminator gives LPSDK_ERR_INSUFFICIENT_BUFFER with the
 * size to retry with (terminator included) in *deviceInfoLen. deviceCount: in,
 * printers expected (discovery ends when that many answered, 0 = none); out,
 * printers found. timeout in ms, 0 = the transport's default. A network
 * discovery whose probe cannot be sent at all (no route for the IPv4
 * broadcast nor the IPv6 multicast) is LPSDK_ERR_COMMUNICATION, and
 * lpsdk_LastError names each probe and the system's reason. */
LPSDK_API int DiscoverPrinter(int portType, char* deviceInfo, int* deviceInfoLen, int* deviceCount,
                              int timeout);

/** Opens a connection over portType with the port-info text portInfo, builds the
 * printer for language and stores a new handle in *hDev. Port-info texts:
 *   8 (file trace): "output[|input]"; null writes to standard output; "stdout"
 *     and "stdin" name the standard streams; at most 63 characters each.
 *   4 (network): the printer's IPv4 or IPv6 address (TCP port 9100), or
 *     "address:port" or "[IPv6]:port" with a port of 1..65535; a bare IPv6
 *     address ("fe80::7") is an address. The address is at most 63
 *     characters; a port of another form is LPSDK_ERR_INVALID_PARAMETER.
 * *hDev is written only on success. A null hDev returns LPSDK_ERR_INVALID_PARAMETER. */
LPSDK_API int ConnectPrinter(int portType, const char* portInfo, int language, void** hDev);

/** Closes the connection and frees the handle; the handle is invalid afterwards. */
LPSDK_API int DisconnectPrinter(void* hDev);

/** Writes *bufLen raw bytes; *bufLen receives the count written. */
LPSDK_API int WritePort(void* hDev, const char* buffer, int* bufLen);

/** Reads raw bytes: *bufLen in, capacity of buffer (at least 1; below 1 is
 * LPSDK_ERR_INVALID_PARAMETER); out, count read. */
LPSDK_API int ReadPort(void* hDev, char* buffer, int* bufLen);

/** Hands the four time-outs to the connection (null params: LPSDK_ERR_INVALID_PARAMETER).
 * A read or write time-out of 2^31 ms or more is refused with
 * LPSDK_ERR_INVALID_PARAMETER. Every query ends within its deadline: at most
 * the write time-out for the request plus the read time-out for the whole
 * reply (plus up to one read time-out spent clearing the rest of an earlier
 * reply that did not finish in time); a reply that carries its end and is cut
 * short or never ends, a connection closed before any reply and a printer
 * that stops reading give LPSDK_ERR_COMMUNICATION. */
LPSDK_API int SetPortTimeout(void* hDev, TimeoutParams* params);

/** Copies the connection's four time-outs (null params: LPSDK_ERR_INVALID_PARAMETER). */
LPSDK_API int GetPortTimeout(void* hDev, TimeoutParams* params);

/** Writes "2.3.2.1" and its terminating zero (8 bytes) into version. */
LPSDK_API int GetSDKVersion(char* version);

/** Writes "ProductVersion: V1.0.2.1" and its terminating zero (25 bytes) into info. */
LPSDK_API int GetDllVersionInfo(char* info);

/* ---- Label composition ------------------------------------------------------
 * Coordinates and sizes are printer dots. Values are checked by the printer
 * layer: a coordinate above 32000 (9999 for some elements) or below 0 gives
 * code 2, and so does a negative length or a text that would end the command
 * carrying it (see the README's caller-data rules). An element the language
 * lacks is LPSDK_ERR_NOT_SUPPORTED (11); a write that fails is 3. Texts and
 * contents are read during the call only: the caller keeps ownership. */

/** Starts a label of width x height dots. */
LPSDK_API int SetLabelSize(void* hDev, int width, int height);
/** Repeats every later element in columnNum columns, space dots apart. */
LPSDK_API int SetColumn(void* hDev, int columnNum, int space);
/** Printer-font text; angle is a ROTATED value; bit 0 of style prints reversed. */
LPSDK_API int PrintText(void* hDev, int x, int y, const char* fontName, const char* text, int angle,
                        int fontSizeH, int fontSizeV, int style);
/** TrueType text; no language supports it (code 11). */
LPSDK_API int PrintTrueTypeText(void* hDev, int x, int y, const char* fontName, int fontWidth,
                                int fontHeight, const char* text, int angle, int style);
/** barcodeType is a BARCODETYPE, rotate a ROTATED value; HRI selects the readable line. */
LPSDK_API int PrintBarcode1D(void* hDev, int x, int y, int barcodeType, int rotate,
                             const char* content, int height, int HRI, int narrowBarWidth,
                             int wideBarWidth);
/** A PDF417 symbol of contentLen bytes; rotate a ROTATED value. */
LPSDK_API int PrintBarcodePDF417(void* hDev, int x, int y, int rotate, const char* content,
                                 int contentLen, int securityLevel, int moduleWidth,
                                 int moduleHeight, int row, int col);
/** ECCLever is one of 'L', 'M', 'Q', 'H'; model 1 or 2. */
LPSDK_API int PrintBarcodeQR(void* hDev, int x, int y, int rotate, const char* content,
                             int contentLen, char ECCLever, int cellWidth, int model);
/** A MaxiCode symbol of contentLen bytes in mode `model`. */
LPSDK_API int PrintBarcodeMaxicode(void* hDev, int x, int y, const char* content, int contentLen,
                                   int model);
/** VEXZ reads a Data Matrix content as a NUL-terminated text (contentLen is
 * checked but does not bound it): pass a terminated text. */
LPSDK_API int PrintBarcodeDatamatrix(void* hDev, int x, int y, int rotate, const char* content,
                                     int contentLen, int row, int col, int moduleSize);
/** An image file (PNG, JPEG, GIF, BMP), binarised with the method of SetImageBinaryMethod. */
LPSDK_API int PrintImageFile(void* hDev, int x, int y, const char* imagePath);
/** The same, from a whole image file held in memory (len bytes). */
LPSDK_API int PrintImageData(void* hDev, int x, int y, const char* data, int len);
/** An image stored in the printer under imageName. */
LPSDK_API int PrintStoredImage(void* hDev, int x, int y, const char* imageName);
/** A box whose lines are thickness dots wide. */
LPSDK_API int PrintRectangle(void* hDev, int x, int y, int width, int height, int thickness);
/** A line thickness dots wide. */
LPSDK_API int PrintLine(void* hDev, int startX, int startY, int endX, int endY, int thickness);
/** A code page selector (LPSDK_CODEPAGE_*) or a language-specific number. */
LPSDK_API int SetPrinterCodepage(void* hDev, int codepage);
/** The font of later Latin texts, shifted by verticalOffset dots. */
LPSDK_API int SetEnglishFontName(void* hDev, const char* fontName, int verticalOffset);
/** Stores an image file in the printer under nameForStored; method 2..5 (Otsu,
 * fixed threshold, error diffusion, ordered dither) with customThreshold. */
LPSDK_API int DownloadImage(void* hDev, const char* imagePath, const char* nameForStored,
                            int method, int customThreshold);
/** Stores an image file in the printer with the method of SetImageBinaryMethod. */
LPSDK_API int DownloadImageFile(void* hDev, const char* imagePath, const char* nameForStored);
/** How later images become black and white: method 2..5 (see DownloadImage), threshold 0..255. */
LPSDK_API int SetImageBinaryMethod(void* hDev, int method, int threshold);

/* ---- Control, settings and information --------------------------------------
 * Settings and counts outside the ranges of the language are code 2; a
 * setting or query the language lacks is 11; a query whose reply does not
 * come (in time, or whole) is 3, and one whose reply has the wrong form 17.
 * Output records and buffers are the caller's; list and content functions
 * take a capacity, report 10 with the size needed when it is too small, and
 * accept a null buffer to ask for the size first. */

/** Prints the composed label: labelNum labels, each copyNum times. */
LPSDK_API int PrintLabel(void* hDev, int labelNum, int copyNum);
/** Feeds one blank label. */
LPSDK_API int FeedLabel(void* hDev);
/** Measures the media. */
LPSDK_API int CalibrateLabel(void* hDev);
/** Prints the printer's own configuration page. */
LPSDK_API int PrintSelfCheckingPage(void* hDev);
/** The print speed, in the language's unit. */
LPSDK_API int SetPrintSpeed(void* hDev, int speed);
/** The print darkness, in the language's range. */
LPSDK_API int SetPrintDensity(void* hDev, int density);
/** A PaperMode value. A value outside its enumeration (here and in the
 * rotations, modes, methods and directions below and in the label functions)
 * is code 2 with nothing written. */
LPSDK_API int SetPaperMode(void* hDev, int paperMode);
/** Where a label stops for tearing off, in dots. */
LPSDK_API int SetTearOffset(void* hDev, int offset);
/** A PrintMode value and the tear position. */
LPSDK_API int SetPrintMode(void* hDev, int mode, int distance);
/** A PrintMethod value. */
LPSDK_API int SetPrintMethod(void* hDev, int method);
/** Shifts every label by hOffset and vOffset dots. */
LPSDK_API int SetLabelOffset(void* hDev, int hOffset, int vOffset);
/** A PrintDirection value. */
LPSDK_API int SetPrintDirection(void* hDev, int direction);
/** status->size must be 56 (else code 15). Every flag is written: a flag the
 * reply does not set is 0. */
LPSDK_API int GetPrinterStatus(void* hDev, PrinterStatus* status);
/** Most bytes GetPrinterInfo writes into buffer, terminator included; a longer
 * printer text is cut to LPSDK_PRINTER_INFO_MAX - 1 characters. */
#define LPSDK_PRINTER_INFO_MAX 128
/** infoID 0: SDK version ("V2.3.2.1"), 1: printer name, 2: firmware version,
 * 3: serial number; buffer holds LPSDK_PRINTER_INFO_MAX bytes. */
LPSDK_API int GetPrinterInfo(void* hDev, int infoID, char* buffer);

#ifdef __cplusplus
} /* extern "C" */
#endif

#ifdef __cplusplus
#include <string>

/** Exported under names that carry their parameter types: declare them with
 * exactly these types. */
LPSDK_API int CutPaper(void* hDev);
/** Restarts the printer (C twin: lpsdk_RebootPrinter). */
LPSDK_API int RebootPrinter(void* hDev);
/** Deletes a stored file (C twin: lpsdk_DeletePrinterFile). */
LPSDK_API int DeletePrinterFile(void* hDev, char* fileName);
/** Erases the printer's flash storage (C twin: lpsdk_FormatPrinterFlash). */
LPSDK_API int FormatPrinterFlash(void* hDev);
/** radiusH, radiusV at most 9999. */
LPSDK_API int PrintEllipse(void* hDev, int x, int y, int radiusH, int radiusV, int thickness);
/** A triangle through three points, lines thickness dots wide. */
LPSDK_API int PrintTriangle(void* hDev, int x1, int y1, int x2, int y2, int x3, int y3,
                            int thickness);
/** Reads twelve settings (not reserved); a failure leaves what was read filled. */
LPSDK_API int GetPrintParams(void* hDev, PrintParams* params);
/** Applies the non-zero fields; 0 leaves a setting unchanged. */
LPSDK_API int SetPrintParams(void* hDev, PrintParams* params);
/** Stored names as one text "A@B@" (every name followed by '@'), at most 100.
 * buffer null: *bufLen = an upper bound of the text's size, *count = that / 260.
 * Otherwise *count = names; *bufLen in: capacity, out: text length without
 * the terminator; a capacity too small gives 10 and *bufLen = the capacity
 * needed, terminator included. With bufLen null or *bufLen <= 0 the buffer is
 * taken to hold the size the last size query on this handle reported: 10 when
 * the text does not fit it, 2 when there was no size query. */
LPSDK_API int GetFormatFileNameList(void* hDev, char* buffer, int* bufLen, int* count);
/** The stored images, as GetFormatFileNameList lists formats. */
LPSDK_API int GetImageFileNameList(void* hDev, char* buffer, int* bufLen, int* count);
/** The stored fonts, as GetFormatFileNameList lists formats. */
LPSDK_API int GetFontFileNameList(void* hDev, char* buffer, int* bufLen, int* count);
/** Raw bytes of a stored format, no terminator added (at most 10240). buffer
 * null: *bufLen = length. *bufLen in: capacity (too small: 10 and the length). */
LPSDK_API int GetFormatFileContent(void* hDev, char* fileName, char* buffer, int* bufLen);
/** Two memory figures of the printer in bytes (their meaning depends on the language). */
LPSDK_API int GetRemainingMemory(void* hDev, int* first, int* second);
/** "is_ready_to_print 1, is_paused 0, ..." for a status record. */
LPSDK_API std::string printerStatusToString(PrinterStatus* status);
#endif /* __cplusplus */

#endif /* LABEL_PRINTER_SDK_C_INTERFACE_H */
