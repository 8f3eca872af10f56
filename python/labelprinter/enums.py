"""The SDK's numbers as enumerations (the values are those of LabelPrinterSDK.h)."""

import enum


class Language(enum.IntEnum):
    VEXZ = 2
    VEXE = 3
    VEXC = 4
    VEXT = 5
    VEXA = 6


class PortType(enum.IntEnum):
    SERIAL = 1
    USB = 3
    NETWORK = 4
    BLUETOOTH = 7
    FILE = 8


class Rotation(enum.IntEnum):
    R0 = 0
    R90 = 90
    R180 = 180
    R270 = 270


class BarcodeType(enum.IntEnum):
    CODE128 = 1
    CODE39 = 2
    CODE93 = 3
    EAN8 = 4
    EAN13 = 5
    CODABAR = 6
    I2OF5 = 7
    UPCA = 8
    UPCE = 9


class PaperMode(enum.IntEnum):
    GAP = 1
    CONTINUOUS = 2
    BLACK_MARK = 3


class PrintMode(enum.IntEnum):
    TEAR_OFF = 1
    PEEL_OFF = 2
    REWIND = 3
    CUTTER = 4


class PrintMethod(enum.IntEnum):
    DIRECT_THERMAL = 1
    THERMAL_TRANSFER = 2


class PrintDirection(enum.IntEnum):
    NORMAL = 1
    INVERTED = 2


class Binarization(enum.IntEnum):
    """How images become black and white dots."""

    OTSU = 2
    THRESHOLD = 3
    ERROR_DIFFUSION = 4
    DITHER = 5


class Codepage(enum.IntEnum):
    DEFAULT = -65281
    UTF8 = -65282
    FURTHER_2 = -65283
    FURTHER_1 = -65284
    CP850 = -65285
    WIN1250 = -65286
    WIN1251 = -65287
    WIN1252 = -65288
    WIN1253 = -65289
    WIN1254 = -65290
    WIN1255 = -65291


class Info(enum.IntEnum):
    """What GetPrinterInfo reads."""

    SDK_VERSION = 0
    NAME = 1
    FIRMWARE = 2
    SERIAL_NUMBER = 3


class LogLevel(enum.IntEnum):
    OFF = 0
    FATAL = 1
    ERROR = 2
    WARNING = 3
    INFO = 4
    DEBUG = 5
    VERBOSE = 6
