package com.orln.sdk;

import com.orln.sdk.standin.LoopbackPort;
import com.orln.sdk.standin.Script;

/** Stand-in Bluetooth port over loopback TCP. */
public class BluetoothInterfaceImpl extends LoopbackPort {
    public BluetoothInterfaceImpl() {
        super("bt");
        Script.record("bt.new");
    }

    public int openPort(String mac) {
        return open(mac);
    }
}
