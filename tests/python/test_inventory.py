"""examples/inventory.py over samples/inventory.csv."""

import csv
import os
import subprocess
import sys
import unittest

import zelk
from zelk_test_support import SAMPLE1, SAMPLE2, SOURCE_DIR, TempFolderTest, cli, without_date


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


class BatchTable(TempFolderTest):
    """zelk.batch_table: the rows of a table as the design runs of their project files."""

    def exported(self, *arguments: str) -> bytes:
        done = subprocess.run([os.environ["ZELK_CLI"], "export-table", SAMPLE1, SAMPLE2,
                               *arguments], capture_output=True, check=True)
        return done.stdout

    def test_rows_give_the_design_runs_of_their_files(self) -> None:
        expected = [without_date(zelk.batch([SAMPLE1, SAMPLE2])[i]) for i in range(2)]
        german = self.write("german.csv", self.exported("--decimal-comma"))
        workbook = os.path.join(SOURCE_DIR, "tests", "files", "workbooks",
                                "inventory-de-libreoffice.xlsx")
        for table, decimal_comma in [(self.write("plain.csv", self.exported()), None),
                                     (german, None), (german, True), (workbook, None)]:
            rows = zelk.batch_table(table, jobs=2, decimal_comma=decimal_comma)
            self.assertEqual([row.pop("line") for row in rows], [2, 3], table)
            self.assertEqual([without_date(row) for row in rows], expected, table)

    def test_bad_rows_fail_alone_and_a_bad_table_raises(self) -> None:
        lines = self.exported().decode("utf-8").splitlines()
        bad = lines[1].replace(",400,", ",abc,").replace(",0.045,", ",4.5,")
        table = self.write("table.csv", "\n".join([lines[0], bad, lines[1]]).encode())
        rows = zelk.batch_table(table)
        self.assertEqual(rows[0]["kind"], "error")
        self.assertIn('DesDischarge: "abc"', rows[0]["message"])
        self.assertEqual(rows[1]["kind"], "design")
        self.assertEqual(rows[1]["line"], 3)

        plain = self.write("plain.csv", self.exported())
        self.assertEqual([row["kind"] for row in zelk.batch_table(plain, decimal_comma=True)],
                         ["error", "error"])
        mixed = self.exported("--decimal-comma").replace(b";0,045;", b";0.045;")
        with self.assertRaises(zelk.ReadError) as raised:
            zelk.batch_table(self.write("mixed.csv", mixed))
        self.assertIn("mixed.csv: ", raised.exception.message)
        self.assertIn("0.045", raised.exception.message)
        with self.assertRaises(zelk.ReadError) as raised:
            zelk.batch_table(self.write("workbook.csv", open(os.path.join(
                SOURCE_DIR, "tests", "files", "workbooks",
                "inventory-de-libreoffice.ods"), "rb").read()))
        self.assertIn("this is a workbook (or binary file), not CSV", raised.exception.message)
        with self.assertRaises(TypeError):
            zelk.batch_table(plain, decimal_comma="yes")

    def test_a_row_that_looks_wrong_is_run_with_a_warning(self) -> None:
        lines = self.exported().decode("utf-8").splitlines()
        rough = lines[1].replace(",0.012,0.012,", ",0.12,0.012,")
        rows = zelk.batch_table(self.write("rough.csv", "\n".join([lines[0], rough]).encode()))
        self.assertEqual(rows[0]["kind"], "design")
        self.assertTrue(any(w.startswith("line 2: warning: ") and "BarrelN" in w
                            for w in rows[0]["warnings"]), rows[0]["warnings"])


if __name__ == "__main__":
    unittest.main()
