// A Printer over a FakeConnection whose generator records every call, with
// the six facade bases (or their shared forwarding classes) as its parts.
#pragma once

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "printer/ImageAndFont.h"
#include "printer/LabelEdit.h"
#include "printer/LabelFormat.h"
#include "printer/Printer.h"
#include "printer/PrinterConfigureForwarding.h"
#include "printer/PrinterControlForwarding.h"
#include "printer/PrinterQueryForwarding.h"
#include "support/FakeConnection.h"
#include "support/LogCapture.h"
#include "support/StubCommandMethord.h"
#include "util/ExceptionSDK.h"

namespace lpsdk_test {

using ORLN::CommandErrorCode;

// The stub generator with scripted replies and captured data.
class RecordingGenerator : public StubCommandMethord {
  public:
    using StubCommandMethord::StubCommandMethord;

    // Results of the next calls of the two-dimensional symbol operations, in
    // order; `result` once the queue is empty.
    std::deque<CommandErrorCode> symbolResults;
    // Code thrown by printStoredImage and PrintImage when not 0.
    int throwCode = 0;
    // Flags reported by getPrinterStatus (size is left as the caller set it).
    PrinterStatus reported{};
    // Reply text of getPrinterName, getFirmwareVersion, getSerialNumber.
    std::string text;
    // Names of every file list; content of getFormatFileContent.
    std::vector<std::string> listed;
    std::string content;
    // Captured data.
    std::vector<std::vector<unsigned char>> images;  // PrintImage rows
    std::vector<unsigned char> download;             // downloadBMP / downloadPCX bytes
    std::string downloadName;
    std::vector<std::string> formatValues;  // printStoredFormat values, read as a generator does
    std::vector<std::string> formatKeys;

    // The stub's version runs first and leaves the call in the record; the struct is then
    // overwritten with the scripted flags, so whatever the stub wrote to it is lost.
    void getPrinterStatus(PrinterStatus* status) override {
        StubCommandMethord::getPrinterStatus(status);
        // The caller's size is saved before the whole-struct assignment, which would otherwise
        // replace it with reported.size, 0 unless a test sets it.
        int32_t size = status->size;
        *status = reported;
        status->size = size;
    }
    char* getPrinterName(char* buffer) override { return fillText("getPrinterName", buffer); }
    char* getFirmwareVersion(char* buffer) override {
        return fillText("getFirmwareVersion", buffer);
    }
    char* getSerialNumber(char* buffer) override { return fillText("getSerialNumber", buffer); }
    CommandErrorCode getFormatFileName(ORLN::tagFileNameANSII* names, unsigned* count,
                                       unsigned* bytes) override {
        // Called for the record alone: its return value is dropped, and fillList supplies both the
        // list and the result.
        StubCommandMethord::getFormatFileName(names, count, bytes);
        return fillList(names, count, bytes);
    }
    CommandErrorCode getImageFileName(ORLN::tagFileNameANSII* names, unsigned* count,
                                      unsigned* bytes) override {
        StubCommandMethord::getImageFileName(names, count, bytes);
        return fillList(names, count, bytes);
    }
    CommandErrorCode getFontFileName(ORLN::tagFileNameANSII* names, unsigned* count,
                                     unsigned* bytes) override {
        StubCommandMethord::getFontFileName(names, count, bytes);
        return fillList(names, count, bytes);
    }
    // With a null buffer this acts as a size query: for a content of "abc", total becomes 3 and
    // nothing is copied. The incoming length is not read as a limit, so a buffer passed here must
    // have room for the whole content. The copy carries no terminating NUL. Unlike buffer and
    // length, total must not be null.
    CommandErrorCode getFormatFileContent(char* name, char* buffer, unsigned* length,
                                          unsigned* total) override {
        StubCommandMethord::getFormatFileContent(name, buffer, length, total);
        if (buffer) std::memcpy(buffer, content.data(), content.size());
        if (length) *length = static_cast<unsigned>(content.size());
        *total = static_cast<unsigned>(content.size());
        return result;
    }
    // Both pointers must be valid. The two amounts differ, so a caller that swaps them gets a
    // visible mismatch.
    CommandErrorCode getRemainingMemory(unsigned* first, unsigned* second) override {
        StubCommandMethord::getRemainingMemory(first, second);
        *first = 1024000;
        *second = 51200;
        return result;
    }
    // Distinct values, so a field filled from the wrong getter shows.
    int getPrintSpeed() override { return (StubCommandMethord::getPrintSpeed(), 40); }
    // The comma expression runs the stub's getter so that the call is recorded, drops its value
    // and yields the fixed one.
    int getPrintDensity() override { return (StubCommandMethord::getPrintDensity(), 12); }
    ORLN::PaperMode getPaperMode() override {
        StubCommandMethord::getPaperMode();
        return PAPER_MODE_BLACK_MARK;
    }
    int getResolution() override { return (StubCommandMethord::getResolution(), 203); }
    ORLN::SensorMode getSensorMode() override {
        StubCommandMethord::getSensorMode();
        return SENSOR_MODE_GAP;
    }
    int getLabellength() override { return (StubCommandMethord::getLabellength(), 640); }
    // A negative value, like the vertical offset of -20, so a sign lost on the way to the caller
    // shows up.
    int getTearOffset() override { return (StubCommandMethord::getTearOffset(), -5); }
    ORLN::PrintMode getPrintMode() override {
        StubCommandMethord::getPrintMode();
        return PRINT_MODE_CUTTER;
    }
    ORLN::PrintMethod getPrintMethod() override {
        StubCommandMethord::getPrintMethod();
        return PRINT_METHOD_THERMAL_TRANSFER;
    }
    int getPrintVerticalOffset() override {
        return (StubCommandMethord::getPrintVerticalOffset(), -20);
    }
    int getprintHorizontalOffset() override {
        return (StubCommandMethord::getprintHorizontalOffset(), 15);
    }
    ORLN::PrintDirection getPrintDirection() override {
        StubCommandMethord::getPrintDirection();
        return PRINT_DIRECTION_INVERTED;
    }

    // The call is recorded before the throw, so a test can see that the operation was reached even
    // though it ended in an exception.
    CommandErrorCode printStoredImage(unsigned x, unsigned y, const char* name) override {
        StubCommandMethord::printStoredImage(x, y, name);
        throwIfAsked();
        return result;
    }
    // Records the position and dimensions but not the bits, giving text such as
    // "PrintImage(7,8,2,3)". The throw comes before the rows are stored, so a call that throws is
    // listed in calls but adds nothing to images.
    CommandErrorCode PrintImage(unsigned x, unsigned y, unsigned bytesPerRow, unsigned rows,
                                char* bits) override {
        record("PrintImage", x, y, bytesPerRow, rows);
        throwIfAsked();
        // Copies bytesPerRow * rows bytes, for example 2 * 3 = 6, so a test can still compare them
        // after the caller has released its buffer. Each call appends an entry, which keeps the
        // columns of a multi-column print apart.
        images.emplace_back(bits, bits + bytesPerRow * rows);
        return result;
    }
    // Records length and name itself, without the data pointer, whereas downloadPCX relies on the
    // stub's record, which shows the data as "ptr". Tests must expect the two different forms.
    CommandErrorCode downloadBMP(unsigned char* data, unsigned length, char* name) override {
        record("downloadBMP", length, name);
        // Replaces the bytes of an earlier download, so after several downloads only the last one
        // can be examined; downloadPCX shares these two fields.
        download.assign(data, data + length);
        downloadName = name;
        return result;
    }
    CommandErrorCode downloadPCX(unsigned char* data, unsigned length, char* name) override {
        StubCommandMethord::downloadPCX(data, length, name);
        download.assign(data, data + length);
        downloadName = name;
        return result;
    }
    CommandErrorCode printStoredFormat(char* name, ORLN::tagFormatKeyValueANSII* fields,
                                       unsigned count) override {
        // The record holds only name and count. Values and keys go to their own vectors, which
        // grow across calls, so a second call's fields follow those of the first.
        record("printStoredFormat", name, count);
        for (unsigned i = 0; i < count; ++i) {
            // Up to the NUL, as the generators write a value.
            formatValues.emplace_back(fields[i].value);
            // The key is read with a bound because it may fill its field without a NUL. The value
            // above has no such bound: the caller must have terminated it, or the read runs on
            // into the following memory.
            formatKeys.emplace_back(fields[i].key, strnlen(fields[i].key, sizeof fields[i].key));
        }
        return result;
    }
    CommandErrorCode printBarcodePDF417(unsigned x, unsigned y, unsigned rotation,
                                        unsigned char* content, unsigned length, unsigned security,
                                        unsigned moduleHeight, unsigned moduleWidth, unsigned rows,
                                        unsigned columns) override {
        StubCommandMethord::printBarcodePDF417(x, y, rotation, content, length, security,
                                               moduleHeight, moduleWidth, rows, columns);
        // The stub's return value is ignored; the scripted queue decides what the caller sees. All
        // four symbol operations draw from the same queue, so replies are consumed in call order
        // whatever the symbol type.
        return nextSymbolResult();
    }
    CommandErrorCode printBarcodeQRCODE(unsigned x, unsigned y, unsigned rotation,
                                        unsigned char* content, unsigned length, unsigned char ecc,
                                        unsigned moduleSize, unsigned model) override {
        StubCommandMethord::printBarcodeQRCODE(x, y, rotation, content, length, ecc, moduleSize,
                                               model);
        return nextSymbolResult();
    }
    CommandErrorCode printBarcodeMAXICODE(unsigned x, unsigned y, unsigned char* content,
                                          unsigned length, unsigned mode) override {
        StubCommandMethord::printBarcodeMAXICODE(x, y, content, length, mode);
        return nextSymbolResult();
    }
    CommandErrorCode printBarcodeDMATRIX(unsigned x, unsigned y, unsigned rotation,
                                         unsigned char* content, unsigned length, unsigned rows,
                                         unsigned columns, unsigned moduleSize) override {
        StubCommandMethord::printBarcodeDMATRIX(x, y, rotation, content, length, rows, columns,
                                                moduleSize);
        return nextSymbolResult();
    }

  private:
    // Copies the text with its NUL, so the buffer must hold text.size() + 1 bytes. The record
    // carries the getter's name without the buffer.
    char* fillText(const char* name, char* buffer) {
        record(name);
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return buffer;
    }
    // Shared by the three file lists. Passing null for names and count asks only for the byte
    // total: two listed names give 2 * kFileNameSize. The bytes pointer must be valid in every
    // case.
    CommandErrorCode fillList(ORLN::tagFileNameANSII* names, unsigned* count, unsigned* bytes) {
        unsigned n = static_cast<unsigned>(listed.size());
        if (names != nullptr || count != nullptr) {
            // Writes all n entries without looking at the incoming count, so the array must be
            // large enough. snprintf cuts an overlong name to fit its field and still terminates
            // it.
            for (unsigned i = 0; names != nullptr && i < n; ++i)
                std::snprintf(names[i].fileName, sizeof names[i].fileName, "%s", listed[i].c_str());
            if (count) *count = n;
        }
        *bytes = n * ORLN::kFileNameSize;
        return result;
    }
    // The int is cast to the exception's code type, so a test can script a code without naming its
    // enumerator; 0 lets the call go on.
    void throwIfAsked() {
        if (throwCode)
            throw ORLN::ExceptionSDK(static_cast<ORLN::tagExceptionCommunicationValue>(throwCode));
    }
    // Takes one scripted reply per call. With a single queued code, the first symbol call returns
    // that code and the second falls back to result.
    CommandErrorCode nextSymbolResult() {
        if (symbolResults.empty()) return result;
        CommandErrorCode r = symbolResults.front();
        symbolResults.pop_front();
        return r;
    }
};

// Image facade with the shared PCX download and no TrueType download.
class TestImageAndFont : public ORLN::ImageAndFont {
  public:
    using ORLN::ImageAndFont::ImageAndFont;
    // Throws on any arguments, so a caller sees REQUEST_NOT_SUPPORTED before any path or name is
    // examined.
    void downloadTTF(char*, char*) override {
        throw ORLN::ExceptionSDK(ORLN::REQUEST_NOT_SUPPORTED);
    }
    // Passes path and name on untouched, so calls through this method exercise the checks of the
    // shared download itself.
    void downloadPCX(char* path, char* name) override { downloadPCXFile(path, name); }
};

// Format facade with the shared text write and field copy; the stored name
// gets an extension and must not be empty.
class TestLabelFormat : public ORLN::LabelFormat {
  public:
    using ORLN::LabelFormat::LabelFormat;
    void downloadFormat(char* text) override { writeFormatText(text); }
    // The extension is added on the way to the generator: "LABEL" arrives there as "LABEL.VXZ",
    // while an empty name is refused before anything is sent.
    void printStoredFormat(char* name, ORLN::tagFormatKeyValue* fields, unsigned count) override {
        sendStoredFormat(name, fields, count, EmptyName::Refused, ".VXZ");
    }
    // The same without a name rule or extension.
    void printStoredFormatAnyName(char* name, ORLN::tagFormatKeyValue* fields, unsigned count) {
        // Here an empty name goes through and is recorded as "printStoredFormat(,1)", which shows
        // that the refusal above comes from the EmptyName argument.
        sendStoredFormat(name, fields, count, EmptyName::Allowed, "");
    }
};

// Gives each test a freshly wired printer: facade calls go through the printer to the recording
// generator, where the test scripts replies and reads back the calls.
class FacadeTest : public ::testing::Test {
  protected:
    FacadeTest() : printer(&connection) {
        // The fixture hands the generator to the printer and does not delete it. The pointer it
        // keeps is for scripting and inspection, valid only while the printer still holds this
        // generator.
        generator = new RecordingGenerator(&printer);
        printer.setCommandMethord(generator);
        // Each part is built with the same printer and language. The argument order is query,
        // edit, control, format, configure, image, which differs from the order of the accessors
        // below.
        printer.setPrinterParts(new ORLN::PrinterQueryForwarding(&printer, LANGUAGE_VEXZ),
                                new ORLN::LabelEdit(&printer, LANGUAGE_VEXZ),
                                new ORLN::PrinterControlForwarding(&printer, LANGUAGE_VEXZ),
                                new TestLabelFormat(&printer, LANGUAGE_VEXZ),
                                new ORLN::PrinterConfigureForwarding(&printer, LANGUAGE_VEXZ),
                                new TestImageAndFont(&printer, LANGUAGE_VEXZ));
    }

    ORLN::LabelEdit& edit() { return *printer.getLabelEdit(); }
    ORLN::PrinterQuery& query() { return *printer.getPrinterQuery(); }
    ORLN::PrinterConfigure& configure() { return *printer.getPrinterConfigure(); }
    ORLN::PrinterControl& control() { return *printer.getPrinterControl(); }
    // The downcast holds because the constructor installed a TestImageAndFont. A test that puts
    // another image part into the printer must not use this accessor; the same goes for format().
    TestImageAndFont& imageFont() {
        return static_cast<TestImageAndFont&>(*printer.getImageFont());
    }
    TestLabelFormat& format() { return static_cast<TestLabelFormat&>(*printer.getLabelFormat()); }
    // Returns a reference to the live list, so a test can clear it after its setup and then see
    // only later calls.
    std::vector<std::string>& calls() { return generator->calls; }

    // The printer's address as a log item writes it, followed by its space.
    std::string printerItem() {
        // On a 64-bit platform the text needs at most 20 bytes: "0x", 16 hex digits, the space and
        // the NUL.
        char buf[32];
        std::snprintf(buf, sizeof buf, "0x%" PRIxPTR " ", reinterpret_cast<uintptr_t>(&printer));
        return buf;
    }

    // The order of these members matters. The log capture exists before the connection and printer
    // are built, and since members are destroyed in reverse, the printer goes before the
    // connection it points to.
    LogCapture log;
    FakeConnection connection;
    ORLN::Printer printer;
    RecordingGenerator* generator;
};

// The code an operation throws, 0 when it returns.
template <typename F>
int codeOf(F&& operation) {
    // Only ExceptionSDK is translated into a code; another exception type passes through and fails
    // the test. Code 0 stands for a normal return, so a thrown 0 could not be told apart from it.
    try {
        operation();
    } catch (const ORLN::ExceptionSDK& e) {
        return e.GetErrorCode();
    }
    return 0;
}

// LPSDK_TEST_DATA_DIR must be defined by the build as a string. The function is inline because
// this header is included by several test sources.
inline std::string dataPath(const std::string& name) {
    return std::string(LPSDK_TEST_DATA_DIR) + "/printer/" + name;
}

}  // namespace lpsdk_test
