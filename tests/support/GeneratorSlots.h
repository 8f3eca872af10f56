// Every generator slot that has a default in the base (one that writes
// nothing), with a call of it on harmless arguments. A language's slot table
// test names the slots it leaves to the base; every other slot must run the
// language's own code, so a slot a language forgot is caught here.
//
//   lpsdk_test::expectDefaults(generator, connection, {"printBarcode", "setColumn"});
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "printer/CommandMethord.h"
#include "support/FakeConnection.h"

namespace lpsdk_test {

// Holds a table that pairs slot names with ready-made calls, and a check that runs a generator
// through it to see who answered each call. defaultedSlots() builds the table; expectDefaults()
// walks it, empties the connection's record before each call and compares lastDefaultSlot() before
// and after. The name ties these together: it is matched as text against both lastDefaultSlot()
// and the caller's set, so a row whose name and lambda disagree would judge the wrong slot. Rows
// run in table order on one generator, so state left by one call is there for the next.
struct DefaultedSlot {
    const char* name;
    std::function<void(ORLN::CommandMethord&)> call;
};

// Builds a new vector on each call, but the static arguments below are created once and shared by
// all the rows. A new row needs the slot's name spelled exactly, odd case included
// (getprintHorizontalOffset), and a lambda that calls that same slot.
inline std::vector<DefaultedSlot> defaultedSlots() {
    using namespace ORLN;
    using G = ORLN::CommandMethord;
    // These are static because the lambdas capture nothing and run after this function has
    // returned. They are writable arrays because many slots take a plain char pointer. "ABC" has
    // three characters, which is the length printText and rfidWriteFormat are given.
    static char text[] = "ABC";
    static char path[] = "E:NAME.VXZ";
    // The rows pass length 4, the four letters; the array itself has a fifth byte, the terminator.
    static unsigned char data[] = "DATA";
    // Two bytes of pixels, matching the image rows: 1 byte per row times 2 rows is 2 bytes. The
    // literal adds a terminator after them.
    static char bits[] = "\xff\x00";
    // Two elements, because the three file name queries pass a count of 2 along with this array.
    // Raise both together.
    static tagFileNameANSII names[2];
    // Gives printStoredFormat a valid pointer while its count is 0, so no field is offered for
    // reading.
    static tagFormatKeyValueANSII fields[1];
    // Shared by the name, firmware and serial number queries, so text one of them leaves here is
    // still present when the next one starts.
    static char reply[CommandMethord::kReplyBufferSize + 1];
    return {
        {"printTextUseTTF",
         [](G& g) { g.printTextUseTTF(10, 10, text, 12.0f, text, ROTATED_0, 1, 1, 1, 1); }},
        {"printBarcode", [](G& g) { g.printBarcode(1, 2, 3, 4, data, 4); }},
        {"PrintImagePure", [](G& g) { g.PrintImagePure(1, 1, 1, 2, bits); }},
        {"setColumn", [](G& g) { g.setColumn(2); }},
        {"setMeasuringUnit", [](G& g) { g.setMeasuringUnit(static_cast<MeasuringUnit>(0)); }},
        {"clearPrintBuffer", [](G& g) { g.clearPrintBuffer(); }},
        {"vexclabelstart", [](G& g) { g.vexclabelstart(1, 2, 3, 4, 5); }},
        {"PrintEllipse", [](G& g) { g.PrintEllipse(1, 1, 20, 20, 2); }},
        {"SelfCheck", [](G& g) { g.SelfCheck(); }},
        {"ContinuePrint", [](G& g) { g.ContinuePrint(); }},
        {"StopPrint", [](G& g) { g.StopPrint(); }},
        {"CancelAll", [](G& g) { g.CancelAll(); }},
        {"setClock",
         [](G& g) {
             g.setClock(CLOCK{1, 2, 2026, 3, 4, 5});
         }},
        {"setTearOffset", [](G& g) { g.setTearOffset(5); }},
        {"setLabelOffset", [](G& g) { g.setLabelOffset(1, 2); }},
        {"bindPrinter", [](G& g) { g.bindPrinter(text); }},
        {"setSensorMode", [](G& g) { g.setSensorMode(SENSOR_MODE_GAP); }},
        {"downloadFormat", [](G& g) { g.downloadFormat(data, 4, path); }},
        {"printStoredFormat", [](G& g) { g.printStoredFormat(path, fields, 0); }},
        {"getSDKVersion",
         [](G& g) {
             // Zeroed, so the buffer is an empty string even when the slot writes nothing into it.
             char buffer[64] = {0};
             g.getSDKVersion(buffer);
         }},
        {"readCount",
         [](G& g) {
             // Only the two counters get a place to be stored; the status pointer is null in this
             // row, so a language's readCount is run with a null status.
             int a = 0, b = 0;
             g.readCount(&a, &b, nullptr);
         }},
        {"getPrintPcsNum", [](G& g) { g.getPrintPcsNum(false); }},
        {"getPrinterStatusEX",
         [](G& g) {
             // The braces zero the whole structure, then its own size is filled in before the
             // call, so the slot receives a structure that states how large it is.
             PrinterStatus status{};
             status.size = sizeof status;
             g.getPrinterStatusEX(&status);
         }},
        {"getFormatFileName",
         [](G& g) {
             // The count goes in as 2, the number of elements in names. It is a local variable
             // because the slot takes its address, and being set anew in each call it cannot carry
             // over a value stored by an earlier query.
             unsigned count = 2, bytes = 0;
             g.getFormatFileName(names, &count, &bytes);
         }},
        {"getFormatFileContent",
         [](G& g) {
             // The length starts as the buffer's size, 64, and is passed by address together with
             // the total.
             char buffer[64];
             unsigned length = sizeof buffer, total = 0;
             g.getFormatFileContent(path, buffer, &length, &total);
         }},
        {"endFormat", [](G& g) { g.endFormat(); }},
        {"selectPrinterCodepage", [](G& g) { g.selectPrinterCodepage(-65282); }},
        {"downloadTTF", [](G& g) { g.downloadTTF(data, 4, path); }},
        {"downloadPCX", [](G& g) { g.downloadPCX(data, 4, path); }},
        {"downloadBMP", [](G& g) { g.downloadBMP(data, 4, path); }},
        {"downloadGRF", [](G& g) { g.downloadGRF(path, 2, 1, data); }},
        {"SetEnglishFont", [](G& g) { g.SetEnglishFont(text, 0); }},
        {"TearModePostionSet", [](G& g) { g.TearModePostionSet(0); }},
        {"printBarcodeMAXICODE", [](G& g) { g.printBarcodeMAXICODE(1, 1, data, 4, 2); }},
        {"setReference", [](G& g) { g.setReference(1, 1); }},
        {"StartingCounter", [](G& g) { g.StartingCounter(true); }},
        {"StopCounting", [](G& g) { g.StopCounting(); }},
        {"rfidLogData", [](G& g) { g.rfidLogData(); }},
        {"rfidCalibrateTransponderPosition",
         [](G& g) { g.rfidCalibrateTransponderPosition(data, data, data, data, 'Y'); }},
        {"rfidWriteFormat", [](G& g) { g.rfidWriteFormat('H', 0, 1, '1', text, 3); }},
        {"rfidReadFormat", [](G& g) { g.rfidReadFormat('H', 0, 1, '1'); }},
        {"rfidRetriesNum", [](G& g) { g.rfidRetriesNum(3); }},
        {"rfidReadAndWritePowerLevel", [](G& g) { g.rfidReadAndWritePowerLevel(10, 10); }},
        {"rfidVerifyEncoding", [](G& g) { g.rfidVerifyEncoding('Y'); }},
        {"rfidLockOrUnlockTagMemory",
         [](G& g) { g.rfidLockOrUnlockTagMemory('U', 'U', 'U', 'U'); }},
        {"rfidLockMemorySectionPermanently",
         [](G& g) { g.rfidLockMemorySectionPermanently(1, 2); }},
        {"rfidSetUpParameters", [](G& g) { g.rfidSetUpParameters(1, data, 1, 1, 'Y', 'Y', 1); }},
        {"feedLabel", [](G& g) { g.feedLabel(); }},
        {"cut", [](G& g) { g.cut(); }},
        {"calibrate", [](G& g) { g.calibrate(); }},
        {"reboot", [](G& g) { g.reboot(); }},
        {"printSelfCheckingPage", [](G& g) { g.printSelfCheckingPage(); }},
        {"printConfiguration", [](G& g) { g.printConfiguration(); }},
        {"restoreDefaults", [](G& g) { g.restoreDefaults(); }},
        {"deleteFile", [](G& g) { g.deleteFile(path); }},
        {"formatFlash", [](G& g) { g.formatFlash(); }},
        {"setPrintSpeed", [](G& g) { g.setPrintSpeed(4); }},
        {"setDensity", [](G& g) { g.setDensity(10); }},
        {"setPaperMode", [](G& g) { g.setPaperMode(PAPER_MODE_GAP); }},
        {"setPrintPara",
         [](G& g) { g.setPrintPara(PRINT_MODE_TEAR_OFF, PRINT_METHOD_DIRECT_THERMAL); }},
        {"setPrintMode", [](G& g) { g.setPrintMode(PRINT_MODE_TEAR_OFF); }},
        {"setPrintMethod", [](G& g) { g.setPrintMethod(PRINT_METHOD_DIRECT_THERMAL); }},
        {"setPrintDirection", [](G& g) { g.setPrintDirection(PRINT_DIRECTION_NORMAL); }},
        {"printBarcodePDF417", [](G& g) { g.printBarcodePDF417(1, 1, 0, data, 4, 2, 6, 2, 0, 0); }},
        {"printBarcodeQRCODE", [](G& g) { g.printBarcodeQRCODE(1, 1, 0, data, 4, 'M', 4, 2); }},
        {"printBarcodeDMATRIX", [](G& g) { g.printBarcodeDMATRIX(1, 1, 0, data, 4, 0, 0, 4); }},
        {"print", [](G& g) { g.print(1, 1); }},
        {"setLabelSize", [](G& g) { g.setLabelSize(400, 300); }},
        {"printText", [](G& g) { g.printText(10, 10, text, text, 3, ROTATED_0, 24, 24, 0); }},
        {"printBarcode1D", [](G& g) { g.printBarcode1D(10, 10, 1, 0, data, 4, 50, 0, 2, 4); }},
        {"printStoredImage", [](G& g) { g.printStoredImage(10, 10, path); }},
        {"PrintImage", [](G& g) { g.PrintImage(1, 1, 1, 2, bits); }},
        {"PrintRectangle", [](G& g) { g.PrintRectangle(1, 1, 20, 20, 2); }},
        {"PrintLine", [](G& g) { g.PrintLine(1, 1, 20, 20, 2); }},
        {"getImageFileName",
         [](G& g) {
             unsigned count = 2, bytes = 0;
             g.getImageFileName(names, &count, &bytes);
         }},
        {"getFontFileName",
         [](G& g) {
             unsigned count = 2, bytes = 0;
             g.getFontFileName(names, &count, &bytes);
         }},
        {"getRemainingMemory",
         [](G& g) {
             unsigned first = 0, second = 0;
             g.getRemainingMemory(&first, &second);
         }},
        {"getPrinterName", [](G& g) { g.getPrinterName(reply); }},
        {"getFirmwareVersion", [](G& g) { g.getFirmwareVersion(reply); }},
        {"getSerialNumber", [](G& g) { g.getSerialNumber(reply); }},
        {"getPrintSpeed", [](G& g) { g.getPrintSpeed(); }},
        {"getPrintDensity", [](G& g) { g.getPrintDensity(); }},
        {"getPaperMode", [](G& g) { g.getPaperMode(); }},
        {"getResolution", [](G& g) { g.getResolution(); }},
        {"getSensorMode", [](G& g) { g.getSensorMode(); }},
        {"getLabellength", [](G& g) { g.getLabellength(); }},
        {"getTearOffset", [](G& g) { g.getTearOffset(); }},
        {"getPrintMode", [](G& g) { g.getPrintMode(); }},
        {"getPrintMethod", [](G& g) { g.getPrintMethod(); }},
        {"getPrintVerticalOffset", [](G& g) { g.getPrintVerticalOffset(); }},
        {"getprintHorizontalOffset", [](G& g) { g.getprintHorizontalOffset(); }},
        {"getPrintDirection", [](G& g) { g.getPrintDirection(); }},
    };
}

// Calls every defaulted slot on `generator`: those named in `fromBase` must be
// answered by the base (nothing written), all others by the language itself.
// Port failures of the language's own queries (the fake answers nothing) are
// ignored: only who answered counts.
inline void expectDefaults(ORLN::CommandMethord& generator, FakeConnection& connection,
                           const std::set<std::string>& fromBase) {
    // Gathers the names of the rows as they run, for the check of fromBase after the loop.
    std::set<std::string> known;
    for (const DefaultedSlot& slot : defaultedSlots()) {
        known.insert(slot.name);
        // Without this, bytes written by an earlier slot would still be in written() and fail the
        // emptiness check of a later one.
        connection.clearWritten();
        // The pointer is kept to detect a change: a default slot that answered during an earlier
        // row may still be reported here.
        const char* before = generator.lastDefaultSlot();
        // Whatever the call throws is swallowed, so the checks below still run for this slot and
        // the loop goes on to the next one.
        try {
            slot.call(generator);
        } catch (...) {
        }
        const char* after = generator.lastDefaultSlot();
        // Three conditions must hold: the pointer changed during the call, it is not null, and it
        // names this very slot. The name matters when a language's own method calls another slot
        // that falls to the base: if its setPrintPara ended in the base's setPrintMode, the report
        // would be "setPrintMode", and setPrintPara would still count as the language's own. The
        // null test has to come before the string is built, since a std::string must not be made
        // from a null pointer.
        bool byBase = after != before && after != nullptr && std::string(after) == slot.name;
        // EXPECT rather than ASSERT is used in both branches, so one run lists all the slots that
        // differ instead of stopping at the first.
        if (fromBase.count(slot.name)) {
            EXPECT_TRUE(byBase) << slot.name << " should be left to the base";
            EXPECT_EQ(connection.written(), "") << slot.name;
        } else {
            // What the language wrote is not looked at here: an own version that writes nothing
            // passes too.
            EXPECT_FALSE(byBase) << slot.name << " is answered by the base: forgotten?";
        }
    }
    // A name without a row is never reached by the loop, so it would go unchecked. PrintTriangle,
    // for example, has no row above, and listing it in fromBase fails here.
    for (const std::string& name : fromBase)
        EXPECT_TRUE(known.count(name)) << name << " has no default in the base";
}

}  // namespace lpsdk_test
