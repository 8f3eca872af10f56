#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "printer/FacadeFixture.h"

namespace lpsdk_test {
namespace {

using ORLN::log::SEV_ERROR;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using PrinterConfigureTest = FacadeTest;
using PrinterControlTest = FacadeTest;

// A field of 0 counts as not set, so a zeroed struct is a valid request that changes nothing.
TEST_F(PrinterConfigureTest, PrintParamsOfZerosSendNothing) {
    PrintParams params{};
    configure().setPrintParams(&params);
    EXPECT_THAT(calls(), IsEmpty());
}

// One command carries both offsets, so a nonzero value in either field is sent with the other as
// it stands, here horizontal 0. Setting one offset through the struct therefore also sends a value
// for the other.
TEST_F(PrinterConfigureTest, VerticalOffsetAloneSetsBothOffsets) {
    PrintParams params{};
    params.verticalOffset = -20;
    configure().setPrintParams(&params);
    EXPECT_THAT(calls(), ElementsAre("setLabelOffset(0,-20)"));
}

// Mode and method also share a command. The unset mode goes out as 0 next to method 2, rather than
// the method being sent by itself through setPrintMethod.
TEST_F(PrinterConfigureTest, PrintMethodAloneSetsModeAndMethodTogether) {
    PrintParams params{};
    params.printMethod = PRINT_METHOD_THERMAL_TRANSFER;
    configure().setPrintParams(&params);
    EXPECT_THAT(calls(), ElementsAre("setPrintPara(0,2)"));
}

TEST_F(PrinterConfigureTest, EveryFieldIsAppliedInItsOrderExceptTheReadOnlyOnes) {
    PrintParams params{};
    // The reserved field, resolution, sensor mode and label length are filled with nonzero values
    // to prove that they produce no call.
    params.reserved = 9;
    params.printSpeed = 4;
    params.printDensity = 20;
    params.paperMode = PAPER_MODE_BLACK_MARK;
    params.resolution = 203;
    params.sensorMode = SENSOR_MODE_GAP;
    params.labelLength = 600;
    params.tearOffset = -10;
    params.printMode = PRINT_MODE_PEEL_OFF;
    params.printMethod = PRINT_METHOD_DIRECT_THERMAL;
    params.verticalOffset = 7;
    params.horizontalOffset = 15;
    params.printDirection = PRINT_DIRECTION_INVERTED;
    configure().setPrintParams(&params);
    // Nine of the thirteen fields set above end up in seven calls, because mode and method share
    // one and the offsets another. The offset call takes horizontal before vertical, and the tear
    // offset goes out last although it is set earlier in the struct.
    EXPECT_THAT(calls(), ElementsAre("setPrintSpeed(4)", "setDensity(20)", "setPaperMode(3)",
                                     "setPrintPara(2,1)", "setLabelOffset(15,7)",
                                     "setPrintDirection(2)", "setTearOffset(-10)"));
}

// setPrintParams goes through the facade's own operations, so a language's
// checks apply to it.
TEST_F(PrinterConfigureTest, PrintParamsUseTheLanguageOperations) {
    // A facade of its own, separate from the one installed in the printer, but built on the same
    // printer so that its calls reach the same recording generator.
    struct Checking : ORLN::PrinterConfigureForwarding {
        using ORLN::PrinterConfigureForwarding::PrinterConfigureForwarding;
        CommandErrorCode setDensity(unsigned density) override {
            // Limits the density to 30. Had setPrintParams gone straight to the generator, the
            // record would show 45; 30 proves that the virtual call landed here.
            return PrinterConfigureForwarding::setDensity(density > 30 ? 30 : density);
        }
    } checking(&printer, LANGUAGE_VEXZ);
    PrintParams params{};
    params.printDensity = 45;
    checking.setPrintParams(&params);
    EXPECT_THAT(calls(), ElementsAre("setDensity(30)"));
}

TEST_F(PrinterConfigureTest, NullPrintParamsFailWith2) {
    // The null pointer is reported twice over: as an exception with the invalid-parameter code and
    // as an error in the log.
    EXPECT_EQ(codeOf([&] { configure().setPrintParams(nullptr); }), ORLN::INVALID_PARAMETER);
    EXPECT_TRUE(log.has(SEV_ERROR, "PrinterConfigure::setPrintParams params param invalid  "));
}

// The facade's two-argument setPrintMode becomes two generator calls, mode 2 and then tear
// position 15. setPrintMethod stays a single call, unlike the combined command that setPrintParams
// uses.
TEST_F(PrinterConfigureTest, PrintModeSetsTheModeThenTheTearPosition) {
    configure().setPrintMode(PRINT_MODE_PEEL_OFF, 15);
    configure().setPrintMethod(PRINT_METHOD_THERMAL_TRANSFER);
    EXPECT_THAT(calls(),
                ElementsAre("setPrintMode(2)", "TearModePostionSet(15)", "setPrintMethod(2)"));
}

TEST_F(PrinterConfigureTest, AbstractOperationsForwardOneToOne) {
    char name[] = "R:LOGO.GRF";
    char text[] = "bind";
    // The fields are month, day, year, hour, minute, second, as the recorded "12/31/2025 23:59:58"
    // shows. The values differ from one another, so a swapped pair would change the text.
    ORLN::CLOCK clock{12, 31, 2025, 23, 59, 58};
    // Each entry pairs an operation with the one record it must leave. The lambdas that use name,
    // text or clock capture them by reference, so these locals must outlive the loop.
    const std::pair<std::function<CommandErrorCode(ORLN::PrinterConfigure&)>, const char*> cases[] =
        {
            {[](ORLN::PrinterConfigure& c) { return c.restoreDefaults(); }, "restoreDefaults()"},
            {[&](ORLN::PrinterConfigure& c) { return c.deleteFile(name); },
             "deleteFile(R:LOGO.GRF)"},
            {[](ORLN::PrinterConfigure& c) { return c.formatFlash(); }, "formatFlash()"},
            {[&](ORLN::PrinterConfigure& c) { return c.setClock(clock); },
             "setClock(12/31/2025 23:59:58)"},
            {[](ORLN::PrinterConfigure& c) { return c.setPrintSpeed(6); }, "setPrintSpeed(6)"},
            {[](ORLN::PrinterConfigure& c) { return c.setDensity(45); }, "setDensity(45)"},
            {[](ORLN::PrinterConfigure& c) { return c.setPaperMode(PAPER_MODE_GAP); },
             "setPaperMode(1)"},
            {[](ORLN::PrinterConfigure& c) { return c.setTearOffset(-121); },
             "setTearOffset(-121)"},
            {[](ORLN::PrinterConfigure& c) {
                 // The third argument, 77, does not appear in the recorded text, so this case
                 // checks only mode and method.
                 return c.setPrintPara(PRINT_MODE_CUTTER, PRINT_METHOD_DIRECT_THERMAL, 77);
             },
             "setPrintPara(4,1)"},
            {[](ORLN::PrinterConfigure& c) { return c.setLabelOffset(15, -20); },
             "setLabelOffset(15,-20)"},
            {[](ORLN::PrinterConfigure& c) { return c.setPrintDirection(PRINT_DIRECTION_NORMAL); },
             "setPrintDirection(1)"},
            {[&](ORLN::PrinterConfigure& c) { return c.bindPrinter(text); }, "bindPrinter(bind)"},
            {[](ORLN::PrinterConfigure& c) { return c.StartingCounter(true); },
             "StartingCounter(1)"},
            {[](ORLN::PrinterConfigure& c) { return c.StopCounting(); }, "StopCounting()"},
        };
    // A scripted failure makes the return path visible: the facade must hand this code back
    // unchanged instead of throwing or replacing it.
    generator->result = ORLN::COMMAND_NOT_SUPPORTED;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        // Cleared for each case, because ElementsAre demands exactly one call and would otherwise
        // also see those of earlier cases.
        calls().clear();
        EXPECT_EQ(c.first(configure()), ORLN::COMMAND_NOT_SUPPORTED);
        EXPECT_THAT(calls(), ElementsAre(c.second));
    }
}

TEST_F(PrinterControlTest, SelfCheckIsRefusedWithCode11WithoutAskingTheGenerator) {
    EXPECT_EQ(codeOf([&] { control().SelfCheck(); }), ORLN::REQUEST_NOT_SUPPORTED);
    EXPECT_THAT(calls(), IsEmpty());
}

TEST_F(PrinterConfigureTest, DeleteFileRefusesMissingAndOverlongNames) {
    char empty[] = "";
    // 260 characters is the shortest refused length; the 259 used at the end is the longest
    // accepted one and must arrive uncut.
    std::string longName(260, 'N');
    EXPECT_EQ(codeOf([&] { configure().deleteFile(nullptr); }), ORLN::INVALID_PARAMETER);
    EXPECT_EQ(codeOf([&] { configure().deleteFile(empty); }), ORLN::INVALID_PARAMETER);
    EXPECT_TRUE(log.has(SEV_ERROR, "PrinterConfigure::deleteFile file_name param invalid  "));
    // The operation takes a non-const char pointer, so the string's own storage is passed instead
    // of c_str(). An overlong name gives the same code as a missing one; only the log message
    // tells them apart.
    EXPECT_EQ(codeOf([&] { configure().deleteFile(&longName[0]); }), ORLN::INVALID_PARAMETER);
    EXPECT_TRUE(log.has(SEV_ERROR, "PrinterConfigure::deleteFile file_name too long "));
    EXPECT_THAT(calls(), IsEmpty());
    std::string longest(259, 'N');
    configure().deleteFile(&longest[0]);
    EXPECT_THAT(calls(), ElementsAre("deleteFile(" + longest + ")"));
}

TEST_F(PrinterConfigureTest, GeneratorIsThePrinters) {
    // Compares pointers: the facade must work on the very generator installed in the printer, or
    // scripted replies and recorded calls would miss it.
    EXPECT_EQ(configure().getCommandMethord(), generator);
}

TEST_F(PrinterControlTest, EveryOperationForwardsWithItsResult) {
    const std::pair<std::function<CommandErrorCode(ORLN::PrinterControl&)>, const char*> cases[] = {
        {[](ORLN::PrinterControl& c) { return c.print(1, 0); }, "print(1,0)"},
        {[](ORLN::PrinterControl& c) { return c.feedLabel(); }, "feedLabel()"},
        {[](ORLN::PrinterControl& c) { return c.cut(); }, "cut()"},
        {[](ORLN::PrinterControl& c) { return c.calibrate(); }, "calibrate()"},
        {[](ORLN::PrinterControl& c) { return c.reboot(); }, "reboot()"},
        {[](ORLN::PrinterControl& c) { return c.printSelfCheckingPage(); },
         "printSelfCheckingPage()"},
        {[](ORLN::PrinterControl& c) { return c.printConfiguration(); }, "printConfiguration()"},
        {[](ORLN::PrinterControl& c) { return c.StopPrint(); }, "StopPrint()"},
        {[](ORLN::PrinterControl& c) { return c.ContinuePrint(); }, "ContinuePrint()"},
        {[](ORLN::PrinterControl& c) { return c.CancelAll(); }, "CancelAll()"},
    };
    generator->result = ORLN::COMMAND_NOT_SUPPORTED;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        calls().clear();
        EXPECT_EQ(c.first(control()), ORLN::COMMAND_NOT_SUPPORTED);
        EXPECT_THAT(calls(), ElementsAre(c.second));
    }
}

}  // namespace
}  // namespace lpsdk_test
