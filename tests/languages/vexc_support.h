// A VEXC printer as the factory assembles it, on a scripted connection.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "languages/FactoryPrinter.h"
#include "languages/vexc/CommandMethordVEXC.h"
#include "printer/ImageAndFont.h"
#include "printer/LabelEdit.h"
#include "printer/LabelFormat.h"
#include "printer/Printer.h"
#include "printer/PrinterConfigure.h"
#include "printer/PrinterControl.h"
#include "printer/PrinterQuery.h"
#include "support/FakeConnection.h"
#include "util/ExceptionSDK.h"

namespace vexc_test {

// Paper-mode answers: the reply byte of the paper-mode question.
constexpr char kContinuous = '\x00';
constexpr char kBlackMark = '\x01';
constexpr char kGap = '\x02';

const char kPaperModeQuestion[] = "\x1B\x6A\x12";

class VexcPrinter : public ::testing::Test {
  public:
    explicit VexcPrinter(unsigned portType = LPSDK_PORT_FILE) : connection(portType) {}

    lpsdk_test::FakeConnection connection;
    ORLN::FactoryPrinter factory;
    ORLN::Printer* printer = nullptr;

    void SetUp() override {
        connection.setReadTimeout(50);
        printer = factory.createPrinter(&connection, LANGUAGE_VEXC);
        // Listings end after a short quiet spell instead of the printer's 90 s.
        printer->getCommandMethord()->setReplyLoopLimit(200);
    }
    ORLN::LabelEdit& edit() { return *printer->getLabelEdit(); }
    ORLN::PrinterQuery& query() { return *printer->getPrinterQuery(); }
    ORLN::PrinterControl& control() { return *printer->getPrinterControl(); }
    ORLN::PrinterConfigure& configure() { return *printer->getPrinterConfigure(); }
    ORLN::LabelFormat& format() { return *printer->getLabelFormat(); }
    ORLN::ImageAndFont& images() { return *printer->getImageFont(); }
    ORLN::CommandMethordVEXC& generator() {
        return static_cast<ORLN::CommandMethordVEXC&>(*printer->getCommandMethord());
    }
    // The element lines composed so far.
    std::string lines() { return generator().label().lines(); }
};

// The code an operation throws, or 0.
inline int codeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const ORLN::ExceptionSDK& e) {
        return e.GetErrorCode();
    }
    return 0;
}

inline unsigned char* bytes(const char* s) {
    return reinterpret_cast<unsigned char*>(const_cast<char*>(s));
}
inline char* chars(const char* s) {
    return const_cast<char*>(s);
}

}  // namespace vexc_test
