/*
 * Draws the input, output and rating table reports onto a RecordingSurface and checks which text,
 * font and rule landed at which column and row. A form::Session takes a sample project or the
 * defaults, calculates, and hands its input, results or table to a draw function; the output and
 * table reports go through a display object opened in between. The calculation must come before
 * the display is opened, and the display before the drawing. Further tests repeat the three
 * reports under other locales and check the order in which a surface's texts are read out.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "form/results/analysis_display.h"
#include "form/results/rating_table_display.h"
#include "form/session.h"
#include "reports/input_report.h"
#include "reports/output_report.h"
#include "reports/report_surface.h"
#include "reports/table_report.h"
#include "support/scoped_locale.h"
#include "text/fields.h"

namespace zelk::reports {
namespace {

const std::string kSamples = std::string(ZELK_SOURCE_DIR) + "/samples/";

// Keeps the order in which the surface lists its rules and does not sort, so a comparison with a
// list checks number, position and order at once.
std::vector<double> ruleRows(const RecordingSurface& surface) {
  std::vector<double> rows;
  for (const auto& rule : surface.rules()) rows.push_back(rule.row);
  return rows;
}

// The text drawn at a column and row, or "<none>".
std::string textAt(const RecordingSurface& surface, double column, double row) {
  const RecordingSurface::Text* text = surface.textAt(column, row);
  return text ? text->text : "<none>";
}

class InputReport : public ::testing::Test {
 protected:
  // A fixed date keeps the printed date the same on whatever day the tests run.
  form::Session session{"3/14/2005"};

  // Calculates the slopes from the input as it stands and draws on a new surface, so a test can
  // change the input and call this again without finding texts of the earlier drawing.
  RecordingSurface paper() {
    session.calSlope();
    RecordingSurface surface;
    drawInputReport(surface, ReportTarget::Paper, session.input, *session.results,
                    kDefaultOrganisation);
    return surface;
  }
};

TEST_F(InputReport, HeaderSectionsAndRightAlignedValues) {
  session.openProject(kSamples + "sample1.zlk");
  session.input.setText("txtDesDischarge", "250");
  const RecordingSurface surface = paper();
  EXPECT_TRUE(surface.begun());
  EXPECT_TRUE(surface.finished());
  EXPECT_EQ(surface.orientation(), Orientation::Portrait);
  EXPECT_EQ(textAt(surface, 3, 3), kDefaultOrganisation);
  EXPECT_EQ(textAt(surface, 3, 4), "Zelkara (ZELK)");
  EXPECT_TRUE(surface.textAt(3, 3)->font.bold);
  EXPECT_EQ(surface.textAt(3, 3)->font, (ReportFont{"Courier New", 11, true}));
  EXPECT_EQ(textAt(surface, 3, 6), "PROJECT INFO");
  EXPECT_EQ(textAt(surface, 3, 7), "Project:");
  EXPECT_EQ(surface.textAt(3, 7)->font.bold, false);
  // The date field holds today's date, rewritten with two-digit month and day.
  EXPECT_EQ(textAt(surface, 38, 9), std::string(16, ' ') + "03 / 14 / 2005");
  EXPECT_EQ(textAt(surface, 3, 11), "DISCHARGE DATA");
  // Values at column 38 are padded on the left to 30 characters: 20 spaces and the 10 of "250.00
  // cfs" here, 26 spaces and the 4 of "8 ft" below. The typed "250" gains two decimals.
  EXPECT_EQ(textAt(surface, 38, 13), std::string(20, ' ') + "250.00 cfs");
  EXPECT_EQ(textAt(surface, 3, 17), "TAILWATER DATA");
  EXPECT_EQ(textAt(surface, 38, 18), std::string(20, ' ') + "Downstream");
  // Trapezoid: seven tailwater lines, then the culvert and the double broken-back profile.
  const std::vector<double> rules{5.5, 10.5, 16.5, 25.5, 36.5, 47.5};
  // A section's closing rule lies at its heading row plus its number of lines plus 1.5, and the
  // next heading follows half a row later. The tailwater heading at 17 with seven lines gives
  // 25.5; the culvert heading at 26 with nine lines gives 36.5.
  EXPECT_EQ(ruleRows(surface), rules);
  EXPECT_EQ(textAt(surface, 3, 26), "CULVERT DATA");
  EXPECT_EQ(textAt(surface, 38, 27), std::string(18, ' ') + "Concrete Box");
  EXPECT_EQ(textAt(surface, 38, 28), std::string(26, ' ') + "8 ft");
  EXPECT_EQ(textAt(surface, 3, 30), "Inlet Type:");
  // This text has 40 characters, more than the 30 of the usual value field, and is expected at
  // column 48 without padding.
  EXPECT_EQ(textAt(surface, 48, 30), "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)");
  EXPECT_EQ(textAt(surface, 38, 33), std::string(20, ' ') + "0.01 ft/ft");
  EXPECT_EQ(textAt(surface, 38, 35), std::string(18, ' ') + "0.0036 ft/ft");
  EXPECT_EQ(textAt(surface, 3, 37), "CULVERT PROFILE DATA");
  EXPECT_EQ(textAt(surface, 38, 39), std::string(21, ' ') + "100.00 ft");
  for (const auto& rule : surface.rules()) {
    EXPECT_EQ(rule.fromColumn, 2.5);
    EXPECT_EQ(rule.toColumn, 92);
  }
}

TEST_F(InputReport, TailwaterAndProfileVariantsMoveTheRules) {
  struct Variant {
    const char* name;
    void (*choose)(form::InputForm&);
    // Row of the fourth rule, which closes the tailwater section: 18.5 plus the lines printed, so
    // 20.5 for the two lines of a constant tailwater and 24.5 for the six of a triangle.
    double tailwaterRule;
  };
  const Variant variants[] = {
      {"constant", [](form::InputForm& f) { f.chooseConstantTailwater(); }, 20.5},
      {"trapezoid", [](form::InputForm& f) { f.chooseChannelShape("Trapezoid"); }, 25.5},
      {"rectangle", [](form::InputForm& f) { f.chooseChannelShape("Rectangle"); }, 23.5},
      {"triangle", [](form::InputForm& f) { f.chooseChannelShape("Triangle"); }, 24.5},
      // A new irregular channel: type, slope, option, main channel n and the count.
      {"irregular", [](form::InputForm& f) { f.chooseIrregularChannel(); }, 23.5},
  };
  for (const Variant& variant : variants) {
    // The variants share one session, so each starts again from the defaults; otherwise the choice
    // made for the variant before could carry over.
    session.input.loadDefaults("3/14/2005");
    variant.choose(session.input);
    const std::vector<double> rules = ruleRows(paper());
    // Stops the test here if a rule is missing, because the checks below index up to rules[5].
    ASSERT_EQ(rules.size(), 6u) << variant.name;
    EXPECT_EQ(rules[3], variant.tailwaterRule) << variant.name;
    // Nine culvert lines follow, then nine profile lines (double broken-back).
    EXPECT_EQ(rules[4], variant.tailwaterRule + 11) << variant.name;
    // Each of the two later sections moves the rule by 11 rows: a heading, nine lines and one row
    // of spacing.
    EXPECT_EQ(rules[5], variant.tailwaterRule + 22) << variant.name;
  }
  // A rectangle prints no side slopes, a triangle no bottom width.
  session.input.loadDefaults("3/14/2005");
  session.input.chooseChannelShape("Rectangle");
  RecordingSurface rectangle = paper();
  EXPECT_EQ(textAt(rectangle, 3, 20), "Bottom Width:");
  session.input.chooseChannelShape("Triangle");
  RecordingSurface triangle = paper();
  // The first side slope takes row 20, where the rectangle has its bottom width: a line left out
  // closes up and leaves no blank row.
  EXPECT_EQ(textAt(triangle, 3, 20), "Left Side Slope:");
  EXPECT_EQ(textAt(triangle, 3, 21), "Right Side Slope:");
  EXPECT_EQ(textAt(triangle, 3, 22), "Bottom Slope:");
}

TEST_F(InputReport, SingleBrokenBackAndMetricValues) {
  // The unit system is chosen before the project is opened, so the discharge typed afterwards is
  // already a metric value.
  session.input.chooseMetric();
  session.openProject(kSamples + "sample2.zlk");
  session.input.setText("txtDesDischarge", "7.08");
  session.input.setText("txtMinDischarge", "");
  const RecordingSurface surface = paper();
  // An empty minimum discharge prints its unit label alone.
  EXPECT_EQ(textAt(surface, 38, 12), std::string(26, ' ') + " cms");
  // Metric discharges have three decimals where the cfs values have two; the field stays 30
  // characters wide.
  EXPECT_EQ(textAt(surface, 38, 13), std::string(21, ' ') + "7.080 cms");
  // Irregular tailwater (both overbanks, eight coordinates): thirteen lines; a single
  // broken-back culvert: "N.A." and seven profile lines.
  const std::vector<double> rules{5.5, 10.5, 16.5, 31.5, 42.5, 51.5};
  // Thirteen tailwater lines put the fourth rule at 18.5 + 13 = 31.5. The profile heading at 43
  // with seven lines puts the last at 43 + 7 + 1.5 = 51.5, two rows less than a nine-line profile
  // would need.
  EXPECT_EQ(ruleRows(surface), rules);
  EXPECT_EQ(textAt(surface, 3, 39), "Inlet Section Slope:");
  EXPECT_EQ(textAt(surface, 38, 39), std::string(26, ' ') + "N.A.");
  EXPECT_NE(textAt(surface, 38, 40).find(" m/m"), std::string::npos);
  // The pipe diameter prints as typed, with its unit.
  EXPECT_EQ(textAt(surface, 3, 34), "Pipe Diameter:");
  // Compares just the first six characters after trimming, so neither the padding nor what follows
  // the number matters here.
  EXPECT_EQ(text::trimmed(textAt(surface, 38, 34)).substr(0, 6), "1.5240");
}

// The irregular channel that is analysed, not the emptied fields of a prismatic channel.
TEST_F(InputReport, IrregularChannelPrintsItsSection) {
  session.openProject(kSamples + "sample2.zlk");
  const RecordingSurface surface = paper();
  const std::vector<std::pair<std::string, std::string>> lines{
      {"Type:", "Irregular Channel"},
      {"Channel Slope:", "0.005 ft/ft"},
      {"Subchannel Option:", "Both overbanks, main channel"},
      {"Left Overbank n:", "0.06"},
      {"Main Channel n:", "0.035"},
      {"Right Overbank n:", "0.06"},
      {"Left Bank Coordinate No.:", "3"},
      {"Right Bank Coordinate No.:", "6"},
      {"Number of Coordinates:", "8"},
      {"Coordinates (Station, Elevation) (ft):", ""}};
  // Row 18 is the first line below the tailwater heading. The ten labels fill rows 18 to 27, which
  // leaves row 28 for the first coordinates.
  double row = 18;
  for (const auto& [label, value] : lines) {
    EXPECT_EQ(textAt(surface, 3, row), label);
    // An empty value marks a label that only introduces the lines below it; for such a label the
    // value column is not checked.
    if (!value.empty()) {
      EXPECT_EQ(text::trimmed(textAt(surface, 38, row)), value) << label;
    }
    ++row;
  }
  // Coordinates stand three to a row at columns 5, 35 and 65. Point 7 therefore starts the third
  // row, 30, and point 8 is next to it at column 35.
  EXPECT_EQ(textAt(surface, 5, 28), " 1:     0.00,   236.00");
  EXPECT_EQ(textAt(surface, 35, 28), " 2:    20.00,   233.00");
  EXPECT_EQ(textAt(surface, 65, 28), " 3:    40.00,   231.00");
  EXPECT_EQ(textAt(surface, 5, 30), " 7:    90.00,   231.50");
  EXPECT_EQ(textAt(surface, 35, 30), " 8:   110.00,   235.00");
  // Eight points leave the third place of the last row unused, and nothing may be drawn there, not
  // even an empty text.
  EXPECT_EQ(textAt(surface, 65, 30), "<none>");
  EXPECT_EQ(textAt(surface, 3, 32), "CULVERT DATA");
  // Searches all texts, not just the tailwater rows, for words that belong to a prismatic
  // channel's description.
  for (const auto& text : surface.texts()) {
    EXPECT_EQ(text.text.find("Downstream"), std::string::npos);
    EXPECT_EQ(text.text.find("Trapezoid"), std::string::npos);
  }

  // In metric units the coordinates have three decimals and a single option drops the
  // overbank lines.
  session.input.chooseMetric();
  // Sets the option directly in the record instead of through the form; the next drawing must pick
  // it up.
  session.record.IrrOption = 4;
  const RecordingSurface metric = paper();
  EXPECT_EQ(text::trimmed(textAt(metric, 38, 19)), "0.005 m/m");
  EXPECT_EQ(text::trimmed(textAt(metric, 38, 20)), "Main channel only");
  EXPECT_EQ(textAt(metric, 3, 21), "Main Channel n:");
  EXPECT_EQ(textAt(metric, 3, 22), "Number of Coordinates:");
  EXPECT_EQ(textAt(metric, 3, 23), "Coordinates (Station, Elevation) (m):");
  // Four lines are gone, the two overbank n values and the two bank numbers, so the first
  // coordinates move up from row 28 to 24. The elevation of 236.00 ft becomes 71.934 m, which
  // agrees with dividing by 3.2808; multiplying by 0.3048 would round to 71.933.
  EXPECT_EQ(textAt(metric, 5, 24), " 1:    0.000,   71.934");
}

TEST_F(InputReport, PreviewPacksHalfRows) {
  session.openProject(kSamples + "sample1.zlk");
  RecordingSurface surface;
  // Draws directly instead of through paper(), which is tied to the paper layout.
  drawInputReport(surface, ReportTarget::Preview, session.input, *session.results, "Org");
  EXPECT_EQ(textAt(surface, 3, 1), "Org");
  EXPECT_EQ(textAt(surface, 3, 1.5), "Zelkara (ZELK)");
  EXPECT_EQ(surface.rules().front().row, 2.5);
  // In this preview the first rule is shorter than the second, whereas on paper all rules have the
  // same ends.
  EXPECT_EQ(surface.rules().front().toColumn, 70);
  EXPECT_EQ(surface.rules()[1].toColumn, 80);
  EXPECT_EQ(textAt(surface, 3, 3), "PROJECT INFO");
  EXPECT_EQ(textAt(surface, 3, 3.5), "Project:");
  EXPECT_EQ(surface.rules()[1].row, 5.5);
  EXPECT_EQ(surface.textAt(3, 3.5)->font, (ReportFont{"Courier New", 8, false}));
}

// Holds the session and the display that the output report is drawn from. The display is filled
// from the session's record and results, so a test that runs the design again has to open it again
// before drawing.
class OutputReport : public ::testing::Test {
 protected:
  form::Session session{"3/14/2005"};
  form::AnalysisDisplay display;

  // Returns void because ASSERT_TRUE can be used only in functions that return nothing.
  void analyse(const char* sample) {
    session.openProject(kSamples + sample);
    ASSERT_TRUE(session.runDesign().completed);
    display.open(session.record, *session.results, session.unitSystem);
  }
};

TEST_F(OutputReport, RowsWithAJump) {
  analyse("sample1.zlk");
  // The row numbers below hold only with a jump, which adds the station and length lines at rows
  // 37 and 38; a sample without one would make them meaningless.
  ASSERT_EQ(display.text("lblJump"), "YES");
  RecordingSurface surface;
  drawOutputReport(surface, ReportTarget::Paper, display, kDefaultOrganisation);
  const std::vector<double> rules{5.5, 10.5, 17.5, 29.5, 42.5};
  EXPECT_EQ(ruleRows(surface), rules);
  EXPECT_EQ(surface.textAt(3, 3)->font, (ReportFont{"Courier New", 12, true}));
  EXPECT_EQ(surface.textAt(3, 18)->font, (ReportFont{"Courier New", 11, true}));
  EXPECT_EQ(textAt(surface, 3, 30), "OUTPUT DATA");
  EXPECT_EQ(textAt(surface, 3, 36), "Hydraulic Jump?");
  EXPECT_EQ(textAt(surface, 5, 37), "Jump Station:");
  EXPECT_EQ(textAt(surface, 5, 38), "Jump Length:");
  EXPECT_EQ(textAt(surface, 3, 39), "Outlet Depth:");
  // The expected value comes from the display itself, so this checks the place, the unit and the
  // alignment in 25 columns, not the calculated figure.
  EXPECT_EQ(textAt(surface, 48, 12), text::rightAligned(display.text("lblDischarge") + " cfs", 25));
  EXPECT_EQ(textAt(surface, 48, 37),
            text::rightAligned(display.text("lblJumpstation") + " ft", 25));
  // The inlet type stands in 35 columns; a longer text is printed whole.
  EXPECT_EQ(textAt(surface, 48, 16), text::rightAligned(display.text("lblInlet"), 35));
  EXPECT_EQ(textAt(surface, 48, 41), text::rightAligned("FULL", 25));
}

TEST_F(OutputReport, RowsWithoutAJumpAndThePreview) {
  analyse("sample1.zlk");
  // A larger discharge removes the jump from the same sample. The design runs a second time and
  // the display is reopened, since both still reflect the first discharge.
  session.input.setText("txtDesDischarge", "600");
  ASSERT_TRUE(session.runDesign().completed);
  display.open(session.record, *session.results, session.unitSystem);
  ASSERT_EQ(display.text("lblJump"), "NO");
  RecordingSurface paper;
  drawOutputReport(paper, ReportTarget::Paper, display, kDefaultOrganisation);
  // Without the two jump lines, the outlet depth moves from row 39 to 37 and the last rule from
  // 42.5 to 40.5; the rules above stay in place.
  const std::vector<double> rules{5.5, 10.5, 17.5, 29.5, 40.5};
  EXPECT_EQ(ruleRows(paper), rules);
  EXPECT_EQ(textAt(paper, 3, 37), "Outlet Depth:");
  // A value that does not apply still carries its unit.
  EXPECT_EQ(textAt(paper, 48, 25), text::rightAligned("N/A ft", 25));
  EXPECT_EQ(textAt(paper, 48, 26), text::rightAligned("N/A ft/s", 25));

  RecordingSurface preview;
  drawOutputReport(preview, ReportTarget::Preview, display, kDefaultOrganisation);
  // Each gap between rules is half the paper gap plus 0.5: the 7 rows from 10.5 to 17.5 become 4,
  // from 5.5 to 9.5, and the 12 rows to 29.5 become 6.5.
  const std::vector<double> previewRules{2.5, 5.5, 9.5, 16.0, 22.0};
  EXPECT_EQ(ruleRows(preview), previewRules);
  EXPECT_EQ(textAt(preview, 3, 16.5), "OUTPUT DATA");
  for (const auto& rule : preview.rules()) EXPECT_EQ(rule.toColumn, 80);
}

TEST_F(OutputReport, MetricAndSingleBrokenBack) {
  session.input.chooseMetric();
  analyse("sample2.zlk");
  RecordingSurface surface;
  drawOutputReport(surface, ReportTarget::Paper, display, kDefaultOrganisation);
  EXPECT_EQ(textAt(surface, 48, 33), text::rightAligned("N/A m", 25));
  EXPECT_NE(textAt(surface, 48, 12).find(" cms"), std::string::npos);
  // The output report prints the date without the spaces around the slashes that the input report
  // has.
  EXPECT_EQ(textAt(surface, 48, 9), text::rightAligned("03/14/2005", 25));
}

TEST(TableReport, ColumnsOnPaperAndInThePreview) {
  form::Session session{"3/14/2005"};
  session.openProject(kSamples + "sample1.zlk");
  // A range starting at zero gives the table a first row with zero discharge, which is checked
  // below.
  session.input.setText("txtMinDischarge", "0");
  ASSERT_TRUE(session.runRange().completed);
  form::RatingTableDisplay display;
  display.open(session.record, session.table, session.unitSystem, false);

  RecordingSurface paper;
  drawTableReport(paper, ReportTarget::Paper, display, kDefaultOrganisation);
  EXPECT_EQ(paper.orientation(), Orientation::Landscape);
  EXPECT_EQ(textAt(paper, 3, 6), "Project:");
  EXPECT_EQ(textAt(paper, 63, 6), "Sample 1: Elk Creek crossing");
  EXPECT_EQ(textAt(paper, 63, 8), "03/14/2005");
  // The three heading lines start at different columns so that they are centred on each other: 5
  // letters from 27, 7 from 26 and 9 from 25 share the middle at 29.5.
  EXPECT_EQ(textAt(paper, 27, 10), "Inlet");
  EXPECT_EQ(textAt(paper, 26, 11), "Control");
  EXPECT_EQ(textAt(paper, 25, 12), "Elevation");
  EXPECT_EQ(textAt(paper, 5, 13), "cfs");
  EXPECT_EQ(textAt(paper, 71, 13), "ft/s");
  // Row 0 has zero discharge: zero texts and the jump flag "NA".
  EXPECT_EQ(textAt(paper, 1, 15), "        .0");
  EXPECT_EQ(textAt(paper, 106, 15), "        NA");
  // The table's eleven rows fill rows 15 to 25, one line each, above the closing rule at 27.
  for (int row = 0; row < 11; ++row) {
    EXPECT_EQ(textAt(paper, 75, 15 + row),
              text::rightAligned(text::trimmed(display.column("lblFroude")[row]), 10));
    EXPECT_EQ(textAt(paper, 106, 15 + row), text::rightAligned(display.column("lblWJ")[row], 10));
  }
  const std::vector<double> rules{5.5, 9.5, 14.5, 27};
  EXPECT_EQ(ruleRows(paper), rules);

  RecordingSurface preview;
  drawTableReport(preview, ReportTarget::Preview, display, kDefaultOrganisation);
  EXPECT_EQ(textAt(preview, 48, 3.1), "Sample 1: Elk Creek crossing");
  // Preview cells are 8 characters wide where paper cells have 10.
  EXPECT_EQ(textAt(preview, 1, 8.6), "      .0");
  EXPECT_EQ(preview.textAt(2, 5.6)->font, (ReportFont{"Courier New", 7, true}));
  // Rows such as 19.6 have no exact binary form, so the comparison allows a few units in the last
  // place; rows ending in .5 are exact and can be compared directly.
  EXPECT_DOUBLE_EQ(preview.rules().back().row, 19.6);
}

// Every text of the three reports of a project whose design discharge has a fraction, on
// paper, in the order drawn.
std::vector<std::string> reportTexts(const std::string& sample, const std::string& discharge) {
  // Builds its own session, so that opening the project, reading the discharge, calculating and
  // printing all happen under the locale in force at the call.
  form::Session session{"3/14/2005"};
  session.openProject(kSamples + sample);
  session.input.setText("txtDesDischarge", discharge);
  std::vector<std::string> texts;
  const auto take = [&](const RecordingSurface& surface) {
    for (const RecordingSurface::Text& text : surface.texts()) texts.push_back(text.text);
  };
  // EXPECT_TRUE is used because ASSERT_TRUE cannot be used in a function that returns a value.
  EXPECT_TRUE(session.runDesign().completed);
  RecordingSurface input;
  drawInputReport(input, ReportTarget::Paper, session.input, *session.results,
                  kDefaultOrganisation);
  take(input);
  form::AnalysisDisplay analysis;
  analysis.open(session.record, *session.results, session.unitSystem);
  RecordingSurface output;
  drawOutputReport(output, ReportTarget::Paper, analysis, kDefaultOrganisation);
  take(output);
  // The range run uses the same session, so it comes after the first two reports have been taken
  // and cannot affect their texts.
  EXPECT_TRUE(session.runRange().completed);
  form::RatingTableDisplay table;
  table.open(session.record, session.table, session.unitSystem, false);
  RecordingSurface rating;
  drawTableReport(rating, ReportTarget::Paper, table, kDefaultOrganisation);
  take(rating);
  return texts;
}

// A decimal-comma or Turkish locale, as Qt sets it from the user's environment, changes no
// text of a report: the section slopes and the discharge read back as the C locale reads
// them.
TEST(ReportsInEveryLocale, PrintTheTextsOfTheCLocale) {
  // The fractions matter: a reader that follows a decimal-comma locale stops at the point and
  // takes "400.5" as 400.
  for (const auto& [sample, discharge] :
       {std::pair{"sample1.zlk", "400.5"}, std::pair{"sample2.zlk", "120.5"}}) {
    // Collected before a ScopedLocale exists, so these texts are the reference for each locale
    // tried below.
    const std::vector<std::string> expected = reportTexts(sample, discharge);
    for (const std::string& locale : test::kHostileLocales) {
      const test::ScopedLocale scoped(locale);
      EXPECT_EQ(reportTexts(sample, discharge), expected) << sample << " under " << locale;
    }
  }
}

}  // namespace
}  // namespace zelk::reports

namespace zelk::reports {
namespace {

// A report's text as a screen reader reads a preview: rows top to bottom, each row's texts
// left to right, whatever order they were drawn in; blank texts leave no trace.
TEST(ReadingOrder, RowsTopToBottomAndTextsLeftToRight) {
  RecordingSurface surface;
  surface.begin(Orientation::Portrait);
  // Row 2 is drawn before row 0.5, and its column 30 before its column 2, so returning the texts
  // in drawing order would fail.
  surface.drawText(30, 2, "    6.77");
  surface.drawText(2, 2, "Head Water Depth");
  surface.drawText(40, 2, "ft");
  surface.drawText(2, 0.5, "Project: Elk Creek");
  surface.drawText(2, 1, "   ");
  surface.drawText(2, 2.5, "Inlet Control Elevation");
  surface.finish();
  // Texts of one row are trimmed and joined by two spaces, which is why "    6.77" loses its
  // padding; rows are separated by a line break, and the blank text at row 1 gives no empty line.
  EXPECT_EQ(surface.textInReadingOrder(),
            "Project: Elk Creek\nHead Water Depth  6.77  ft\nInlet Control Elevation");
}

}  // namespace
}  // namespace zelk::reports
