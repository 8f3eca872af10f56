"""The Printer class, the errors and the records."""

import ctypes
import dataclasses
import os
from typing import Callable, List, Optional, Tuple, Union

from . import _native
from .enums import (
    Binarization,
    BarcodeType,
    Info,
    Language,
    LogLevel,
    PaperMode,
    PortType,
    PrintDirection,
    PrintMethod,
    PrintMode,
    Rotation,
)

PathLike = Union[str, "os.PathLike[str]"]
Text = Union[str, bytes]


class LabelPrinterError(Exception):
    """A call that did not succeed: its result code, the sentence for people
    (lpsdk_LastError) and the library's internal detail (lpsdk_LastErrorDetail)."""

    def __init__(self, code: int, sentence: str, detail: str = ""):
        super().__init__(sentence)
        self.code = code
        self.sentence = sentence
        self.detail = detail

    def __repr__(self) -> str:
        return f"LabelPrinterError(code={self.code}, sentence={self.sentence!r})"


def _text(value: Optional[bytes]) -> str:
    return value.decode("utf-8", "replace") if value else ""


def _check(code: int) -> None:
    if code == 0:
        return
    lib = _native.lib()
    sentence = _text(lib.lpsdk_LastError()) or _text(lib.lpsdk_ResultText(code))
    raise LabelPrinterError(code, sentence, _text(lib.lpsdk_LastErrorDetail()))


def _bytes(value: Text) -> bytes:
    return value.encode("utf-8") if isinstance(value, str) else bytes(value)


def _path(value: PathLike) -> bytes:
    return os.fsencode(os.fspath(value))


@dataclasses.dataclass(frozen=True)
class PrinterStatus:
    is_ready_to_print: bool
    is_paused: bool
    is_paper_out: bool
    is_paper_near_out: bool
    is_head_too_hot: bool
    is_head_opened: bool
    is_receive_buffer_full: bool
    is_ribbon_out: bool
    is_ribbon_near_out: bool
    is_cutter_error: bool
    is_printer_busy: bool
    has_other_error: bool


@dataclasses.dataclass
class PrintParams:
    """The printer's settings; 0 in a field given to set_print_params leaves it unchanged."""

    print_speed: int = 0
    print_density: int = 0
    paper_mode: int = 0
    resolution: int = 0
    sensor_mode: int = 0
    label_length: int = 0
    tear_offset: int = 0
    print_mode: int = 0
    print_method: int = 0
    vertical_offset: int = 0
    horizontal_offset: int = 0
    print_direction: int = 0


@dataclasses.dataclass(frozen=True)
class Timeouts:
    """Milliseconds."""

    read: int
    write: int
    wait_after_read: int = 0
    wait_after_write: int = 0


@dataclasses.dataclass(frozen=True)
class PreviewReport:
    labels: int
    pages: int
    unknown_commands: int
    first_unknown: str
    message: str


def _report(record: _native.PreviewReportRecord) -> PreviewReport:
    return PreviewReport(
        record.labels,
        record.pages,
        record.unknown_commands,
        _text(record.first_unknown),
        _text(record.message),
    )


def _new_report() -> _native.PreviewReportRecord:
    record = _native.PreviewReportRecord()
    record.size = ctypes.sizeof(record)
    return record


def preview(
    language: Language,
    png_path: PathLike,
    data: Optional[Text] = None,
    file: Optional[PathLike] = None,
    dpi: int = 203,
) -> PreviewReport:
    """Draws every label of a command stream (`data`) or a command file
    (`file`) into PNG files: the first into png_path, label k into the same
    name with "-k" before the extension."""
    if (data is None) == (file is None):
        raise ValueError("preview needs either data or file")
    lib = _native.lib()
    report = _new_report()
    if data is not None:
        raw = _bytes(data)
        code = lib.lpsdk_PreviewData(
            int(language), raw, len(raw), dpi, _path(png_path), ctypes.byref(report)
        )
    else:
        code = lib.lpsdk_PreviewFile(
            int(language), _path(file), dpi, _path(png_path), ctypes.byref(report)
        )
    _check(code)
    return _report(report)


def version() -> str:
    """The SDK's version text ("2.3.2.1")."""
    buffer = ctypes.create_string_buffer(16)
    _check(_native.lib().GetSDKVersion(buffer))
    return _text(buffer.value)


def set_log_level(level: LogLevel) -> None:
    """The least severe records written; LogLevel.OFF turns logging off."""
    _check(_native.lib().lpsdk_SetLogLevel(int(level)))


_log_callback = None  # kept alive while the library may call it


def set_log_callback(callback: Optional[Callable[[LogLevel, str], None]]) -> None:
    """Calls callback(level, text) for every record, on the logging thread; None removes it."""
    global _log_callback
    if callback is None:
        _check(_native.lib().lpsdk_SetLogCallback(ctypes.cast(None, _native.LOG_CALLBACK), None))
        _log_callback = None
        return

    def forward(severity, text, _user):
        try:
            callback(LogLevel(severity), _text(text))
        except Exception:  # an exception must not cross into the library
            pass

    wrapped = _native.LOG_CALLBACK(forward)
    _check(_native.lib().lpsdk_SetLogCallback(wrapped, None))
    _log_callback = wrapped


class Printer:
    """One connection to a printer. Use it as a context manager:

    with Printer.connect(PortType.NETWORK, "192.168.1.20", Language.VEXZ) as p:
        p.set_label_size(400, 240)
        p.print_text(20, 20, "HELLO")
        p.print_label()

    Every method raises LabelPrinterError when the library refuses the call;
    the label methods return the printer, so that they chain."""

    def __init__(self, handle: int, language: Language):
        self._handle: Optional[int] = handle
        self.language = Language(language)

    @classmethod
    def connect(cls, port_type: PortType, port_info: Text, language: Language) -> "Printer":
        """Opens the port: an address for NETWORK (TCP port 9100), an output
        path (and "|input path" for replies) for FILE, a device for SERIAL."""
        handle = ctypes.c_void_p()
        _check(
            _native.lib().ConnectPrinter(
                int(port_type), _bytes(port_info), int(language), ctypes.byref(handle)
            )
        )
        return cls(handle.value, language)

    def close(self) -> None:
        """Disconnects; a second close does nothing."""
        handle, self._handle = self._handle, None
        if handle is not None:
            _check(_native.lib().DisconnectPrinter(handle))

    @property
    def closed(self) -> bool:
        return self._handle is None

    def __enter__(self) -> "Printer":
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    def __del__(self):
        try:
            self.close()
        except Exception:
            pass

    def _call(self, name: str, *args) -> "Printer":
        _check(getattr(_native.lib(), name)(self._live(), *args))
        return self

    def _live(self) -> int:
        if self._handle is None:
            raise LabelPrinterError(13, "the printer is closed (connect again)")
        return self._handle

    # ---- raw port -------------------------------------------------------
    def write(self, data: Text) -> int:
        raw = _bytes(data)
        count = ctypes.c_int(len(raw))
        _check(_native.lib().WritePort(self._live(), raw, ctypes.byref(count)))
        return count.value

    def read(self, capacity: int = 4096) -> bytes:
        buffer = ctypes.create_string_buffer(capacity)
        count = ctypes.c_int(capacity)
        _check(_native.lib().ReadPort(self._live(), buffer, ctypes.byref(count)))
        return buffer.raw[: count.value]

    def set_timeouts(self, timeouts: Timeouts) -> "Printer":
        record = _native.TimeoutParams(
            timeouts.read, timeouts.write, timeouts.wait_after_read, timeouts.wait_after_write
        )
        return self._call("SetPortTimeout", ctypes.byref(record))

    def timeouts(self) -> Timeouts:
        record = _native.TimeoutParams()
        self._call("GetPortTimeout", ctypes.byref(record))
        return Timeouts(
            record.read_timeout,
            record.write_timeout,
            record.wait_time_after_read,
            record.wait_time_after_write,
        )

    # ---- label composition ----------------------------------------------
    def set_label_size(self, width: int, height: int) -> "Printer":
        return self._call("SetLabelSize", width, height)

    def set_column(self, count: int, space: int) -> "Printer":
        return self._call("SetColumn", count, space)

    def print_text(
        self,
        x: int,
        y: int,
        text: Text,
        font: Text = "0",
        rotation: Rotation = Rotation.R0,
        width: int = 30,
        height: int = 30,
        style: int = 0,
    ) -> "Printer":
        return self._call(
            "PrintText", x, y, _bytes(font), _bytes(text), int(rotation), width, height, style
        )

    def print_truetype_text(
        self,
        x: int,
        y: int,
        text: Text,
        font: Text,
        width: int = 30,
        height: int = 30,
        rotation: Rotation = Rotation.R0,
        style: int = 0,
    ) -> "Printer":
        return self._call(
            "PrintTrueTypeText", x, y, _bytes(font), width, height, _bytes(text), int(rotation), style
        )

    def print_barcode_1d(
        self,
        x: int,
        y: int,
        content: Text,
        barcode_type: BarcodeType = BarcodeType.CODE128,
        rotation: Rotation = Rotation.R0,
        height: int = 80,
        human_readable: bool = True,
        narrow: int = 2,
        wide: int = 5,
    ) -> "Printer":
        return self._call(
            "PrintBarcode1D",
            x,
            y,
            int(barcode_type),
            int(rotation),
            _bytes(content),
            height,
            1 if human_readable else 0,
            narrow,
            wide,
        )

    def print_barcode_pdf417(
        self,
        x: int,
        y: int,
        content: Text,
        rotation: Rotation = Rotation.R0,
        security_level: int = 2,
        module_width: int = 3,
        module_height: int = 9,
        rows: int = 0,
        columns: int = 0,
    ) -> "Printer":
        raw = _bytes(content)
        return self._call(
            "PrintBarcodePDF417",
            x,
            y,
            int(rotation),
            raw,
            len(raw),
            security_level,
            module_width,
            module_height,
            rows,
            columns,
        )

    def print_barcode_qr(
        self,
        x: int,
        y: int,
        content: Text,
        rotation: Rotation = Rotation.R0,
        error_correction: str = "M",
        cell_width: int = 5,
        model: int = 2,
    ) -> "Printer":
        raw = _bytes(content)
        return self._call(
            "PrintBarcodeQR",
            x,
            y,
            int(rotation),
            raw,
            len(raw),
            error_correction.encode("ascii"),
            cell_width,
            model,
        )

    def print_barcode_maxicode(self, x: int, y: int, content: Text, mode: int = 2) -> "Printer":
        raw = _bytes(content)
        return self._call("PrintBarcodeMaxicode", x, y, raw, len(raw), mode)

    def print_barcode_datamatrix(
        self,
        x: int,
        y: int,
        content: Text,
        rotation: Rotation = Rotation.R0,
        rows: int = 0,
        columns: int = 0,
        module_size: int = 5,
    ) -> "Printer":
        raw = _bytes(content)
        return self._call(
            "PrintBarcodeDatamatrix", x, y, int(rotation), raw, len(raw), rows, columns, module_size
        )

    def print_image_file(self, x: int, y: int, path: PathLike) -> "Printer":
        return self._call("PrintImageFile", x, y, _path(path))

    def print_image_data(self, x: int, y: int, data: bytes) -> "Printer":
        return self._call("PrintImageData", x, y, bytes(data), len(data))

    def print_stored_image(self, x: int, y: int, name: Text) -> "Printer":
        return self._call("PrintStoredImage", x, y, _bytes(name))

    def print_rectangle(self, x: int, y: int, width: int, height: int, thickness: int = 2):
        return self._call("PrintRectangle", x, y, width, height, thickness)

    def print_line(self, x1: int, y1: int, x2: int, y2: int, thickness: int = 2) -> "Printer":
        return self._call("PrintLine", x1, y1, x2, y2, thickness)

    def print_ellipse(self, x: int, y: int, radius_h: int, radius_v: int, thickness: int = 2):
        return self._call("lpsdk_PrintEllipse", x, y, radius_h, radius_v, thickness)

    def print_triangle(
        self, x1: int, y1: int, x2: int, y2: int, x3: int, y3: int, thickness: int = 2
    ) -> "Printer":
        return self._call("lpsdk_PrintTriangle", x1, y1, x2, y2, x3, y3, thickness)

    def set_codepage(self, codepage: int) -> "Printer":
        return self._call("SetPrinterCodepage", int(codepage))

    def set_english_font(self, name: Text, vertical_offset: int = 0) -> "Printer":
        return self._call("SetEnglishFontName", _bytes(name), vertical_offset)

    def set_image_binarization(
        self, method: Binarization = Binarization.OTSU, threshold: int = 128
    ) -> "Printer":
        return self._call("SetImageBinaryMethod", int(method), threshold)

    def download_image(
        self,
        path: PathLike,
        name: Text,
        method: Binarization = Binarization.OTSU,
        threshold: int = 128,
    ) -> "Printer":
        return self._call("DownloadImage", _path(path), _bytes(name), int(method), threshold)

    def download_image_file(self, path: PathLike, name: Text) -> "Printer":
        return self._call("DownloadImageFile", _path(path), _bytes(name))

    # ---- control ---------------------------------------------------------
    def print_label(self, labels: int = 1, copies: int = 1) -> "Printer":
        return self._call("PrintLabel", labels, copies)

    def feed_label(self) -> "Printer":
        return self._call("FeedLabel")

    def calibrate_label(self) -> "Printer":
        return self._call("CalibrateLabel")

    def print_self_test(self) -> "Printer":
        return self._call("PrintSelfCheckingPage")

    def cut_paper(self) -> "Printer":
        return self._call("lpsdk_CutPaper")

    def reboot(self) -> "Printer":
        return self._call("lpsdk_RebootPrinter")

    def delete_file(self, name: Text) -> "Printer":
        return self._call("lpsdk_DeletePrinterFile", _bytes(name))

    def format_flash(self) -> "Printer":
        return self._call("lpsdk_FormatPrinterFlash")

    # ---- settings ----------------------------------------------------------
    def set_print_speed(self, speed: int) -> "Printer":
        return self._call("SetPrintSpeed", speed)

    def set_print_density(self, density: int) -> "Printer":
        return self._call("SetPrintDensity", density)

    def set_paper_mode(self, mode: PaperMode) -> "Printer":
        return self._call("SetPaperMode", int(mode))

    def set_tear_offset(self, offset: int) -> "Printer":
        return self._call("SetTearOffset", offset)

    def set_print_mode(self, mode: PrintMode, distance: int = 0) -> "Printer":
        return self._call("SetPrintMode", int(mode), distance)

    def set_print_method(self, method: PrintMethod) -> "Printer":
        return self._call("SetPrintMethod", int(method))

    def set_label_offset(self, horizontal: int, vertical: int) -> "Printer":
        return self._call("SetLabelOffset", horizontal, vertical)

    def set_print_direction(self, direction: PrintDirection) -> "Printer":
        return self._call("SetPrintDirection", int(direction))

    def print_params(self) -> PrintParams:
        record = _native.PrintParamsRecord()
        self._call("lpsdk_GetPrintParams", ctypes.byref(record))
        return PrintParams(*(getattr(record, name) for name in _native.PRINT_PARAM_FIELDS))

    def set_print_params(self, params: PrintParams) -> "Printer":
        record = _native.PrintParamsRecord(
            0, *(getattr(params, name) for name in _native.PRINT_PARAM_FIELDS)
        )
        return self._call("lpsdk_SetPrintParams", ctypes.byref(record))

    # ---- queries -------------------------------------------------------------
    def status(self) -> PrinterStatus:
        record = _native.PrinterStatusRecord()
        record.size = ctypes.sizeof(record)
        self._call("GetPrinterStatus", ctypes.byref(record))
        return PrinterStatus(
            *(bool(getattr(record, f.name)) for f in dataclasses.fields(PrinterStatus))
        )

    def info(self, what: Info) -> str:
        buffer = ctypes.create_string_buffer(128)
        self._call("GetPrinterInfo", int(what), buffer)
        return _text(buffer.value)

    def _names(self, function: str) -> List[str]:
        size, count = ctypes.c_int(0), ctypes.c_int(0)
        self._call(function, None, ctypes.byref(size), ctypes.byref(count))
        buffer = ctypes.create_string_buffer(max(size.value, 1))
        size.value = len(buffer)
        self._call(function, buffer, ctypes.byref(size), ctypes.byref(count))
        return [name for name in _text(buffer.value).split("@") if name]

    def format_files(self) -> List[str]:
        return self._names("lpsdk_GetFormatFileNameList")

    def image_files(self) -> List[str]:
        return self._names("lpsdk_GetImageFileNameList")

    def font_files(self) -> List[str]:
        return self._names("lpsdk_GetFontFileNameList")

    def format_file_content(self, name: Text) -> bytes:
        size = ctypes.c_int(0)
        self._call("lpsdk_GetFormatFileContent", _bytes(name), None, ctypes.byref(size))
        buffer = ctypes.create_string_buffer(max(size.value, 1))
        size.value = len(buffer)
        self._call("lpsdk_GetFormatFileContent", _bytes(name), buffer, ctypes.byref(size))
        return buffer.raw[: size.value]

    def remaining_memory(self) -> Tuple[int, int]:
        first, second = ctypes.c_int(0), ctypes.c_int(0)
        self._call("lpsdk_GetRemainingMemory", ctypes.byref(first), ctypes.byref(second))
        return first.value, second.value

    # ---- preview ---------------------------------------------------------------
    def preview(self, png_path: PathLike, dpi: int = 203) -> PreviewReport:
        """Draws what a file trace holds so far (the label being composed too)."""
        report = _new_report()
        self._call("lpsdk_PreviewTrace", dpi, _path(png_path), ctypes.byref(report))
        return _report(report)
