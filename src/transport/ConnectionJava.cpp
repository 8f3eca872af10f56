#include "transport/ConnectionJava.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "log/Log.h"
#include "platform/JvmAccess.h"
#include "util/ExceptionSDK.h"
#include "util/TextUtil.h"

namespace ORLN {

namespace {

// Deletes a local reference when the scope ends.
class LocalRef {
  public:
    LocalRef(JNIEnv* env, jobject object) : env_(env), object_(object) {}
    // Local references are otherwise freed only when native code returns to Java. A thread
    // attached from native code may not do so for a long time, and they would pile up in its
    // table.
    ~LocalRef() {
        if (object_) env_->DeleteLocalRef(object_);
    }
    // Copying is barred because two owners would delete the same reference twice.
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return object_; }

  private:
    JNIEnv* env_;
    jobject object_;
};

// An int method of `object`, looked up by name and signature (0 when missing).
jmethodID methodOf(JNIEnv* env, jobject object, const char* name, const char* signature) {
    // The class reference is dropped on return, yet the method ID stays usable: the object itself
    // keeps its class loaded.
    LocalRef type(env, env->GetObjectClass(object));
    jmethodID method = env->GetMethodID(static_cast<jclass>(type.get()), name, signature);
    // A failed lookup leaves NoSuchMethodError pending. It is cleared here so that callers need
    // only test for null and may go on making JNI calls.
    if (method == nullptr) env->ExceptionClear();
    return method;
}

}  // namespace

JNIEnv* ConnectionJava::env() const {
    JNIEnv* env = GetEnv();
    if (env == nullptr) {
        LOGE(std::string(texts_.name) + ": no Java VM");
        throw ExceptionSDK(SDK_NOT_INITIALIZED);
    }
    return env;
}

Connection::Checks ConnectionJava::checksOf(const Texts& texts) {
    Checks checks;
    checks.name = texts.name;
    // Both Java lines have always logged the USB text for a read of a closed port.
    checks.readNotOpen = "ConnectionUSB: read-----handle_port is NULL.";
    checks.writeNotOpen = texts.writeNotOpen;
    checks.piecesNotOpen = texts.writeNotOpen;
    checks.setReadNotOpen = texts.setReadNotOpen;
    checks.setWriteNotOpen = texts.setWriteNotOpen;
    checks.emptyWriteRefused = true;
    checks.negativeReadRefused = true;
    return checks;
}

ConnectionJava::ConnectionJava(const Texts& texts, bool withContext)
    : Connection(checksOf(texts)), texts_(texts) {
    JNIEnv* e = env();
    LocalRef type(e, e->FindClass(texts_.portClass));
    if (type.get() == nullptr) {
        e->ExceptionClear();
        LOGE(std::string(texts_.name) + ": class not found", texts_.portClass);
        throw ExceptionSDK(SDK_NOT_INITIALIZED);
    }
    auto portClass = static_cast<jclass>(type.get());
    jobject object = nullptr;
    if (withContext) {
        LocalRef context(e, getGlobalContext(e));
        jmethodID init = e->GetMethodID(portClass, "<init>", "(Landroid/content/Context;)V");
        if (init && context.get()) object = e->NewObject(portClass, init, context.get());
    } else {
        jmethodID init = e->GetMethodID(portClass, "<init>", "()V");
        if (init) object = e->NewObject(portClass, init);
    }
    if (clearJavaException(e) && object) {
        e->DeleteLocalRef(object);
        object = nullptr;
    }
    if (object == nullptr) {
        LOGE(std::string(texts_.name) + ": cannot create", texts_.portClass);
        throw ExceptionSDK(SDK_NOT_INITIALIZED);
    }
    port_ = e->NewGlobalRef(object);
    e->DeleteLocalRef(object);
}

ConnectionJava::~ConnectionJava() {
    // GetEnv is used directly because env() throws when there is no VM, and an exception leaving a
    // destructor ends the process. Closing the port is left to disconnect.
    JNIEnv* e = GetEnv();
    if (e && port_) e->DeleteGlobalRef(port_);
}

void ConnectionJava::open(PortInfo* portInfo) {
    if (portInfo == nullptr || !takeRecord(portInfo)) {
        LOGE(std::string(texts_.name) + ": connect-----INVALID_PARAMETER.");
        throw ExceptionSDK(INVALID_PARAMETER);
    }
    int result = openPort(env());
    if (result != 0) {
        LOGE(std::string(texts_.name) + ": connect-----openPort failed  ", result);
        throw ExceptionSDK(INVALID_HANDLE);
    }
    LOGD(std::string(texts_.name) + ": connect-----out success.");
}

int ConnectionJava::readJava(JNIEnv* e, unsigned char* buffer, int arraySize, int count) {
    LocalRef array(e, e->NewByteArray(arraySize));
    if (array.get() == nullptr) {
        e->ExceptionClear();
        throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    }
    jmethodID readData = methodOf(e, port_, "readData", "([BI)I");
    int result = readData ? e->CallIntMethod(port_, readData, array.get(), count) : -1;
    if (clearJavaException(e)) result = -1;
    if (result < 0) throw ExceptionSDK(COMMUNICATION_ERROR);
    // The count must fit the request (USB reports an overrun) and always the array.
    if ((texts_.checkReadOverrun && count >= 1 && result > count) || result > arraySize) {
        LOGE("ConnectionUSB: read-----readData 1 INSUFFICIENT_BUFFER.");
        throw ExceptionSDK(INSUFFICIENT_BUFFER);
    }
    e->GetByteArrayRegion(static_cast<jbyteArray>(array.get()), 0, result,
                          reinterpret_cast<jbyte*>(buffer));
    return result;
}

void ConnectionJava::readSome(unsigned char* receive_buf, int need_read_len, int* real_read_len) {
    JNIEnv* e = env();
    const int arraySize = need_read_len == 0 ? texts_.defaultReadSize : need_read_len;
    int result = 0;
    {
        std::lock_guard<std::mutex> lock(javaRead_);
        if (javaWaitShortened_) {
            setTimeouts(writeTimeout, readTimeout);
            javaWaitShortened_ = false;
        }
        try {
            result = readJava(e, receive_buf, arraySize, need_read_len);
        } catch (const ExceptionSDK& failure) {
            if (failure.GetErrorCode() == COMMUNICATION_ERROR) *real_read_len = 0;
            throw;
        }
    }
    *real_read_len = result;
    if (texts_.checkReadOverrun)
        LOGD("ConnectionUSB: read-----readdata ",
             byte_2_str(reinterpret_cast<const char*>(receive_buf), result));
}

int ConnectionJava::receive(unsigned char* buffer, int capacity, int wait_ms) {
    int count = 0;
    checkReadArguments(buffer, &count, capacity);
    JNIEnv* e = env();
    // One Java array per call: at most what a read of size 0 offers.
    const int arraySize = std::max(1, std::min(capacity, texts_.defaultReadSize));
    const unsigned wait = wait_ms > 0 ? static_cast<unsigned>(wait_ms) : 1;
    std::lock_guard<std::mutex> lock(javaRead_);
    setTimeouts(writeTimeout, wait);
    javaWaitShortened_ = true;
    // A count of 0 asks for whatever is there, up to the array.
    count = readJava(e, buffer, arraySize, 0);
    if (count > 0) {
        LOGD(std::string(texts_.name) + ": receive-----out. real_read_len ", count);
    }
    return count;
}

void ConnectionJava::send(const unsigned char* data, int data_len, int* real_write_len) {
    JNIEnv* e = env();
    LocalRef array(e, e->NewByteArray(data_len));
    if (array.get() == nullptr) {
        e->ExceptionClear();
        throw ExceptionSDK(MEMORY_OPERATE_ERROR);
    }
    e->SetByteArrayRegion(static_cast<jbyteArray>(array.get()), 0, data_len,
                          reinterpret_cast<const jbyte*>(data));
    jmethodID sendData = methodOf(e, port_, "sendData", "([BI)I");
    int result = sendData ? e->CallIntMethod(port_, sendData, array.get(), data_len) : -1;
    if (clearJavaException(e)) result = -1;
    if (result < 0) {
        LOGE(std::string(texts_.name) + ": write-----send failed ", result, strerror(errno));
        throw ExceptionSDK(COMMUNICATION_ERROR);
    }
    *real_write_len = result;
}

// The Java method takes both time-outs at once, write first and then read, so each setter passes
// its new value together with the stored other one. A missing method or an exception is not
// reported to the caller.
void ConnectionJava::setTimeouts(unsigned int writeMs, unsigned int readMs) {
    JNIEnv* e = env();
    jmethodID setTimeout = methodOf(e, port_, "setTimeout", "(II)I");
    if (setTimeout)
        e->CallIntMethod(port_, setTimeout, static_cast<jint>(writeMs), static_cast<jint>(readMs));
    clearJavaException(e);
}

unsigned ConnectionJava::applyTimeout(unsigned ms, bool forRead) {
    std::lock_guard<std::mutex> lock(javaRead_);
    setTimeouts(forRead ? writeTimeout.load() : ms, forRead ? ms : readTimeout.load());
    javaWaitShortened_ = false;
    (forRead ? readTimeout : writeTimeout) = ms;
    return ms;
}

int ConnectionJava::callOpenPort(JNIEnv* e, const char* signature, const char* text,
                                 const jint* number) {
    jmethodID open = methodOf(e, port_, "openPort", signature);
    if (open == nullptr) return -1;
    LocalRef string(e, charToJstring(e, text));
    int result = number ? e->CallIntMethod(port_, open, *number, string.get())
                        : e->CallIntMethod(port_, open, string.get());
    return clearJavaException(e) ? -1 : result;
}

void ConnectionJava::close() {
    if (connectedFlag != 1) return;
    JNIEnv* e = env();
    jmethodID closePort = methodOf(e, port_, "closePort", "()I");
    int result = closePort ? e->CallIntMethod(port_, closePort) : -1;
    if (clearJavaException(e)) result = -1;
    if (result < 0) {
        LOGE(std::string(texts_.name) + ": closePort-----failed ", result, strerror(errno));
        throw ExceptionSDK(CLOSE_PORT_ERROR);
    }
}

// Reports one device. A positive result from Java turns into 0 here, while 0 and negative results
// are returned as they are, with need_bytes and port_info untouched.
int ConnectionJava::discoverDevice(char* port_info, unsigned int port_info_bytes,
                                   unsigned int* need_bytes) {
    const std::string name = texts_.name;
    JNIEnv* e = env();
    LocalRef type(e, e->FindClass(texts_.enumClass));
    if (type.get() == nullptr) {
        e->ExceptionClear();
        LOGE(name + "::discoverDevice Failed to load class");
        throw ExceptionSDK(SDK_NOT_INITIALIZED);
    }
    auto enumClass = static_cast<jclass>(type.get());
    jmethodID method = e->GetMethodID(enumClass, texts_.enumMethod, "([Ljava/lang/String;)I");
    jmethodID init = e->GetMethodID(enumClass, "<init>", "(Landroid/content/Context;)V");
    if (method == nullptr || init == nullptr) {
        e->ExceptionClear();
        LOGE(name + "::discoverDevice Failed to get method");
        throw ExceptionSDK(SDK_NOT_INITIALIZED);
    }
    LocalRef context(e, getGlobalContext(e));
    LocalRef enumerator(e, e->NewObject(enumClass, init, context.get()));
    LocalRef stringClass(e, e->FindClass("java/lang/String"));
    // The Java method hands its answer back through this array. It has two slots, and only the
    // first is read below.
    LocalRef devices(e, e->NewObjectArray(2, static_cast<jclass>(stringClass.get()), nullptr));
    int result = -1;
    if (enumerator.get() && devices.get())
        result = e->CallIntMethod(enumerator.get(), method, devices.get());
    if (clearJavaException(e)) result = -1;
    if (result <= 0) {
        LOGW(name + "::discoverDevice " + texts_.enumMethod + " result ", result);
        return result;
    }
    LocalRef first(e, e->GetObjectArrayElement(static_cast<jobjectArray>(devices.get()), 0));
    std::string text = jstring2string(e, static_cast<jstring>(first.get()));
    // Set before the size check, so it is filled in even when the buffer is null or short. It
    // counts the text without its terminator, while the buffer must hold one byte more: a text of
    // 12 characters reports 12 and needs 13.
    if (need_bytes) *need_bytes = static_cast<unsigned>(text.size());
    if (port_info == nullptr || port_info_bytes < text.size() + 1) {
        LOGW(texts_.discoverShort, port_info_bytes, ", need_bytes", text.size());
        throw ExceptionSDK(INSUFFICIENT_BUFFER);
    }
    std::memcpy(port_info, text.c_str(), text.size() + 1);
    return 0;
}

}  // namespace ORLN
