"""Every failure raises a subclass of zelk.Error with the exact message the program shows."""

import os
import pickle
import shutil
import subprocess
import sys
import unittest

import zelk
from zelk_test_support import SAMPLE1, TempFolderTest, cli

ANALYSIS_FAILED = "ZELK IS UNABLE TO PERFORM TASK, AN ERROR OCCURED DURING PROCESSING"

# The example box of the project file format with the profile line (5) replaced.
BOX = (
    '"Culvert A","Sta 12+50","3/14/2005"\r\n'
    "{discharges}\r\n"
    "0,2,2,2,10,0,.002,.035\r\n"
    '0,0,6,4,"Wingwall, 1.5:1 Bevel (18-34 deg. Flare)",.012,.012\r\n'
    "{profile}\r\n"
    "2,2,2\r\n"
)


class ExceptionsCarryTheProgramsMessages(TempFolderTest):
    def box(self, discharges: str = "50,300,600,2", profile: str = "0,100,20,99,120,60,200,58") -> str:
        text = BOX.format(discharges=discharges, profile=profile)
        return self.write("box.zlk", text.encode("latin-1"))

    def assert_raises_as_cli(self, path: str, error: type, message: str, field: object = None) -> None:
        project = zelk.open(path)
        for verb in ("design", "range"):
            with self.subTest(verb=verb):
                with self.assertRaises(error) as raised:
                    getattr(project, verb)()
                self.assertEqual(raised.exception.message, message)
                self.assertEqual(str(raised.exception), message)
                if isinstance(raised.exception, zelk.CheckError):
                    self.assertEqual(raised.exception.field, field)
                self.assertEqual(cli(verb, path), (2, {"kind": "error", "message": message}))

    def test_read_error(self) -> None:
        missing = self.path("missing.zlk")
        with self.assertRaises(zelk.ReadError) as raised:
            zelk.open(missing)
        self.assertEqual(raised.exception.message, " Program Error: File not found RadingTheFile ")
        truncated = self.write("truncated.zlk", b'"A","B","C"\r\n1,2\r\n')
        with self.assertRaises(zelk.ReadError) as raised:
            zelk.open(truncated)
        self.assertEqual(
            raised.exception.message, " Program Error: Input past end of file RadingTheFile "
        )
        self.assertEqual(
            raised.exception.cause,
            "the file ends at line 2, before Maximum Discharge (line 2, item 3 of a project file)",
        )
        self.assertIsNone(zelk.ReadError("m").cause)

    def test_check_errors_name_the_field_to_focus(self) -> None:
        self.assert_raises_as_cli(
            self.box(discharges="350,300,600,2"),
            zelk.CheckError,
            "Program Error:  Design discharge must be greater than minimum discharge",
            "txtDesDischarge",
        )
        self.assert_raises_as_cli(
            self.box(profile="0,100,20,99,220,60,200,58"),
            zelk.CheckError,
            'Program Error:  Lower break station must be less than outlet station"',
            "txtOutletsta",
        )
        self.assert_raises_as_cli(
            self.box(profile="0,100,20,99,30,84.5,200,80"),
            zelk.CheckError,
            "Slope greater than allowable.",
            None,
        )

    def test_analysis_errors(self) -> None:
        # The inlet's weir fit walks its trial discharge past the step limit.
        self.assert_raises_as_cli(
            self.box(discharges="50,250000,600000,1"), zelk.AnalysisError, ANALYSIS_FAILED
        )
        # A field that a run cannot read as a number ends the run as the program ends it.
        project = zelk.open(SAMPLE1)
        project.fields.paste("txtSpan", "eight")
        with self.assertRaises(zelk.AnalysisError) as raised:
            project.design()
        self.assertEqual(raised.exception.message, ANALYSIS_FAILED)
        self.assertEqual(raised.exception.cause, 'Span per Barrel is not a number: "eight"')
        # The cause is kept apart from the program's message, and survives pickling.
        project.fields["txtSpan"] = "8"
        project.fields["txtBarrels"] = "0"
        with self.assertRaises(zelk.AnalysisError) as raised:
            project.range()
        self.assertEqual(raised.exception.cause, "Number of Barrels is 0")
        self.assertEqual(pickle.loads(pickle.dumps(raised.exception)).cause, "Number of Barrels is 0")

    def test_the_exceptions_are_errors_of_zelk_and_survive_pickling(self) -> None:
        for error in (zelk.CheckError("m", "txtSpan"), zelk.AnalysisError("m"),
                      zelk.ReadError("m"), zelk.WriteError("m")):
            with self.subTest(error=type(error).__name__):
                self.assertIsInstance(error, zelk.Error)
                copy = pickle.loads(pickle.dumps(error))
                self.assertIs(type(copy), type(error))
                self.assertEqual(copy.message, "m")
        self.assertEqual(pickle.loads(pickle.dumps(zelk.CheckError("m", "txtSpan"))).field, "txtSpan")
        self.assertIsNone(zelk.CheckError("m").field)

    def test_nothing_prints(self) -> None:
        # Output of the engine or Qt would go to the process's own descriptors: catch them.
        import subprocess
        import sys

        drawing = (
            f"p.plot('profile', {self.path('p.png')!r})\n"
            f"p.report('output', {self.path('r.pdf')!r})\n"
            if os.environ.get("ZELK_WITH_GRAPHICS")
            else ""
        )
        script = (
            "import zelk\n"
            f"p = zelk.open({SAMPLE1!r})\n"
            "p.design(); p.range()\n"
            + drawing
            + "try:\n"
            f"    zelk.open({self.path('missing.zlk')!r})\n"
            "except zelk.ReadError:\n"
            "    pass\n"
        )
        environment = dict(os.environ)
        environment.pop("QT_QPA_PLATFORM", None)  # as a user's shell has it
        done = subprocess.run(
            [sys.executable, "-c", script], capture_output=True, check=False, env=environment
        )
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout, b"")
        self.assertEqual(done.stderr, b"")


class APackageWithoutItsCompiledModule(TempFolderTest):
    def test_says_that_the_module_is_not_built(self) -> None:
        # The package's Python files alone, as in the source folder.
        package = self.path("zelk")
        os.mkdir(package)
        shutil.copy(zelk.__file__, package)
        done = subprocess.run(
            [sys.executable, "-c", "import zelk"],
            capture_output=True,
            check=False,
            env={**os.environ, "PYTHONPATH": self.folder},
        )
        self.assertNotEqual(done.returncode, 0)
        self.assertIn(b"ImportError: the compiled module zelk._zelk is not built", done.stderr)
        self.assertIn(b"--target zelk_python", done.stderr)


if __name__ == "__main__":
    unittest.main()
