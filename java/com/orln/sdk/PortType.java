package com.orln.sdk;

/** How the SDK reaches a printer; see {@link Printer#connect} for each port's text. */
public enum PortType {
    SERIAL(1),
    /** Java applications on Android only. */
    USB(3),
    /** TCP to port 9100 of an IPv4 or IPv6 address. */
    NETWORK(4),
    /** Java applications on Android only. */
    BLUETOOTH(7),
    /** A trace file the commands are written to: "output[|input]". */
    FILE(8);

    private final int code;

    PortType(int code) { this.code = code; }

    /** The SDK's number for this value. */
    public int code() { return code; }
}
