/*
 * Turns a sizing result into a nested value for scripts, a plain-text table, a one-line statement
 * of the choice and CSV, and reads a candidate value back into edits. sizingObject wraps what
 * candidateObject builds for each candidate, and editsOfObject accepts the keys that
 * candidateObject writes, so a renamed key must change in both. sizingText takes its line on the
 * choice from choiceText. The functions keep no state and only read the result, in which chosen is
 * an index into candidates and has to stay below their number.
 */
#include "sizing/sizing_object.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

#include "files/csv_table.h"
#include "model/units.h"
#include "sizing/candidate_table.h"
#include "text/code_page.h"
#include "text/number_parse.h"
#include "text/picture_format.h"

namespace zelk::sizing {

namespace {

using scripting::Value;

bool isMetric(const SizingResult& result) { return result.units == model::UnitSystem::Metric; }

// A criterion without a dimension has an empty unit, and then no space is left behind: "0.70" with
// "ft" gives "0.70 ft", "1.5" with "" gives "1.5".
std::string withUnit(const std::string& number, const std::string& unit) {
  return unit.empty() ? number : number + " " + unit;
}

// An empty size text counts as 0 and never reaches the number parser.
double sizeNumber(const std::string& text) { return text.empty() ? 0 : text::toDouble(text); }

// Never returns null: a missing key throws with the key's name, so callers dereference the result
// without a test.
const Value* member(const Value& object, std::string_view key) {
  const Value* found = object.find(key);
  if (found == nullptr)
    throw std::invalid_argument(std::string("the candidate has no ") + std::string(key));
  return found;
}

// Takes a double or an int, since a size may be written as 12 as well as 12.5. Other types throw,
// a text "12" among them; the key is passed only to name the member in the message.
double number(const Value& value, std::string_view key) {
  const auto& data = value.data();
  if (const auto* d = std::get_if<double>(&data)) return *d;
  if (const auto* i = std::get_if<int>(&data)) return *i;
  throw std::invalid_argument("the candidate's " + std::string(key) + " is not a number");
}

}  // namespace

Value candidateObject(const Candidate& c) {
  Value object = Value::object();
  const bool isBox = c.edits.size.shape == Shape::Box;
  object.add("shape", isBox ? "box" : "pipe");
  object.add("barrels", c.edits.barrels);
  if (isBox) {
    object.add("span", sizeNumber(c.edits.size.span));
    object.add("rise", sizeNumber(c.edits.size.rise));
  } else {
    // A pipe keeps its diameter in the span of its size, so the same text that is "span" for a box
    // goes out as "diameter" here.
    object.add("diameter", sizeNumber(c.edits.size.span));
    object.add("material", c.edits.material);
  }
  object.add("inlet", c.edits.inlet);
  object.add("total_area", c.totalArea);
  object.add("feasible", c.isFeasible);
  Value fails = Value::array();
  for (const Criterion criterion : c.fails()) fails.push(criterionName(criterion));
  object.add("fails", std::move(fails));
  Value margins = Value::object();
  // A check without a margin still adds its name, with null, so a reader can tell a criterion that
  // was checked from one that was not given.
  for (const Check& check : c.checks) {
    margins.add(criterionName(check.criterion), check.margin ? Value(*check.margin) : Value());
  }
  object.add("margins", std::move(margins));
  object.add("message", c.completed ? Value() : Value(scripting::SystemText{c.message}));
  // Adds null instead of dropping the key when the run did not complete, so readers find the same
  // result keys on each candidate and never take a leftover number for a result.
  const auto result = [&](const char* name, float value) {
    object.add(name, c.completed ? Value(value) : Value());
  };
  result("DHW", c.DHW);
  result("HWElev", c.HWElev);
  result("VOUT", c.VOUT);
  result("OUTFROUDE", c.OUTFROUDE);
  // JUMP is a text, not a float, so it can't go through the lambda but follows the same null rule.
  object.add("JUMP", c.completed ? Value(c.JUMP) : Value());
  result("STAJUMP", c.STAJUMP);
  result("LENJUMP", c.LENJUMP);
  return object;
}

Value sizingObject(const SizingResult& result) {
  Value object = Value::object();
  object.add("kind", "size");
  object.add("units", isMetric(result) ? "metric" : "english");
  Value criteria = Value::object();
  // Only the criteria given get a key. The jump criterion has no limit to print and is written as
  // true.
  for (const Criterion criterion : criteriaGiven(result.criteria)) {
    criteria.add(criterionName(criterion), criterion == Criterion::Jump
                                               ? Value(true)
                                               : Value(criterionLimit(criterion, result.criteria)));
  }
  object.add("criteria", std::move(criteria));
  Value candidates = Value::array(result.candidates.size());
  for (const Candidate& candidate : result.candidates) candidates.push(candidateObject(candidate));
  object.add("candidates", std::move(candidates));
  // The chosen candidate is built a second time instead of pointing into the array, because it
  // alone carries the extra key "governing". Without a choice the key "chosen" stays, as null.
  if (result.chosen) {
    Value chosen = candidateObject(result.candidates[*result.chosen]);
    chosen.add("governing", result.governing ? Value(criterionName(*result.governing)) : Value());
    object.add("chosen", std::move(chosen));
  } else {
    object.add("chosen", Value());
  }
  return object;
}

// Reads the shape first, as it decides which other keys are required: span and rise for a box,
// diameter and material for a pipe. Keys that don't belong to the shape, and results such as
// margins, are ignored. The first missing or mistyped member throws; sizes are checked here for
// being numbers, not for their range.
CandidateEdits editsOfObject(const Value& candidate) {
  const auto* shape = std::get_if<std::string>(&member(candidate, "shape")->data());
  // get_if gives null when the member is not a text, and that test has to come before the
  // comparisons that dereference it.
  if (shape == nullptr || (*shape != "box" && *shape != "pipe")) {
    throw std::invalid_argument("the candidate's shape is not \"box\" or \"pipe\"");
  }
  const bool isBox = *shape == "box";
  // Only an int passes: 2 is accepted, while 2.0 held as a double is refused like 0 or a text.
  const auto* barrels = std::get_if<int>(&member(candidate, "barrels")->data());
  if (barrels == nullptr || *barrels < 1) {
    throw std::invalid_argument("the candidate's barrels is not a whole number of at least 1");
  }
  const auto* inlet = std::get_if<std::string>(&member(candidate, "inlet")->data());
  if (inlet == nullptr) throw std::invalid_argument("the candidate's inlet is not a text");
  // Points into the text held by the candidate, so it is good only while the candidate is; it
  // stays null for a box, which becomes an empty material below.
  const char* material = nullptr;
  if (!isBox) {
    const auto* text = std::get_if<std::string>(&member(candidate, "material")->data());
    if (text == nullptr) throw std::invalid_argument("the candidate's material is not a text");
    material = text->c_str();
  }
  // A pipe of diameter 4 is passed as span 4 and rise 0, the same use of span as in
  // candidateObject.
  return candidateEdits(
      isBox ? Shape::Box : Shape::Pipe,
      number(*member(candidate, isBox ? "span" : "diameter"), isBox ? "span" : "diameter"),
      isBox ? number(*member(candidate, "rise"), "rise") : 0, *barrels, *inlet,
      material ? material : "");
}

std::string sizingText(const SizingResult& result, const std::string& projectName) {
  const model::UnitSystem units = result.units;
  std::string text = "Sizing of " + projectName + "\n\nCriteria: ";
  const std::vector<Criterion> given = criteriaGiven(result.criteria);
  if (given.empty()) text += "none (every size whose run completes is feasible)";
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (i > 0) text += ", ";
    text += criterionName(given[i]);
    // The jump criterion has no limit, so its name stands alone.
    if (given[i] != Criterion::Jump) {
      text += " " + withUnit(scripting::shortestText(criterionLimit(given[i], result.criteria)),
                             criterionUnit(given[i], units));
    }
  }
  text += "\n" + choiceText(result) + "\n";

  const std::vector<std::string> headings = candidateHeadings(units);
  std::vector<std::vector<std::string>> rows;
  // Two passes put the feasible candidates first and keep the order of choice within each group:
  // with candidates 0 to 3 of which 1 and 3 are feasible, the rows come out as 1, 3, 0, 2.
  for (const bool feasible : {true, false}) {
    for (std::size_t i = 0; i < result.candidates.size(); ++i) {
      // The index i is still the one in the result, not the row number, so comparing it with
      // chosen marks the right row; the comparison is false when nothing was chosen.
      const Candidate& c = result.candidates[i];
      if (c.isFeasible == feasible)
        rows.push_back(candidateRow(c, result.chosen == i, units).cells);
    }
  }
  // Each width is the longest of the heading and the column's cells. The padding below relies on
  // this, because a cell longer than its width would make the unsigned subtraction wrap.
  std::vector<std::size_t> widths(headings.size());
  for (std::size_t column = 0; column < headings.size(); ++column) {
    widths[column] = std::max<std::size_t>(headings[column].size(), 1);
    for (const auto& row : rows) widths[column] = std::max(widths[column], row[column].size());
  }
  // Numbers stand right in their columns, texts left; the last column is not padded.
  const auto line = [&](const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t column = 0; column < cells.size(); ++column) {
      // In a column 8 wide, "12.50" gets 3 spaces, before it in a number column and after it in a
      // text column.
      const std::string padding(widths[column] - cells[column].size(), ' ');
      if (column > 0) out += "  ";
      if (column + 1 == cells.size()) {
        out += cells[column];
      } else {
        out += isNumberColumn(static_cast<int>(column)) ? padding + cells[column]
                                                        : cells[column] + padding;
      }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out + "\n";
  };
  text += "\n" + line(headings);
  for (const auto& row : rows) text += line(row);
  return text;
}

// Returns the line without a line end; sizingText adds its own.
std::string choiceText(const SizingResult& result) {
  if (!result.chosen) return "Chosen: none; no candidate meets the criteria";
  const Candidate& chosen = result.candidates[*result.chosen];
  std::string text = "Chosen: " + std::to_string(chosen.edits.barrels) + " x " +
                     sizeText(chosen.edits.size) + " " +
                     (result.units == model::UnitSystem::Metric ? "m" : "ft") + ", " +
                     text::utf8OfProjectText(chosen.edits.inlet);
  if (result.governing) {
    // The result names only the governing criterion, so its margin is looked up among the chosen
    // candidate's checks. That check must have a margin, as it is read without a test.
    for (const Check& check : chosen.checks) {
      if (check.criterion != *result.governing) continue;
      text += "; governed by " + std::string(criterionName(check.criterion)) + " (margin " +
              withUnit(twoDecimals(*check.margin), criterionUnit(check.criterion, result.units)) +
              ")";
    }
  }
  return text;
}

// The header and each line's fields are two lists matched by position: 17 fixed columns, one
// margin per criterion given, then the message. With two criteria a line has 20 fields. A new
// column has to go in at the same place in both.
std::string sizingCsv(const SizingResult& result) {
  const std::vector<Criterion> given = criteriaGiven(result.criteria);
  std::vector<std::string> header = {"Chosen",   "Feasible", "Shape",     "Span",      "Rise",
                                     "Diameter", "Barrels",  "Inlet",     "TotalArea", "DHW",
                                     "HWElev",   "VOUT",     "OUTFROUDE", "JUMP",      "STAJUMP",
                                     "LENJUMP",  "Fails"};
  for (const Criterion criterion : given)
    header.push_back(std::string("Margin_") + criterionName(criterion));
  header.push_back("Message");
  std::string csv = files::csvLine(header);
  for (std::size_t i = 0; i < result.candidates.size(); ++i) {
    const Candidate& c = result.candidates[i];
    const bool isBox = c.edits.size.shape == Shape::Box;
    // A run that did not complete leaves its cells empty, which keeps them apart from a real 0.
    const auto value = [&](float number) {
      return c.completed ? scripting::shortestText(number) : std::string();
    };
    std::string fails;
    // The names are joined with spaces, not commas, so the list stays within one field.
    for (const Criterion criterion : c.fails()) {
      fails += (fails.empty() ? "" : " ") + std::string(criterionName(criterion));
    }
    std::vector<std::string> fields = {result.chosen == i ? "yes" : "",
                                       c.isFeasible ? "yes" : "no",
                                       isBox ? "box" : "pipe",
                                       isBox ? c.edits.size.span : "",
                                       c.edits.size.rise,
                                       isBox ? "" : c.edits.size.span,
                                       std::to_string(c.edits.barrels),
                                       files::csvTextField(text::utf8OfProjectText(c.edits.inlet)),
                                       scripting::shortestText(c.totalArea),
                                       value(c.DHW),
                                       value(c.HWElev),
                                       value(c.VOUT),
                                       value(c.OUTFROUDE),
                                       c.completed ? c.JUMP : "",
                                       value(c.STAJUMP),
                                       value(c.LENJUMP),
                                       fails};
    // Walks the criteria in the header's order, not the candidate's checks, and adds a field even
    // when no margin is found. Otherwise a candidate without that margin would shift its later
    // cells to the left.
    for (const Criterion criterion : given) {
      std::string margin;
      for (const Check& check : c.checks) {
        if (check.criterion == criterion && check.margin)
          margin = scripting::shortestText(*check.margin);
      }
      fields.push_back(margin);
    }
    fields.push_back(c.completed ? "" : files::csvTextField(c.message));
    csv += files::csvLine(fields);
  }
  return csv;
}

}  // namespace zelk::sizing
