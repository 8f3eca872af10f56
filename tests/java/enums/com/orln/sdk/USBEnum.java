package com.orln.sdk;

import com.orln.sdk.standin.Script;

/** Stand-in USB enumeration with a scripted description. */
public class USBEnum {
    public USBEnum(android.content.Context context) {
        Script.record("usbenum.new " + (context != null));
    }

    public int USBClassDevice(String[] devices) {
        Script.record("usbenum.USBClassDevice " + devices.length);
        if (Script.usbEnumResult > 0) devices[0] = Script.usbDescription;
        return Script.usbEnumResult;
    }
}
