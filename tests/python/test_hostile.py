"""Hostile and damaged files through zelk.open: the table of the program's own hostile-file
tests, the seed files of the fuzz targets and paths that are not project files. Every one
ends in a result or a zelk.Error, exactly as zelk-cli reports it; none ends the interpreter."""

import json
import math
import os
import subprocess
import unittest

import zelk
from zelk_test_support import TempFolderTest, cli, corpus_files, outcome, without_date


def numbers_of(value: object) -> list:
    if isinstance(value, dict):
        return [n for member in value.values() for n in numbers_of(member)]
    if isinstance(value, list):
        return [n for element in value for n in numbers_of(element)]
    return [value] if isinstance(value, float) or value is None else []


class HostileFiles(TempFolderTest):
    def assert_as_cli(self, path: str, metric: bool, verb: str) -> dict:
        def run() -> dict:
            project = zelk.open(path, metric=metric)
            return project.design() if verb == "design" else project.range()

        mine = outcome(run)
        status, theirs = cli(verb, path, *(["--metric"] if metric else []))
        self.assertEqual(status, 2 if mine["kind"] == "error" else 0)
        self.assertEqual(without_date(mine), without_date(theirs))
        if mine["kind"] != "error":
            self.assertTrue(all(n is not None and math.isfinite(n) for n in numbers_of(mine)))
        return mine

    def test_the_hostile_file_table(self) -> None:
        subprocess.run([os.environ["ZELK_WRITE_HOSTILE_FILES"], self.folder], check=True)
        with open(self.path("cases.json"), encoding="utf-8") as listing:
            cases = json.load(listing)
        self.assertGreater(len(cases), 20)
        for case in cases:
            for metric in (False, True):
                with self.subTest(case=case["name"], metric=metric):
                    path = self.path(case["file"])
                    if case["readFailure"]:
                        with self.assertRaises(zelk.ReadError) as raised:
                            zelk.open(path, metric=metric)
                        self.assertEqual(
                            raised.exception.message,
                            f" Program Error: {case['readFailure']} RadingTheFile ",
                        )
                    design = self.assert_as_cli(path, metric, "design")
                    if not case["readFailure"]:
                        self.assertEqual(design.get("message", ""), case["message"])
                    self.assert_as_cli(path, metric, "range")

    def test_the_fuzz_seed_files(self) -> None:
        files = corpus_files()
        self.assertGreater(len(files), 20)
        for path in files:
            for metric in (False, True):
                with self.subTest(file=os.path.relpath(path, os.path.dirname(path) + "/../.."),
                                  metric=metric):
                    self.assert_as_cli(path, metric, "design")
                    if not metric:
                        self.assert_as_cli(path, metric, "range")

    def test_paths_that_are_not_project_files(self) -> None:
        fifo = self.path("pipe.zlk")
        os.mkfifo(fifo)
        huge = self.path("huge.zlk")
        with open(huge, "wb") as file:
            file.truncate(64 << 30)  # sparse: no disk space
        blocker = self.write("file", b"")
        for path, description in (
            (self.folder, "Path/File access error"),
            (fifo, "Path/File access error"),
            ("/dev/zero", "Path/File access error"),
            (huge, "Path/File access error"),
            (self.path("missing.zlk"), "File not found"),
            (os.path.join(blocker, "inside.zlk"), "File not found"),
        ):
            with self.subTest(path=path):
                with self.assertRaises(zelk.ReadError) as raised:
                    zelk.open(path)
                self.assertEqual(
                    raised.exception.message, f" Program Error: {description} RadingTheFile "
                )
        self.assertEqual(zelk.batch([fifo, "/dev/zero"], jobs=2)[1]["kind"], "error")


if __name__ == "__main__":
    unittest.main()
