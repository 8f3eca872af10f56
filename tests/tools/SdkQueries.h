// The library's answers through a simulator-connected handle; a failing call
// is a test failure.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "LabelPrinterSDK.h"

namespace lpsdk_test {

inline PrinterStatus statusOf(void* handle) {
    PrinterStatus record{};
    record.size = sizeof record;
    EXPECT_EQ(GetPrinterStatus(handle, &record), 0);
    return record;
}

inline std::string infoOf(void* handle, int id) {
    char text[LPSDK_PRINTER_INFO_MAX] = {};
    EXPECT_EQ(GetPrinterInfo(handle, id, text), 0) << id;
    return text;
}

// A stored-name list ("A@B@") of GetImageFileNameList and its kin.
inline std::string namesOf(void* handle, int (*list)(void*, char*, int*, int*)) {
    char text[1024] = {};
    int length = sizeof text, count = 0;
    EXPECT_EQ(list(handle, text, &length, &count), 0);
    return text;
}

// Raw command bytes through the library's own port write.
inline int writeRaw(void* handle, const std::string& bytes) {
    int length = static_cast<int>(bytes.size());
    return WritePort(handle, bytes.data(), &length);
}

}  // namespace lpsdk_test
