import com.orln.sdk.BarcodeType;
import com.orln.sdk.Language;
import com.orln.sdk.PortType;
import com.orln.sdk.Printer;
import com.orln.sdk.PrinterException;
import com.orln.sdk.QrErrorCorrection;
import com.orln.sdk.Rotation;

/**
 * The Printer layer: a shipping label to a network printer in the VEXZ
 * language with a status check, the error of an address where no printer
 * listens, and a preview of the label drawn from a file trace:
 * java ShippingLabel PRINTER_ADDRESS UNUSED_ADDRESS DIRECTORY
 */
public class ShippingLabel {
    static void printShippingLabel(String address) {
        try (Printer printer = Printer.connect(PortType.NETWORK, address, Language.VEXZ)) {
            Printer.Status status = printer.status();
            if (!status.isReady()) {
                System.out.println("printer not ready: " + status);  // for example "paused, paper out"
                return;
            }
            printer.setLabelSize(812, 609)
                .printRectangle(10, 10, 792, 589, 4)
                .printText(40, 40, "0", "SHIP TO: J. DOE, 1 MAIN ST", Rotation.DEGREES_0, 30, 30)
                .printLine(20, 120, 790, 120, 3)
                .printBarcode1D(40, 160, BarcodeType.CODE128, Rotation.DEGREES_0, "1Z999AA10123456784", 100, true, 2, 5)
                .printQrCode(40, 330, Rotation.DEGREES_0, "https://track.example/1Z999AA1", QrErrorCorrection.M, 5, 2)
                .print(1, 1);
            System.out.println("printed on " + address);
        }
    }

    static void connectToNobody(String address) {
        try (Printer printer = Printer.connect(PortType.NETWORK, address, Language.VEXZ)) {
            printer.feed();
        } catch (PrinterException e) {
            System.out.println(e.getMessage());
            System.out.println("code " + e.getCode());
        }
    }

    static void previewShippingLabel(String directory) {
        try (Printer printer = Printer.connect(PortType.FILE, directory + "/label.prn", Language.VEXZ)) {
            printer.setLabelSize(812, 609)
                .printRectangle(10, 10, 792, 589, 4)
                .printText(40, 40, "0", "SHIP TO: J. DOE, 1 MAIN ST", Rotation.DEGREES_0, 30, 30)
                .print(1, 1);
            Printer.Preview preview = printer.preview(203, directory + "/label.png");
            System.out.println(preview);  // 1 label(s), 1 page(s), 0 unknown command(s)
        }
    }

    public static void main(String[] args) {
        System.loadLibrary("LabelPrinterSDK");
        printShippingLabel(args[0]);
        connectToNobody(args[1]);
        previewShippingLabel(args[2]);
    }
}
