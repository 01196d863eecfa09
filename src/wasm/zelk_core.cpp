// The core of the WebAssembly module: one project (form::Session) under the input form's
// rules, its runs, its files as bytes and its pictures as SVG text, bound with embind. The
// JavaScript module zelk.mjs (zelk_api.js) wraps it in the classes users see. Nothing here
// throws into JavaScript: a call that can fail returns {value} or {failure, message, field},
// the failure being "read", "check", "analysis" or "write" (the program's own messages) or
// "refused" (an edit the form's rules do not allow). Pictures and reports come as SVG text.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <optional>
#include <string>
#include <vector>

#include "form/input/input_form.h"
#include "form/input/irregular_channel_form.h"
#include "form/input/key_rules.h"
#include "form/session.h"
#include "pictures/svg_surface.h"
#include "scripting/form_edits.h"
#include "scripting/picture_kinds.h"
#include "scripting/project_drawings.h"
#include "scripting/project_runs.h"
#include "scripting/result_objects.h"
#include "scripting/value.h"
#include "text/latin1.h"
#include "zelk_version.h"

namespace zelk::wasm {

namespace {

using emscripten::val;

// Project texts are single-byte (Latin-1); JavaScript strings reach C++ as UTF-8.
std::string shown(const std::string& projectText) { return text::utf8OfLatin1(projectText); }

val failure(const char* kind, const std::string& message, const std::string& field = {}) {
  val object = val::object();
  object.set("failure", kind);
  object.set("message", message);
  if (!field.empty()) object.set("field", field);
  return object;
}

val failure(const scripting::Failure& problem) {
  switch (problem.kind) {
    case scripting::Failure::Kind::Read:
      return failure("read", problem.message);
    case scripting::Failure::Kind::Check:
      return failure("check", problem.message, problem.field);
    case scripting::Failure::Kind::Analysis:
      return failure("analysis", problem.message);
    case scripting::Failure::Kind::Write:
      break;
  }
  return failure("write", problem.message);
}

val refused(const std::string& message) { return failure("refused", message); }

val done(val value = val::undefined()) {
  val object = val::object();
  object.set("value", value);
  return object;
}

val done(const std::optional<std::string>& refusal) { return refusal ? refused(*refusal) : done(); }

// A copy of the bytes as a Uint8Array of JavaScript's own.
val bytesOf(const std::string& bytes) {
  return val::global("Uint8Array")
      .new_(emscripten::typed_memory_view(bytes.size(),
                                          reinterpret_cast<const unsigned char*>(bytes.data())));
}

val stringList(const std::vector<std::string>& texts) {
  val list = val::array();
  for (const std::string& text : texts) list.call<void>("push", shown(text));
  return list;
}

// A project text typed by a user; refused when it holds a character beyond Latin-1.
std::optional<std::string> projectText(const std::string& name, const std::string& utf8,
                                       std::string& latin1) {
  std::optional<std::string> converted = text::latin1OfUtf8(utf8);
  if (!converted) {
    return name +
           ": the text holds a character that a project file cannot hold (its texts are "
           "single-byte, Latin-1)";
  }
  latin1 = std::move(*converted);
  return std::nullopt;
}

std::string kindList(const std::vector<std::string>& kinds) {
  std::string list;
  for (const std::string& kind : kinds) list += (list.empty() ? "" : ", ") + kind;
  return list;
}

val jsonOf(const scripting::RunResult& result) {
  if (result.failure) return failure(*result.failure);
  return done(val(scripting::toJson(result.object)));
}

// One open project, as the program holds it after start-up or after opening a file.
class Project {
 public:
  Project() : m_session(scripting::todayText()) {}

  // Opens the bytes of a project file as the program opens a file in a freshly started
  // program; `metric` chooses the metric unit system first.
  val open(const std::string& bytes, const std::string& name, bool metric) {
    if (auto problem = scripting::openProjectText(m_session, bytes, name, metric)) {
      return failure(*problem);
    }
    return done();
  }

  std::string fileName() const { return m_session.fileName; }
  bool changed() const { return m_session.input.fileChanged(); }

  std::string fieldText(const std::string& name) const { return shown(m_session.input.text(name)); }
  bool fieldEnabled(const std::string& name) const { return m_session.input.field(name).enabled; }
  std::string fieldUnit(const std::string& name) const { return m_session.input.unitLabel(name); }

  val typeText(const std::string& name, const std::string& utf8) {
    std::string typed;
    if (auto problem = projectText(name, utf8, typed)) return refused(*problem);
    if (auto problem = scripting::refusedTyping(name, typed, "fields.paste")) {
      return refused(*problem);
    }
    return putText(name, std::move(typed));
  }

  val pasteText(const std::string& name, const std::string& utf8) {
    std::string pasted;
    if (auto problem = projectText(name, utf8, pasted)) return refused(*problem);
    return putText(name, std::move(pasted));
  }

  std::string listSelected(const std::string& name) const {
    return shown(m_session.input.list(name).selectedText());
  }
  val listEntries(const std::string& name) const {
    return stringList(m_session.input.list(name).entries);
  }
  bool listEnabled(const std::string& name) const { return m_session.input.list(name).enabled; }
  val chooseEntry(const std::string& name, const std::string& utf8) {
    std::string entry;
    if (auto problem = projectText(name, utf8, entry)) return refused(*problem);
    return done(scripting::chooseListEntry(m_session.input, name, entry));
  }

  val choose(const std::string& option, bool label) {
    return done(scripting::chooseOption(m_session.input, option, label));
  }
  val choices() const {
    const scripting::Choices chosen = scripting::choicesOf(m_session.input);
    val object = val::object();
    object.set("tailwater", chosen.tailwater);
    object.set("barrel", chosen.barrel);
    object.set("profile", chosen.profile);
    return object;
  }

  std::string units() const { return scripting::unitsOf(m_session.input); }
  val setUnits(const std::string& units) {
    if (auto problem = scripting::chooseUnits(m_session.input, units)) return refused(*problem);
    m_session.unitSystem = m_session.input.unitSystem();
    return done();
  }

  // The irregular channel window.
  void irregularOpen() { m_session.input.openIrregularChannelForm(); }
  bool irregularIsOpen() const { return m_session.input.hasIrregularChannelForm(); }
  void irregularClose() { m_session.input.closeIrregularChannelForm(); }
  val irregularText(const std::string& name) {
    if (!irregularIsOpen()) return closed();
    return done(val(shown(m_session.input.irregularChannelForm().text(name))));
  }
  val irregularSetText(const std::string& name, const std::string& utf8) {
    if (!irregularIsOpen()) return closed();
    std::string typed;
    if (auto problem = projectText(name, utf8, typed)) return refused(*problem);
    return done(scripting::setIrregularText(m_session.input.irregularChannelForm(), name, typed));
  }
  val irregularOption() {
    if (!irregularIsOpen()) return closed();
    return done(val(m_session.input.irregularChannelForm().option()));
  }
  val irregularChooseOption(int option) {
    if (!irregularIsOpen()) return closed();
    if (option < 1 || option > 4) return refused("the subchannel option is 1, 2, 3 or 4");
    m_session.input.irregularChannelForm().chooseOption(option);
    return done();
  }
  val irregularIsShown(const std::string& name) {
    if (!irregularIsOpen()) return closed();
    return done(val(scripting::isReachable(m_session.input.irregularChannelForm(), name)));
  }
  val irregularCheck() {
    if (!irregularIsOpen()) return closed();
    return done(stringList(m_session.input.irregularChannelForm().checkCoordinateCount()));
  }
  val irregularHeadings() {
    if (!irregularIsOpen()) return closed();
    const form::IrregularChannelForm& channel = m_session.input.irregularChannelForm();
    val headings = val::array();
    headings.call<void>("push", channel.stationHeading());
    headings.call<void>("push", channel.elevationHeading());
    return done(headings);
  }
  val irregularSave() {
    if (!irregularIsOpen()) return closed();
    if (auto problem = m_session.input.saveAndCloseIrregularChannelForm()) {
      return failure("check", *problem);
    }
    return done();
  }

  // Save As without its dialog: the file's bytes; the project then carries `name`.
  val save(const std::string& name) {
    std::string bytes;
    if (auto problem = scripting::saveProjectBytes(m_session, name, bytes)) {
      return failure(*problem);
    }
    return done(bytesOf(bytes));
  }

  // The objects zelk-cli prints, as its JSON text.
  val design() { return jsonOf(scripting::runDesign(m_session)); }
  val range() {
    const scripting::RunResult result = scripting::runRange(m_session);
    m_hasTable = !result.failure;
    return jsonOf(result);
  }
  // A rating table row button (after a range run): the row's design object.
  val analyseRow(int row) {
    if (!m_hasTable || row < 0 || row > 10) {
      return refused("the rating table has rows 0 to 10, after a range run");
    }
    return jsonOf(scripting::runTableRow(m_session, row));
  }

  // A plot as an SVG document: the profile of the design run or a rating curve of the range
  // run, as `zelk-cli plot --svg` writes it.
  val plot(const std::string& kind) {
    const std::optional<scripting::PlotKind> plotKind = scripting::plotKindOf(kind);
    if (!plotKind)
      return refused("no plot '" + kind + "': " + kindList(scripting::plotKindNames()));
    std::unique_ptr<pictures::Plot> plot;
    if (auto problem = scripting::makePlot(m_session, *plotKind, plot)) return failure(*problem);
    return done(val(pictures::svgOf(*plot)));
  }

  // A report as the SVG document of its letter page, as the program prints it.
  val report(const std::string& kind, const std::string& utf8Organisation) {
    const std::optional<scripting::ReportKind> reportKind = scripting::reportKindOf(kind);
    if (!reportKind) {
      return refused("no report '" + kind + "': " + kindList(scripting::reportKindNames()));
    }
    std::string organisation;
    if (auto problem = projectText("the organisation", utf8Organisation, organisation)) {
      return refused(*problem);
    }
    pictures::SvgReportSurface surface;
    if (auto problem = scripting::drawReport(m_session, *reportKind, surface, organisation)) {
      return failure(*problem);
    }
    return done(val(surface.document()));
  }

  // The HY-8 energy-dissipator files of the design run: {name, input, performance}.
  val hy8(const std::string& name) {
    scripting::Hy8Files files;
    if (auto problem = scripting::makeHy8Files(m_session, name, scripting::localToday(), files)) {
      return failure(*problem);
    }
    val object = val::object();
    object.set("name", files.name);
    object.set("input", bytesOf(files.input));
    object.set("performance", bytesOf(files.performance));
    return done(object);
  }

 private:
  val putText(const std::string& name, std::string text) {
    if (auto problem = scripting::refusedEdit(m_session.input, name)) return refused(*problem);
    scripting::putText(m_session.input, name, std::move(text));
    return done();
  }

  static val closed() {
    return refused("the irregular channel window is closed; project.irregularChannel() opens it");
  }

  form::Session m_session;
  bool m_hasTable = false;  // a range run filled the rating table
};

// What `zelk-cli design|range` prints for a project file's bytes, and its exit status:
// {status, output}. zelk-node reads the file; `unreadable` is the description of a failure
// to read it ("File not found"), empty when the bytes were read.
val commandOutput(const std::string& verb, const std::string& bytes, const std::string& name,
                  const std::string& unreadable, bool metric) {
  scripting::RunResult result;
  if (!unreadable.empty()) {
    const scripting::Failure problem{
        scripting::Failure::Kind::Read, form::readFailureMessage(unreadable), {}};
    result = {scripting::errorObject(problem.message), problem};
  } else {
    form::Session session(scripting::todayText());
    if (auto problem = scripting::openProjectText(session, bytes, name, metric)) {
      result = {scripting::errorObject(problem->message), problem};
    } else {
      result = verb == "range" ? scripting::runRange(session) : scripting::runDesign(session);
    }
  }
  val output = val::object();
  output.set("status", result.failure ? 2 : 0);
  output.set("output", scripting::toJson(result.object) + "\n");
  return output;
}

// A key pressed in a field of the input form: "accept", "drop" (no effect), "beep" (no
// effect, the beep sounds) or "next" (Enter: the focus moves on); `text` the field's text.
std::string fieldKey(const std::string& field, int keyCode, const std::string& text) {
  form::KeyOutcome outcome = form::KeyOutcome::Accept;
  switch (form::keyHandlingOf(field)) {
    case form::KeyHandling::NumberField:
      outcome = form::numberFieldKey(keyCode, text);
      break;
    case form::KeyHandling::EnterMovesOn:
      outcome = form::enterMovesOnKey(keyCode);
      break;
    case form::KeyHandling::AsTyped:
      break;
  }
  switch (outcome) {
    case form::KeyOutcome::Accept:
      return "accept";
    case form::KeyOutcome::DropSilently:
      return "drop";
    case form::KeyOutcome::DropWithBeep:
      return "beep";
    case form::KeyOutcome::MoveToNextField:
      break;
  }
  return "next";
}

val fieldNames() { return stringList(form::InputForm::fieldNames()); }
val listNames() { return stringList(form::InputForm::listNames()); }
val irregularFieldNames() { return stringList(form::IrregularChannelForm::fieldNames()); }
std::string fieldCaption(const std::string& name) { return form::InputForm::caption(name); }
val plotKinds() { return stringList(scripting::plotKindNames()); }
val reportKinds() { return stringList(scripting::reportKindNames()); }
std::string version() { return kVersion; }
std::string defaultOrganisation() { return reports::kDefaultOrganisation; }

}  // namespace

EMSCRIPTEN_BINDINGS(zelk_core) {
  using emscripten::class_;
  using emscripten::function;
  class_<Project>("Project")
      .constructor<>()
      .function("open", &Project::open)
      .function("fileName", &Project::fileName)
      .function("changed", &Project::changed)
      .function("fieldText", &Project::fieldText)
      .function("fieldEnabled", &Project::fieldEnabled)
      .function("fieldUnit", &Project::fieldUnit)
      .function("typeText", &Project::typeText)
      .function("pasteText", &Project::pasteText)
      .function("listSelected", &Project::listSelected)
      .function("listEntries", &Project::listEntries)
      .function("listEnabled", &Project::listEnabled)
      .function("chooseEntry", &Project::chooseEntry)
      .function("choose", &Project::choose)
      .function("choices", &Project::choices)
      .function("units", &Project::units)
      .function("setUnits", &Project::setUnits)
      .function("irregularOpen", &Project::irregularOpen)
      .function("irregularIsOpen", &Project::irregularIsOpen)
      .function("irregularClose", &Project::irregularClose)
      .function("irregularText", &Project::irregularText)
      .function("irregularSetText", &Project::irregularSetText)
      .function("irregularOption", &Project::irregularOption)
      .function("irregularChooseOption", &Project::irregularChooseOption)
      .function("irregularIsShown", &Project::irregularIsShown)
      .function("irregularCheck", &Project::irregularCheck)
      .function("irregularHeadings", &Project::irregularHeadings)
      .function("irregularSave", &Project::irregularSave)
      .function("save", &Project::save)
      .function("design", &Project::design)
      .function("range", &Project::range)
      .function("analyseRow", &Project::analyseRow)
      .function("plot", &Project::plot)
      .function("report", &Project::report)
      .function("hy8", &Project::hy8);
  function("commandOutput", &commandOutput);
  function("fieldKey", &fieldKey);
  function("fieldNames", &fieldNames);
  function("listNames", &listNames);
  function("irregularFieldNames", &irregularFieldNames);
  function("fieldCaption", &fieldCaption);
  function("plotKinds", &plotKinds);
  function("reportKinds", &reportKinds);
  function("version", &version);
  function("defaultOrganisation", &defaultOrganisation);
}

}  // namespace zelk::wasm
