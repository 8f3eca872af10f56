package android.graphics;

/**
 * Stand-in bitmap: premultiplied RGBA bytes in one array, which the test's
 * native bitmap functions lock. `format` is 1 (RGBA_8888) unless a test
 * asks BitmapFactory for another.
 */
public final class Bitmap {
    public enum Config { ARGB_8888, RGB_565 }

    public final int width;
    public final int height;
    public final int format;
    public byte[] pixels;
    public static volatile int recycled;

    Bitmap(int width, int height, int format, byte[] pixels) {
        this.width = width;
        this.height = height;
        this.format = format;
        this.pixels = pixels;
    }

    public void recycle() {
        pixels = null;
        recycled++;
    }
}
