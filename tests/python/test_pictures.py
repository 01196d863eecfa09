"""Reports, plots and HY-8 files: the same files zelk-cli writes."""

import os
import shutil
import stat
import subprocess
import sys
import unittest
import xml.etree.ElementTree

import zelk
from zelk_test_support import SAMPLE1, SAMPLE2, TempFolderTest, cli


def pdf_text(path: str) -> str:
    done = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, check=True)
    return done.stdout.decode("latin-1")


class PicturesAsZelkCliWritesThem(TempFolderTest):
    @unittest.skipIf(shutil.which("pdftotext") is None, "pdftotext (poppler-utils) is missing")
    def test_reports_read_as_the_command_line_tools(self) -> None:
        for kind in zelk.REPORT_KINDS:
            for metric in (False, True):
                with self.subTest(kind=kind, metric=metric):
                    mine = self.path(f"{kind}-{metric}.pdf")
                    theirs = self.path(f"{kind}-{metric}-cli.pdf")
                    zelk.open(SAMPLE1, metric=metric).report(kind, mine)
                    arguments = ["report", kind, SAMPLE1, "--pdf", theirs]
                    self.assertEqual(cli(*arguments, *(["--metric"] if metric else []))[0], 0)
                    self.assertIn("Zelkara (ZELK)", pdf_text(mine))
                    self.assertEqual(pdf_text(mine), pdf_text(theirs))

    @unittest.skipIf(shutil.which("pdfinfo") is None, "pdfinfo (poppler-utils) is missing")
    def test_reports_on_a4_paper(self) -> None:
        mine = self.path("table-a4.pdf")
        zelk.open(SAMPLE1).report("table", mine, paper="a4")
        info = subprocess.run(["pdfinfo", mine], capture_output=True, check=True).stdout
        self.assertIn(b"842 x 595 pts (A4)", info)
        theirs = self.path("table-a4-cli.pdf")
        self.assertEqual(cli("report", "table", SAMPLE1, "--pdf", theirs, "--paper", "a4")[0], 0)
        self.assertEqual(pdf_text(mine), pdf_text(theirs))
        with self.assertRaises(ValueError):
            zelk.open(SAMPLE1).report("table", mine, paper="legal")

    def test_plots_are_the_command_line_tools_pictures(self) -> None:
        for kind in zelk.PLOT_KINDS:
            for extension in ("png", "svg"):
                with self.subTest(kind=kind, extension=extension):
                    mine = self.path(f"{kind}.{extension}")
                    theirs = self.path(f"{kind}-cli.{extension}")
                    zelk.open(SAMPLE2).plot(kind, mine)
                    self.assertEqual(cli("plot", kind, SAMPLE2, f"--{extension}", theirs)[0], 0)
                    with open(mine, "rb") as a, open(theirs, "rb") as b:
                        self.assertEqual(a.read(), b.read())

    def test_refusals(self) -> None:
        project = zelk.open(SAMPLE1)
        with self.assertRaises(ValueError):
            project.plot("profile", self.path("profile.jpg"))
        with self.assertRaises(ValueError):
            project.plot("sideways", self.path("profile.png"))
        with self.assertRaises(ValueError):
            project.report("summary", self.path("report.pdf"))
        project.choose("constant")
        project.fields["txtTWelev"] = "497"
        with self.assertRaises(zelk.CheckError) as refused:
            project.plot("tailwater", self.path("tailwater.png"))
        self.assertEqual(
            refused.exception.message,
            "The tailwater rating curve is not offered for a constant tailwater elevation.",
        )
        with self.assertRaises(zelk.WriteError):
            project.plot("headwater", self.path(os.path.join("no such folder", "h.png")))


class DrawingOnThreads(TempFolderTest):
    def test_a_first_picture_on_a_worker_thread_then_a_clean_exit(self) -> None:
        # The first picture starts Qt; the thread that started it ends long before the
        # interpreter does, and pictures drawn afterwards on other threads are the same.
        script = (
            "import os, sys, threading, zelk\n"
            "folder = sys.argv[1]\n"
            "def draw(name):\n"
            "    project = zelk.open(sys.argv[2])\n"
            "    project.plot('profile', os.path.join(folder, name + '.png'))\n"
            "    project.report('output', os.path.join(folder, name + '.pdf'))\n"
            "first = threading.Thread(target=draw, args=('first',))\n"
            "first.start(); first.join()\n"
            "others = [threading.Thread(target=draw, args=(f'other{i}',)) for i in range(3)]\n"
            "for thread in others: thread.start()\n"
            "for thread in others: thread.join()\n"
            "draw('main')\n"
        )
        done = subprocess.run(
            [sys.executable, "-c", script, self.folder, SAMPLE1], capture_output=True, check=False
        )
        self.assertEqual(done.returncode, 0, done.stderr)
        names = ["first", "other0", "other1", "other2", "main"]
        pictures = set()
        for name in names:
            with open(self.path(name + ".png"), "rb") as picture:
                pictures.add(picture.read())
            self.assertGreater(os.path.getsize(self.path(name + ".pdf")), 0)
        self.assertEqual(len(pictures), 1)


class WrittenWholeOrNotAtAll(TempFolderTest):
    def test_links_are_followed_and_other_files_never_written(self) -> None:
        project = zelk.open(SAMPLE1)
        link = self.path("link.svg")
        os.symlink("target.svg", link)
        project.plot("profile", link)
        self.assertTrue(os.path.islink(link))
        with open(self.path("target.svg"), "rb") as picture:
            self.assertTrue(picture.read().startswith(b"<?xml"))

        fifo = self.path("pipe.pdf")
        os.mkfifo(fifo)
        device = self.path("device.png")
        os.symlink(os.devnull, device)
        for name, write in (
            ("report", lambda: project.report("output", fifo)),
            ("plot", lambda: project.plot("profile", device)),
        ):
            with self.subTest(write=name):
                with self.assertRaises(zelk.WriteError) as refused:
                    write()
                self.assertIn(
                    "Error:Permission denied occurred while writing", refused.exception.message
                )
        self.assertTrue(stat.S_ISFIFO(os.lstat(fifo).st_mode))
        self.assertEqual(
            sorted(os.listdir(self.folder)), ["device.png", "link.svg", "pipe.pdf", "target.svg"]
        )


class PicturesAreXml(TempFolderTest):
    def test_control_characters_in_project_texts_leave_a_document_parsers_read(self) -> None:
        with open(SAMPLE1, "rb") as file:
            text = file.read()
        controls = bytes(range(1, 32)).replace(b"\r", b"").replace(b"\n", b"")
        title = self.write("title.zlk", text.replace(b"Elk Creek", b"Elk" + controls + b"Creek", 1))
        project = zelk.open(title)
        for kind in ("profile", "headwater", "tailwater"):
            with self.subTest(kind=kind):
                path = self.path(kind + ".svg")
                project.plot(kind, path)
                root = xml.etree.ElementTree.parse(path).getroot()
                texts = [
                    element.text or "" for element in root.iter("{http://www.w3.org/2000/svg}text")
                ]
                self.assertTrue(texts[0].startswith("Project: Sample 1: Elk\tCreek crossing "))


class Hy8Files(TempFolderTest):
    def test_the_files_of_zelk_cli_hy8(self) -> None:
        mine = self.path("mine")
        theirs = self.path("theirs")
        os.mkdir(mine)
        os.mkdir(theirs)
        written = zelk.open(SAMPLE2).hy8(mine, "culv.dat")
        self.assertEqual(
            written,
            {"kind": "hy8", "input": os.path.join(mine, "culv.INP"),
             "performance": os.path.join(mine, "culv.PC")},
        )
        self.assertEqual(cli("hy8", SAMPLE2, "--out", theirs, "--name", "culv.dat")[0], 0)
        for name in ("culv.INP", "culv.PC"):
            with open(os.path.join(mine, name), "rb") as a, open(os.path.join(theirs, name), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)
        with self.assertRaises(zelk.CheckError):
            zelk.open(SAMPLE2).hy8(mine, "../evil")
        self.assertFalse(os.path.exists(self.path("evil.INP")))

    def test_the_paths_returned_name_the_files_written(self) -> None:
        # A folder named in UTF-8, and one whose name is not UTF-8 at all.
        for name in ("M\u00fcller", os.fsdecode(b"M\xfcller-latin1")):
            with self.subTest(name=name):
                folder = self.path(name)
                os.mkdir(folder)
                written = zelk.open(SAMPLE1).hy8(folder)
                self.assertEqual(written["input"], os.path.join(folder, "ZELK.INP"))
                self.assertEqual(written["performance"], os.path.join(folder, "ZELK.PC"))
                self.assertTrue(os.path.exists(written["input"]))
                status, printed = cli("hy8", SAMPLE1, "--out", folder)
                self.assertEqual((status, printed), (0, written))


if __name__ == "__main__":
    unittest.main()
