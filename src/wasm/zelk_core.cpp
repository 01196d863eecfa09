// The core of the WebAssembly module: one project (form::Session) under the input form's
// rules, its runs, its files as bytes and its pictures as SVG text, bound with embind. The
// JavaScript module zelk.mjs (zelk_api.js) wraps it in the classes users see. Nothing here
// throws into JavaScript: a call that can fail returns {value} or {failure, message, field},
// the failure being "read", "check", "analysis" or "write" (the program's own messages) or
// "refused" (an edit the form's rules do not allow). Pictures and reports come as SVG text.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "form/help/help_text.h"
#include "form/input/input_form.h"
#include "form/input/input_form_layout.h"
#include "form/input/irregular_channel_form.h"
#include "form/input/key_rules.h"
#include "form/results/analysis_display.h"
#include "form/results/rating_table_display.h"
#include "form/session.h"
#include "form/windows/window_captions.h"
#include "hy8/hy8_files.h"
#include "hy8/hy8_locations.h"
#include "pictures/profile_plot.h"
#include "pictures/rating_curve_plot.h"
#include "pictures/report_page.h"
#include "pictures/svg_surface.h"
#include "reports/input_report.h"
#include "reports/output_report.h"
#include "reports/table_report.h"
#include "scripting/form_edits.h"
#include "scripting/picture_kinds.h"
#include "scripting/project_drawings.h"
#include "scripting/project_runs.h"
#include "scripting/result_objects.h"
#include "scripting/value.h"
#include "sizing/candidate_table.h"
#include "sizing/culvert_sizing.h"
#include "sizing/sizing_form.h"
#include "sizing/sizing_object.h"
#include "sizing/sizing_report.h"
#include "text/code_page.h"
#include "text/run_time_error.h"
#include "wasm/about_text.h"
#include "wasm/results_room.h"
#include "wasm/sizing_record.h"
#include "zelk_version.h"

namespace zelk::wasm {

namespace {

using emscripten::val;

// Project texts are single-byte (Windows-1252); JavaScript strings reach C++ as UTF-8.
std::string shown(const std::string& projectText) { return text::utf8OfProjectText(projectText); }

val failure(const char* kind, const std::string& message, const std::string& field = {},
            const std::string& cause = {}) {
  val object = val::object();
  object.set("failure", kind);
  object.set("message", message);
  if (!field.empty()) object.set("field", field);
  if (!cause.empty()) object.set("cause", cause);
  return object;
}

val failure(const scripting::Failure& problem) {
  switch (problem.kind) {
    case scripting::Failure::Kind::Read:
      return failure("read", problem.message, {}, problem.cause);
    case scripting::Failure::Kind::Check:
      return failure("check", problem.message, problem.field);
    case scripting::Failure::Kind::Analysis:
      return failure("analysis", problem.message, {}, problem.cause);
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

// A project text typed by a user; refused when it holds a character a project file cannot
// hold.
std::optional<std::string> projectText(const std::string& name, const std::string& utf8,
                                       std::string& singleByte) {
  if (std::optional<std::string> beyond = text::firstCharacterBeyondProjectText(utf8)) {
    return form::refusedTextMessage(name, *beyond);
  }
  std::optional<std::string> converted = text::projectTextOfUtf8(utf8);
  if (!converted) return name + ": the text is not UTF-8";
  singleByte = std::move(*converted);
  return std::nullopt;
}

std::string kindList(const std::vector<std::string>& kinds) {
  std::string list;
  for (const std::string& kind : kinds) list += (list.empty() ? "" : ", ") + kind;
  return list;
}

const char* colourName(form::FieldColour colour) {
  switch (colour) {
    case form::FieldColour::Grey:
      return "grey";
    case form::FieldColour::ButtonFace:
      return "buttonFace";
    case form::FieldColour::LightBlue:
      return "lightBlue";
    case form::FieldColour::White:
      break;
  }
  return "white";
}

const char* unitsName(model::UnitSystem units) {
  return units == model::UnitSystem::Metric ? "metric" : "english";
}

std::optional<model::UnitSystem> unitsOfName(const std::string& name) {
  if (name == "english") return model::UnitSystem::English;
  if (name == "metric") return model::UnitSystem::Metric;
  return std::nullopt;
}

std::optional<pictures::RatingCurveKind> curveKindOf(const std::string& kind) {
  if (kind == "headwater") return pictures::RatingCurveKind::Headwater;
  if (kind == "outlet-depth") return pictures::RatingCurveKind::OutletDepth;
  if (kind == "outlet-velocity") return pictures::RatingCurveKind::OutletVelocity;
  if (kind == "tailwater") return pictures::RatingCurveKind::Tailwater;
  return std::nullopt;
}

// A picture for a window: its SVG document, its title and its description in words.
scripting::Value pictureObject(const pictures::Plot& plot, const std::string& title,
                               const std::string& description) {
  scripting::Value object = scripting::Value::object();
  object.add("svg", scripting::SystemText{pictures::svgOf(plot)});
  object.add("title", scripting::SystemText{title});
  object.add("description", description);
  return object;
}

// A text handed to JavaScript as a view of its UTF-8 bytes, which zelk_api.js decodes at once
// (embind's own copy of a string reads it byte by byte in JavaScript); the text stays in
// `kept` until it is replaced.
val textView(std::string& kept, std::string text) {
  kept = std::move(text);
  return val(emscripten::typed_memory_view(kept.size(),
                                           reinterpret_cast<const unsigned char*>(kept.data())));
}

// The edits a candidate was typed with, for JavaScript: [{kind, name, text}], kind "option",
// "list" or "field".
val typedEditList(const std::vector<sizing::TypedEdit>& edits) {
  val list = val::array();
  for (const sizing::TypedEdit& edit : edits) {
    val item = val::object();
    item.set("kind", edit.kind == sizing::TypedEdit::Kind::Option      ? "option"
                     : edit.kind == sizing::TypedEdit::Kind::ListEntry ? "list"
                                                                       : "field");
    item.set("name", edit.name);
    item.set("text", shown(edit.text));
    list.call<void>("push", item);
  }
  return list;
}

// The sizing search of a project's bytes, opened as the program opens a file (`metric` as
// --metric), as zelk-cli size runs it on one thread; `criteria` as readRequest takes it.
// `progress`, when a function, is called after each candidate with the candidates analysed
// and their number, and stops the search by returning false. Answers {object} (the sizing
// object's JSON text, as a view), with `record` (recordOf's text) when `withRecord`, or
// {stopped: true}.
val sizeBytes(const std::string& bytes, const std::string& name, bool metric, const val& criteria,
              const val& progress, bool withRecord) {
  sizing::SizingRequest request;
  if (auto problem = readRequest(criteria, request)) return refused(*problem);
  const std::string today = scripting::todayText();
  {
    form::Session check(today);
    if (auto problem = scripting::openProjectText(check, bytes, name, metric)) {
      return failure(*problem);
    }
  }
  const bool reports = progress.typeOf().as<std::string>() == "function";
  const std::size_t total = reports ? sizing::candidatesOf(bytes, metric, request).size() : 0;
  std::atomic<std::size_t> analysed{0};
  // Without threads the search runs on this thread, asking after each candidate.
  const auto stopRequested = [&] {
    return !progress(static_cast<double>(analysed.load()), static_cast<double>(total)).as<bool>();
  };
  const sizing::SizingResult result = sizing::sizeCulvert(
      bytes, metric, request, today, 1,
      reports ? std::function<bool()>(stopRequested) : std::function<bool()>(), &analysed);
  val answer = val::object();
  if (!result.isComplete) {
    answer.set("stopped", true);
    return done(answer);
  }
  static std::string objectText;
  static std::string recordText;
  if (withRecord) answer.set("record", textView(recordText, recordOf(result, request)));
  answer.set("object", textView(objectText, scripting::toJson(sizing::sizingObject(result))));
  return done(answer);
}

// One candidate object's members that name its edits (shape, barrels, span, rise, diameter,
// inlet, material) as a result value, for sizing::editsOfObject; texts beyond the code page are
// left out (the object then lacks them).
scripting::Value candidateValueOf(const val& candidate) {
  scripting::Value object = scripting::Value::object();
  for (const char* key : {"shape", "barrels", "span", "rise", "diameter", "inlet", "material"}) {
    const val member = candidate[key];
    if (member.isNumber()) {
      const double number = member.as<double>();
      if (std::trunc(number) == number && std::abs(number) <= 1e9) {
        object.add(key, static_cast<int>(number));
      } else {
        object.add(key, number);
      }
    } else if (member.isString()) {
      if (auto single = text::projectTextOfUtf8(member.as<std::string>())) object.add(key, *single);
    } else if (!member.isUndefined()) {
      object.add(key, scripting::Value());
    }
  }
  return object;
}

// One open project, as the program holds it after start-up or after opening a file.
class Project {
 public:
  Project() : m_session(scripting::todayText(), newKeptRecord()) {}

  // Opens the bytes of a project file as the program opens a file in a freshly started
  // program; `metric` chooses the metric unit system first.
  val open(const std::string& bytes, const std::string& name, bool metric) {
    if (auto problem = scripting::openProjectText(m_session, bytes, name, metric)) {
      return failure(*problem);
    }
    return done();
  }

  std::string fileName() const { return m_session.fileName; }
  bool untitled() const { return m_session.isUntitled(); }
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
  // A unit switch makes the window's form, hidden, to convert the coordinates: the window is
  // open only from its opening to its saving or closing.
  void irregularOpen() {
    m_session.input.openIrregularChannelForm();
    m_irregularShown = true;
  }
  bool irregularIsOpen() const {
    return m_irregularShown && m_session.input.hasIrregularChannelForm();
  }
  void irregularClose() {
    m_session.input.closeIrregularChannelForm();
    m_irregularShown = false;
  }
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
    m_irregularShown = false;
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

  // The bytes save() returns, the project's name and changed flag left as they were: for a
  // host that writes the file itself and marks the project saved once the file is written.
  val fileBytes(const std::string& name) {
    const std::string formerName = m_session.fileName;
    const bool wasChanged = m_session.input.fileChanged();
    val answer = save(name);
    m_session.fileName = formerName;
    m_session.input.setFileChanged(wasChanged);
    return answer;
  }
  void setSaveState(const std::string& name, bool changed) {
    m_session.fileName = name;
    m_session.input.setFileChanged(changed);
  }

  // The objects zelk-cli prints, as its JSON text (see jsonOf). The result window a run
  // opens is the display its object was made from.
  val design() {
    form::AnalysisDisplay shown;
    scripting::RunResult result = withRoom(m_session, [&] {
      return scripting::runDesignShowing(m_session, shown, scripting::ProfileLists::Left);
    });
    if (!result.failure) showAnalysis(std::move(shown), -1);
    return designJsonOf(result);
  }
  val range() {
    form::RatingTableDisplay shown;
    const scripting::RunResult result =
        withRoom(m_session, [&] { return scripting::runRangeShowing(m_session, shown); });
    m_hasTable = !result.failure;
    if (m_hasTable) m_table = std::move(shown);
    return jsonOf(result);
  }
  // A rating table row button (after a range run): the row's design object.
  val analyseRow(int row) {
    if (!m_hasTable || row < 0 || row > 10) {
      return refused("the rating table has rows 0 to 10, after a range run");
    }
    form::AnalysisDisplay shown;
    scripting::RunResult result = withRoom(m_session, [&] {
      return scripting::runTableRowShowing(m_session, row, shown, scripting::ProfileLists::Left);
    });
    if (!result.failure) showAnalysis(std::move(shown), row);
    return designJsonOf(result);
  }

  // A plot as an SVG document: the profile of the design run or a rating curve of the range
  // run, as `zelk-cli plot --svg` writes it.
  val plot(const std::string& kind) {
    const std::optional<scripting::PlotKind> plotKind = scripting::plotKindOf(kind);
    if (!plotKind)
      return refused("no plot '" + kind + "': " + kindList(scripting::plotKindNames()));
    // The plot reads the results it is drawn from: it is drawn while the room is lent.
    std::string svg;
    const std::optional<scripting::Failure> problem = withRoom(m_session, [&] {
      std::unique_ptr<pictures::Plot> plot;
      auto made = scripting::makePlot(m_session, *plotKind, plot);
      if (!made) svg = pictures::svgOf(*plot);
      return made;
    });
    if (problem) return failure(*problem);
    return done(val(svg));
  }

  // A report as the SVG document of its page (letter or A4 paper), as the program prints it.
  val report(const std::string& kind, const std::string& utf8Organisation,
             const std::string& paperName) {
    const std::optional<scripting::ReportKind> reportKind = scripting::reportKindOf(kind);
    if (!reportKind) {
      return refused("no report '" + kind + "': " + kindList(scripting::reportKindNames()));
    }
    std::string organisation;
    if (auto problem = projectText("the organisation", utf8Organisation, organisation)) {
      return refused(*problem);
    }
    const std::optional<reports::Paper> paper = reports::paperOfName(paperName);
    if (!paper) return refusedPaper(paperName);
    pictures::SvgReportSurface surface(*paper);
    if (auto problem = withRoom(m_session, [&] {
          return scripting::drawReport(m_session, *reportKind, surface, organisation, *paper);
        })) {
      return failure(*problem);
    }
    return done(val(surface.document()));
  }

  // The HY-8 energy-dissipator files of the design run: {name, input, performance}.
  val hy8(const std::string& name) {
    scripting::Hy8Files files;
    if (auto problem = withRoom(m_session, [&] {
          return scripting::makeHy8Files(m_session, name, scripting::localToday(), files);
        })) {
      return failure(*problem);
    }
    val object = val::object();
    object.set("name", files.name);
    object.set("input", bytesOf(files.input));
    object.set("performance", bytesOf(files.performance));
    return done(object);
  }

  // --- the windows, as a browser shows them ------------------------------------------

  // The input window as it stands, as JSON: its title, unit system, changed flag, options,
  // every field's text and state and every list's entries and state.
  std::string inputWindow() const {
    const form::InputForm& input = m_session.input;
    scripting::Value window = scripting::Value::object();
    window.add("title", scripting::SystemText{m_session.windowTitle()});
    window.add("units", unitsName(input.unitSystem()));
    window.add("changed", input.fileChanged());
    const scripting::Choices chosen = scripting::choicesOf(input);
    scripting::Value& choices = window.add("choices", scripting::Value::object());
    choices.add("tailwater", chosen.tailwater);
    choices.add("barrel", chosen.barrel);
    choices.add("profile", chosen.profile);
    window.add("irregularChannelOpen", irregularIsOpen());
    scripting::Value& fields = window.add("fields", scripting::Value::object());
    for (const std::string& name : form::InputForm::fieldNames()) {
      const form::FieldState& state = input.field(name);
      scripting::Value& field = fields.add(name, scripting::Value::object());
      field.add("text", state.text);
      field.add("enabled", state.enabled);
      field.add("colour", colourName(state.colour));
      field.add("captionEnabled", state.captionEnabled);
      field.add("unit", scripting::SystemText{input.unitLabel(name)});
      field.add("name", scripting::SystemText{input.accessibleName(name)});
    }
    scripting::Value& lists = window.add("lists", scripting::Value::object());
    for (const std::string& name : form::InputForm::listNames()) {
      const form::ListState& state = input.list(name);
      scripting::Value& list = lists.add(name, scripting::Value::object());
      scripting::Value& entries = list.add("entries", scripting::Value::array());
      for (const std::string& entry : state.entries) entries.push(entry);
      list.add("selected", state.selected);
      list.add("enabled", state.enabled);
      list.add("captionEnabled", state.captionEnabled);
      list.add("name", scripting::SystemText{input.accessibleName(name)});
    }
    return scripting::toJson(window);
  }

  // A field entered, its text changed by a keystroke or a paste, and left, one step at a
  // time as the window sees them (the focus colour, the outlet roughness that follows the
  // barrel's).
  val fieldEnter(const std::string& name) {
    if (auto problem = scripting::refusedEdit(m_session.input, name)) return refused(*problem);
    m_session.input.focusIn(name);
    return done();
  }
  val fieldEdit(const std::string& name, const std::string& utf8) {
    std::string edited;
    if (auto problem = projectText(name, utf8, edited)) return refused(*problem);
    if (auto problem = scripting::refusedEdit(m_session.input, name)) return refused(*problem);
    m_session.input.setText(name, std::move(edited));
    return done();
  }
  void fieldLeave(const std::string& name) { m_session.input.focusOut(name); }

  // The irregular channel window as it stands, as JSON (null while it is closed).
  std::string irregularWindow() {
    if (!irregularIsOpen()) return "null";
    const form::IrregularChannelForm& channel = m_session.input.irregularChannelForm();
    scripting::Value window = scripting::Value::object();
    window.add("option", channel.option());
    window.add("stationHeading", scripting::SystemText{channel.stationHeading()});
    window.add("elevationHeading", scripting::SystemText{channel.elevationHeading()});
    window.add("unstoredEdits", channel.hasUnsavedChanges());
    scripting::Value& fields = window.add("fields", scripting::Value::object());
    for (const std::string& name : form::IrregularChannelForm::fieldNames()) {
      scripting::Value& field = fields.add(name, scripting::Value::object());
      field.add("text", channel.text(name));
      field.add("shown", scripting::isReachable(channel, name));
      field.add("name", scripting::SystemText{channel.accessibleName(name)});
    }
    return scripting::toJson(window);
  }

  // The design discharge analysis window of the last analysis, as JSON (null before one):
  // every value field with its group, caption, text, unit and state.
  std::string analysisWindow() const {
    if (!m_analysis) return "null";
    const form::AnalysisDisplay& display = *m_analysis;
    scripting::Value window = scripting::Value::object();
    window.add("units", unitsName(display.unitSystem()));
    window.add("runKind", m_session.runKind == model::RunKind::Design ? "design" : "range");
    window.add("row", m_analysedRow);
    scripting::Value& fields = window.add("fields", scripting::Value::array());
    for (const std::string& name : form::AnalysisDisplay::valueFields()) {
      scripting::Value& field = fields.push(scripting::Value::object());
      field.add("name", name);
      field.add("group", scripting::SystemText{form::AnalysisDisplay::groupOf(name)});
      field.add("caption", scripting::SystemText{form::AnalysisDisplay::captionOf(name)});
      field.add("spokenCaption",
                scripting::SystemText{form::AnalysisDisplay::spokenCaptionOf(name)});
      field.add("text", display.text(name));
      field.add("unit", scripting::SystemText{display.unitOf(name)});
      field.add("enabled", display.isEnabled(name));
    }
    return scripting::toJson(window);
  }

  // The rating table window of the last range run, as JSON (null before one).
  std::string tableWindow() const {
    if (!m_table) return "null";
    const form::RatingTableDisplay& display = *m_table;
    scripting::Value window = scripting::Value::object();
    window.add("units", unitsName(display.unitSystem()));
    scripting::Value& project = window.add("project", scripting::Value::array());
    for (const char* label : {"lblProject", "lblLocation", "lblDate"}) {
      scripting::Value& text = project.push(scripting::Value::object());
      text.add("name", label);
      text.add("caption", scripting::SystemText{form::AnalysisDisplay::captionOf(label)});
      text.add("text", display.text(label));
    }
    scripting::Value& columns = window.add("columns", scripting::Value::array());
    for (const std::string& name : form::RatingTableDisplay::cellArrays()) {
      scripting::Value& column = columns.push(scripting::Value::object());
      column.add("name", name);
      column.add("heading", scripting::SystemText{form::RatingTableDisplay::headingOf(name)});
      column.add("unit", scripting::SystemText{display.unitOf(name)});
      scripting::Value& cells = column.add("cells", scripting::Value::array());
      for (const std::string& cell : display.column(name)) cells.push(cell);
    }
    scripting::Value& rows = window.add("rowCommands", scripting::Value::array());
    for (int row = 0; row < static_cast<int>(model::kRatingRows); ++row) {
      rows.push(scripting::SystemText{display.rowCommand(row)});
    }
    window.add("rowZeroButton", display.isRowZeroButtonVisible());
    window.add("tailwaterCurve", display.isTailwaterCurveEnabled());
    return scripting::toJson(window);
  }

  // The unit menu of a result window ("analysis" or "table"): the window shows its values
  // in `units`, which the program's other pictures then follow.
  val resultUnits(const std::string& window, const std::string& units) {
    const std::optional<model::UnitSystem> system = unitsOfName(units);
    if (!system) return refused("units are 'english' or 'metric', not '" + units + "'");
    if (window == "analysis" && m_analysis) {
      m_analysis->switchUnits(*system);
    } else if (window == "table" && m_table) {
      m_table->switchUnits(*system);
    } else {
      return refused("the " + window + " window is not open");
    }
    m_session.unitSystem = *system;
    return done();
  }

  // A result window's return: the unit system goes back to the input form's.
  void returnToInputUnits() { m_session.unitSystem = m_session.input.unitSystem(); }

  // The water-surface profile of the analysis window's analysis, with its point list, as
  // JSON: {svg, title, description, rows: [{title, values}]}.
  val profileView() const {
    if (!m_analysis) return refused("the profile is plotted from the analysis window");
    const pictures::ProfilePlot plot(
        m_session.record, *m_session.results, m_analysis->unitSystem(),
        pictures::profileTextsOf(m_session.input, *m_analysis, m_session.fileName));
    scripting::Value view = pictureObject(plot, pictures::ProfilePlot::kTitle, plot.description());
    scripting::Value& rows = view.add("rows", scripting::Value::array());
    for (const pictures::ProfileListRow& listRow : plot.listRows()) {
      scripting::Value& row = rows.push(scripting::Value::object());
      row.add("title", listRow.title);
      scripting::Value& values = row.add("values", scripting::Value::array());
      if (listRow.isPoint()) {
        for (const std::string& value : listRow.values) values.push(value);
      }
    }
    return done(val(scripting::toJson(view)));
  }

  // A rating curve of the rating table window as it shows, as JSON: {svg, title, description}.
  val ratingCurveView(const std::string& kind) const {
    if (!m_table) return refused("the rating curves are drawn from the rating table window");
    const std::optional<pictures::RatingCurveKind> curve = curveKindOf(kind);
    if (!curve) {
      return refused("no rating curve '" + kind +
                     "': headwater, outlet-depth, outlet-velocity, tailwater");
    }
    if (*curve == pictures::RatingCurveKind::Tailwater && !m_table->isTailwaterCurveEnabled()) {
      return refused("the tailwater rating curve is not offered for a constant tailwater");
    }
    const pictures::RatingCurvePlot plot(
        m_table->table(), *m_table, *curve, m_table->unitSystem(),
        pictures::ratingCurveTextsOf(m_session.input, *m_table, m_session.fileName));
    return done(val(scripting::toJson(pictureObject(plot, plot.title(), plot.description()))));
  }

  // The report a window prints, as the SVG document of its page (letter or A4): "input" the input
  // form (its section slopes worked out first; a failure to work them out is told in
  // `message` and the report drawn all the same), "output" the analysis window and "table"
  // the rating table window as they show. JSON: {svg, landscape, message}.
  val windowReport(const std::string& kind, const std::string& utf8Organisation,
                   const std::string& paperName) {
    std::string organisation;
    if (auto problem = projectText("the organisation", utf8Organisation, organisation)) {
      return refused(*problem);
    }
    const std::optional<reports::Paper> paper = reports::paperOfName(paperName);
    if (!paper) return refusedPaper(paperName);
    pictures::SvgReportSurface surface(*paper);
    std::string message;
    bool landscape = false;
    constexpr reports::ReportTarget kPaper = reports::ReportTarget::Paper;
    pictures::ReportDrawing draw;
    if (kind == "input") {
      if (auto problem = m_session.calSlope()) message = problem->text;
      draw = [&](reports::ReportSurface& page) {
        reports::drawInputReport(page, kPaper, m_session.input, *m_session.results, organisation);
      };
    } else if (kind == "output" && m_analysis) {
      draw = [&](reports::ReportSurface& page) {
        reports::drawOutputReport(page, kPaper, *m_analysis, organisation);
      };
    } else if (kind == "table" && m_table) {
      draw = [&](reports::ReportSurface& page) {
        reports::drawTableReport(page, kPaper, *m_table, organisation);
      };
      landscape = true;
    } else {
      return refused("no report '" + kind + "' to print: input, or output and table once shown");
    }
    pictures::drawReportToFit(draw, surface, *paper);
    scripting::Value report = scripting::Value::object();
    report.add("svg", scripting::SystemText{surface.document()});
    report.add("landscape", landscape);
    report.add("message", scripting::SystemText{message});
    return done(val(scripting::toJson(report)));
  }

  // The HY-8 energy-dissipator files of the analysis the analysis window shows:
  // {name, input, performance}, the files as bytes.
  val hy8OfAnalysis(const std::string& answer) {
    if (!m_analysis) return refused("the HY-8 files are written from the analysis window");
    if (auto problem = scripting::refusedHy8Name(answer)) return failure(*problem);
    const std::string name = hy8::hy8BaseName(answer);
    const text::CalendarDate today = scripting::localToday();
    val object = val::object();
    try {
      object.set("input",
                 bytesOf(hy8::inputFileText(m_session.record, *m_session.results, name, today)));
      object.set("performance", bytesOf(hy8::performanceFileText(m_session.record,
                                                                 *m_session.results, name, today)));
    } catch (const text::RunTimeError& error) {
      return failure("write", "Error " + std::to_string(error.number()) + ": " +
                                  error.description() + " occurred while starting HY-8");
    }
    object.set("name", name);
    object.set("instructions", hy8::hy8InstructionsMessage(name));
    return done(object);
  }

  // --- sizing -----------------------------------------------------------------------------

  // The bytes of a project file that holds the input form as it stands, the project left as
  // it was (its record, name and changed flag): the project a sizing search tries.
  val formBytes() {
    std::string bytes;
    if (auto problem = projectBytesOf(bytes)) return *problem;
    return done(bytesOf(bytes));
  }

  // The sizing search of the project as its input form holds it (see sizeBytes).
  val size(const val& criteria, const val& progress, bool withRecord) {
    std::string bytes;
    if (auto problem = projectBytesOf(bytes)) return *problem;
    return sizeBytes(bytes, m_session.fileName,
                     m_session.input.unitSystem() == model::UnitSystem::Metric, criteria, progress,
                     withRecord);
  }

  // Types a candidate object of a sizing search into the input form as a user would; answers
  // the edits made, {value} or {failure: "refused", message, edits} (the edits before the
  // refusal made).
  val applyCandidate(const val& candidate) {
    sizing::CandidateEdits edits;
    try {
      edits = sizing::editsOfObject(candidateValueOf(candidate));
    } catch (const std::invalid_argument& error) {
      return refused(error.what());
    }
    return typeCandidate(edits);
  }

  // The "Size the Culvert" window, opened: its unit labels follow the input form's units.
  void sizingOpen() {
    if (!m_sizing) m_sizing.emplace(m_session.input.unitSystem());
    m_sizing->setUnits(m_session.input.unitSystem());
  }

  // The window as it stands, as JSON (null before it is opened): its fields, choices and
  // size list, and the table of the search shown, row by row in the order shown.
  std::string sizingWindow() const {
    if (!m_sizing) return "null";
    const sizing::SizingForm& form = *m_sizing;
    using scripting::SystemText;
    using scripting::Value;
    Value window = Value::object();
    window.add("units", unitsName(form.units()));
    Value& fields = window.add("fields", Value::array());
    for (const std::string& name : sizing::SizingForm::fieldNames()) {
      Value& field = fields.push(Value::object());
      field.add("name", name);
      field.add("caption", SystemText{sizing::SizingForm::caption(name)});
      field.add("unit", SystemText{form.unitLabel(name)});
      field.add("accessibleName", SystemText{form.accessibleName(name)});
      field.add("text", SystemText{form.text(name)});
    }
    window.add("jumpInBarrel", form.jumpInBarrel);
    const auto entries = [](const std::vector<std::string>& texts) {
      Value list = Value::array();
      for (const std::string& text : texts) list.push(SystemText{text});
      return list;
    };
    window.add("shapeEntries", entries(sizing::SizingForm::shapeEntries()));
    window.add("shapeChoice", form.shapeChoice);
    window.add("inletEntries", entries(sizing::SizingForm::inletEntries()));
    window.add("inletChoice", form.inletChoice);
    window.add("sizeListName", SystemText{form.sizeList.empty() ? "" : form.sizeListName});
    std::vector<std::string> headings = form.columnHeadings();
    headings[sizing::kMarkColumn] = "Chosen";
    Value& columns = window.add("columns", Value::array());
    for (std::size_t column = 0; column < headings.size(); ++column) {
      Value& item = columns.push(Value::object());
      item.add("heading", SystemText{headings[column]});
      item.add("number", sizing::isNumberColumn(static_cast<int>(column)));
    }
    window.add("hasResult", form.result().has_value());
    window.add("summary", SystemText{form.summary()});
    window.add("sortColumn", form.sortColumn());
    window.add("ascending", form.isAscending());
    window.add("selectedRow", form.selectedRow);
    Value& rows = window.add("rows", Value::array(form.rows().size()));
    for (const sizing::SizingForm::Row& row : form.rows()) {
      Value& item = rows.push(Value::object());
      item.add("chosen", row.isChosen);
      item.add("feasible", row.isFeasible);
      Value& cells = item.add("cells", Value::array(row.cells.size()));
      Value& failing = item.add("failing", Value::array());
      for (std::size_t column = 0; column < row.cells.size(); ++column) {
        cells.push(SystemText{row.cells[column].text});
        if (row.cells[column].isFailing) failing.push(static_cast<int>(column));
      }
    }
    return scripting::toJson(window);
  }

  val sizingSetText(const std::string& name, const std::string& text) {
    if (auto problem = sizingClosed()) return *problem;
    const std::vector<std::string>& names = sizing::SizingForm::fieldNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      return refused("no field '" + name + "' in the sizing window");
    }
    m_sizing->setText(name, text);
    return done();
  }
  val sizingSetJump(bool jumpInBarrel) {
    if (auto problem = sizingClosed()) return *problem;
    m_sizing->jumpInBarrel = jumpInBarrel;
    return done();
  }
  // An entry chosen in the list of "shapes" or of "inlets", by its index.
  val sizingChoose(const std::string& list, int entry) {
    if (auto problem = sizingClosed()) return *problem;
    const bool isShapes = list == "shapes";
    if (!isShapes && list != "inlets") return refused("the lists are shapes and inlets");
    const std::size_t count =
        (isShapes ? sizing::SizingForm::shapeEntries() : sizing::SizingForm::inletEntries()).size();
    if (entry < 0 || entry >= static_cast<int>(count)) {
      return refused("the list of " + list + " has entries 0 to " + std::to_string(count - 1));
    }
    (isShapes ? m_sizing->shapeChoice : m_sizing->inletChoice) = entry;
    return done();
  }
  // The user's own sizes: the bytes of a size list and the name of its file; no bytes for the
  // standard sizes.
  val sizingSetSizeList(const std::string& bytes, const std::string& name) {
    if (auto problem = sizingClosed()) return *problem;
    m_sizing->sizeList = bytes;
    m_sizing->sizeListName = bytes.empty() ? std::string() : name;
    return done();
  }

  // The search the window's fields ask for, as size() takes its criteria; a field that is no
  // number (or a size list that cannot be read) is refused with the window's message.
  val sizingCriteria() {
    if (auto problem = sizingClosed()) return *problem;
    sizing::SizingRequest request;
    if (auto problem = m_sizing->request(request)) return failure("check", *problem);
    return done(criteriaObject(request, m_sizing->sizeList));
  }

  // Shows the result of a search (a record of sizeBytes, from this module or another).
  val sizingShow(const val& record) {
    if (auto problem = sizingClosed()) return *problem;
    sizing::SizingResult result;
    sizing::SizingRequest request;
    if (!readRecord(record, result, request))
      return refused("that is no record of a sizing search");
    m_sizing->showResult(std::move(result));
    m_sizingRequest = std::move(request);
    return done();
  }

  val sizingSort(int column) {
    if (auto problem = sizingClosed()) return *problem;
    m_sizing->sortBy(column);
    return done();
  }
  val sizingSelect(int row) {
    if (auto problem = sizingClosed()) return *problem;
    m_sizing->selectedRow = row >= 0 && row < static_cast<int>(m_sizing->rows().size()) ? row : -1;
    return done();
  }
  std::string sizingTableText() const {
    return m_sizing && m_sizing->result() ? m_sizing->tableText() : std::string();
  }
  // The candidate object of the row selected, as JSON (null for none).
  std::string sizingSelected() const {
    const sizing::Candidate* candidate = m_sizing ? m_sizing->selectedCandidate() : nullptr;
    return candidate ? scripting::toJson(sizing::candidateObject(*candidate)) : "null";
  }
  // The sizing object of the search shown, as JSON (null for none).
  val sizingObject() {
    if (!m_sizing || !m_sizing->result()) return val::null();
    return textView(m_resultText, scripting::toJson(sizing::sizingObject(*m_sizing->result())));
  }

  // "Use This Size": types the candidate of the row selected into the input form (see
  // applyCandidate).
  val sizingUse() {
    const sizing::Candidate* candidate = m_sizing ? m_sizing->selectedCandidate() : nullptr;
    if (candidate == nullptr) return refused("no candidate is selected in the sizing window");
    if (auto problem = m_sizing->refusalToUse(m_session.input.unitSystem())) {
      return refused(*problem);
    }
    return typeCandidate(candidate->edits);
  }

  // The sizing report of the search shown, as the SVG document of its page (letter or A4); the
  // project as the input form names it now.
  val sizingReport(const std::string& utf8Organisation, const std::string& paperName) {
    if (!m_sizing || !m_sizing->result()) return refused("no sizing search is shown to report");
    std::string organisation;
    if (auto problem = projectText("the organisation", utf8Organisation, organisation)) {
      return refused(*problem);
    }
    const std::optional<reports::Paper> paper = reports::paperOfName(paperName);
    if (!paper) return refusedPaper(paperName);
    const form::InputForm& input = m_session.input;
    const sizing::SizedProject project{
        input.text("txtProject"), input.text("txtStation"), input.text("txtDate"),
        m_session.isUntitled() ? std::string("UNTITLED") : m_session.fileName};
    pictures::SvgReportSurface surface(*paper);
    pictures::drawReportToFit(
        [&](reports::ReportSurface& page) {
          sizing::drawSizingReport(page, *m_sizing->result(), m_sizingRequest, project,
                                   organisation);
        },
        surface, *paper);
    return done(val(surface.document()));
  }

  // The save question a command asks before it replaces or leaves the project ("new",
  // "open" or "exit"), or "" when there is no work to lose.
  std::string saveQuestion(const std::string& command) const {
    const form::LeavingCommand leaving = command == "new"    ? form::LeavingCommand::New
                                         : command == "open" ? form::LeavingCommand::Open
                                                             : form::LeavingCommand::Exit;
    const std::optional<form::Message> question = form::saveQuestionBefore(leaving, m_session);
    return question ? shown(question->text) : std::string();
  }

 private:
  val putText(const std::string& name, std::string text) {
    if (auto problem = scripting::refusedEdit(m_session.input, name)) return refused(*problem);
    scripting::putText(m_session.input, name, std::move(text));
    return done();
  }

  // The analysis window of the analysis just made (of a rating table row, or -1 for the
  // design discharge), filled in the program's unit system.
  void showAnalysis(form::AnalysisDisplay&& shown, int row) {
    m_analysis = std::move(shown);
    m_analysedRow = row;
  }

  // A run's result: its failure, or its object's JSON text handed over as a view of the
  // text's UTF-8 bytes, which zelk_api.js decodes at once (embind's own copy of a string
  // reads it byte by byte in JavaScript). The text stays here until the next run.
  val jsonOf(const scripting::RunResult& result) {
    if (result.failure) return failure(*result.failure);
    return done(resultTextView(result.object));
  }

  // A design object's result, its profile points handed over apart: {text, points}, the
  // text without results.XDIST and results.YDEPTH (the last members of "results", left out
  // of the object by the run) and `points` a Float64Array of the stations, then the depths,
  // each the number JSON.parse reads from its text. The 700 or so numbers cost more written
  // as text and parsed again, or even as members of the object, than the rest of the object.
  // A profile with a number that is not finite (null in the text) goes as text whole: {text}.
  val designJsonOf(scripting::RunResult& result) {
    if (result.failure) return failure(*result.failure);
    m_profilePoints.clear();
    const model::AnalysisResults& record = *m_session.results;
    const bool isApart =
        appendReadings(record.XDIST, record.NYW) && appendReadings(record.YDEPTH, record.NYW);
    if (!isApart) {
      m_profilePoints.clear();
      if (scripting::Value* results = result.object.find("results")) {
        scripting::addProfileLists(*results, record);
      }
    }
    // The views last: memory that grows while the text is written moves every view made before.
    val answer = val::object();
    answer.set("text", resultTextView(result.object));
    if (isApart) {
      answer.set("points", val(emscripten::typed_memory_view(m_profilePoints.size(),
                                                             m_profilePoints.data())));
    }
    return done(answer);
  }

  // Appends what JSON.parse reads from the texts of a profile's points 1 to `last`; false
  // for a number that is not finite.
  bool appendReadings(const model::ProfileArray& points, std::int32_t last) {
    for (std::int32_t i = 1; i <= last; ++i) {
      const float single = points[static_cast<std::size_t>(i)];
      if (!std::isfinite(single)) return false;
      m_profilePoints.push_back(scripting::jsonReading(single));
    }
    return true;
  }

  // A result object's JSON text, kept here and handed over as a view of its UTF-8 bytes.
  val resultTextView(const scripting::Value& object) {
    m_resultText = scripting::toJson(object);
    return val(emscripten::typed_memory_view(
        m_resultText.size(), reinterpret_cast<const unsigned char*>(m_resultText.data())));
  }

  static val closed() {
    return refused("the irregular channel window is closed; project.irregularChannel() opens it");
  }

  // The bytes of the form as a project file (Session::projectBytes), or the failure of a field
  // that cannot be taken into the record or of a file the reader could not take back.
  std::optional<val> projectBytesOf(std::string& bytes) {
    const std::optional<form::SaveProblem> problem = m_session.projectBytes(bytes);
    if (!problem) return std::nullopt;
    return failure(problem->stage == form::SaveProblem::Stage::AssignVariables ? "check" : "write",
                   problem->text);
  }

  static val refusedPaper(const std::string& name) {
    return refused("no paper '" + name + "': letter or a4");
  }

  std::optional<val> sizingClosed() const {
    if (m_sizing) return std::nullopt;
    return refused("the sizing window is not open; project.sizingWindow() opens it");
  }

  val typeCandidate(const sizing::CandidateEdits& edits) {
    std::vector<sizing::TypedEdit> made;
    if (auto problem = sizing::applyCandidate(m_session.input, edits, &made)) {
      val answer = refused(*problem);
      answer.set("edits", typedEditList(made));
      return answer;
    }
    return done(typedEditList(made));
  }

  form::Session m_session;
  bool m_irregularShown = false;                    // the irregular channel window is open
  bool m_hasTable = false;                          // a range run filled the rating table
  std::optional<form::AnalysisDisplay> m_analysis;  // the analysis window, once opened
  int m_analysedRow = -1;                           // its rating table row, -1: design
  std::optional<form::RatingTableDisplay> m_table;  // the rating table window, once opened
  std::string m_resultText;                         // the last run's JSON text
  std::vector<double> m_profilePoints;              // and its profile points, read back
  std::optional<sizing::SizingForm> m_sizing;       // the sizing window, once opened
  sizing::SizingRequest m_sizingRequest;            // the request of the search it shows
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
      result = {scripting::errorObject(problem->message, problem->cause), problem};
    } else {
      result = verb == "range" ? scripting::runRange(session) : scripting::runDesign(session);
    }
  }
  val output = val::object();
  output.set("status", result.failure ? 2 : 0);
  output.set("output", scripting::toJson(result.object) + "\n");
  return output;
}

// A key pressed in a field of the input form: "accept", "point" (the decimal point goes in
// in place of the key's character: a comma), "drop" (no effect), "beep" (no effect, the beep
// sounds) or "next" (Enter: the focus moves on); `text` the field's text.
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
    case form::KeyOutcome::AcceptAsPoint:
      return "point";
    case form::KeyOutcome::DropSilently:
      return "drop";
    case form::KeyOutcome::DropWithBeep:
      return "beep";
    case form::KeyOutcome::MoveToNextField:
      break;
  }
  return "next";
}

// A text pasted into a field of the input form under its rules: {text}, what goes in place
// of the selection (`outside` is the field's text the paste leaves), or {refused}, the
// message that names the character the field refuses (nothing is then pasted): a number
// field's rules, or a character a project file cannot hold in a text field.
val pasteOutcome(const std::string& field, const std::string& utf8Pasted,
                 const std::string& utf8Outside) {
  val answer = val::object();
  if (form::keyHandlingOf(field) != form::KeyHandling::NumberField) {
    if (std::optional<std::string> refused = form::refusedTextInput(field, utf8Pasted)) {
      answer.set("refused", *refused);
    } else {
      answer.set("text", utf8Pasted);
    }
    return answer;
  }
  // A character beyond the code page is refused as any other that is no digit.
  const auto projectText = [](const std::string& utf8) {
    if (std::optional<std::string> converted = text::projectTextOfUtf8(utf8)) return *converted;
    std::string bytes;
    for (const unsigned char c : utf8) bytes += c < 0x80 ? static_cast<char>(c) : '?';
    return bytes;
  };
  const std::string pasted = projectText(utf8Pasted);
  const form::NumberPaste paste = form::numberFieldPaste(pasted, projectText(utf8Outside));
  if (paste.refused != 0) {
    answer.set("refused", form::refusedPasteMessage(field, pasted, paste));
  } else {
    answer.set("text", paste.text);
  }
  return answer;
}

// The refusal of a text typed or pasted into a text field of the input form: the message
// naming the field and the first character a project file cannot hold, or "" for none.
std::string textRefusal(const std::string& field, const std::string& utf8) {
  return form::refusedTextInput(field, utf8).value_or(std::string());
}

// The input window's frames and controls in reading order, as JSON.
std::string inputFormLayout() {
  using Kind = form::LayoutControl::Kind;
  scripting::Value groups = scripting::Value::array();
  for (const form::LayoutGroup& group : form::inputFormLayout()) {
    scripting::Value& entry = groups.push(scripting::Value::object());
    entry.add("name", group.name);
    entry.add("caption", scripting::SystemText{group.caption});
    scripting::Value& controls = entry.add("controls", scripting::Value::array());
    for (const form::LayoutControl& control : group.controls) {
      scripting::Value& item = controls.push(scripting::Value::object());
      item.add("kind", control.kind == Kind::Field    ? "field"
                       : control.kind == Kind::List   ? "list"
                       : control.kind == Kind::Option ? "option"
                                                      : "button");
      item.add("name", control.name);
      item.add("caption", scripting::SystemText{control.caption});
      item.add("indented", control.isIndented);
    }
  }
  scripting::Value layout = scripting::Value::object();
  layout.add("groups", std::move(groups));
  scripting::Value& buttons = layout.add("analysisButtons", scripting::Value::array());
  for (const form::AnalysisButton& button : form::analysisButtons()) {
    scripting::Value& item = buttons.push(scripting::Value::object());
    item.add("name", button.name);
    item.add("caption", scripting::SystemText{button.caption});
    item.add("run", button.run);
  }
  scripting::Value& captions = layout.add("captions", scripting::Value::object());
  for (const auto& [key, caption] : form::windowCaptions()) {
    captions.add(key, scripting::SystemText{caption});
  }
  captions.add("hy8.question", scripting::SystemText{hy8::kNameQuestion});
  captions.add("hy8.defaultName", scripting::SystemText{hy8::kDefaultName});
  return scripting::toJson(layout);
}

std::string helpText() { return form::helpText(); }
std::string aboutText() { return kAboutText; }

val fieldNames() { return stringList(form::InputForm::fieldNames()); }
val listNames() { return stringList(form::InputForm::listNames()); }
val irregularFieldNames() { return stringList(form::IrregularChannelForm::fieldNames()); }
std::string fieldCaption(const std::string& name) { return form::InputForm::caption(name); }
val plotKinds() { return stringList(scripting::plotKindNames()); }
val reportKinds() { return stringList(scripting::reportKindNames()); }
std::string version() { return kVersion; }

// Whether an allocation failed since the last call (the module's memory could not grow).
bool takeMemoryRanOut() { return std::exchange(memoryRanOut, false); }

// A failed allocation is told to JavaScript, which gets the std::bad_alloc thrown.
void noteMemoryRanOut() {
  memoryRanOut = true;
  throw std::bad_alloc();
}
std::string defaultOrganisation() { return reports::kDefaultOrganisation; }

}  // namespace

EMSCRIPTEN_BINDINGS(zelk_core) {
  using emscripten::class_;
  using emscripten::function;
  std::set_new_handler(noteMemoryRanOut);
  class_<Project>("Project")
      .constructor<>()
      .function("open", &Project::open)
      .function("fileName", &Project::fileName)
      .function("untitled", &Project::untitled)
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
      .function("fileBytes", &Project::fileBytes)
      .function("setSaveState", &Project::setSaveState)
      .function("design", &Project::design)
      .function("range", &Project::range)
      .function("analyseRow", &Project::analyseRow)
      .function("plot", &Project::plot)
      .function("report", &Project::report)
      .function("hy8", &Project::hy8)
      .function("inputWindow", &Project::inputWindow)
      .function("fieldEnter", &Project::fieldEnter)
      .function("fieldEdit", &Project::fieldEdit)
      .function("fieldLeave", &Project::fieldLeave)
      .function("irregularWindow", &Project::irregularWindow)
      .function("analysisWindow", &Project::analysisWindow)
      .function("tableWindow", &Project::tableWindow)
      .function("resultUnits", &Project::resultUnits)
      .function("returnToInputUnits", &Project::returnToInputUnits)
      .function("profileView", &Project::profileView)
      .function("ratingCurveView", &Project::ratingCurveView)
      .function("windowReport", &Project::windowReport)
      .function("hy8OfAnalysis", &Project::hy8OfAnalysis)
      .function("saveQuestion", &Project::saveQuestion)
      .function("formBytes", &Project::formBytes)
      .function("size", &Project::size)
      .function("applyCandidate", &Project::applyCandidate)
      .function("sizingOpen", &Project::sizingOpen)
      .function("sizingWindow", &Project::sizingWindow)
      .function("sizingSetText", &Project::sizingSetText)
      .function("sizingSetJump", &Project::sizingSetJump)
      .function("sizingChoose", &Project::sizingChoose)
      .function("sizingSetSizeList", &Project::sizingSetSizeList)
      .function("sizingCriteria", &Project::sizingCriteria)
      .function("sizingShow", &Project::sizingShow)
      .function("sizingSort", &Project::sizingSort)
      .function("sizingSelect", &Project::sizingSelect)
      .function("sizingTableText", &Project::sizingTableText)
      .function("sizingSelected", &Project::sizingSelected)
      .function("sizingObject", &Project::sizingObject)
      .function("sizingUse", &Project::sizingUse)
      .function("sizingReport", &Project::sizingReport);
  function("commandOutput", &commandOutput);
  function("sizeBytes", &sizeBytes);
  function("fieldKey", &fieldKey);
  function("pasteOutcome", &pasteOutcome);
  function("textRefusal", &textRefusal);
  function("fieldNames", &fieldNames);
  function("listNames", &listNames);
  function("irregularFieldNames", &irregularFieldNames);
  function("fieldCaption", &fieldCaption);
  function("plotKinds", &plotKinds);
  function("reportKinds", &reportKinds);
  function("version", &version);
  function("takeMemoryRanOut", &takeMemoryRanOut);
  function("defaultOrganisation", &defaultOrganisation);
  function("inputFormLayout", &inputFormLayout);
  function("helpText", &helpText);
  function("aboutText", &aboutText);
}

}  // namespace zelk::wasm
