package com.orln.sdk.test;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.charset.StandardCharsets;

/**
 * A printer on a loopback TCP port for the USB and Bluetooth stand-ins: it
 * records what it receives and answers each status request with a scripted reply.
 */
final class FakePrinter implements AutoCloseable {
    private final ServerSocket server;
    private final ByteArrayOutputStream received = new ByteArrayOutputStream();
    private volatile byte[] statusReply = new byte[0];
    private final Thread acceptor;

    FakePrinter() throws IOException {
        server = new ServerSocket(0, 8, InetAddress.getLoopbackAddress());
        acceptor = new Thread(this::serve, "fake-printer");
        acceptor.setDaemon(true);
        acceptor.start();
    }

    int port() {
        return server.getLocalPort();
    }

    void answerStatus(String reply) {
        statusReply = reply.getBytes(StandardCharsets.ISO_8859_1);
    }

    synchronized byte[] received() {
        return received.toByteArray();
    }

    /** Waits until at least `count` bytes arrived or ten seconds passed. */
    byte[] awaitReceived(int count) throws InterruptedException {
        for (int i = 0; i < 1000 && received().length < count; i++) Thread.sleep(10);
        return received();
    }

    private void serve() {
        while (!server.isClosed()) {
            try (Socket s = server.accept()) {
                InputStream in = s.getInputStream();
                byte[] chunk = new byte[4096];
                String pending = "";
                for (int n; (n = in.read(chunk)) > 0; ) {
                    synchronized (this) {
                        received.write(chunk, 0, n);
                    }
                    pending += new String(chunk, 0, n, StandardCharsets.ISO_8859_1);
                    int at;
                    while ((at = pending.indexOf("~HS\r\n")) >= 0) {
                        pending = pending.substring(at + 5);
                        s.getOutputStream().write(statusReply);
                    }
                    if (pending.length() > 8) pending = pending.substring(pending.length() - 8);
                }
            } catch (IOException e) {
                // closed or reset: wait for the next connection
            }
        }
    }

    @Override
    public void close() throws IOException {
        server.close();
    }
}
