package com.orln.sdk;

/** The one-dimensional barcode symbologies. */
public enum BarcodeType {
    CODE128(1),
    CODE39(2),
    CODE93(3),
    EAN8(4),
    EAN13(5),
    CODABAR(6),
    INTERLEAVED_2_OF_5(7),
    UPC_A(8),
    UPC_E(9);

    private final int code;

    BarcodeType(int code) { this.code = code; }

    /** The SDK's number for this value. */
    public int code() { return code; }
}
