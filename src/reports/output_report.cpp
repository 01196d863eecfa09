/*
 * Turns the texts of the analysis display into the output report and draws it on a surface.
 * outputSections does no hydraulic calculation: it trims the display's texts, adds units and pads
 * them into titled sections. drawOutputReport picks the layout for paper or preview, then begins
 * the surface, draws the sections and finishes it, in that order.
 */
#include "reports/output_report.h"

#include <vector>

#include "reports/sectioned_report.h"
#include "text/date_text.h"
#include "text/fields.h"

namespace zelk::reports {

namespace {

constexpr double kValueColumn = 48;

std::vector<ReportSection> outputSections(const form::AnalysisDisplay& display) {
  // Trims before padding, so blanks around a display text cannot shift the right edge. The
  // defaults suit an ordinary line; callers override the width for long values and the label
  // column for indented ones.
  const auto line = [&](const char* label, const std::string& value, int width = 25,
                        double labelColumn = 3) {
    return ReportLine{label, text::rightAligned(text::trimmed(value), width), labelColumn,
                      kValueColumn};
  };
  // The unit is joined first and line() trims the result, so an empty display text leaves the unit
  // alone at the right edge.
  const auto withUnit = [&](const char* label, const char* field, const std::string& unit,
                            double labelColumn = 3) {
    return line(label, display.text(field) + " " + unit, 25, labelColumn);
  };
  const std::string& length = display.lengthUnit();
  const std::string& velocity = display.velocityUnit();

  std::vector<ReportSection> sections;
  // The date is trimmed before it is rewritten, and its picture has no blanks around the slashes,
  // unlike the one in the input report.
  sections.push_back(
      {"PROJECT INFO",
       {line("Project:", display.text("lblProject")),
        line("Station or Location:", display.text("lblLocation")),
        line("Date:", text::rewriteDate(text::trimmed(display.text("lblDate")), "mm/dd/yyyy"))}});

  // Each part is trimmed by itself because line() removes only the outer blanks. Barrel "2", span
  // "8", rise "6" and unit "ft" give "2-8 ft x 6 ft".
  const std::string size = text::trimmed(display.text("lblBarrel")) + "-" +
                           text::trimmed(display.text("lblSpan")) + " " + length + " x " +
                           text::trimmed(display.text("lblRise")) + " " + length;
  // The inlet text gets 35 columns instead of 25 but starts at the same column, so its right edge
  // lies 10 characters beyond the others.
  sections.push_back(
      {"CULVERT DATA",
       {withUnit("Discharge:", "lblDischarge", display.dischargeUnit()),
        line("Shape:", display.text("lblShape")), line("Material:", display.text("lblMaterial")),
        line("Size:", size), line("Inlet Type:", display.text("lblInlet"), 35)}});

  // These lines are added unconditionally, so the upper break lines appear for every profile,
  // whereas the input report drops its own when their caption is disabled.
  sections.push_back(
      {"WATER SURFACE PROFILE",
       {withUnit("Inlet Depth:", "lblDinlet", length),
        withUnit("Inlet Velocity:", "lblVinlet", velocity),
        withUnit("Upper Break Depth:", "lblDupper", length),
        withUnit("Upper Break Velocity:", "lblVupper", velocity),
        withUnit("Lower Break Depth:", "lblDlower", length),
        withUnit("Lower Break Velocity:", "lblVlower", velocity),
        withUnit("Depth at End of Hydraulic Jump:", "lblDoutlet", length),
        withUnit("Velocity at End of Hydraulic Jump:", "lblVoutlet", velocity),
        withUnit("Tailwater Depth  (Normal Downstream)", "lblTWdep", length),
        withUnit("Tailwater Velocity (Normal Downstream)", "lblTWVelocity", velocity)}});

  // Holds the lines up to the jump question; the rest are appended below so that the jump details
  // can fall between them.
  ReportSection output{"OUTPUT DATA",
                       {withUnit("Head Water Depth:", "lblHWdepth", length),
                        withUnit("Inlet Control Elevation:", "lblInletcontrol", length),
                        withUnit("Break Control Elevation:", "lblBreakcontrol", length),
                        withUnit("Critical Depth:", "lblCritical", length),
                        withUnit("Tailwater Depth:", "lblTWdepth", length),
                        line("Hydraulic Jump?", display.text("lblJump"))}};
  // The match is exact after trimming: "YES" adds the two lines, while "Yes" or an empty text does
  // not. This must stay in step with the text the display puts in lblJump.
  if (text::trimmed(display.text("lblJump")) == "YES") {
    // Label column 5 indents these two lines under the question, which stands at column 3; the
    // values keep their usual column.
    output.lines.push_back(withUnit("Jump Station:", "lblJumpstation", length, 5));
    output.lines.push_back(withUnit("Jump Length:", "lblJumplength", length, 5));
  }
  output.lines.push_back(withUnit("Outlet Depth:", "lblOutdepth", length));
  output.lines.push_back(withUnit("Outlet Velocity:", "lblOutvelocity", velocity));
  output.lines.push_back(line("Outlet Froude No.:", display.text("lblFroude")));
  sections.push_back(output);
  return sections;
}

}  // namespace

void drawOutputReport(ReportSurface& surface, ReportTarget target,
                      const form::AnalysisDisplay& display, const std::string& organisation) {
  // Both arms name SectionedLayout because a bare braced list cannot be an operand of the
  // conditional operator. The values are positional and must follow the member order.
  const SectionedLayout layout = target == ReportTarget::Paper
                                     ? SectionedLayout{{"Courier New", 12, true},
                                                       {"Courier New", 11, true},
                                                       {"Courier New", 10, false},
                                                       3,
                                                       1,
                                                       1.5,
                                                       92,
                                                       92}
                                     : SectionedLayout{{"Courier New", 8, true},
                                                       {"Courier New", 8, true},
                                                       {"Courier New", 8, false},
                                                       1,
                                                       0.5,
                                                       1,
                                                       80,
                                                       80};
  surface.begin(Orientation::Portrait);
  drawSectionedReport(surface, organisation, outputSections(display), layout);
  surface.finish();
}

}  // namespace zelk::reports
