/*
 * Builds the program's help as one long plain string, with line breaks, tabs and blanks as its
 * sole layout. A small builder holds the text so far, and its methods append headings, paragraphs,
 * subheadings and bulleted lists to the end of it. The function below calls them in reading order,
 * so the order of the calls is the order of the text. Each block supplies its own line breaks,
 * which lets the next one start without knowing what came before.
 */
#include "form/help/help_text.h"

#include <initializer_list>
#include <string_view>

namespace zelk::form {

namespace {

// Append-only: a block once added cannot be changed or moved, so each call must come at its place
// in the text. The views passed in are copied at once and need to live only for the call.
class HelpTextBuilder {
 public:
  // The heading starts at the left edge, and that alone sets it apart from a paragraph, which gets
  // a leading blank. "Menus " becomes "Menus ", a line break and an empty line; the blank at its
  // end stays.
  void section(std::string_view heading) { m_text.append(heading).append("\n\n"); }
  // No line breaks are put inside the text, so a paragraph is one long line however many literals
  // it is written in, and wrapping is left to whatever shows it.
  void paragraph(std::string_view text) { m_text.append(" ").append(text).append("\n\n"); }
  // A list, its items indented by `depth` tabs; an empty line follows it unless it is
  // continued by another part of the same list.
  void list(std::initializer_list<std::string_view> items, int depth = 1, bool ends = true) {
    for (std::string_view item : items) {
      // The cast makes the tab count unsigned, so depth must not be negative: -1 would turn into a
      // huge count and append would throw. Depth 2 gives two tabs, a blank, the middle dot, a
      // blank and the item. In UTF-8 the dot takes two bytes, so byte length and character count
      // differ.
      m_text.append(static_cast<std::size_t>(depth), '\t').append(" \u00b7 ").append(item);
      m_text.append("\n");
    }
    // The last item has already ended its own line, so this second break makes the empty line. An
    // empty list would still add one break here.
    if (ends) m_text.append("\n");
  }
  void subheading(std::string_view text, int depth) {
    // One break only, so that the list that follows sits directly under its subheading.
    m_text.append(static_cast<std::size_t>(depth), '\t').append(" ").append(text).append("\n");
  }
  // Returns a copy; the builder keeps its text and could be appended to afterwards.
  std::string text() const { return m_text; }

 private:
  std::string m_text;
};

}  // namespace

// Starts from an empty builder on each call, so repeated calls return the same text and share no
// state.
std::string helpText() {
  HelpTextBuilder help;

  help.section("OPERATING INSTRUCTIONS ");
  // The compiler joins adjacent literals with nothing between them, so each piece must carry the
  // blank at its end; without it the last word of one piece would run into the first of the next.
  help.paragraph(
      "These instructions come in two parts: the input form and the interpretation of the "
      "output. The input part explains how culvert data are entered and how to move through "
      "the program; the output part explains how to evaluate the results.");

  help.section("Input Form ");
  // The five categories are named in the order in which the Culvert Data section takes them up, so
  // adding or moving one means changing the count and the list here too.
  help.paragraph(
      "The first window that ZELK opens is the input form. It is the only place where "
      "culvert data are entered. The data fall into five categories: project, discharge, "
      "culvert, culvert profile and tailwater.");
  help.paragraph(
      "The menu bar offers the File, Unit and Help menus. The two buttons at the lower right "
      "of the form start the analyses: one builds the rating table over the range of "
      "discharges, the other analyses the design flow.");

  help.section("Culvert Data ");
  help.paragraph(
      "The project data serve reference and documentation only; the analysis does not need "
      "them. They are:");
  help.list({"project name ", "the station or location ", "the date (automatically set) "});
  help.paragraph("The discharge data are:");
  help.list(
      {"minimum discharge ", "design discharge ", "maximum discharge ", "number of barrels "});
  help.paragraph(
      "The design discharge must be greater than the minimum discharge and the maximum "
      "discharge must be greater than the design discharge.  This is necessary for creating "
      "the performance tables and rating curves.");
  help.paragraph("The culvert data are:");
  help.list({"culvert shape ", "size ", "inlet ", "material ", "roughness coefficients "});
  // The coefficients are typed into the prose and not taken from the program's data, so a changed
  // default has to be changed here by hand.
  help.paragraph(
      "Two culvert shapes are available: the box and the circular pipe. A box culvert is of "
      "reinforced concrete, with a default roughness coefficient of 0.012. A circular pipe "
      "is of concrete (default roughness coefficient 0.012), corrugated metal pipe (0.024) "
      "or corrugated aluminum pipe (0.031).");
  help.paragraph("The inlet types available for the box culvert include:");
  help.subheading("headwall: ", 1);
  // Passing false leaves out the empty line, so the wingwall subheading follows directly and both
  // parts read as one list, with items at depth 2 under subheadings at depth 1.
  help.list({"square edge (90-45 degrees)", "1.5:1 bevel (90 degrees) ", "1:1 bevel "}, 2, false);
  help.subheading("wingwall:", 1);
  // Closes the two-part list, as ends keeps its default of true. Of the box inlets in both parts,
  // only one is marked as the default.
  help.list({"square edge (30-75 degree flare) ", "square edge (90 and 15 degree flare) ",
             "square edge (0 degree flare) ", "1.5:1 bevel (18-34 degree flare) (default) ",
             "1:1 bevel (45 degree flare) "},
            2);
  help.paragraph("The inlet types for concrete circular pipe include:");
  help.list({"square edge with headwall ", "groove end projecting", "groove end in headwall ",
             "beveled edge (1.5:1) ", "beveled edge (1:1)", "flared end section (default) "});
  help.paragraph(
      "For the corrugated metal pipe and corrugated aluminum pipe the available inlets "
      "include:");
  help.list({"thin edge projecting ", "mitered to conform to slope", "square edge with headwall ",
             "beveled edge (1.5:1) ", "beveled edge (1:1)", "flared end section (default) "});
  help.paragraph(
      "The roughness coefficients given above are defaults and may be changed. The "
      "roughness coefficient of the outlet section can be changed separately from that of "
      "the barrel.");
  // The two forms of the limit agree and must change together: the tangent of 55 degrees is about
  // 1.43, and 1 / 1.43 gives 0.7 horizontal to 1 vertical.
  help.paragraph(
      "The culvert profile is either single broken-back or double broken-back. A single "
      "broken-back culvert is described by the stations and elevations of the inlet, the "
      "lower break and the outlet; a double broken-back culvert also needs the station and "
      "elevation of the upper break. The stations must increase from the inlet to the "
      "outlet. The steep section may not be steeper than 55 degrees, a slope of .7H:1V. An "
      "adverse slope is allowed between the lower break and the outlet.");
  help.paragraph(
      "The tailwater is either a constant elevation or the normal depth in a downstream "
      "channel. For a constant elevation only the tailwater elevation is entered. For a "
      "downstream channel enter the channel shape, the left and right side slopes, the "
      "bottom width, the bottom slope and the roughness coefficient, which may also be taken "
      "from the list of channel materials. The channel shapes offered are the trapezoid, the "
      "rectangle and the triangle.");

  help.section("Menus ");
  help.paragraph(
      "The File menu holds the items new, open, save, save as, print and exit. New "
      "reinitialises the fields of the input form. Open shows a saved project file in the "
      "input form. Save and save as write the input data to a project file. Print sends the "
      "form to the printer. Exit ends the program.");
  help.paragraph(
      "The Unit menu chooses English or metric units. The unit system in use carries a check "
      "mark; English units are the default.");

  help.section("Output Buttons ");
  // The word "below" relies on the output sections being appended after this one.
  help.paragraph(
      "The rating table button and the design discharge analysis button open the result "
      "windows, which are described under the output interpretation below.");

  help.section("Output Interpretation ");
  help.paragraph(
      "The results are shown in two windows: the design discharge analysis window, from "
      "which the water surface profile can be plotted and the energy dissipation entered, "
      "and the rating table window, from which the rating curves and a detailed analysis of "
      "each discharge can be opened.");

  help.section("Design Discharge Analysis ");
  help.paragraph(
      "The design discharge analysis window is divided into four groups: project, output, "
      "water surface profile and culvert summary. The buttons at its lower right plot the "
      "profile, enter the energy dissipation and return to the input form.");

  help.section("Analysis Data ");
  help.paragraph("The project data are repeated for reference. The output items are:");
  help.list({"headwater depth", "inlet control elevation", "break control elevation ",
             "critical depth ", "tailwater depth", "occurrence of a hydraulic jump ",
             "hydraulic jump location (if occurred)", "hydraulic jump length (if occurred) ",
             "outlet depth ", "outlet velocity", "outlet Froude number "});
  help.paragraph(
      "The water surface profile gives the depth and the velocity at the inlet, the upper "
      "break, the lower break, the outlet and in the downstream channel. They are taken from "
      "the computed profile, without the influence of the tailwater in the outlet section.");
  help.paragraph(
      "The culvert summary repeats the discharge, the shape, the number of barrels, the "
      "size, the inlet type and the material for reference.");

  help.section("Option Buttons ");
  help.paragraph(
      "The profile plot window draws the culvert and its water surface to scale, with the "
      "project data at the top, the elevation on the vertical axis and the station on the "
      "horizontal axis. A button returns to the analysis window.");
  help.paragraph(
      "The energy dissipation button works only when HY-8 is installed. The files that ZELK "
      "writes for HY-8 serve its energy dissipation module only and give errors in its other "
      "modules. Inside HY-8 the units are chosen with the \"U\" key.");

  help.section("Rating Table ");
  help.paragraph(
      "The rating table window holds the project data, the rating table, the detailed "
      "analysis buttons and the rating curve buttons. The table lists the discharges from "
      "the minimum to the maximum, the design discharge included, with the items:");
  // Differs from the design analysis list: the hydraulic jump items are absent and the tailwater
  // velocity is added.
  help.list({"headwater depth", "inlet control elevation", "break control elevation ",
             "critical depth ", "outlet depth ", "outlet velocity", "outlet Froude number ",
             "tailwater depth", "tailwater velocity"});
  help.paragraph(
      "A numbered button left of each row whose discharge is not zero opens the detailed "
      "analysis of that row, in the same form as the design discharge analysis.");
  help.paragraph(
      "The rating curves plot the discharge against the headwater depth, the outlet depth "
      "and the outlet velocity to scale, with the project data. A button returns to the "
      "rating table.");

  help.section("SAMPLE INPUT FILES ");
  // The sample names are plain text, so renaming a sample file means editing this sentence as
  // well.
  help.paragraph(
      "Included on the installation disks are two sample input files, sample1.zlk and "
      "sample2.zlk.  They are examples of data input that can be used to operate ZELK.");
  return help.text();
}

}  // namespace zelk::form
