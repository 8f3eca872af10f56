/*
 * Checks integers from callers against the enumerators of one enumeration and hands back the
 * matching enumerator, or 0 with a warning. The public functions differ in the list they pass and
 * in the argument name for the log; listedOrZero does the work for all of them. None of them
 * throws on an unknown number, so a caller that must refuse it has to test for 0.
 */
#include "languages/EnumArguments.h"

#include <initializer_list>

#include "log/Log.h"

namespace ORLN {

namespace {

// C++ cannot walk through the values of an enumeration, so the caller spells them out in `listed`.
// A new enumerator must join its list below, or it is taken as 0 here.
template <typename E>
E listedOrZero(int value, std::initializer_list<int> listed, const char* operation,
               const char* argument) {
    // The comparison is made on plain integers, so the cast is reached only with a listed value.
    for (int v : listed)
        if (v == value) return static_cast<E>(value);
    LOGW(operation, argument, value, "is not a known value, taken as 0");
    return static_cast<E>(0);
}

}  // namespace

ROTATED rotatedArgument(int value, const char* operation) {
    return listedOrZero<ROTATED>(value, {ROTATED_0, ROTATED_90, ROTATED_180, ROTATED_270},
                                 operation, "rotation");
}

BARCODETYPE barcodeTypeArgument(int value, const char* operation) {
    return listedOrZero<BARCODETYPE>(
        value,
        {BARCODE_CODE128, BARCODE_CODE39, BARCODE_CODE93, BARCODE_EAN8, BARCODE_EAN13,
         BARCODE_CODABAR, BARCODE_I2OF5, BARCODE_UPCA, BARCODE_UPCE},
        operation, "barcode type");
}

PaperMode paperModeArgument(int value, const char* operation) {
    return listedOrZero<PaperMode>(value,
                                   {PAPER_MODE_GAP, PAPER_MODE_CONTINUOUS, PAPER_MODE_BLACK_MARK},
                                   operation, "paper mode");
}

PrintMode printModeArgument(int value, const char* operation) {
    return listedOrZero<PrintMode>(
        value, {PRINT_MODE_TEAR_OFF, PRINT_MODE_PEEL_OFF, PRINT_MODE_REWIND, PRINT_MODE_CUTTER},
        operation, "print mode");
}

PrintMethod printMethodArgument(int value, const char* operation) {
    return listedOrZero<PrintMethod>(value,
                                     {PRINT_METHOD_DIRECT_THERMAL, PRINT_METHOD_THERMAL_TRANSFER},
                                     operation, "print method");
}

PrintDirection printDirectionArgument(int value, const char* operation) {
    return listedOrZero<PrintDirection>(value, {PRINT_DIRECTION_NORMAL, PRINT_DIRECTION_INVERTED},
                                        operation, "print direction");
}

PrinterLanguage languageArgument(int value, const char* operation) {
    return listedOrZero<PrinterLanguage>(
        value, {LANGUAGE_VEXZ, LANGUAGE_VEXE, LANGUAGE_VEXC, LANGUAGE_VEXT, LANGUAGE_VEXA},
        operation, "language");
}

}  // namespace ORLN
