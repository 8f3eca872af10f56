package com.orln.sdk.test;

import static com.orln.sdk.test.Check.equal;
import static com.orln.sdk.test.Check.isTrue;
import static com.orln.sdk.test.Check.test;

import com.orln.sdk.LabelPrinter;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.Arrays;
import java.util.List;

/** Logging as an application sees it: configuration file, trace-module log file, system log. */
final class LoggingTest {
    private LoggingTest() {}

    static File filesDir() {
        return new File(System.getProperty("lpsdk.filesDir"));
    }

    /** Each run gets a files directory of its own, handed to the stand-in Context. */
    static void freshFilesDir() throws IOException {
        System.setProperty("lpsdk.filesDir", Files.createTempDirectory("lpsdk-files").toString());
    }

    static File configFile() {
        return new File(filesDir(), "logs/labelprintersdk/LogConfigLabelPrinter.ini");
    }

    static String slurp(File f) {
        try {
            return new String(Files.readAllBytes(f.toPath()), StandardCharsets.UTF_8);
        } catch (IOException e) {
            return "";
        }
    }

    /** Connects and disconnects a file trace, so that entry points log. */
    static void someCalls() {
        long[] h = new long[1];
        File out = new File("/tmp/lpsdk-java-" + ProcessHandle.current().pid() + ".prn");
        out.deleteOnExit();
        equal(0, LabelPrinter.ConnectPrinter(8, out.getPath(), 2, h), "ConnectPrinter");
        equal(0, LabelPrinter.FeedLabel(h[0]), "FeedLabel");
        equal(0, LabelPrinter.DisconnectPrinter(h[0]), "DisconnectPrinter");
    }

    static void fresh() throws IOException {
        freshFilesDir();
        isTrue(!configFile().exists(), "no configuration before the library loads");
        System.loadLibrary("LabelPrinterSDK");
        someCalls();
        test("the configuration file holds the twelve keys in order", () -> {
            String logPath = new File(filesDir(), "logs/labelprintersdk/LabelPrinterSDK.log").getPath();
            List<String> expected = Arrays.asList(
                "[log_mode_labelprintersdk]", "encrypt=0", "PidAndTid=%N%P",
                "module_name=[LabelPrinterSDK]", "SysConfFormat=%N%O", "format=%D%T%E%F%L%N",
                "flush_size=0", "max_file_size=20971520", "mode=Log_Mode_Date",
                "level=Log_Level_Info", "max_backup_index=1", "time_span=5", "file_name=" + logPath);
            equal(expected, Arrays.asList(slurp(configFile()).split("\n")), "lines");
        });
        test("the trace module writes info lines and filters debug ones", () -> {
            String log = slurp(new File(filesDir(), "logs/labelprintersdk/LabelPrinterSDK.log"));
            isTrue(log.contains("INFO [LabelPrinterSDK] ["), "module name and thread id: " + log);
            isTrue(log.contains("] JNI_OnLoad success "), "load line");
            isTrue(log.contains("LabelPrinterSDK VERSION: 2.3.2.1 "), "version line");
            isTrue(log.contains("FeedLabel"), "entry point lines");
            isTrue(!log.contains("LOG_MODULE_INIT SUCCESS"), "debug is below Log_Level_Info");
            isTrue(!log.contains(" DEBUG "), "no debug line");
        });
    }

    static void existing() throws IOException {
        freshFilesDir();
        File config = configFile();
        config.getParentFile().mkdirs();
        File ownLog = new File(filesDir(), "own.log");
        String content = "; edited by the user\n[log_mode_labelprintersdk]\nlevel=Log_Level_Debug\n"
                         + "file_name=" + ownLog.getPath() + "\n";
        Files.write(config.toPath(), content.getBytes(StandardCharsets.UTF_8));
        System.loadLibrary("LabelPrinterSDK");
        someCalls();
        test("an existing configuration file is left untouched and used", () -> {
            equal(content, slurp(config), "configuration");
            String log = slurp(ownLog);
            isTrue(log.contains("LOG_MODULE_INIT SUCCESS"), "the user's debug level applies: " + log);
            isTrue(log.contains(" DEBUG ["), "debug lines");
        });
    }

    /**
     * The SDK alone in a directory, so that neither the trace module nor the
     * INI library is found beside it, in an application whose Java layer has
     * the port classes but not the enumeration classes.
     */
    static void missingModule() throws Exception {
        freshFilesDir();
        File lonely = Files.createTempDirectory("lpsdk-alone").toFile();
        File sdk = new File(System.getProperty("lpsdk.libDir"), "libLabelPrinterSDK.so");
        Files.copy(sdk.toPath(), new File(lonely, sdk.getName()).toPath());
        String java = System.getProperty("java.home") + "/bin/java";
        ProcessBuilder child = new ProcessBuilder(java, "-cp", System.getProperty("lpsdk.bareClassPath"),
                                       "-Djava.library.path=" + lonely.getPath(),
                                       "-Dlpsdk.filesDir=" + filesDir().getPath(),
                                       "com.orln.sdk.test.TestMain", "logging-missing-child")
                        .redirectErrorStream(true);
        child.environment().remove("LD_LIBRARY_PATH");  // nothing beside the lonely SDK
        // What the library tells about its missing helpers is debug.
        child.environment().put("LABELPRINTER_LOG_LEVEL", "debug");
        Process p = child.start();
        String output = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        int code = p.waitFor();
        test("without the trace module and the INI library the load still succeeds", () -> {
            equal(0, code, "child exit code; output:\n" + output);
            isTrue(output.contains("LabelPrinterSDKInitialize createLogINI load dll failed libIniProfile.so "),
                   "INI library line: " + output);
            isTrue(output.contains("ORLNTraceModuleAppender load dll failed libTraceModule.so "),
                   "trace module line");
            isTrue(output.contains("ORLN_LOG_MODULE_INIT NULL "), "module init line");
            isTrue(output.contains("JNI_OnLoad success"), "the Android appender still writes");
            isTrue(output.contains("child calls done"), "calls went on");
            isTrue(output.contains("ConnectionUSB::discoverDevice Failed to load class"), "USB line");
            isTrue(output.contains("ConnectionBluetooth::discoverDevice Failed to load class"), "Bluetooth line");
            isTrue(!configFile().exists(), "no configuration written");
        });
    }

    static void missingModuleChild() {
        System.loadLibrary("LabelPrinterSDK");
        someCalls();
        String[] info = {"x"};
        equal(14, LabelPrinter.DiscoverPrinter(3, info, 100), "USB discovery without USBEnum");
        equal(14, LabelPrinter.DiscoverPrinter(7, info, 100), "Bluetooth discovery without BluetoothEnum");
        equal("", info[0], "an empty text is stored");
        equal(14, LabelPrinter.ConnectPrinter(3, "", 2, new long[1]), "USB without a name needs USBEnum");
        if (Check.finish() == 0) System.out.println("child calls done");
    }
}
