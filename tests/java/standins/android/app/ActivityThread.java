package android.app;

/** Stand-in: one process-wide application. */
public final class ActivityThread {
    private static final ActivityThread CURRENT = new ActivityThread();
    private final Application application = new Application();

    public static ActivityThread currentActivityThread() {
        return CURRENT;
    }

    public Application getApplication() {
        return application;
    }
}
