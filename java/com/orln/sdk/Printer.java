package com.orln.sdk;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Objects;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * One connected printer: the SDK as an object. Every method is one call of
 * the SDK; a call that fails throws a {@link PrinterException} with the
 * result code and a sentence saying why. Label methods return the printer, so
 * that a label reads as one chain:
 *
 * <pre>{@code
 * try (Printer printer = Printer.connect(PortType.NETWORK, "192.168.1.20", Language.VEXZ)) {
 *     printer.setLabelSize(812, 609)
 *            .printText(40, 40, "0", "SHIP TO: J. DOE", Rotation.DEGREES_0, 30, 30)
 *            .print(1, 1);
 * }
 * }</pre>
 *
 * <p>Load the library once with {@code System.loadLibrary("LabelPrinterSDK")}, as
 * for {@link LabelPrinter}. Coordinates and
 * sizes are printer dots, times milliseconds. Texts and barcode contents go to
 * the printer as UTF-8 bytes (set {@link Codepage#UTF8} for text beyond
 * ASCII); {@link LabelPrinter} takes raw bytes where another encoding is
 * needed. A printer may be used from any thread, but must not be closed while
 * another thread is inside a call on it. {@link #handle()} gives the SDK handle
 * for the static methods of {@link LabelPrinter}, which stay available.
 */
public final class Printer implements AutoCloseable {
    private final long handle;
    private final Language language;
    private final AtomicBoolean open = new AtomicBoolean(true);

    private Printer(long handle, Language language) {
        this.handle = handle;
        this.language = language;
    }

    private static void check(int code) { PrinterException.check(code); }

    private static byte[] utf8(String text) { return text.getBytes(StandardCharsets.UTF_8); }

    /**
     * Opens a connection and builds the printer for {@code language}. Port texts:
     * {@link PortType#NETWORK} the address ("192.168.1.20" or an IPv6 text; TCP
     * port 9100), {@link PortType#FILE} "output[|input]" (each path at most 63
     * characters), {@link PortType#SERIAL} "name[|baud[|flow]]" ("ttyS1|9600"),
     * {@link PortType#USB} a printer name or number ("" for the first),
     * {@link PortType#BLUETOOTH} the device address.
     *
     * @throws PrinterException when the printer cannot be reached, for example
     *     "cannot connect to 127.0.0.9:9100: connection refused (is the printer
     *     on and listening?)"
     */
    public static Printer connect(PortType portType, String portInfo, Language language) {
        long[] h = new long[1];
        check(LabelPrinter.ConnectPrinter(
            portType.code(), Objects.requireNonNull(portInfo, "portInfo"), language.code(), h));
        return new Printer(h[0], language);
    }

    /**
     * Lists the printers that answer over {@code portType} within
     * {@code timeoutMs} (0: the port's default): the network's addresses, or
     * the "@"-separated items of the application's USB or Bluetooth
     * enumeration, in order.
     */
    public static List<String> discover(PortType portType, int timeoutMs) {
        String[] info = new String[1];
        check(LabelPrinter.DiscoverPrinter(portType.code(), info, timeoutMs));
        List<String> found = new ArrayList<>();
        for (String name : info[0].split("@"))
            if (!name.isEmpty())
                found.add(name);
        return found;
    }

    /**
     * The SDK handle, for {@link LabelPrinter}. It stays the same after
     * {@link #close()}; the SDK then refuses it (code 13) and never hands it out again.
     */
    public long handle() { return handle; }

    /** The language given to {@link #connect}. */
    public Language language() { return language; }

    /**
     * Closes the connection. Closing again does nothing; any other call on a
     * closed printer throws a {@link PrinterException} with code 13, "no printer
     * handle 0x10000 (already disconnected?)".
     *
     * @throws PrinterException when buffered bytes could not be written (code 3)
     */
    @Override
    public void close() {
        if (open.getAndSet(false))
            check(LabelPrinter.DisconnectPrinter(handle));
    }

    // ---- composing a label ------------------------------------------------------------

    /** Starts a label of width by height dots. */
    public Printer setLabelSize(int width, int height) {
        check(LabelPrinter.SetLabelSize(handle, width, height));
        return this;
    }

    /** Repeats every later element in {@code count} columns, {@code spacing} dots apart. */
    public Printer setColumns(int count, int spacing) {
        check(LabelPrinter.SetColumn(handle, count, spacing));
        return this;
    }

    /**
     * Text in the printer font {@code font}, each character {@code width} by {@code height} dots.
     */
    public Printer printText(
        int x, int y, String font, String text, Rotation rotation, int width, int height) {
        return printText(x, y, font, text, rotation, width, height, false);
    }

    /** The same, white on black when {@code reversed}. */
    public Printer printText(int x, int y, String font, String text, Rotation rotation, int width,
        int height, boolean reversed) {
        check(LabelPrinter.PrintText(handle, x, y, utf8(font), utf8(text), rotation.code(), width,
            height, reversed ? 1 : 0));
        return this;
    }

    /** Text in a TrueType font; no language supports it yet (code 11). */
    public Printer printTrueTypeText(int x, int y, String font, int width, int height, String text,
        Rotation rotation, int style) {
        check(LabelPrinter.PrintTrueTypeText(handle, x, y, Objects.requireNonNull(font, "font"),
            width, height, Objects.requireNonNull(text, "text"), rotation.code(), style));
        return this;
    }

    /**
     * A one-dimensional barcode of {@code height} dots, with the readable line
     * below it when {@code readable}; bar widths in dots.
     */
    public Printer printBarcode1D(int x, int y, BarcodeType type, Rotation rotation, String content,
        int height, boolean readable, int narrowBar, int wideBar) {
        check(LabelPrinter.PrintBarcode1D(handle, x, y, type.code(), rotation.code(), utf8(content),
            height, readable ? 1 : 0, narrowBar, wideBar));
        return this;
    }

    /** A PDF417 symbol; 0 rows or columns lets the printer choose. */
    public Printer printPdf417(int x, int y, Rotation rotation, String content, int securityLevel,
        int moduleWidth, int moduleHeight, int rows, int columns) {
        check(LabelPrinter.PrintBarcodePDF417(handle, x, y, rotation.code(), utf8(content),
            securityLevel, moduleWidth, moduleHeight, rows, columns));
        return this;
    }

    /** A QR symbol of cells {@code cellWidth} dots wide; model 1 or 2. */
    public Printer printQrCode(int x, int y, Rotation rotation, String content,
        QrErrorCorrection errorCorrection, int cellWidth, int model) {
        check(LabelPrinter.PrintBarcodeQR(handle, x, y, rotation.code(), utf8(content),
            errorCorrection.letter(), cellWidth, model));
        return this;
    }

    /** A Data Matrix symbol; 0 rows or columns lets the printer choose. */
    public Printer printDataMatrix(
        int x, int y, Rotation rotation, String content, int rows, int columns, int moduleSize) {
        check(LabelPrinter.PrintBarcodeDatamatrix(
            handle, x, y, rotation.code(), utf8(content), rows, columns, moduleSize));
        return this;
    }

    /**
     * An image file (PNG, JPEG, GIF or BMP), made black and white as {@link #setImageBinarization}
     * says.
     */
    public Printer printImageFile(int x, int y, String path) {
        check(LabelPrinter.PrintImageFile(handle, x, y, Objects.requireNonNull(path, "path")));
        return this;
    }

    /** The same from the bytes of a whole image file. */
    public Printer printImage(int x, int y, byte[] imageFile) {
        check(LabelPrinter.PrintImageData(
            handle, x, y, Objects.requireNonNull(imageFile, "imageFile")));
        return this;
    }

    /** An image stored in the printer under {@code name}. */
    public Printer printStoredImage(int x, int y, String name) {
        check(LabelPrinter.PrintStoredImage(handle, x, y, Objects.requireNonNull(name, "name")));
        return this;
    }

    /** A box with lines {@code thickness} dots wide. */
    public Printer printRectangle(int x, int y, int width, int height, int thickness) {
        check(LabelPrinter.PrintRectangle(handle, x, y, width, height, thickness));
        return this;
    }

    /** A line from one point to another. */
    public Printer printLine(int startX, int startY, int endX, int endY, int thickness) {
        check(LabelPrinter.PrintLine(handle, startX, startY, endX, endY, thickness));
        return this;
    }

    /** The code page the printer reads texts in. */
    public Printer setCodepage(Codepage codepage) { return setCodepage(codepage.code()); }

    /** The same with a language's own code page number. */
    public Printer setCodepage(int codepage) {
        check(LabelPrinter.SetPrinterCodepage(handle, codepage));
        return this;
    }

    /** The font for ASCII text, moved down by {@code verticalOffset} dots. */
    public Printer setEnglishFont(String font, int verticalOffset) {
        check(LabelPrinter.SetEnglishFontName(
            handle, Objects.requireNonNull(font, "font"), verticalOffset));
        return this;
    }

    /**
     * How later images become black and white; {@code threshold} 1..255 for {@link
     * Binarization#THRESHOLD}.
     */
    public Printer setImageBinarization(Binarization method, int threshold) {
        check(LabelPrinter.SetImageBinaryMethod(handle, method.code(), threshold));
        return this;
    }

    /**
     * Stores an image file in the printer under {@code storedName}, made black and white by {@code
     * method}.
     */
    public Printer downloadImage(
        String path, String storedName, Binarization method, int threshold) {
        check(LabelPrinter.DownloadImage(handle, Objects.requireNonNull(path, "path"),
            Objects.requireNonNull(storedName, "storedName"), method.code(), threshold));
        return this;
    }

    /** The same with the method of {@link #setImageBinarization}. */
    public Printer downloadImageFile(String path, String storedName) {
        check(LabelPrinter.DownloadImageFile(handle, Objects.requireNonNull(path, "path"),
            Objects.requireNonNull(storedName, "storedName")));
        return this;
    }

    // ---- printing and control ------------------------------------------------------------

    /** Prints the composed label: {@code labels} labels, each {@code copies} times. */
    public Printer print(int labels, int copies) {
        check(LabelPrinter.PrintLabel(handle, labels, copies));
        return this;
    }

    /** Feeds one blank label. */
    public Printer feed() {
        check(LabelPrinter.FeedLabel(handle));
        return this;
    }

    /** Measures the labels with the media sensor. */
    public Printer calibrate() {
        check(LabelPrinter.CalibrateLabel(handle));
        return this;
    }

    /** Prints the printer's own configuration page. */
    public Printer printSelfTest() {
        check(LabelPrinter.PrintSelfCheckingPage(handle));
        return this;
    }

    // ---- settings ------------------------------------------------------------------------

    /** The print speed in the language's own steps. */
    public Printer setPrintSpeed(int speed) {
        check(LabelPrinter.SetPrintSpeed(handle, speed));
        return this;
    }

    /** The darkness in the language's own steps. */
    public Printer setPrintDensity(int density) {
        check(LabelPrinter.SetPrintDensity(handle, density));
        return this;
    }

    public Printer setPaperMode(PaperMode mode) {
        check(LabelPrinter.SetPaperMode(handle, mode.code()));
        return this;
    }

    /** Where a printed label stops for tearing off, in dots. */
    public Printer setTearOffset(int offset) {
        check(LabelPrinter.SetTearOffset(handle, offset));
        return this;
    }

    /** What happens to a printed label; {@code distance} is the stop position in dots. */
    public Printer setPrintMode(PrintMode mode, int distance) {
        check(LabelPrinter.SetPrintMode(handle, mode.code(), distance));
        return this;
    }

    public Printer setPrintMethod(PrintMethod method) {
        check(LabelPrinter.SetPrintMethod(handle, method.code()));
        return this;
    }

    /** Moves the whole label by these dots. */
    public Printer setLabelOffset(int horizontal, int vertical) {
        check(LabelPrinter.SetLabelOffset(handle, horizontal, vertical));
        return this;
    }

    public Printer setPrintDirection(PrintDirection direction) {
        check(LabelPrinter.SetPrintDirection(handle, direction.code()));
        return this;
    }

    /** The port's time-outs; a read or write time-out of 2^31 ms or more is code 2. */
    public Printer setTimeouts(Timeouts timeouts) {
        LabelPrinter.TimeoutParams params = new LabelPrinter.TimeoutParams();
        params.read_timeout = timeouts.getReadMs();
        params.write_timeout = timeouts.getWriteMs();
        params.wait_time_after_read = timeouts.getWaitAfterReadMs();
        params.wait_time_after_write = timeouts.getWaitAfterWriteMs();
        check(LabelPrinter.SetPortTimeout(handle, params));
        return this;
    }

    // ---- asking the printer ------------------------------------------------------------

    /**
     * Asks the printer for its status; waits at most the write and read
     * time-outs (2000 ms for the reply unless {@link #setTimeouts} changed it).
     *
     * @throws PrinterException code 3 when no whole reply comes in time, 17 when it has the wrong
     *     form
     */
    public Status status() {
        LabelPrinter.PrinterStatus s = new LabelPrinter.PrinterStatus();
        check(LabelPrinter.GetPrinterStatus(handle, s));
        return new Status(s);
    }

    /** One text of the printer (at most 100 bytes of it). */
    public String info(PrinterInfo what) {
        byte[] buffer = new byte[100];
        check(LabelPrinter.GetPrinterInfo(handle, what.code(), buffer));
        int length = 0;
        while (length < buffer.length && buffer[length] != 0) length++;
        return new String(buffer, 0, length, StandardCharsets.UTF_8);
    }

    /** The port's four time-outs. */
    public Timeouts timeouts() {
        LabelPrinter.TimeoutParams params = new LabelPrinter.TimeoutParams();
        check(LabelPrinter.GetPortTimeout(handle, params));
        return new Timeouts(params.read_timeout, params.write_timeout, params.wait_time_after_read,
            params.wait_time_after_write);
    }

    /** Writes raw bytes to the port, for commands the SDK has no method for. */
    public Printer write(byte[] data) {
        check(LabelPrinter.WritePort(handle, data, data.length));
        return this;
    }

    /** Reads raw bytes from the port into {@code buffer}; returns how many came. */
    public int read(byte[] buffer) {
        int[] count = new int[1];
        check(LabelPrinter.ReadPort(handle, Objects.requireNonNull(buffer, "buffer"), count));
        return count[0];
    }

    // ---- preview -------------------------------------------------------------------------

    /**
     * Draws what this printer, connected as a {@link PortType#FILE} trace, has
     * been sent so far into {@code pngPath} at {@code dpi} (203, 300 or 600); a
     * label still being composed is drawn as it stands. Label k (k &gt; 1) goes
     * to the same name with "-k" before the extension.
     *
     * @throws PrinterException code 11 for a printer that is not a file trace
     */
    public Preview preview(int dpi, String pngPath) {
        LabelPrinter.PreviewReport report = new LabelPrinter.PreviewReport();
        check(LabelPrinter.PreviewTrace(
            handle, dpi, Objects.requireNonNull(pngPath, "pngPath"), report));
        return new Preview(report);
    }

    /** Draws a command stream in {@code language} as {@link #preview(int, String)} does. */
    public static Preview preview(Language language, byte[] commands, int dpi, String pngPath) {
        LabelPrinter.PreviewReport report = new LabelPrinter.PreviewReport();
        check(
            LabelPrinter.PreviewData(language.code(), Objects.requireNonNull(commands, "commands"),
                dpi, Objects.requireNonNull(pngPath, "pngPath"), report));
        return new Preview(report);
    }

    /** Draws a command file (at most 64 MiB) in {@code language}. */
    public static Preview previewFile(
        Language language, String commandFile, int dpi, String pngPath) {
        LabelPrinter.PreviewReport report = new LabelPrinter.PreviewReport();
        check(LabelPrinter.PreviewFile(language.code(),
            Objects.requireNonNull(commandFile, "commandFile"), dpi,
            Objects.requireNonNull(pngPath, "pngPath"), report));
        return new Preview(report);
    }

    // ---- the library ---------------------------------------------------------------------

    /** The SDK's version, "2.3.2.1". */
    public static String version() { return LabelPrinter.GetSDKVersion(); }

    /**
     * Writes log records of {@code level} and more severe ones; {@link LogLevel#OFF}
     * stops logging. Without a listener, records go to standard error (on
     * Android also to the system log). The library is quiet until asked.
     */
    public static void setLogLevel(LogLevel level) {
        check(LabelPrinter.SetLogLevel(level.severity()));
    }

    /**
     * Hands every record that passes the level to {@code listener} (null
     * detaches it). Installing one while logging is off sets the level to
     * {@link LogLevel#INFO}. See {@link LogListener} for the thread it runs on.
     */
    public static void setLogListener(LogListener listener) {
        check(LabelPrinter.SetLogListener(listener));
    }

    // ---- results -------------------------------------------------------------------------

    /** The printer's state as {@link #status()} read it. */
    public static final class Status {
        private final boolean ready, paused, paperOut, headOpen, ribbonOut, busy, headTooHot,
            cutterError;

        Status(LabelPrinter.PrinterStatus s) {
            ready = s.is_ready_to_print != 0;
            paused = s.is_paused != 0;
            paperOut = s.is_paper_out != 0;
            headOpen = s.is_head_opened != 0;
            ribbonOut = s.is_ribbon_out != 0;
            busy = s.is_printer_busy != 0;
            headTooHot = s.is_head_too_hot != 0;
            cutterError = s.is_cutter_error != 0;
        }

        /** Ready to print: none of the conditions below holds. */
        public boolean isReady() { return ready; }

        public boolean isPaused() { return paused; }

        public boolean isPaperOut() { return paperOut; }

        public boolean isHeadOpen() { return headOpen; }

        public boolean isRibbonOut() { return ribbonOut; }

        public boolean isBusy() { return busy; }

        public boolean isHeadTooHot() { return headTooHot; }

        public boolean isCutterError() { return cutterError; }

        private boolean[] flags() {
            return new boolean[] {
                ready, paused, paperOut, headOpen, ribbonOut, busy, headTooHot, cutterError};
        }

        @Override
        public boolean equals(Object other) {
            return other instanceof Status
                && java.util.Arrays.equals(flags(), ((Status) other).flags());
        }

        @Override
        public int hashCode() {
            return java.util.Arrays.hashCode(flags());
        }

        /** "ready" or the conditions that hold, for example "paused, paper out". */
        @Override
        public String toString() {
            String[] names = {"ready", "paused", "paper out", "head open", "ribbon out", "busy",
                "head too hot", "cutter error"};
            boolean[] flags = flags();
            StringBuilder text = new StringBuilder();
            for (int i = 0; i < flags.length; i++) {
                if (!flags[i])
                    continue;
                if (text.length() > 0)
                    text.append(", ");
                text.append(names[i]);
            }
            return text.length() == 0 ? "not ready" : text.toString();
        }
    }

    /** What a preview drew. */
    public static final class Preview {
        private final int labels, pages, unknownCommands;
        private final String firstUnknown, message;

        Preview(LabelPrinter.PreviewReport report) {
            labels = report.labels;
            pages = report.pages;
            unknownCommands = report.unknownCommands;
            firstUnknown = report.firstUnknown;
            message = report.message;
        }

        /** The labels the stream prints. */
        public int getLabels() { return labels; }

        /** The PNG files written. */
        public int getPages() { return pages; }

        /** The commands the preview does not know and skipped. */
        public int getUnknownCommands() { return unknownCommands; }

        /** The first of them; "" if none. */
        public String getFirstUnknown() { return firstUnknown; }

        /** A warning, such as a symbol that could not be drawn; "" if none. */
        public String getMessage() { return message; }

        @Override
        public String toString() {
            return labels + " label(s), " + pages + " page(s), " + unknownCommands
                + " unknown command(s)" + (message.isEmpty() ? "" : ": " + message);
        }
    }

    /** The four time-outs of a port in milliseconds. */
    public static final class Timeouts {
        private final int readMs, writeMs, waitAfterReadMs, waitAfterWriteMs;

        public Timeouts(int readMs, int writeMs, int waitAfterReadMs, int waitAfterWriteMs) {
            this.readMs = readMs;
            this.writeMs = writeMs;
            this.waitAfterReadMs = waitAfterReadMs;
            this.waitAfterWriteMs = waitAfterWriteMs;
        }

        /** How long a reply may take. */
        public int getReadMs() { return readMs; }

        /** How long the port may take to accept bytes. */
        public int getWriteMs() { return writeMs; }

        public int getWaitAfterReadMs() { return waitAfterReadMs; }

        public int getWaitAfterWriteMs() { return waitAfterWriteMs; }

        @Override
        public boolean equals(Object other) {
            if (!(other instanceof Timeouts))
                return false;
            Timeouts t = (Timeouts) other;
            return readMs == t.readMs && writeMs == t.writeMs
                && waitAfterReadMs == t.waitAfterReadMs && waitAfterWriteMs == t.waitAfterWriteMs;
        }

        @Override
        public int hashCode() {
            return Objects.hash(readMs, writeMs, waitAfterReadMs, waitAfterWriteMs);
        }

        @Override
        public String toString() {
            return "read " + readMs + " ms, write " + writeMs + " ms, wait after read "
                + waitAfterReadMs + " ms, after write " + waitAfterWriteMs + " ms";
        }
    }
}
