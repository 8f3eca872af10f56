package com.orln.sdk;

/** The rotation of a label element, clockwise. */
public enum Rotation {
    DEGREES_0(0),
    DEGREES_90(90),
    DEGREES_180(180),
    DEGREES_270(270);

    private final int code;

    Rotation(int code) { this.code = code; }

    /** The SDK's number for this value. */
    public int code() { return code; }
}
