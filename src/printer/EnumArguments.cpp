#include "printer/EnumArguments.h"

#include <initializer_list>

#include "log/Log.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

namespace {

bool listed(int value, std::initializer_list<int> values) {
    for (int v : values)
        if (v == value) return true;
    return false;
}

template <typename E>
E listedOrRefused(int value, std::initializer_list<int> values, bool zeroKept,
                  const char* operation, const char* argument) {
    if (listed(value, values) || (zeroKept && value == 0)) return static_cast<E>(value);
    LOGE(operation, argument, value, "is not one of its values");
    throw ExceptionSDK(INVALID_PARAMETER);
}

template <typename E>
E listedOrZero(int value, std::initializer_list<int> values, const char* operation,
               const char* argument) {
    if (listed(value, values)) return static_cast<E>(value);
    LOGE(operation, argument, value, "is not one of its values");
    return static_cast<E>(0);
}

}  // namespace

ROTATED rotatedArgument(int value, const char* operation) {
    return listedOrRefused<ROTATED>(value, {ROTATED_0, ROTATED_90, ROTATED_180, ROTATED_270}, false,
                                    operation, "rotation");
}

BARCODETYPE barcodeTypeArgument(int value, const char* operation) {
    return listedOrZero<BARCODETYPE>(
        value,
        {BARCODE_CODE128, BARCODE_CODE39, BARCODE_CODE93, BARCODE_EAN8, BARCODE_EAN13,
         BARCODE_CODABAR, BARCODE_I2OF5, BARCODE_UPCA, BARCODE_UPCE},
        operation, "barcode type");
}

PaperMode paperModeArgument(int value, const char* operation, bool zeroKept) {
    return listedOrRefused<PaperMode>(
        value, {PAPER_MODE_GAP, PAPER_MODE_CONTINUOUS, PAPER_MODE_BLACK_MARK}, zeroKept, operation,
        "paper mode");
}

PrintMode printModeArgument(int value, const char* operation, bool zeroKept) {
    return listedOrRefused<PrintMode>(
        value, {PRINT_MODE_TEAR_OFF, PRINT_MODE_PEEL_OFF, PRINT_MODE_REWIND, PRINT_MODE_CUTTER},
        zeroKept, operation, "print mode");
}

PrintMethod printMethodArgument(int value, const char* operation, bool zeroKept) {
    return listedOrRefused<PrintMethod>(
        value, {PRINT_METHOD_DIRECT_THERMAL, PRINT_METHOD_THERMAL_TRANSFER}, zeroKept, operation,
        "print method");
}

PrintDirection printDirectionArgument(int value, const char* operation, bool zeroKept) {
    return listedOrRefused<PrintDirection>(value,
                                           {PRINT_DIRECTION_NORMAL, PRINT_DIRECTION_INVERTED},
                                           zeroKept, operation, "print direction");
}

}  // namespace ORLN
