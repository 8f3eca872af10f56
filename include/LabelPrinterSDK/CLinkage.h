/** \file
 * LabelPrinterSDK: the C-linkage twins of the C++-linkage exports, result
 * texts, the per-thread last error and run-time logging control. Included by
 * LabelPrinterSDK.h; do not include it on its own. */
#ifndef LABEL_PRINTER_SDK_CLINKAGE_H
#define LABEL_PRINTER_SDK_CLINKAGE_H

#include "LabelPrinterSDK/CInterface.h"

/* ---- C-linkage forms, error texts and run-time logging --------------------
 * Every function above that is exported only under a C++-linkage name has a
 * C-linkage twin here with the prefix lpsdk_, callable from C and from any
 * language that calls C (ctypes, JNA, Panama). Both forms share one
 * implementation and return the same codes. */
#ifdef __cplusplus
extern "C" {
#endif

/** CutPaper with C linkage. */
LPSDK_API int lpsdk_CutPaper(void* hDev);
/** RebootPrinter with C linkage. */
LPSDK_API int lpsdk_RebootPrinter(void* hDev);
/** fileName: the stored file's name, NUL-terminated. */
LPSDK_API int lpsdk_DeletePrinterFile(void* hDev, const char* fileName);
/** FormatPrinterFlash with C linkage. */
LPSDK_API int lpsdk_FormatPrinterFlash(void* hDev);
/** PrintEllipse with C linkage. */
LPSDK_API int lpsdk_PrintEllipse(void* hDev, int x, int y, int radiusH, int radiusV, int thickness);
/** PrintTriangle with C linkage. */
LPSDK_API int lpsdk_PrintTriangle(void* hDev, int x1, int y1, int x2, int y2, int x3, int y3,
                                  int thickness);
/** GetPrintParams with C linkage. */
LPSDK_API int lpsdk_GetPrintParams(void* hDev, PrintParams* params);
/** SetPrintParams with C linkage. */
LPSDK_API int lpsdk_SetPrintParams(void* hDev, PrintParams* params);
/** GetFormatFileNameList with C linkage. */
LPSDK_API int lpsdk_GetFormatFileNameList(void* hDev, char* buffer, int* bufLen, int* count);
/** GetImageFileNameList with C linkage. */
LPSDK_API int lpsdk_GetImageFileNameList(void* hDev, char* buffer, int* bufLen, int* count);
/** GetFontFileNameList with C linkage. */
LPSDK_API int lpsdk_GetFontFileNameList(void* hDev, char* buffer, int* bufLen, int* count);
/** GetFormatFileContent with C linkage. */
LPSDK_API int lpsdk_GetFormatFileContent(void* hDev, const char* fileName, char* buffer,
                                         int* bufLen);
/** GetRemainingMemory with C linkage. */
LPSDK_API int lpsdk_GetRemainingMemory(void* hDev, int* first, int* second);
/** The text of printerStatusToString into buffer. *bufLen in: capacity in
 * bytes; out: the text's length without the terminator. A null buffer, or a
 * capacity without room for the text and its terminator, gives
 * LPSDK_ERR_INSUFFICIENT_BUFFER with *bufLen set to the size needed
 * (terminator included); null status or bufLen: LPSDK_ERR_INVALID_PARAMETER. */
LPSDK_API int lpsdk_PrinterStatusToString(const PrinterStatus* status, char* buffer, int* bufLen);

/** The fixed message of a result code ("Invalid parameter" for 2); a static
 * text, never null ("Unknown result code" for a number that is not a code). */
LPSDK_API const char* lpsdk_ResultText(int code);
/** The calling thread's last error, as one sentence a person can act on: what
 * failed, on what, why and, where it helps, what to try, for example
 * "cannot connect to 127.0.0.9:9100: connection refused (is the printer on
 * and listening?)" or "no printer handle 0x10000 (already disconnected?)".
 * Set by every failing function, left alone by every successful one; "" until
 * a function failed on this thread. The text belongs to the library and stays
 * valid until the next failing call on the same thread. Collected whether or
 * not a logger is configured. */
LPSDK_API const char* lpsdk_LastError(void);
/** The internal detail behind lpsdk_LastError(): the first error log line of
 * the same failed call (names of the library's own functions, system error
 * texts), or the fixed message of its code when it logged none. For bug
 * reports and logs; the same lifetime and thread rules as lpsdk_LastError(). */
LPSDK_API const char* lpsdk_LastErrorDetail(void);

/** Severities of the log records: 1 fatal, 2 error, 3 warning, 4 info, 5 debug,
 * 6 verbose. */
#define LPSDK_LOG_OFF 0
#define LPSDK_LOG_FATAL 1   /**< fatal errors */
#define LPSDK_LOG_ERROR 2   /**< errors */
#define LPSDK_LOG_WARNING 3 /**< warnings */
#define LPSDK_LOG_INFO 4    /**< information */
#define LPSDK_LOG_DEBUG 5   /**< debugging detail */
#define LPSDK_LOG_VERBOSE 6 /**< everything */
/** Receives one log record: its severity and its message text (valid only
 * during the call). Called on the thread that logs; it must not call back
 * into the library's logging functions. */
typedef void (*lpsdk_log_callback)(int severity, const char* text, void* user);
/** Records of this severity and more severe ones are written (LPSDK_LOG_INFO
 * writes fatal, error, warning and info); LPSDK_LOG_OFF stops logging. With no
 * logger configured yet, a level above 0 starts one that writes to standard
 * error. Outside 0..6: LPSDK_ERR_INVALID_PARAMETER. Safe while other threads
 * log. */
LPSDK_API int lpsdk_SetLogLevel(int severity);
/** Sends every record that passes the level to callback (with user) as well as
 * to the configured destinations; a null callback removes it. Installing a
 * callback while logging is off sets the level to LPSDK_LOG_INFO. Safe while
 * other threads log. */
LPSDK_API int lpsdk_SetLogCallback(lpsdk_log_callback callback, void* user);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* LABEL_PRINTER_SDK_CLINKAGE_H */
