package com.orln.sdk;

import com.orln.sdk.standin.Script;

/** Stand-in Bluetooth enumeration with a scripted description. */
public class BluetoothEnum {
    public BluetoothEnum(android.content.Context context) {
        Script.record("btenum.new " + (context != null));
    }

    public int getBondedDevices(String[] devices) {
        Script.record("btenum.getBondedDevices " + devices.length);
        if (Script.bluetoothEnumResult > 0) devices[0] = Script.bluetoothDescription;
        return Script.bluetoothEnumResult;
    }
}
