#include "printer/Printer.h"

#include "log/Log.h"
#include "printer/CommandMethord.h"
#include "printer/ImageAndFont.h"
#include "printer/LabelEdit.h"
#include "printer/LabelFormat.h"
#include "printer/PrinterConfigure.h"
#include "printer/PrinterControl.h"
#include "printer/PrinterQuery.h"
#include "transport/Connection.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

Printer::Printer(Connection* connection) {
    if (connection == nullptr || connection->getConnectedFlag() == 0) {
        LOGE("Printer::Printer connection not init");
        throw ExceptionSDK(DEVICE_NOT_INITIALIZED);
    }
    connection_ = connection;
}

Printer::~Printer() {
    // Facades find the generator through this Printer, so it is deleted after them. Deleting null
    // does nothing, which covers a Printer whose parts were never attached.
    delete query_;
    delete labelEdit_;
    delete format_;
    delete configure_;
    delete imageFont_;
    delete control_;
    delete commandMethord_;
}

void Printer::setPrinterParts(PrinterQuery* query, LabelEdit* labelEdit, PrinterControl* control,
                              LabelFormat* format, PrinterConfigure* configure,
                              ImageAndFont* imageFont) {
    // Checked before the first assignment, so a refusal stores nothing and the caller still owns
    // all six objects.
    if (!query || !labelEdit || !control || !format || !configure || !imageFont)
        throw ExceptionSDK(DEVICE_NOT_INITIALIZED);
    query_ = query;
    labelEdit_ = labelEdit;
    control_ = control;
    format_ = format;
    configure_ = configure;
    imageFont_ = imageFont;
}

// Kept out of the header so that the inline getConnection() needs no exception class there.
void Printer::throwNotInitialized() {
    throw ExceptionSDK(DEVICE_NOT_INITIALIZED);
}

namespace {
// A missing facade gives code 14, which callers can tell apart from the 13 of a lost connection.
template <typename T>
T* facadeOrThrow(T* facade) {
    if (facade == nullptr) throw ExceptionSDK(SDK_NOT_INITIALIZED);
    return facade;
}
}  // namespace

PrinterQuery* Printer::getPrinterQuery() const {
    return facadeOrThrow(query_);
}
LabelEdit* Printer::getLabelEdit() const {
    return facadeOrThrow(labelEdit_);
}
PrinterControl* Printer::getPrinterControl() const {
    return facadeOrThrow(control_);
}
LabelFormat* Printer::getLabelFormat() const {
    return facadeOrThrow(format_);
}
PrinterConfigure* Printer::getPrinterConfigure() const {
    return facadeOrThrow(configure_);
}
ImageAndFont* Printer::getImageFont() const {
    return facadeOrThrow(imageFont_);
}

}  // namespace ORLN
