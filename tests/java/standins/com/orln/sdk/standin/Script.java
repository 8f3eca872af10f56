package com.orln.sdk.standin;

import java.util.ArrayList;
import java.util.List;

/** What the USB and Bluetooth stand-ins do, set by the tests, and what they saw. */
public final class Script {
    private Script() {}

    /** Loopback port of the fake printer the stand-in ports connect to. */
    public static volatile int printerPort;
    /** Loopback address of the fake printer (null: the default loopback address). */
    public static volatile String printerHost = null;
    public static volatile int openResult = 0;
    public static volatile int closeResult = 0;
    /** When set, readData returns this count without touching the array. */
    public static volatile Integer readResult = null;
    public static volatile int sendResult = Integer.MIN_VALUE;  // MIN_VALUE: the real count
    public static volatile int usbEnumResult = 1;
    public static volatile String usbDescription = "1@LP-USB";
    public static volatile int bluetoothEnumResult = 1;
    public static volatile String bluetoothDescription = "00:11:22:33:44:55@LP-BT";

    private static final List<String> CALLS = new ArrayList<>();

    public static synchronized void record(String call) {
        CALLS.add(call);
    }

    public static synchronized List<String> calls() {
        return new ArrayList<>(CALLS);
    }

    public static synchronized void reset() {
        CALLS.clear();
        openResult = 0;
        closeResult = 0;
        readResult = null;
        sendResult = Integer.MIN_VALUE;
        usbEnumResult = 1;
        usbDescription = "1@LP-USB";
        bluetoothEnumResult = 1;
        bluetoothDescription = "00:11:22:33:44:55@LP-BT";
    }
}
