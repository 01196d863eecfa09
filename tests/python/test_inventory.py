"""examples/inventory.py over samples/inventory.csv."""

import csv
import os
import subprocess
import sys
import unittest

from zelk_test_support import SAMPLE1, SOURCE_DIR, TempFolderTest, cli


class InventoryExample(TempFolderTest):
    def test_results_of_every_culvert_in_inventory_order(self) -> None:
        results = self.path("results.csv")
        projects = self.path("projects")
        done = subprocess.run(
            [sys.executable, os.path.join(SOURCE_DIR, "examples", "inventory.py"),
             os.path.join(SOURCE_DIR, "samples", "inventory.csv"), results,
             "--projects", projects, "--jobs", "2"],
            capture_output=True, check=False,
        )
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(results, newline="", encoding="utf-8") as file:
            rows = list(csv.DictReader(file))
        self.assertEqual([row["id"] for row in rows], ["EC-1", "BR-2", "MR-3", "DL-4", "TY-5"])
        self.assertEqual([row["status"] for row in rows], ["ok", "ok", "ok", "error", "error"])

        # The inventory's first culvert is sample 1: the results of zelk-cli design.
        status, printed = cli("design", SAMPLE1)
        self.assertEqual(status, 0)
        first = rows[0]
        self.assertEqual(float(first["discharge_cfs"]), printed["Q"])
        self.assertEqual(float(first["headwater_depth_ft"]), printed["results"]["DHW"])
        self.assertEqual(float(first["jump_station_ft"]), printed["results"]["STAJUMP"])
        self.assertEqual(first["hydraulic_jump"], "YES")
        # Each project file is there for the engineer, and zelk-cli agrees with its row.
        status, printed = cli("design", rows[2]["file"])
        self.assertEqual(float(rows[2]["outlet_velocity_fps"]), printed["results"]["VOUT"])

        self.assertEqual(
            rows[3]["message"],
            "Program Error:  Design discharge must be greater than minimum discharge",
        )
        self.assertIn("txtDesDischarge", rows[4]["message"])
        self.assertEqual(rows[4]["file"], "")


if __name__ == "__main__":
    unittest.main()
