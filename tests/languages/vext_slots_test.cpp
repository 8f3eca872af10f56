// Which generator slots VEXT leaves to the base (writing nothing): a slot
// missing from this table that VEXT does not implement, or one listed here
// that VEXT does implement, fails the test.
#include <gtest/gtest.h>

#include "languages/vext/CommandMethordVEXT.h"
#include "printer/Printer.h"
#include "support/FakeConnection.h"
#include "support/GeneratorSlots.h"

namespace {

// Builds a VEXT generator on a printer with a fake connection and hands it to expectDefaults
// together with the names of the slots that must stay with the base. The list falls into two
// groups by the result expected of the slot, success or not supported, and neither group writes a
// byte. The printer is given the connection's address and the generator the printer's, so the
// three are declared in that order and destroyed in reverse.
TEST(VextSlots, LeavesExactlyTheseSlotsToTheBase) {
    lpsdk_test::FakeConnection connection{LPSDK_PORT_FILE};
    // This test queues no answers of its own, so an operation that waits for a reply has to run
    // into this timeout; a small value keeps the run short.
    connection.setReadTimeout(20);
    ORLN::Printer printer{&connection};
    ORLN::CommandMethordVEXT generator{&printer};
    // Set before expectDefaults runs, so that the limit already holds for whatever the helper
    // calls.
    generator.setReplyLoopLimit(100);
    // The slots are given as strings, so the compiler cannot catch a misspelt or outdated entry;
    // it shows only when the test runs.
    lpsdk_test::expectDefaults(generator, connection,
                               {
                                   // writes nothing, COMMAND_SUCCESS
                                   "printTextUseTTF",
                                   "printBarcode",
                                   "PrintImagePure",
                                   "setColumn",
                                   "setMeasuringUnit",
                                   "vexclabelstart",
                                   "SelfCheck",
                                   "ContinuePrint",
                                   "StopPrint",
                                   "CancelAll",
                                   "bindPrinter",
                                   "downloadFormat",
                                   "printStoredFormat",
                                   "readCount",
                                   "getPrintPcsNum",
                                   "getPrinterStatusEX",
                                   "downloadGRF",
                                   // writes nothing, COMMAND_NOT_SUPPORTED
                                   "getFormatFileName",
                                   "getFormatFileContent",
                                   "endFormat",
                                   "downloadBMP",
                                   "SetEnglishFont",
                                   "TearModePostionSet",
                                   "StartingCounter",
                                   "StopCounting",
                                   "rfidLogData",
                                   "rfidCalibrateTransponderPosition",
                                   "rfidWriteFormat",
                                   "rfidReadFormat",
                                   "rfidRetriesNum",
                                   "rfidReadAndWritePowerLevel",
                                   "rfidVerifyEncoding",
                                   "rfidLockOrUnlockTagMemory",
                                   "rfidLockMemorySectionPermanently",
                                   "rfidSetUpParameters",
                               });
}

}  // namespace
