"""Opened samples give the objects zelk-cli prints; zelk.batch gives them for many files."""

import json
import os
import unittest

import zelk
from zelk_test_support import SAMPLE1, SAMPLE2, SOURCE_DIR, TempFolderTest, cli, outcome, without_date

GOLDEN = os.path.join(SOURCE_DIR, "tests", "golden")


class SamplesGiveTheObjectsOfZelkCli(unittest.TestCase):
    def test_design_and_range_in_both_unit_systems(self) -> None:
        for sample in (SAMPLE1, SAMPLE2):
            for metric in (False, True):
                for verb in ("design", "range"):
                    with self.subTest(sample=os.path.basename(sample), metric=metric, verb=verb):
                        status, printed = cli(verb, sample, *(["--metric"] if metric else []))
                        self.assertEqual(status, 0)
                        project = zelk.open(sample, metric=metric)
                        result = project.design() if verb == "design" else project.range()
                        self.assertEqual(without_date(result), without_date(printed))
                        if verb == "design":
                            self.assertEqual(
                                result["display"]["lblDate"], project.fields["txtDate"]
                            )

    def test_golden_projects(self) -> None:
        # Every project of zelk-cli's golden tests, checks and read failures included.
        for case in sorted(os.listdir(GOLDEN)):
            path = os.path.join(GOLDEN, case, "project.zlk")
            if not os.path.exists(path):
                continue
            metric = os.path.exists(os.path.join(GOLDEN, case, "metric"))
            for verb in ("design", "range"):
                with self.subTest(case=case, verb=verb):
                    status, printed = cli(verb, path, *(["--metric"] if metric else []))
                    result = outcome(
                        lambda: getattr(zelk.open(path, metric=metric), verb)()
                    )
                    self.assertEqual(without_date(result), without_date(printed))
                    self.assertEqual(status, 2 if result["kind"] == "error" else 0)

    def test_warnings_beside_the_results(self) -> None:
        project = zelk.open(os.path.join(GOLDEN, "irregular-above-capacity", "project.zlk"))
        self.assertEqual(
            project.design()["warnings"],
            ["The discharge of 4000.0 cfs is beyond the capacity of the irregular downstream "
             "channel. The tailwater is taken at the top of its section: elevation 236.00 ft, "
             "depth 7.00 ft."],
        )
        self.assertEqual(zelk.open(SAMPLE1).design()["warnings"], [])
        # The message the window shows before the results of a double broken-back culvert
        # whose upper break stands at the inlet.
        upper_at_inlet = zelk.open(os.path.join(GOLDEN, "double-upper-break-at-inlet", "project.zlk"))
        for result in (upper_at_inlet.design(), upper_at_inlet.range()):
            self.assertEqual(result["warnings"], ["Error:Division by zero occurred in CalSlope"])

    def test_the_values_the_program_shows(self) -> None:
        # The analysis window's texts for sample 1, as the program's window tests pin them.
        result = zelk.open(SAMPLE1).design()
        shown = result["display"]
        self.assertEqual(
            [shown[name] for name in ("lblHWdepth", "lblInletcontrol", "lblBreakcontrol",
                                      "lblJump", "lblJumpstation", "lblFroude")],
            ["6.77", "506.77", "506.46", "YES", "280.31", "FULL"],
        )
        self.assertEqual(result["kind"], "design")
        self.assertEqual(result["Q"], 400)
        points = result["results"]["NYW"]
        self.assertEqual(len(result["results"]["XDIST"]), points)
        self.assertEqual(len(result["results"]["YDEPTH"]), points)
        self.assertIsInstance(result["results"]["XDIST"], list)
        # Numbers are those of the JSON text: the shortest decimal of each float.
        self.assertEqual(result["results"]["HWElev"], 506.7736)
        metric = zelk.open(SAMPLE1, metric=True).range()
        self.assertEqual(metric["display"]["lblLLLPT"], "cms")
        self.assertEqual(len(metric["table"]["TblJump"]), 11)

    def test_the_objects_are_plain_python_values_that_json_writes_back(self) -> None:
        result = zelk.open(SAMPLE2).design()
        self.assertEqual(json.loads(json.dumps(result)), result)


class Batch(TempFolderTest):
    def test_one_object_per_file_in_order_on_any_number_of_threads(self) -> None:
        missing = self.path("missing.zlk")
        files = [SAMPLE2, missing, SAMPLE1] * 4
        one = zelk.batch(files, jobs=1)
        two = zelk.batch(files, jobs=2)
        every_core = zelk.batch(files)
        self.assertEqual(len(one), len(files))
        self.assertEqual(two, one)
        self.assertEqual(every_core, one)
        self.assertEqual(
            without_date(one[0]), without_date(zelk.open(SAMPLE2).design())
        )
        self.assertEqual(
            one[1],
            {"kind": "error", "message": " Program Error: File not found RadingTheFile "},
        )
        for index, path in enumerate(files[:3]):
            status, printed = cli("design", path)
            self.assertEqual(status, 2 if path == missing else 0)
            self.assertEqual(without_date(one[index]), without_date(printed))

    def test_metric_paths_and_arguments(self) -> None:
        import pathlib

        metric = zelk.batch([pathlib.Path(SAMPLE1)], metric=True)
        self.assertEqual(
            without_date(metric[0]), without_date(zelk.open(SAMPLE1, metric=True).design())
        )
        self.assertEqual(zelk.batch([]), [])
        with self.assertRaises(ValueError):
            zelk.batch([SAMPLE1], jobs=-1)
        with self.assertRaises(TypeError):
            zelk.batch([SAMPLE1], jobs=1.5)  # type: ignore[arg-type]


if __name__ == "__main__":
    unittest.main()
