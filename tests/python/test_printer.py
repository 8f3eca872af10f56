"""The labelprinter package against lpsdk-sim over TCP on loopback and the
file trace: every method once, the errors of the common failures with their
sentences, logging, and the library's discovery."""

import os
import struct
import subprocess
import sys
import zlib

import pytest

import labelprinter as lp
from labelprinter import _native


def png(width: int = 8, height: int = 8) -> bytes:
    """A small black-and-white PNG file."""

    def chunk(kind: bytes, data: bytes) -> bytes:
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    rows = b"".join(b"\x00" + bytes(((x + y) % 2) * 255 for x in range(width)) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(rows))
        + chunk(b"IEND", b"")
    )


def test_every_method_against_the_simulator(simulator, folder):
    sim = simulator("vexz", 1)
    (folder / "logo.png").write_bytes(png())
    with lp.Printer.connect(lp.PortType.NETWORK, sim.address, lp.Language.VEXZ) as p:
        p.set_timeouts(lp.Timeouts(read=1500, write=2500))
        assert p.timeouts() == lp.Timeouts(1500, 2500, 0, 0)
        # The label methods chain.
        assert (
            p.set_label_size(400, 300)
            .set_column(1, 0)
            .print_text(10, 10, "HELLO")
            .print_barcode_1d(10, 90, "12345678", lp.BarcodeType.CODE128, height=40)
            .print_barcode_pdf417(10, 140, "pdf417 text")
            .print_barcode_qr(200, 10, "https://example.invalid/q")
            .print_barcode_maxicode(200, 150, "maxicode")
            .print_barcode_datamatrix(300, 10, "dm")
            .print_image_file(300, 100, "logo.png")
            .print_image_data(300, 150, png())
            .print_rectangle(5, 5, 390, 290, thickness=2)
            .print_line(5, 250, 390, 250)
            .print_ellipse(100, 200, 20, 10)
            .print_triangle(150, 200, 170, 230, 130, 230)
            .set_codepage(lp.Codepage.UTF8)
            .set_image_binarization(lp.Binarization.THRESHOLD, 100)
            .print_label(1, 2)
        ) is p
        # What VEXZ lacks says so.
        assert raises(lambda: p.print_truetype_text(10, 50, "TrueType", "DejaVuSans.ttf")).code == 11
        assert raises(lambda: p.set_english_font("0")).sentence == (
            "VEXZ printers do not support SetEnglishFontName (the language has no such command)"
        )
        p.download_image("logo.png", "R:LOGO.GRF", lp.Binarization.DITHER)
        p.download_image_file("logo.png", "E:PIC.BMP")
        p.print_stored_image(10, 10, "R:LOGO.GRF")
        p.write(b"^XA^DFR:SHIP.VXZ^FS^FO10,10^A0N,30,30^FN1^FS^XZ\r\n")
        p.status()  # the simulator has taken what came before
        assert p.image_files() == ["R:LOGO.GRF", "E:PIC.BMP"]
        assert p.format_files() == ["R:SHIP"]
        assert p.font_files() == []
        assert p.format_file_content("R:SHIP") == b"^XA^DFR:SHIP.VXZ^FS^FO10,10^A0N,30,30^FN1^FS^XZ"
        first, second = p.remaining_memory()
        assert first > 0 and second > 0
        p.delete_file("R:LOGO.GRF")
        assert p.image_files() == ["E:PIC.BMP"]

        status = p.status()
        assert isinstance(status, lp.PrinterStatus) and status.is_ready_to_print
        assert not status.is_paper_out
        assert [p.info(i) for i in lp.Info] == ["V2.3.2.1", "LPSDK-SIM", "SIM 1.0", "SIM0000001"]

        p.set_print_speed(4).set_print_density(20).set_paper_mode(lp.PaperMode.GAP)
        p.set_tear_offset(10).set_print_mode(lp.PrintMode.TEAR_OFF).set_print_method(
            lp.PrintMethod.DIRECT_THERMAL
        )
        p.set_label_offset(5, 5).set_print_direction(lp.PrintDirection.NORMAL)
        params = p.print_params()
        assert isinstance(params, lp.PrintParams) and params.print_speed == 4
        p.set_print_params(lp.PrintParams(print_density=15))
        assert p.print_params().print_density == 15
        p.feed_label().calibrate_label().print_self_test().cut_paper()
        p.format_flash()  # the E: drive
        assert p.image_files() == []
        p.reboot()
    assert p.closed
    p.close()  # a second close does nothing


def test_raw_port_and_the_file_trace_preview(folder):
    with lp.Printer.connect(lp.PortType.FILE, "label.prn|reply.bin", lp.Language.VEXZ) as p:
        assert p.write(b"^XA") == 3
        p.set_label_size(200, 100).print_rectangle(10, 10, 50, 30, thickness=2).print_label()
        report = p.preview("trace.png")
    assert report.labels == 1 and report.pages == 1 and report.message == ""
    assert (folder / "trace.png").read_bytes().startswith(b"\x89PNG")
    (folder / "reply.bin").write_bytes(b"canned")
    with lp.Printer.connect(lp.PortType.FILE, "label.prn|reply.bin", lp.Language.VEXZ) as p:
        assert p.read(64) == b"canned"

    stream = b"^XA^PW200^LL100^FO10,10^GB50,30,2^FS^XZ^XA^FO0,0^GB5,5,1^FS^XZ"
    report = lp.preview(lp.Language.VEXZ, "data.png", data=stream)
    assert (report.labels, report.pages) == (2, 2)
    assert (folder / "data-2.png").exists()
    (folder / "stream.prn").write_bytes(stream)
    assert lp.preview(lp.Language.VEXZ, "file.png", file="stream.prn", dpi=300).pages == 2
    with pytest.raises(ValueError):
        lp.preview(lp.Language.VEXZ, "none.png")


def raises(call):
    with pytest.raises(lp.LabelPrinterError) as caught:
        call()
    return caught.value


def test_common_failures_raise_with_their_sentence(simulator, folder):
    sim = simulator("vexz", 2)
    refused = raises(lambda: lp.Printer.connect(lp.PortType.NETWORK, "127.0.0.9", lp.Language.VEXZ))
    assert refused.code == 1
    assert refused.sentence == (
        "cannot connect to 127.0.0.9:9100: connection refused (is the printer on and listening?)"
    )
    assert str(refused) == refused.sentence
    assert "Connection refused" in refused.detail

    with lp.Printer.connect(lp.PortType.NETWORK, sim.address, lp.Language.VEXZ) as p:
        p.set_timeouts(lp.Timeouts(read=300, write=2000))
        assert sim.command("no-reply").startswith("ok")
        silent = raises(p.status)
        assert silent.code == 3
        assert silent.sentence == (
            "the printer did not answer the status request within 300 ms "
            "(is it switched on, connected and not busy?)"
        )
        assert sim.command("drop-mid-reply").startswith("ok")
        cut = raises(p.status)
        assert cut.code == 3
        assert cut.sentence == "the printer closed the connection before its reply was complete"

    with lp.Printer.connect(lp.PortType.FILE, "label.prn", lp.Language.VEXZ) as p:
        too_far = raises(lambda: p.print_text(40000, 10, "X"))
        assert (too_far.code, too_far.sentence) == (2, "x 40000 is out of range (0 to 32000 dots)")
        missing = raises(lambda: p.print_image_file(0, 0, "/no/such/logo.png"))
        assert missing.code == 5
        assert missing.sentence == "cannot read the image file /no/such/logo.png: no such file or directory"

    nodir = raises(lambda: lp.Printer.connect(lp.PortType.FILE, "/no/such/dir/x.prn", lp.Language.VEXZ))
    assert (nodir.code, nodir.sentence) == (
        5,
        "cannot create the trace file /no/such/dir/x.prn: no such directory",
    )
    with lp.Printer.connect(lp.PortType.FILE, "label.prn", lp.Language.VEXT) as p:
        lacking = raises(lambda: p.set_label_offset(1, 1))
        assert lacking.code == 11
        assert lacking.sentence == (
            "VEXT printers do not support SetLabelOffset (the language has no such command)"
        )
    stale = raises(lambda: lp.Printer(0x1234, lp.Language.VEXZ).feed_label())
    assert (stale.code, stale.sentence) == (13, "no printer handle 0x1234 (already disconnected?)")
    closed = lp.Printer.connect(lp.PortType.FILE, "label.prn", lp.Language.VEXZ)
    closed.close()
    assert raises(closed.feed_label).code == 13
    full = lp.Printer.connect(lp.PortType.FILE, "/dev/full", lp.Language.VEXZ)
    full.set_label_size(100, 100)
    disk = raises(full.close)
    assert (disk.code, disk.sentence) == (3, "cannot save the trace file /dev/full: the disk is full")


def test_log_level_and_callback(folder):
    records = []
    lp.set_log_callback(lambda level, text: records.append((level, text)))
    try:
        lp.set_log_level(lp.LogLevel.INFO)
        with lp.Printer.connect(lp.PortType.FILE, "label.prn", lp.Language.VEXZ) as p:
            p.feed_label()
        assert any(level == lp.LogLevel.INFO and "FeedLabel" in text for level, text in records)
        lp.set_log_level(lp.LogLevel.ERROR)
        records.clear()
        with lp.Printer.connect(lp.PortType.FILE, "label.prn", lp.Language.VEXZ) as p:
            p.feed_label()
        assert records == []
    finally:
        lp.set_log_callback(None)
        lp.set_log_level(lp.LogLevel.OFF)
    assert lp.version() == "2.3.2.1"


def run_python(code: str, env: dict, python: str = sys.executable) -> subprocess.CompletedProcess:
    return subprocess.run([python, "-c", code], env=env, capture_output=True, text=True, timeout=120)


def test_the_library_is_found_by_variable_then_pkg_config(folder):
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    env["PYTHONPATH"] = str(_native.Path(lp.__file__).resolve().parent.parent)
    library = os.environ["LPSDK_LIBRARY"]
    probe = "import labelprinter, labelprinter._native as n; print(n.candidates()[0]); print(labelprinter.version())"

    wrong = dict(env, LPSDK_LIBRARY=str(folder / "libMissing.so"))
    failed = run_python(probe.replace("print(n.candidates()[0]); ", ""), wrong)
    assert failed.returncode != 0 and "libMissing.so" in failed.stderr
    assert "LPSDK_LIBRARY" in failed.stderr

    (folder / "LabelPrinterSDK.pc").write_text(
        f"libdir={os.path.dirname(library)}\nName: LabelPrinterSDK\nDescription: x\nVersion: 2.3.2\n"
        "Libs: -L${libdir} -lLabelPrinterSDK\n"
    )
    by_pkg_config = {k: v for k, v in env.items() if k != "LPSDK_LIBRARY"}
    by_pkg_config["PKG_CONFIG_PATH"] = str(folder)
    found = run_python(probe, by_pkg_config)
    assert found.returncode == 0, found.stderr
    beside = os.path.join(os.path.dirname(library), _native.LIBRARY_FILE)
    assert found.stdout.splitlines() == [beside, "2.3.2.1"]


def test_pip_installs_the_package_into_a_clean_virtual_environment(tmp_path):
    """pip install ./python offline (setuptools and wheel from the system),
    then the package is imported from the environment, not the source tree."""
    import shutil

    source = tmp_path / "python"
    shutil.copytree(lp_source(), source, ignore=shutil.ignore_patterns("build", "*.egg-info", "__pycache__"))
    venv = tmp_path / "venv"
    subprocess.run(
        [sys.executable, "-m", "venv", "--system-site-packages", str(venv)], check=True, timeout=300
    )
    python = str(venv / "bin" / "python")
    installed = subprocess.run(
        [python, "-m", "pip", "install", "--no-index", "--no-build-isolation", str(source)],
        capture_output=True,
        text=True,
        timeout=300,
    )
    assert installed.returncode == 0, installed.stdout + installed.stderr
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    work = tmp_path / "work"
    work.mkdir()
    code = (
        "import labelprinter as lp\n"
        "print(lp.__file__)\n"
        "with lp.Printer.connect(lp.PortType.FILE, 'a.prn', lp.Language.VEXZ) as p:\n"
        "    p.set_label_size(200, 100).print_text(10, 10, 'OK').print_label()\n"
        "print(open('a.prn').read())\n"
    )
    run = subprocess.run([python, "-c", code], cwd=work, env=env, capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    where, *trace = run.stdout.splitlines()
    assert where.startswith(str(venv)), where
    assert "^FDOK^FS" in "".join(trace)
    assert run.stderr == ""  # quiet by default


def lp_source():
    return _native.Path(lp.__file__).resolve().parent.parent
