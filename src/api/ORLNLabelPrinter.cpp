#include "api/ORLNLabelPrinter.h"

#include <memory>

#include "languages/FactoryPrinter.h"
#include "transport/FactoryConnection.h"

namespace ORLN {

ORLNLabelPrinter::ORLNLabelPrinter() {
    // Held here so a throw from the next line frees it; the destructor does not run for an
    // unfinished object.
    std::unique_ptr<FactoryConnection> connections(new FactoryConnection());
    factoryPrinter_ = new FactoryPrinter();
    factoryConnection_ = connections.release();
}

ORLNLabelPrinter::~ORLNLabelPrinter() {
    delete factoryConnection_;
    delete factoryPrinter_;
}

}  // namespace ORLN
