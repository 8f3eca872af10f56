"""Fixtures of the Python package's tests: the simulator on a loopback
address of this run's own, and a folder per test.

The CTest run sets LPSDK_LIBRARY (the built library), LPSDK_SIM (the
simulator) and LPSDK_SOURCE (the source tree); the package is imported from
the source tree's python/ folder."""

import os
import subprocess
import sys
from pathlib import Path

import pytest

SOURCE = Path(os.environ.get("LPSDK_SOURCE", Path(__file__).resolve().parents[2]))
sys.path.insert(0, str(SOURCE / "python"))


def loopback(n: int) -> str:
    """127.X.Y.n with X.Y from the process id: parallel runs never meet."""
    pid = os.getpid()
    return f"127.{(pid >> 8) & 0xFF}.{pid & 0xFF}.{n}"


class Simulator:
    def __init__(self, language: str, address: str, *options: str):
        executable = os.environ.get("LPSDK_SIM")
        if not executable:
            pytest.skip("LPSDK_SIM (the lpsdk-sim program) is not set")
        self.address = address
        self.process = subprocess.Popen(
            [executable, "--language", language, "--address", address, "--port", "9100", *options],
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            text=True,
        )
        first = self.process.stdout.readline()
        if "listening on" not in first:
            self.stop()
            raise RuntimeError(f"lpsdk-sim did not start: {first!r}")

    def command(self, line: str) -> str:
        """A control command on the simulator's standard input; its answer line."""
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        while True:
            answer = self.process.stdout.readline()
            if answer.startswith(("ok", "error")) or not answer:
                return answer.strip()

    def stop(self) -> None:
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


@pytest.fixture
def simulator(request):
    """A VEXZ simulator on this test's own loopback address."""
    started = []

    def start(language: str = "vexz", n: int = 1, *options: str) -> Simulator:
        sim = Simulator(language, loopback(n), *options)
        started.append(sim)
        return sim

    yield start
    for sim in started:
        sim.stop()


@pytest.fixture
def folder(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    return tmp_path
