package com.orln.sdk;

import com.orln.sdk.standin.LoopbackPort;
import com.orln.sdk.standin.Script;

/** Stand-in USB port over loopback TCP. */
public class UsbInterfaceImpl extends LoopbackPort {
    public UsbInterfaceImpl(android.content.Context context) {
        super("usb");
        Script.record("usb.new " + (context != null));
    }

    public int openPort(int usbNo, String printerName) {
        return open(usbNo + " " + printerName);
    }
}
