// A registered device handle over a FakeConnection, with a Printer whose
// generator is a StubCommandMethord and which has no facades. It lets the
// frame entry points (raw port access, time-outs, disconnect) run without a
// printer language. The handle is disconnected on destruction if still open.
#pragma once

#include <memory>

#include "LabelPrinterSDK.h"
#include "api/LabelPrinterSDKInitialize.h"
#include "api/ORLNLabelPrinter.h"
#include "printer/FactoryPrinter.h"
#include "printer/Printer.h"
#include "support/FakeConnection.h"
#include "support/StubCommandMethord.h"
#include "transport/FactoryConnection.h"

namespace lpsdk_test {

class TestDevice {
  public:
    explicit TestDevice(unsigned portType = LPSDK_PORT_FILE)
        : handle_(new ORLN::ORLNLabelPrinter()) {
        connection_ = new FakeConnection(portType);
        handle_->getFactoryConnection()->adopt(connection_);
        handle_->setConnection(connection_);
        printer_ = new ORLN::Printer(connection_);
        generator_ = new StubCommandMethord(printer_);
        printer_->setCommandMethord(generator_);
        handle_->getFactoryPrinter()->adopt(printer_);
        handle_->setPrinter(printer_);
        ORLN::gSDK.addDeviceHandle(handle_);
    }
    ~TestDevice() {
        if (ORLN::gSDK.findDeviceHandle(handle_)) DisconnectPrinter(handle_);
    }
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    void* hDev() const { return handle_; }
    FakeConnection& connection() const { return *connection_; }
    ORLN::Printer& printer() const { return *printer_; }
    StubCommandMethord& generator() const { return *generator_; }

  private:
    ORLN::ORLNLabelPrinter* handle_;
    FakeConnection* connection_;
    ORLN::Printer* printer_;
    StubCommandMethord* generator_;
};

}  // namespace lpsdk_test
