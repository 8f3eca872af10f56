package com.orln.sdk;

/** The printer command language a printer speaks, chosen when connecting. */
public enum Language {
    VEXZ(2),
    VEXE(3),
    VEXC(4),
    VEXT(5),
    VEXA(6);

    private final int code;

    Language(int code) { this.code = code; }

    /** The SDK's number for this value. */
    public int code() { return code; }
}
