"""examples/inventory.py over samples/inventory.csv."""

import csv
import os
import subprocess
import sys
import unittest

from zelk_test_support import SAMPLE1, SOURCE_DIR, TempFolderTest, cli


INVENTORY = os.path.join(SOURCE_DIR, "samples", "inventory.csv")


class InventoryExample(TempFolderTest):
    def analyse(self, inventory: str) -> list:
        """Runs the example over an inventory; returns the rows of its results."""
        results = self.path("results.csv")
        done = subprocess.run(
            [sys.executable, os.path.join(SOURCE_DIR, "examples", "inventory.py"),
             inventory, results, "--projects", self.path("projects"), "--jobs", "2"],
            capture_output=True, check=False,
        )
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(results, newline="", encoding="utf-8") as file:
            return list(csv.DictReader(file))

    def test_results_of_every_culvert_in_inventory_order(self) -> None:
        rows = self.analyse(INVENTORY)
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

    def test_texts_like_formulas_are_written_safely(self) -> None:
        with open(INVENTORY, newline="", encoding="utf-8") as file:
            sample = next(csv.DictReader(file))
        ids = ["=HYPERLINK(\"http://example.com\")", "-7", "@x", "'quoted", "plain"]
        inventory = self.path("inventory.csv")
        with open(inventory, "w", newline="", encoding="utf-8") as file:
            writer = csv.DictWriter(file, fieldnames=list(sample))
            writer.writeheader()
            for culvert in ids:
                writer.writerow({**sample, "id": culvert})
        rows = self.analyse(inventory)
        self.assertEqual(
            [row["id"] for row in rows],
            ["'=HYPERLINK(\"http://example.com\")", "'-7", "'@x", "''quoted", "plain"],
        )
        self.assertEqual([row["status"] for row in rows], ["ok"] * len(ids))
        self.assertEqual(rows[0]["headwater_depth_ft"], rows[4]["headwater_depth_ft"])

    def test_every_row_has_a_project_file_of_its_own(self) -> None:
        # Sample 1 at a different design discharge in each row, under ids that name the same
        # file when taken as they are: "2" beside the second row's number, an id twice, a path.
        with open(INVENTORY, newline="", encoding="utf-8") as file:
            sample = next(csv.DictReader(file))
        ids = ["2", "", "A", "A", "../outside", "a/b"]
        discharges = ["400", "300", "350", "450", "250", "500"]
        inventory = self.path("inventory.csv")
        with open(inventory, "w", newline="", encoding="utf-8") as file:
            writer = csv.DictWriter(file, fieldnames=list(sample))
            writer.writeheader()
            for culvert, discharge in zip(ids, discharges):
                writer.writerow({**sample, "id": culvert, "design_q": discharge})
        rows = self.analyse(inventory)

        self.assertEqual([row["status"] for row in rows], ["ok"] * len(ids))
        self.assertEqual(
            [row["discharge_cfs"] for row in rows], [repr(float(q)) for q in discharges]
        )
        files = [row["file"] for row in rows]
        self.assertEqual(len(set(files)), len(files))
        self.assertEqual(sorted(os.listdir(self.path("projects"))),
                         sorted(os.path.basename(path) for path in files))
        for row in rows:
            status, printed = cli("design", row["file"])
            self.assertEqual((status, repr(printed["results"]["DHW"])),
                             (0, row["headwater_depth_ft"]))


if __name__ == "__main__":
    unittest.main()
