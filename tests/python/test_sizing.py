"""Sizing a culvert from Python: the same search and objects as zelk-cli size."""

import json
import os
import subprocess
import unittest

import zelk
from zelk_test_support import SAMPLE1, SAMPLE2, TempFolderTest, cli

CRITERIA = dict(hw_max=507, vout_max=12, jump_in_barrel=True)


def cli_size(*arguments: str):
    done = subprocess.run(
        [os.environ["ZELK_CLI"], "size", *arguments], capture_output=True, check=False
    )
    return done.returncode, json.loads(done.stdout)


class SizeTheCulvert(TempFolderTest):
    def test_the_chosen_size_meets_every_criterion_in_its_own_design_run(self) -> None:
        project = zelk.open(SAMPLE1)
        sizing = project.size(**CRITERIA)
        status, printed = cli_size(
            SAMPLE1, "--hw-max", "507", "--vout-max", "12", "--jump-in-barrel"
        )
        self.assertEqual(status, 0)
        self.assertEqual(sizing.result, printed)
        chosen = sizing.chosen
        self.assertEqual((chosen["shape"], chosen["span"], chosen["rise"]), ("box", 12, 3))
        self.assertEqual(chosen["governing"], "hw_max")
        # No candidate of a smaller total opening is feasible.
        self.assertFalse(
            [c for c in sizing.candidates if c["feasible"] and c["total_area"] < chosen["total_area"]]
        )

        self.assertFalse(project.changed)
        sizing.apply()
        self.assertTrue(project.changed)
        path = self.path("chosen.zlk")
        project.save(path)
        status, design = cli("design", path)
        self.assertEqual(status, 0)
        results = design["results"]
        self.assertLessEqual(results["HWElev"], 507)
        self.assertLessEqual(results["VOUT"], 12)
        self.assertEqual(results["JUMP"], "YES")
        length = results["InletLen"] + results["SteepLen"] + results["OutletLen"]
        self.assertLessEqual(results["STAJUMP"] + results["LENJUMP"], length)
        for key in ("DHW", "HWElev", "VOUT", "OUTFROUDE", "JUMP", "STAJUMP", "LENJUMP"):
            self.assertEqual(results[key], chosen[key], key)

    def test_rows_sizes_of_their_own_and_a_pipe_for_a_box(self) -> None:
        project = zelk.open(SAMPLE1)
        sizing = project.size(
            hw_max=507, shape="both", barrels_max=2, sizes=[("box", 8, 6), ("pipe", 6.5)]
        )
        self.assertEqual(len(sizing.candidates), 4)
        rows = sizing.rows()
        self.assertEqual([row["chosen"] for row in rows].count(True), 1)
        self.assertIn("margin_hw_max", rows[0])
        self.assertIsInstance(rows[0]["fails"], str)
        pipe = next(c for c in sizing.candidates if c["shape"] == "pipe" and c["barrels"] == 1)
        self.assertEqual((pipe["diameter"], pipe["material"]), (6.5, "Concrete"))
        sizing.apply(pipe)
        self.assertEqual(project.choices["barrel"], "pipe")
        self.assertEqual(project.lists["cboPipematerial"], "Concrete")
        self.assertEqual(project.fields["txtDiameter"], "6.5")
        self.assertEqual(project.design()["results"]["HWElev"], pipe["HWElev"])

        sizes = self.write("sizes.csv", b"shape,span,rise\nbox,8,6\n")
        self.assertEqual(len(zelk.open(SAMPLE2).size(sizes=sizes, shape="box").candidates), 4)

    def test_refusals(self) -> None:
        project = zelk.open(SAMPLE1)
        none = project.size(hw_max=400)
        self.assertIsNone(none.chosen)
        with self.assertRaises(ValueError):
            none.apply()
        for arguments, error in (
            (dict(hw_max="507"), TypeError),
            (dict(hw_max=float("nan")), ValueError),
            (dict(barrels_max=0), ValueError),
            (dict(shape="arch"), ValueError),
            (dict(inlets="some"), ValueError),
            (dict(sizes=[("arch", 8, 6)]), ValueError),
            (dict(jobs=0), ValueError),
        ):
            with self.subTest(arguments=arguments):
                with self.assertRaises(error):
                    project.size(**arguments)
        project.fields["txtDesDischarge"] = ""
        with self.assertRaises(zelk.CheckError) as empty:
            project.size()
        self.assertEqual(empty.exception.message, "Input data is insufficient !")


if __name__ == "__main__":
    unittest.main()
