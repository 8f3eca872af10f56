"""Every Python snippet of the README runs: the label and the status check
against the simulator (its address in place of 127.0.0.1), the refused
connection with the sentence its comment shows, and the preview."""

import os
import re
import subprocess
import sys
import time

from conftest import SOURCE


def python_blocks():
    text = (SOURCE / "README.md").read_text()
    return re.findall(r"^```python\n(.*?)^```", text, flags=re.S | re.M)


def run(code, folder):
    env = dict(os.environ, PYTHONPATH=str(SOURCE / "python"))
    return subprocess.run(
        [sys.executable, "-c", code], cwd=folder, env=env, capture_output=True, text=True, timeout=120
    )


def test_the_readme_python_snippets_run(simulator, folder):
    blocks = python_blocks()
    assert len(blocks) == 3, "the label, the error and the preview"
    label, error, picture = blocks

    sim = simulator("vexz", 21)
    done = run(label.replace('"127.0.0.1"', f'"{sim.address}"'), folder)
    assert done.returncode == 0, done.stderr
    assert done.stderr == ""
    deadline = time.monotonic() + 10
    state = sim.command("state")
    while " jobs=1 " not in state and time.monotonic() < deadline:
        time.sleep(0.05)
        state = sim.command("state")
    assert " jobs=1 labels=2 " in state, state  # one label, two copies

    refused = run(error, folder)
    assert refused.returncode == 0, refused.stderr
    shown = re.search(r"print\(error.code, error\)\s*# (.*)$", error, flags=re.M).group(1)
    assert refused.stdout.splitlines()[0] == shown
    assert "Connection refused" in refused.stdout.splitlines()[1]

    drawn = run(picture, folder)
    assert drawn.returncode == 0, drawn.stderr
    assert drawn.stdout.splitlines() == ["1 1"]
    for name in ("label.png", "again.png"):
        assert (folder / name).read_bytes().startswith(b"\x89PNG")
