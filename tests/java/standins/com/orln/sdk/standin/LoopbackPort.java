package com.orln.sdk.standin;

import java.io.IOException;
import java.io.InputStream;
import java.net.InetAddress;
import java.net.Socket;
import java.net.SocketTimeoutException;

/**
 * The port behind the USB and Bluetooth stand-ins: a TCP connection to the
 * fake printer on loopback, with the time-outs the native side sets.
 */
public class LoopbackPort {
    private final String kind;
    private Socket socket;
    private int readTimeout = 2000;

    protected LoopbackPort(String kind) {
        this.kind = kind;
    }

    protected int open(String what) {
        Script.record(kind + ".openPort " + what);
        if (Script.openResult != 0) return Script.openResult;
        try {
            String host = Script.printerHost;
            InetAddress address = host == null ? InetAddress.getLoopbackAddress() : InetAddress.getByName(host);
            socket = new Socket(address, Script.printerPort);
            socket.setTcpNoDelay(true);
            return 0;
        } catch (IOException e) {
            return -1;
        }
    }

    public int readData(byte[] buffer, int count) {
        Script.record(kind + ".readData " + buffer.length + " " + count);
        if (Script.readResult != null) return Script.readResult;
        if (socket == null) return -1;
        int wanted = count == 0 ? buffer.length : Math.min(count, buffer.length);
        try {
            socket.setSoTimeout(readTimeout);
            InputStream in = socket.getInputStream();
            int n = in.read(buffer, 0, wanted);
            if (n < 0) return -1;
            int more = Math.min(in.available(), wanted - n);
            if (more > 0) n += in.read(buffer, n, more);
            return n;
        } catch (SocketTimeoutException e) {
            return 0;
        } catch (IOException e) {
            return -1;
        }
    }

    public int sendData(byte[] data, int length) {
        Script.record(kind + ".sendData " + length);
        if (Script.sendResult != Integer.MIN_VALUE) return Script.sendResult;
        if (socket == null) return -1;
        try {
            socket.getOutputStream().write(data, 0, length);
            return length;
        } catch (IOException e) {
            return -1;
        }
    }

    public int setTimeout(int writeTimeout, int readTimeout) {
        Script.record(kind + ".setTimeout " + writeTimeout + " " + readTimeout);
        this.readTimeout = readTimeout;
        return 0;
    }

    public int closePort() {
        Script.record(kind + ".closePort");
        if (Script.closeResult < 0) return Script.closeResult;
        try {
            if (socket != null) socket.close();
        } catch (IOException e) {
            return -1;
        }
        socket = null;
        return 0;
    }
}
