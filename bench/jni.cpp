// The Java path against the C path in one run, inside an embedded Java VM:
// FeedLabel (little work behind the native) and a ten-element label, each
// composed into a file trace on /dev/null, per call or per label (the Java
// loop runs 100 times per up-call, so the up-call does not count). The
// ratio to the C figure is the cost of the binding; Label10_Layer against
// Label10_Java is the cost of the Printer layer over the bare natives. Decode4000x3000 decodes
// a 4000 x 3000 PNG through the Android decoding path with the stand-in
// bitmap classes and reports the native memory the library held at its peak
// (native_peak_MiB, counted at operator new) next to one RGBA copy (rgba_MiB).
#include <benchmark/benchmark.h>
#include <jni.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "LabelPrinterSDK.h"
#include "imaging/ImageDecode.h"
#include "imaging/TestImages.h"
#include "jni/JvmFixture.h"
#include "platform/android/AndroidBitmapDecoder.h"

// The replacement operators below are the allocation pair; GCC, seeing malloc
// and free through them, takes them for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Bytes currently held through operator new, counted as requested, without the 16-byte prefix.
// g_peak is the highest value seen since it was last set.
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

}  // namespace

// Puts a 16-byte prefix before each block to hold its size, which the plain operator delete is not
// told. 16 bytes rather than sizeof(size_t) keep malloc's 16-byte alignment for the caller. A
// request for 100 bytes takes 116, stores 100 at the start and returns the address 16 bytes in.
void* operator new(size_t size) {
    void* p = std::malloc(size + 16);
    if (!p) throw std::bad_alloc();
    *static_cast<size_t*>(p) = size;
    long long live = g_live += static_cast<long long>(size);
    long long peak = g_peak.load();
    // Raises the peak without a lock. A failed exchange reloads peak, so the loop ends either when
    // this thread has stored its value or when another thread has stored one at least as high.
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    // Steps back to the address malloc returned. Only pointers from the operator new above may
    // come here, since the size is read from the prefix.
    char* base = static_cast<char*>(p) - 16;
    g_live -= static_cast<long long>(*reinterpret_cast<size_t*>(base));
    std::free(base);
}
// The size given by the compiler is ignored, as the prefix already holds it.
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}

namespace {

constexpr int kPerCall = 100;

struct Bench {
    JNIEnv* env;
    jclass type;
    jmethodID feed, label, open, layer;
    Bench() {
        lpsdk_test::testJvm();
        env = lpsdk_test::testEnv();
        // FindClass gives a local reference. The global one keeps the class loaded, and the method
        // IDs below stay valid only as long as it is.
        type =
            static_cast<jclass>(env->NewGlobalRef(env->FindClass("com/orln/sdk/bench/LabelBench")));
        // The signature takes a long, the native handle, and an int, the number of repetitions,
        // and returns an int.
        feed = env->GetStaticMethodID(type, "feed", "(JI)I");
        label = env->GetStaticMethodID(type, "label", "(JI)I");
        open = env->GetStaticMethodID(type, "open", "(Ljava/lang/String;)Lcom/orln/sdk/Printer;");
        layer = env->GetStaticMethodID(type, "layer", "(Lcom/orln/sdk/Printer;I)I");
    }
};
Bench& bench() {
    // Set up on first use. The C benchmarks call it too, so that both sides run in a process with
    // the VM up. The stored JNIEnv belongs to the thread that made this first call.
    static Bench b;
    return b;
}

void* connectNull() {
    void* h = nullptr;
    ConnectPrinter(LPSDK_PORT_FILE, "/dev/null", LANGUAGE_VEXZ, &h);
    return h;
}

// Ten library calls: the size, eight drawn elements and the print. The label method on the Java
// side is measured against it, so a change to the elements here has to be made there as well.
void cLabel(void* h) {
    static const char qr[] = "https://track.example/1Z999AA1";
    static const char code[] = "1Z999AA10123456784";
    SetLabelSize(h, 812, 609);
    PrintRectangle(h, 10, 10, 792, 589, 4);
    PrintText(h, 40, 40, "0", "SHIP TO: J. DOE", ROTATED_0, 30, 30, 0);
    PrintText(h, 40, 80, "0", "SHIP TO: J. DOE", ROTATED_0, 20, 20, 0);
    PrintLine(h, 20, 120, 790, 120, 3);
    PrintBarcode1D(h, 40, 160, BARCODE_CODE128, ROTATED_0, code, 100, 1, 2, 5);
    // sizeof counts the terminating zero, so 1 is taken off to pass only the text. For the
    // Datamatrix below that is 19 - 1 = 18 bytes.
    PrintBarcodeQR(h, 40, 330, ROTATED_0, qr, sizeof qr - 1, 'M', 5, 2);
    PrintBarcodeDatamatrix(h, 300, 340, ROTATED_0, code, sizeof code - 1, 0, 0, 6);
    PrintLine(h, 20, 500, 790, 500, 3);
    PrintLabel(h, 1, 1);
}

void BM_FeedLabel_C(benchmark::State& state) {
    bench();
    void* h = connectNull();
    for (auto _ : state)
        for (int i = 0; i < kPerCall; ++i) benchmark::DoNotOptimize(FeedLabel(h));
    // Counts single calls, not iterations, so the rate compares directly with the Java variant,
    // whose one up-call also does 100.
    state.SetItemsProcessed(state.iterations() * kPerCall);
    DisconnectPrinter(h);
}

// The handle is opened and closed on the C side and crosses into Java as a jlong, so the loop
// holds one up-call and the 100 native calls behind it.
void BM_FeedLabel_Java(benchmark::State& state) {
    Bench& b = bench();
    void* h = connectNull();
    for (auto _ : state)
        benchmark::DoNotOptimize(b.env->CallStaticIntMethod(
            b.type, b.feed, static_cast<jlong>(reinterpret_cast<intptr_t>(h)), kPerCall));
    state.SetItemsProcessed(state.iterations() * kPerCall);
    DisconnectPrinter(h);
}

void BM_Label10_C(benchmark::State& state) {
    bench();
    void* h = connectNull();
    for (auto _ : state)
        for (int i = 0; i < kPerCall; ++i) cLabel(h);
    state.SetItemsProcessed(state.iterations() * kPerCall);
    DisconnectPrinter(h);
}

void BM_Label10_Java(benchmark::State& state) {
    Bench& b = bench();
    void* h = connectNull();
    for (auto _ : state)
        benchmark::DoNotOptimize(b.env->CallStaticIntMethod(
            b.type, b.label, static_cast<jlong>(reinterpret_cast<intptr_t>(h)), kPerCall));
    state.SetItemsProcessed(state.iterations() * kPerCall);
    DisconnectPrinter(h);
}

// Here Java opens the connection itself and returns a Printer object, so the loop goes through
// that object instead of a bare handle.
void BM_Label10_Layer(benchmark::State& state) {
    Bench& b = bench();
    jstring path = b.env->NewStringUTF("/dev/null");
    jobject printer = b.env->CallStaticObjectMethod(b.type, b.open, path);
    b.env->DeleteLocalRef(path);
    if (printer == nullptr || b.env->ExceptionCheck()) {
        b.env->ExceptionDescribe();
        // A pending exception has to be cleared before further JNI calls, and would otherwise
        // carry over into the next benchmark.
        b.env->ExceptionClear();
        state.SkipWithError("Printer.connect failed");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.env->CallStaticIntMethod(b.type, b.layer, printer, kPerCall));
        if (b.env->ExceptionCheck()) {
            b.env->ExceptionDescribe();
            b.env->ExceptionClear();
            state.SkipWithError("the Printer layer threw");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPerCall);
    jclass type = b.env->GetObjectClass(printer);
    b.env->CallVoidMethod(printer, b.env->GetMethodID(type, "close", "()V"));
    // Drops an exception that close may have thrown, so the calls after it and the next benchmark
    // start with none pending.
    b.env->ExceptionClear();
    // This code is not called from Java, so no return to Java frees its local references; they are
    // deleted by hand.
    b.env->DeleteLocalRef(type);
    b.env->DeleteLocalRef(printer);
}

// ---- the Android decoding path ----------------------------------------------------
thread_local jbyteArray t_locked;
// Carries the locked address from lockPixels to unlockPixels, with the array in t_locked. There is
// one slot per thread, so a thread can hold one bitmap locked at a time.
thread_local void* t_pixels;

int getInfo(JNIEnv* env, jobject bitmap, ORLN::BitmapInfo* info) {
    jclass type = env->GetObjectClass(bitmap);
    info->width =
        static_cast<uint32_t>(env->GetIntField(bitmap, env->GetFieldID(type, "width", "I")));
    info->height =
        static_cast<uint32_t>(env->GetIntField(bitmap, env->GetFieldID(type, "height", "I")));
    info->format = env->GetIntField(bitmap, env->GetFieldID(type, "format", "I"));
    // Four bytes per pixel and no row padding: 16,000 for a width of 4000.
    info->stride = 4 * info->width;
    env->DeleteLocalRef(type);
    return 0;
}
int lockPixels(JNIEnv* env, jobject bitmap, void** pixels) {
    jclass type = env->GetObjectClass(bitmap);
    t_locked =
        static_cast<jbyteArray>(env->GetObjectField(bitmap, env->GetFieldID(type, "pixels", "[B")));
    // Released before the critical section starts, since no other JNI calls are allowed between
    // GetPrimitiveArrayCritical and its release.
    env->DeleteLocalRef(type);
    *pixels = t_pixels = env->GetPrimitiveArrayCritical(t_locked, nullptr);
    return t_pixels ? 0 : -1;
}
int unlockPixels(JNIEnv* env, jobject) {
    // JNI_ABORT frees the elements without copying them back, so changes to a copy are dropped.
    // The critical section must end before the local reference is deleted.
    env->ReleasePrimitiveArrayCritical(t_locked, t_pixels, JNI_ABORT);
    env->DeleteLocalRef(t_locked);
    return 0;
}

void BM_Decode4000x3000_Android(benchmark::State& state) {
    bench();
    testimg::Picture pic;
    pic.width = 4000;
    pic.height = 3000;
    pic.rgba.resize(4u * 4000 * 3000);
    // The product is formed before the shift, so the value is the low byte of i * 7 / 8: for i =
    // 10 it is 70 >> 3 = 8.
    for (size_t i = 0; i < pic.rgba.size(); ++i) pic.rgba[i] = static_cast<uint8_t>(i * 7 >> 3);
    // Sets every alpha byte, at offset 3 of each pixel, to opaque.
    for (size_t i = 3; i < pic.rgba.size(); i += 4) pic.rgba[i] = 255;
    const testimg::Bytes png = testimg::png(pic, testimg::PngKind::Rgb);
    pic.rgba.clear();
    // clear keeps the capacity; this asks for the 48,000,000 bytes to be given back as well.
    pic.rgba.shrink_to_fit();
    ORLN::installAndroidBitmapDecoder({getInfo, lockPixels, unlockPixels});
    long long peak = 0;
    for (auto _ : state) {
        // Lowers the peak to the present level. Otherwise the higher mark left by building the
        // picture and the PNG would hide that of the decoding.
        g_peak = g_live.load();
        long long before = g_live.load();
        ORLN::GrayImage gray = ORLN::decodeGray(png.data(), png.size());
        benchmark::DoNotOptimize(gray.pixels.data());
        // Growth over the level before the call, so memory already held, such as the PNG, is not
        // counted. The value of the last iteration is reported.
        peak = g_peak.load() - before;
    }
    // Takes the decoder out again, so it does not stay installed after this benchmark.
    ORLN::installPlatformImageDecoder(nullptr);
    state.counters["native_peak_MiB"] = static_cast<double>(peak) / (1 << 20);
    // 48,000,000 / 1,048,576, about 45.8, as the yardstick for the peak.
    state.counters["rgba_MiB"] = 4.0 * 4000 * 3000 / (1 << 20);
}

}  // namespace

BENCHMARK(BM_FeedLabel_C);
BENCHMARK(BM_FeedLabel_Java);
BENCHMARK(BM_Label10_C);
BENCHMARK(BM_Label10_Java);
BENCHMARK(BM_Label10_Layer);
// The count is fixed at two, since the memory figure needs no long run to settle.
BENCHMARK(BM_Decode4000x3000_Android)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
