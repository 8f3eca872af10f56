package com.orln.sdk;

/** The orientation of the whole label, for {@link Printer#setPrintDirection}. */
public enum PrintDirection {
    NORMAL(1),
    INVERTED(2);

    private final int code;

    PrintDirection(int code) { this.code = code; }

    /** The SDK's number for this value. */
    public int code() { return code; }
}
