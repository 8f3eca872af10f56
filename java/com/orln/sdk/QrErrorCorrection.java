package com.orln.sdk;

/**
 * The error-correction levels of a QR symbol, from about 7 % (L) to 30 % (H) of the symbol
 * restorable.
 */
public enum QrErrorCorrection {
    L,
    M,
    Q,
    H;

    /** The level's letter, as the SDK takes it. */
    public char letter() { return name().charAt(0); }
}
