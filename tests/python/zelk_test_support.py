"""What the tests of the Python module share: the samples, zelk-cli, temporary folders.

ctest runs each test file with PYTHONPATH holding the built package and these variables:
ZELK_SOURCE_DIR (the repository), ZELK_CLI (the zelk-cli executable) and, for the hostile
files, ZELK_WRITE_HOSTILE_FILES (the program that writes the table of hostile files).
"""

import json
import locale
import os
import subprocess
import tempfile
import unittest
from typing import Any, Dict, List, Tuple

# The tests run in the locale their environment names, as a host script that calls
# setlocale does (scripts/test runs the suite again under de_DE.UTF-8 and tr_TR.UTF-8).
locale.setlocale(locale.LC_ALL, "")

SOURCE_DIR = os.environ.get(
    "ZELK_SOURCE_DIR", os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
)
SAMPLES = os.path.join(SOURCE_DIR, "samples")
SAMPLE1 = os.path.join(SAMPLES, "sample1.zlk")
SAMPLE2 = os.path.join(SAMPLES, "sample2.zlk")


def cli(*arguments: str) -> Tuple[int, Any]:
    """Runs zelk-cli; returns its exit status and its standard output read as JSON (None
    when it printed nothing)."""
    done = subprocess.run(
        [os.environ["ZELK_CLI"], *arguments], capture_output=True, check=False
    )
    text = done.stdout.decode("utf-8")
    return done.returncode, json.loads(text) if text.strip() else None


def without_date(result: Dict[str, Any]) -> Dict[str, Any]:
    """The object without the date the analysis window shows (today's date, which may turn
    over between two runs)."""
    copy = json.loads(json.dumps(result))
    copy.get("display", {}).pop("lblDate", None)
    return copy


class TempFolderTest(unittest.TestCase):
    """A test with a fresh temporary folder in self.folder."""

    def setUp(self) -> None:
        self._temporary = tempfile.TemporaryDirectory(prefix="zelk-python-")
        self.folder = self._temporary.name

    def tearDown(self) -> None:
        self._temporary.cleanup()

    def path(self, name: str) -> str:
        return os.path.join(self.folder, name)

    def write(self, name: str, data: bytes) -> str:
        path = self.path(name)
        with open(path, "wb") as file:
            file.write(data)
        return path


def outcome(run: Any) -> Dict[str, Any]:
    """What a run came to as zelk-cli prints it: the result object, or {"kind": "error",
    "message": ..., "cause": ...} for a zelk.Error."""
    import zelk

    try:
        return run()
    except zelk.Error as error:
        failed = {"kind": "error", "message": error.message}
        if error.cause is not None:
            failed["cause"] = error.cause
        return failed


def corpus_files() -> List[str]:
    """The seed files of the fuzz targets."""
    root = os.path.join(SOURCE_DIR, "fuzz", "corpus")
    return sorted(
        os.path.join(folder, name)
        for folder, _, names in os.walk(root)
        for name in names
    )
