"""Opened samples give the objects zelk-cli prints; zelk.batch gives them for many files."""

import json
import os
import signal
import subprocess
import sys
import time
import unittest

import zelk
from zelk_test_support import SAMPLE1, SAMPLE2, SOURCE_DIR, TempFolderTest, cli, outcome, without_date

GOLDEN = os.path.join(SOURCE_DIR, "tests", "golden")

# A culvert whose barrel is a million feet long: each run works some milliseconds before the
# analysis fails, and its object is one short message, so that a long batch holds little.
LONG_BARREL = (
    '"Long barrel","","3/14/2005"\r\n'
    "100,400,800,1\r\n"
    "0,2,2,2,6,0,.001,.045\r\n"
    '0,0,8,6,"Wingwall, 1.5:1 Bevel (18-34 deg. Flare)",.012,.012\r\n'
    "100,5000,1000100,4992.5,1000190,4989.2,1000330,4988.7\r\n"
    "2,2,2\r\n"
)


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



class BatchesThatStop(TempFolderTest):
    def test_ctrl_c_stops_a_batch_with_keyboard_interrupt(self) -> None:
        # 100,000 runs of some milliseconds each: minutes, were the batch not stopped.
        script = (
            "import signal, sys, zelk\n"
            "signal.signal(signal.SIGINT, signal.default_int_handler)\n"
            "print('ready', flush=True)\n"
            "try:\n"
            "    zelk.batch([sys.argv[1]] * 100000, jobs=2)\n"
            "except KeyboardInterrupt:\n"
            "    sys.exit(3)\n"
        )
        project = self.write("long.zlk", LONG_BARREL.encode("latin-1"))
        child = subprocess.Popen(
            [sys.executable, "-c", script, project],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        )
        try:
            self.assertEqual(child.stdout.readline(), b"ready\n")
            time.sleep(1)  # well into the batch
            child.send_signal(signal.SIGINT)
            _, errors = child.communicate(timeout=60)
        finally:
            if child.poll() is None:
                child.kill()
                child.communicate()
        self.assertEqual(child.returncode, 3, errors)

    @unittest.skipIf(
        "ASAN_OPTIONS" in os.environ, "the sanitizer reserves more address space than any limit"
    )
    def test_more_threads_than_the_address_space_holds(self) -> None:
        # The limit holds a fraction of the 300 thread stacks: the threads that start run the
        # batch, or it raises MemoryError when memory runs out for the runs themselves.
        script = (
            "import resource, sys, zelk\n"
            "alone = zelk.batch([sys.argv[1]], jobs=1)[0]['results']\n"
            "with open('/proc/self/statm') as statm:\n"
            "    in_use = int(statm.read().split()[0]) * resource.getpagesize()\n"
            "resource.setrlimit(resource.RLIMIT_AS, (in_use + 2**28, resource.RLIM_INFINITY))\n"
            "try:\n"
            "    results = zelk.batch([sys.argv[1]] * 300, jobs=300)\n"
            "    print(len(results), all(r['results'] == alone for r in results))\n"
            "except MemoryError as error:\n"
            "    print(error)\n"
        )
        done = subprocess.run(
            [sys.executable, "-c", script, SAMPLE1], capture_output=True, check=False
        )
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn(
            done.stdout, (b"300 True\n", b"not enough memory to go on with the batch\n")
        )

    @unittest.skipIf("ASAN_OPTIONS" in os.environ, "the sanitizer keeps freed memory a while")
    def test_a_batch_holds_little_more_than_what_it_returns(self) -> None:
        # The peak memory of a batch of 3,000 files, beyond what one of 20 took, against the
        # size of the objects it returns: each object is made as its run ends, and nothing
        # else of the run stays (the whole result of every run, held to the end, took three
        # times as much).
        script = (
            "import resource, sys, zelk\n"
            "def size(value, seen):\n"
            "    if id(value) in seen:\n"
            "        return 0\n"
            "    seen.add(id(value))\n"
            "    inside = value.items() if isinstance(value, dict) else []\n"
            "    parts = [p for pair in inside for p in pair]\n"
            "    parts += value if isinstance(value, list) else []\n"
            "    return sys.getsizeof(value) + sum(size(part, seen) for part in parts)\n"
            "paths = sys.argv[1:] * 1500\n"
            "zelk.batch(paths[:20], jobs=2)\n"
            "before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss\n"
            "results = zelk.batch(paths, jobs=2)\n"
            "grown = (resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before) * 1024\n"
            "print(len(results), round(grown / size(results, set()), 2))\n"
        )
        done = subprocess.run(
            [sys.executable, "-c", script, SAMPLE1, SAMPLE2], capture_output=True, check=False
        )
        self.assertEqual(done.returncode, 0, done.stderr)
        count, ratio = done.stdout.split()
        self.assertEqual(count, b"3000")
        self.assertLess(float(ratio), 1.6)


if __name__ == "__main__":
    unittest.main()
