package android.graphics;

import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import javax.imageio.ImageIO;

/** Stand-in decoder over the JDK's image readers. */
public final class BitmapFactory {
    private BitmapFactory() {}

    public static final class Options {
        public Bitmap.Config inPreferredConfig;
    }

    /** The format the next bitmaps report (1: RGBA_8888). */
    public static volatile int format = 1;
    public static volatile int decoded;

    public static Bitmap decodeByteArray(byte[] data, int offset, int length, Options options) {
        decoded++;
        if (options == null || options.inPreferredConfig != Bitmap.Config.ARGB_8888) return null;
        BufferedImage image;
        try {
            image = ImageIO.read(new ByteArrayInputStream(data, offset, length));
        } catch (IOException e) {
            return null;
        }
        if (image == null) return null;
        int w = image.getWidth(), h = image.getHeight();
        byte[] pixels = new byte[4 * w * h];
        int[] row = new int[w];
        for (int y = 0; y < h; y++) {
            image.getRGB(0, y, w, 1, row, 0, w);
            for (int x = 0; x < w; x++) {
                int argb = row[x], a = argb >>> 24, at = 4 * (y * w + x);
                pixels[at] = (byte) premultiply((argb >> 16) & 0xFF, a);
                pixels[at + 1] = (byte) premultiply((argb >> 8) & 0xFF, a);
                pixels[at + 2] = (byte) premultiply(argb & 0xFF, a);
                pixels[at + 3] = (byte) a;
            }
        }
        return new Bitmap(w, h, format, pixels);
    }

    private static int premultiply(int c, int a) {
        return (c * a + 127) / 255;
    }
}
