package com.orln.sdk.test;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.function.Predicate;

/**
 * lpsdk-sim (system property lpsdk.sim) on a loopback address of its own at
 * port 9100, where a network connection looks: started with the given
 * options, steered through its standard input, its output lines collected.
 */
final class Simulator implements AutoCloseable {
    private final Process process;
    private final OutputStream control;
    private final List<String> lines = new ArrayList<>();
    final String address;

    /** 127.X.Y.N, X.Y from this process id, so that test runs at once do not meet. */
    static String loopback(int n) {
        long pid = ProcessHandle.current().pid();
        return "127." + ((pid >> 8) & 255) + "." + (pid & 255) + "." + n;
    }

    Simulator(int n, String... options) throws IOException {
        address = loopback(n);
        List<String> command = new ArrayList<>();
        command.add(System.getProperty("lpsdk.sim"));
        command.add("--address");
        command.add(address);
        command.add("--port");
        command.add("9100");
        for (String o : options) command.add(o);
        process =
            new ProcessBuilder(command).redirectError(ProcessBuilder.Redirect.INHERIT).start();
        control = process.getOutputStream();
        BufferedReader out = new BufferedReader(
            new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8));
        Thread reader = new Thread(() -> {
            try {
                for (String line; (line = out.readLine()) != null;) {
                    synchronized (lines) {
                        lines.add(line);
                        lines.notifyAll();
                    }
                }
            } catch (IOException e) {
                // the simulator ended
            }
        }, "simulator-output");
        reader.setDaemon(true);
        reader.start();
        if (await("listening on ") == null)
            throw new IOException("the simulator did not start: " + lines());
    }

    /** The first output line containing `text`, waiting up to ten seconds; null if none came. */
    String await(String text) { return await(0, line -> line.contains(text)); }

    /** The first output line from index `from` on that matches, waiting up to ten seconds. */
    String await(int from, Predicate<String> match) {
        long end = System.nanoTime() + TimeUnit.SECONDS.toNanos(10);
        synchronized (lines) {
            for (;;) {
                for (int i = from; i < lines.size(); i++)
                    if (match.test(lines.get(i)))
                        return lines.get(i);
                long left = end - System.nanoTime();
                if (left <= 0 || !process.isAlive())
                    return null;
                try {
                    lines.wait(Math.max(1, TimeUnit.NANOSECONDS.toMillis(left)));
                } catch (InterruptedException e) {
                    return null;
                }
            }
        }
    }

    List<String> lines() {
        synchronized (lines) {
            return new ArrayList<>(lines);
        }
    }

    /** Sends one control command and waits for its answer. */
    void command(String command) throws IOException {
        int before = lines().size();
        control.write((command + "\n").getBytes(StandardCharsets.UTF_8));
        control.flush();
        if (await(before, line -> line.startsWith("ok ") || line.startsWith("error ")) == null)
            throw new IOException("no answer to " + command);
    }

    @Override
    public void close() throws IOException {
        try {
            control.write("quit\n".getBytes(StandardCharsets.UTF_8));
            control.close();
        } catch (IOException e) {
            // already gone
        }
        try {
            if (!process.waitFor(10, TimeUnit.SECONDS))
                process.destroyForcibly();
        } catch (InterruptedException e) {
            process.destroyForcibly();
        }
    }
}
