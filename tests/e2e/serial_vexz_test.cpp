// A VEXZ printer on a serial line, driven through the public C interface
// alone: the fake printer sits on the master side of a pseudo-terminal and
// the library opens the slave's path as its serial port.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../support/FakeSerialPrinter.h"
#include "LabelPrinterSDK.h"

namespace {

using lpsdk_test::FakeSerialPrinter;
using lpsdk_test::Reply;

class VexzOverSerial : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(ConnectPrinter(LPSDK_PORT_COM, (printer.slavePath() + "|9600").c_str(),
                                 LANGUAGE_VEXZ, &h),
                  0);
    }
    void TearDown() override {
        if (h) {
            EXPECT_EQ(DisconnectPrinter(h), 0);
        }
    }
    // Waits until the fake has received `count` bytes and returns them all.
    std::string sent(size_t count) {
        EXPECT_TRUE(printer.waitForBytes(count)) << printer.received();
        return printer.received();
    }

    FakeSerialPrinter printer;
    void* h = nullptr;
};

TEST_F(VexzOverSerial, LabelArrivesByteForByte) {
    TimeoutParams t{};
    ASSERT_EQ(GetPortTimeout(h, &t), 0);
    EXPECT_EQ(t.read_timeout, 2000u);
    EXPECT_EQ(t.write_timeout, 3000u);

    // A QR symbol whose data spans several of the transport's 1024-byte blocks.
    const std::string data(2600, 'Q');
    ASSERT_EQ(SetLabelSize(h, 400, 240), 0);
    ASSERT_EQ(PrintText(h, 30, 40, "0", "Hi", ROTATED_0, 20, 30, 1), 0);
    ASSERT_EQ(PrintBarcode1D(h, 10, 20, BARCODE_CODE128, ROTATED_90, "ABC", 50, 1, 2, 5), 0);
    ASSERT_EQ(PrintBarcodeQR(h, 300, 20, ROTATED_0, data.c_str(), static_cast<int>(data.size()),
                             'Q', 4, 2),
              0);
    ASSERT_EQ(PrintRectangle(h, 5, 5, 390, 230, 3), 0);
    ASSERT_EQ(PrintLabel(h, 1, 2), 0);
    const std::string expected =
        "^XA^PW400^LL240"
        "^A@N,30,20,0^FO30,40^FH_^FR^FDHi^FS"
        "^FO10,20^BY2,2.5^BCR,50,Y,N^FH_^FDABC^FS"
        "^FO300,20^BQN,2,4^FH_^FDQA," +
        data +
        "^FS"
        "^FO5,5^GB390,230,3^FS"
        "^PQ1,,2^XZ\r\n";
    EXPECT_EQ(sent(expected.size()), expected);
}

TEST_F(VexzOverSerial, PrinterStatusComesBackOverTheLine) {
    // The reply arrives in pieces, as a slow line delivers it.
    printer.answer("~HS\r\n", Reply()
                                  .send("\x02"
                                        "030,1,0,0,0,0,0,0,0,0,0,0\x03\r\n")
                                  .pause(20)
                                  .send("\x02"
                                        "0,0,1,0,0,0,0,0,00000000,0,0\x03\r\n")
                                  .pause(20)
                                  .send("\x02"
                                        "1234,0\x03\r\n"));
    PrinterStatus status;
    std::memset(&status, 0xff, sizeof status);
    status.size = sizeof status;
    ASSERT_EQ(GetPrinterStatus(h, &status), 0);
    EXPECT_EQ(status.is_paper_out, 1);
    EXPECT_EQ(status.is_head_opened, 1);
    EXPECT_EQ(status.is_ready_to_print, 0);
    EXPECT_NE(printer.received().find("~HS\r\n"), std::string::npos);

    // Raw bytes through the port entry points.
    printer.answer("PING", Reply().send("PONG"));
    int length = 4;
    EXPECT_EQ(WritePort(h, "PING", &length), 0);
    char reply[4] = {0};
    length = sizeof reply;
    EXPECT_EQ(ReadPort(h, reply, &length), 0);
    EXPECT_EQ(std::string(reply, static_cast<size_t>(length)), "PONG");
}

TEST_F(VexzOverSerial, SilentPrinterAndHungUpLineAreCommunicationErrors) {
    PrinterStatus status;
    std::memset(&status, 0, sizeof status);
    status.size = sizeof status;
    EXPECT_EQ(GetPrinterStatus(h, &status), LPSDK_ERR_COMMUNICATION);
    printer.hangUp();
    EXPECT_EQ(PrintLabel(h, 1, 1), LPSDK_ERR_COMMUNICATION);
}

}  // namespace
