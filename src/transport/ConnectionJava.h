// The transports that drive a Java port object through JNI (USB and
// Bluetooth). The base holds the global reference to the object and every
// operation; the two subclasses supply the Java classes, the open call and
// their log texts. Each JNI call uses the calling thread's environment.
#pragma once

#include <jni.h>

#include <mutex>

#include "transport/Connection.h"

namespace ORLN {

class ConnectionJava : public Connection {
  public:
    // Log texts and sizes that differ between the two transports.
    struct Texts {
        const char* portClass;        // "com/orln/sdk/UsbInterfaceImpl"
        const char* enumClass;        // "com/orln/sdk/USBEnum"
        const char* enumMethod;       // "USBClassDevice"
        int defaultReadSize;          // array size of a read of size 0
        bool checkReadOverrun;        // a reply beyond the request is code 10
        const char* name;             // "ConnectionUSB"
        const char* setReadNotOpen;   // not connected, setReadTimeout
        const char* setWriteNotOpen;  // not connected, setWriteTimeout
        const char* writeNotOpen;     // not connected, write
        const char* discoverShort;    // short discovery buffer
    };

    ~ConnectionJava() override;

    int discoverDevice(char* port_info, unsigned int port_info_bytes,
                       unsigned int* need_bytes) override;
    // The reply reader's primitive on the Java read: the port object's read
    // time-out is set to the wait (at least 1 ms, as 0 would wait without
    // end on the Java side) and one readData call of size 0 takes what
    // arrives within it. The next read() sets the connection's read time-out
    // again.
    int receive(unsigned char* buffer, int capacity, int wait_ms) override;

  protected:
    // Creates the Java port object: the context-taking constructor when
    // `withContext`. No VM (a native caller) or no such class: code 14.
    ConnectionJava(const Texts& texts, bool withContext);

    void open(PortInfo* portInfo) override;
    // closePort on the Java object when connected; a failure is code 18 and
    // leaves the transport connected.
    void close() override;
    // One sendData call with the whole block; its count is reported, not retried.
    void send(const unsigned char* data, int length, int* sent) override;
    // One readData call for `need` bytes; a need of 0 offers the whole array
    // of the read of size 0 (Texts::defaultReadSize).
    void readSome(unsigned char* buffer, int need, int* count) override;
    // setTimeout on the Java object with the other time-out kept.
    unsigned applyReadTimeout(unsigned ms) override { return applyTimeout(ms, true); }
    unsigned applyWriteTimeout(unsigned ms) override { return applyTimeout(ms, false); }

    // The member record of a port record of this transport's type (false: other type).
    virtual bool takeRecord(PortInfo* portInfo) = 0;
    // Logs the record and calls openPort; returns its result.
    virtual int openPort(JNIEnv* env) = 0;
    jobject port() const { return port_; }
    // Calls the port object's "openPort" of `signature` with `text` as a Java
    // string, after `*number` when given; -1 when the method is missing or
    // throws.
    int callOpenPort(JNIEnv* env, const char* signature, const char* text, const jint* number);
    // The environment of the calling thread; code 14 without one.
    JNIEnv* env() const;

  private:
    void setTimeouts(unsigned int writeMs, unsigned int readMs);
    // The Java read and write time-outs with the other one kept; the field
    // is stored under the lock, so a read that restores them sees it.
    unsigned applyTimeout(unsigned ms, bool forRead);
    // One readData call into a new array of arraySize bytes asking for
    // `count` bytes: the count it returned (checked against the request and
    // the array), its bytes copied to `buffer`. A Java failure is code 3.
    int readJava(JNIEnv* e, unsigned char* buffer, int arraySize, int count);

    static Checks checksOf(const Texts& texts);

    const Texts& texts_;
    jobject port_ = nullptr;  // global reference, released by the destructor
    // Guards the Java read time-out and the read that depends on it.
    std::mutex javaRead_;
    // The Java read time-out is a wait of receive(), not the connection's.
    bool javaWaitShortened_ = false;
};

}  // namespace ORLN
