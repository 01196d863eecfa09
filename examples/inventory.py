#!/usr/bin/env python3
"""Analyses a culvert inventory: a CSV file of culverts in, a CSV file of results out.

Each row of the inventory is entered into a new ZELK project field by field, as an engineer
would enter it on the input form, saved as a project file, and all projects are analysed at
their design discharge with zelk.batch on several threads.

    python3 examples/inventory.py samples/inventory.csv results.csv [--projects DIR] [--jobs N]

The inventory's first row names the columns; their order is free and a column that is not
needed may be left out or left empty (the program's default then stands). Numbers are typed
into the form as written, so they take the digits and one decimal point (no signs or
exponents).

    id              the culvert's identifier; its project file is N-ID.zlk, N the row's
                    number (N.zlk without an id), so that every row has a file of its own;
                    a character of the id that is not a letter, digit, ".", "-" or "_"
                    becomes "_" in the file name
    project         project text; station: station or location text
    units           english (ft, cfs; the default) or metric (m, cms): the units of the row
    min_q, design_q, max_q, barrels
                    minimum, design and maximum discharge; number of barrels
    barrel          box (default) or pipe
    span, rise      box span (per barrel) and rise
    diameter, material
                    pipe diameter and material: Concrete, Corr. Metal Pipe, Corr. Alum. Pipe
    inlet           inlet type, as the program's list names it (default: the program's)
    n_barrel, n_outlet
                    Manning's n of the barrel and of the outlet section (default: the
                    material's; the outlet takes the barrel's unless given)
    profile         double (default) or single broken-back
    inlet_sta, inlet_elev, upper_sta, upper_elev, lower_sta, lower_elev, outlet_sta, outlet_elev
                    stations and invert elevations (the upper break for double only)
    tailwater       channel (default: normal depth in a prismatic channel) or constant
    tw_elev         constant tailwater elevation
    channel_shape   Trapezoid (default), Rectangle or Triangle
    bottom_width, left_slope, right_slope, channel_slope, channel_n
                    the downstream channel: bottom width, side slopes (H:1V), bed slope and
                    Manning's n

Irregular surveyed channels are not part of this inventory format (enter them with
Project.irregular_channel()).

The results file has one row per culvert, in inventory order: id, file, status ("ok" or
"error"), message (what stopped it), and the engine's results in English units whatever the
row's units: discharge_cfs, headwater_depth_ft, headwater_elevation_ft,
inlet_control_elevation_ft, break_control_elevation_ft, hydraulic_jump (YES/NO),
jump_station_ft (from the inlet), jump_length_ft, outlet_depth_ft, outlet_velocity_fps,
outlet_froude. A text that a spreadsheet would take for a formula (it begins with "=", "+",
"-", "@", a tab or a carriage return) or that begins with an apostrophe is written with an
apostrophe in front, as zelk-cli writes its tables.
"""

import argparse
import csv
import os
import re
import sys
import tempfile
from typing import Dict, List, Optional, Tuple

import zelk

# Inventory columns typed into input fields, in the order the form is filled.
FIELD_COLUMNS = [
    ("project", "txtProject"),
    ("station", "txtStation"),
    ("min_q", "txtMinDischarge"),
    ("design_q", "txtDesDischarge"),
    ("max_q", "txtMaxDischarge"),
    ("barrels", "txtBarrels"),
    ("tw_elev", "txtTWelev"),
    ("bottom_width", "txtTWbottom"),
    ("left_slope", "txtTWleftside"),
    ("right_slope", "txtTWrightside"),
    ("channel_slope", "txtTWslope"),
    ("channel_n", "txtTWrough"),
    ("diameter", "txtDiameter"),
    ("span", "txtSpan"),
    ("rise", "txtRise"),
    ("n_barrel", "txtBoxrough"),
    ("n_outlet", "txtNOut"),
    ("inlet_sta", "txtInletsta"),
    ("inlet_elev", "txtInletelev"),
    ("upper_sta", "txtUppersta"),
    ("upper_elev", "txtUpperelev"),
    ("lower_sta", "txtLowersta"),
    ("lower_elev", "txtLowerelev"),
    ("outlet_sta", "txtOutletsta"),
    ("outlet_elev", "txtOutletelev"),
]

# Result columns and the keys of the design object's "results" they come from.
RESULT_COLUMNS = [
    ("headwater_depth_ft", "DHW"),
    ("headwater_elevation_ft", "HWElev"),
    ("inlet_control_elevation_ft", "ELEVIC"),
    ("break_control_elevation_ft", "ELEVBC"),
    ("hydraulic_jump", "JUMP"),
    ("jump_station_ft", "STAJUMP"),
    ("jump_length_ft", "LENJUMP"),
    ("outlet_depth_ft", "DOUT"),
    ("outlet_velocity_fps", "VOUT"),
    ("outlet_froude", "OUTFROUDE"),
]
HEADER = ["id", "file", "status", "message", "discharge_cfs"] + [c for c, _ in RESULT_COLUMNS]


def cell(row: Dict[str, str], column: str, default: str = "") -> str:
    return (row.get(column) or "").strip() or default


def build_project(row: Dict[str, str]) -> zelk.Project:
    """Enters one inventory row into a new project: units and options first, then the
    lists, then the fields, as the form's rules expect. Raises ValueError for a value the
    form does not take."""
    project = zelk.Project()
    if cell(row, "units", "english") == "metric":
        project.units = "metric"
    project.choose(cell(row, "barrel", "box"))
    if cell(row, "barrel", "box") == "pipe":
        project.lists["cboPipematerial"] = cell(row, "material", "Concrete")
    project.choose(cell(row, "profile", "double"))
    project.choose(cell(row, "tailwater", "channel"))
    if cell(row, "tailwater", "channel") == "channel":
        project.lists["cboTWshape"] = cell(row, "channel_shape", "Trapezoid")
    if cell(row, "inlet"):
        project.lists["cboBoxinlet"] = cell(row, "inlet")
    for column, field in FIELD_COLUMNS:
        if cell(row, column):
            project.fields[field] = cell(row, column)
    return project


def project_file_name(row: Dict[str, str], index: int, rows: int) -> str:
    """The project file of the row numbered index + 1 of rows: the number first (of equal
    width, so that the files list in inventory order), which alone tells the rows apart."""
    number = str(index + 1).zfill(len(str(rows)))
    culvert = re.sub(r"[^A-Za-z0-9._-]", "_", cell(row, "id"))
    return f"{number}-{culvert}.zlk" if culvert else f"{number}.zlk"


def enter_inventory(
    rows: List[Dict[str, str]], folder: str
) -> Tuple[List[Optional[str]], Dict[int, str]]:
    """Saves a project file per row; returns the files (None where a row could not be
    entered) and the message of each row that could not."""
    files: List[Optional[str]] = []
    problems: Dict[int, str] = {}
    for index, row in enumerate(rows):
        try:
            project = build_project(row)
            path = os.path.join(folder, project_file_name(row, index, len(rows)))
            project.save(path)
            files.append(path)
        except (ValueError, KeyError, zelk.Error) as problem:
            files.append(None)
            problems[index] = str(problem)
    return files, problems


def safe_text(text: str) -> str:
    """A text cell that a spreadsheet will not take for a formula: one that begins with "=",
    "+", "-", "@", a tab or a carriage return gets an apostrophe in front, and so does one
    that begins with an apostrophe, as in the tables zelk-cli writes. Numbers stay as they are."""
    return "'" + text if text[:1] in ("=", "+", "-", "@", "\t", "\r", "'") else text


def result_row(culvert: str, path: Optional[str], result: Optional[dict], problem: str) -> List[str]:
    if result is None or result["kind"] == "error":
        message = problem if result is None else result["message"]
        texts = [culvert, path or "", "error", message.strip()]
        return [safe_text(text) for text in texts] + [""] * (1 + len(RESULT_COLUMNS))
    values = result["results"]
    return [safe_text(culvert), safe_text(path or ""), "ok", "", repr(result["Q"])] + [
        safe_text(values[key]) if isinstance(values[key], str) else repr(values[key])
        for _, key in RESULT_COLUMNS
    ]


def analyse(inventory: str, results: str, projects: str, jobs: int) -> int:
    """Runs the whole inventory; returns the number of culverts that could not be analysed."""
    with open(inventory, newline="", encoding="utf-8") as source:
        rows = list(csv.DictReader(source))
    os.makedirs(projects, exist_ok=True)
    files, problems = enter_inventory(rows, projects)
    analysed = iter(zelk.batch([path for path in files if path is not None], jobs=jobs))
    failures = 0
    with open(results, "w", newline="", encoding="utf-8") as target:
        writer = csv.writer(target)
        writer.writerow(HEADER)
        for index, (row, path) in enumerate(zip(rows, files)):
            result = next(analysed) if path is not None else None
            line = result_row(cell(row, "id", str(index + 1)), path, result, problems.get(index, ""))
            failures += line[2] == "error"
            writer.writerow(line)
    return failures


def main(arguments: Optional[List[str]] = None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("inventory", help="the CSV file of culverts")
    parser.add_argument("results", help="the CSV file of results to write")
    parser.add_argument("--projects", help="where the project files go (default: a temporary folder)")
    parser.add_argument("--jobs", type=int, default=0, help="threads (default: one per processor)")
    options = parser.parse_args(arguments)
    if options.projects:
        failures = analyse(options.inventory, options.results, options.projects, options.jobs)
    else:
        with tempfile.TemporaryDirectory(prefix="zelk-inventory-") as folder:
            failures = analyse(options.inventory, options.results, folder, options.jobs)
    print(f"{options.results}: culverts that could not be analysed: {failures}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
