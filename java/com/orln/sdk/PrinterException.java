package com.orln.sdk;

/**
 * A call of the SDK failed. {@link #getMessage()} is one sentence for people:
 * what failed, on what, why and, where it helps, what to try ("cannot connect
 * to 127.0.0.9:9100: connection refused (is the printer on and listening?)").
 * {@link #getCode()} is the SDK's result code (the constants of
 * {@code LabelPrinterSDK.h}, for example 2 for a refused argument, 3 for a
 * printer that does not answer, 13 for a closed printer) and
 * {@link #getDetail()} the library's internal log line behind it, for a bug
 * report.
 */
public class PrinterException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    private final int code;
    private final String detail;

    public PrinterException(int code, String sentence, String detail) {
        super(sentence);
        this.code = code;
        this.detail = detail == null ? "" : detail;
    }

    /** The SDK's result code, never 0. */
    public int getCode() { return code; }

    /** The library's internal error line; "" when it logged none. */
    public String getDetail() { return detail; }

    @Override
    public String toString() {
        return getClass().getName() + ": " + getMessage() + " (code " + code + ")";
    }

    /** Throws the exception of a failed call on this thread; returns for code 0. */
    static void check(int code) {
        if (code == 0)
            return;
        String sentence = LabelPrinter.LastError();
        throw new PrinterException(code,
            sentence.isEmpty() ? LabelPrinter.ResultText(code) : sentence,
            LabelPrinter.LastErrorDetail());
    }
}
