"""A host script's locale changes no number, text or file of the module."""

import locale
import os
import subprocess
import sys
import unittest

import zelk
from zelk_test_support import SAMPLE2, SOURCE_DIR, TempFolderTest

# A decimal-comma locale, and Turkish, whose case rules leave "I" and "i" apart.
HOSTILE_LOCALES = ("de_DE.UTF-8", "tr_TR.UTF-8")
FRACTION = os.path.join(SOURCE_DIR, "tests", "golden", "sample1-discharge-fraction", "project.zlk")


class EveryLocaleGivesTheResultsOfTheCLocale(TempFolderTest):
    def setUp(self) -> None:
        super().setUp()
        self._before = locale.setlocale(locale.LC_ALL)
        self.addCleanup(locale.setlocale, locale.LC_ALL, self._before)

    def everything(self, path: str) -> dict:
        project = zelk.open(path)
        saved = self.path("saved.zlk")
        project.save(saved)
        with open(saved, "rb") as file:
            saved_bytes = file.read()
        metric = zelk.open(path, metric=True)
        return {
            "design": project.design(),
            "range": project.range(),
            "metric": metric.design(),
            "saved": saved_bytes,
        }

    def test_results_texts_and_files(self) -> None:
        for path in (FRACTION, SAMPLE2):
            locale.setlocale(locale.LC_ALL, "C")
            expected = self.everything(path)
            # 400.5 cfs: the head water depth the C locale gives, not that of 400 cfs.
            if path == FRACTION:
                self.assertEqual(expected["design"]["display"]["lblHWdepth"], "6.78")
            for name in HOSTILE_LOCALES:
                with self.subTest(project=os.path.basename(path), locale=name):
                    locale.setlocale(locale.LC_ALL, name)
                    self.assertEqual(self.everything(path), expected)


@unittest.skipUnless(os.environ.get("ZELK_WITH_GRAPHICS"), "the module is built without pictures")
class DrawingKeepsTheHostsLocale(TempFolderTest):
    def test_the_first_picture_leaves_the_locale_the_script_chose(self) -> None:
        # Qt takes the locale from the environment as it starts; the script's own stays.
        script = (
            "import locale, sys, zelk\n"
            "locale.setlocale(locale.LC_ALL, 'C')\n"
            "project = zelk.open(sys.argv[1])\n"
            "project.plot('profile', sys.argv[2])\n"
            "print(locale.setlocale(locale.LC_ALL))\n"
            "print(project.design()['display']['lblHWdepth'])\n"
        )
        for name in HOSTILE_LOCALES:
            with self.subTest(environment=name):
                done = subprocess.run(
                    [sys.executable, "-c", script, FRACTION, self.path("profile.png")],
                    capture_output=True,
                    check=False,
                    env={**os.environ, "LANG": name, "LC_ALL": name},
                )
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stdout.decode().split(), ["C", "6.78"])


if __name__ == "__main__":
    unittest.main()
