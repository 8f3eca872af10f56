"""Label printers from Python: ctypes over libLabelPrinterSDK.so.

    from labelprinter import Printer, PortType, Language

    with Printer.connect(PortType.FILE, "label.prn", Language.VEXZ) as p:
        p.set_label_size(400, 240).print_text(20, 20, "HELLO").print_label()
"""

import enum as _enum
import types as _types

from . import enums as _enums
from .printer import (
    LabelPrinterError,
    PreviewReport,
    PrinterStatus,
    PrintParams,
    Printer,
    Timeouts,
    preview,
    set_log_callback,
    set_log_level,
    version,
)

# Every enumeration of the enums module, by its own name.
globals().update(
    {name: value for name, value in vars(_enums).items() if isinstance(value, _enum.EnumMeta)}
)

__all__ = sorted(
    name
    for name, value in globals().items()
    if not name.startswith("_") and not isinstance(value, _types.ModuleType)
)
