// The device handle behind the void* that ConnectPrinter returns. It owns the
// two factories, which own the connection and the printer.
#pragma once

#include <atomic>

namespace ORLN {

class FactoryConnection;
class FactoryPrinter;
class Connection;
class Printer;

class ORLNLabelPrinter {
  public:
    ORLNLabelPrinter();
    ORLNLabelPrinter(const ORLNLabelPrinter&) = delete;
    ORLNLabelPrinter& operator=(const ORLNLabelPrinter&) = delete;
    // Destroys the connection factory (with the connection) first, then the
    // printer factory (with the printer, its facades and generator).
    ~ORLNLabelPrinter();

    FactoryConnection* getFactoryConnection() const { return factoryConnection_; }
    FactoryPrinter* getFactoryPrinter() const { return factoryPrinter_; }
    Printer* getPrinter() const { return printer_; }
    Connection* getConnection() const { return connection_; }
    void setConnection(Connection* connection) { connection_ = connection; }
    void setPrinter(Printer* printer) { printer_ = printer; }
    // The language number the handle was connected with (a LANGUAGE_ value of the public header).
    int getLanguage() const { return language_; }
    void setLanguage(int language) { language_ = language; }

    // Stored-file and memory queries. Each returns 0 or the code of the
    // ExceptionSDK raised below; none logs. The name lists give every name
    // followed by "@"; a null buffer asks for the size (bytes and count) only.
    // A list asked with a null or non-positive *bufLen is copied only when it
    // fits the size the last size query on this handle reported (else 10;
    // without an earlier size query, 2).
    int GetFormatFileNameList(char* buffer, int* bufLen, int* count);
    int GetImageFileNameList(char* buffer, int* bufLen, int* count);
    int GetFontFileNameList(char* buffer, int* bufLen, int* count);
    // Raw bytes of a stored format (no terminator added); a null buffer asks
    // for the length only; a positive *bufLen below the length gives 10.
    int GetFormatFileContent(char* fileName, char* buffer, int* bufLen);
    int GetRemainingMemory(int* first, int* second);

  private:
    FactoryConnection* factoryConnection_;
    FactoryPrinter* factoryPrinter_;
    Connection* connection_ = nullptr;  // owned by factoryConnection_
    Printer* printer_ = nullptr;        // owned by factoryPrinter_
    int language_ = 0;
    std::atomic<long long> lastListSize_{-1};  // bytes of the last size query, -1 for none
};

}  // namespace ORLN
