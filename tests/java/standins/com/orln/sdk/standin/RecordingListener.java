package com.orln.sdk.standin;

import com.orln.sdk.LogLevel;
import com.orln.sdk.LogListener;
import java.util.ArrayList;
import java.util.List;

/**
 * A log listener for the native tests: records "LEVEL thread-name message"
 * and, when {@link #throwing} is set, throws after recording.
 */
public class RecordingListener implements LogListener {
    public static volatile boolean throwing;
    private static final List<String> RECORDS = new ArrayList<>();

    @Override
    public void onLog(LogLevel level, String message) {
        synchronized (RECORDS) {
            RECORDS.add(level + " " + Thread.currentThread().getName() + " " + message);
        }
        if (throwing)
            throw new IllegalStateException("the listener fails");
    }

    /** The records so far, one text each; clears them. */
    public static String[] take() {
        synchronized (RECORDS) {
            String[] all = RECORDS.toArray(new String[0]);
            RECORDS.clear();
            return all;
        }
    }
}
