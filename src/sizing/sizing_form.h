#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/codes.h"
#include "sizing/culvert_sizing.h"

namespace zelk::sizing {

// The "Size the Culvert" window as a model: the criteria fields with their captions and
// units, the choices of shapes, inlets and barrels, and the table of candidates of the last
// search in the order the window shows it, with every text it shows. The window binds its
// widgets to it and adds only what needs a screen (the search thread, printing).
class SizingForm {
 public:
  explicit SizingForm(model::UnitSystem units = model::UnitSystem::English);

  // The number fields, in form order: txtHwMax, txtHwdMax, txtVoutMax, txtVoutMin,
  // txtFroudeMax (each empty for a criterion not asked for) and txtBarrelsMax ("4").
  static const std::vector<std::string>& fieldNames();
  const std::string& text(std::string_view field) const;
  void setText(std::string_view field, std::string text);
  // "Allowable Headwater Elevation", ...; the unit label in the current system ("ft",
  // "ft/s", "m", "m/s" or ""); the name assistive technology gives the field, caption and
  // unit ("Allowable Headwater Elevation (ft)").
  static std::string caption(std::string_view field);
  std::string unitLabel(std::string_view field) const;
  std::string accessibleName(std::string_view field) const;

  bool jumpInBarrel = false;
  // The entries of the two lists: shapes ("Entered shape", "Box", "Pipe", "Both shapes")
  // and inlets ("Entered inlet", "Every inlet offered").
  static const std::vector<std::string>& shapeEntries();
  static const std::vector<std::string>& inletEntries();
  int shapeChoice = 0;
  int inletChoice = 0;
  // The user's own sizes (a CSV text, see readSizeList), or empty for the standard ones.
  std::string sizeList;
  std::string sizeListName;  // the file they came from, as the window shows it

  model::UnitSystem units() const { return m_units; }
  // The units of the project searched: the unit labels follow (the texts stay as typed).
  void setUnits(model::UnitSystem units) { m_units = units; }

  // The search the fields ask for; the message naming the field that is not a number (or
  // not a whole number of barrels from 1 to kMostBarrels, or a size list that cannot be
  // read), and nothing done.
  std::optional<std::string> request(SizingRequest& request) const;

  // --- the table of candidates ------------------------------------------------------------
  // The columns: mark, size, barrels, inlet, area, headwater elevation, HW/D, outlet velocity,
  // Froude number, jump, what the candidate fails. Headings carry the units shown.
  std::vector<std::string> columnHeadings() const;
  static constexpr int kColumnCount = 11;

  struct Cell {
    std::string text;
    bool isFailing = false;  // a value beyond its criterion: the text ends with the margin
  };
  struct Row {
    std::size_t candidate = 0;  // its index in the result's candidates
    bool isChosen = false;
    bool isFeasible = false;
    std::vector<Cell> cells;
  };

  // Takes a search's result: the table shows it, feasible candidates first, each group in
  // the order of choice; the chosen candidate is the one selected.
  void showResult(SizingResult result);
  const std::optional<SizingResult>& result() const { return m_result; }
  const std::vector<Row>& rows() const { return m_rows; }
  // Sorts by a column (feasible rows stay first); sorting again by it reverses the order.
  void sortBy(int column);
  int sortColumn() const { return m_sortColumn; }
  bool isAscending() const { return m_ascending; }

  // The line above the table: what was chosen and what governs it, or that no candidate
  // meets the criteria ("" before a search).
  std::string summary() const;
  // The table as tab-separated text under its headings, for a spreadsheet.
  std::string tableText() const;

  // The row selected ("Use This Size" takes its candidate); -1 for none.
  int selectedRow = -1;
  const Candidate* selectedCandidate() const;
  // Why "Use This Size" cannot type a candidate into an input form in `inputUnits`: the sizes
  // are in the units of the search, and the form has been switched to the others since.
  std::optional<std::string> refusalToUse(model::UnitSystem inputUnits) const;

 private:
  Row rowOf(std::size_t index) const;
  void arrangeRows();

  model::UnitSystem m_units;
  std::vector<std::string> m_texts;
  std::optional<SizingResult> m_result;
  std::vector<Row> m_rows;
  int m_sortColumn = -1;  // -1: the order of choice
  bool m_ascending = true;
};

}  // namespace zelk::sizing
