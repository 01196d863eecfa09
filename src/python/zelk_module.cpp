// The extension module zelk._zelk: one project (form::Session) behind a lock, the input
// form's rules as the input window applies them, the runs, files and pictures of the
// scripting library, and the batch of design runs on threads. The package zelk (zelk/*.py)
// wraps it in the classes users see; results reach Python as the objects zelk-cli prints.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/analysis_error.h"
#include "files/atomic_write.h"
#include "files/inventory_table.h"
#include "files/workbook_table.h"
#include "form/input/input_form.h"
#include "form/input/irregular_channel_form.h"
#include "form/input/key_rules.h"
#include "form/session.h"
#include "reports/report_surface.h"
#include "scripting/form_edits.h"
#include "scripting/picture_kinds.h"
#include "scripting/project_runs.h"
#include "scripting/result_objects.h"
#include "scripting/value.h"
#include "sizing/culvert_sizing.h"
#include "sizing/sizing_object.h"
#include "text/code_page.h"
#include "text/run_time_error.h"
#include "zelk_version.h"
#ifdef ZELK_WITH_GRAPHICS
#include "scripting/project_pictures.h"
#endif

namespace py = pybind11;

namespace zelk::python {

namespace {

// --- texts ------------------------------------------------------------------------------

// Project texts are single-byte (Windows-1252), as the project file holds them.
py::str fromRecordText(const std::string& text) {
  // The single-byte text goes through UTF-8 because that is what Python decodes here; the null
  // error handler means strict decoding, so bad bytes raise instead of being replaced.
  const std::string utf8 = text::utf8OfProjectText(text);
  PyObject* decoded =
      PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), nullptr);
  if (decoded == nullptr) throw py::error_already_set();
  // The decoder returns a new reference, and stealing it hands that one reference to the py::str;
  // borrowing would leak the string.
  return py::reinterpret_steal<py::str>(decoded);
}

std::string toRecordText(const std::string& field, const py::str& text) {
  Py_ssize_t size = 0;
  // The bytes belong to the Python string, which caches them, so the view made of them below holds
  // only while the caller's text lives.
  const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
  if (utf8 == nullptr) {
    // A string with a lone surrogate has no UTF-8 form and lands here. Python's own error is
    // cleared first, so that the ValueError naming the field is the one the user sees.
    PyErr_Clear();
    throw py::value_error(field + ": the text is not a text a project file can hold");
  }
  const std::string_view bytes(utf8, static_cast<std::size_t>(size));
  if (const std::optional<std::string> beyond = text::firstCharacterBeyondProjectText(bytes)) {
    throw py::value_error(form::refusedTextMessage(field, *beyond));
  }
  // The check above comes first so that a character without a single-byte form is refused with a
  // message about the field, rather than met here when value() is asked for.
  return text::projectTextOfUtf8(bytes).value();
}

// Messages and paths are the program's bytes (UTF-8); any other byte survives as a surrogate.
py::str fromProgramText(const std::string& text) {
  PyObject* decoded =
      PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
  if (decoded == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(decoded);
}

// A number as the JSON reader of zelk-cli's output reads it: the shortest decimal of the
// float (or double), None when it is not finite.
template <typename Number>
py::object numberObject(Number number) {
  if (!std::isfinite(number)) return py::none();
  char text[64];
  // Going through decimal text rather than casting keeps a float's short form: 0.1f prints as
  // "0.1" and is read back as the double 0.1, where a cast would give 0.10000000149011612.
  const char* end = std::to_chars(text, text + sizeof text, number).ptr;
  double value = 0;
  std::from_chars(text, end, value);
  return py::float_(value);
}

// Converts a result tree depth first, calling itself for the members of arrays and objects. It
// creates Python objects throughout, so the caller must hold the GIL.
py::object toPython(const scripting::Value& value) {
  struct Convert {
    py::object operator()(std::nullptr_t) const { return py::none(); }
    py::object operator()(bool yes) const { return py::bool_(yes); }
    py::object operator()(int number) const { return py::int_(number); }
    py::object operator()(float number) const { return numberObject(number); }
    py::object operator()(double number) const { return numberObject(number); }
    // Plain strings are single-byte project text and SystemText is program text. They are separate
    // types because the same byte above 127 means different things in the two, and each needs its
    // own decoder.
    py::object operator()(const std::string& text) const { return fromRecordText(text); }
    py::object operator()(const scripting::SystemText& text) const {
      return fromProgramText(text.bytes);
    }
    py::object operator()(const scripting::Value::Array& array) const {
      py::list list(array.size());
      for (std::size_t i = 0; i < array.size(); ++i) list[i] = toPython(array[i]);
      return list;
    }
    py::object operator()(const scripting::Value::Object& object) const {
      py::dict dict;
      for (const auto& [key, member] : object) {
        // Every object of a kind has the same keys: one string each, however many objects.
        PyObject* name = fromRecordText(key).release().ptr();
        // Interning may swap the pointer for an existing equal string and moves the reference
        // count with it. That is why the reference is released from its wrapper before the call
        // and taken back by the steal after it.
        PyUnicode_InternInPlace(&name);
        dict[py::reinterpret_steal<py::str>(name)] = toPython(member);
      }
      return dict;
    }
  };
  return std::visit(Convert{}, value.data());
}

// --- errors -----------------------------------------------------------------------------

// Raises ValueError for an edit the input form's rules refuse.
void refuse(const std::optional<std::string>& refused) {
  if (refused) throw py::value_error(*refused);
}

// Raises the package's exception for a failure: zelk.ReadError, CheckError (with the field
// to focus, None for none), AnalysisError or WriteError.
[[noreturn]] void raise(const scripting::Failure& failure) {
  const char* name = "CheckError";
  switch (failure.kind) {
    case scripting::Failure::Kind::Read:
      name = "ReadError";
      break;
    case scripting::Failure::Kind::Check:
      name = "CheckError";
      break;
    case scripting::Failure::Kind::Analysis:
      name = "AnalysisError";
      break;
    case scripting::Failure::Kind::Write:
      name = "WriteError";
      break;
  }
  // The exception classes live in the Python package and not in this module, so they are looked up
  // by name when a failure is raised. This and the rest of the function need the GIL.
  const py::object type = py::module_::import("zelk").attr(name);
  const py::str message = fromProgramText(failure.message);
  const py::object error =
      failure.kind == scripting::Failure::Kind::Check
          ? type(message, failure.field.empty() ? py::object(py::none())
                                                : py::object(py::str(failure.field)))
          : type(message);
  // The attribute is set only for a failure that has a cause; for others the exception keeps
  // whatever its class provides.
  if (!failure.cause.empty()) error.attr("cause") = fromProgramText(failure.cause);
  // The finished instance is made Python's pending error, and error_already_set then picks it up.
  // This keeps the field and cause, which a plain C++ exception with a message could not carry.
  PyErr_SetObject(type.ptr(), error.ptr());
  throw py::error_already_set();
}

// --- the project --------------------------------------------------------------------------

// One open project. Every call holds the lock; the runs let other Python threads go on
// while the engine works.
struct Project {
  explicit Project(const std::string& today) : session(today) {}

  // Guards the session below. Code that touches the session takes it through hold(), not directly,
  // because of the GIL.
  std::mutex mutex;
  form::Session session;
};

// Takes the project's lock; while another thread holds it, waits without the GIL.
std::unique_lock<std::mutex> hold(Project& project) {
  std::unique_lock<std::mutex> held(project.mutex, std::try_to_lock);
  // Waiting with the GIL held would deadlock: a thread in run() keeps the mutex while it takes the
  // GIL back, so each would wait for the other. Here the GIL is given up for the wait and regained
  // after the mutex is owned. Callers must hold the GIL on entry.
  if (!held.owns_lock()) {
    py::gil_scoped_release release;
    held.lock();
  }
  return held;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

void requireField(const std::string& name) {
  if (!contains(form::InputForm::fieldNames(), name)) throw py::key_error(name);
}

void requireList(const std::string& name) {
  if (!contains(form::InputForm::listNames(), name)) throw py::key_error(name);
}

form::IrregularChannelForm& openIrregularForm(form::InputForm& input) {
  // The caller must already hold the project's lock, and go on holding it while it uses the
  // returned reference, because another thread could close the window in between.
  if (!input.hasIrregularChannelForm()) {
    throw py::value_error(
        "the irregular channel window is closed; Project.irregular_channel() opens it");
  }
  return input.irregularChannelForm();
}

void requireIrregularField(const std::string& name) {
  if (!contains(form::IrregularChannelForm::fieldNames(), name)) throw py::key_error(name);
}

template <typename Run>
py::object run(Project& project, Run runOnSession) {
  // Runs a function on the session with the mutex held and the GIL released, then turns its
  // outcome into an exception or a Python object. The mutex is taken first and outlives the inner
  // block, so no other call can see or change the session while the engine works.
  const auto held = hold(project);
  scripting::RunResult result;
  {
    // The block ends before raise and toPython, which need the GIL. Should the run throw, leaving
    // the block takes the GIL back as well, before pybind11 translates the exception.
    py::gil_scoped_release release;
    result = runOnSession(project.session);
  }
  if (result.failure) raise(*result.failure);
  return toPython(result.object);
}

#ifdef ZELK_WITH_GRAPHICS
template <typename Kind>
Kind kindOf(const std::string& name, std::optional<Kind> kind,
            const std::vector<std::string>& names) {
  // The kind arrives already looked up, empty when the name is unknown; the name and the list of
  // names serve the message, which joins them as "a, b, c".
  if (kind) return *kind;
  std::string known;
  for (const std::string& each : names) known += (known.empty() ? "" : ", ") + each;
  throw py::value_error("no kind '" + name + "': " + known);
}
#endif

#ifndef ZELK_WITH_GRAPHICS
[[noreturn]] void noPictures() {
  throw std::runtime_error("this build of zelk has no plots or reports (built without Qt)");
}
#endif

// Runs `count` design runs on `jobs` threads (0: one per processor), each in a fresh
// session, and returns their objects in order. Each result becomes its Python object as soon
// as its run is done, and the result object is let go: the batch holds what it returns and
// the runs under way, nothing more.
py::list designRunsOnThreads(
    std::size_t count, int jobs,
    const std::function<scripting::RunResult(std::size_t, form::Session&)>& run) {
  if (jobs < 0) throw py::value_error("jobs must be 0 (one per processor) or more");
  // hardware_concurrency may return 0 when the number cannot be found out, and the max turns that
  // into one thread.
  if (jobs == 0) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // The date is read once, so a batch that runs past midnight still gives its sessions the same
  // day.
  const std::string today = scripting::todayText();
  // The list is made at full length with empty slots, and a run fills the slot of its own index,
  // so the order is that of the input whichever run ends first. The list is returned only when the
  // batch was neither interrupted nor out of memory.
  py::list objects(count);
  // Python acts on a signal (Ctrl+C) only when the thread that runs its handlers, the main
  // one, asks for it: the calling thread asks while the batch runs, and the batch stops.
  bool interrupted = false;
  scripting::BatchControl control;
  control.stopRequested = [&] {
    // The batch runs without the GIL, so the check has to take it. A nonzero answer means that a
    // handler raised, and its exception stays pending in this thread until it is thrown after the
    // batch.
    const py::gil_scoped_acquire acquire;
    interrupted = PyErr_CheckSignals() != 0;
    return interrupted;
  };
  bool outOfMemory = false;
  try {
    // The worker threads take the GIL to store their objects; if this thread kept it while waiting
    // for them, the batch would never end.
    py::gil_scoped_release release;
    scripting::forEachInFreshSession(
        count, jobs, today,
        [&](std::size_t index, form::Session& session) {
          scripting::RunResult result;
          try {
            // The run itself goes without the GIL, which is what lets several of them work at the
            // same time.
            result = run(index, session);
          } catch (const std::bad_alloc&) {
            // This handler has to stand before the one for std::exception, from which bad_alloc
            // derives; otherwise running out of memory would be recorded as one failed file.
            throw;  // stops the batch
          } catch (const std::exception&) {
            // Whatever else escapes a run ends that file's analysis, never the interpreter.
            result.object = scripting::errorObject(engine::kAnalysisFailedMessage);
          }
          // From here to the end of the function the GIL is held, including in the handlers below,
          // which read Python's error state.
          const py::gil_scoped_acquire acquire;
          try {
            objects[index] = toPython(result.object);
          } catch (const py::error_already_set& error) {
            // Building the objects is the one thing here that takes Python's memory.
            if (error.matches(PyExc_MemoryError)) throw std::bad_alloc();
            throw;
          } catch (const std::runtime_error&) {
            // pybind11 reports a list, dict or number it could not make as a plain
            // runtime_error and leaves Python's MemoryError pending.
            if (PyErr_ExceptionMatches(PyExc_MemoryError) == 0) throw;
            // The error is pending in this worker's thread state, where nobody would pick it up.
            // It is cleared, and bad_alloc carries the news to the calling thread, which raises a
            // MemoryError of its own.
            PyErr_Clear();
            throw std::bad_alloc();
          }
        },
        control);
  } catch (const std::bad_alloc&) {
    // By the time this handler runs, leaving the try block has taken the GIL back, so Python
    // errors can be set below.
    outOfMemory = true;
  }
  // The handler's exception (KeyboardInterrupt) is the one pending.
  if (interrupted) throw py::error_already_set();
  // Tested after the interruption, so a Ctrl+C wins if both happened in the same batch.
  if (outOfMemory) {
    PyErr_SetString(PyExc_MemoryError, "not enough memory to go on with the batch");
    throw py::error_already_set();
  }
  return objects;
}

py::list batch(const std::vector<std::string>& paths, int jobs, bool metric) {
  // The paths are captured by reference; that holds because the call returns only after the batch
  // has ended. They are C++ strings by now, so the runs can read them without the GIL.
  return designRunsOnThreads(paths.size(), jobs, [&](std::size_t index, form::Session& session) {
    return scripting::designOfFile(session, paths[index], metric);
  });
}

// zelk.batch_table: the rows of an inventory table (CSV or workbook) read first, whole, so
// that a table that cannot be read raises before any run; then each row's design run, its
// object with the row's "line" and the row's warnings after the run's own.
py::list batchTable(const std::string& path, int jobs, bool metric,
                    std::optional<bool> decimalComma) {
  std::vector<files::InventoryRow> rows;
  // Raises a ReadError whose message starts with the table's path. It calls raise, so the GIL must
  // be held.
  const auto tableProblem = [&](const std::string& problem) {
    raise({scripting::Failure::Kind::Read, path + ": " + problem, {}});
  };
  {
    py::gil_scoped_release release;
    // The handlers below only note the text, since they run without the GIL; the exception is
    // raised after the reading is over.
    std::optional<std::string> problem;
    try {
      files::TableFile file(path);
      std::optional<files::DecimalMark> mark;
      // With None from Python the mark stays empty and markFor receives no choice; True asks for
      // the comma and False for the point.
      if (decimalComma)
        mark = *decimalComma ? files::DecimalMark::Comma : files::DecimalMark::Point;
      files::InventoryReader table(file.bytes(), file.markFor(mark));
      // The row is moved into the vector and the same variable is handed to next() again, until it
      // reports that there are no more.
      for (files::InventoryRow row; table.next(row);) rows.push_back(std::move(row));
    } catch (const files::TableError& error) {
      problem = error.what();
    } catch (const text::RunTimeError& error) {
      problem = error.description();
    }
    if (problem) {
      // The surrounding block has released the GIL, so it is taken here for raising. While the
      // exception leaves, this guard gives it up and the outer one takes it back.
      const py::gil_scoped_acquire acquire;
      tableProblem(*problem);
    }
  }
  return designRunsOnThreads(rows.size(), jobs, [&](std::size_t index, form::Session& session) {
    // The rows were complete before the first run and are not changed afterwards, so the threads
    // can read them by reference without a lock.
    const files::InventoryRow& row = rows[index];
    scripting::RunResult result;
    const std::string name = path + ":" + std::to_string(row.line);
    if (auto failure = scripting::openTableRow(session, row, name, metric)) {
      // A row that cannot be opened becomes an error object in its own slot, and the other rows
      // still run.
      result.object = scripting::errorObject(failure->message, failure->cause);
    } else {
      result = scripting::runDesign(session);
    }
    // Added after both branches, so an error object also tells which line of the table it came
    // from.
    result.object.add("line", static_cast<int>(row.line));
    if (!row.warnings.empty()) {
      scripting::Value* warnings = result.object.find("warnings");
      // An object without warnings gets the array only now that there is something to put in it.
      // An existing array is added to at its end, which keeps the run's own warnings first.
      if (warnings == nullptr) warnings = &result.object.add("warnings", scripting::Value::array());
      for (const std::string& warning : row.warnings) {
        warnings->push(
            scripting::SystemText{"line " + std::to_string(row.line) + ": warning: " + warning});
      }
    }
    return result;
  });
}

// Project.size(): the sizing search over the project as its input form holds it, on `jobs`
// threads with the interpreter's lock released; Ctrl+C stops it as it stops a batch.
py::object size(Project& project, const sizing::SizingRequest& request, int jobs) {
  const auto held = hold(project);
  // The search works on a copy of the project as file bytes, not on the open session. The
  // project's lock is nevertheless held to the end, so other calls on the same project wait for
  // the search.
  std::string bytes;
  if (const auto problem = project.session.projectBytes(bytes)) {
    // The stage of the problem picks the Python exception: entries that cannot be taken over raise
    // CheckError, other stages WriteError.
    raise({problem->stage == form::SaveProblem::Stage::AssignVariables
               ? scripting::Failure::Kind::Check
               : scripting::Failure::Kind::Write,
           problem->text,
           {}});
  }
  // Read while the GIL is still held and passed on as a plain bool, like the other inputs of the
  // search.
  const bool metric = project.session.input.unitSystem() == model::UnitSystem::Metric;
  bool interrupted = false;
  const auto stopRequested = [&] {
    const py::gil_scoped_acquire acquire;
    // As in the batch, the exception of the signal handler stays pending. After the search it is
    // thrown in place of the result, which is dropped.
    interrupted = PyErr_CheckSignals() != 0;
    return interrupted;
  };
  sizing::SizingResult result;
  {
    py::gil_scoped_release release;
    result =
        sizing::sizeCulvert(bytes, metric, request, project.session.today(), jobs, stopRequested);
  }
  if (interrupted) throw py::error_already_set();
  return toPython(sizing::sizingObject(result));
}

std::optional<double> limit(const py::object& value) {
  // None stands for a criterion without a limit. Anything else has to convert to a number, or the
  // cast throws.
  if (value.is_none()) return std::nullopt;
  return value.cast<double>();
}

}  // namespace

}  // namespace zelk::python

// Builds the module when Python imports it. The methods of _Project follow one pattern: check
// names and convert texts first, then take the lock, then read or edit the session. Bad arguments
// are thus refused without waiting for a run in progress.
PYBIND11_MODULE(_zelk, module) {
  using zelk::python::Project;
  using namespace zelk;
  using namespace zelk::python;

  module.doc() = "The engine and form model of ZELK; use the package zelk, not this module.";
  module.attr("__version__") = kVersion;
  // A host that does not ignore SIGXFSZ itself (Python does) would otherwise be ended by a
  // save that meets a file-size limit instead of seeing "Disk full".
  files::reportFileSizeLimitAsFailure();

  py::class_<Project>(module, "_Project")
      .def(py::init([] { return std::make_unique<Project>(scripting::todayText()); }))
      // --- document state
      .def("file_name",
           [](Project& p) {
             const auto held = hold(p);
             // The name is given as raw bytes, without decoding, because a path may hold bytes
             // that are not valid text.
             return py::bytes(p.session.fileName);
           })
      .def("changed",
           [](Project& p) {
             const auto held = hold(p);
             return p.session.input.fileChanged();
           })
      // --- fields
      .def_static("field_names", [] { return form::InputForm::fieldNames(); })
      .def("field_text",
           [](Project& p, const std::string& name) {
             // An unknown name is a KeyError. The names are static, so no lock is needed to check
             // them, and the name is known to exist by the time the form is asked for it.
             requireField(name);
             const auto held = hold(p);
             return fromRecordText(p.session.input.text(name));
           })
      .def("field_enabled",
           [](Project& p, const std::string& name) {
             requireField(name);
             const auto held = hold(p);
             return p.session.input.field(name).enabled;
           })
      .def("field_unit",
           [](Project& p, const std::string& name) {
             requireField(name);
             const auto held = hold(p);
             return p.session.input.unitLabel(name);
           })
      .def_static("field_caption",
                  [](const std::string& name) {
                    requireField(name);
                    return form::InputForm::caption(name);
                  })
      .def("type_text",
           [](Project& p, const std::string& name, const py::str& text) {
             requireField(name);
             std::string typed = toRecordText(name, text);
             // This rule judges the typed text by itself and needs no lock. Whether the field can
             // be edited depends on the form's state, so that test comes after hold().
             refuse(scripting::refusedTyping(name, typed, "Fields.paste"));
             const auto held = hold(p);
             // The test and the change happen under one lock, so the field cannot become closed to
             // edits in between. refuse throws, which leaves the text as it was.
             refuse(scripting::refusedEdit(p.session.input, name));
             scripting::putText(p.session.input, name, std::move(typed));
           })
      .def("paste_text",
           [](Project& p, const std::string& name, const py::str& text) {
             requireField(name);
             std::string pasted = toRecordText(name, text);
             const auto held = hold(p);
             // Pasting skips the typing rule that type_text applies, but the field must still be
             // open to edits.
             refuse(scripting::refusedEdit(p.session.input, name));
             scripting::putText(p.session.input, name, std::move(pasted));
           })
      // --- lists
      .def_static("list_names", [] { return form::InputForm::listNames(); })
      .def("list_selected",
           [](Project& p, const std::string& name) {
             requireList(name);
             const auto held = hold(p);
             return fromRecordText(p.session.input.list(name).selectedText());
           })
      .def("list_entries",
           [](Project& p, const std::string& name) {
             requireList(name);
             const auto held = hold(p);
             // The lambda returns by value, so the entries are copied while the lock is held;
             // pybind11 builds the Python list from the copy after the lock is gone.
             return p.session.input.list(name).entries;
           })
      .def("list_enabled",
           [](Project& p, const std::string& name) {
             requireList(name);
             const auto held = hold(p);
             return p.session.input.list(name).enabled;
           })
      .def("choose_entry",
           [](Project& p, const std::string& name, const std::string& entry) {
             requireList(name);
             const auto held = hold(p);
             // The entry is passed on as received, and a refusal comes back as a ValueError.
             refuse(scripting::chooseListEntry(p.session.input, name, entry));
           })
      // --- options and units
      .def("choose",
           [](Project& p, const std::string& option, bool label) {
             const auto held = hold(p);
             refuse(scripting::chooseOption(p.session.input, option, label));
           })
      .def("choices",
           [](Project& p) {
             const auto held = hold(p);
             // The three choices are read under one lock, so the dictionary shows them as they
             // stood at one moment.
             const scripting::Choices chosen = scripting::choicesOf(p.session.input);
             py::dict choices;
             choices["tailwater"] = chosen.tailwater;
             choices["barrel"] = chosen.barrel;
             choices["profile"] = chosen.profile;
             return choices;
           })
      .def("units",
           [](Project& p) {
             const auto held = hold(p);
             return scripting::unitsOf(p.session.input);
           })
      .def("set_units",
           [](Project& p, const std::string& units) {
             const auto held = hold(p);
             refuse(scripting::chooseUnits(p.session.input, units));
             // The session keeps its own unit system beside the form's, and the two must agree. A
             // refused name throws on the line before, which leaves both unchanged.
             p.session.unitSystem = p.session.input.unitSystem();
           })
      // --- the irregular channel window
      .def("irregular_open",
           [](Project& p) {
             const auto held = hold(p);
             p.session.input.openIrregularChannelForm();
           })
      .def("irregular_is_open",
           [](Project& p) {
             const auto held = hold(p);
             return p.session.input.hasIrregularChannelForm();
           })
      .def("irregular_close",
           [](Project& p) {
             const auto held = hold(p);
             p.session.input.closeIrregularChannelForm();
           })
      .def_static("irregular_field_names", [] { return form::IrregularChannelForm::fieldNames(); })
      .def("irregular_text",
           [](Project& p, const std::string& name) {
             requireIrregularField(name);
             const auto held = hold(p);
             // A wrong name has already raised KeyError; a correct name with the window closed
             // raises ValueError here.
             return fromRecordText(openIrregularForm(p.session.input).text(name));
           })
      .def("irregular_set_text",
           [](Project& p, const std::string& name, const py::str& text) {
             requireIrregularField(name);
             std::string typed = toRecordText(name, text);
             const auto held = hold(p);
             refuse(scripting::setIrregularText(openIrregularForm(p.session.input), name,
                                                std::move(typed)));
           })
      .def("irregular_option",
           [](Project& p) {
             const auto held = hold(p);
             return openIrregularForm(p.session.input).option();
           })
      .def("irregular_choose_option",
           [](Project& p, int option) {
             // The range is tested before the lock and before the window, so a wrong number is
             // reported even when the window is closed.
             if (option < 1 || option > 4) {
               throw py::value_error("the subchannel option is 1, 2, 3 or 4");
             }
             const auto held = hold(p);
             openIrregularForm(p.session.input).chooseOption(option);
           })
      .def("irregular_is_shown",
           [](Project& p, const std::string& name) {
             requireIrregularField(name);
             const auto held = hold(p);
             return scripting::isReachable(openIrregularForm(p.session.input), name);
           })
      .def("irregular_check",
           [](Project& p) {
             const auto held = hold(p);
             return openIrregularForm(p.session.input).checkCoordinateCount();
           })
      .def("irregular_headings",
           [](Project& p) {
             const auto held = hold(p);
             const form::IrregularChannelForm& channel = openIrregularForm(p.session.input);
             // The pair reaches Python as a tuple, station heading first.
             return std::make_pair(channel.stationHeading(), channel.elevationHeading());
           })
      .def("irregular_save",
           [](Project& p) {
             const auto held = hold(p);
             form::InputForm& input = p.session.input;
             // Called for its exception alone: with the window closed it throws, so the save below
             // is not reached without a window.
             openIrregularForm(input);
             if (auto problem = input.saveAndCloseIrregularChannelForm()) {
               // A refused save becomes a CheckError whose field is None, as the empty field text
               // here is turned into None by raise.
               raise({scripting::Failure::Kind::Check, *problem, {}});
             }
           })
      // --- files and runs
      .def("save",
           [](Project& p, const std::string& path) {
             const auto held = hold(p);
             // Unlike the runs, saving keeps the GIL, so other Python threads wait until the file
             // is written.
             if (auto problem = scripting::saveProject(p.session, path)) raise(*problem);
           })
      .def("size",
           [](Project& p, const py::object& hwMax, const py::object& hwdMax,
              const py::object& voutMax, const py::object& voutMin, bool jumpInBarrel,
              const py::object& froudeMax, int barrelsMax, const std::string& shapes,
              const std::string& inlets, const py::object& sizes, int jobs) {
             // The request is built from Python values before size() takes the lock, so a bad
             // argument raises at once.
             sizing::SizingRequest request;
             // The criteria are filled by position, so this order must match the declaration of
             // their type; two limits swapped here would still compile.
             request.criteria = {limit(hwMax),   limit(hwdMax), limit(voutMax),
                                 limit(voutMin), jumpInBarrel,  limit(froudeMax)};
             request.barrelsMax = barrelsMax;
             // Any word other than "box", "pipe" or "both" selects the shapes as entered; the
             // inlets below follow the same pattern with "all".
             request.shapes = shapes == "box"    ? sizing::Shapes::Box
                              : shapes == "pipe" ? sizing::Shapes::Pipe
                              : shapes == "both" ? sizing::Shapes::Both
                                                 : sizing::Shapes::Entered;
             request.inlets = inlets == "all" ? sizing::Inlets::All : sizing::Inlets::Entered;
             // None leaves the sizes of a newly made request in place. Otherwise the list must
             // come as bytes, and an error in it becomes a ValueError that starts with "sizes: ".
             if (!sizes.is_none()) {
               try {
                 request.sizes = sizing::readSizeList(std::string(sizes.cast<py::bytes>()));
               } catch (const sizing::SizeListError& error) {
                 throw py::value_error(std::string("sizes: ") + error.what());
               }
             }
             return size(p, request, jobs);
           })
      .def("apply_candidate",
           [](Project& p, bool isBox, double span, double rise, int barrels,
              const std::string& inlet, const std::string& material) {
             const auto held = hold(p);
             // The candidate is first turned into edits and these are applied to the input form,
             // all under one lock; a refusal is raised as a ValueError.
             refuse(sizing::applyCandidate(
                 p.session.input,
                 sizing::candidateEdits(isBox ? sizing::Shape::Box : sizing::Shape::Pipe, span,
                                        rise, barrels, inlet, material)));
           })
      .def("design", [](Project& p) { return run(p, scripting::runDesign); })
      .def("range", [](Project& p) { return run(p, scripting::runRange); })
      .def("hy8",
           [](Project& p, const std::string& folder, const std::string& name) {
             // The folder and name are captured by reference, which holds because run() returns
             // only after the function has finished.
             return run(p, [&](form::Session& session) {
               return scripting::writeHy8Files(session, folder, name, scripting::localToday());
             });
           })
      .def("report",
           [](Project& p, const std::string& kind, const std::string& path,
              const std::string& paperName) {
#ifdef ZELK_WITH_GRAPHICS
             // Kind and paper are settled before the lock is taken, so a misspelt name is reported
             // without waiting and without touching the path.
             const scripting::ReportKind report =
                 kindOf(kind, scripting::reportKindOf(kind), scripting::reportKindNames());
             const std::optional<reports::Paper> paper = reports::paperOfName(paperName);
             if (!paper) throw py::value_error("no paper '" + paperName + "': letter, a4");
             const auto held = hold(p);
             if (auto problem = scripting::writeReport(p.session, report, path, *paper)) {
               raise(*problem);
             }
#else
             (void)p, (void)kind, (void)path, (void)paperName;
             noPictures();
#endif
           })
      .def("plot", [](Project& p, const std::string& kind, const std::string& path) {
#ifdef ZELK_WITH_GRAPHICS
        // As for reports, an unknown kind raises a ValueError that lists the known ones.
        const scripting::PlotKind plot =
            kindOf(kind, scripting::plotKindOf(kind), scripting::plotKindNames());
        const auto held = hold(p);
        if (auto problem = scripting::writePlot(p.session, plot, path)) raise(*problem);
#else
        (void)p, (void)kind, (void)path;
        noPictures();
#endif
      });

  module.def("_open", [](const std::string& path, bool metric) {
    // No lock is needed here: the project is still known to this call alone, so the GIL can be
    // released around the reading without hold().
    auto project = std::make_unique<Project>(scripting::todayText());
    std::optional<scripting::Failure> problem;
    {
      py::gil_scoped_release release;
      problem = scripting::openProject(project->session, path, metric);
    }
    // Raised after the block so that the GIL is held again. The half-opened project is destroyed
    // as the exception leaves, and Python does not get to see it.
    if (problem) raise(*problem);
    return project;
  });
  module.def("_batch", &zelk::python::batch);
  module.def("_batch_table", &zelk::python::batchTable);
  // The two lists of kinds are offered in builds without graphics too, where plot and report
  // themselves raise.
  module.def("_plot_kinds", [] { return scripting::plotKindNames(); });
  module.def("_report_kinds", [] { return scripting::reportKindNames(); });
}
