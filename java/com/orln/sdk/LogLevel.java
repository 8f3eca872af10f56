package com.orln.sdk;

/**
 * Severities of the library's log records, from none to all; {@link #severity()} is the SDK's
 * number.
 */
public enum LogLevel {
    /** No record is written. */
    OFF,
    FATAL,
    ERROR,
    WARNING,
    INFO,
    DEBUG,
    /** Every record. */
    VERBOSE;

    /** The SDK's severity number: 0 for {@link #OFF} up to 6 for {@link #VERBOSE}. */
    public int severity() { return ordinal(); }
}
