#!/usr/bin/env python3
"""Projects per second through zelk.batch, next to zelk-cli batch, over the same 1,000
project files (500 copies of each sample). Each figure is the median of five runs: projects
per second of elapsed time, and for one job also per second of processor time, which the
other work on a shared machine disturbs less.

    cmake --preset release && cmake --build --preset release --target zelk-cli zelk_python
    PYTHONPATH=build/release/python python3 bench/python_batch.py build/release/src/cli/zelk-cli
"""

import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import zelk

SAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples")
RUNS = 5


def processor_seconds() -> float:
    own = resource.getrusage(resource.RUSAGE_SELF)
    children = resource.getrusage(resource.RUSAGE_CHILDREN)
    return own.ru_utime + own.ru_stime + children.ru_utime + children.ru_stime


def median_seconds(run) -> tuple:
    """The median elapsed and processor seconds of a run."""
    elapsed, processor = [], []
    for _ in range(RUNS):
        started, used = time.perf_counter(), processor_seconds()
        run()
        elapsed.append(time.perf_counter() - started)
        processor.append(processor_seconds() - used)
    return statistics.median(elapsed), statistics.median(processor)


def main() -> None:
    cli = sys.argv[1] if len(sys.argv) > 1 else "zelk-cli"
    with tempfile.TemporaryDirectory(prefix="zelk-python-batch-") as folder:
        files = []
        for index in range(1000):
            sample = "sample1.zlk" if index % 2 == 0 else "sample2.zlk"
            path = os.path.join(folder, f"{index}.zlk")
            shutil.copyfile(os.path.join(SAMPLES, sample), path)
            files.append(path)
        print("| jobs | zelk.batch | zelk-cli batch |")
        print("|---|---|---|")
        for jobs in (1, 2):
            python = median_seconds(lambda: zelk.batch(files, jobs=jobs))
            command = median_seconds(
                lambda: subprocess.run(
                    [cli, "batch", *files, "--jobs", str(jobs)], stdout=subprocess.DEVNULL, check=True
                )
            )
            print(f"| {jobs} | {len(files) / python[0]:,.0f} | {len(files) / command[0]:,.0f} |")
            if jobs == 1:
                print(
                    f"| 1, per processor second | {len(files) / python[1]:,.0f} | "
                    f"{len(files) / command[1]:,.0f} |"
                )


if __name__ == "__main__":
    main()
