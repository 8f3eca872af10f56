/* Calls every C-linkage function of the installed header once, from C, on a
 * file trace: the composition and control calls must succeed; the queries,
 * which have no printer to answer them, must return a documented code. */
#include <stdio.h>
#include <string.h>

#include "LabelPrinterSDK.h"

/* Runs one file-trace session from connect to disconnect and then previews the finished trace.
   Results go through two checks: expect_ok demands success, while expect_code accepts whatever
   code the library can name. Both add to the shared failure count, which becomes the exit code.
   The log callback is installed before the connect, so the whole session can add to the record
   count tested at the end. */
static int failures = 0;

static void expect_ok(const char* call, int rc) {
    if (rc != LPSDK_OK) {
        printf("%s: %d (%s) %s\n", call, rc, lpsdk_ResultText(rc), lpsdk_LastError());
        failures++;
    }
}

/* Success passes too. A code fails when lpsdk_ResultText has no text of its own for it and falls
   back to the unknown-code wording. */
static void expect_code(const char* call, int rc) {
    if (strcmp(lpsdk_ResultText(rc), "Unknown result code") == 0) {
        printf("%s: undocumented code %d\n", call, rc);
        failures++;
    }
}

static void on_record(int severity, const char* text, void* user) {
    (void)severity;
    (void)text;
    /* user is the &records given at registration, so the count reaches main without a global. */
    ++*(int*)user;
}

int main(int argc, char** argv) {
    void* printer = NULL;
    PrintParams params;
    PrinterStatus status;
    char buffer[4096];
    int length, count, first, second, records = 0;
    PreviewReport report;
    static const char kLabel[] = "^XA^PW200^LL100^FO10,10^GB50,30,3^FS^PQ1,,1^XZ";

    if (argc != 2) return 2;
    expect_ok("lpsdk_SetLogCallback", lpsdk_SetLogCallback(on_record, &records));
    expect_ok("lpsdk_SetLogLevel", lpsdk_SetLogLevel(LPSDK_LOG_INFO));
    expect_ok("ConnectPrinter", ConnectPrinter(LPSDK_PORT_FILE, argv[1], LANGUAGE_VEXZ, &printer));
    expect_ok("SetLabelSize", SetLabelSize(printer, 400, 240));
    expect_ok("lpsdk_PrintEllipse", lpsdk_PrintEllipse(printer, 50, 50, 40, 30, 3));
    expect_ok("lpsdk_PrintTriangle", lpsdk_PrintTriangle(printer, 10, 10, 90, 10, 50, 80, 2));
    expect_ok("PrintLabel", PrintLabel(printer, 1, 1));
    memset(&report, 0, sizeof report);
    /* The struct carries its own size, which is filled in before the call. */
    report.size = sizeof report;
    expect_ok("lpsdk_PreviewTrace", lpsdk_PreviewTrace(printer, 203, "c_linkage.png", &report));
    expect_ok("lpsdk_CutPaper", lpsdk_CutPaper(printer));
    expect_code("lpsdk_DeletePrinterFile", lpsdk_DeletePrinterFile(printer, "R:LOGO.GRF"));
    expect_code("lpsdk_FormatPrinterFlash", lpsdk_FormatPrinterFlash(printer));
    memset(&params, 0, sizeof params);
    expect_code("lpsdk_SetPrintParams", lpsdk_SetPrintParams(printer, &params));
    expect_code("lpsdk_GetPrintParams", lpsdk_GetPrintParams(printer, &params));
    /* length is passed by address and may come back changed, so it is set to the buffer's capacity
       again before each query that takes it. */
    length = sizeof buffer;
    expect_code("lpsdk_GetFormatFileNameList",
                lpsdk_GetFormatFileNameList(printer, buffer, &length, &count));
    length = sizeof buffer;
    expect_code("lpsdk_GetImageFileNameList",
                lpsdk_GetImageFileNameList(printer, buffer, &length, &count));
    length = sizeof buffer;
    expect_code("lpsdk_GetFontFileNameList",
                lpsdk_GetFontFileNameList(printer, buffer, &length, &count));
    length = sizeof buffer;
    expect_code("lpsdk_GetFormatFileContent",
                lpsdk_GetFormatFileContent(printer, "R:FORM.VXZ", buffer, &length));
    expect_code("lpsdk_GetRemainingMemory", lpsdk_GetRemainingMemory(printer, &first, &second));
    expect_code("lpsdk_RebootPrinter", lpsdk_RebootPrinter(printer));
    expect_ok("DisconnectPrinter", DisconnectPrinter(printer));
    /* The trace is read by its path here, after the session that wrote it has been disconnected. */
    expect_ok("lpsdk_PreviewFile",
              lpsdk_PreviewFile(LANGUAGE_VEXZ, argv[1], 300, "c_linkage-file.png", &report));
    /* No report is asked for, so report still holds what lpsdk_PreviewFile filled in, and the
       check below is about the trace. */
    expect_ok("lpsdk_PreviewData", lpsdk_PreviewData(LANGUAGE_VEXZ, kLabel, (int)strlen(kLabel),
                                                     600, "c_linkage-data.png", NULL));
    if (report.labels != 1 || report.pages != 1) {
        printf("the preview report says %d label(s), %d page(s)\n", report.labels, report.pages);
        failures++;
    }

    memset(&status, 0, sizeof status);
    status.size = sizeof status;
    length = sizeof buffer;
    expect_ok("lpsdk_PrinterStatusToString", lpsdk_PrinterStatusToString(&status, buffer, &length));
    /* The length handed back must count the text without its terminator. */
    if (length != (int)strlen(buffer)) failures++;

    /* A failure leaves its reason. */
    if (lpsdk_CutPaper(NULL) == LPSDK_OK || lpsdk_LastError()[0] == '\0') {
        printf("no last error after a failure\n");
        failures++;
    }
    /* records lives in main's frame, so the callback that writes to it is removed before main
       returns. */
    expect_ok("lpsdk_SetLogCallback(NULL)", lpsdk_SetLogCallback(NULL, NULL));
    if (records == 0) {
        printf("the log callback received nothing\n");
        failures++;
    }
    printf("%d failure(s), %d log record(s)\n", failures, records);
    return failures == 0 ? 0 : 1;
}
