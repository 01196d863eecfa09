/*
 * Holds the state behind a sizing window without any widgets: typed field texts, list choices, the
 * last search result and the table rows built from it. Field texts stay as strings until request
 * turns them into a SizingRequest, stopping at the first one it cannot take. A finished search
 * comes back through showResult, which keeps the result and derives the rows; each row refers to
 * its candidate by index, so sorting reorders rows and leaves the candidates alone. Summary,
 * exported text and selection read that same stored result.
 */
#include "sizing/sizing_form.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "sizing/candidate_table.h"
#include "sizing/sizing_object.h"
#include "text/fields.h"
#include "text/number_parse.h"
#include "text/run_time_error.h"

namespace zelk::sizing {

namespace {

// An empty unit string marks a field without a unit; accessibleName then leaves out the
// parentheses.
struct FieldInfo {
  const char* name;
  const char* caption;
  const char* englishUnit;
  const char* metricUnit;
};

// A field's position here is also its position in m_texts and in fieldNames. A new entry gets its
// text slot from the constructor, but request must be taught to read it.
constexpr FieldInfo kFields[] = {
    {"txtHwMax", "Allowable Headwater Elevation", "ft", "m"},
    {"txtHwdMax", "Allowable Headwater Depth / Rise (HW/D)", "", ""},
    {"txtVoutMax", "Maximum Outlet Velocity", "ft/s", "m/s"},
    {"txtVoutMin", "Minimum Outlet Velocity", "ft/s", "m/s"},
    {"txtFroudeMax", "Maximum Outlet Froude Number", "", ""},
    {"txtBarrelsMax", "Barrels, at most", "", ""},
};

std::size_t indexOf(std::string_view field) {
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    if (field == kFields[i].name) return i;
  }
  // A name that is not in kFields is a caller's mistake, so it throws instead of returning a
  // position that would index out of bounds.
  throw std::out_of_range(std::string(field));
}

// A number as typed in a field: empty for none; otherwise the project's own reading of it.
std::optional<double> typedNumber(const std::string& text) {
  if (text.find_first_not_of(' ') == std::string::npos) return std::nullopt;
  return text::toDouble(text);
}

// How a column sorts: numbers by the number they start with (an empty cell last), texts as
// texts.
bool cellBefore(const std::string& a, const std::string& b, bool isNumber) {
  if (!isNumber) return a < b;
  // With a blank on either side, a comes first only if it alone has text; two blanks compare
  // equal, which keeps the ordering strict as the sort requires.
  if (a.empty() || b.empty()) return !a.empty() && b.empty();
  return text::leadingNumber(a) < text::leadingNumber(b);
}

}  // namespace

SizingForm::SizingForm(model::UnitSystem units) : m_units(units) {
  m_texts.resize(std::size(kFields));
  m_texts[indexOf("txtBarrelsMax")] = "4";
}

const std::vector<std::string>& SizingForm::fieldNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const FieldInfo& field : kFields) all.emplace_back(field.name);
    return all;
  }();
  return names;
}

const std::string& SizingForm::text(std::string_view field) const {
  return m_texts[indexOf(field)];
}

void SizingForm::setText(std::string_view field, std::string text) {
  m_texts[indexOf(field)] = std::move(text);
}

std::string SizingForm::caption(std::string_view field) { return kFields[indexOf(field)].caption; }

std::string SizingForm::unitLabel(std::string_view field) const {
  const FieldInfo& info = kFields[indexOf(field)];
  return m_units == model::UnitSystem::Metric ? info.metricUnit : info.englishUnit;
}

std::string SizingForm::accessibleName(std::string_view field) const {
  const std::string unit = unitLabel(field);
  return caption(field) + (unit.empty() ? "" : " (" + unit + ")");
}

const std::vector<std::string>& SizingForm::shapeEntries() {
  static const std::vector<std::string> entries = {"Entered shape", "Box", "Pipe", "Both shapes"};
  return entries;
}

const std::vector<std::string>& SizingForm::inletEntries() {
  static const std::vector<std::string> entries = {"Entered inlet", "Every inlet offered"};
  return entries;
}

// Everything is gathered in a local request and moved to the caller's only at the end, so a
// refusal at any step leaves the caller's request as it was.
std::optional<std::string> SizingForm::request(SizingRequest& request) const {
  SizingRequest asked;
  const auto limit = [&](const char* field,
                         std::optional<double>& criterion) -> std::optional<std::string> {
    try {
      criterion = typedNumber(text(field));
    } catch (const text::RunTimeError&) {
      return caption(field) + " is not a number: \"" + text(field) + "\"";
    }
    return std::nullopt;
  };
  Criteria& c = asked.criteria;
  for (const auto& [field, criterion] :
       {std::pair<const char*, std::optional<double>*>{"txtHwMax", &c.headwaterElevationMax},
        {"txtHwdMax", &c.headwaterRatioMax},
        {"txtVoutMax", &c.outletVelocityMax},
        {"txtVoutMin", &c.outletVelocityMin},
        {"txtFroudeMax", &c.outletFroudeMax}}) {
    if (auto problem = limit(field, *criterion)) return problem;
  }
  c.jumpInBarrel = jumpInBarrel;
  const std::string& barrels = text("txtBarrelsMax");
  int count = 0;
  const auto [end, error] = std::from_chars(barrels.data(), barrels.data() + barrels.size(), count);
  // The end check refuses text that is only partly a number: "2.5" parses as 2 but stops at the
  // point. A leading blank or a value too large for int sets the error, and "21" fails the upper
  // bound.
  if (error != std::errc() || end != barrels.data() + barrels.size() || count < 1 ||
      count > kMostBarrels) {
    return caption("txtBarrelsMax") + " takes a whole number from 1 to " +
           std::to_string(kMostBarrels);
  }
  asked.barrelsMax = count;
  // The order must match shapeEntries, since shapeChoice is an index into that list; the clamp
  // keeps an index such as -1 (no entry selected) inside the array, here as the entered shape.
  static constexpr Shapes kShapes[] = {Shapes::Entered, Shapes::Box, Shapes::Pipe, Shapes::Both};
  asked.shapes = kShapes[std::clamp(shapeChoice, 0, 3)];
  asked.inlets = inletChoice == 1 ? Inlets::All : Inlets::Entered;
  // Without a list, sizes stays unset, which asks for the standard sizes.
  if (!sizeList.empty()) {
    try {
      asked.sizes = readSizeList(sizeList);
    } catch (const SizeListError& error) {
      return sizeListName + ": " + error.what();
    }
  }
  request = std::move(asked);
  return std::nullopt;
}

// The table's values are in the units of the search shown, whatever the labels show now.
std::vector<std::string> SizingForm::columnHeadings() const {
  return candidateHeadings(m_result ? m_result->units : m_units);
}

// Needs a result and a valid index. When nothing was chosen, the empty optional compares unequal
// to every index, so no row is marked.
SizingForm::Row SizingForm::rowOf(std::size_t index) const {
  const Candidate& candidate = m_result->candidates[index];
  const bool isChosen = m_result->chosen == index;
  const CandidateRow table = candidateRow(candidate, isChosen, m_result->units);
  Row row{index, isChosen, candidate.isFeasible, {}};
  for (std::size_t column = 0; column < table.cells.size(); ++column) {
    Cell cell{table.cells[column], table.isFailing[column]};
    // A failing value shows how far it is beyond its criterion.
    if (table.margins[column]) cell.text += " (" + twoDecimals(*table.margins[column]) + ")";
    row.cells.push_back(std::move(cell));
  }
  return row;
}

void SizingForm::showResult(SizingResult result) {
  m_units = result.units;
  m_result = std::move(result);
  // The sort is reset before the rows are built, so a new result starts in the order of choice.
  // The selection is looked up afterwards, because a row's position can differ from its
  // candidate's index once feasible rows move to the front.
  m_sortColumn = -1;
  m_ascending = true;
  arrangeRows();
  selectedRow = -1;
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    if (m_rows[i].isChosen) selectedRow = static_cast<int>(i);
  }
}

// Rebuilds the rows from the candidates each time, so rows that tie in the sorted column fall back
// to the order of choice, not to the previous sort. Row positions change here, so callers must set
// selectedRow again.
void SizingForm::arrangeRows() {
  m_rows.clear();
  if (!m_result) return;
  for (std::size_t i = 0; i < m_result->candidates.size(); ++i) m_rows.push_back(rowOf(i));
  const int column = m_sortColumn;
  const bool ascending = m_ascending;
  std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row& a, const Row& b) {
    if (a.isFeasible != b.isFeasible) return a.isFeasible;
    if (column < 0) return false;
    const std::string& x = a.cells[column].text;
    const std::string& y = b.cells[column].text;
    const bool isNumber = isNumberColumn(column);
    // Descending swaps the arguments instead of negating the result; a negated comparison would
    // call equal cells ordered both ways, which std::stable_sort does not allow.
    return ascending ? cellBefore(x, y, isNumber) : cellBefore(y, x, isNumber);
  });
}

void SizingForm::sortBy(int column) {
  if (column < 0 || column >= kColumnCount) return;
  // The selection is remembered as a pointer to the candidate, which stays valid because
  // arrangeRows replaces only the rows. With none selected it is null, matches no row, and
  // selectedRow remains -1.
  const Candidate* selected = selectedCandidate();
  m_ascending = m_sortColumn == column ? !m_ascending : true;
  m_sortColumn = column;
  arrangeRows();
  selectedRow = -1;
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    if (selected == &m_result->candidates[m_rows[i].candidate]) selectedRow = static_cast<int>(i);
  }
}

std::string SizingForm::summary() const {
  if (!m_result) return {};
  return choiceText(*m_result);
}

// Rows come out in the order currently sorted; before a search there is only the heading line.
std::string SizingForm::tableText() const {
  std::string text;
  const auto line = [&](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) text += (i > 0 ? "\t" : "") + cells[i];
    text += "\n";
  };
  std::vector<std::string> headings = columnHeadings();
  headings[kMarkColumn] = "Chosen";
  line(headings);
  for (const Row& row : m_rows) {
    std::vector<std::string> cells;
    for (const Cell& cell : row.cells) cells.push_back(cell.text);
    line(cells);
  }
  return text;
}

// selectedRow is public and may hold anything, so its range is checked here. The pointer refers
// into the stored result and must not be kept past the next showResult.
const Candidate* SizingForm::selectedCandidate() const {
  if (!m_result || selectedRow < 0 || selectedRow >= static_cast<int>(m_rows.size())) {
    return nullptr;
  }
  return &m_result->candidates[m_rows[static_cast<std::size_t>(selectedRow)].candidate];
}

std::optional<std::string> SizingForm::refusalToUse(model::UnitSystem inputUnits) const {
  // Compares with the result's own units, not m_units, which setUnits may have changed since the
  // search.
  if (!m_result || m_result->units == inputUnits) return std::nullopt;
  return m_result->units == model::UnitSystem::Metric
             ? "The sizes were found in metric units (m); switch the input form back to "
               "metric units to use one."
             : "The sizes were found in English units (ft); switch the input form back to "
               "English units to use one.";
}

}  // namespace zelk::sizing
