// A VEXA printer on a scripted connection, for the VEXA generator and facade
// tests.
#pragma once

#include <string>

#include "languages/FactoryPrinter.h"
#include "languages/vexa/CommandMethordVEXA.h"
#include "printer/Printer.h"
#include "support/FakeConnection.h"

// The two command prefixes, each its own literal so that a following
// hexadecimal digit is not read into the escape.
#define SOH "\x01"
#define STX "\x02"

namespace vexa_test {

// The real VEXA generator and facades, built by the factory on a fake port.
class VexaPrinter {
  public:
    explicit VexaPrinter(unsigned portType = LPSDK_PORT_FILE) : connection(portType) {
        connection.setReadTimeout(2000);
        printer = factory.createPrinter(&connection, LANGUAGE_VEXA);
    }
    ORLN::CommandMethordVEXA& generator() {
        return *static_cast<ORLN::CommandMethordVEXA*>(printer->getCommandMethord());
    }

    lpsdk_test::FakeConnection connection;
    ORLN::FactoryPrinter factory;
    ORLN::Printer* printer = nullptr;
};

inline std::string bytesOf(const char* s, size_t n) {
    return std::string(s, n);
}

}  // namespace vexa_test
