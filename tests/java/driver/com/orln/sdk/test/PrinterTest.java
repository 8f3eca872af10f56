package com.orln.sdk.test;

import static com.orln.sdk.test.Check.bytes;
import static com.orln.sdk.test.Check.equal;
import static com.orln.sdk.test.Check.fail;
import static com.orln.sdk.test.Check.isTrue;
import static com.orln.sdk.test.Check.test;

import com.orln.sdk.BarcodeType;
import com.orln.sdk.Binarization;
import com.orln.sdk.Codepage;
import com.orln.sdk.LabelPrinter;
import com.orln.sdk.Language;
import com.orln.sdk.LogLevel;
import com.orln.sdk.PaperMode;
import com.orln.sdk.PortType;
import com.orln.sdk.PrintDirection;
import com.orln.sdk.PrintMethod;
import com.orln.sdk.PrintMode;
import com.orln.sdk.Printer;
import com.orln.sdk.PrinterException;
import com.orln.sdk.PrinterInfo;
import com.orln.sdk.QrErrorCorrection;
import com.orln.sdk.Rotation;
import com.orln.sdk.standin.Script;
import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import javax.imageio.ImageIO;

/** The Printer layer against lpsdk-sim over loopback TCP and against the file trace. */
final class PrinterTest {
    private static File dir;

    private PrinterTest() {}

    static String path(String name) { return new File(dir, name).getPath(); }

    static byte[] read(String path) {
        try {
            return Files.readAllBytes(new File(path).toPath());
        } catch (IOException e) {
            return new byte[0];
        }
    }

    /** A 16 x 16 PNG, half black. */
    static byte[] png() {
        BufferedImage image = new BufferedImage(16, 16, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) image.setRGB(x, y, x < 8 ? 0 : 0xFFFFFF);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        try {
            ImageIO.write(image, "png", out);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
        return out.toByteArray();
    }

    /** Every label method once, chained. */
    static Printer label(Printer p, String imagePath, byte[] image) {
        return p.setLabelSize(400, 240)
            .setColumns(1, 0)
            .setCodepage(Codepage.UTF8)
            .printText(30, 40, "0", "Grüße", Rotation.DEGREES_0, 20, 30)
            .printText(30, 80, "0", "REVERSED", Rotation.DEGREES_90, 20, 30, true)
            .printBarcode1D(10, 20, BarcodeType.CODE128, Rotation.DEGREES_90, "ABC", 50, true, 2, 5)
            .printQrCode(300, 20, Rotation.DEGREES_0, "QR", QrErrorCorrection.Q, 4, 2)
            .printPdf417(20, 300, Rotation.DEGREES_0, "P_DF", 5, 3, 10, 20, 4)
            .printDataMatrix(300, 150, Rotation.DEGREES_0, "DM^1", 10, 10, 4)
            .printRectangle(5, 5, 390, 230, 3)
            .printLine(100, 50, 10, 50, 3)
            .printImageFile(50, 50, imagePath)
            .printImage(60, 60, image)
            .printStoredImage(20, 200, "E:LOGO.GRF");
    }

    /** The same label through the natives, with the numbers the enums stand for. */
    static int nativeLabel(long h, String imagePath, byte[] image) {
        byte[] font = "0".getBytes(StandardCharsets.UTF_8);
        int failed = LabelPrinter.SetLabelSize(h, 400, 240);
        failed |= LabelPrinter.SetColumn(h, 1, 0);
        failed |= LabelPrinter.SetPrinterCodepage(h, -65282);
        failed |= LabelPrinter.PrintText(
            h, 30, 40, font, "Grüße".getBytes(StandardCharsets.UTF_8), 0, 20, 30, 0);
        failed |= LabelPrinter.PrintText(
            h, 30, 80, font, "REVERSED".getBytes(StandardCharsets.UTF_8), 90, 20, 30, 1);
        failed |= LabelPrinter.PrintBarcode1D(
            h, 10, 20, 1, 90, "ABC".getBytes(StandardCharsets.UTF_8), 50, 1, 2, 5);
        failed |= LabelPrinter.PrintBarcodeQR(
            h, 300, 20, 0, "QR".getBytes(StandardCharsets.UTF_8), 'Q', 4, 2);
        failed |= LabelPrinter.PrintBarcodePDF417(
            h, 20, 300, 0, "P_DF".getBytes(StandardCharsets.UTF_8), 5, 3, 10, 20, 4);
        failed |= LabelPrinter.PrintBarcodeDatamatrix(
            h, 300, 150, 0, "DM^1".getBytes(StandardCharsets.UTF_8), 10, 10, 4);
        failed |= LabelPrinter.PrintRectangle(h, 5, 5, 390, 230, 3);
        failed |= LabelPrinter.PrintLine(h, 100, 50, 10, 50, 3);
        failed |= LabelPrinter.PrintImageFile(h, 50, 50, imagePath);
        failed |= LabelPrinter.PrintImageData(h, 60, 60, image);
        failed |= LabelPrinter.PrintStoredImage(h, 20, 200, "E:LOGO.GRF");
        return failed;
    }

    /** The settings and control methods once, chained. */
    static Printer settings(Printer p) {
        return p.setPrintSpeed(4)
            .setPrintDensity(20)
            .setTearOffset(10)
            .setLabelOffset(5, 6)
            .setPrintDirection(PrintDirection.INVERTED)
            .setPaperMode(PaperMode.BLACK_MARK)
            .setPrintMode(PrintMode.PEEL_OFF, 0)
            .setPrintMethod(PrintMethod.THERMAL_TRANSFER)
            .setImageBinarization(Binarization.THRESHOLD, 100)
            .feed()
            .calibrate()
            .printSelfTest();
    }

    static int nativeSettings(long h) {
        int failed = LabelPrinter.SetPrintSpeed(h, 4);
        failed |= LabelPrinter.SetPrintDensity(h, 20);
        failed |= LabelPrinter.SetTearOffset(h, 10);
        failed |= LabelPrinter.SetLabelOffset(h, 5, 6);
        failed |= LabelPrinter.SetPrintDirection(h, 2);
        failed |= LabelPrinter.SetPaperMode(h, 3);
        failed |= LabelPrinter.SetPrintMode(h, 2, 0);
        failed |= LabelPrinter.SetPrintMethod(h, 2);
        failed |= LabelPrinter.SetImageBinaryMethod(h, 3, 100);
        failed |= LabelPrinter.FeedLabel(h);
        failed |= LabelPrinter.CalibrateLabel(h);
        failed |= LabelPrinter.PrintSelfCheckingPage(h);
        return failed;
    }

    /** The exception `call` throws; fails the check when it throws none. */
    static PrinterException thrown(Runnable call) {
        try {
            call.run();
        } catch (PrinterException e) {
            return e;
        }
        fail("no PrinterException");
        return new PrinterException(0, "", "");
    }

    /** A call that must fail with `code` and `sentence` (null: any sentence). */
    static void expectFailure(String what, int code, Runnable call, String sentence) {
        PrinterException e = thrown(call);
        equal(code, e.getCode(), what + ": code (" + e.getMessage() + ")");
        if (sentence != null)
            equal(sentence, e.getMessage(), what + ": sentence");
        isTrue(!e.getMessage().isEmpty() && !e.getDetail().isEmpty(),
            what + ": a sentence and a detail line");
    }

    /** Records of the log listener, as "LEVEL message". */
    static final List<String> RECORDS = Collections.synchronizedList(new ArrayList<>());

    static void run() throws Exception {
        dir = Files.createTempDirectory("lpsdk-java-printer").toFile();
        System.loadLibrary("LabelPrinterSDK");
        final byte[] image = png();
        final String imagePath = path("image.png");
        Files.write(new File(imagePath).toPath(), image);

        test(
            "every label, settings and control method into a file trace writes what the natives write",
            () -> {
                String layer = path("layer.prn");
                try (Printer p = Printer.connect(PortType.FILE, layer, Language.VEXZ)) {
                    settings(label(p, imagePath, image).print(1, 2));
                    equal(Language.VEXZ, p.language(), "language");
                }
                String bare = path("natives.prn");
                long[] h = new long[1];
                equal(0, LabelPrinter.ConnectPrinter(8, bare, 2, h), "connect natives");
                equal(0,
                    nativeLabel(h[0], imagePath, image) | LabelPrinter.PrintLabel(h[0], 1, 2)
                        | nativeSettings(h[0]),
                    "natives");
                equal(0, LabelPrinter.DisconnectPrinter(h[0]), "disconnect natives");
                isTrue(read(bare).length > 300, "the label has content");
                bytes(read(bare), read(layer), "layer against natives");
            });

        test("a label over TCP reaches the simulator as one job; status and info come back", () -> {
            try (Simulator sim = new Simulator(1, "--language", "vexz");
                 Printer p = Printer.connect(PortType.NETWORK, sim.address, Language.VEXZ)) {
                label(p, imagePath, image).print(1, 2);
                isTrue(sim.await("1 label(s), 2 copies") != null, "job line: " + sim.lines());
                Printer.Status ready = p.status();
                isTrue(ready.isReady() && !ready.isPaperOut(), "ready: " + ready);
                equal("ready", ready.toString(), "text");
                sim.command("paper-out on");
                Printer.Status out = p.status();
                isTrue(
                    !out.isReady() && out.isPaperOut() && !out.isHeadOpen(), "paper out: " + out);
                isTrue(!out.equals(ready) && out.equals(p.status()), "equality by flags");
                equal("V2.3.2.1", p.info(PrinterInfo.SDK_VERSION), "SDK version");
                isTrue(!p.info(PrinterInfo.NAME).isEmpty(), "printer name");
                Printer.Timeouts t = new Printer.Timeouts(1500, 2500, 3, 4);
                equal(t, p.setTimeouts(t).timeouts(), "time-outs both ways");
                p.downloadImage(imagePath, "E:LOGO.GRF", Binarization.OTSU, 0)
                    .downloadImageFile(imagePath, "E:LOGO2.GRF");
            } catch (IOException e) {
                throw new UncheckedIOException(e);
            }
        });

        test("the English font of a VEXA label reaches the trace", () -> {
            String out = path("vexa.prn");
            try (Printer p = Printer.connect(PortType.FILE, out, Language.VEXA)) {
                p.setLabelSize(400, 240).setEnglishFont("ABC", 3);
            }
            long[] h = new long[1];
            String bare = path("vexa-natives.prn");
            equal(0, LabelPrinter.ConnectPrinter(8, bare, 6, h), "connect natives");
            equal(0,
                LabelPrinter.SetLabelSize(h[0], 400, 240)
                    | LabelPrinter.SetEnglishFontName(h[0], "ABC", 3),
                "natives");
            equal(0, LabelPrinter.DisconnectPrinter(h[0]), "disconnect natives");
            isTrue(read(out).length > 0, "the font command was written");
            bytes(read(bare), read(out), "layer against natives");
        });

        test("discovery lists the items the enumeration reports", () -> {
            Script.reset();
            Script.usbDescription = "2@LP-USB@";
            equal(Arrays.asList("2", "LP-USB"), Printer.discover(PortType.USB, 100), "USB");
            Script.bluetoothEnumResult = 0;
            equal(Collections.emptyList(), Printer.discover(PortType.BLUETOOTH, 100),
                "no bonded device");
        });

        test("raw bytes go out and come back through write and read", () -> {
            String in = path("reply.bin");
            try {
                Files.write(new File(in).toPath(), "REPLY".getBytes(StandardCharsets.US_ASCII));
            } catch (IOException e) {
                throw new UncheckedIOException(e);
            }
            String out = path("raw.prn");
            try (Printer p = Printer.connect(PortType.FILE, out + "|" + in, Language.VEXZ)) {
                p.write("RAW".getBytes(StandardCharsets.US_ASCII));
                byte[] buffer = new byte[16];
                equal(5, p.read(buffer), "count");
                equal("REPLY", new String(buffer, 0, 5, StandardCharsets.US_ASCII), "bytes");
            }
            equal("RAW", new String(read(out), StandardCharsets.US_ASCII), "written");
        });

        test("try-with-resources closes the handle; closing twice does nothing", () -> {
            long h;
            Printer kept;
            try (Printer p = Printer.connect(PortType.FILE, path("closed.prn"), Language.VEXZ)) {
                h = p.handle();
                kept = p;
                isTrue(h != 0, "a handle while open");
            }
            equal(13, LabelPrinter.FeedLabel(h), "the handle is gone after the block");
            kept.close();
            expectFailure("a call on a closed printer", 13, kept::feed,
                String.format("no printer handle 0x%x (already disconnected?)", h));
        });

        test("common failures throw their code and sentence", () -> {
            String free = Simulator.loopback(2); // nothing listens there
            expectFailure("connection refused", 1,
                ()
                    -> Printer.connect(PortType.NETWORK, free, Language.VEXZ),
                "cannot connect to " + free
                    + ":9100: connection refused (is the printer on and listening?)");
            expectFailure("missing directory", 5,
                ()
                    -> Printer.connect(PortType.FILE, "/no/such/dir/x.prn", Language.VEXZ),
                "cannot create the trace file /no/such/dir/x.prn: no such directory");
            try (Printer p = Printer.connect(PortType.FILE, path("errors.prn"), Language.VEXZ)) {
                expectFailure("coordinate out of range", 2,
                    ()
                        -> p.printText(40000, 0, "0", "X", Rotation.DEGREES_0, 20, 20),
                    "x 40000 is out of range (0 to 32000 dots)");
                expectFailure("no TrueType text in this language", 11,
                    ()
                        -> p.printTrueTypeText(0, 0, "Sans", 20, 20, "X", Rotation.DEGREES_0, 0),
                    "TrueType text is not drawn in any printer language (use PrintText with a printer font)");
                expectFailure("a resolution the preview does not draw", 2,
                    () -> p.preview(100, path("x.png")), "dpi 100 is not 203, 300 or 600");
                expectFailure("no such image file", 5,
                    ()
                        -> p.printImageFile(0, 0, path("missing.png")),
                    "cannot read the image file " + path("missing.png")
                        + ": no such file or directory");
            }
            try (Simulator sim = new Simulator(3, "--language", "vexz", "--no-reply");
                 Printer p = Printer.connect(PortType.NETWORK, sim.address, Language.VEXZ)) {
                p.setTimeouts(new Printer.Timeouts(300, 1000, 0, 0));
                expectFailure("no answer", 3, p::status,
                    "the printer did not answer the status request within 300 ms (is it switched on, "
                        + "connected and not busy?)");
                expectFailure("preview of a network printer", 11,
                    ()
                        -> p.preview(203, path("net.png")),
                    "only a file trace can be previewed: this handle is not one (port type 8)");
            } catch (IOException e) {
                throw new UncheckedIOException(e);
            }
            expectFailure("discovery over a file trace", 11,
                ()
                    -> Printer.discover(PortType.FILE, 100),
                "cannot search for printers over port type 8: only USB (3), the network (4) and "
                    + "Bluetooth (7) are searched");
        });

        test("preview of a trace, of a command stream and of a command file", () -> {
            String trace = path("preview.prn");
            try (Printer p = Printer.connect(PortType.FILE, trace, Language.VEXZ)) {
                p.setLabelSize(400, 240).printRectangle(5, 5, 390, 230, 3).print(1, 1);
                p.setLabelSize(400, 240).printLine(10, 10, 300, 10, 4).print(1, 1);
                Printer.Preview drawn = p.preview(203, path("trace.png"));
                equal(2, drawn.getPages(), "pages of the trace: " + drawn);
                isTrue(new File(path("trace.png")).length() > 0
                        && new File(path("trace-2.png")).length() > 0,
                    "both PNG files");
            }
            byte[] commands = read(trace);
            Printer.Preview fromData =
                Printer.preview(Language.VEXZ, commands, 300, path("data.png"));
            equal(2, fromData.getLabels(), "labels of the stream");
            equal("", fromData.getMessage(), "no warning");
            Printer.Preview fromFile =
                Printer.previewFile(Language.VEXZ, trace, 600, path("file.png"));
            equal(2, fromFile.getPages(), "pages of the file");
            Printer.Preview unknown = Printer.preview(Language.VEXZ,
                "^XA^PW400^LL200^QQ1^FO10,10^GB100,100,3^FS^PQ1,,1^XZ".getBytes(
                    StandardCharsets.US_ASCII),
                203, path("unknown.png"));
            equal(1, unknown.getUnknownCommands(), "skipped command: " + unknown);
            isTrue(unknown.getFirstUnknown().startsWith("^QQ"),
                "its name: " + unknown.getFirstUnknown());
        });

        test("the log listener receives records at its level, survives throwing and detaches",
            () -> {
                Printer.setLogListener((level, message) -> RECORDS.add(level + " " + message));
                Printer.setLogLevel(LogLevel.INFO);
                try (
                    Printer p = Printer.connect(PortType.FILE, path("logged.prn"), Language.VEXZ)) {
                    p.feed();
                }
                isTrue(contains("INFO ", "FeedLabel"), "an info record of FeedLabel: " + RECORDS);
                isTrue(!contains("DEBUG ", ""), "no debug record at info");
                RECORDS.clear();
                Printer.setLogLevel(LogLevel.ERROR);
                thrown(() -> Printer.connect(PortType.FILE, "/no/such/dir/y.prn", Language.VEXZ));
                isTrue(contains("ERROR ", "/no/such/dir/y.prn"), "the error record: " + RECORDS);
                isTrue(!contains("INFO ", ""), "no info record at error: " + RECORDS);

                Printer.setLogListener(
                    (level, message) -> { throw new IllegalStateException("listener fails"); });
                Printer.setLogLevel(LogLevel.VERBOSE);
                try (Printer p =
                         Printer.connect(PortType.FILE, path("throwing.prn"), Language.VEXZ)) {
                    p.feed().feed(); // each record throws inside the listener; the calls go on
                }
                // A listener whose own SDK call logs (an error: the level is out of
                // range): that record is not handed to it again, and nothing waits.
                Printer.setLogListener((level, message) -> {
                    RECORDS.add(LabelPrinter.SetLogLevel(99) + " " + message);
                });
                RECORDS.clear();
                try (
                    Printer p = Printer.connect(PortType.FILE, path("nested.prn"), Language.VEXZ)) {
                    p.feed();
                }
                isTrue(contains("2 ", "FeedLabel"), "the nested listener ran: " + RECORDS.size());
                isTrue(!contains("", "out of range"), "its own records stay away: " + RECORDS);
                // A listener that detaches itself on its first record gets no second one.
                Printer.setLogListener((level, message) -> {
                    RECORDS.add(message);
                    Printer.setLogListener(null);
                });
                RECORDS.clear();
                try (Printer p = Printer.connect(PortType.FILE, path("self.prn"), Language.VEXZ)) {
                    p.feed();
                }
                equal(1, RECORDS.size(), "records of a listener that detached itself: " + RECORDS);
                Printer.setLogListener(null);
                Printer.setLogLevel(LogLevel.OFF);
                RECORDS.clear();
                try (Printer p =
                         Printer.connect(PortType.FILE, path("detached.prn"), Language.VEXZ)) {
                    p.feed();
                }
                equal(0, RECORDS.size(), "records after detaching");
            });

        test("the natives beyond the port set: texts, version, logging and preview", () -> {
            equal("Invalid parameter", LabelPrinter.ResultText(2), "result text");
            equal("Unknown result code", LabelPrinter.ResultText(99999), "not a code");
            equal("2.3.2.1", LabelPrinter.GetSDKVersion(), "version");
            equal("2.3.2.1", Printer.version(), "version of the layer");
            equal(2, LabelPrinter.SetLogLevel(7), "level out of range");
            equal(0, LabelPrinter.SetLogLevel(0), "off");
            LabelPrinter.PreviewReport report = new LabelPrinter.PreviewReport();
            equal(2, LabelPrinter.PreviewData(2, null, 203, path("null.png"), report), "null data");
            isTrue(!LabelPrinter.LastError().isEmpty(), "null data has a sentence");
            equal(2, LabelPrinter.PreviewFile(2, path("no.prn"), 203, null, null),
                "null PNG path, no report");
            equal(5, LabelPrinter.PreviewFile(2, path("no.prn"), 203, path("no.png"), report),
                "missing file");
            isTrue(!report.message.isEmpty(), "the report says why: " + report.message);
            equal(
                13, LabelPrinter.PreviewTrace(0x10000, 203, path("h.png"), null), "no such handle");
            String last = LabelPrinter.LastError();
            equal(0, LabelPrinter.GetSDKVersion().isEmpty() ? 1 : 0, "a call that succeeds");
            equal(last, LabelPrinter.LastError(), "leaves the last error");
        });
    }

    static boolean contains(String prefix, String text) {
        synchronized (RECORDS) {
            for (String r : RECORDS)
                if (r.startsWith(prefix) && r.contains(text))
                    return true;
        }
        return false;
    }
}
