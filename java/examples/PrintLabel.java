import com.orln.sdk.LabelPrinter;

/** Prints a shipping label in the VEXZ language into a file trace: java PrintLabel OUTPUT */
public class PrintLabel {
    public static void main(String[] args) {
        System.loadLibrary("LabelPrinterSDK");
        long[] printer = new long[1];
        int rc = LabelPrinter.ConnectPrinter(8, args[0], 2, printer);  // port 8: file trace, language 2: VEXZ
        if (rc != 0) System.exit(rc);
        long h = printer[0];
        LabelPrinter.SetLabelSize(h, 812, 609);
        LabelPrinter.PrintRectangle(h, 10, 10, 792, 589, 4);
        LabelPrinter.PrintText(h, 40, 40, "0".getBytes(), "SHIP TO: J. DOE, 1 MAIN ST".getBytes(), 0, 30, 30, 0);
        LabelPrinter.PrintLine(h, 20, 120, 790, 120, 3);
        LabelPrinter.PrintBarcode1D(h, 40, 160, 1, 0, "1Z999AA10123456784".getBytes(), 100, 1, 2, 5);
        LabelPrinter.PrintBarcodeQR(h, 40, 330, 0, "https://track.example/1Z999AA1".getBytes(), 'M', 5, 2);
        rc = LabelPrinter.PrintLabel(h, 1, 1);
        LabelPrinter.DisconnectPrinter(h);
        System.exit(rc);
    }
}
