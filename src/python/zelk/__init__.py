"""ZELK (Zelkara): hydraulic analysis of broken-back culverts, from Python.

The module does exactly what the desktop program does, through the same engine and the
same model of its input form: a project is opened as the program opens a ``.zlk`` file,
edited field by field under the form's rules, analysed at the design discharge or over the
range of discharges, saved, reported and plotted.

    >>> import zelk
    >>> project = zelk.open("samples/sample1.zlk")
    >>> result = project.design()
    >>> result["display"]["lblHWdepth"], result["results"]["JUMP"]
    ('6.77', 'YES')

A new project starts from the program's defaults (a double broken-back concrete box over a
trapezoidal downstream channel) and is entered as a user enters it::

    project = zelk.Project()
    project.fields["txtDesDischarge"] = "400"
    project.lists["cboBoxinlet"] = "Headwall, Square Edge (90-45 deg.)"
    project.choose("single")
    project.save("culvert.zlk")

Results are the objects that ``zelk-cli design`` and ``zelk-cli range`` print (the same
keys and numbers as ``json.loads`` of their output): the engine's values in English units
(ft, cfs, ft/s) under ``"results"`` or ``"table"``, and the texts the result window shows
under ``"display"``, in the project's unit system, and the run's warnings under
``"warnings"``.

``zelk.batch`` analyses many project files on threads, ``zelk.batch_table`` the rows of an
inventory table. Every failure raises a subclass of
``zelk.Error`` with the exact message the program shows; nothing prints and nothing exits.

Field and list names are those of the program's input form (``txtDesDischarge``,
``cboPipematerial``...): iterating ``Project.fields`` and ``Project.lists`` gives them, and
``zelk.OPTIONS`` the options of ``Project.choose``. Texts are single-byte (Windows-1252), as a
project file holds them.
"""

from __future__ import annotations

import builtins
import importlib.util
import numbers
import os
from collections.abc import Iterator, MutableMapping
from typing import Any, Iterable, List, Mapping, Optional, Tuple, Union

__all__ = [
    "AnalysisError",
    "CheckError",
    "Error",
    "Fields",
    "IrregularChannel",
    "IrregularChannelFields",
    "Lists",
    "Project",
    "ReadError",
    "Sizing",
    "WriteError",
    "batch",
    "batch_table",
    "open",
    "MAX_JOBS",
    "OPTIONS",
    "PLOT_KINDS",
    "REPORT_KINDS",
    "SIZING_CRITERIA",
]

PathLike = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]


class Error(Exception):
    """A failure the program reports with a message; ``message`` is its exact text.

    ``cause`` says what in the input caused it where that can be traced, or is None: for an
    analysis that failed, the field or value at fault ("Number of Barrels is 0"); for a file
    that cannot be read, where ("line 3, item 5 (Channel Bottom Width): "abc" is not a
    number"). The program's windows show it as a paragraph under the message."""

    cause: Optional[str] = None

    def __init__(self, message: str) -> None:
        super().__init__(message)
        self.message = message

    def __str__(self) -> str:
        return self.message

    def __reduce__(self) -> Tuple[Any, ...]:
        return (type(self), (self.message,), {"cause": self.cause})


class CheckError(Error):
    """A check refused the input: a run's checks (discharges, station order, slopes, the
    irregular channel's data), a form that cannot be taken into the record, a field of the
    irregular channel window that cannot be stored.

    ``field`` names the input field the program puts the focus on (``"txtDesDischarge"``),
    or is None.
    """

    def __init__(self, message: str, field: Optional[str] = None) -> None:
        super().__init__(message)
        self.field = field

    def __reduce__(self) -> Tuple[Any, ...]:
        return (type(self), (self.message, self.field), {"cause": self.cause})


class AnalysisError(Error):
    """A run-time error ended an analysis (the program's "ZELK IS UNABLE TO PERFORM TASK, AN
    ERROR OCCURED DURING PROCESSING"), also for a field a run cannot read as a number."""


class ReadError(Error):
    """A project file cannot be read: the message is the program's
    " Program Error: <description> RadingTheFile "."""


class WriteError(Error):
    """A file cannot be written (a project file, a report, a picture, the HY-8 files)."""


try:
    from . import _zelk  # noqa: E402  (the exceptions above must exist first)
except ImportError:
    # A package without its compiled module (the source folder, or a build of the programs
    # alone) says so instead of Python's word for a circular import.
    if importlib.util.find_spec(f"{__name__}._zelk") is not None:
        raise
    raise ImportError(
        f"the compiled module zelk._zelk is not built beside {os.path.dirname(__file__)}: "
        "build it with `cmake --build --preset release --target zelk_python` (scripts/run "
        "builds it too) and import zelk from build/release/python"
    ) from None

__version__: str = _zelk.__version__

#: The options of ``Project.choose``: barrel shape, profile, tailwater.
OPTIONS: Tuple[str, ...] = ("pipe", "box", "single", "double", "constant", "channel", "irregular")
#: The kinds of ``Project.plot`` and ``Project.report``.
PLOT_KINDS: Tuple[str, ...] = tuple(_zelk._plot_kinds())
REPORT_KINDS: Tuple[str, ...] = tuple(_zelk._report_kinds())


def _path_bytes(path: PathLike) -> bytes:
    name = os.fsencode(os.fspath(path))
    # The system would cut the path at a NUL byte and use another file; refused as open()
    # refuses it.
    if b"\0" in name:
        raise ValueError("embedded null byte")
    return name


def _text(text: object) -> str:
    # Fields hold texts, as on the form: a number is typed as the text it is written as.
    if not isinstance(text, str):
        raise TypeError(f"a field holds a text (str), not {type(text).__name__}")
    return text


def _str(value: object, argument: str) -> str:
    # Names, kinds and options are texts; the extension module would refuse anything else
    # with a message about its own signatures.
    if not isinstance(value, str):
        raise TypeError(f"{argument} must be a str, not {type(value).__name__}")
    return value


def _flag(value: object, argument: str) -> bool:
    # A text such as "no" is true: only True and False say which.
    if not isinstance(value, bool):
        raise TypeError(f"{argument} must be True or False, not {type(value).__name__}")
    return value


class _View:
    """A window of a project, or its fields or lists, as the project shows them now: a copy
    would still edit the project, so copying (and pickling) is refused."""

    _instead = "dict() of it takes its texts"

    def __reduce_ex__(self, protocol: Any) -> Any:
        raise TypeError(
            f"zelk.{type(self).__name__} is a view of its project and cannot be copied; "
            + self._instead
        )


def _coordinate(value: object, argument: str) -> str:
    if isinstance(value, str):
        return value
    if isinstance(value, numbers.Real) and not isinstance(value, bool):
        return str(value)
    raise TypeError(f"{argument} must be a number or a str, not {type(value).__name__}")


class Fields(_View, MutableMapping):  # type: ignore[type-arg]
    """The 26 text fields of the input form, by name, in form order (``txtProject`` ...
    ``txtOutletelev``); each value is the field's text.

    Setting a text types it into the field as a user would: the field is entered, its text
    replaced and the field left, with every rule that applies (the project counts as
    changed, except for the date field; leaving the barrel roughness ``txtBoxrough`` copies
    it into the outlet roughness ``txtNOut``). A number field takes what its keystroke
    filter lets through, the digits 0 to 9 and one decimal point; any other character
    raises ValueError and changes nothing (``paste`` puts any text, as pasting does). A
    field disabled by the options chosen raises ValueError, an unknown name KeyError.
    Fields cannot be removed; set ``""`` to empty one.
    """

    def __init__(self, core: Any) -> None:
        self._core = core

    def __getitem__(self, name: str) -> str:
        return self._core.field_text(_str(name, "the field name"))

    def __setitem__(self, name: str, text: str) -> None:
        self._core.type_text(_str(name, "the field name"), _text(text))

    def __delitem__(self, name: str) -> None:
        raise TypeError("the fields of the input form cannot be removed; set '' to empty one")

    def __iter__(self) -> Iterator[str]:
        return iter(self._core.field_names())

    def __len__(self) -> int:
        return len(self._core.field_names())

    def __contains__(self, name: object) -> bool:
        return name in self._core.field_names()

    def __repr__(self) -> str:
        return f"Fields({dict(self)!r})"

    def paste(self, name: str, text: str) -> None:
        """Puts any text into a field, as pasting through its context menu does: no
        keystroke filter (a minus sign or an exponent goes in); the text is checked when a
        run or a save reads it. The field's other rules apply as when typing, and like the
        window's fields it holds at most 32767 characters: a longer text is cut there."""
        self._core.paste_text(_str(name, "name"), _text(text))

    def enabled(self, name: str) -> bool:
        """Tells whether a field can be edited (the options chosen disable some)."""
        return self._core.field_enabled(_str(name, "name"))

    def caption(self, name: str) -> str:
        """Returns the caption beside a field ("Design Discharge")."""
        return self._core.field_caption(_str(name, "name"))

    def unit(self, name: str) -> str:
        """Returns the unit label beside a field in the current unit system ("cfs", "m"),
        or "" for a field without one."""
        return self._core.field_unit(_str(name, "name"))


class Lists(_View, MutableMapping):  # type: ignore[type-arg]
    """The four choice lists of the input form by name: ``cboTWshape`` (channel shape),
    ``cboPipematerial`` (pipe material), ``cboBoxinlet`` (inlet type) and ``cboTWMaterial``
    (channel material); each value is the text of the selected entry ("" for none).

    Setting an entry's text chooses it and runs the list's rule, as choosing it in the
    program does (a material loads its roughness and inlet types, an inlet type its
    coefficients). A text that is not an entry, or a disabled list, raises ValueError.
    """

    def __init__(self, core: Any) -> None:
        self._core = core

    def __getitem__(self, name: str) -> str:
        return self._core.list_selected(_str(name, "the list name"))

    def __setitem__(self, name: str, entry: str) -> None:
        self._core.choose_entry(_str(name, "the list name"), _str(entry, "the entry"))

    def __delitem__(self, name: str) -> None:
        raise TypeError("the lists of the input form cannot be removed")

    def __iter__(self) -> Iterator[str]:
        return iter(self._core.list_names())

    def __len__(self) -> int:
        return len(self._core.list_names())

    def __contains__(self, name: object) -> bool:
        return name in self._core.list_names()

    def __repr__(self) -> str:
        return f"Lists({dict(self)!r})"

    def entries(self, name: str) -> List[str]:
        """Returns the entries a list offers now, in list order."""
        return self._core.list_entries(_str(name, "name"))

    def enabled(self, name: str) -> bool:
        """Tells whether a list can be used (the options chosen disable some)."""
        return self._core.list_enabled(_str(name, "name"))


class IrregularChannelFields(_View, MutableMapping):  # type: ignore[type-arg]
    """The fields of the irregular channel window by name: ``txtSlope``, ``txtNIRC`` (number
    of coordinates), ``txtCOPT``, ``txtLLP`` and ``txtRP`` (coordinate numbers of the left
    and right channel boundaries), ``txtNleft``, ``txtNmain``, ``txtNright`` (Manning's n),
    ``txtSTA1`` ... ``txtSTA15`` and ``txtELEV1`` ... ``txtELEV15`` (the coordinates, in the
    project's unit system).

    The window's fields take any text; it is checked by ``IrregularChannel.save``. Setting
    the number of coordinates shows the coordinate rows up to it, as leaving that field
    does. A field the window does not show (hidden by the subchannel option or the number
    of coordinates, and ``txtCOPT``, which is never shown) raises ValueError.
    """

    def __init__(self, core: Any) -> None:
        self._core = core

    def __getitem__(self, name: str) -> str:
        return self._core.irregular_text(_str(name, "the field name"))

    def __setitem__(self, name: str, text: str) -> None:
        self._core.irregular_set_text(_str(name, "the field name"), _text(text))

    def __delitem__(self, name: str) -> None:
        raise TypeError("the fields of the irregular channel window cannot be removed")

    def __iter__(self) -> Iterator[str]:
        return iter(self._core.irregular_field_names())

    def __len__(self) -> int:
        return len(self._core.irregular_field_names())

    def __contains__(self, name: object) -> bool:
        return name in self._core.irregular_field_names()

    def __repr__(self) -> str:
        return f"IrregularChannelFields({dict(self)!r})"


class IrregularChannel(_View):
    """The irregular channel window ("Irregular TW Rating Curve") of a project, opened by
    ``Project.irregular_channel()``: one surveyed cross-section of 3 to 15 points, the
    Manning n of the overbanks and the main channel, the channel slope, the subchannel
    option and the coordinate numbers of the channel boundaries.

    Edits stay in the window until ``save()`` ("&Save and Exit") stores them in the project;
    ``close()`` discards them. Once closed, the window is reopened with
    ``Project.irregular_channel()``, which shows what the project holds.
    """

    _instead = "dict(channel.fields) takes its texts"

    def __init__(self, core: Any) -> None:
        self._core = core
        self.fields = IrregularChannelFields(core)

    @property
    def is_open(self) -> bool:
        """Whether the window exists: False after ``save`` or ``close``, until it is opened
        again (the unit switch and a save with the irregular option chosen create it
        hidden, as in the program)."""
        return self._core.irregular_is_open()

    @property
    def option(self) -> int:
        """The subchannel option chosen, 1 to 4, or 0 when none is: 1 "Left floodplain and
        main channel", 2 "LT and RT floodplains and main channel", 3 "Right floodplain and
        main channel", 4 "Single main channel". Choosing one shows and hides the boundary
        and roughness fields it uses and does not use."""
        return self._core.irregular_option()

    @option.setter
    def option(self, option: int) -> None:
        if not isinstance(option, int) or isinstance(option, bool):
            raise TypeError(f"option must be an int, 1 to 4, not {type(option).__name__}")
        self._core.irregular_choose_option(option)

    def is_shown(self, name: str) -> bool:
        """Tells whether the window shows a field (and so whether it can be set)."""
        return self._core.irregular_is_shown(_str(name, "name"))

    @property
    def headings(self) -> Tuple[str, str]:
        """The coordinate column headings: ("Station (ft)", "Elevation (ft)") or metres."""
        station, elevation = self._core.irregular_headings()
        return (station, elevation)

    def check_coordinate_count(self) -> List[str]:
        """Returns the messages of the button "Click Here to Enter Cross Section Data" for
        the number of coordinates typed: "Number of Cross-Sections must be >= 3" or "... <=
        15"; an empty list when it lies between."""
        return self._core.irregular_check()

    def set_coordinates(self, points: Iterable[Tuple[Union[float, str], Union[float, str]]]) -> None:
        """Types the number of coordinates and then each station and elevation, in the
        project's unit system (numbers or texts), row 1 first. Rows beyond the points keep
        their texts. The window has rows for 15 points: more raise ValueError, and nothing
        is typed then."""
        if isinstance(points, (str, bytes)) or not isinstance(points, Iterable):
            raise TypeError(
                f"points must be (station, elevation) pairs, not {type(points).__name__}"
            )
        pairs = []
        for index, point in enumerate(points):
            try:
                if isinstance(point, (str, bytes)):
                    raise TypeError
                station, elevation = point
            except (TypeError, ValueError):
                raise TypeError(f"points[{index}] must be a (station, elevation) pair") from None
            pairs.append(
                (_coordinate(station, f"the station of points[{index}]"),
                 _coordinate(elevation, f"the elevation of points[{index}]"))
            )
        if len(pairs) > 15:
            raise ValueError(f"points: the window has rows for 15 points, not {len(pairs)}")
        self.fields["txtNIRC"] = str(len(pairs))
        for row, (station, elevation) in enumerate(pairs, start=1):
            self.fields[f"txtSTA{row}"] = station
            self.fields[f"txtELEV{row}"] = elevation

    def save(self) -> None:
        """"&Save and Exit": stores every field into the project and closes the window.
        A field that is empty or not a number raises CheckError naming it, stores nothing
        and leaves the window open. The number of coordinates and the boundary numbers are
        stored as typed; a design or range run checks them."""
        self._core.irregular_save()

    def close(self) -> None:
        """Closes the window with its close control, discarding every change made in it."""
        self._core.irregular_close()

    def __repr__(self) -> str:
        return f"<zelk.IrregularChannel {'open' if self.is_open else 'closed'}>"


#: The criteria of ``Project.size`` by the names its objects give them.
SIZING_CRITERIA = ("hw_max", "hwd_max", "vout_max", "vout_min", "jump_in_barrel", "froude_max")


class Sizing:
    """What ``Project.size`` found: the object ``zelk-cli size`` prints, as ``result``, with
    its parts as attributes and the way to take a candidate into the project.

    ``candidates`` lists every candidate tried in the order of choice (total opening, then
    barrels, then headwater elevation); ``chosen`` is the first feasible one (with
    ``"governing"``, the name of its criterion of least margin) or None. Each candidate is a
    dict: "shape" ("box" or "pipe"), "barrels", "span" and "rise" or "diameter" and
    "material" (the project's units), "inlet", "total_area", "feasible", "fails",
    "margins" ({criterion: limit less value, in its unit, positive when met}), "message"
    (why its run did not complete, else None) and the run's "DHW", "HWElev", "VOUT",
    "OUTFROUDE", "JUMP", "STAJUMP", "LENJUMP" (English units, as ``design()`` gives them)."""

    def __init__(self, project: "Project", result: dict) -> None:
        self._project = project
        self.result = result

    @property
    def chosen(self) -> Optional[dict]:
        return self.result["chosen"]

    @property
    def candidates(self) -> List[dict]:
        return self.result["candidates"]

    @property
    def criteria(self) -> dict:
        return self.result["criteria"]

    @property
    def units(self) -> str:
        return self.result["units"]

    def rows(self) -> List[dict]:
        """The candidates as flat rows, ready for ``pandas.DataFrame(sizing.rows())``: the
        candidate's keys with "fails" as one text (names separated by spaces), a
        "margin_<criterion>" column for each criterion given instead of "margins", and
        "chosen" (True for the chosen candidate)."""
        rows = []
        chosen = self.chosen
        for candidate in self.candidates:
            row = {key: value for key, value in candidate.items() if key != "margins"}
            row["fails"] = " ".join(candidate["fails"])
            for name in self.criteria:
                row["margin_" + name] = candidate["margins"].get(name)
            row["chosen"] = chosen is not None and all(
                chosen.get(key) == value for key, value in candidate.items()
            )
            rows.append(row)
        return rows

    def apply(self, candidate: Optional[Mapping[str, Any]] = None) -> None:
        """Types a candidate (the chosen one when None) into the project's input form as a
        user would: the shape's round button (and the pipe's material where the list does
        not show it), the size fields, the number of barrels and the inlet. The project then
        counts as changed; nothing is saved. Raises ValueError when there is no chosen
        candidate, or an edit that the form refuses."""
        if candidate is None:
            candidate = self.chosen
            if candidate is None:
                raise ValueError("no candidate meets the criteria: there is none to apply")
        if not isinstance(candidate, Mapping):
            raise TypeError(f"candidate must be a dict, not {type(candidate).__name__}")
        try:
            is_box = candidate["shape"] == "box"
            if not is_box and candidate["shape"] != "pipe":
                raise ValueError(f"a candidate's shape is box or pipe, not {candidate['shape']!r}")
            self._project._core.apply_candidate(
                is_box,
                float(candidate["span"] if is_box else candidate["diameter"]),
                float(candidate["rise"]) if is_box else 0.0,
                int(candidate["barrels"]),
                _str(candidate["inlet"], "inlet"),
                "" if is_box else _str(candidate["material"], "material"),
            )
        except KeyError as missing:
            raise ValueError(f"the candidate has no {missing.args[0]!r}") from None

    def __repr__(self) -> str:
        chosen = self.chosen
        what = "no choice" if chosen is None else (
            f"{chosen['barrels']} x {chosen['shape']} "
            + (f"{chosen['span']} x {chosen['rise']}" if chosen["shape"] == "box"
               else f"{chosen['diameter']}")
        )
        return f"<zelk.Sizing {len(self.candidates)} candidates, {what}>"


def _size_list(sizes: Any) -> Optional[bytes]:
    """The CSV text of ``Project.size``'s sizes: a path to such a file, or a list of
    ("box", span, rise) and ("pipe", diameter) tuples."""
    if sizes is None:
        return None
    if isinstance(sizes, (str, bytes, os.PathLike)):
        with builtins.open(sizes, "rb") as file:
            return file.read()
    if not isinstance(sizes, Iterable):
        raise TypeError(f"sizes must be a path or a list of tuples, not {type(sizes).__name__}")
    lines = []
    for index, size in enumerate(sizes):
        if not isinstance(size, (tuple, list)) or not size:
            raise TypeError(f"sizes[{index}] must be a tuple such as ('box', 8, 6) or ('pipe', 4)")
        lines.append(",".join(repr(part) if isinstance(part, float) else str(part) for part in size))
    return "\n".join(lines).encode("ascii", "replace")


def _limit(value: Any, argument: str) -> Optional[float]:
    if value is None:
        return None
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{argument} must be a number, not {type(value).__name__}")
    if value != value or value in (float("inf"), float("-inf")):
        raise ValueError(f"{argument} must be finite")
    return float(value)


class Project:
    """One culvert project: the program's input form, project record and results.

    ``Project()`` is a new project with the program's defaults, untitled and unchanged;
    ``zelk.open(path)`` opens a file. Edit it through ``fields``, ``lists``, ``choose``,
    ``units`` and ``irregular_channel()``; analyse it with ``design()`` and ``range()``;
    write it with ``save``, ``report``, ``plot`` and ``hy8``.

    A project may be shared between threads: each call waits for the one before it, and
    the analyses let other Python threads run meanwhile.

    A project cannot be copied (``copy.copy``, ``copy.deepcopy`` and pickling raise
    TypeError): a copy would share the one project behind it. For a second, independent
    project, save this one and open the file.
    """

    def __init__(self) -> None:
        self._attach(_zelk._Project())

    def __reduce_ex__(self, protocol: Any) -> Any:
        raise TypeError(
            "a zelk.Project cannot be copied; for an independent project, save it and "
            "zelk.open the file"
        )

    def _attach(self, core: Any) -> None:
        self._core = core
        self._fields = Fields(core)
        self._lists = Lists(core)

    @classmethod
    def _of(cls, core: Any) -> "Project":
        project = cls.__new__(cls)
        project._attach(core)
        return project

    @property
    def fields(self) -> Fields:
        """The text fields of the input form by name (see ``zelk.Fields``)."""
        return self._fields

    @property
    def lists(self) -> Lists:
        """The choice lists of the input form by name (see ``zelk.Lists``)."""
        return self._lists

    def choose(self, option: str, *, label: bool = False) -> None:
        """Chooses an option of the input form with its rule: "pipe" or "box" (barrel),
        "single" or "double" (broken-back profile), "constant", "channel" or "irregular"
        (tailwater). The rules enable, disable and empty fields and load defaults as in the
        program; choosing an option already chosen does nothing.

        With ``label=True`` the caption beside the option is clicked instead of its round
        button: "pipe" then also chooses the material "Concrete" (filling the inlet list;
        with the button the inlet list stays empty until a material is chosen), and "box"
        applies its rule again even when the box is chosen (roughness back to 0.012, the
        default inlet type)."""
        self._core.choose(_str(option, "option"), _flag(label, "label"))

    @property
    def choices(self) -> Mapping[str, str]:
        """The options chosen: {"tailwater": "constant" | "channel" | "irregular",
        "barrel": "pipe" | "box", "profile": "single" | "double"}."""
        return self._core.choices()

    @property
    def units(self) -> str:
        """The unit system of the input form, "english" or "metric". Setting it chooses
        "&English" or "&Metric" in the form's unit menu, which converts the discharge and
        length fields and the irregular coordinates."""
        return self._core.units()

    @units.setter
    def units(self, units: str) -> None:
        self._core.set_units(_str(units, "units"))

    def irregular_channel(self) -> IrregularChannel:
        """"Create/Edit Irregular Channel Data": chooses the irregular tailwater option and
        opens the irregular channel window (showing what the project holds, unless it is
        already open)."""
        self._core.irregular_open()
        return IrregularChannel(self._core)

    @property
    def file_name(self) -> str:
        """The project's file: "UNTITLED", or the path it was opened from or saved to."""
        return os.fsdecode(self._core.file_name())

    @property
    def changed(self) -> bool:
        """Whether the input form changed since the project was created, opened or saved."""
        return self._core.changed()

    def save(self, path: PathLike, *, overwrite: bool = True) -> None:
        """Writes the project file, as "Save &As..." does: the input form is taken into the
        project record and the file written atomically (a failed save leaves an existing
        file as it was); the project then carries the file's name and counts as unchanged.

        A path that is a symbolic link writes the file it points to. Raises CheckError with
        the program's message when a field cannot be read ("Input data is insufficient !"),
        WriteError when the file cannot be written (a folder, a named pipe or a device is
        never written over), ValueError for a path holding a NUL byte (as ``open()`` does),
        and FileExistsError when the file exists and ``overwrite`` is False."""
        name = _path_bytes(path)
        if not _flag(overwrite, "overwrite") and os.path.lexists(name):
            raise FileExistsError(f"{os.fsdecode(name)} exists")
        self._core.save(name)

    def size(
        self,
        *,
        hw_max: Optional[float] = None,
        hwd_max: Optional[float] = None,
        vout_max: Optional[float] = None,
        vout_min: Optional[float] = None,
        jump_in_barrel: bool = False,
        froude_max: Optional[float] = None,
        barrels_max: int = 4,
        shape: str = "entered",
        inlets: str = "entered",
        sizes: Any = None,
        jobs: int = 1,
    ) -> Sizing:
        """Sizes the culvert, as ``zelk-cli size`` does: the project as its input form holds
        it, tried with every standard barrel of its shape ("box", "pipe" or "both" shapes
        with ``shape``), 1 to ``barrels_max`` barrels (at most 20) and its inlet (every
        inlet the shape and material offer with ``inlets="all"``), each candidate analysed
        by the design run of the project with those typed into its form; the choice is the
        feasible candidate of the smallest total opening, then fewer barrels, then the
        lower headwater elevation. ``sizes`` replaces the standard sizes: a CSV file of
        lines "box,SPAN,RISE" or "pipe,DIAMETER", or a list of such tuples, in the
        project's units.

        The criteria, each optional, are checked at the design discharge in the project's
        units (ft, ft/s or m, m/s): the headwater elevation at most ``hw_max``, the
        headwater depth over the rise or diameter at most ``hwd_max``, the outlet velocity
        at most ``vout_max`` and at least ``vout_min``, a jump that forms and ends inside
        the barrel (``jump_in_barrel``), the outlet Froude number at most ``froude_max``
        (a full outlet counts with the number its run computes). Returns a ``Sizing``; the
        project is left as it was (``Sizing.apply`` takes a candidate into it).

        Raises CheckError when the form cannot be taken into a project (an empty field),
        ValueError for a refused argument or size list, and KeyboardInterrupt on Ctrl+C."""
        if isinstance(barrels_max, bool) or not isinstance(barrels_max, int):
            raise TypeError(f"barrels_max must be an int, not {type(barrels_max).__name__}")
        if not 1 <= barrels_max <= 20:
            raise ValueError(f"barrels_max must be 1 to 20, not {barrels_max}")
        if _str(shape, "shape") not in ("entered", "box", "pipe", "both"):
            raise ValueError(f"shape must be 'entered', 'box', 'pipe' or 'both', not {shape!r}")
        if _str(inlets, "inlets") not in ("entered", "all"):
            raise ValueError(f"inlets must be 'entered' or 'all', not {inlets!r}")
        if isinstance(jobs, bool) or not isinstance(jobs, int):
            raise TypeError(f"jobs must be an int, not {type(jobs).__name__}")
        if not 1 <= jobs <= MAX_JOBS:
            raise ValueError(f"jobs must be 1 to {MAX_JOBS}, not {jobs}")
        result = self._core.size(
            _limit(hw_max, "hw_max"),
            _limit(hwd_max, "hwd_max"),
            _limit(vout_max, "vout_max"),
            _limit(vout_min, "vout_min"),
            _flag(jump_in_barrel, "jump_in_barrel"),
            _limit(froude_max, "froude_max"),
            barrels_max,
            shape,
            inlets,
            _size_list(sizes),
            jobs,
        )
        return Sizing(self, result)

    def design(self) -> dict:
        """Runs the design run, as the input form's design-discharge button does, and
        returns the object ``zelk-cli design`` prints: {"kind": "design", "Q": discharge
        (cfs), "results": {engine values in English units; "XDIST" and "YDEPTH" the profile
        points from the inlet}, "display": {the analysis window's texts by field name},
        "warnings": [what the program tells beside the results, such as a discharge beyond
        the capacity of an irregular channel]}.

        Raises CheckError (a check stopped the run; ``field`` the field to focus) or
        AnalysisError."""
        return self._core.design()

    def range(self) -> dict:
        """Runs the range run of eleven discharges, as the input form's range button does,
        and returns the object ``zelk-cli range`` prints: {"kind": "range", "table": {each
        rating-table column, row 0 first}, "display": {the rating table window's cell
        texts by cell array}, "warnings": [one text per row concerned]}. Raises CheckError
        or AnalysisError."""
        return self._core.range()

    def report(self, kind: str, pdf_path: PathLike, paper: str = "letter") -> None:
        """Writes a report as a one-page PDF, as the program prints it and as ``zelk-cli
        report`` writes it: "input" (input data report), "output" (analysis output report
        of the design run) or "table" (rating table report of the range run), on ``paper``
        "letter" or "a4" (a report that would reach beyond A4's printable area is scaled
        down whole to fit it).

        Raises ValueError for another kind or paper, CheckError or AnalysisError when the
        run stops, WriteError when the file cannot be written. Drawing starts Qt on its
        offscreen platform in this process (no window is shown)."""
        self._core.report(_str(kind, "kind"), _path_bytes(pdf_path), _str(paper, "paper"))

    def plot(self, kind: str, path: PathLike) -> None:
        """Writes a plot as PNG or SVG (by the extension of ``path``), as ``zelk-cli plot``
        does: "profile" (the water-surface profile of the design run) or a rating curve of
        the range run, "headwater", "outlet-depth", "outlet-velocity" or "tailwater" (not
        offered for a constant tailwater elevation: CheckError).

        Raises ValueError for another kind or extension, CheckError or AnalysisError when
        the run stops, WriteError when the file cannot be written. Drawing starts Qt on its
        offscreen platform in this process (no window is shown)."""
        name = _path_bytes(path)
        if not name.lower().endswith((b".png", b".svg")):
            raise ValueError("a plot is written as PNG or SVG: the path ends in .png or .svg")
        self._core.plot(_str(kind, "kind"), name)

    def hy8(self, folder: PathLike, name: str = "ZELK") -> dict:
        """Runs the design run and writes the two files of HY-8's energy-dissipator module,
        NAME.INP and NAME.PC (everything from the first "." of ``name`` on is dropped), into
        ``folder``, in English units, as ``zelk-cli hy8`` does; returns {"kind": "hy8",
        "input": path, "performance": path}.

        Raises CheckError for a name that is refused (a path separator, a character a file
        name cannot hold, a device name) or when the run stops, AnalysisError, and
        WriteError when a file cannot be written."""
        if not _str(name, "name"):
            raise ValueError("the HY-8 files need a name")
        return self._core.hy8(_path_bytes(folder), name)

    def __repr__(self) -> str:
        return f"<zelk.Project {self.file_name!r}>"


def open(path: PathLike, metric: bool = False) -> Project:  # noqa: A001 (zelk.open)
    """Opens a project file as the program does when a user opens it in a freshly started
    program: file, project record, input form with every option and list rule; the date
    field shows today's date. With ``metric=True`` the metric unit system is chosen first,
    as ``zelk-cli --metric`` does.

    Raises ReadError with the program's message (" Program Error: File not found
    RadingTheFile ") when the file cannot be read, and ValueError for a path holding a NUL
    byte, as ``open()`` does."""
    return Project._of(_zelk._open(_path_bytes(path), _flag(metric, "metric")))


#: The most threads ``zelk.batch`` takes.
MAX_JOBS = 1024


def batch(paths: Iterable[PathLike], jobs: int = 0, metric: bool = False) -> List[dict]:
    """Runs the design run of many project files on ``jobs`` threads and returns one object
    per file, in the order given: what ``open(path, metric).design()`` returns, or
    {"kind": "error", "message": ...} with the message of the failure that stopped it (the
    object ``zelk-cli design`` prints for that file).

    ``paths`` is a list (any iterable) of paths; a single path raises TypeError. ``jobs=0``
    uses one thread per processor, up to ``MAX_JOBS`` (1024) as many as asked; the batch
    runs on the threads the system could start. Each file is opened in a project of its
    own; the interpreter's lock is released while the engine works, so other Python threads
    run meanwhile. Ctrl+C (SIGINT) stops the batch after the runs under way and raises
    KeyboardInterrupt; running out of memory raises MemoryError."""
    if isinstance(paths, (str, bytes, os.PathLike)):
        raise TypeError(
            f"paths must be a list of paths, not a single path ({type(paths).__name__}); "
            "[path] is a list of one"
        )
    if not isinstance(paths, Iterable):
        raise TypeError(f"paths must be a list of paths, not {type(paths).__name__}")
    files: List[bytes] = []
    for index, path in enumerate(paths):
        if not isinstance(path, (str, bytes, os.PathLike)):
            raise TypeError(
                f"paths[{index}] must be a path (str, bytes or os.PathLike), "
                f"not {type(path).__name__}"
            )
        files.append(_path_bytes(path))
    if isinstance(jobs, bool) or not isinstance(jobs, int):
        raise TypeError(f"jobs must be an int, not {type(jobs).__name__}")
    if not 0 <= jobs <= MAX_JOBS:
        raise ValueError(
            f"jobs must be 0 (one thread per processor) to {MAX_JOBS}, not {jobs}"
        )
    return _zelk._batch(files, jobs, _flag(metric, "metric"))


def batch_table(
    path: PathLike,
    jobs: int = 0,
    metric: bool = False,
    decimal_comma: Optional[bool] = None,
) -> List[dict]:
    """Runs the design run of each row of an inventory table (what ``zelk-cli export-table``
    writes; a CSV file, or a workbook whose name ends in .xlsx or .ods, its first sheet) on
    ``jobs`` threads and returns one object per row, in the order of the table: the design
    object of the project file holding the row's values, or {"kind": "error", "message": ...},
    each with the row's ``"line"`` and, in ``"warnings"``, what looks wrong in the row (a
    roughness above 0.1, a slope above 1, a thousands separator read as a decimal point).

    ``decimal_comma`` says how the table's numbers are written: True with decimal commas,
    False with points; None (the default) reads a table separated by semicolons or tabs
    whose numbers hold commas and no point with decimal commas, and refuses one that holds
    both. A table that cannot be read raises ReadError before any run. ``jobs`` and
    ``metric`` are those of ``batch``."""
    if not isinstance(path, (str, bytes, os.PathLike)):
        raise TypeError(f"path must be a path (str, bytes or os.PathLike), not {type(path).__name__}")
    if isinstance(jobs, bool) or not isinstance(jobs, int):
        raise TypeError(f"jobs must be an int, not {type(jobs).__name__}")
    if not 0 <= jobs <= MAX_JOBS:
        raise ValueError(
            f"jobs must be 0 (one thread per processor) to {MAX_JOBS}, not {jobs}"
        )
    if decimal_comma is not None:
        decimal_comma = _flag(decimal_comma, "decimal_comma")
    return _zelk._batch_table(_path_bytes(path), jobs, _flag(metric, "metric"), decimal_comma)
