package android.content;

import java.io.File;

/** Stand-in: the files directory is the system property lpsdk.filesDir. */
public class Context {
    public File getExternalFilesDir(String type) {
        String dir = System.getProperty("lpsdk.filesDir");
        return dir == null ? null : new File(dir);
    }
}
