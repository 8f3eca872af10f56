package com.orln.sdk.test;

import static com.orln.sdk.test.Check.equal;
import static com.orln.sdk.test.Check.isTrue;
import static com.orln.sdk.test.Check.test;

import java.io.File;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;

/**
 * The README's Java examples in JVMs of their own with no environment beyond
 * what a sanitizer build needs: what they print, and that standard error
 * holds no more than the error record of a failure they provoke. System property
 * lpsdk.exampleClassPath: the product jar and the examples.
 */
final class ExampleTest {
    private ExampleTest() {}

    static final class Run {
        int code;
        String out;
        String err;
    }

    /** Runs one example class with the arguments, in `dir`. */
    static Run example(File dir, String... args) {
        List<String> command =
            new ArrayList<>(Arrays.asList(System.getProperty("java.home") + "/bin/java", "-cp",
                System.getProperty("lpsdk.exampleClassPath"),
                "-Djava.library.path=" + System.getProperty("lpsdk.libDir")));
        command.addAll(Arrays.asList(args));
        ProcessBuilder builder = new ProcessBuilder(command).directory(dir);
        Map<String, String> env = builder.environment();
        Map<String, String> kept = new java.util.HashMap<>();
        for (String name : new String[] {"LD_PRELOAD", "ASAN_OPTIONS", "LD_LIBRARY_PATH"})
            if (System.getenv(name) != null)
                kept.put(name, System.getenv(name));
        env.clear();
        env.putAll(kept);
        try {
            File out = new File(dir, args[0] + ".out");
            File err = new File(dir, args[0] + ".err");
            Process p = builder.redirectOutput(out).redirectError(err).start();
            Run run = new Run();
            run.code = p.waitFor();
            run.out = new String(Files.readAllBytes(out.toPath()), StandardCharsets.UTF_8);
            run.err = new String(Files.readAllBytes(err.toPath()), StandardCharsets.UTF_8);
            return run;
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        } catch (InterruptedException e) {
            throw new RuntimeException(e);
        }
    }

    static void run() throws Exception {
        File dir = Files.createTempDirectory("lpsdk-java-example").toFile();

        test(
            "ShippingLabel prints, meets the refused connection and previews; only the failure is logged",
            () -> {
                String nobody = Simulator.loopback(5);
                try (Simulator sim = new Simulator(4, "--language", "vexz")) {
                    Run run = example(dir, "ShippingLabel", sim.address, nobody, dir.getPath());
                    equal(0, run.code, "exit code; output:\n" + run.out + run.err);
                    // The refused connection is an error record, which the Android log
                    // (standard error off Android) takes by default; nothing else is written.
                    for (String line : run.err.split("\n"))
                        isTrue(line.isEmpty() || line.startsWith("LabelPrinterSDK E "),
                            "only error records on standard error: " + line);
                    isTrue(run.err.contains("Connection refused address " + nobody + ":9100"),
                        "the refused connection's record: " + run.err);
                    List<String> lines = Arrays.asList(run.out.split("\n"));
                    equal(Arrays.asList("printed on " + sim.address,
                              "cannot connect to " + nobody
                                  + ":9100: connection refused (is the printer on and listening?)",
                              "code 1", "1 label(s), 1 page(s), 0 unknown command(s)"),
                        lines, "output");
                    isTrue(sim.await("1 label(s), 1 copies") != null,
                        "the simulator printed the job: " + sim.lines());
                    isTrue(new File(dir, "label.png").length() > 0, "the preview PNG");
                } catch (IOException e) {
                    throw new UncheckedIOException(e);
                }
            });

        test("PrintLabel writes its trace and nothing to standard error", () -> {
            Run run = example(dir, "PrintLabel", "print-label.prn");
            equal(0, run.code, "exit code; output:\n" + run.out + run.err);
            equal("", run.err, "standard error");
            isTrue(new File(dir, "print-label.prn").length() > 100, "the trace");
        });
    }
}
