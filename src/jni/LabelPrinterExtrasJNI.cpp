// The natives of com.orln.sdk.LabelPrinter beyond the port, label and control
// set: result and error texts, the SDK version, run-time logging with a Java
// listener, and the label preview. The VM binds them by their exported names.
#include <jni.h>

#include <mutex>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "api/EntryPoint.h"
#include "log/Log.h"
#include "log/ParameterChecks.h"
#include "platform/JvmAccess.h"
#include "util/ExceptionSDK.h"

using namespace ORLN;

namespace {

// A text of the library as a Java string; null only when the VM is out of
// memory (its exception then stays pending for the caller).
jstring javaText(JNIEnv* env, const char* text) {
    jstring result = nullptr;
    LPSDK_ENTRY(entry);
    entry.run([&] { result = charToJstring(env, text); });
    return result;
}

// ---- the log listener -----------------------------------------------------
//
// One listener per process. The C callback reads it under a mutex and calls it
// through a local reference, so that detaching (which deletes the global
// reference) never frees an object a call is using. A thread that is not
// attached to the VM is attached for the call and detached afterwards.
struct Listener {
    std::mutex mutex;
    JavaVM* vm = nullptr;
    jobject listener = nullptr;     // global reference, or null
    jobjectArray levels = nullptr;  // global reference to LogLevel.values()
    jmethodID onLog = nullptr;
};

Listener& listener() {
    static Listener* state = new Listener;  // outlives every logging thread
    return *state;
}

// True while this thread runs the listener: a record it logs meanwhile is dropped.
thread_local bool t_inListener = false;

// Calls the listener with one record on an attached thread. Leaves any
// exception that was pending before as it was and clears the listener's own.
void callListener(JNIEnv* env, int severity, const char* text) {
    jobject target = nullptr;
    jobject level = nullptr;
    jmethodID onLog = nullptr;
    jthrowable pending = env->ExceptionOccurred();
    if (pending != nullptr) env->ExceptionClear();
    {
        Listener& state = listener();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.listener != nullptr) {
            target = env->NewLocalRef(state.listener);
            jsize count = env->GetArrayLength(state.levels);
            level = env->GetObjectArrayElement(
                state.levels, severity >= 1 && severity < count ? severity : count - 1);
            onLog = state.onLog;
        }
    }
    if (target != nullptr && level != nullptr && !env->ExceptionCheck()) {
        jstring message = charToJstring(env, text);
        if (message != nullptr && !env->ExceptionCheck())
            env->CallVoidMethod(target, onLog, level, message);
        if (message != nullptr) env->DeleteLocalRef(message);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (level != nullptr) env->DeleteLocalRef(level);
    if (target != nullptr) env->DeleteLocalRef(target);
    if (pending != nullptr) {
        env->Throw(pending);
        env->DeleteLocalRef(pending);
    }
}

// The C log callback. It never logs itself: a record would come back here.
void deliverRecord(int severity, const char* text, void*) {
    if (t_inListener) return;
    JavaVM* vm = nullptr;
    {
        Listener& state = listener();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.listener == nullptr) return;
        vm = state.vm;
    }
    JNIEnv* env = nullptr;
    bool attached = false;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (got == JNI_EDETACHED) {
        JavaVMAttachArgs args{kJniVersion, const_cast<char*>("LabelPrinterSDK log"), nullptr};
        if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return;
        attached = true;
    } else if (got != JNI_OK) {
        return;
    }
    t_inListener = true;
    callListener(env, severity, text);
    t_inListener = false;
    if (attached) vm->DetachCurrentThread();
}

// Installs a listener (all three null: none) and deletes the previous one's
// references once no call can take them any more.
void swapListener(JNIEnv* env, jobject target, jobjectArray levels, jmethodID onLog) {
    jobject oldTarget = nullptr;
    jobjectArray oldLevels = nullptr;
    {
        Listener& state = listener();
        std::lock_guard<std::mutex> lock(state.mutex);
        oldTarget = state.listener;
        oldLevels = state.levels;
        state.listener = target;
        state.levels = levels;
        state.onLog = onLog;
        env->GetJavaVM(&state.vm);
    }
    if (oldTarget != nullptr) env->DeleteGlobalRef(oldTarget);
    if (oldLevels != nullptr) env->DeleteGlobalRef(oldLevels);
}

// A Java array's bytes, copied; a null array gives an empty vector.
std::vector<char> bytesOf(JNIEnv* env, jbyteArray array) {
    std::vector<char> bytes;
    if (array == nullptr) return bytes;
    bytes.resize(static_cast<size_t>(env->GetArrayLength(array)));
    if (!bytes.empty())
        env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                reinterpret_cast<jbyte*>(bytes.data()));
    return bytes;
}

// Copies a preview report into the Java LabelPrinter$PreviewReport, when there is one.
void copyReport(JNIEnv* env, const PreviewReport& report, jobject target) {
    if (target == nullptr) return;
    jclass type = env->GetObjectClass(target);
    env->SetIntField(target, env->GetFieldID(type, "labels", "I"), report.labels);
    env->SetIntField(target, env->GetFieldID(type, "pages", "I"), report.pages);
    env->SetIntField(target, env->GetFieldID(type, "unknownCommands", "I"), report.unknownCommands);
    const struct {
        const char* name;
        const char* text;
    } texts[] = {{"firstUnknown", report.firstUnknown}, {"message", report.message}};
    for (const auto& field : texts) {
        jstring value = charToJstring(env, field.text);
        if (value == nullptr) break;
        env->SetObjectField(target, env->GetFieldID(type, field.name, "Ljava/lang/String;"), value);
        env->DeleteLocalRef(value);
    }
    env->DeleteLocalRef(type);
}

// Runs one preview with a report of the C size and copies it out.
template <typename Render>
jint runPreview(JNIEnv* env, jobject report, Render render) {
    PreviewReport record{};
    record.size = sizeof record;
    int code = render(&record);
    copyReport(env, record, report);
    return code;
}

}  // namespace

#define JNI_EXTRA(type, name) \
    extern "C" JNIEXPORT type JNICALL Java_com_orln_sdk_LabelPrinter_##name

JNI_EXTRA(jstring, ResultText)(JNIEnv* env, jclass, jint code) {
    return javaText(env, lpsdk_ResultText(code));
}

JNI_EXTRA(jstring, LastError)(JNIEnv* env, jclass) {
    return javaText(env, lpsdk_LastError());
}

JNI_EXTRA(jstring, LastErrorDetail)(JNIEnv* env, jclass) {
    return javaText(env, lpsdk_LastErrorDetail());
}

JNI_EXTRA(jstring, GetSDKVersion)(JNIEnv* env, jclass) {
    char version[16] = {0};
    GetSDKVersion(version);
    return javaText(env, version);
}

JNI_EXTRA(jint, SetLogLevel)(JNIEnv*, jclass, jint severity) {
    return lpsdk_SetLogLevel(severity);
}

JNI_EXTRA(jint, SetLogListener)(JNIEnv* env, jclass, jobject target) {
    LPSDK_ENTRY(entry);
    return entry.run([&]() -> int {
        jobject global = nullptr;
        jobjectArray levels = nullptr;
        jmethodID onLog = nullptr;
        if (target != nullptr) {
            // Resolved here, on a thread of the application's class loader:
            // a native thread that logs later could not find them.
            jclass type = env->FindClass("com/orln/sdk/LogListener");
            jclass levelType = type ? env->FindClass("com/orln/sdk/LogLevel") : nullptr;
            jmethodID values = levelType ? env->GetStaticMethodID(levelType, "values",
                                                                  "()[Lcom/orln/sdk/LogLevel;")
                                         : nullptr;
            onLog = values ? env->GetMethodID(type, "onLog",
                                              "(Lcom/orln/sdk/LogLevel;Ljava/lang/String;)V")
                           : nullptr;
            jobject array = onLog ? env->CallStaticObjectMethod(levelType, values) : nullptr;
            if (array != nullptr && !env->ExceptionCheck()) {
                levels = static_cast<jobjectArray>(env->NewGlobalRef(array));
                global = env->NewGlobalRef(target);
            }
            if (array) env->DeleteLocalRef(array);
            if (levelType) env->DeleteLocalRef(levelType);
            if (type) env->DeleteLocalRef(type);
            if (global == nullptr) {
                env->ExceptionClear();
                if (levels) env->DeleteGlobalRef(levels);
                LOGE(
                    "LabelPrinter.SetLogListener the SDK's LogListener or LogLevel class is "
                    "missing from the application");
                throw ExceptionSDK(SDK_NOT_INITIALIZED,
                                   "cannot install the log listener: the application lacks the "
                                   "SDK's class com.orln.sdk.LogListener or LogLevel");
            }
        }
        swapListener(env, global, levels, onLog);
        return lpsdk_SetLogCallback(global != nullptr ? deliverRecord : nullptr, nullptr);
    });
}

JNI_EXTRA(jint, PreviewData)
(JNIEnv* env, jclass, jint language, jbyteArray data, jint dpi, jstring pngPath, jobject report) {
    LPSDK_ENTRY(entry);
    return entry.run([&]() -> int {
        check_parameter_invalid(data == nullptr, "LabelPrinter.PreviewData the data is null",
                                "the preview got no command data (null)");
        std::vector<char> bytes = bytesOf(env, data);
        std::string png = jstring2string(env, pngPath);
        return runPreview(env, report, [&](PreviewReport* record) {
            return lpsdk_PreviewData(language, bytes.data(), static_cast<int>(bytes.size()), dpi,
                                     pngPath ? png.c_str() : nullptr, record);
        });
    });
}

JNI_EXTRA(jint, PreviewFile)
(JNIEnv* env, jclass, jint language, jstring commandFile, jint dpi, jstring pngPath,
 jobject report) {
    LPSDK_ENTRY(entry);
    return entry.run([&]() -> int {
        std::string file = jstring2string(env, commandFile);
        std::string png = jstring2string(env, pngPath);
        return runPreview(env, report, [&](PreviewReport* record) {
            return lpsdk_PreviewFile(language, commandFile ? file.c_str() : nullptr, dpi,
                                     pngPath ? png.c_str() : nullptr, record);
        });
    });
}

JNI_EXTRA(jint, PreviewTrace)
(JNIEnv* env, jclass, jlong hDev, jint dpi, jstring pngPath, jobject report) {
    LPSDK_ENTRY(entry);
    return entry.run([&]() -> int {
        std::string png = jstring2string(env, pngPath);
        return runPreview(env, report, [&](PreviewReport* record) {
            return lpsdk_PreviewTrace(reinterpret_cast<void*>(static_cast<intptr_t>(hDev)), dpi,
                                      pngPath ? png.c_str() : nullptr, record);
        });
    });
}
