// Which generator slots VEXA leaves to the base (writing nothing): a slot
// missing from this table that VEXA does not implement, or one listed here
// that VEXA does implement, fails the test.
#include <gtest/gtest.h>

#include "support/GeneratorSlots.h"
#include "vexa_support.h"

namespace {

// Guards the split between VEXA and its base class in both directions. When VEXA gains a slot of
// its own, its name has to leave the list; when a new slot is left to the base, its name has to be
// added.
TEST(VexaSlots, LeavesExactlyTheseSlotsToTheBase) {
    vexa_test::VexaPrinter p;
    // Replaces the 2000 ms set by the VexaPrinter constructor. No reply is queued here, so a slot
    // that tries to read gets nothing, and the short time-out bounds how long it may wait.
    p.connection.setReadTimeout(20);
    // Slots are matched by name, so the spelling and case must be exact. The list is flat: the two
    // groups are separated by comments only, and no return code is passed with a name. readCount,
    // getPrintPcsNum and getPrinterStatusEX stand in the success group although the query facade
    // refuses them, so that refusal does not come from the slot's return code.
    lpsdk_test::expectDefaults(p.generator(), p.connection,
                               {
                                   // writes nothing, COMMAND_SUCCESS
                                   "printTextUseTTF",
                                   "printBarcode",
                                   "PrintImagePure",
                                   "setColumn",
                                   "setMeasuringUnit",
                                   "clearPrintBuffer",
                                   "vexclabelstart",
                                   "PrintEllipse",
                                   "SelfCheck",
                                   "ContinuePrint",
                                   "StopPrint",
                                   "CancelAll",
                                   "setClock",
                                   "setTearOffset",
                                   "setLabelOffset",
                                   "bindPrinter",
                                   "downloadFormat",
                                   "printStoredFormat",
                                   "getSDKVersion",
                                   "readCount",
                                   "getPrintPcsNum",
                                   "getPrinterStatusEX",
                                   "downloadGRF",
                                   // writes nothing, COMMAND_NOT_SUPPORTED
                                   "getFormatFileName",
                                   "getFormatFileContent",
                                   "endFormat",
                                   "selectPrinterCodepage",
                                   "downloadTTF",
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
