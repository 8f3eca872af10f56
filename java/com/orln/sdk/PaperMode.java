package com.orln.sdk;

/** The media a printer feeds, for {@link Printer#setPaperMode}. */
public enum PaperMode {
    GAP(1),
    CONTINUOUS(2),
    BLACK_MARK(3);

    private final int code;

    PaperMode(int code) { this.code = code; }

    /** The SDK's number for this value. */
    public int code() { return code; }
}
