// What reaches the line per element: a socket or serial line gets each
// element (and a label the language sends whole) as one send, its pieces
// joined in their order, while the piece-by-piece writes stay as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LabelPrinterSDK.h"
#include "languages/LanguageRegistry.h"
#include "support/TestDevice.h"

using lpsdk_test::TestDevice;

namespace {

TEST(ElementSends, EveryElementOfEveryLanguageIsOneSend) {
    const std::vector<std::pair<const char*, std::function<int(void*)>>> elements = {
        {"text", [](void* h) { return PrintText(h, 150, 40, "0", "ACME", ROTATED_0, 40, 50, 0); }},
        {"rotated text",
         [](void* h) { return PrintText(h, 770, 150, "0", "PRIORITY", ROTATED_90, 30, 30, 1); }},
        {"barcode",
         [](void* h) {
             return PrintBarcode1D(h, 40, 170, BARCODE_CODE128, ROTATED_0, "1Z999AA1", 100, 1, 2,
                                   5);
         }},
        {"qr", [](void* h) { return PrintBarcodeQR(h, 10, 10, ROTATED_0, "q1", 2, 'M', 4, 2); }},
        {"rectangle", [](void* h) { return PrintRectangle(h, 10, 10, 792, 589, 4); }},
        {"line", [](void* h) { return PrintLine(h, 20, 140, 740, 140, 3); }},
    };
    for (const ORLN::LanguageInfo& row : ORLN::languages()) {
        const PrinterLanguage language = row.value;
        TestDevice device(language, LPSDK_PORT_NET);
        ASSERT_EQ(SetLabelSize(device.hDev(), 812, 609), 0);
        std::string composed;
        for (const auto& element : elements) {
            SCOPED_TRACE(std::string(element.first) + " in language " + std::to_string(language));
            device.connection().clearWritten();
            ASSERT_EQ(element.second(device.hDev()), 0);
            std::vector<std::string> sends = device.connection().sends();
            // VEXC keeps its elements for the label; the others write each at once.
            EXPECT_LE(sends.size(), 1u);
            std::string joined;
            for (const std::string& piece : device.connection().writes()) joined += piece;
            EXPECT_EQ(sends.empty() ? std::string() : sends[0], joined);
        }
    }
}

}  // namespace
