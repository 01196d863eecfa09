/*
 * Checks that plots and reports of a project come out as well-formed SVG of the right size and
 * content. The first tests drive the number format, the drawing surface and the font metrics
 * directly. The later ones open a sample project in a session, let the scripting functions build a
 * plot or draw a report on a surface, and search the finished document for expected fragments.
 * Reports are also drawn on a recording surface, whose stored positions and font sizes show how a
 * page is scaled to its paper.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "form/session.h"
#include "pictures/profile_plot.h"
#include "pictures/report_page.h"
#include "pictures/svg_surface.h"
#include "scripting/project_drawings.h"

namespace zelk::pictures {
namespace {

const std::string kSamples = std::string(ZELK_SOURCE_DIR) + "/samples/";

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  // The search goes on one character after each match, so overlapping matches would count too; the
  // tags counted here cannot overlap.
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(SvgNumber, AtMostTwoDecimalsWithoutExponentOrLocale) {
  // -0.125 is exact in binary and so a true tie, which is rounded away from zero to "-0.13". A
  // tiny negative value gives "0" and not "-0". Large values change form: 1e12 is written in full,
  // -1e16 with an exponent.
  const struct {
    double value;
    const char* text;
  } cases[] = {{0, "0"},          {100, "100"},          {1.5, "1.5"},
               {-0.125, "-0.13"}, {1234.567, "1234.57"}, {1e-9, "0"},
               {-1e-9, "0"},      {6480.25, "6480.25"},  {1e12, "1000000000000"},
               {1e20, "1e+20"},   {-9.5e18, "-9.5e+18"}, {-1e16, "-1e+16"}};
  for (const auto& c : cases) EXPECT_EQ(svgNumber(c.value), c.text) << c.value;
}

// Every call of a plot becomes one element, with the pen, brush, font and transformation of
// the state it was made in.
TEST(SvgSurface, WritesEachCallAsAnElementOfItsState) {
  // With 15 units to a pixel, 1500 by 750 units make a picture of 100 by 50 pixels, while the
  // viewBox keeps the units.
  SvgSurface surface(1500, 750, 15, "Test & <picture>");
  surface.setPen({{255, 0, 0}, 30, LineStyle::Dash});
  surface.drawLine({0, 10}, {100, 10});
  // Stores the red dashed pen and the untouched transformation; the changes up to restore must not
  // reach the rectangle drawn after it.
  surface.save();
  surface.setNoPen();
  surface.setBrush({0, 0, 255});
  surface.drawPolygon({{0, 0}, {10, 0}, {10, 10}});
  surface.translate({100, 200});
  // Turning after moving keeps (100, 200) as the centre of the turn. For -90 degrees the cosine is
  // 0 and the sine -1, which gives the matrix 0, -1, 1, 0, 100, 200, written below in
  // ten-thousandths.
  surface.rotate(-90);
  surface.setFont({"Courier New", 200, true});
  surface.drawText({0, 0}, "Caf\xC3\xA9 <&>");
  surface.restore();
  // A width of -5 from x = 10 covers 5 to 10, so the rectangle is written with x = 5 and width 5;
  // SVG does not allow a negative width.
  surface.drawRect({10, 10, -5, 5});
  const std::string svg = surface.document();

  EXPECT_EQ(svg.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "), 0u);
  EXPECT_NE(svg.find("width=\"100\" height=\"50\" viewBox=\"0 0 1500 750\""), std::string::npos);
  EXPECT_NE(svg.find("<title>Test &amp; &lt;picture&gt;</title>"), std::string::npos);
  // The dashes follow the pen's width of 30: 120 is four widths drawn, 60 is two widths left open.
  EXPECT_NE(svg.find("<line x1=\"0\" y1=\"10\" x2=\"100\" y2=\"10\" fill=\"none\" "
                     "stroke=\"#ff0000\" stroke-width=\"30\" stroke-linecap=\"square\" "
                     "stroke-linejoin=\"bevel\" stroke-dasharray=\"120 60\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<polygon points=\"0,0 10,0 10,10\" fill-rule=\"evenodd\" fill=\"#0000ff\" "
                     "stroke=\"none\"/>"),
            std::string::npos);
  // A project text is single-byte: é is written as UTF-8; the text is turned about the
  // point it was moved to.
  EXPECT_NE(svg.find("font-weight=\"bold\" fill=\"#000000\" xml:space=\"preserve\" "
                     "transform=\"matrix(0e-4 -10000e-4 10000e-4 0e-4 100 200)\">"
                     "Caf\xC3\xA9 &lt;&amp;&gt;</text>"),
            std::string::npos);
  // After restore: the red dashed pen again, no transformation, the rectangle normalized.
  EXPECT_NE(svg.find("<rect x=\"5\" y=\"10\" width=\"5\" height=\"5\" fill=\"none\" "
                     "stroke=\"#ff0000\""),
            std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

// Whatever a plot is given, the document is XML: an element with a coordinate that is not a
// number (or infinite) is left out, not drawn at 0; the control characters XML cannot hold
// are left out of texts.
TEST(SvgSurface, WritesOnlyWhatAnXmlDocumentCanHold) {
  std::string controls;
  // Collects the characters 1 to 31. XML 1.0 allows tab, line feed and carriage return among them,
  // so those three are expected back in the title and the text.
  for (char c = 1; c < 0x20; ++c) controls += c;
  SvgSurface surface(1500, 750, 15, "Title" + controls);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  surface.drawLine({0, nan}, {100, 10});
  surface.drawPolyline({{0, 0}, {infinity, 5}});
  // 1e300 is huge but finite, so this rectangle must be written, unlike the line and the polyline
  // before it.
  surface.drawRect({0, 0, 1e300, 5});
  surface.drawText({1, 2}, "a" + controls + "b");
  // A translation that is not a number spoils the position of whatever is drawn after it, so this
  // step has to come last.
  surface.translate({nan, 0});
  surface.drawText({1, 2}, "lost");
  const std::string svg = surface.document();

  EXPECT_EQ(svg.find("<line"), std::string::npos);
  EXPECT_EQ(svg.find("<polyline"), std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"1e+300\" height=\"5\""), std::string::npos);
  EXPECT_NE(svg.find("<title>Title\t\n\r</title>"), std::string::npos);
  EXPECT_NE(svg.find(">a\t\n\rb</text>"), std::string::npos);
  EXPECT_EQ(svg.find("lost"), std::string::npos);
  for (char c = 1; c < 0x20; ++c) {
    if (c != '\t' && c != '\n' && c != '\r') {
      EXPECT_EQ(svg.find(c), std::string::npos) << int{c};
    }
  }
}

TEST(StandardFontMetrics, CourierIsFixedArialByItsCharacters) {
  const Font courier{"Courier New", 200};
  // Each of the nine characters, blank and slash included, is 0.6 of the font size wide: 0.6 * 200
  // = 120.
  EXPECT_DOUBLE_EQ(standardTextWidth(courier, "0.1 ft/ft"), 9 * 120);
  // At size 1000 a digit is 556 wide and the point 278, so "10.5" measures 3 * 556 + 278 = 1946.
  EXPECT_DOUBLE_EQ(standardTextWidth({"Arial", 1000}, "10.5"), 556 * 3 + 278);
  EXPECT_GT(standardTextWidth({"Arial", 1000, true}, "b"), standardTextWidth({"Arial", 1000}, "b"));
  EXPECT_NEAR(standardFontMetrics({"Arial", 2048}).ascent, 1854, 1e-9);
}

// Plots and reports of a project as the WebAssembly module and zelk-cli write them.
struct OpenedProject {
  form::Session session{"3/14/2005"};
  // The session member is built before this body runs, so the project can be opened at once. Each
  // test or loop pass makes its own object, which keeps changed inputs from leaking into the next.
  explicit OpenedProject(const char* sample) { session.openProject(kSamples + sample); }
};

TEST(PlotsAsSvg, EachKindIsAPictureOfItsWindowsSize) {
  for (const scripting::PlotKind kind :
       {scripting::PlotKind::Profile, scripting::PlotKind::Headwater,
        scripting::PlotKind::OutletDepth, scripting::PlotKind::OutletVelocity,
        scripting::PlotKind::Tailwater}) {
    OpenedProject project("sample2.zlk");
    std::unique_ptr<Plot> plot;
    // makePlot hands back a problem or nothing, and fills the plot on success. The assertion must
    // stop the test on a problem, because the plot is dereferenced next.
    ASSERT_EQ(scripting::makePlot(project.session, kind, plot), std::nullopt);
    const std::string svg = svgOf(*plot);
    const bool isProfile = kind == scripting::PlotKind::Profile;
    // The profile has a size of its own; the four other kinds share one.
    EXPECT_NE(svg.find(isProfile ? "width=\"726\" height=\"559\"" : "width=\"698\" height=\"538\""),
              std::string::npos);
    EXPECT_NE(svg.find(">Project: Sample 2: Pine Hollow road"), std::string::npos);
    EXPECT_NE(svg.find(isProfile ? ">Q =  120 cfs<" : ">Design Q = 120 cfs<"), std::string::npos);
    // Equal counts of opening and closing tags show that each text element was closed.
    EXPECT_EQ(occurrences(svg, "<text "), occurrences(svg, "</text>"));
  }
}

TEST(ReportsAsSvg, ALetterPageInTheReportsOrientation) {
  const struct {
    // Letter paper is 8.5 by 11 inches, at 96 pixels to the inch 816 by 1056. The table report
    // lies on its side, so its two sizes change places.
    scripting::ReportKind kind;
    const char* size;
    const char* text;
  } cases[] = {
      {scripting::ReportKind::Input, "width=\"816\" height=\"1056\"", "Corr. Metal Pipe"},
      {scripting::ReportKind::Output, "width=\"816\" height=\"1056\"", "4.15 ft"},
      {scripting::ReportKind::Table, "width=\"1056\" height=\"816\"", "250.0"},
  };
  for (const auto& c : cases) {
    OpenedProject project("sample2.zlk");
    SvgReportSurface surface;
    ASSERT_EQ(scripting::drawReport(project.session, c.kind, surface, "County Roads"),
              std::nullopt);
    const std::string svg = surface.document();
    EXPECT_NE(svg.find(c.size), std::string::npos) << svg.substr(0, 200);
    EXPECT_NE(svg.find(">County Roads<"), std::string::npos);
    EXPECT_NE(svg.find(c.text), std::string::npos) << c.text;
  }
}

// Project texts are single-byte (Latin-1); plots and reports write them as UTF-8.
TEST(PicturesAsSvg, ProjectTextsAreWrittenAsUtf8) {
  OpenedProject project("sample2.zlk");
  // Set after the project is opened, so that the sample's own title does not replace it. In
  // Latin-1, E9 is é and EA is ê, which must become C3 A9 and C3 AA.
  project.session.input.setText("txtProject", "Caf\xe9 cr\xeating");
  std::unique_ptr<Plot> plot;
  ASSERT_EQ(scripting::makePlot(project.session, scripting::PlotKind::Profile, plot), std::nullopt);
  SvgReportSurface report;
  ASSERT_EQ(scripting::drawReport(project.session, scripting::ReportKind::Input, report),
            std::nullopt);
  for (const std::string& svg : {svgOf(*plot), report.document()}) {
    EXPECT_NE(svg.find("Caf\xc3\xa9 cr\xc3\xaating"), std::string::npos);
    // A byte E9 straight after "Caf" would mean the text was copied without conversion, which
    // would make the document invalid UTF-8.
    EXPECT_EQ(svg.find("Caf\xe9"), std::string::npos);
  }
}

// Every report fits letter paper as it is drawn (it is drawn for letter), and A4 whole:
// scaled down only where it would reach beyond A4's printable area, nothing left outside.
TEST(ReportsOnPaper, FitTheirPaperWholeScaledOnlyWhereTheyMust) {
  for (const char* sample : {"sample1.zlk", "sample2.zlk"}) {
    for (const scripting::ReportKind kind :
         {scripting::ReportKind::Input, scripting::ReportKind::Output,
          scripting::ReportKind::Table}) {
      OpenedProject project(sample);
      reports::RecordingSurface asDrawn;
      ASSERT_EQ(scripting::drawReport(project.session, kind, asDrawn), std::nullopt);
      const reports::Orientation orientation = asDrawn.orientation();
      EXPECT_EQ(
          reportScaleToFit(asDrawn, reports::printableArea(reports::Paper::Letter, orientation)),
          1);
      const reports::PageArea a4 = reports::printableArea(reports::Paper::A4, orientation);
      // Worked out from the unscaled drawing and used below as the expected factor; the drawing
      // for A4 has to arrive at the same one by itself.
      const double scale = reportScaleToFit(asDrawn, a4);
      reports::RecordingSurface onA4;
      ASSERT_EQ(scripting::drawReport(project.session, kind, onA4, reports::kDefaultOrganisation,
                                      reports::Paper::A4),
                std::nullopt);
      // Fitting the scaled report once more must find nothing left to shrink.
      EXPECT_EQ(reportScaleToFit(onA4, a4), 1) << sample;
      // Has to stop the test when the counts differ, because the loop uses one index for both
      // lists.
      ASSERT_EQ(onA4.texts().size(), asDrawn.texts().size());
      for (std::size_t i = 0; i < onA4.texts().size(); ++i) {
        EXPECT_DOUBLE_EQ(onA4.texts()[i].column, asDrawn.texts()[i].column * scale);
        EXPECT_DOUBLE_EQ(onA4.texts()[i].font.points, asDrawn.texts()[i].font.points * scale);
      }
    }
  }
  // A line that reaches column 96 of a portrait page (the right edge of letter's printable
  // area) is beyond A4's: the report is scaled just so that it ends at A4's edge.
  const ReportDrawing wide = [](reports::ReportSurface& page) {
    page.begin(reports::Orientation::Portrait);
    page.setFont({"Courier New", 10, false});
    page.drawText(0, 0, std::string(80, 'x') + "   ");
    // This rule reaches further right than the text, so its end at column 96 decides the scale,
    // a4Columns / 96. The text's 10 points shrink by that same factor.
    page.drawRule(0, 96, 62);
    page.finish();
  };
  reports::RecordingSurface scaled;
  drawReportToFit(wide, scaled, reports::Paper::A4);
  const double a4Columns = reports::printableArea(reports::Paper::A4, {}).columns;
  EXPECT_DOUBLE_EQ(scaled.rules()[0].toColumn, a4Columns);
  EXPECT_DOUBLE_EQ(scaled.texts()[0].font.points, 10 * a4Columns / 96);
  reports::RecordingSurface onLetter;
  drawReportToFit(wide, onLetter, reports::Paper::Letter);
  EXPECT_EQ(onLetter.rules()[0].toColumn, 96);
  EXPECT_EQ(onLetter.texts()[0].font.points, 10);

  // A page of either paper, as SVG, is the sheet itself.
  OpenedProject project("sample1.zlk");
  // The paper is given twice: here it sets the size of the sheet, and in drawReport the area the
  // report is fitted to. The two must agree.
  SvgReportSurface a4(reports::Paper::A4);
  ASSERT_EQ(scripting::drawReport(project.session, scripting::ReportKind::Output, a4,
                                  reports::kDefaultOrganisation, reports::Paper::A4),
            std::nullopt);
  // A4 is 210 by 297 mm; at 96 pixels to 25.4 mm that is 793.7 by 1122.52.
  EXPECT_NE(a4.document().find("width=\"793.7\" height=\"1122.52\""), std::string::npos)
      << a4.document().substr(0, 300);
}

TEST(ReportsAsSvg, AFailedRunDrawsNothing) {
  OpenedProject project("sample2.zlk");
  // A design discharge of 5 does not pass the input check, so the report fails before its page is
  // begun and the surface's document stays empty instead of holding half a page.
  project.session.input.setText("txtDesDischarge", "5");
  SvgReportSurface surface;
  const auto problem =
      scripting::drawReport(project.session, scripting::ReportKind::Output, surface);
  // Must stop the test when there is no problem, since the next line reads through the optional.
  ASSERT_TRUE(problem.has_value());
  EXPECT_EQ(problem->kind, scripting::Failure::Kind::Check);
  EXPECT_EQ(surface.document(), "");
}

}  // namespace
}  // namespace zelk::pictures
