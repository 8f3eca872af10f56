package com.orln.sdk;

/**
 * The code pages of {@link Printer#setCodepage}; a language may know further numbers, passed as
 * {@code int}.
 */
public enum Codepage {
    DEFAULT(-65281),
    UTF8(-65282),
    CP850(-65285),
    WINDOWS_1250(-65286),
    WINDOWS_1251(-65287),
    WINDOWS_1252(-65288),
    WINDOWS_1253(-65289),
    WINDOWS_1254(-65290),
    WINDOWS_1255(-65291);

    private final int code;

    Codepage(int code) { this.code = code; }

    /** The SDK's number for this value. */
    public int code() { return code; }
}
