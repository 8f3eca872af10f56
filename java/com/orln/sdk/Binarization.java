package com.orln.sdk;

/**
 * How images become black and white dots, for {@link Printer#setImageBinarization} and {@link
 * Printer#downloadImage}.
 */
public enum Binarization {
    /** Otsu's threshold, found from the image. */
    OTSU(2),
    /** Black where the gray level is at most the given threshold (1..255). */
    THRESHOLD(3),
    ERROR_DIFFUSION(4),
    ORDERED_DITHER(5);

    private final int code;

    Binarization(int code) { this.code = code; }

    /** The SDK's number for this value. */
    public int code() { return code; }
}
