/** \file
 * LabelPrinterSDK: the label preview. Included by LabelPrinterSDK.h; do not
 * include it on its own.
 *
 * A command stream in one of the five languages, of the kind this library
 * writes, is interpreted and every label it prints drawn into a 1-bit PNG at
 * the printer's resolution: the first label into pngPath, label k (k > 1)
 * into the same name with "-k" before its extension ("out/a.png",
 * "out/a-2.png", ...; at most 1000 pages per stream). Printer fonts are
 * approximated by their cell size with one outline font (DejaVu Sans Mono,
 * or the TrueType file named by the environment variable
 * LPSDK_PREVIEW_FONT). A label that never set its size is drawn on a
 * 4 x 6 inch page; a label side above 10000 dots is refused.
 *
 * Units: dpi is 203, 300 or 600 (dots per inch, LPSDK_PREVIEW_RESOLUTIONS);
 * every size inside the stream is read in the language's own units and drawn
 * in dots.
 * Nulls: data may be null only with len 0; pngPath and commandFile may not be
 * null; report may be null.
 * Blocking: the functions only read and write local files (no printer is
 * asked); the time is linear in the stream's length.
 * Ownership: nothing passed is kept after the call; the report is the
 * caller's record, filled in place.
 *
 * Result codes:
 *   LPSDK_OK (0)                      every label drawn (report.message may
 *                                     hold a warning, e.g. a symbol zint refused)
 *   LPSDK_ERR_INVALID_PARAMETER (2)   a null or wrong argument: a language
 *                                     without an interpreter, a dpi other than
 *                                     203/300/600, a report whose size is not
 *                                     sizeof(PreviewReport), a negative len
 *   LPSDK_ERR_OPEN_FILE (5)           the command file cannot be opened, a PNG
 *                                     cannot be written (what stood at its path
 *                                     is left as it was) or its path exists
 *                                     and is not a regular file, the font is
 *                                     missing
 *   LPSDK_ERR_FILE_OPERATION (7)      reading the command file or the trace
 *                                     back failed, or the font is no font
 *   LPSDK_ERR_MEMORY_OPERATION (8)    no memory for the stream's model
 *   LPSDK_ERR_NOT_SUPPORTED (11)      lpsdk_PreviewTrace on a handle that is
 *                                     not a file trace (port type 8), or whose
 *                                     trace goes to standard output
 *   LPSDK_ERR_DEVICE_NOT_INITIALIZED (13)  a handle ConnectPrinter did not return
 *   LPSDK_ERR_INVALID_DATA (17)       a stream that cannot be interpreted (a
 *                                     command cut short, a count that does not
 *                                     match its data, a label side above 10000
 *                                     dots), that prints no label, or a command
 *                                     file above 64 MiB
 *   LPSDK_ERR_UNEXPECTED (153)        any other failure
 * On failure report.message and lpsdk_LastError() say why; a stream that
 * cannot be interpreted writes no PNG. */
#ifndef LABEL_PRINTER_SDK_PREVIEW_H
#define LABEL_PRINTER_SDK_PREVIEW_H

#include "LabelPrinterSDK/CInterface.h"

#ifdef __cplusplus
extern "C" {
#endif

/** The resolutions the preview draws at, in dots per inch, lowest first: 203,
 * 300 and 600. Written as the initializer of an array, for example
 * `static const int resolutions[] = {LPSDK_PREVIEW_RESOLUTIONS};`. */
#define LPSDK_PREVIEW_RESOLUTIONS 203, 300, 600

/** What a preview found. The caller sets size to sizeof(PreviewReport); the
 * functions fill the rest, on failure too. */
typedef struct tagPreviewReport {
    uint32_t size;         /**< sizeof(PreviewReport): set by the caller */
    int labels;            /**< labels the stream prints */
    int pages;             /**< PNG files written */
    int unknownCommands;   /**< commands the interpreter does not know (skipped) */
    char firstUnknown[64]; /**< the first of them, printable bytes, NUL-terminated */
    char message[256];     /**< why it failed, or a warning (a symbol not drawn); "" if none */
} PreviewReport;

/** Renders len bytes of a command stream in language (LANGUAGE_VEXZ ...). */
LPSDK_API int lpsdk_PreviewData(int language, const char* data, int len, int dpi,
                                const char* pngPath, PreviewReport* report);
/** Renders the command file commandFile (at most 64 MiB). */
LPSDK_API int lpsdk_PreviewFile(int language, const char* commandFile, int dpi, const char* pngPath,
                                PreviewReport* report);
/** Renders what a file-trace handle (port type 8) has written so far, in the
 * handle's language; a label still being composed is drawn as it stands. */
LPSDK_API int lpsdk_PreviewTrace(void* hDev, int dpi, const char* pngPath, PreviewReport* report);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* LABEL_PRINTER_SDK_PREVIEW_H */
