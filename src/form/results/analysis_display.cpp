/*
 * Turns the stored results of one analysis into the texts and enabled states of a results window.
 * A field's position in kFieldCaptions is also its index in m_texts and m_enabled, so that table
 * ties everything together. open() keeps the unit-dependent values in m_shown, sets the fixed
 * texts and the greying, and ends in switchUnits(), which formats the rest. Later unit switches
 * read m_shown alone, so the records need not outlive open().
 */
#include "form/results/analysis_display.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "model/units.h"
#include "text/general_number.h"
#include "text/picture_format.h"
#include "text/run_time_error.h"

namespace zelk::form {
namespace {

enum class Unit { None, Length, Velocity, Discharge };

// One row of the field table. The array size must match the number of rows: a row too few would
// leave null pointers, from which valueFields() and captions() cannot build strings.
struct FieldCaption {
  const char* field;
  const char* caption;
  const char* group;
  Unit unit;
};

constexpr const char* kProjectData = "Project Data";
constexpr const char* kOutputData = "Output Data";
constexpr const char* kProfile = "Water Surface Profile";
constexpr const char* kCulvertData = "Culvert Data";

// The value fields in display order, each with the caption beside it, its group and the unit
// label after it.
constexpr std::array<FieldCaption, 31> kFieldCaptions{{
    {"lblProject", "Project", kProjectData, Unit::None},
    {"lblLocation", "Station or Location", kProjectData, Unit::None},
    {"lblDate", "Date", kProjectData, Unit::None},
    {"lblHWdepth", "Head Water Depth", kOutputData, Unit::Length},
    {"lblInletcontrol", "Inlet Control Elevation", kOutputData, Unit::Length},
    {"lblBreakcontrol", "Break Control Elevation", kOutputData, Unit::Length},
    {"lblCritical", "Critical Depth", kOutputData, Unit::Length},
    {"lblTWdepth", "Tailwater Depth", kOutputData, Unit::Length},
    {"lblJump", "Hydraulic Jump?", kOutputData, Unit::None},
    {"lblJumpstation", "Jump Station", kOutputData, Unit::Length},
    {"lblJumplength", "Jump Length", kOutputData, Unit::Length},
    {"lblOutdepth", "Outlet Depth", kOutputData, Unit::Length},
    {"lblOutvelocity", "Outlet Velocity", kOutputData, Unit::Velocity},
    {"lblFroude", "Outlet Froude No.", kOutputData, Unit::None},
    {"lblDinlet", "Inlet Depth", kProfile, Unit::Length},
    {"lblDupper", "Upper Break Depth", kProfile, Unit::Length},
    {"lblDlower", "Lower Break Depth", kProfile, Unit::Length},
    {"lblDoutlet", "Depth at End of Hydraulic Jump", kProfile, Unit::Length},
    {"lblTWdep", "Tailwater Depth  (Normal Downstream)", kProfile, Unit::Length},
    {"lblVinlet", "Inlet Velocity", kProfile, Unit::Velocity},
    {"lblVupper", "Upper Break Velocity", kProfile, Unit::Velocity},
    {"lblVlower", "Lower Break Velocity", kProfile, Unit::Velocity},
    {"lblVoutlet", "Velocity at End of Hydraulic Jump", kProfile, Unit::Velocity},
    {"lblTWVelocity", "Tailwater Velocity (Normal Downstream)", kProfile, Unit::Velocity},
    {"lblDischarge", "Discharge", kCulvertData, Unit::Discharge},
    {"lblShape", "Shape", kCulvertData, Unit::None},
    {"lblMaterial", "Material", kCulvertData, Unit::None},
    {"lblBarrel", "Size", kCulvertData, Unit::None},
    {"lblSpan", "Size", kCulvertData, Unit::Length},
    {"lblRise", "Size", kCulvertData, Unit::Length},
    {"lblInlet", "Inlet Type", kCulvertData, Unit::None},
}};

constexpr const char* kNotApplicable = "N/A";

// Captions in the same order as valueFields(), so one index serves both lists. They are not
// unique: "Size" stands there three times.
const std::vector<std::string>& captions() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> texts;
    for (const FieldCaption& row : kFieldCaptions) texts.emplace_back(row.caption);
    return texts;
  }();
  return all;
}

// Turns a field name into the index shared by the caption table, m_texts and m_enabled. The
// lookups by field name go through here, so a misspelt name throws instead of touching another
// field.
std::size_t fieldIndex(std::string_view field) {
  const auto& fields = AnalysisDisplay::valueFields();
  const auto found = std::find(fields.begin(), fields.end(), field);
  if (found == fields.end()) {
    throw std::out_of_range("Unknown field of the analysis window: " + std::string(field));
  }
  return static_cast<std::size_t>(found - fields.begin());
}

// Lengths, depths, elevations, stations and velocities are stored in feet (per second); a
// metric display divides the single value in double precision by the display factor.
std::string converted(float feet, model::UnitSystem units, std::string_view pattern) {
  const double shown =
      units == model::UnitSystem::Metric ? feet / model::kFeetPerMetre : static_cast<double>(feet);
  return text::formatPicture(shown, pattern);
}

// Discharge has its own conversion factor and its own precision: three decimals in cms, one in
// cfs.
std::string discharge(float cfs, model::UnitSystem units) {
  if (units == model::UnitSystem::Metric) {
    return text::formatPicture(cfs / model::kCfsPerCms, "#####.000");
  }
  return text::formatPicture(cfs, "#####.0");
}

// The shape is tested first, so a box reads "Concrete" whatever its material code. For other
// shapes, any code besides the two tested ends as "Corr. Alum. Pipe", so a further material needs
// its own test before the last line.
std::string materialText(const model::ProjectRecord& record) {
  if (record.CulvertShape == model::code::kConcreteBox) return "Concrete";
  if (record.MaterialCode == model::code::kConcrete) return "Concrete";
  if (record.MaterialCode == model::code::kCorrugatedMetal) return "Corr. Metal Pipe";
  return "Corr. Alum. Pipe";
}

}  // namespace

// Texts start empty and every field enabled. The unit labels are filled at once, so they can be
// read before the first open().
AnalysisDisplay::AnalysisDisplay()
    : m_texts(kFieldCaptions.size()), m_enabled(kFieldCaptions.size(), true) {
  showUnitTexts();
}

// Built once on first use and kept for the life of the program, so callers may hold on to the
// reference.
const std::vector<std::string>& AnalysisDisplay::valueFields() {
  static const std::vector<std::string> fields = [] {
    std::vector<std::string> names;
    for (const FieldCaption& row : kFieldCaptions) names.emplace_back(row.field);
    return names;
  }();
  return fields;
}

const std::string& AnalysisDisplay::captionOf(std::string_view field) {
  return captions()[fieldIndex(field)];
}

// The three "Size" fields share a caption, so the part is added here by field name.
std::string AnalysisDisplay::spokenCaptionOf(std::string_view field) {
  if (field == "lblBarrel") return captionOf(field) + ", barrels";
  if (field == "lblSpan") return captionOf(field) + ", span";
  if (field == "lblRise") return captionOf(field) + ", rise";
  return captionOf(field);
}

std::string AnalysisDisplay::groupOf(std::string_view field) {
  return kFieldCaptions[fieldIndex(field)].group;
}

// Returns the current label, so the answer changes with switchUnits(). Fields without a unit give
// an empty string.
std::string AnalysisDisplay::unitOf(std::string_view field) const {
  switch (kFieldCaptions[fieldIndex(field)].unit) {
    case Unit::Length:
      return m_lengthUnit;
    case Unit::Velocity:
      return m_velocityUnit;
    case Unit::Discharge:
      return m_dischargeUnit;
    case Unit::None:
      break;
  }
  return {};
}

void AnalysisDisplay::open(const model::ProjectRecord& record,
                           const model::AnalysisResults& results, model::UnitSystem units) {
  // Only the exact text "YES" counts as a jump. The depth at its end is looked up before any
  // member changes, so a throw leaves the display as it was.
  const bool hasJump = results.JUMP == "YES";
  float jumpEndDepth = 0;
  if (hasJump) {
    // NYW is used directly as a zero-based index, and only when there is a jump. With 50 depths,
    // 49 passes and 50 throws.
    if (results.NYW < 0 || static_cast<std::size_t>(results.NYW) >= results.YDEPTH.size()) {
      throw text::subscriptOutOfRange();
    }
    jumpEndDepth = results.YDEPTH[static_cast<std::size_t>(results.NYW)];
  }
  const bool isBox = record.CulvertShape == model::code::kConcreteBox;

  // Starts from the defaults, so nothing from an earlier record can linger.
  m_shown = Shown{};
  m_shown.DHW = results.DHW;
  m_shown.ELEVIC = results.ELEVIC;
  m_shown.ELEVBC = results.ELEVBC;
  m_shown.DCRIT = results.DCRIT;
  m_shown.DTW = results.DTW;
  m_shown.VTW = results.VTW;
  // The station where the jump begins, in the stations the user entered; the sum is
  // single, like the two values it adds.
  m_shown.jumpStation = record.InletStaEntered + results.STAJUMP;
  m_shown.LENJUMP = results.LENJUMP;
  m_shown.DOUT = results.DOUT;
  m_shown.VOUT = results.VOUT;
  m_shown.DINLET = results.DINLET;
  m_shown.DUPPER = results.DUPPER;
  m_shown.DLOWER = results.DLOWER;
  m_shown.jumpEndDepth = jumpEndDepth;
  m_shown.VINLET = results.VINLET;
  m_shown.VUPPER = results.VUPPER;
  m_shown.VLOWER = results.VLOWER;
  m_shown.VOUTLET = results.VOUTLET;
  m_shown.Q = record.Q;
  // A pipe has one dimension, so its diameter fills both fields: a 4 ft pipe shows span 4.0 and
  // rise 4.0.
  m_shown.span = isBox ? record.Span : record.Diameter;
  m_shown.rise = isBox ? record.Rise : record.Diameter;
  m_shown.hasJump = hasJump;
  m_shown.hasBreakControl = results.InletLen != 0;
  m_isFilled = true;

  // Without a jump all four are greyed. lblDoutlet and lblVoutlet then read "N/A" as well, while
  // the station and length keep their formatted numbers.
  for (const char* field : {"lblJumplength", "lblJumpstation", "lblDoutlet", "lblVoutlet"}) {
    setEnabled(field, hasJump);
  }
  setEnabled("lblTWVelocity", record.TWType != model::code::kConstantTailwater);
  // Greying follows ProfileType here, whereas the "N/A" text follows InletLen through
  // hasBreakControl. They are two separate tests.
  setEnabled("lblBreakcontrol", record.ProfileType != model::code::kSingleBrokenBack);

  // Texts that no unit switch changes.
  setText("lblProject", record.ProjectName);
  setText("lblLocation", record.StationText);
  setText("lblDate", record.DateText);
  setText("lblJump", results.JUMP);
  // "FULL" needs exact equality, with no tolerance: for a rise of 5, a depth of 4.99 still shows
  // the Froude number.
  setText("lblFroude", results.DOUT == record.CulvertRise
                           ? std::string("FULL")
                           : text::formatPicture(results.OUTFROUDE, "###.0"));
  setText("lblShape", isBox ? "Box" : "Circular");
  setText("lblMaterial", materialText(record));
  setText("lblBarrel", text::fieldTextOfSingle(record.Barrels));
  setText("lblInlet", record.InletName);

  // Must come last, since it formats from m_shown and skips the values while m_isFilled is false.
  switchUnits(units);
}

// Formats from the stored feet values each time, never from the displayed text, so switching back
// and forth adds no rounding error.
void AnalysisDisplay::switchUnits(model::UnitSystem units) {
  m_units = units;
  showUnitTexts();
  // Before the first open() there are no values, so only the labels change and the fields stay
  // empty instead of showing zeros.
  if (!m_isFilled) return;

  const Shown& v = m_shown;
  setText("lblHWdepth", converted(v.DHW, units, "##0.00"));
  setText("lblInletcontrol", converted(v.ELEVIC, units, "####.00"));
  // Deliberately "N/A" in both unit systems and after every switch: a single broken-back
  // culvert has no break control, and a 0 in its place is not an elevation.
  setText("lblBreakcontrol",
          v.hasBreakControl ? converted(v.ELEVBC, units, "####.00") : kNotApplicable);
  setText("lblCritical", converted(v.DCRIT, units, "##0.00"));
  setText("lblTWdepth", converted(v.DTW, units, "##0.00"));
  setText("lblJumpstation", converted(v.jumpStation, units, "###0.00"));
  setText("lblJumplength", converted(v.LENJUMP, units, "##0.00"));
  setText("lblOutdepth", converted(v.DOUT, units, "##0.00"));
  setText("lblOutvelocity", converted(v.VOUT, units, "###.00"));
  setText("lblDinlet", converted(v.DINLET, units, "##0.00"));
  setText("lblDupper", converted(v.DUPPER, units, "##0.00"));
  setText("lblDlower", converted(v.DLOWER, units, "##0.00"));
  setText("lblDoutlet", v.hasJump ? converted(v.jumpEndDepth, units, "##0.00") : kNotApplicable);
  // The same DTW as in lblTWdepth, repeated in the profile group.
  setText("lblTWdep", converted(v.DTW, units, "##0.00"));
  setText("lblVinlet", converted(v.VINLET, units, "###.00"));
  setText("lblVupper", converted(v.VUPPER, units, "###.00"));
  setText("lblVlower", converted(v.VLOWER, units, "###.00"));
  setText("lblVoutlet", v.hasJump ? converted(v.VOUTLET, units, "###.00") : kNotApplicable);
  setText("lblTWVelocity", converted(v.VTW, units, "##0.00"));
  setText("lblDischarge", discharge(v.Q, units));
  setText("lblSpan", converted(v.span, units, "##.0#"));
  setText("lblRise", converted(v.rise, units, "##.0#"));
}

const std::string& AnalysisDisplay::text(std::string_view field) const {
  return m_texts[fieldIndex(field)];
}

// Looks among the field names first, then among the captions, whose matching positions lead to the
// same flag. A repeated caption finds its first row, so "Size" answers with the state of
// lblBarrel.
bool AnalysisDisplay::isEnabled(std::string_view control) const {
  const auto& fields = valueFields();
  if (const auto field = std::find(fields.begin(), fields.end(), control); field != fields.end()) {
    return m_enabled[static_cast<std::size_t>(field - fields.begin())];
  }
  const auto& all = captions();
  if (const auto caption = std::find(all.begin(), all.end(), control); caption != all.end()) {
    return m_enabled[static_cast<std::size_t>(caption - all.begin())];
  }
  throw std::out_of_range("Unknown control of the analysis window: " + std::string(control));
}

// Reads m_units, so that has to be set before the call.
void AnalysisDisplay::showUnitTexts() {
  const bool isMetric = m_units == model::UnitSystem::Metric;
  m_dischargeUnit = isMetric ? "cms" : "cfs";
  m_lengthUnit = isMetric ? "m" : "ft";
  m_velocityUnit = isMetric ? "m/s" : "ft/s";
}

void AnalysisDisplay::setText(std::string_view field, std::string text) {
  m_texts[fieldIndex(field)] = std::move(text);
}

// One flag serves both the field and its caption, which is how the two are greyed together.
void AnalysisDisplay::setEnabled(std::string_view field, bool enabled) {
  m_enabled[fieldIndex(field)] = enabled;
}

}  // namespace zelk::form
