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
 * deviceInfo. deviceInfoLen: in, capacity of deviceInfo (260 when null); out,
 * bytes needed. deviceCount: out, printers found. timeout in ms, 0 = default. */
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

/* Reads raw bytes: *bufLen in, capacity of buffer (0 waits until the line goes
 * quiet); out, count read. */
LPSDK_API int ReadPort(void* hDev, char* buffer, int* bufLen);

/* Hands the four time-outs to the connection (null params: LPSDK_ERR_INVALID_PARAMETER). */
LPSDK_API int SetPortTimeout(void* hDev, TimeoutParams* params);

/* Copies the connection's four time-outs (null params: LPSDK_ERR_INVALID_PARAMETER). */
LPSDK_API int GetPortTimeout(void* hDev, TimeoutParams* params);

/* Writes "2.3.2.1" and its terminating zero (8 bytes) into version. */
LPSDK_API int GetSDKVersion(char* version);

/* Writes "ProductVersion: V1.0.2.1" and its terminating zero (25 bytes) into info. */
LPSDK_API int GetDllVersionInfo(char* info);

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
 * Listens until no reply came for 3000 ms. socketType must be 2. Returns the
 * count written, -2 for a null result or another socketType, -1 when the probe
 * cannot be sent. */
LPSDK_API int EnumPrinterIP(char* result, int socketType);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* LABEL_PRINTER_SDK_H */
