package com.orln.sdk.bench;

import com.orln.sdk.BarcodeType;
import com.orln.sdk.LabelPrinter;
import com.orln.sdk.Language;
import com.orln.sdk.PortType;
import com.orln.sdk.Printer;
import com.orln.sdk.QrErrorCorrection;
import com.orln.sdk.Rotation;

/**
 * The Java side of bench_jni: the same work as its C counterpart, n times,
 * through the natives and through the Printer layer.
 */
public final class LabelBench {
    private LabelBench() {}

    static final byte[] FONT = "0".getBytes();
    static final byte[] NAME = "SHIP TO: J. DOE".getBytes();
    static final byte[] CODE = "1Z999AA10123456784".getBytes();
    static final byte[] QR = "https://track.example/1Z999AA1".getBytes();

    public static int feed(long h, int n) {
        int failed = 0;
        for (int i = 0; i < n; i++) failed |= LabelPrinter.FeedLabel(h);
        return failed;
    }

    /** A ten-element label, n times. */
    public static int label(long h, int n) {
        int failed = 0;
        for (int i = 0; i < n; i++) {
            failed |= LabelPrinter.SetLabelSize(h, 812, 609);
            failed |= LabelPrinter.PrintRectangle(h, 10, 10, 792, 589, 4);
            failed |= LabelPrinter.PrintText(h, 40, 40, FONT, NAME, 0, 30, 30, 0);
            failed |= LabelPrinter.PrintText(h, 40, 80, FONT, NAME, 0, 20, 20, 0);
            failed |= LabelPrinter.PrintLine(h, 20, 120, 790, 120, 3);
            failed |= LabelPrinter.PrintBarcode1D(h, 40, 160, 1, 0, CODE, 100, 1, 2, 5);
            failed |= LabelPrinter.PrintBarcodeQR(h, 40, 330, 0, QR, 'M', 5, 2);
            failed |= LabelPrinter.PrintBarcodeDatamatrix(h, 300, 340, 0, CODE, 0, 0, 6);
            failed |= LabelPrinter.PrintLine(h, 20, 500, 790, 500, 3);
            failed |= LabelPrinter.PrintLabel(h, 1, 1);
        }
        return failed;
    }

    /** A file trace for {@link #layer}. */
    public static Printer open(String path) {
        return Printer.connect(PortType.FILE, path, Language.VEXZ);
    }

    /** The ten-element label of {@link #label} through the Printer layer, n times. */
    public static int layer(Printer p, int n) {
        for (int i = 0; i < n; i++) {
            p.setLabelSize(812, 609)
                .printRectangle(10, 10, 792, 589, 4)
                .printText(40, 40, "0", "SHIP TO: J. DOE", Rotation.DEGREES_0, 30, 30)
                .printText(40, 80, "0", "SHIP TO: J. DOE", Rotation.DEGREES_0, 20, 20)
                .printLine(20, 120, 790, 120, 3)
                .printBarcode1D(40, 160, BarcodeType.CODE128, Rotation.DEGREES_0,
                    "1Z999AA10123456784", 100, true, 2, 5)
                .printQrCode(40, 330, Rotation.DEGREES_0, "https://track.example/1Z999AA1",
                    QrErrorCorrection.M, 5, 2)
                .printDataMatrix(300, 340, Rotation.DEGREES_0, "1Z999AA10123456784", 0, 0, 6)
                .printLine(20, 500, 790, 500, 3)
                .print(1, 1);
        }
        return 0;
    }
}
