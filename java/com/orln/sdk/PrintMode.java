package com.orln.sdk;

/** What a printer does with a printed label, for {@link Printer#setPrintMode}. */
public enum PrintMode {
    TEAR_OFF(1),
    PEEL_OFF(2),
    REWIND(3),
    CUTTER(4);

    private final int code;

    PrintMode(int code) { this.code = code; }

    /** The SDK's number for this value. */
    public int code() { return code; }
}
