/*
 * Builds the lines of the input data report and has them drawn as a page or a preview.
 * drawInputReport chooses a layout, begins the surface, lets an InputReportBuilder turn the form
 * into titled sections, passes these to drawSectionedReport and finishes the surface. Most values
 * are the form's own texts, but the irregular channel comes from the project record and the
 * section slopes from the analysis results. The form's choices and the state of its captions
 * decide which lines appear.
 */
#include "reports/input_report.h"

#include <algorithm>
#include <vector>

#include "reports/sectioned_report.h"
#include "text/date_text.h"
#include "text/fields.h"
#include "text/general_number.h"
#include "text/number_parse.h"
#include "text/picture_format.h"
#include "text/run_time_error.h"

namespace zelk::reports {

namespace {

// Values passed through aligned() share this width, so they end at a common right edge: "0.013"
// gets 25 blanks in front.
constexpr int kValueWidth = 30;

// Keeps only references to the form and the results, so both must outlive the builder.
// drawInputReport uses it as a temporary within one expression.
class InputReportBuilder {
 public:
  InputReportBuilder(const form::InputForm& form, const model::AnalysisResults& slopes)
      : m_form(form), m_slopes(slopes) {}

  std::vector<ReportSection> sections() const;

 private:
  std::string field(const char* name) const { return text::trimmed(m_form.text(name)); }
  static std::string aligned(const std::string& value) {
    return text::rightAligned(value, kValueWidth);
  }
  ReportLine plain(const char* label, const std::string& value) const {
    return {label, aligned(value)};
  }
  // For fields that hold plain numbers: unitFormat sets the decimals by the form's unit system, so
  // "12.5" with the label "ft" becomes "12.50 ft" in English units.
  ReportLine numberWithUnit(const char* label, const char* name) const {
    return {label,
            aligned(unitFormat(field(name), m_form.unitSystem()) + " " + m_form.unitLabel(name))};
  }
  // Shows the text as it was typed, with no fixed decimals, so "3.5" stays "3.5". Trimming comes
  // after the joining, so an empty text or an empty unit label leaves no stray blank at either
  // end.
  ReportLine textWithUnit(const char* label, const char* name) const {
    return {label, aligned(text::trimmed(m_form.text(name) + " " + m_form.unitLabel(name)))};
  }
  // Takes a computed value instead of a form field. The unit strings carry their own leading
  // blank.
  ReportLine slope(const char* label, double value) const {
    const char* unit = m_form.unitSystem() == model::UnitSystem::Metric ? " m/m" : " ft/ft";
    return {label, aligned(text::fieldTextOfDouble(value) + unit)};
  }

  void irregularChannelLines(std::vector<ReportLine>& lines) const;

  const form::InputForm& m_form;
  const model::AnalysisResults& m_slopes;
};

// The irregular channel as the analysis takes it from the project record (in the form's
// units): slope, subchannel option, the n values and bank coordinates the option uses, then
// the coordinates, three to a row.
void InputReportBuilder::irregularChannelLines(std::vector<ReportLine>& lines) const {
  const model::ProjectRecord& record = m_form.record();
  const bool metric = m_form.unitSystem() == model::UnitSystem::Metric;
  const int option = record.IrrOption;
  const bool usesLeftOverbank = model::usesLeftOverbank(option);
  const bool usesRightOverbank = model::usesRightOverbank(option);
  // Indexed by option - 1, so the order must follow the option numbers 1 to 4.
  static const char* const kOptionTexts[] = {"Left overbank, main channel",
                                             "Both overbanks, main channel",
                                             "Right overbank, main channel", "Main channel only"};

  lines.push_back(plain("Type:", "Irregular Channel"));
  lines.push_back(plain("Channel Slope:",
                        text::fieldTextOfSingle(record.IrrSlope) + (metric ? " m/m" : " ft/ft")));
  // The range test keeps the table lookup in bounds: option 2 reads entry 1, "Both overbanks, main
  // channel", while an option outside 1 to 4, such as 0, is printed as its number.
  lines.push_back(plain("Subchannel Option:", option >= 1 && option <= 4 ? kOptionTexts[option - 1]
                                                                         : std::to_string(option)));
  if (usesLeftOverbank) {
    lines.push_back(plain("Left Overbank n:", text::fieldTextOfSingle(record.IrrN[1])));
  }
  // IrrN is read at 1 for the left overbank, 2 for the main channel and 3 for the right overbank.
  // The main channel value is printed for every option.
  lines.push_back(plain("Main Channel n:", text::fieldTextOfSingle(record.IrrN[2])));
  if (usesRightOverbank) {
    lines.push_back(plain("Right Overbank n:", text::fieldTextOfSingle(record.IrrN[3])));
  }
  if (usesLeftOverbank) {
    lines.push_back(plain("Left Bank Coordinate No.:", std::to_string(record.IrrLeftBank)));
  }
  if (usesRightOverbank) {
    lines.push_back(plain("Right Bank Coordinate No.:", std::to_string(record.IrrRightBank)));
  }
  lines.push_back(plain("Number of Coordinates:", std::to_string(record.IrrCount)));

  // The count printed above is the stored one; this clamped copy drives the loop, so the index
  // stays within 1 to kMaxIrregularPoints even if the record holds a negative or too large count.
  const int count = std::clamp<int>(record.IrrCount, 0, model::kMaxIrregularPoints);
  if (count == 0) return;
  const char* pattern = metric ? "0.000" : "0.00";
  lines.push_back(
      {std::string("Coordinates (Station, Elevation) ") + (metric ? "(m):" : "(ft):"), ""});
  // Each coordinate is a cell of its own, so that the columns stay apart in any font.
  constexpr int kPerRow = 3;
  // The cells of a row start at columns 5, 35 and 65. A cell's text is 22 characters when its
  // numbers fit: 2 for the index, a colon, 9 for the station, a comma and 9 for the elevation.
  constexpr double kFirstCell = 5;
  constexpr double kCellStep = 30;
  // Points are numbered from 1, and k is both the printed number and the array index. With 7
  // points the rows start at 1, 4 and 7, and the test on count ends the last row after one cell.
  for (int first = 1; first <= count; first += kPerRow) {
    ReportLine row;
    for (int k = first; k < first + kPerRow && k <= count; ++k) {
      row.cells.push_back(
          {kFirstCell + kCellStep * (k - first),
           text::rightAligned(std::to_string(k), 2) + ":" +
               text::rightAligned(text::formatPicture(record.IrrSta[k], pattern), 9) + "," +
               text::rightAligned(text::formatPicture(record.IrrElev[k], pattern), 9)});
    }
    lines.push_back(row);
  }
}

std::vector<ReportSection> InputReportBuilder::sections() const {
  std::vector<ReportSection> sections;

  sections.push_back(
      {"PROJECT INFO",
       {plain("Project:", field("txtProject")), plain("Station or Location:", field("txtStation")),
        plain("Date:", text::rewriteDate(field("txtDate"), "mm / dd / yyyy"))}});

  sections.push_back({"DISCHARGE DATA",
                      {numberWithUnit("Minimum:", "txtMinDischarge"),
                       numberWithUnit("Design Discharge:", "txtDesDischarge"),
                       numberWithUnit("Maximum:", "txtMaxDischarge"),
                       plain("Number of Barrels:", field("txtBarrels"))}});

  // Any choice other than a constant elevation or an irregular channel takes the last branch and
  // is reported as a downstream channel.
  ReportSection tailwater{"TAILWATER DATA", {}};
  if (m_form.tailwater() == form::TailwaterChoice::Constant) {
    tailwater.lines.push_back(plain("Type:", "Constant Elevation"));
    tailwater.lines.push_back(numberWithUnit("Elevation:", "txtTWelev"));
  } else if (m_form.tailwater() == form::TailwaterChoice::IrregularChannel) {
    irregularChannelLines(tailwater.lines);
  } else {
    tailwater.lines.push_back(plain("Type:", "Downstream"));
    tailwater.lines.push_back(
        plain("Channel Shape:", text::trimmed(m_form.list("cboTWshape").selectedText())));
    // The caption's state decides, not the shape's name, so a dimension whose caption is disabled
    // is left out even if its field still holds a text.
    if (m_form.field("txtTWleftside").captionEnabled) {
      tailwater.lines.push_back(textWithUnit("Left Side Slope:", "txtTWleftside"));
    }
    if (m_form.field("txtTWrightside").captionEnabled) {
      tailwater.lines.push_back(textWithUnit("Right Side Slope:", "txtTWrightside"));
    }
    if (m_form.field("txtTWbottom").captionEnabled) {
      tailwater.lines.push_back(textWithUnit("Bottom Width:", "txtTWbottom"));
    }
    tailwater.lines.push_back(textWithUnit("Bottom Slope:", "txtTWslope"));
    tailwater.lines.push_back(plain("Roughness Coefficient:", field("txtTWrough")));
  }
  // push_back stores a copy, so a section must be complete before it is added; lines appended to
  // the local variable afterwards would not reach the report.
  sections.push_back(tailwater);

  ReportSection culvert{"CULVERT DATA", {}};
  if (m_form.barrel() == form::BarrelChoice::CircularPipe) {
    culvert.lines.push_back(plain("Type:", "Circular Pipe"));
    culvert.lines.push_back(textWithUnit("Pipe Diameter:", "txtDiameter"));
    culvert.lines.push_back(
        plain("Culvert Material:", text::trimmed(m_form.list("cboPipematerial").selectedText())));
  } else {
    culvert.lines.push_back(plain("Type:", "Concrete Box"));
    culvert.lines.push_back(textWithUnit("Span (per barrel):", "txtSpan"));
    culvert.lines.push_back(textWithUnit("Rise:", "txtRise"));
  }
  // Bypasses plain(), so the text is neither trimmed nor padded: it starts at column 48 instead of
  // being right-aligned like the other values.
  culvert.lines.push_back({"Inlet Type:", m_form.list("cboBoxinlet").selectedText(), 3, 48});
  culvert.lines.push_back(plain("Roughness Coefficient:", field("txtBoxrough")));
  culvert.lines.push_back(plain("Outlet Section Roughness Coeff.:", field("txtNOut")));
  // Selects both the profile type text and the inlet slope line. For a single broken-back profile
  // "N.A." takes the place of ShownSlopeInlet, whatever the results hold there.
  const bool isSingle = m_form.profile() == form::ProfileChoice::SingleBrokenBack;
  culvert.lines.push_back(isSingle ? plain("Inlet Section Slope:", "N.A.")
                                   : slope("Inlet Section Slope:", m_slopes.ShownSlopeInlet));
  culvert.lines.push_back(slope("Steep Section Slope:", m_slopes.ShownSlopeSteep));
  culvert.lines.push_back(slope("Outlet Section Slope:", m_slopes.ShownSlopeOutlet));
  sections.push_back(culvert);

  ReportSection profile{"CULVERT PROFILE DATA", {}};
  profile.lines.push_back(plain("Type:", isSingle ? "Single Broken-Back" : "Double Broken-Back"));
  profile.lines.push_back(numberWithUnit("Inlet Station:", "txtInletsta"));
  profile.lines.push_back(numberWithUnit("Inlet Elevation:", "txtInletelev"));
  // One caption governs both upper break lines, so the station and the elevation appear or vanish
  // together.
  if (m_form.field("txtUppersta").captionEnabled) {
    profile.lines.push_back(numberWithUnit("Upper Break Station:", "txtUppersta"));
    profile.lines.push_back(numberWithUnit("Upper Break Elevation:", "txtUpperelev"));
  }
  profile.lines.push_back(numberWithUnit("Lower Break Station:", "txtLowersta"));
  profile.lines.push_back(numberWithUnit("Lower Break Elevation:", "txtLowerelev"));
  profile.lines.push_back(numberWithUnit("Outlet Station:", "txtOutletsta"));
  profile.lines.push_back(numberWithUnit("Outlet Elevation:", "txtOutletelev"));
  sections.push_back(profile);
  return sections;
}

}  // namespace

std::string unitFormat(const std::string& text, model::UnitSystem units) {
  if (text.empty()) return text;
  double value;
  try {
    value = text::toDouble(text);
  } catch (const text::RunTimeError&) {
    return text;
  }
  return text::formatPicture(value, units == model::UnitSystem::Metric ? "0.000" : "0.00");
}

void drawInputReport(ReportSurface& surface, ReportTarget target, const form::InputForm& form,
                     const model::AnalysisResults& slopes, const std::string& organisation) {
  // The layouts below are filled by position, so their values must keep the order of
  // SectionedLayout's members.
  SectionedLayout layout;
  if (target == ReportTarget::Paper) {
    layout = {{"Courier New", 11, true},
              {"Courier New", 11, true},
              {"Courier New", 11, false},
              3,
              1,
              1.5,
              92,
              92};
    surface.begin(Orientation::Portrait);
  } else {
    layout = {{"Courier New", 8, true},
              {"Courier New", 8, true},
              {"Courier New", 8, false},
              1,
              0.5,
              1,
              70,
              80};
    surface.begin(Orientation::Portrait);
  }
  // The sections are built after begin and drawn before finish, because finish is what prints the
  // page or shows the preview.
  drawSectionedReport(surface, organisation, InputReportBuilder(form, slopes).sections(), layout);
  surface.finish();
}

}  // namespace zelk::reports
