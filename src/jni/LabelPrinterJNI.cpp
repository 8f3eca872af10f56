// The native methods of com.orln.sdk.LabelPrinter: each converts its Java
// arguments, calls the C entry point and copies results back. Every method is
// exported under its JNI name and, except DownloadImageFile and
// SetImageBinaryMethod, also registered by JNI_OnLoad.
#include <jni.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "api/LabelPrinterSDKInitialize.h"
#include "log/Log.h"
#include "platform/JvmAccess.h"
#include "platform/android/DeviceBitmapFunctions.h"

using namespace ORLN;

namespace {

// FindClass takes the class name with slashes. The same package and class are spelled with
// underscores in JNI_NATIVE and JNI_ROW, so moving the Java class means changing all three
// together.
constexpr const char* kClassName = "com/orln/sdk/LabelPrinter";
// The capacity announced to DiscoverPrinter. The buffer itself is one byte longer, so a list that
// fills all 1024 bytes is still followed by a zero.
constexpr int kDiscoverBufferSize = 1024;
// Must not exceed LPSDK_PRINTER_INFO_MAX, because strnlen may scan this many bytes of an array of
// that size.
constexpr int kPrinterInfoCopy = 100;

// Java keeps the native handle as a long, and ConnectPrinter below makes the opposite conversion.
// Going through intptr_t brings the 64-bit value to pointer width first, so the cast is well
// formed on 32-bit devices too. A Java 0 becomes a null pointer, and nothing here checks that the
// handle still belongs to an open printer.
void* handleOf(jlong hDev) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(hDev));
}

// The bytes of a Java array as a zero-terminated text; null gives "".
std::string bytesText(JNIEnv* env, jbyteArray array) {
    // GetArrayLength must not be given a null reference, so null is answered before the first JNI
    // call.
    if (array == nullptr) return std::string();
    jsize length = env->GetArrayLength(array);
    std::string text(static_cast<size_t>(length), '\0');
    // For an empty array this copies nothing, and &text[0] is still a valid address. Zero bytes
    // inside the array are kept: the bytes 41 00 42 give size() 3, while a callee that receives
    // just c_str() reads "A". Callers whose content may hold zero bytes therefore have to pass the
    // size as well.
    env->GetByteArrayRegion(array, 0, length, reinterpret_cast<jbyte*>(&text[0]));
    return text;
}

// Null counts as length 0, so a single "<= 0" test at the callers rejects a missing and an empty
// array alike.
jsize lengthOf(JNIEnv* env, jarray array) {
    return array == nullptr ? 0 : env->GetArrayLength(array);
}

// The end of a native that copied into Java arrays: a Java exception one of
// the copies raised is cleared (after its description), so that the method
// never returns to Java with one pending, and the call fails with 153.
jint settled(JNIEnv* env, const char* name, jint code) {
    // A pending exception outweighs the code passed in, even LPSDK_OK: the printer call may have
    // succeeded, but its data did not reach the Java array completely.
    if (!env->ExceptionCheck()) return code;
    clearJavaException(env);
    LOGE(name, " a Java exception was raised and cleared");
    return LPSDK_ERR_UNEXPECTED;
}

// A Java array the native copies into: null is code 2 with an error line.
bool present(jarray array, const char* name) {
    // Tests for null alone. An empty array passes, and the caller must cope with a length of 0.
    if (array != nullptr) return true;
    LOGE(name, " array null.");
    return false;
}

// Runs a native's body; an allocation failure of a conversion is code 8 and
// never leaves the library.
template <typename Body>
jint guarded(const char* name, Body body) {
    // A C++ exception must not unwind through the JNI frame into the VM, so both handlers turn it
    // into a return code. The bad_alloc handler has to stand before the catch-all to keep its own
    // code. A Java exception is not a C++ one and passes through here unnoticed; settled deals
    // with those.
    try {
        return body();
    } catch (const std::bad_alloc&) {
        LOGE(name, " out of memory");
        return LPSDK_ERR_MEMORY_OPERATION;
    } catch (...) {
        LOGE(name, " unexpected exception");
        return LPSDK_ERR_UNEXPECTED;
    }
}

// The four int fields of LabelPrinter$TimeoutParams, in record order.
const char* const kTimeoutFields[] = {"read_timeout", "write_timeout", "wait_time_after_read",
                                      "wait_time_after_write"};

}  // namespace

// Pastes the name onto the JNI prefix, and extern "C" keeps the symbol unmangled so that the VM
// can find it. Because the exported function carries the prefix, a plain call such as
// WritePort(...) inside a body reaches the C entry point and does not recurse.
#define JNI_NATIVE(name) extern "C" JNIEXPORT jint JNICALL Java_com_orln_sdk_LabelPrinter_##name

JNI_NATIVE(DiscoverPrinter)
(JNIEnv* env, jclass, jint portType, jobjectArray deviceInfo, jint timeout) {
    LPSDK_ENTRY_POINT();
    return guarded("Java_com_orln_sdk_LabelPrinter_DiscoverPrinter", [&]() -> jint {
        LOGI("Java_com_orln_sdk_LabelPrinter_DiscoverPrinter ", portType);
        // Checked before the search starts, since the result needs element 0 of the array.
        if (lengthOf(env, deviceInfo) <= 0) return LPSDK_ERR_INVALID_PARAMETER;
        std::vector<char> buffer(kDiscoverBufferSize + 1, '\0');
        // Passed by address along with the count. Neither value is handed back to Java, which
        // receives the text and the result code.
        int length = kDiscoverBufferSize;
        int count = 0;
        int code = DiscoverPrinter(portType, buffer.data(), &length, &count, timeout);
        // The text is converted whatever the code is. If the call wrote nothing, the zero-filled
        // buffer gives an empty text. If the conversion gives null, element 0 keeps its old value.
        jstring text = charToJstring(env, buffer.data());
        if (text != nullptr) {
            env->SetObjectArrayElement(deviceInfo, 0, text);
            env->DeleteLocalRef(text);
        }
        LOGI("Java_com_orln_sdk_LabelPrinter_DiscoverPrinter end");
        return settled(env, "Java_com_orln_sdk_LabelPrinter_DiscoverPrinter", code);
    });
}

JNI_NATIVE(ConnectPrinter)
(JNIEnv* env, jclass, jint portType, jstring portInfo, jint language, jlongArray hDev) {
    LPSDK_ENTRY_POINT();
    return guarded("Java_com_orln_sdk_LabelPrinter_ConnectPrinter", [&]() -> jint {
        // An array without an element 0 could not carry the handle back, so it is refused before a
        // connection is opened.
        if (lengthOf(env, hDev) <= 0) return LPSDK_ERR_INVALID_PARAMETER;
        std::string info = jstring2string(env, portInfo);
        // The elements are fetched before connecting. Done afterwards, a failure here would leave
        // an open connection whose handle Java never receives.
        jlong* elements = env->GetLongArrayElements(hDev, nullptr);
        if (elements == nullptr) {
            // The return code reports the failure, so the VM's own exception is dropped and does
            // not surface in Java as well.
            env->ExceptionClear();
            return LPSDK_ERR_MEMORY_OPERATION;
        }
        void* handle = nullptr;
        int code = ConnectPrinter(portType, info.c_str(), language, &handle);
        // On failure the element is left as it was, so the caller has to go by the code and not by
        // the value in the array.
        if (code == LPSDK_OK) {
            LOGI("ConnectPrinter success ", handle);
            elements[0] = static_cast<jlong>(reinterpret_cast<intptr_t>(handle));
        }
        // Mode 0 copies the elements back and frees them. It runs after a failed connection too,
        // since the elements must be released either way.
        env->ReleaseLongArrayElements(hDev, elements, 0);
        return code;
    });
}

JNI_NATIVE(DisconnectPrinter)(JNIEnv*, jclass, jlong hDev) {
    return DisconnectPrinter(handleOf(hDev));
}

JNI_NATIVE(WritePort)(JNIEnv* env, jclass, jlong hDev, jbyteArray data, jint len) {
    jsize arrayLength = lengthOf(env, data);
    LOGD("Java_com_orln_sdk_LabelPrinter_WritePort start ");
    LOGD("Java_com_orln_sdk_LabelPrinter_WritePort array Len ", arrayLength);
    // Null needs its own test because it counts as length 0: with len 0 the comparison alone would
    // let it pass. An array of 10 bytes with len 12 is refused, while len 8 sends its first 8
    // bytes.
    if (data == nullptr || arrayLength < len) {
        LOGE("arraylen not enough ", arrayLength, " write len ", len);
        return LPSDK_ERR_INVALID_PARAMETER;
    }
    jbyte* bytes = env->GetByteArrayElements(data, nullptr);
    if (bytes == nullptr) return LPSDK_ERR_MEMORY_OPERATION;
    // A separate variable, because WritePort takes the length by address. What it leaves there is
    // not reported to Java.
    int length = len;
    int code = WritePort(handleOf(hDev), reinterpret_cast<const char*>(bytes), &length);
    env->ReleaseByteArrayElements(data, bytes, 0);
    return code;
}

JNI_NATIVE(ReadPort)(JNIEnv* env, jclass, jlong hDev, jbyteArray buffer, jintArray readLen) {
    LPSDK_ENTRY_POINT();
    constexpr const char* kName = "Java_com_orln_sdk_LabelPrinter_ReadPort";
    return guarded(kName, [&]() -> jint {
        jsize arrayLength = lengthOf(env, buffer);
        LOGD("Java_com_orln_sdk_LabelPrinter_ReadPort array Len ", arrayLength);
        if (!present(buffer, kName)) return LPSDK_ERR_INVALID_PARAMETER;
        // The extra byte keeps the text terminated when the read fills the whole array, and gives
        // the call a real buffer even for an empty one.
        std::vector<char> temporary(static_cast<size_t>(arrayLength) + 1, '\0');
        // Goes in as the capacity of the Java array, without the spare byte, and comes back as the
        // count that was read.
        int length = arrayLength;
        int code = ReadPort(handleOf(hDev), temporary.data(), &length);
        if (code == LPSDK_OK) {
            // The count comes from the callee and is checked before it is used as a copy length.
            // With an array of 64 bytes, a count of 70 ends here and nothing is copied to Java.
            if (length < 0 || length > arrayLength) {
                LOGE(kName, " read count beyond the array:", length, arrayLength);
                return LPSDK_ERR_INSUFFICIENT_BUFFER;
            }
            env->SetByteArrayRegion(buffer, 0, length,
                                    reinterpret_cast<const jbyte*>(temporary.data()));
            // The count array is optional: when it is null or empty the data is still delivered,
            // just without its length.
            if (lengthOf(env, readLen) >= 1) {
                jint count = length;
                env->SetIntArrayRegion(readLen, 0, 1, &count);
            }
        }
        return settled(env, kName, code);
    });
}

JNI_NATIVE(SetPortTimeout)(JNIEnv* env, jclass, jlong hDev, jobject params) {
    if (params == nullptr) return LPSDK_ERR_INVALID_PARAMETER;
    jclass type = env->GetObjectClass(params);
    uint32_t values[4];
    // Looks the fields up by name with type "I", so the Java class must keep them as ints under
    // these names. The bits are taken over as unsigned: a Java -1 becomes 4294967295.
    for (int i = 0; i < 4; ++i)
        values[i] = static_cast<uint32_t>(
            env->GetIntField(params, env->GetFieldID(type, kTimeoutFields[i], "I")));
    env->DeleteLocalRef(type);
    // Filled by position, so kTimeoutFields, this list and the members of TimeoutParams must keep
    // the same order. Swapping two of them would still compile and would exchange the timeouts.
    TimeoutParams record{values[0], values[1], values[2], values[3]};
    return SetPortTimeout(handleOf(hDev), &record);
}

JNI_NATIVE(GetPortTimeout)(JNIEnv* env, jclass, jlong hDev, jobject params) {
    if (params == nullptr) return LPSDK_ERR_INVALID_PARAMETER;
    TimeoutParams record{};
    int code = GetPortTimeout(handleOf(hDev), &record);
    // The Java object is written after success alone; a failed query leaves its old values in
    // place.
    if (code == LPSDK_OK) {
        // Same order as kTimeoutFields, since the loop pairs name i with value i. The cast to jint
        // reverses the one in SetPortTimeout, so 4294967295 shows up in Java as -1.
        const uint32_t values[4] = {record.read_timeout, record.write_timeout,
                                    record.wait_time_after_read, record.wait_time_after_write};
        jclass type = env->GetObjectClass(params);
        for (int i = 0; i < 4; ++i)
            env->SetIntField(params, env->GetFieldID(type, kTimeoutFields[i], "I"),
                             static_cast<jint>(values[i]));
        env->DeleteLocalRef(type);
    }
    return code;
}

JNI_NATIVE(GetPrinterStatus)(JNIEnv* env, jclass, jlong hDev, jobject status) {
    if (status == nullptr) return LPSDK_ERR_INVALID_PARAMETER;
    PrinterStatus record;
    std::memset(&record, 0, sizeof record);
    // Has to follow the memset, which would otherwise wipe the size again.
    record.size = sizeof record;
    int code = GetPrinterStatus(handleOf(hDev), &record);
    if (code == LPSDK_OK) {
        // Pairs the Java field name with the C value. A new flag needs a row here and an int field
        // of exactly that name in the Java class, because the lookup below is by name.
        const struct {
            const char* name;
            int32_t value;
        } flags[] = {{"is_ready_to_print", record.is_ready_to_print},
                     {"is_paused", record.is_paused},
                     {"is_paper_out", record.is_paper_out},
                     {"is_head_opened", record.is_head_opened},
                     {"is_ribbon_out", record.is_ribbon_out},
                     {"is_printer_busy", record.is_printer_busy},
                     {"is_head_too_hot", record.is_head_too_hot},
                     {"is_cutter_error", record.is_cutter_error}};
        jclass type = env->GetObjectClass(status);
        for (const auto& flag : flags)
            env->SetIntField(status, env->GetFieldID(type, flag.name, "I"), flag.value);
        env->DeleteLocalRef(type);
    }
    LOGD("Java_com_orln_sdk_LabelPrinter_GetPrinterStatus end ", code);
    return code;
}

JNI_NATIVE(GetPrinterInfo)(JNIEnv* env, jclass, jlong hDev, jint infoID, jbyteArray buffer) {
    constexpr const char* kName = "Java_com_orln_sdk_LabelPrinter_GetPrinterInfo";
    if (!present(buffer, kName)) return LPSDK_ERR_INVALID_PARAMETER;
    // GetPrinterInfo writes up to LPSDK_PRINTER_INFO_MAX bytes; the Java side
    // receives at most the first 100 of its text, and only into an array
    // that holds all of it.
    char local[LPSDK_PRINTER_INFO_MAX] = {0};
    // The code is not tested before the copy below. After a failure the text the call left is
    // still delivered, or nothing if the zeroed buffer was not touched, and the code is returned
    // with it.
    int code = GetPrinterInfo(handleOf(hDev), infoID, local);
    // Stops at the first zero byte or at 100, whichever comes first, so a text of 120 bytes is cut
    // to 100. The length excludes a terminator.
    jsize length = static_cast<jsize>(strnlen(local, kPrinterInfoCopy));
    jsize capacity = env->GetArrayLength(buffer);
    if (length > capacity) {
        LOGE(kName, " array too short for the text, array:", capacity, "text:", length);
        // A failure of the query takes precedence over the short array. A text of 30 bytes for an
        // array of 20 gives LPSDK_ERR_INSUFFICIENT_BUFFER if the query succeeded, and the query's
        // own code otherwise.
        return code != LPSDK_OK ? code : LPSDK_ERR_INSUFFICIENT_BUFFER;
    }
    // Writes no terminator and leaves the rest of the array alone: a text of 12 bytes in an array
    // of 50 leaves bytes 12 to 49 as they were. Java should pass a zeroed array to find the end.
    env->SetByteArrayRegion(buffer, 0, length, reinterpret_cast<const jbyte*>(local));
    return settled(env, kName, code);
}

// Generates a native that takes the handle and one int and forwards both without a range check;
// the result of the C function is returned unchanged. The three macros differ in the number of
// ints.
#define JNI_INT1(name)                                      \
    JNI_NATIVE(name)(JNIEnv*, jclass, jlong hDev, jint a) { \
        return name(handleOf(hDev), a);                     \
    }
// The two-int form; its row in kNativeMethods reads "(JII)I".
#define JNI_INT2(name)                                              \
    JNI_NATIVE(name)(JNIEnv*, jclass, jlong hDev, jint a, jint b) { \
        return name(handleOf(hDev), a, b);                          \
    }
// The form with the handle alone; its row reads "(J)I".
#define JNI_INT0(name)                              \
    JNI_NATIVE(name)(JNIEnv*, jclass, jlong hDev) { \
        return name(handleOf(hDev));                \
    }

// The macro chosen fixes the parameter list, so it must agree with the Java declaration and with
// the row in kNativeMethods. Moving a name from JNI_INT1 to JNI_INT2, for example, also means
// changing its "(JI)I" to "(JII)I".
JNI_INT1(SetPrintSpeed)
JNI_INT1(SetPrintDensity)
JNI_INT1(SetTearOffset)
JNI_INT2(SetPrintMode)
JNI_INT2(SetLabelOffset)
JNI_INT1(SetPrintDirection)
JNI_INT1(SetPaperMode)
JNI_INT1(SetPrintMethod)
JNI_INT2(SetColumn)
JNI_INT1(SetPrinterCodepage)
JNI_INT2(PrintLabel)
JNI_INT0(FeedLabel)
JNI_INT0(CalibrateLabel)
JNI_INT0(PrintSelfCheckingPage)
JNI_INT2(SetImageBinaryMethod)

JNI_NATIVE(SetLabelSize)(JNIEnv*, jclass, jlong hDev, jint width, jint height) {
    // Logs the width, which is why this native is written out although its parameters fit
    // JNI_INT2.
    LOGI("Java_com_orln_sdk_LabelPrinter_SetLabelSize ", width);
    return SetLabelSize(handleOf(hDev), width, height);
}

JNI_NATIVE(PrintText)
(JNIEnv* env, jclass, jlong hDev, jint x, jint y, jbyteArray fontName, jbyteArray text, jint angle,
 jint fontSizeH, jint fontSizeV, jint style) {
    LPSDK_ENTRY_POINT();
    return guarded("Java_com_orln_sdk_LabelPrinter_PrintText", [&]() -> jint {
        // Font and text arrive as byte arrays and are passed on without a character set
        // conversion, so Java decides the encoding. A null array prints as an empty text.
        std::string font = bytesText(env, fontName);
        std::string content = bytesText(env, text);
        // Passes no lengths, so both texts end at their first zero byte. The pointers belong to
        // the local strings and are valid until this body returns.
        return PrintText(handleOf(hDev), x, y, font.c_str(), content.c_str(), angle, fontSizeH,
                         fontSizeV, style);
    });
}

JNI_NATIVE(PrintTrueTypeText)
(JNIEnv* env, jclass, jlong hDev, jint x, jint y, jstring fontName, jint fontWidth, jint fontHeight,
 jstring text, jint angle, jint style) {
    LPSDK_ENTRY_POINT();
    return guarded("Java_com_orln_sdk_LabelPrinter_PrintTrueTypeText", [&]() -> jint {
        // Unlike PrintText, this native takes Java strings, and jstring2string makes the
        // conversion to bytes.
        std::string font = jstring2string(env, fontName);
        std::string content = jstring2string(env, text);
        return PrintTrueTypeText(handleOf(hDev), x, y, font.c_str(), fontWidth, fontHeight,
                                 content.c_str(), angle, style);
    });
}

JNI_NATIVE(PrintBarcode1D)
(JNIEnv* env, jclass, jlong hDev, jint x, jint y, jint barcodeType, jint rotate, jbyteArray content,
 jint height, jint HRI, jint narrowBarWidth, jint wideBarWidth) {
    LPSDK_ENTRY_POINT();
    return guarded("Java_com_orln_sdk_LabelPrinter_PrintBarcode1D", [&]() -> jint {
        std::string text = bytesText(env, content);
        // The content goes without its length, so a zero byte inside it ends the barcode data. The
        // two-dimensional codes below pass the size too.
        return PrintBarcode1D(handleOf(hDev), x, y, barcodeType, rotate, text.c_str(), height, HRI,
                              narrowBarWidth, wideBarWidth);
    });
}

JNI_NATIVE(PrintImageFile)(JNIEnv* env, jclass, jlong hDev, jint x, jint y, jstring imagePath) {
    LPSDK_ENTRY_POINT();
    return guarded("Java_com_orln_sdk_LabelPrinter_PrintImageFile", [&]() -> jint {
        std::string path = jstring2string(env, imagePath);
        return PrintImageFile(handleOf(hDev), x, y, path.c_str());
    });
}

JNI_NATIVE(PrintImageData)(JNIEnv* env, jclass, jlong hDev, jint x, jint y, jbyteArray data) {
    LOGD("Java_com_orln_sdk_LabelPrinter_PrintImageData jImageData:", static_cast<void*>(data));
    if (data == nullptr) {
        LOGE("Java_com_orln_sdk_LabelPrinter_PrintImageData array null.");
        return LPSDK_ERR_INVALID_PARAMETER;
    }
    jsize length = env->GetArrayLength(data);
    jbyte* bytes = env->GetByteArrayElements(data, nullptr);
    if (bytes == nullptr) return LPSDK_ERR_MEMORY_OPERATION;
    // The length goes along because image data is binary and may contain zero bytes.
    int code = PrintImageData(handleOf(hDev), x, y, reinterpret_cast<const char*>(bytes), length);
    // Released whatever PrintImageData returned, since an early return on its failure would leak
    // the elements.
    env->ReleaseByteArrayElements(data, bytes, 0);
    return code;
}

JNI_NATIVE(PrintRectangle)
(JNIEnv*, jclass, jlong hDev, jint x, jint y, jint width, jint height, jint thickness) {
    return PrintRectangle(handleOf(hDev), x, y, width, height, thickness);
}

JNI_NATIVE(PrintLine)
(JNIEnv*, jclass, jlong hDev, jint startX, jint startY, jint endX, jint endY, jint thickness) {
    return PrintLine(handleOf(hDev), startX, startY, endX, endY, thickness);
}

JNI_NATIVE(PrintBarcodePDF417)
(JNIEnv* env, jclass, jlong hDev, jint x, jint y, jint rotate, jbyteArray content,
 jint securityLevel, jint moduleWidth, jint moduleHeight, jint row, jint col) {
    LPSDK_ENTRY_POINT();
    return guarded("Java_com_orln_sdk_LabelPrinter_PrintBarcodePDF417", [&]() -> jint {
        std::string text = bytesText(env, content);
        // The size counts zero bytes in the content, so binary data keeps its full length: the
        // bytes 41 00 42 are passed as 3. A null array gives an empty text and size 0.
        return PrintBarcodePDF417(handleOf(hDev), x, y, rotate, text.c_str(),
                                  static_cast<int>(text.size()), securityLevel, moduleWidth,
                                  moduleHeight, row, col);
    });
}

JNI_NATIVE(PrintBarcodeQR)
(JNIEnv* env, jclass, jlong hDev, jint x, jint y, jint rotate, jbyteArray content, jchar ECCLever,
 jint cellWidth, jint model) {
    LPSDK_ENTRY_POINT();
    return guarded("Java_com_orln_sdk_LabelPrinter_PrintBarcodeQR", [&]() -> jint {
        std::string text = bytesText(env, content);
        // The level arrives as a 16-bit Java char and is reduced to its low byte: 'H' (0x48) stays
        // 'H', and 0x0148 would become 'H' as well.
        return PrintBarcodeQR(handleOf(hDev), x, y, rotate, text.c_str(),
                              static_cast<int>(text.size()), static_cast<char>(ECCLever & 0xFF),
                              cellWidth, model);
    });
}

JNI_NATIVE(PrintBarcodeDatamatrix)
(JNIEnv* env, jclass, jlong hDev, jint x, jint y, jint rotate, jbyteArray content, jint row,
 jint col, jint moduleSize) {
    LPSDK_ENTRY_POINT();
    return guarded("Java_com_orln_sdk_LabelPrinter_PrintBarcodeDatamatrix", [&]() -> jint {
        std::string text = bytesText(env, content);
        // As for the other two-dimensional codes, the explicit size lets the content hold zero
        // bytes.
        return PrintBarcodeDatamatrix(handleOf(hDev), x, y, rotate, text.c_str(),
                                      static_cast<int>(text.size()), row, col, moduleSize);
    });
}

JNI_NATIVE(PrintStoredImage)(JNIEnv* env, jclass, jlong hDev, jint x, jint y, jstring imageName) {
    LPSDK_ENTRY_POINT();
    return guarded("Java_com_orln_sdk_LabelPrinter_PrintStoredImage", [&]() -> jint {
        std::string name = jstring2string(env, imageName);
        return PrintStoredImage(handleOf(hDev), x, y, name.c_str());
    });
}

JNI_NATIVE(SetEnglishFontName)
(JNIEnv* env, jclass, jlong hDev, jstring fontName, jint verticalOffset) {
    LPSDK_ENTRY_POINT();
    return guarded("Java_com_orln_sdk_LabelPrinter_SetEnglishFontName", [&]() -> jint {
        std::string name = jstring2string(env, fontName);
        return SetEnglishFontName(handleOf(hDev), name.c_str(), verticalOffset);
    });
}

JNI_NATIVE(DownloadImage)
(JNIEnv* env, jclass, jlong hDev, jstring imagePath, jstring nameForStored, jint method,
 jint customThreshold) {
    LPSDK_ENTRY_POINT();
    return guarded("Java_com_orln_sdk_LabelPrinter_DownloadImage", [&]() -> jint {
        std::string path = jstring2string(env, imagePath);
        std::string name = jstring2string(env, nameForStored);
        // The method and threshold are forwarded as they come, without a check here.
        // DownloadImageFile below takes the same two strings and neither of these numbers.
        return DownloadImage(handleOf(hDev), path.c_str(), name.c_str(), method, customThreshold);
    });
}

JNI_NATIVE(DownloadImageFile)
(JNIEnv* env, jclass, jlong hDev, jstring imagePath, jstring nameForStored) {
    LPSDK_ENTRY_POINT();
    return guarded("Java_com_orln_sdk_LabelPrinter_DownloadImageFile", [&]() -> jint {
        std::string path = jstring2string(env, imagePath);
        std::string name = jstring2string(env, nameForStored);
        return DownloadImageFile(handleOf(hDev), path.c_str(), name.c_str());
    });
}

namespace {

// Builds the Java method name and the function from one token, so the two cannot drift apart. The
// const_casts are there because some versions of jni.h declare the name and signature members as
// plain char*.
#define JNI_ROW(name, signature)                                           \
    {                                                                      \
        const_cast<char*>(#name), const_cast<char*>(signature),            \
            reinterpret_cast<void*>(Java_com_orln_sdk_LabelPrinter_##name) \
    }

// Shared by the setter and the getter. The "$" is the VM's separator for a nested class.
#define TIMEOUT_SIG "(JLcom/orln/sdk/LabelPrinter$TimeoutParams;)I"

const JNINativeMethod kNativeMethods[] = {
    JNI_ROW(DiscoverPrinter, "(I[Ljava/lang/String;I)I"),
    JNI_ROW(ConnectPrinter, "(ILjava/lang/String;I[J)I"),
    JNI_ROW(DisconnectPrinter, "(J)I"),
    JNI_ROW(WritePort, "(J[BI)I"),
    JNI_ROW(ReadPort, "(J[B[I)I"),
    JNI_ROW(SetPortTimeout, TIMEOUT_SIG),
    JNI_ROW(GetPortTimeout, TIMEOUT_SIG),
    JNI_ROW(GetPrinterStatus, "(JLcom/orln/sdk/LabelPrinter$PrinterStatus;)I"),
    JNI_ROW(GetPrinterInfo, "(JI[B)I"),
    JNI_ROW(SetPrintSpeed, "(JI)I"),
    JNI_ROW(SetPrintDensity, "(JI)I"),
    JNI_ROW(SetTearOffset, "(JI)I"),
    JNI_ROW(SetPrintMode, "(JII)I"),
    JNI_ROW(SetLabelOffset, "(JII)I"),
    JNI_ROW(SetPrintDirection, "(JI)I"),
    JNI_ROW(SetPaperMode, "(JI)I"),
    JNI_ROW(SetPrintMethod, "(JI)I"),
    JNI_ROW(SetColumn, "(JII)I"),
    JNI_ROW(SetLabelSize, "(JII)I"),
    JNI_ROW(PrintText, "(JII[B[BIIII)I"),
    JNI_ROW(PrintTrueTypeText, "(JIILjava/lang/String;IILjava/lang/String;II)I"),
    JNI_ROW(PrintBarcode1D, "(JIIII[BIIII)I"),
    JNI_ROW(PrintImageFile, "(JIILjava/lang/String;)I"),
    JNI_ROW(PrintImageData, "(JII[B)I"),
    JNI_ROW(PrintRectangle, "(JIIIII)I"),
    JNI_ROW(PrintLine, "(JIIIII)I"),
    JNI_ROW(PrintBarcodePDF417, "(JIII[BIIIII)I"),
    JNI_ROW(PrintBarcodeQR, "(JIII[BCII)I"),
    JNI_ROW(PrintBarcodeDatamatrix, "(JIII[BIII)I"),
    JNI_ROW(PrintStoredImage, "(JIILjava/lang/String;)I"),
    JNI_ROW(SetEnglishFontName, "(JLjava/lang/String;I)I"),
    JNI_ROW(SetPrinterCodepage, "(JI)I"),
    JNI_ROW(PrintLabel, "(JII)I"),
    JNI_ROW(FeedLabel, "(J)I"),
    JNI_ROW(CalibrateLabel, "(J)I"),
    JNI_ROW(PrintSelfCheckingPage, "(J)I"),
    JNI_ROW(DownloadImage, "(JLjava/lang/String;Ljava/lang/String;II)I"),
};
// Adding or removing a row stops the build until the count here is changed as well, so a row
// cannot get lost unnoticed.
static_assert(sizeof kNativeMethods / sizeof kNativeMethods[0] == 37, "37 registered natives");

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // Stored before the logger and the bitmap decoder are set up, so that the VM is already known
    // when they run.
    g_jvm = vm;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) != JNI_OK) {
        LOGW("LabelPrinterSDK GetEnv error ");
        // A version the VM does not accept, such as -1, makes it refuse the library, and the load
        // fails in Java.
        return -1;
    }
    // A JNIEnv belongs to one thread; this is the one of the thread that loads the library.
    g_env = env;
    gSDK.initLogger();
    installDeviceBitmapDecoder();
    // On a thread that is already attached this changes nothing and yields the environment it
    // already has.
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&g_env), nullptr) < 0) {
        LOGE("JNI_OnLoad AttachCurrentThread failed");
        return -1;
    }
    jclass type = g_env->FindClass(kClassName);
    if (type == nullptr) {
        // A missing class does not fail the load. FindClass has left an exception pending, which
        // must be cleared before further JNI calls; the natives can still be bound by their
        // exported names.
        clearJavaException(g_env);
    } else {
        // Binds the rows at once, so that a mismatch with the Java class shows at load time and
        // not at the first call of a method.
        jint registered = g_env->RegisterNatives(
            type, kNativeMethods,
            static_cast<jint>(sizeof kNativeMethods / sizeof kNativeMethods[0]));
        // Comes before the result is examined, so both outcomes release the reference.
        // DeleteLocalRef is one of the calls JNI allows while an exception is pending.
        g_env->DeleteLocalRef(type);
        if (registered != JNI_OK) {
            LOGE("JNI_OnLoad Native registration failed", kClassName);
            clearJavaException(g_env);
            return -1;
        }
    }
    LOGI("JNI_OnLoad success");
    // Tells the VM which JNI version the library needs; it is the same version that GetEnv was
    // asked for.
    return kJniVersion;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    // Still null if JNI_OnLoad could not get an environment; then nothing was registered either.
    if (g_env == nullptr) return;
    jclass type = g_env->FindClass(kClassName);
    if (type == nullptr) {
        // A failed lookup leaves an exception pending. It is dropped, because without the class
        // there is nothing to unregister.
        g_env->ExceptionClear();
        return;
    }
    // Puts the class back to the state before its natives were registered. The result is logged
    // and nothing more, since JNI_OnUnload has no way to report a failure.
    jint result = g_env->UnregisterNatives(type);
    g_env->DeleteLocalRef(type);
    LOGI("LabelPrinterSDK JNI_OnUnload", result);
}
