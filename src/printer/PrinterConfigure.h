// Printer settings and stored-file management.
//
// The base implements setPrintMode, setPrintMethod and setPrintParams; every
// other slot is abstract. PrinterConfigureForwarding supplies them all as the
// one-to-one forwarding every language starts from; a language replaces the
// operations its own range checks, defaults or refusals (code 11) change.
#pragma once

#include "printer/CommandTypes.h"

namespace ORLN {

class Printer;
class CommandMethord;

class PrinterConfigure {
  public:
    // Longest stored-file name, with its terminator, that deleteFile passes on.
    static constexpr unsigned kStoredNameSize = 260;

    PrinterConfigure(Printer* printer, PrinterLanguage language);
    PrinterConfigure(const PrinterConfigure&) = delete;
    PrinterConfigure& operator=(const PrinterConfigure&) = delete;
    virtual ~PrinterConfigure();

    virtual CommandErrorCode restoreDefaults() = 0;
    virtual CommandErrorCode deleteFile(char* fileName) = 0;
    virtual CommandErrorCode formatFlash() = 0;
    virtual CommandErrorCode setClock(CLOCK clock) = 0;
    virtual CommandErrorCode setPrintSpeed(unsigned speed) = 0;
    virtual CommandErrorCode setDensity(unsigned density) = 0;
    virtual CommandErrorCode setPaperMode(PaperMode mode) = 0;
    virtual CommandErrorCode setTearOffset(int offset) = 0;
    // Mode and method in one command; the third argument is not used.
    virtual CommandErrorCode setPrintPara(PrintMode mode, PrintMethod method, int unused) = 0;
    // The generator's setPrintMode, then its TearModePostionSet with
    // `tearPosition`; returns the first result.
    virtual CommandErrorCode setPrintMode(PrintMode mode, int tearPosition);
    virtual CommandErrorCode setPrintMethod(PrintMethod method);
    virtual CommandErrorCode setLabelOffset(int horizontal, int vertical) = 0;
    virtual CommandErrorCode setPrintDirection(PrintDirection direction) = 0;
    virtual CommandErrorCode bindPrinter(char* text) = 0;
    virtual CommandErrorCode StartingCounter(bool start) = 0;
    virtual CommandErrorCode StopCounting() = 0;
    virtual CommandMethord* getCommandMethord() const;

    // Applies the non-zero fields of `params` through this facade's own
    // operations, in this order: speed, density, paper mode, print mode and
    // method (setPrintPara, when either is non-zero), horizontal and vertical
    // offset (setLabelOffset, when either is non-zero), direction, tear
    // offset. Resolution, sensor mode and label length are not applied; a 0
    // leaves its setting unchanged. Null: code 2.
    void setPrintParams(PrintParams* params);

    Printer* getPrinter() const { return printer_; }

  protected:
    // deleteFile as the languages share it: null or empty name `message` and
    // code 2, a name of kStoredNameSize characters or more code 2; otherwise
    // copied into a zeroed kStoredNameSize-byte buffer for the generator.
    CommandErrorCode deleteStoredFile(char* fileName, const char* message);

    Printer* printer_;
};

}  // namespace ORLN
