#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelk::reports {

enum class Orientation { Portrait, Landscape };

struct ReportFont {
  std::string name = "Courier New";
  double points = 11;
  bool bold = false;

  bool operator==(const ReportFont&) const = default;
};

// What a report is drawn on: a printer page or a preview window. Positions are character
// cells from the top-left corner of the printable area: a column is 1/12 inch wide, a row
// 1/6 inch high, fractions allowed. Text is placed by its top-left corner, in black.
class ReportSurface {
 public:
  virtual ~ReportSurface() = default;
  // Starts the report; a printer sets the page orientation, a preview does nothing.
  virtual void begin(Orientation orientation) = 0;
  virtual void setFont(const ReportFont& font) = 0;
  virtual void drawText(double column, double row, std::string_view text) = 0;
  // A thin horizontal rule from one column to another at a row.
  virtual void drawRule(double fromColumn, double toColumn, double row) = 0;
  // Ends the report: a printer prints the page, a preview shows its window.
  virtual void finish() = 0;
};

// A surface that keeps every call, for tests and for checking a layout.
class RecordingSurface : public ReportSurface {
 public:
  struct Text {
    double column;
    double row;
    std::string text;
    ReportFont font;
  };
  struct Rule {
    double fromColumn;
    double toColumn;
    double row;
  };

  void begin(Orientation orientation) override {
    m_begun = true;
    m_orientation = orientation;
  }
  void setFont(const ReportFont& font) override { m_font = font; }
  void drawText(double column, double row, std::string_view text) override {
    m_texts.push_back({column, row, std::string(text), m_font});
  }
  void drawRule(double fromColumn, double toColumn, double row) override {
    m_rules.push_back({fromColumn, toColumn, row});
  }
  void finish() override { m_finished = true; }

  bool begun() const { return m_begun; }
  bool finished() const { return m_finished; }
  Orientation orientation() const { return m_orientation; }
  const std::vector<Text>& texts() const { return m_texts; }
  const std::vector<Rule>& rules() const { return m_rules; }
  // Draws everything kept onto another surface, from begin to finish.
  void replay(ReportSurface& target) const {
    target.begin(m_orientation);
    for (const Text& text : m_texts) {
      target.setFont(text.font);
      target.drawText(text.column, text.row, text.text);
    }
    for (const Rule& rule : m_rules) target.drawRule(rule.fromColumn, rule.toColumn, rule.row);
    target.finish();
  }

  // The texts as a reader takes them: a line for each row, top to bottom, its texts left to
  // right with their blanks trimmed and two blanks between them.
  std::string textInReadingOrder() const;

  // The first text drawn at a row and column, or nullptr.
  const Text* textAt(double column, double row) const {
    for (const Text& text : m_texts) {
      if (text.column == column && text.row == row) return &text;
    }
    return nullptr;
  }

 private:
  bool m_begun = false;
  bool m_finished = false;
  Orientation m_orientation = Orientation::Portrait;
  ReportFont m_font;
  std::vector<Text> m_texts;
  std::vector<Rule> m_rules;
};

// The paper a report is printed on. The layouts are drawn for letter paper; on a page whose
// printable area is smaller (A4 is narrower, and shorter when turned) a report is scaled down
// as a whole where it must be, never cut.
enum class Paper { Letter, A4 };

// "letter" or "a4", as zelk-cli, Python and the browser name them.
const char* paperName(Paper paper);
// The paper of a name in any case; nothing for another name.
std::optional<Paper> paperOfName(std::string_view name);

// The printable area of a page in report cells (columns of 1/12 inch, rows of 1/6 inch).
struct PageArea {
  double columns = 0;
  double rows = 0;
};

// The printable area of a sheet of paper a quarter inch in from each edge, in the
// orientation given.
PageArea printableArea(Paper paper, Orientation orientation);

// Whether a report goes to paper or to a preview window, which packs the same content
// into half rows and a smaller type.
enum class ReportTarget { Paper, Preview };

// The organisation line at the head of every report, unless a setting says otherwise.
inline constexpr const char* kDefaultOrganisation = "Hydraulics Section";

}  // namespace zelk::reports
