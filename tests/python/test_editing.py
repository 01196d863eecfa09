"""Projects entered field by field through the input form's rules, and saved and opened."""

import copy
import os
import pickle
import stat
import subprocess
import sys
import unittest

import zelk
from zelk_test_support import SAMPLE1, SAMPLE2, TempFolderTest, cli, without_date

SAMPLE1_FIELDS = {
    "txtProject": "Sample 1: Elk Creek crossing",
    "txtStation": "Sta 104+50",
    "txtMinDischarge": "100",
    "txtDesDischarge": "400",
    "txtMaxDischarge": "800",
    "txtBarrels": "1",
    "txtTWleftside": "2",
    "txtTWrightside": "2",
    "txtTWbottom": "6",
    "txtTWslope": "0.001",
    "txtTWrough": "0.045",
    "txtSpan": "8",
    "txtRise": "6",
    "txtInletsta": "100",
    "txtInletelev": "500",
    "txtUppersta": "130",
    "txtUpperelev": "499.7",
    "txtLowersta": "190",
    "txtLowerelev": "493.7",
    "txtOutletsta": "330",
    "txtOutletelev": "493.2",
}

SAMPLE2_COORDINATES = [
    (0, 236), (20, 233), (40, 231), (50, 229), (60, 228.5), (70, 229.2), (90, 231.5), (110, 235)
]


def entered_sample1() -> zelk.Project:
    """Sample 1 entered into a new project: the defaults already hold the box, its inlet
    type, the double broken-back profile and the downstream channel."""
    project = zelk.Project()
    project.lists["cboTWshape"] = "Trapezoid"
    project.fields.update(SAMPLE1_FIELDS)
    return project


def entered_sample2() -> zelk.Project:
    """Sample 2 entered into a new project: a 5 ft corrugated metal pipe, single
    broken-back, over the irregular channel of the sample."""
    project = zelk.Project()
    project.fields.update(
        {
            "txtProject": "Sample 2: Pine Hollow road",
            "txtStation": "Sta 22+10",
            "txtMinDischarge": "20",
            "txtDesDischarge": "120",
            "txtMaxDischarge": "250",
        }
    )
    project.choose("pipe")
    project.lists["cboPipematerial"] = "Corr. Metal Pipe"
    project.fields["txtDiameter"] = "5"
    project.choose("single")
    project.fields.update(
        {
            "txtInletsta": "0",
            "txtInletelev": "250",
            "txtLowersta": "80",
            "txtLowerelev": "230",
            "txtOutletsta": "200",
            "txtOutletelev": "229",
        }
    )
    channel = project.irregular_channel()
    channel.fields["txtSlope"] = ".005"
    channel.option = 2
    channel.set_coordinates(SAMPLE2_COORDINATES)
    channel.fields.update(
        {"txtLLP": "3", "txtRP": "6", "txtNleft": ".06", "txtNmain": ".035", "txtNright": ".06"}
    )
    channel.save()
    return project


class ProjectsEnteredFieldByField(unittest.TestCase):
    def test_give_the_results_of_the_sample_files(self) -> None:
        for sample, entered in ((SAMPLE1, entered_sample1()), (SAMPLE2, entered_sample2())):
            with self.subTest(sample=os.path.basename(sample)):
                opened = zelk.open(sample)
                self.assertEqual(dict(entered.fields), dict(opened.fields))
                self.assertEqual(entered.choices, opened.choices)
                for verb in ("design", "range"):
                    status, printed = cli(verb, sample)
                    self.assertEqual(status, 0)
                    result = entered.design() if verb == "design" else entered.range()
                    self.assertEqual(without_date(result), without_date(printed))

    def test_the_analysis_window_shows_what_the_program_shows(self) -> None:
        shown = entered_sample1().design()["display"]
        for field, text in {
            "lblHWdepth": "6.77",
            "lblInletcontrol": "506.77",
            "lblBreakcontrol": "506.46",
            "lblCritical": "4.27",
            "lblJumpstation": "280.31",
            "lblJumplength": "35.60",
            "lblFroude": "FULL",
            "lblVlower": "24.69",
            "lblInlet": "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)",
        }.items():
            self.assertEqual(shown[field], text, field)


class TypingIntoFields(unittest.TestCase):
    def test_number_fields_take_what_their_keystroke_filter_lets_through(self) -> None:
        project = zelk.Project()
        for text, accepted in (
            ("12.5", True),
            (".5", True),
            ("", True),
            ("-5", False),
            ("1e5", False),
            ("1.2.3", False),
            ("1,5", False),
            (" 5", False),
            ("5\r", False),
        ):
            with self.subTest(text=text):
                project.fields["txtDesDischarge"] = "7"
                if accepted:
                    project.fields["txtDesDischarge"] = text
                    self.assertEqual(project.fields["txtDesDischarge"], text)
                else:
                    with self.assertRaises(ValueError):
                        project.fields["txtDesDischarge"] = text
                    self.assertEqual(project.fields["txtDesDischarge"], "7")
        # A script is exact: a decimal comma is refused, saying what a point would make.
        with self.assertRaises(ValueError) as comma:
            project.fields["txtDesDischarge"] = "400,5"
        self.assertIn('write "400.5", not "400,5"', str(comma.exception))

    def test_paste_puts_any_text_and_the_run_reads_it(self) -> None:
        project = entered_sample1()
        project.fields.paste("txtInletelev", "5E2")
        self.assertEqual(project.fields["txtInletelev"], "5E2")
        self.assertEqual(project.design()["results"]["DHW"], entered_sample1().design()["results"]["DHW"])

    def test_text_fields_rules_and_names(self) -> None:
        project = zelk.Project()
        self.assertFalse(project.changed)
        project.fields["txtDate"] = "1/2/2003"
        self.assertFalse(project.changed, "the date field does not mark the project changed")
        project.fields["txtProject"] = 'Café "A", north'
        self.assertTrue(project.changed)
        self.assertEqual(project.fields["txtProject"], 'Café "A", north')
        with self.assertRaises(ValueError):
            project.fields["txtProject"] = "line\rbreak"
        project.fields["txtStation"] = "Sta 1 \u2013 north \u20ac"  # an en dash, the euro sign
        self.assertEqual(project.fields["txtStation"], "Sta 1 \u2013 north \u20ac")
        with self.assertRaises(ValueError) as refused:
            project.fields["txtStation"] = "\u0141\u00f3d\u017a"  # beyond Windows-1252
        self.assertEqual(
            str(refused.exception),
            'txtStation cannot hold "\u0141": a project file holds the characters of '
            "Windows-1252 (Western European) only.",
        )
        self.assertEqual(project.fields["txtStation"], "Sta 1 \u2013 north \u20ac")
        with self.assertRaises(TypeError):
            project.fields["txtDesDischarge"] = 400  # type: ignore[assignment]
        with self.assertRaises(KeyError):
            project.fields["txtNoSuchField"] = "1"
        with self.assertRaises(KeyError):
            project.fields["txtNoSuchField"]
        with self.assertRaises(TypeError):
            del project.fields["txtProject"]
        self.assertEqual(len(project.fields), 26)
        self.assertEqual(list(project.fields)[:3], ["txtProject", "txtStation", "txtDate"])
        self.assertEqual(project.fields.caption("txtDesDischarge"), "Design Discharge")
        self.assertEqual(project.fields.unit("txtDesDischarge"), "cfs")
        self.assertEqual(project.fields.unit("txtBarrels"), "")

    def test_leaving_the_barrel_roughness_copies_it_to_the_outlet(self) -> None:
        project = zelk.Project()
        project.fields["txtBoxrough"] = "0.015"
        self.assertEqual(project.fields["txtNOut"], "0.015")
        project.fields["txtNOut"] = "0.02"
        self.assertEqual(project.fields["txtBoxrough"], "0.015")

    def test_disabled_fields_and_lists_refuse_edits(self) -> None:
        project = zelk.Project()
        self.assertFalse(project.fields.enabled("txtDiameter"))
        with self.assertRaises(ValueError):
            project.fields["txtDiameter"] = "4"
        with self.assertRaises(ValueError):
            project.fields.paste("txtTWelev", "95")
        with self.assertRaises(ValueError):
            project.lists["cboPipematerial"] = "Concrete"
        project.choose("pipe")
        project.fields["txtDiameter"] = "4"
        self.assertEqual(project.fields["txtDiameter"], "4")
        self.assertEqual(project.fields["txtSpan"], "")
        self.assertFalse(project.fields.enabled("txtSpan"))


class OptionsAndLists(unittest.TestCase):
    def test_pipe_by_its_button_and_by_its_label(self) -> None:
        button = zelk.Project()
        button.choose("pipe")
        self.assertEqual(button.lists.entries("cboBoxinlet"), [])
        self.assertEqual(button.lists["cboPipematerial"], "")
        label = zelk.Project()
        label.choose("pipe", label=True)
        self.assertEqual(label.lists["cboPipematerial"], "Concrete")
        self.assertEqual(label.lists["cboBoxinlet"], "Flared End Section")
        self.assertEqual(label.choices, {"tailwater": "channel", "barrel": "pipe", "profile": "double"})

    def test_list_rules(self) -> None:
        project = zelk.Project()
        project.choose("pipe")
        project.lists["cboPipematerial"] = "Corr. Alum. Pipe"
        self.assertEqual(project.fields["txtBoxrough"], "0.031")
        self.assertEqual(project.fields["txtNOut"], "0.031")
        self.assertEqual(project.lists.entries("cboBoxinlet")[0], "Thin Edge Projecting")
        self.assertEqual(project.lists["cboBoxinlet"], "Flared End Section")
        project.lists["cboTWMaterial"] = "Grass, some weeds, n = 0.030"
        self.assertEqual(project.fields["txtTWrough"], "0.03")
        project.lists["cboTWshape"] = "Triangle"
        self.assertFalse(project.fields.enabled("txtTWbottom"))
        with self.assertRaises(ValueError):
            project.lists["cboBoxinlet"] = "Headwall, 1:1 Bevel"  # a box inlet, not a pipe's
        with self.assertRaises(ValueError):
            project.lists["cboTWshape"] = "Circle"
        with self.assertRaises(KeyError):
            project.lists["cboNoSuchList"] = "x"
        self.assertEqual(
            list(project.lists), ["cboTWshape", "cboPipematerial", "cboBoxinlet", "cboTWMaterial"]
        )

    def test_options_empty_and_disable_fields(self) -> None:
        project = entered_sample1()
        project.choose("constant")
        self.assertEqual(project.fields["txtTWbottom"], "")
        self.assertTrue(project.fields.enabled("txtTWelev"))
        project.choose("channel")
        self.assertEqual(project.fields["txtTWbottom"], "")
        project.choose("single")
        self.assertEqual(project.fields["txtUppersta"], "")
        self.assertEqual(project.choices["profile"], "single")
        with self.assertRaises(ValueError):
            project.choose("arch")

    def test_unit_switch_converts_the_fields(self) -> None:
        project = zelk.Project()
        project.fields["txtDesDischarge"] = "100"
        project.fields["txtSpan"] = "6.5"
        project.units = "metric"
        self.assertEqual(project.units, "metric")
        self.assertEqual(project.fields["txtDesDischarge"], "2.832")
        self.assertEqual(project.fields["txtSpan"], "1.981")
        self.assertEqual(project.fields.unit("txtSpan"), "m")
        project.units = "metric"
        self.assertEqual(project.fields["txtDesDischarge"], "2.832")
        project.units = "english"
        self.assertEqual(project.fields["txtDesDischarge"], "100.0")
        self.assertEqual(project.fields["txtSpan"], "6.50")
        with self.assertRaises(ValueError):
            project.units = "imperial"


class IrregularChannelWindow(unittest.TestCase):
    def test_the_window_shows_and_stores_as_the_program_does(self) -> None:
        project = zelk.Project()
        channel = project.irregular_channel()
        self.assertEqual(project.choices["tailwater"], "irregular")
        self.assertTrue(channel.is_open)
        self.assertEqual(channel.headings, ("Station (ft)", "Elevation (ft)"))
        channel.fields["txtNIRC"] = "5"
        self.assertFalse(channel.is_shown("txtSTA6"))
        with self.assertRaises(ValueError):
            channel.fields["txtSTA6"] = "1"
        channel.fields["txtNIRC"] = "2"
        self.assertEqual(channel.check_coordinate_count(), ["Number of Cross-Sections must be >= 3"])
        channel.fields["txtNIRC"] = "16"
        self.assertEqual(channel.check_coordinate_count(), ["Number of Cross-Sections must be <= 15"])
        channel.option = 4
        self.assertFalse(channel.is_shown("txtLLP"))
        with self.assertRaises(ValueError):
            channel.fields["txtLLP"] = "2"
        with self.assertRaises(ValueError):
            channel.fields["txtCOPT"] = "2"
        channel.fields["txtSlope"] = "not a number"
        with self.assertRaises(zelk.CheckError) as refused:
            channel.save()
        self.assertEqual(
            refused.exception.message,
            '"Slope of Channel (ft)/(ft)" is empty or not a number. Nothing has been saved.',
        )
        self.assertTrue(channel.is_open)
        channel.close()
        self.assertFalse(channel.is_open)
        with self.assertRaises(ValueError):
            channel.fields["txtSlope"] = "0.01"
        # Reopened, it shows what the project holds: nothing of the discarded edits.
        reopened = project.irregular_channel()
        self.assertEqual(reopened.fields["txtNIRC"], "0")
        self.assertEqual(reopened.option, 0)


class SaveAndOpen(TempFolderTest):
    def test_a_saved_project_opens_as_it_was(self) -> None:
        for sample in (SAMPLE1, SAMPLE2):
            for units in ("english", "metric"):
                with self.subTest(sample=os.path.basename(sample), units=units):
                    project = zelk.open(sample, metric=units == "metric")
                    path = self.path(f"saved-{units}.zlk")
                    project.save(path)
                    self.assertEqual(project.file_name, path)
                    self.assertFalse(project.changed)
                    again = zelk.open(path, metric=units == "metric")
                    if units == "english":
                        self.assertEqual(dict(again.fields), dict(project.fields))
                        self.assertEqual(
                            without_date(again.design()), without_date(project.design())
                        )
                        continue
                    # Metric values pass through the file's English units: they come back to
                    # the rounding of a single-precision value, and so do the results.
                    for name, text in project.fields.items():
                        if project.fields.unit(name) in ("m", "cms"):
                            self.assertAlmostEqual(
                                float(again.fields[name] or 0), float(text or 0), delta=1e-4
                            )
                        else:
                            self.assertEqual(again.fields[name], text)
                    before = project.design()["results"]
                    after = again.design()["results"]
                    for key in ("DHW", "ELEVIC", "DOUT", "VOUT", "STAJUMP"):
                        self.assertAlmostEqual(after[key], before[key], delta=1e-3)

    def test_saving_an_opened_sample_gives_back_its_file(self) -> None:
        for sample in (SAMPLE1, SAMPLE2):
            project = zelk.open(sample)
            project.fields["txtDate"] = "3/14/2005"
            path = self.path("copy.zlk")
            project.save(path)
            with open(sample, "rb") as original, open(path, "rb") as saved:
                self.assertEqual(saved.read(), original.read())

    def test_an_entered_project_saves_and_reopens(self) -> None:
        project = entered_sample2()
        self.assertTrue(project.changed)
        self.assertEqual(project.file_name, "UNTITLED")
        path = self.path("entered.zlk")
        project.save(path)
        self.assertEqual(without_date(zelk.open(path).design()), without_date(project.design()))

    def test_failed_saves_write_nothing_and_keep_the_project_changed(self) -> None:
        project = entered_sample1()
        project.fields["txtDesDischarge"] = ""
        path = self.path("incomplete.zlk")
        with self.assertRaises(zelk.CheckError) as insufficient:
            project.save(path)
        self.assertEqual(insufficient.exception.message, "Input data is insufficient !")
        self.assertFalse(os.path.exists(path))
        self.assertTrue(project.changed)
        self.assertEqual(project.file_name, "UNTITLED")

        project.fields["txtDesDischarge"] = "400"
        blocker = self.write("file", b"")
        with self.assertRaises(zelk.WriteError) as unwritable:
            project.save(os.path.join(blocker, "inside.zlk"))
        self.assertTrue(
            unwritable.exception.message.startswith("Error has occurred in Write2File : "),
            unwritable.exception.message,
        )
        self.assertEqual(project.file_name, "UNTITLED")

        existing = self.write("existing.zlk", b"keep")
        with self.assertRaises(FileExistsError):
            project.save(existing, overwrite=False)
        with open(existing, "rb") as file:
            self.assertEqual(file.read(), b"keep")
        project.save(existing)
        self.assertEqual(zelk.open(existing).fields["txtDesDischarge"], "400")

    def test_saving_follows_links_and_refuses_what_is_not_a_file(self) -> None:
        project = entered_sample1()
        self.write("target.zlk", b"old")
        link = self.path("link.zlk")
        os.symlink("target.zlk", link)
        dangling = self.path("dangling.zlk")
        os.symlink("created.zlk", dangling)
        for path, written in ((link, "target.zlk"), (dangling, "created.zlk")):
            with self.subTest(path=path):
                project.save(path)
                self.assertTrue(os.path.islink(path))
                self.assertEqual(zelk.open(self.path(written)).fields["txtDesDischarge"], "400")

        fifo = self.path("pipe.zlk")
        os.mkfifo(fifo)
        device = self.path("device.zlk")
        os.symlink(os.devnull, device)
        for path in (fifo, device):
            with self.subTest(path=path):
                with self.assertRaises(zelk.WriteError) as refused:
                    project.save(path)
                self.assertEqual(
                    refused.exception.message,
                    "Error has occurred in Write2File : Permission denied",
                )
        self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))
        self.assertEqual(os.readlink(device), os.devnull)

    def run_as_ordinary_user(self, script: str) -> subprocess.CompletedProcess:
        """Runs a Python script in a new interpreter as an ordinary user: as nobody when the
        tests run as root (root may write any file), with the signals Python ignores at its
        default action, as a host program that embeds Python leaves them."""
        os.chmod(self.folder, 0o777)
        command = [sys.executable, "-c", script]
        if os.geteuid() == 0:
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", *command]
        return subprocess.run(command, capture_output=True, check=False, cwd=self.folder)

    def test_saves_only_as_the_user_may_write(self) -> None:
        read_only = self.write("read-only.zlk", b"keep")
        os.chmod(read_only, 0o444)
        shared = self.path("shared")
        os.mkdir(shared)
        in_shared = os.path.join(shared, "project.zlk")
        with open(in_shared, "wb") as file:
            file.write(b"old")
        os.chmod(in_shared, 0o666)
        os.chmod(shared, 0o555)
        done = self.run_as_ordinary_user(
            "import zelk\n"
            f"project = zelk.open({SAMPLE1!r})\n"
            "try:\n"
            f"    project.save({read_only!r})\n"
            "except zelk.WriteError as error:\n"
            "    print(error.message)\n"
            f"project.save({in_shared!r})\n"
            "print('saved')\n"
        )
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(
            done.stdout.decode().splitlines(),
            ["Error has occurred in Write2File : Permission denied", "saved"],
        )
        with open(read_only, "rb") as file:
            self.assertEqual(file.read(), b"keep")
        self.assertEqual(zelk.open(in_shared).fields["txtDesDischarge"], "400")
        self.assertEqual(os.listdir(shared), ["project.zlk"])

    def test_a_file_size_limit_is_a_failed_save(self) -> None:
        done = self.run_as_ordinary_user(
            "import resource, signal\n"
            "signal.signal(signal.SIGXFSZ, signal.SIG_DFL)\n"
            "import zelk\n"
            "resource.setrlimit(resource.RLIMIT_FSIZE, (200, 200))\n"
            f"project = zelk.open({SAMPLE1!r})\n"
            "try:\n"
            "    project.save('limited.zlk')\n"
            "except zelk.WriteError as error:\n"
            "    print(error.message)\n"
        )
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout, b"Error has occurred in Write2File : Disk full\n")
        self.assertEqual(os.listdir(self.folder), [])

    def test_paths_holding_a_nul_byte_are_refused_as_open_refuses_them(self) -> None:
        project = entered_sample1()
        victim = self.path("victim")
        with self.assertRaises(ValueError) as builtin:
            open(victim + "\0.zlk", "wb")
        for name, call in (
            ("save", lambda: project.save(victim + "\0.zlk")),
            ("save bytes", lambda: project.save(os.fsencode(victim) + b"\0.zlk")),
            ("open", lambda: zelk.open(SAMPLE1 + "\0junk")),
            ("report", lambda: project.report("input", victim + "\0.pdf")),
            ("plot", lambda: project.plot("profile", victim + "\0.png")),
            ("hy8", lambda: project.hy8(self.folder + "\0", "culv")),
            ("batch", lambda: zelk.batch([SAMPLE1 + "\0junk"])),
        ):
            with self.subTest(call=name):
                with self.assertRaises(ValueError) as refused:
                    call()
                self.assertEqual(str(refused.exception), str(builtin.exception))
        self.assertEqual(os.listdir(self.folder), [])

    def test_what_is_saved_opens_again_however_long_its_texts(self) -> None:
        project = entered_sample1()
        for name in ("txtProject", "txtStation"):
            project.fields.paste(name, "x" * (17 << 20))
            # As long as the window's fields hold, and no longer.
            self.assertEqual(project.fields[name], "x" * 32767)
        path = self.path("long.zlk")
        project.save(path)
        again = zelk.open(path)
        for name in ("txtProject", "txtStation"):
            self.assertEqual(again.fields[name], project.fields[name])



class ArgumentsOfAnotherKind(TempFolderTest):
    def test_are_refused_naming_the_argument_and_what_it_takes(self) -> None:
        project = zelk.open(SAMPLE1)
        channel = zelk.Project().irregular_channel()
        cases = [
            (lambda: project.fields[None], TypeError,  # type: ignore[index]
             "the field name must be a str, not NoneType"),
            (lambda: project.fields.paste(5, "1"), TypeError,  # type: ignore[arg-type]
             "name must be a str, not int"),
            (lambda: project.lists.__setitem__("cboTWshape", None), TypeError,
             "the entry must be a str, not NoneType"),
            (lambda: project.choose(None), TypeError,  # type: ignore[arg-type]
             "option must be a str, not NoneType"),
            (lambda: project.choose("box", label="yes"), TypeError,  # type: ignore[arg-type]
             "label must be True or False, not str"),
            (lambda: setattr(project, "units", None), TypeError,
             "units must be a str, not NoneType"),
            (lambda: project.plot(None, self.path("p.png")), TypeError,  # type: ignore[arg-type]
             "kind must be a str, not NoneType"),
            (lambda: project.hy8(self.folder, None), TypeError,  # type: ignore[arg-type]
             "name must be a str, not NoneType"),
            (lambda: project.save(self.path("a.zlk"), overwrite="no"), TypeError,  # type: ignore[arg-type]
             "overwrite must be True or False, not str"),
            (lambda: zelk.open(SAMPLE1, metric="no"), TypeError,  # type: ignore[arg-type]
             "metric must be True or False, not str"),
            (lambda: zelk.batch(SAMPLE1), TypeError,
             "paths must be a list of paths, not a single path (str); [path] is a list of one"),
            (lambda: zelk.batch([SAMPLE1, None]), TypeError,  # type: ignore[list-item]
             "paths[1] must be a path (str, bytes or os.PathLike), not NoneType"),
            (lambda: zelk.batch([SAMPLE1], jobs=2**40), ValueError,
             "jobs must be 0 (one thread per processor) to 1024, not 1099511627776"),
            (lambda: zelk.batch([SAMPLE1], jobs=1.5), TypeError,  # type: ignore[arg-type]
             "jobs must be an int, not float"),
            (lambda: setattr(channel, "option", 2.0), TypeError,
             "option must be an int, 1 to 4, not float"),
            (lambda: channel.fields[None], TypeError,  # type: ignore[index]
             "the field name must be a str, not NoneType"),
            (lambda: channel.set_coordinates("0,10"), TypeError,  # type: ignore[arg-type]
             "points must be (station, elevation) pairs, not str"),
            (lambda: channel.set_coordinates([(0, 10), (5, 8, 1)]), TypeError,  # type: ignore[list-item]
             "points[1] must be a (station, elevation) pair"),
            (lambda: channel.set_coordinates([(0, None)]), TypeError,  # type: ignore[list-item]
             "the elevation of points[0] must be a number or a str, not NoneType"),
            (lambda: channel.set_coordinates([(i, 10) for i in range(16)]), ValueError,
             "points: the window has rows for 15 points, not 16"),
        ]
        coordinates = channel.fields["txtNIRC"]
        for index, (call, error, message) in enumerate(cases):
            with self.subTest(case=index, message=message):
                with self.assertRaises(error) as raised:
                    call()
                self.assertEqual(str(raised.exception), message)
        # Nothing was typed, saved or written on the way.
        self.assertFalse(project.changed)
        self.assertEqual(channel.fields["txtNIRC"], coordinates)
        self.assertEqual(os.listdir(self.folder), [])

    def test_a_project_and_its_views_are_not_copied(self) -> None:
        # A copy would share the one project behind it: editing it would edit the original.
        project = zelk.open(SAMPLE1)
        channel = zelk.Project().irregular_channel()
        for shared in (project, project.fields, project.lists, channel, channel.fields):
            for copier in (copy.copy, copy.deepcopy, pickle.dumps):
                with self.subTest(shared=type(shared).__name__, copier=copier.__name__):
                    with self.assertRaises(TypeError):
                        copier(shared)
        self.assertEqual(project.fields["txtDesDischarge"], "400")

if __name__ == "__main__":
    unittest.main()
