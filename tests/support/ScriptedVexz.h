// A VEXZ device on a FakeConnection that answers each request whose text is a
// key of `replies` with its value (anything else gets nothing); `failOn` names
// a request that fails with a communication error.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "LabelPrinterSDK.h"
#include "support/TestDevice.h"

namespace lpsdk_test {

class ScriptedVexz : public ::testing::Test {
  protected:
    TestDevice device{LANGUAGE_VEXZ, LPSDK_PORT_NET};
    std::map<std::string, std::string> replies;
    std::string failOn;  // a request that fails with a communication error

    void SetUp() override {
        device.connection().respondWith([this](const std::string& request) -> std::string {
            if (!failOn.empty() && request == failOn)
                throw ORLN::ExceptionSDK(ORLN::COMMUNICATION_ERROR);
            auto it = replies.find(request);
            return it == replies.end() ? std::string() : it->second;
        });
    }
};

}  // namespace lpsdk_test
