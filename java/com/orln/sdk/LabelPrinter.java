package com.orln.sdk;

/**
 * The label-printer SDK for Java: static natives of libLabelPrinterSDK.so.
 * Load the library once with {@code System.loadLibrary("LabelPrinterSDK")}.
 * Every method returns 0 on success or one of the SDK's result codes; a
 * device handle is the {@code long} that {@link #ConnectPrinter} stores in
 * element 0 of its array.
 *
 * <p>Beyond these, the class carries the result and error texts, the SDK
 * version, run-time logging with a {@link LogListener} and the label preview.
 * {@link Printer} is the same SDK as objects and exceptions.
 */
public final class LabelPrinter {
    private LabelPrinter() {}

    /** The four port time-outs in milliseconds. */
    public static final class TimeoutParams {
        public int read_timeout;
        public int write_timeout;
        public int wait_time_after_read;
        public int wait_time_after_write;
    }

    /** The printer's status flags, each 1 or 0. */
    public static final class PrinterStatus {
        public int is_ready_to_print;
        public int is_paused;
        public int is_paper_out;
        public int is_head_opened;
        public int is_ribbon_out;
        public int is_printer_busy;
        public int is_head_too_hot;
        public int is_cutter_error;
    }

    /** What a preview found: the labels the stream prints, the PNG files written, the commands skipped. */
    public static final class PreviewReport {
        public int labels;
        public int pages;
        public int unknownCommands;
        /** The first command skipped, printable characters only; "" if none. */
        public String firstUnknown = "";
        /** Why the preview failed, or a warning (a symbol not drawn); "" if none. */
        public String message = "";
    }

    public static native int DiscoverPrinter(int portType, String[] deviceInfo, int timeout);
    public static native int ConnectPrinter(int portType, String portInfo, int language, long[] hDev);
    public static native int DisconnectPrinter(long hDev);
    public static native int WritePort(long hDev, byte[] data, int len);
    public static native int ReadPort(long hDev, byte[] buffer, int[] readLen);
    public static native int SetPortTimeout(long hDev, TimeoutParams params);
    public static native int GetPortTimeout(long hDev, TimeoutParams params);
    public static native int GetPrinterStatus(long hDev, PrinterStatus status);
    public static native int GetPrinterInfo(long hDev, int infoID, byte[] buffer);
    public static native int SetPrintSpeed(long hDev, int speed);
    public static native int SetPrintDensity(long hDev, int density);
    public static native int SetTearOffset(long hDev, int offset);
    public static native int SetPrintMode(long hDev, int mode, int distance);
    public static native int SetLabelOffset(long hDev, int hOffset, int vOffset);
    public static native int SetPrintDirection(long hDev, int direction);
    public static native int SetPaperMode(long hDev, int paperMode);
    public static native int SetPrintMethod(long hDev, int method);
    public static native int SetColumn(long hDev, int columnNum, int space);
    public static native int SetLabelSize(long hDev, int width, int height);
    public static native int PrintText(long hDev, int x, int y, byte[] fontName, byte[] text,
                                       int angle, int fontSizeH, int fontSizeV, int style);
    public static native int PrintTrueTypeText(long hDev, int x, int y, String fontName,
                                               int fontWidth, int fontHeight, String text,
                                               int angle, int style);
    public static native int PrintBarcode1D(long hDev, int x, int y, int barcodeType, int rotate,
                                            byte[] content, int height, int HRI,
                                            int narrowBarWidth, int wideBarWidth);
    public static native int PrintImageFile(long hDev, int x, int y, String imagePath);
    public static native int PrintImageData(long hDev, int x, int y, byte[] data);
    public static native int PrintRectangle(long hDev, int x, int y, int width, int height,
                                            int thickness);
    public static native int PrintLine(long hDev, int startX, int startY, int endX, int endY,
                                       int thickness);
    public static native int PrintBarcodePDF417(long hDev, int x, int y, int rotate,
                                                byte[] content, int securityLevel,
                                                int moduleWidth, int moduleHeight, int row,
                                                int col);
    public static native int PrintBarcodeQR(long hDev, int x, int y, int rotate, byte[] content,
                                            char ECCLever, int cellWidth, int model);
    public static native int PrintBarcodeDatamatrix(long hDev, int x, int y, int rotate,
                                                    byte[] content, int row, int col,
                                                    int moduleSize);
    public static native int PrintStoredImage(long hDev, int x, int y, String imageName);
    public static native int SetEnglishFontName(long hDev, String fontName, int verticalOffset);
    public static native int SetPrinterCodepage(long hDev, int codepage);
    public static native int PrintLabel(long hDev, int labelNum, int copyNum);
    public static native int FeedLabel(long hDev);
    public static native int CalibrateLabel(long hDev);
    public static native int PrintSelfCheckingPage(long hDev);
    public static native int DownloadImage(long hDev, String imagePath, String nameForStored,
                                           int method, int customThreshold);
    public static native int DownloadImageFile(long hDev, String imagePath, String nameForStored);
    public static native int SetImageBinaryMethod(long hDev, int method, int threshold);

    /** The fixed message of a result code ("Invalid parameter" for 2); never null. */
    public static native String ResultText(int code);
    /**
     * The calling thread's last error as one sentence: what failed, on what, why
     * and what to try. Set by every call that fails on this thread, left alone
     * by every call that succeeds; "" until a call failed.
     */
    public static native String LastError();
    /** The library's internal error line behind {@link #LastError}; "" until a call failed. */
    public static native String LastErrorDetail();
    /** The library's version, "2.3.2.1". */
    public static native String GetSDKVersion();
    /**
     * Writes log records of this severity and more severe ones: 0 off, 1 fatal,
     * 2 error, 3 warning, 4 info, 5 debug, 6 verbose. Outside 0..6: code 2.
     */
    public static native int SetLogLevel(int severity);
    /**
     * Hands every record that passes the level to {@code listener}, on the thread
     * that logs; null detaches it. See {@link LogListener} for what a listener
     * may do.
     */
    public static native int SetLogListener(LogListener listener);
    /**
     * Renders a command stream in {@code language} (2 VEXZ ... 6 VEXA) into
     * {@code pngPath}, label k (k &gt; 1) into the same name with "-k" before its
     * extension; dpi 203, 300 or 600. {@code report} may be null.
     */
    public static native int PreviewData(int language, byte[] data, int dpi, String pngPath,
                                         PreviewReport report);
    /** The same for a command file of at most 64 MiB. */
    public static native int PreviewFile(int language, String commandFile, int dpi, String pngPath,
                                         PreviewReport report);
    /** The same for what a file-trace handle (port type 8) has written so far. */
    public static native int PreviewTrace(long hDev, int dpi, String pngPath, PreviewReport report);
}
