package com.orln.sdk.test;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/** Assertions that collect failures with their context instead of stopping. */
final class Check {
    private static final List<String> FAILURES = new ArrayList<>();
    private static String current = "";

    private Check() {}

    static void test(String name, Runnable body) {
        current = name;
        int before = FAILURES.size();
        try {
            body.run();
        } catch (Throwable t) {
            fail("threw " + t);
            t.printStackTrace();
        }
        System.out.println((FAILURES.size() == before ? "[ OK ] " : "[FAIL] ") + name);
    }

    static void fail(String what) {
        FAILURES.add(current + ": " + what);
        System.out.println("    " + what);
    }

    static void equal(long expected, long actual, String what) {
        if (expected != actual) fail(what + ": expected " + expected + ", got " + actual);
    }

    static void equal(Object expected, Object actual, String what) {
        if (expected == null ? actual != null : !expected.equals(actual))
            fail(what + ": expected <" + expected + ">, got <" + actual + ">");
    }

    static void bytes(byte[] expected, byte[] actual, String what) {
        if (!Arrays.equals(expected, actual)) {
            int at = Arrays.mismatch(expected, actual);
            fail(what + ": " + expected.length + " vs " + actual.length + " bytes, first difference at " + at);
        }
    }

    static void isTrue(boolean condition, String what) {
        if (!condition) fail(what);
    }

    /** Exit code of the run: 0 when nothing failed. */
    static int finish() {
        if (FAILURES.isEmpty()) {
            System.out.println("all checks passed");
            return 0;
        }
        System.out.println(FAILURES.size() + " check(s) failed:");
        for (String f : FAILURES) System.out.println("  " + f);
        return 1;
    }
}
