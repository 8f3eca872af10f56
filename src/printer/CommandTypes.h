// Enumerations and records shared by the facades, the command generators and
// the C interface. The public ones come from LabelPrinterSDK.h.
#pragma once

#include <cstdint>

#include "LabelPrinterSDK.h"

namespace ORLN {

using ::BARCODETYPE;
using ::PaperMode;
using ::PrintDirection;
using ::PrinterLanguage;
using ::PrinterStatus;
using ::PrintMethod;
using ::PrintMode;
using ::ROTATED;
using ::SensorMode;

// Result of most generator operations. Port failures are thrown, never returned.
enum CommandErrorCode : int {
    COMMAND_SUCCESS = 0,        // written, or deliberately nothing to write
    COMMAND_NOT_SUPPORTED = 2,  // the language has no such command; nothing written
    COMMAND_INVALID_VALUE = 3,  // an argument the language refuses; nothing written
};

// No language acts on these two; they exist for the interface only.
enum MeasuringUnit : int {};
enum Data_Status : int {};

// Kind of line while a directory listing is parsed.
enum Data_Mode : int {
    DATA_MODE_FIRST_NUMBER = 0,
    DATA_MODE_SECOND_NUMBER = 1,
    DATA_MODE_FILE_ENTRY = 2,
    DATA_MODE_SKIP = 3,
};

// Reserved code page selectors (any other value is language-specific).
enum CodePageSelector : int {
    CODEPAGE_DEFAULT = LPSDK_CODEPAGE_DEFAULT,
    CODEPAGE_UTF8 = LPSDK_CODEPAGE_UTF8,
    CODEPAGE_FURTHER_2 = LPSDK_CODEPAGE_FURTHER_2,
    CODEPAGE_FURTHER_1 = LPSDK_CODEPAGE_FURTHER_1,
    CODEPAGE_850 = LPSDK_CODEPAGE_850,
    CODEPAGE_WIN1250 = LPSDK_CODEPAGE_WIN1250,
    CODEPAGE_WIN1251 = LPSDK_CODEPAGE_WIN1251,
    CODEPAGE_WIN1252 = LPSDK_CODEPAGE_WIN1252,
    CODEPAGE_WIN1253 = LPSDK_CODEPAGE_WIN1253,
    CODEPAGE_WIN1254 = LPSDK_CODEPAGE_WIN1254,
    CODEPAGE_WIN1255 = LPSDK_CODEPAGE_WIN1255,
    CODEPAGE_RESERVED = LPSDK_CODEPAGE_RESERVED,
};

// The settings a printer reports, read back by the generator and by the query
// facade under the same names (the horizontal offset is spelt differently on
// the two, so each declares it itself).
#define LPSDK_REPORTED_SETTINGS(VIRTUAL, OVERRIDE) \
    VIRTUAL int getPrintSpeed() OVERRIDE;          \
    VIRTUAL int getPrintDensity() OVERRIDE;        \
    VIRTUAL PaperMode getPaperMode() OVERRIDE;     \
    VIRTUAL int getResolution() OVERRIDE;          \
    VIRTUAL SensorMode getSensorMode() OVERRIDE;   \
    VIRTUAL int getLabellength() OVERRIDE;         \
    VIRTUAL int getTearOffset() OVERRIDE;          \
    VIRTUAL PrintMode getPrintMode() OVERRIDE;     \
    VIRTUAL PrintMethod getPrintMethod() OVERRIDE; \
    VIRTUAL int getPrintVerticalOffset() OVERRIDE; \
    VIRTUAL PrintDirection getPrintDirection() OVERRIDE;

struct CLOCK {
    int32_t month;
    int32_t day;
    int32_t year;
    int32_t hour;
    int32_t minute;
    int32_t second;
};

constexpr unsigned kFileNameSize = 260;

// One name of a file list; a list of n names is n * 260 bytes.
struct tagFileNameANSII {
    char fileName[kFileNameSize];
};
struct tagFileName {
    char fileName[kFileNameSize];
};

constexpr unsigned kFormatKeySize = 10;
constexpr unsigned kFormatValueSize = 4032;

// One field value of a stored format; packed, 4042 bytes per record.
#pragma pack(push, 1)
struct tagFormatKeyValueANSII {
    char key[kFormatKeySize];
    char value[kFormatValueSize];
};
struct tagFormatKeyValue {
    char key[kFormatKeySize];
    char value[kFormatValueSize];
};
#pragma pack(pop)
static_assert(sizeof(tagFormatKeyValue) == 4042, "format records are packed");

// Result of parsing a printer's directory listing; at most 100 names are kept.
constexpr unsigned kFilesDataMaxNames = 100;
struct FILES_DATA {
    int32_t firstNumber;
    int32_t secondNumber;
    char names[kFilesDataMaxNames][kFileNameSize];
    uint32_t count;
};

// Settings record of PrinterQuery::getPrinterSetting; size is 696.
struct tagPrinterSetting {
    uint32_t size;
    char printerName[260];
    uint32_t printSpeed;
    uint32_t printDensity;
    uint32_t paperMode;
    uint32_t resolution;
    uint32_t sensorMode;
    uint32_t labelLength;
    char firmwareVersion[128];
    char serialNumber[128];
    char sdkVersion[128];
    int32_t tearOffset;
    uint32_t printMode;
    uint32_t printMethod;
    int32_t verticalOffset;
    int32_t horizontalOffset;
    uint32_t printDirection;
};
static_assert(sizeof(tagPrinterSetting) == 696, "settings record is 696 bytes");
static_assert(sizeof(PrinterStatus) == 56, "status record is 56 bytes");

}  // namespace ORLN
