// Which generator slots VEXE leaves to the base (writing nothing): a slot
// missing from this table that VEXE does not implement, or one listed here
// that VEXE does implement, fails the test.
#include <gtest/gtest.h>

#include "languages/vexe/CommandMethordVEXE.h"
#include "printer/Printer.h"
#include "support/FakeConnection.h"
#include "support/GeneratorSlots.h"

namespace {

TEST(VexeSlots, LeavesExactlyTheseSlotsToTheBase) {
    lpsdk_test::FakeConnection connection{LPSDK_PORT_FILE};
    connection.setReadTimeout(20);
    ORLN::Printer printer{&connection};
    ORLN::CommandMethordVEXE generator{&printer};
    generator.setReplyLoopLimit(100);
    lpsdk_test::expectDefaults(generator, connection,
                               {
                                   // writes nothing, COMMAND_SUCCESS
                                   "printTextUseTTF",
                                   "printBarcode",
                                   "PrintImagePure",
                                   "setColumn",
                                   "setMeasuringUnit",
                                   "vexclabelstart",
                                   "PrintEllipse",
                                   "SelfCheck",
                                   "ContinuePrint",
                                   "StopPrint",
                                   "CancelAll",
                                   "setTearOffset",
                                   "setLabelOffset",
                                   "bindPrinter",
                                   "setSensorMode",
                                   "readCount",
                                   "getPrintPcsNum",
                                   "getPrinterStatusEX",
                                   "downloadGRF",
                                   // writes nothing, COMMAND_NOT_SUPPORTED
                                   "endFormat",
                                   "downloadTTF",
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
