package com.orln.sdk;

/**
 * Receives the library's log records, installed with
 * {@link Printer#setLogListener} (or {@link LabelPrinter#SetLogListener}).
 *
 * <p>{@link #onLog} runs on the thread that logs: the caller's thread inside
 * an SDK call, or a native thread of the application, which is attached to
 * the Java VM for the call and detached afterwards. Records reach the
 * listener one at a time. A record logged while a listener runs on the same
 * thread is not handed to it again. An exception the listener throws is
 * cleared and the record dropped; the SDK call that logged goes on. Calls into
 * the SDK from inside {@code onLog} other than the text, version and logging
 * methods wait for the record being written and must be avoided.
 */
@FunctionalInterface
public interface LogListener {
    /**
     * One record.
     *
     * @param level   its severity, never {@link LogLevel#OFF}
     * @param message the message text, without time, thread or function
     */
    void onLog(LogLevel level, String message);
}
