package com.orln.sdk;

/** The texts {@link Printer#info} reads. */
public enum PrinterInfo {
    /** The SDK's own version, "V2.3.2.1" (not asked of the printer). */
    SDK_VERSION(0),
    NAME(1),
    FIRMWARE_VERSION(2),
    SERIAL_NUMBER(3);

    private final int code;

    PrinterInfo(int code) { this.code = code; }

    /** The SDK's number for this value. */
    public int code() { return code; }
}
