package com.orln.sdk.test;

/**
 * Runs one group of the Java tests in this JVM:
 *   natives            the natives against the file trace and the stand-in ports
 *   logging-fresh      the logging set-up with no configuration file present
 *   logging-existing   the logging set-up with a configuration file present
 *   logging-missing    a child JVM with the SDK alone (no trace module beside it)
 *   printer            the Printer layer against lpsdk-sim and the file trace
 *   example            the README's Java examples in child JVMs without environment
 * System properties: lpsdk.reference (the C reference label program),
 * lpsdk.libDir (the SDK's directory), lpsdk.bareClassPath (the class path of
 * the child without the enumeration classes), lpsdk.sim (the simulator); the logging groups set
 * lpsdk.filesDir, the stand-in application's files directory, to a new
 * temporary directory.
 */
public final class TestMain {
    private TestMain() {}

    public static void main(String[] args) throws Exception {
        String group = args.length > 0 ? args[0] : "";
        switch (group) {
            case "natives":
                NativesTest.run();
                break;
            case "printer":
                PrinterTest.run();
                break;
            case "example":
                ExampleTest.run();
                break;
            case "logging-fresh":
                LoggingTest.fresh();
                break;
            case "logging-existing":
                LoggingTest.existing();
                break;
            case "logging-missing":
                LoggingTest.missingModule();
                break;
            case "logging-missing-child":
                LoggingTest.missingModuleChild();
                return;
            default:
                System.out.println("unknown test group '" + group + "'");
                System.exit(2);
        }
        System.exit(Check.finish());
    }
}
