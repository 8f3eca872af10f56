/** \file
 * LabelPrinterSDK - the C interface of libLabelPrinterSDK.so.
 *
 * This is the one header a native caller includes. It compiles as C and as C++,
 * and includes one header per audience: LabelPrinterSDK/CInterface.h (the
 * device-handle functions), LabelPrinterSDK/Imaging.h (the C++ imaging
 * functions), LabelPrinterSDK/Sockets.h (plain socket helpers),
 * LabelPrinterSDK/CLinkage.h (C-linkage twins, the last error as a sentence
 * for people, lpsdk_LastError, and its internal detail, lpsdk_LastErrorDetail,
 * logging) and
 * LabelPrinterSDK/Preview.h (label preview to PNG).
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

#include "LabelPrinterSDK/CInterface.h"
#include "LabelPrinterSDK/CLinkage.h"
#include "LabelPrinterSDK/Imaging.h"
#include "LabelPrinterSDK/Preview.h"
#include "LabelPrinterSDK/Sockets.h"

#endif /* LABEL_PRINTER_SDK_H */
