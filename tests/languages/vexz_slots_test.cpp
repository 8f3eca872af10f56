// Which generator slots VEXZ leaves to the base (writing nothing): a slot
// missing from this table that VEXZ does not implement, or one listed here
// that VEXZ does implement, fails the test.
#include <gtest/gtest.h>

#include "languages/vexz/CommandMethordVEXZ.h"
#include "printer/Printer.h"
#include "support/FakeConnection.h"
#include "support/GeneratorSlots.h"
#include "vexz_support.h"

namespace {

TEST(VexzSlots, LeavesExactlyTheseSlotsToTheBase) {
    lpsdk_test::FakeConnection connection{LPSDK_PORT_FILE};
    connection.setReadTimeout(20);
    ORLN::Printer printer{&connection};
    vexz_test::QuickVEXZ generator{&printer};
    lpsdk_test::expectDefaults(generator, connection,
                               {
                                   // writes nothing, COMMAND_SUCCESS
                                   "printTextUseTTF",
                                   "printBarcode",
                                   "PrintImagePure",
                                   "setColumn",
                                   "setMeasuringUnit",
                                   "clearPrintBuffer",
                                   "vexclabelstart",
                                   "SelfCheck",
                                   "bindPrinter",
                                   "setSensorMode",
                                   "getSDKVersion",
                                   "readCount",
                                   // writes nothing, COMMAND_NOT_SUPPORTED
                                   "downloadPCX",
                                   "SetEnglishFont",
                                   "TearModePostionSet",
                               });
}

}  // namespace
