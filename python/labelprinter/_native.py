"""Finding and loading libLabelPrinterSDK.so, and the C prototypes."""

import ctypes
import os
import shutil
import subprocess
from pathlib import Path
from typing import List, Optional

LIBRARY_FILE = "libLabelPrinterSDK.so"


class TimeoutParams(ctypes.Structure):
    _fields_ = [
        ("read_timeout", ctypes.c_uint32),
        ("write_timeout", ctypes.c_uint32),
        ("wait_time_after_read", ctypes.c_uint32),
        ("wait_time_after_write", ctypes.c_uint32),
    ]


class PrinterStatusRecord(ctypes.Structure):
    _fields_ = [
        (name, ctypes.c_int32)
        for name in (
            "size",
            "reserved",
            "is_ready_to_print",
            "is_paused",
            "is_paper_out",
            "is_paper_near_out",
            "is_head_too_hot",
            "is_head_opened",
            "is_receive_buffer_full",
            "is_ribbon_out",
            "is_ribbon_near_out",
            "is_cutter_error",
            "is_printer_busy",
            "has_other_error",
        )
    ]


PRINT_PARAM_FIELDS = (
    "print_speed",
    "print_density",
    "paper_mode",
    "resolution",
    "sensor_mode",
    "label_length",
    "tear_offset",
    "print_mode",
    "print_method",
    "vertical_offset",
    "horizontal_offset",
    "print_direction",
)


class PrintParamsRecord(ctypes.Structure):
    _fields_ = [("reserved", ctypes.c_int32)] + [
        (name, ctypes.c_int32) for name in PRINT_PARAM_FIELDS
    ]


class PreviewReportRecord(ctypes.Structure):
    _fields_ = [
        ("size", ctypes.c_uint32),
        ("labels", ctypes.c_int),
        ("pages", ctypes.c_int),
        ("unknown_commands", ctypes.c_int),
        ("first_unknown", ctypes.c_char * 64),
        ("message", ctypes.c_char * 256),
    ]


LOG_CALLBACK = ctypes.CFUNCTYPE(None, ctypes.c_int, ctypes.c_char_p, ctypes.c_void_p)

_H = ctypes.c_void_p
_I = ctypes.c_int
_S = ctypes.c_char_p
_IP = ctypes.POINTER(ctypes.c_int)

# name: argument types; every function returns int unless listed in _TEXT.
_PROTOTYPES = {
    "ConnectPrinter": [_I, _S, _I, ctypes.POINTER(ctypes.c_void_p)],
    "DisconnectPrinter": [_H],
    "WritePort": [_H, _S, _IP],
    "ReadPort": [_H, ctypes.c_void_p, _IP],
    "SetPortTimeout": [_H, ctypes.POINTER(TimeoutParams)],
    "GetPortTimeout": [_H, ctypes.POINTER(TimeoutParams)],
    "GetSDKVersion": [ctypes.c_void_p],
    "SetLabelSize": [_H, _I, _I],
    "SetColumn": [_H, _I, _I],
    "PrintText": [_H, _I, _I, _S, _S, _I, _I, _I, _I],
    "PrintTrueTypeText": [_H, _I, _I, _S, _I, _I, _S, _I, _I],
    "PrintBarcode1D": [_H, _I, _I, _I, _I, _S, _I, _I, _I, _I],
    "PrintBarcodePDF417": [_H, _I, _I, _I, _S, _I, _I, _I, _I, _I, _I],
    "PrintBarcodeQR": [_H, _I, _I, _I, _S, _I, ctypes.c_char, _I, _I],
    "PrintBarcodeMaxicode": [_H, _I, _I, _S, _I, _I],
    "PrintBarcodeDatamatrix": [_H, _I, _I, _I, _S, _I, _I, _I, _I],
    "PrintImageFile": [_H, _I, _I, _S],
    "PrintImageData": [_H, _I, _I, _S, _I],
    "PrintStoredImage": [_H, _I, _I, _S],
    "PrintRectangle": [_H, _I, _I, _I, _I, _I],
    "PrintLine": [_H, _I, _I, _I, _I, _I],
    "SetPrinterCodepage": [_H, _I],
    "SetEnglishFontName": [_H, _S, _I],
    "DownloadImage": [_H, _S, _S, _I, _I],
    "DownloadImageFile": [_H, _S, _S],
    "SetImageBinaryMethod": [_H, _I, _I],
    "PrintLabel": [_H, _I, _I],
    "FeedLabel": [_H],
    "CalibrateLabel": [_H],
    "PrintSelfCheckingPage": [_H],
    "SetPrintSpeed": [_H, _I],
    "SetPrintDensity": [_H, _I],
    "SetPaperMode": [_H, _I],
    "SetTearOffset": [_H, _I],
    "SetPrintMode": [_H, _I, _I],
    "SetPrintMethod": [_H, _I],
    "SetLabelOffset": [_H, _I, _I],
    "SetPrintDirection": [_H, _I],
    "GetPrinterStatus": [_H, ctypes.POINTER(PrinterStatusRecord)],
    "GetPrinterInfo": [_H, _I, ctypes.c_void_p],
    "lpsdk_CutPaper": [_H],
    "lpsdk_RebootPrinter": [_H],
    "lpsdk_DeletePrinterFile": [_H, _S],
    "lpsdk_FormatPrinterFlash": [_H],
    "lpsdk_PrintEllipse": [_H, _I, _I, _I, _I, _I],
    "lpsdk_PrintTriangle": [_H, _I, _I, _I, _I, _I, _I, _I],
    "lpsdk_GetPrintParams": [_H, ctypes.POINTER(PrintParamsRecord)],
    "lpsdk_SetPrintParams": [_H, ctypes.POINTER(PrintParamsRecord)],
    "lpsdk_GetFormatFileNameList": [_H, ctypes.c_void_p, _IP, _IP],
    "lpsdk_GetImageFileNameList": [_H, ctypes.c_void_p, _IP, _IP],
    "lpsdk_GetFontFileNameList": [_H, ctypes.c_void_p, _IP, _IP],
    "lpsdk_GetFormatFileContent": [_H, _S, ctypes.c_void_p, _IP],
    "lpsdk_GetRemainingMemory": [_H, _IP, _IP],
    "lpsdk_ResultText": [_I],
    "lpsdk_LastError": [],
    "lpsdk_LastErrorDetail": [],
    "lpsdk_SetLogLevel": [_I],
    "lpsdk_SetLogCallback": [LOG_CALLBACK, ctypes.c_void_p],
    "lpsdk_PreviewData": [_I, _S, _I, _I, _S, ctypes.POINTER(PreviewReportRecord)],
    "lpsdk_PreviewFile": [_I, _S, _I, _S, ctypes.POINTER(PreviewReportRecord)],
    "lpsdk_PreviewTrace": [_H, _I, _S, ctypes.POINTER(PreviewReportRecord)],
}
_TEXT = {"lpsdk_ResultText", "lpsdk_LastError", "lpsdk_LastErrorDetail"}


def _source_tree_build() -> Path:
    # python/labelprinter/_native.py -> the source tree's build folder
    return Path(__file__).resolve().parent.parent.parent / "build" / LIBRARY_FILE


def _pkg_config_library() -> Optional[Path]:
    pkg_config = shutil.which("pkg-config")
    if pkg_config is None:
        return None
    try:
        libdir = subprocess.run(
            [pkg_config, "--variable=libdir", "LabelPrinterSDK"],
            capture_output=True,
            text=True,
            timeout=10,
            check=True,
        ).stdout.strip()
    except (OSError, subprocess.SubprocessError):
        return None
    return Path(libdir) / LIBRARY_FILE if libdir else None


def candidates() -> List[str]:
    """Where the library is looked for, in order."""
    found = []
    explicit = os.environ.get("LPSDK_LIBRARY")
    if explicit:
        return [explicit]  # asked for: that file and no other
    from_pkg_config = _pkg_config_library()
    if from_pkg_config is not None and from_pkg_config.exists():
        found.append(str(from_pkg_config))
    build = _source_tree_build()
    if build.exists():
        found.append(str(build))
    found.append(LIBRARY_FILE)  # the dynamic loader's own search
    return found


def load() -> ctypes.CDLL:
    errors = []
    for path in candidates():
        try:
            library = ctypes.CDLL(path)
        except OSError as error:
            errors.append(f"{path}: {error}")
            continue
        for name, argtypes in _PROTOTYPES.items():
            function = getattr(library, name)
            function.argtypes = argtypes
            function.restype = ctypes.c_char_p if name in _TEXT else ctypes.c_int
        return library
    raise OSError(
        "cannot load the label printer library (set LPSDK_LIBRARY to the path of "
        + LIBRARY_FILE
        + ", or install the SDK so that pkg-config finds LabelPrinterSDK): "
        + "; ".join(errors)
    )


_library: Optional[ctypes.CDLL] = None


def lib() -> ctypes.CDLL:
    global _library
    if _library is None:
        _library = load()
    return _library
