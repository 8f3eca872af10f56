// A Java VM inside the test process, created once on first use with the
// product jar and the platform stand-ins on its class path, and loaded into
// the library through JNI_OnLoad as a Java application would. Helpers read
// and set the stand-ins' Script class.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace lpsdk_test {

// The VM, created on the first call; the library's JNI_OnLoad result in *onLoad.
JavaVM* testJvm(jint* onLoad = nullptr);
// The calling thread's environment (attaches the thread).
JNIEnv* testEnv();

// com.orln.sdk.standin.Script
void scriptReset();
void scriptSetInt(const char* field, int value);
void scriptSetInteger(const char* field, int value);  // the boxed readResult
void scriptSetString(const char* field, const std::string& value);
std::vector<std::string> scriptCalls();
// The calls recorded that start with `prefix`.
std::vector<std::string> scriptCallsStartingWith(const std::string& prefix);

}  // namespace lpsdk_test
