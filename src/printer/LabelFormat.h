// Stored label formats: storing a format definition in the printer and
// printing a stored format with field values.
//
// Both slots are code 11 here; a language whose printers store formats
// derives from StoringLabelFormat (below), naming its name rule and stored
// extension.
#pragma once

#include "printer/CommandTypes.h"

namespace ORLN {

class Printer;
class CommandMethord;

class LabelFormat {
  public:
    // Whether a stored format may be asked for by an empty name.
    enum class EmptyName { Allowed, Refused };

    LabelFormat(Printer* printer, PrinterLanguage language);
    LabelFormat(const LabelFormat&) = delete;
    LabelFormat& operator=(const LabelFormat&) = delete;
    virtual ~LabelFormat();

    // A complete format definition in the printer's language.
    virtual void downloadFormat(char* formatText);
    // Prints the stored format `name`, filling its fields in array order.
    virtual void printStoredFormat(char* name, tagFormatKeyValue* fields, unsigned count);

    Printer* getPrinter() const { return printer_; }
    CommandMethord* getCommandMethord() const;

  protected:
    // Null or empty text: code 6. Otherwise the text up to its NUL goes to
    // the connection's text write, bypassing the generator and its lock.
    void writeFormatText(char* formatText);

    // Code 2 for a count of 0, a null name or field array, an empty name
    // where refused, or an empty value. Copies each value (at most 4032
    // characters, never read beyond its field; keys are not copied) into
    // zeroed generator records and calls the generator's printStoredFormat
    // with the name followed by `storedExtension` ("" keeps it unchanged).
    void sendStoredFormat(char* name, tagFormatKeyValue* fields, unsigned count,
                          EmptyName emptyName, const char* storedExtension);

    Printer* printer_;
};

// The facade of a language whose printers store formats: downloadFormat is
// writeFormatText, printStoredFormat is sendStoredFormat with the language's
// name rule and stored extension ("" keeps the name unchanged).
template <LabelFormat::EmptyName kEmptyName, const char* kStoredExtension>
class StoringLabelFormat : public LabelFormat {
  public:
    using LabelFormat::LabelFormat;

    void downloadFormat(char* formatText) override { writeFormatText(formatText); }
    void printStoredFormat(char* name, tagFormatKeyValue* fields, unsigned count) override {
        sendStoredFormat(name, fields, count, kEmptyName, kStoredExtension);
    }
};

// The stored extension of a language that keeps format names unchanged.
inline constexpr char kFormatNameUnchanged[] = "";

}  // namespace ORLN
