package com.orln.sdk;

/**
 * Receives the library's log records, installed with
 * {@link Printer#setLogListener} (or {@link LabelPrinter#SetLogListener}).
 *
 * <p>{@link #onLog} runs on the thread that logs: the caller's thread inside
 * an SDK call, or a native thread of the application, which is attached to
 * the Java VM for the call and detached afterwards. Records reach the
 * listener one at a time. An exception the listener throws is cleared and the
 * record dropped; the SDK call that logged goes on, and an exception that was
 * pending on the thread before stays pending. A record logged by the
 * listener's own SDK calls is not handed to it again. The listener runs while
 * the call that logged holds its printer's lock: it should return quickly and
 * leave printers alone (the text, version and logging methods are fine).
 * Detaching it ({@code setLogListener(null)}) is safe at any time, also from
 * inside {@code onLog}.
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
