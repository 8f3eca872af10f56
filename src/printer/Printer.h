// The language-bound printer behind one device handle: the connection, one
// command generator and the six facades through which the C interface reaches
// the printer. Owns the facades and the generator, not the connection.
#pragma once

#include <mutex>

#include "printer/CommandTypes.h"
#include "transport/Connection.h"

namespace ORLN {

class CommandMethord;
class PrinterQuery;
class LabelEdit;
class PrinterControl;
class LabelFormat;
class PrinterConfigure;
class ImageAndFont;

class Printer {
  public:
    // Throws 13 when `connection` is null or not connected.
    explicit Printer(Connection* connection);
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    // Deletes the facades and the generator; never touches the connection.
    virtual ~Printer();

    // Throws 13 unless all six are given; takes ownership.
    void setPrinterParts(PrinterQuery* query, LabelEdit* labelEdit, PrinterControl* control,
                         LabelFormat* format, PrinterConfigure* configure, ImageAndFont* imageFont);
    void setCommandMethord(CommandMethord* commandMethord) { commandMethord_ = commandMethord; }
    CommandMethord* getCommandMethord() const { return commandMethord_; }

    // The connection, or code 13 when it is missing or marked disconnected.
    // Inline: every command goes through it.
    Connection* getConnection() const {
        if (connection_ == nullptr || connection_->getConnectedFlag() == 0) throwNotInitialized();
        return connection_;
    }

    // Each throws 14 when the facade is missing.
    PrinterQuery* getPrinterQuery() const;
    LabelEdit* getLabelEdit() const;
    PrinterControl* getPrinterControl() const;
    LabelFormat* getLabelFormat() const;
    PrinterConfigure* getPrinterConfigure() const;
    ImageAndFont* getImageFont() const;

    // Serialises every exchange on the connection (a write, or a write and its
    // reply). Recursive, so that a language can hold it around several exchanges.
    std::recursive_mutex& commandLock() { return commandLock_; }

  private:
    [[noreturn]] static void throwNotInitialized();

    std::recursive_mutex commandLock_;
    Connection* connection_ = nullptr;
    PrinterQuery* query_ = nullptr;
    LabelEdit* labelEdit_ = nullptr;
    PrinterControl* control_ = nullptr;
    LabelFormat* format_ = nullptr;
    PrinterConfigure* configure_ = nullptr;
    ImageAndFont* imageFont_ = nullptr;
    CommandMethord* commandMethord_ = nullptr;
};

}  // namespace ORLN
