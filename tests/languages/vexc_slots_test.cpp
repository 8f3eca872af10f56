// Which generator slots VEXC leaves to the base (writing nothing): a slot
// missing from this table that VEXC does not implement, or one listed here
// that VEXC does implement, fails the test.
#include <gtest/gtest.h>

#include "languages/vexc/CommandMethordVEXC.h"
#include "printer/Printer.h"
#include "support/FakeConnection.h"
#include "support/GeneratorSlots.h"

namespace {

// Builds a VEXC generator by hand on a fake connection and passes it, with a list of slot names,
// to a shared check. The list is one flat set of strings: the split into two result groups exists
// only in its comments, so the table alone does not tell the check which result a slot gives. When
// VEXC gains or loses an implementation of a slot, the name has to leave or join the list in the
// same change.
TEST(VexcSlots, LeavesExactlyTheseSlotsToTheBase) {
    lpsdk_test::FakeConnection connection{LPSDK_PORT_FILE};
    // The short read timeout and the loop limit below keep slots that wait for a reply from
    // stalling the test, as nothing here scripts an answer.
    connection.setReadTimeout(20);
    ORLN::Printer printer{&connection};
    ORLN::CommandMethordVEXC generator{&printer};
    generator.setReplyLoopLimit(50);
    // Names must match the slots letter for letter, odd spellings such as TearModePostionSet
    // included; a corrected spelling would leave the real slot out of the table.
    lpsdk_test::expectDefaults(generator, connection,
                               {
                                   // writes nothing, COMMAND_SUCCESS
                                   "printTextUseTTF",
                                   "printBarcode",
                                   "PrintImagePure",
                                   "setColumn",
                                   "setMeasuringUnit",
                                   "ContinuePrint",
                                   "StopPrint",
                                   "CancelAll",
                                   "readCount",
                                   "getPrintPcsNum",
                                   "getPrinterStatusEX",
                                   "downloadGRF",
                                   // writes nothing, COMMAND_NOT_SUPPORTED
                                   "getFormatFileContent",
                                   "endFormat",
                                   "selectPrinterCodepage",
                                   "SetEnglishFont",
                                   "TearModePostionSet",
                                   "printBarcodeMAXICODE",
                                   "setReference",
                                   "StartingCounter",
                                   "StopCounting",
                                   "downloadBMP",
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
