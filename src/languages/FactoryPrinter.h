// Builds the Printer of one language on an open connection and owns it.
#pragma once

#include "printer/CommandTypes.h"

namespace ORLN {

class Connection;
class Printer;

class FactoryPrinter {
  public:
    FactoryPrinter() = default;
    FactoryPrinter(const FactoryPrinter&) = delete;
    FactoryPrinter& operator=(const FactoryPrinter&) = delete;
    virtual ~FactoryPrinter();

    // Throws 13 for a null or unconnected connection. An unknown language
    // disconnects the connection and throws 2; the Printer already built stays
    // with the factory and is freed with it.
    Printer* createPrinter(Connection* connection, PrinterLanguage language);

    Printer* getPrinter() const { return printer_; }
    // Takes ownership of a Printer assembled elsewhere (used by tests).
    Printer* adopt(Printer* printer);

  private:
    Printer* printer_ = nullptr;
};

}  // namespace ORLN
