package com.orln.sdk;

/** Direct thermal paper or a ribbon, for {@link Printer#setPrintMethod}. */
public enum PrintMethod {
    DIRECT_THERMAL(1),
    THERMAL_TRANSFER(2);

    private final int code;

    PrintMethod(int code) { this.code = code; }

    /** The SDK's number for this value. */
    public int code() { return code; }
}
