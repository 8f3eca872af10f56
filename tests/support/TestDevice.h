// A registered device handle over a FakeConnection. By default its Printer's
// generator is a StubCommandMethord and it has no facades, which lets the frame
// entry points (raw port access, time-outs, disconnect) run without a printer
// language; given a language, the real Printer of that language is built on
// the fake connection, so the entry points run against scripted replies.
// The handle is disconnected on destruction if still open.
#pragma once

#include <memory>

#include "LabelPrinterSDK.h"
#include "api/LabelPrinterSDKInitialize.h"
#include "api/ORLNLabelPrinter.h"
#include "languages/FactoryPrinter.h"
#include "printer/Printer.h"
#include "support/FakeConnection.h"
#include "support/StubCommandMethord.h"
#include "transport/FactoryConnection.h"

namespace lpsdk_test {

class TestDevice {
  public:
    explicit TestDevice(unsigned portType = LPSDK_PORT_FILE)
        : handle_(new ORLN::ORLNLabelPrinter()) {
        adoptConnection(portType);
        printer_ = new ORLN::Printer(connection_);
        generator_ = new StubCommandMethord(printer_);
        printer_->setCommandMethord(generator_);
        handle_->getFactoryPrinter()->adopt(printer_);
        finish();
    }
    TestDevice(PrinterLanguage language, unsigned portType = LPSDK_PORT_FILE)
        : handle_(new ORLN::ORLNLabelPrinter()) {
        adoptConnection(portType);
        printer_ = handle_->getFactoryPrinter()->createPrinter(connection_, language);
        connection_->setReadTimeout(2000);
        finish();
    }
    ~TestDevice() {
        if (ORLN::gSDK.findDeviceHandle(token_)) DisconnectPrinter(token_);
    }
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    void* hDev() const { return token_; }
    FakeConnection& connection() const { return *connection_; }
    ORLN::Printer& printer() const { return *printer_; }
    // Only for the stub form.
    StubCommandMethord& generator() const { return *generator_; }

  private:
    void adoptConnection(unsigned portType) {
        connection_ = new FakeConnection(portType);
        handle_->getFactoryConnection()->adopt(connection_);
        handle_->setConnection(connection_);
    }
    void finish() {
        handle_->setPrinter(printer_);
        token_ = ORLN::gSDK.addDeviceHandle(handle_);
    }

    ORLN::ORLNLabelPrinter* handle_;
    void* token_ = nullptr;  // the handle callers see
    FakeConnection* connection_;
    ORLN::Printer* printer_;
    StubCommandMethord* generator_ = nullptr;
};

}  // namespace lpsdk_test
