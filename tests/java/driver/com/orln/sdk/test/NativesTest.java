package com.orln.sdk.test;

import static com.orln.sdk.test.Check.bytes;
import static com.orln.sdk.test.Check.equal;
import static com.orln.sdk.test.Check.fail;
import static com.orln.sdk.test.Check.isTrue;
import static com.orln.sdk.test.Check.test;

import com.orln.sdk.LabelPrinter;
import com.orln.sdk.standin.Script;
import java.io.File;
import java.io.IOException;
import java.lang.reflect.Field;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;

/** The natives of LabelPrinter called from Java, checked against the C interface. */
final class NativesTest {
    static final int PORT_USB = 3;
    static final int PORT_NET = 4;
    static final int PORT_BLUETOOTH = 7;
    static final int PORT_FILE = 8;
    static final int VEXZ = 2;

    private static File dir;

    /** One native call of a case table. */
    interface Call {
        int run();
    }

    private NativesTest() {}

    static byte[] ascii(String s) {
        return s.getBytes(StandardCharsets.ISO_8859_1);
    }

    static byte[] utf8(String s) {
        return s.getBytes(StandardCharsets.UTF_8);
    }

    static String path(String name) {
        return new File(dir, name).getPath();
    }

    static byte[] read(String path) {
        try {
            return Files.readAllBytes(new File(path).toPath());
        } catch (IOException e) {
            return new byte[0];
        }
    }

    /** A file in the test folder holding `text`, for a file trace to read back. */
    static String replyFile(String name, String text) {
        String file = path(name);
        try {
            Files.write(new File(file).toPath(), ascii(text));
        } catch (IOException e) {
            throw new RuntimeException(e);
        }
        return file;
    }

    /** Connects a file trace; fails the check and returns 0 when it cannot. */
    static long connectFile(String portInfo) {
        long[] h = new long[1];
        equal(0, LabelPrinter.ConnectPrinter(PORT_FILE, portInfo, VEXZ, h), "ConnectPrinter " + portInfo);
        return h[0];
    }

    /** The label of `java_reference_label full`, through the natives. */
    static int fullLabel(long h) {
        int failed = 0;
        failed |= LabelPrinter.SetLabelSize(h, 400, 240);
        failed |= LabelPrinter.SetColumn(h, 1, 0);
        failed |= LabelPrinter.PrintText(h, 30, 40, ascii("0"), utf8("Grüße_^~"), 0, 20, 30, 1);
        failed |= LabelPrinter.PrintBarcode1D(h, 10, 20, 1, 90, ascii("ABC"), 50, 1, 2, 5);
        failed |= LabelPrinter.PrintBarcodeQR(h, 300, 20, 0, new byte[] {'Q', 'R', 0, 'X'}, 'Q', 4, 2);
        failed |= LabelPrinter.PrintBarcodePDF417(h, 20, 300, 0, ascii("P_DF"), 5, 3, 10, 20, 4);
        failed |= LabelPrinter.PrintBarcodeDatamatrix(h, 300, 150, 0, ascii("DM^1"), 10, 10, 4);
        failed |= LabelPrinter.PrintRectangle(h, 5, 5, 390, 230, 3);
        failed |= LabelPrinter.PrintLine(h, 100, 50, 10, 50, 3);
        failed |= LabelPrinter.PrintStoredImage(h, 20, 200, "E:LOGO.GRF");
        failed |= LabelPrinter.SetPrinterCodepage(h, -65282);
        failed |= LabelPrinter.SetPrintSpeed(h, 4);
        failed |= LabelPrinter.SetPrintDensity(h, 20);
        failed |= LabelPrinter.SetTearOffset(h, 10);
        failed |= LabelPrinter.SetLabelOffset(h, 5, 6);
        failed |= LabelPrinter.SetPrintDirection(h, 1);
        failed |= LabelPrinter.PrintLabel(h, 1, 2);
        failed |= LabelPrinter.FeedLabel(h);
        failed |= LabelPrinter.CalibrateLabel(h);
        failed |= LabelPrinter.PrintSelfCheckingPage(h);
        return failed;
    }

    static byte[] referenceLabel() throws Exception {
        String out = path("reference.prn");
        Process p = new ProcessBuilder(System.getProperty("lpsdk.reference"), "full", out)
                        .inheritIO().start();
        equal(0, p.waitFor(), "reference label program");
        return read(out);
    }

    static void run() throws Exception {
        dir = Files.createTempDirectory("lpsdk-java-natives").toFile();
        System.loadLibrary("LabelPrinterSDK");
        final byte[] reference = referenceLabel();
        isTrue(reference.length > 200, "the reference label has content");

        test("the whole label through the natives equals the label composed from C", () -> {
            String out = path("java.prn");
            long h = connectFile(out);
            equal(0, fullLabel(h), "every call succeeds");
            equal(0, LabelPrinter.DisconnectPrinter(h), "DisconnectPrinter");
            bytes(reference, read(out), "label bytes");
        });

        test("eight Java threads compose the label at once, each byte for byte", () -> {
            AtomicInteger failures = new AtomicInteger();
            List<Thread> threads = new ArrayList<>();
            for (int t = 0; t < 8; t++) {
                final String out = path("thread" + t + ".prn");
                threads.add(new Thread(() -> {
                    for (int round = 0; round < 5; round++) {
                        long[] h = new long[1];
                        if (LabelPrinter.ConnectPrinter(PORT_FILE, out, VEXZ, h) != 0
                            || fullLabel(h[0]) != 0 || LabelPrinter.DisconnectPrinter(h[0]) != 0
                            || !Arrays.equals(reference, read(out)))
                            failures.incrementAndGet();
                    }
                }));
            }
            threads.forEach(Thread::start);
            for (Thread t : threads) {
                try {
                    t.join();
                } catch (InterruptedException e) {
                    throw new RuntimeException(e);
                }
            }
            equal(0, failures.get(), "rounds that failed or differed");
        });

        test("ConnectPrinter: an empty handle array is refused, one element gets the handle", () -> {
            String out = path("never.prn");
            equal(2, LabelPrinter.ConnectPrinter(PORT_FILE, out, VEXZ, new long[0]), "empty array");
            isTrue(!new File(out).exists(), "nothing was connected");
            long[] h = {-7};
            equal(0, LabelPrinter.ConnectPrinter(PORT_FILE, path("one.prn"), VEXZ, h), "connect");
            isTrue(h[0] != -7 && h[0] != 0, "element 0 holds the handle");
            equal(0, LabelPrinter.DisconnectPrinter(h[0]), "the handle is accepted");
            equal(13, LabelPrinter.DisconnectPrinter(h[0]), "and gone afterwards");
            long[] failed = {-7};
            equal(2, LabelPrinter.ConnectPrinter(PORT_FILE, path("no/such/dir/x.prn") + "|" + "x".repeat(70), VEXZ, failed),
                  "a refused port text");
            equal(-7, failed[0], "a failed connect leaves element 0");
        });

        test("ConnectPrinter with null port info passes an empty text: USB takes the first device", () -> {
            Script.reset();
            Script.usbDescription = "5@LP-USB";
            Script.openResult = 1;
            equal(1, LabelPrinter.ConnectPrinter(PORT_USB, null, VEXZ, new long[1]), "openPort fails");
            isTrue(Script.calls().contains("usb.openPort 5 "), "opened device 5 of the enumeration: " + Script.calls());
        });

        test("DiscoverPrinter stores the text at index 0, an empty one for an unsupported type", () -> {
            String[] info = {"untouched"};
            equal(11, LabelPrinter.DiscoverPrinter(PORT_FILE, info, 1000), "unsupported type");
            equal("", info[0], "index 0");
            equal(2, LabelPrinter.DiscoverPrinter(PORT_USB, new String[0], 1000), "empty array");
            Script.reset();
            Script.usbDescription = "2@Drucker Größe 3 µm";
            equal(0, LabelPrinter.DiscoverPrinter(PORT_USB, info, 1000), "USB");
            equal("2@Drucker Größe 3 µm", info[0], "non-ASCII text from C to Java");
            Script.bluetoothEnumResult = 0;
            info[0] = "untouched";
            equal(0, LabelPrinter.DiscoverPrinter(PORT_BLUETOOTH, info, 1000), "no bonded device");
            equal("", info[0], "nothing found");
        });

        test("GetPrinterStatus copies exactly the eight visible flags", () -> {
            List<String> names = new ArrayList<>();
            for (Field f : LabelPrinter.PrinterStatus.class.getDeclaredFields()) names.add(f.getName());
            equal(Arrays.asList("is_ready_to_print", "is_paused", "is_paper_out", "is_head_opened",
                                "is_ribbon_out", "is_printer_busy", "is_head_too_hot", "is_cutter_error"),
                  names, "fields");
            equal(2, LabelPrinter.GetPrinterStatus(0x10000, null), "null status");
            try (FakePrinter printer = new FakePrinter()) {
                Script.reset();
                Script.printerPort = printer.port();
                // paper out, paused, busy and buffer full; head opened and ribbon out
                printer.answerStatus("\u0002030,1,1,0000,001,1,0,0,000,0,0,0\u0003\r\n"
                                     + "\u0002000,0,1,1,0,2,4,0,00000000,1,000\u0003\r\n"
                                     + "\u00021234,0\u0003\r\n");
                long[] h = new long[1];
                equal(0, LabelPrinter.ConnectPrinter(PORT_USB, "1@LP", VEXZ, h), "connect over USB");
                LabelPrinter.PrinterStatus s = new LabelPrinter.PrinterStatus();
                s.is_cutter_error = 9;
                s.is_head_too_hot = 9;
                equal(0, LabelPrinter.GetPrinterStatus(h[0], s), "GetPrinterStatus");
                int[] got = {s.is_ready_to_print, s.is_paused, s.is_paper_out, s.is_head_opened,
                             s.is_ribbon_out, s.is_printer_busy, s.is_head_too_hot, s.is_cutter_error};
                equal(Arrays.toString(new int[] {0, 1, 1, 1, 1, 1, 0, 0}), Arrays.toString(got), "flags");
                equal(0, LabelPrinter.DisconnectPrinter(h[0]), "disconnect");
            } catch (IOException e) {
                throw new RuntimeException(e);
            }
        });

        test("a label sent over USB and Bluetooth arrives byte for byte", () -> {
            for (int type : new int[] {PORT_USB, PORT_BLUETOOTH}) {
                try (FakePrinter printer = new FakePrinter()) {
                    Script.reset();
                    Script.printerPort = printer.port();
                    long[] h = new long[1];
                    equal(0, LabelPrinter.ConnectPrinter(type, type == PORT_USB ? "1@LP" : "00:11:22:33:44:55", VEXZ, h),
                          "connect type " + type);
                    equal(0, fullLabel(h[0]), "label type " + type);
                    equal(0, LabelPrinter.DisconnectPrinter(h[0]), "disconnect type " + type);
                    bytes(reference, printer.awaitReceived(reference.length), "bytes type " + type);
                } catch (Exception e) {
                    throw new RuntimeException(e);
                }
            }
        });

        test("WritePort refuses a length beyond the array and writes exactly len bytes", () -> {
            String out = path("write.prn");
            long h = connectFile(out);
            byte[] ten = ascii("0123456789");
            equal(2, LabelPrinter.WritePort(h, ten, 11), "len 11 on 10 bytes");
            equal(2, LabelPrinter.WritePort(h, null, 1), "null array");
            equal(0, LabelPrinter.WritePort(h, ten, 10), "len 10");
            equal(0, LabelPrinter.WritePort(h, ten, 3), "len 3");
            equal(0, LabelPrinter.DisconnectPrinter(h), "disconnect");
            equal("0123456789012", new String(read(out), StandardCharsets.ISO_8859_1), "written");
        });

        test("ReadPort copies what was read and its count", () -> {
            String in = replyFile("reply.bin", "REPLY");
            long h = connectFile(path("read.prn") + "|" + in);
            byte[] buffer = new byte[16];
            Arrays.fill(buffer, (byte) '#');
            int[] count = {-1};
            equal(0, LabelPrinter.ReadPort(h, buffer, count), "ReadPort");
            equal(5, count[0], "count");
            equal("REPLY###", new String(buffer, 0, 8, StandardCharsets.ISO_8859_1), "bytes");
            equal(0, LabelPrinter.ReadPort(h, buffer, new int[0]), "an empty count array is allowed");
            equal(0, LabelPrinter.DisconnectPrinter(h), "disconnect");
        });

        test("QR passes the whole array, 1D stops at the zero byte", () -> {
            String out = path("zero.prn");
            long h = connectFile(out);
            equal(0, LabelPrinter.SetLabelSize(h, 400, 240), "size");
            equal(0, LabelPrinter.PrintBarcode1D(h, 0, 0, 1, 0, new byte[] {'A', 'B', 0, 'C', 'D'}, 50, 0, 2, 5), "1D");
            equal(0, LabelPrinter.PrintBarcodeQR(h, 0, 0, 0, new byte[] {'A', 'B', 0, 'C', 'D'}, 'M', 4, 2), "QR");
            equal(0, LabelPrinter.DisconnectPrinter(h), "disconnect");
            String text = new String(read(out), StandardCharsets.ISO_8859_1);
            isTrue(text.contains("^FDAB^FS"), "1D content ends at the zero byte: " + text);
            isTrue(text.contains("AB\u0000CD") || text.contains("AB_00CD"), "QR content keeps all five bytes: " + text);
        });

        test("GetPrinterInfo 0 fills the buffer with the SDK version", () -> {
            long h = connectFile(path("info.prn"));
            byte[] buffer = new byte[100];
            equal(0, LabelPrinter.GetPrinterInfo(h, 0, buffer), "GetPrinterInfo");
            equal("V2.3.2.1", new String(buffer, 0, 8, StandardCharsets.ISO_8859_1), "text");
            equal(0, buffer[8], "terminated");
            equal(0, LabelPrinter.DisconnectPrinter(h), "disconnect");
        });

        test("natives that copy into a Java array refuse a null (2) or short (10) array untouched", () -> {
            String in = replyFile("reply-short.bin", "REPLY");
            long h = connectFile(path("short.prn") + "|" + in);
            byte[] two = {'#', '#'};
            int[] count = {-1};
            Object[][] cases = {
                {"GetPrinterInfo null buffer", 2, (Call) () -> LabelPrinter.GetPrinterInfo(h, 0, null)},
                {"GetPrinterInfo 2-byte buffer", 10, (Call) () -> LabelPrinter.GetPrinterInfo(h, 0, two)},
                {"ReadPort null buffer", 2, (Call) () -> LabelPrinter.ReadPort(h, null, count)},
                {"ReadPort empty buffer", 2, (Call) () -> LabelPrinter.ReadPort(h, new byte[0], count)},
                {"DiscoverPrinter null array", 2, (Call) () -> LabelPrinter.DiscoverPrinter(PORT_USB, null, 1000)},
                {"ConnectPrinter null handle array", 2,
                 (Call) () -> LabelPrinter.ConnectPrinter(PORT_FILE, path("null.prn"), VEXZ, null)},
            };
            for (Object[] c : cases) {
                try {
                    equal((long) (Integer) c[1], (long) ((Call) c[2]).run(), (String) c[0]);
                } catch (Throwable t) {
                    fail(c[0] + " left an exception pending: " + t);
                }
            }
            equal("##", new String(two, StandardCharsets.ISO_8859_1), "the short buffer is untouched");
            equal(-1, count[0], "the count is untouched");
            byte[] exact = new byte[8];
            equal(0, LabelPrinter.GetPrinterInfo(h, 0, exact), "a buffer of exactly the text");
            equal("V2.3.2.1", new String(exact, StandardCharsets.ISO_8859_1), "text");
            equal(0, LabelPrinter.DisconnectPrinter(h), "disconnect");
        });

        test("time-outs: null objects are refused, the four fields go through both ways", () -> {
            long h = connectFile(path("timeouts.prn"));
            equal(2, LabelPrinter.SetPortTimeout(h, null), "set null");
            equal(2, LabelPrinter.GetPortTimeout(h, null), "get null");
            LabelPrinter.TimeoutParams t = new LabelPrinter.TimeoutParams();
            t.read_timeout = 1234;
            t.write_timeout = 2345;
            t.wait_time_after_read = 3;
            t.wait_time_after_write = 4;
            equal(0, LabelPrinter.SetPortTimeout(h, t), "set");
            LabelPrinter.TimeoutParams back = new LabelPrinter.TimeoutParams();
            equal(0, LabelPrinter.GetPortTimeout(h, back), "get");
            equal("1234 2345 3 4", back.read_timeout + " " + back.write_timeout + " "
                  + back.wait_time_after_read + " " + back.wait_time_after_write, "fields");
            equal(0, LabelPrinter.DisconnectPrinter(h), "disconnect");
        });

        test("PrintImageData refuses a null array; strings reach C as UTF-8", () -> {
            String out = path("strings.prn");
            long h = connectFile(out);
            equal(2, LabelPrinter.PrintImageData(h, 0, 0, null), "null image");
            equal(0, LabelPrinter.PrintStoredImage(h, 0, 0, "E:GRÖSSE.GRF"), "image name");
            equal(0, LabelPrinter.DisconnectPrinter(h), "disconnect");
            String text = new String(read(out), StandardCharsets.UTF_8);
            isTrue(text.contains("E:GRÖSSE.GRF"), "UTF-8 name in the stream: " + text);
        });

        test("a network printer on a port of its own: address:port and [IPv6]:port", () -> {
            for (String host : new String[] {"127.0.0.1", "::1"}) {
                try (java.net.ServerSocket printer = new java.net.ServerSocket()) {
                    try {
                        printer.bind(new java.net.InetSocketAddress(host, 0));
                    } catch (IOException e) {
                        System.out.println("  " + host + " cannot be bound here: " + e.getMessage());
                        continue;
                    }
                    String text = (host.contains(":") ? "[" + host + "]" : host) + ":" + printer.getLocalPort();
                    long[] h = new long[1];
                    equal(0, LabelPrinter.ConnectPrinter(PORT_NET, text, VEXZ, h), "connect " + text);
                    try (java.net.Socket taken = printer.accept()) {
                        equal(0, LabelPrinter.WritePort(h[0], ascii("PING"), 4), "write to " + text);
                        byte[] got = new byte[4];
                        int n = 0;
                        while (n < 4) {
                            int r = taken.getInputStream().read(got, n, 4 - n);
                            if (r < 0) break;
                            n += r;
                        }
                        equal("PING", new String(got, 0, n, StandardCharsets.ISO_8859_1), "received on " + text);
                    } catch (IOException e) {
                        throw new RuntimeException(e);
                    }
                    equal(0, LabelPrinter.DisconnectPrinter(h[0]), "disconnect " + text);
                } catch (IOException e) {
                    throw new RuntimeException(e);
                }
            }
        });
    }
}
