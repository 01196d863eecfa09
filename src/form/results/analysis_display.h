#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/analysis_results.h"
#include "model/codes.h"
#include "model/project_record.h"

namespace zelk::form {

// The display of the design discharge analysis window (frmOutput): the text of every value
// field, the enabled state of the fields and their captions, the unit labels and the check
// mark of the unit menu. The window copies these texts and states; the analysis output
// report prints the same texts. A caption is greyed exactly when its value field is.
class AnalysisDisplay {
 public:
  AnalysisDisplay();

  // Fills every field from the records as the last analysis left them, in `units`. Throws
  // text::RunTimeError "Subscript out of range" when a jump ends at a profile point NYW
  // that the depth array does not hold.
  void open(const model::ProjectRecord& record, const model::AnalysisResults& results,
            model::UnitSystem units);

  // Re-displays every length, depth, elevation, station, velocity and the discharge in
  // `units` from the values kept at opening; the jump, shape, material, inlet, project and
  // Froude texts and the enabled states stay as they are.
  void switchUnits(model::UnitSystem units);

  // Returns the text of a value field (one of valueFields()); throws std::out_of_range
  // for any other name.
  const std::string& text(std::string_view field) const;
  // The texts of every value field, in the order of valueFields().
  const std::vector<std::string>& texts() const { return m_texts; }

  // Tells whether a value field (by name) or a caption (by its text) is enabled rather than
  // greyed; throws std::out_of_range for a name that is neither.
  bool isEnabled(std::string_view control) const;

  model::UnitSystem unitSystem() const { return m_units; }
  bool isEnglishChecked() const { return m_units == model::UnitSystem::English; }
  bool isMetricChecked() const { return m_units == model::UnitSystem::Metric; }

  // Unit labels: lblLLLPT ("cfs"/"cms"), every element of lblL ("ft"/"m") and every
  // element of lblLPT ("ft/s"/"m/s").
  const std::string& dischargeUnit() const { return m_dischargeUnit; }
  const std::string& lengthUnit() const { return m_lengthUnit; }
  const std::string& velocityUnit() const { return m_velocityUnit; }

  // Returns the names of the value fields in display order: project data, output data,
  // the water surface profile (depths, then velocities), culvert data.
  static const std::vector<std::string>& valueFields();

  // Returns the caption that stands beside a value field ("Size" for lblBarrel, lblSpan and
  // lblRise); throws std::out_of_range for an unknown field.
  static const std::string& captionOf(std::string_view field);
  // The caption assistive technology hears with a value field: the caption, and for the
  // three parts of "Size" which part it is ("Size, barrels", "Size, span", "Size, rise").
  static std::string spokenCaptionOf(std::string_view field);
  // The group of the window a value field stands in ("Project Data", "Output Data", "Water
  // Surface Profile", "Culvert Data"), and the unit label after it in the current unit
  // system ("" where none stands); both throw std::out_of_range for an unknown field.
  static std::string groupOf(std::string_view field);
  std::string unitOf(std::string_view field) const;

 private:
  // The stored values the unit-dependent fields show (ft, ft/s, cfs).
  struct Shown {
    float DHW = 0;
    float ELEVIC = 0;
    float ELEVBC = 0;
    float DCRIT = 0;
    float DTW = 0;
    float VTW = 0;
    float jumpStation = 0;  // ft, InletStaEntered + STAJUMP
    float LENJUMP = 0;
    float DOUT = 0;
    float VOUT = 0;
    float DINLET = 0;
    float DUPPER = 0;
    float DLOWER = 0;
    float jumpEndDepth = 0;  // ft, YDEPTH at point NYW
    float VINLET = 0;
    float VUPPER = 0;
    float VLOWER = 0;
    float VOUTLET = 0;
    float Q = 0;
    float span = 0;  // ft, Span of a box, Diameter of a pipe
    float rise = 0;  // ft, Rise of a box, Diameter of a pipe
    bool hasJump = false;
    bool hasBreakControl = false;  // false for a single broken-back culvert (InletLen 0)
  };

  void showUnitTexts();
  void setText(std::string_view field, std::string text);
  void setEnabled(std::string_view field, bool enabled);

  std::vector<std::string> m_texts;
  std::vector<bool> m_enabled;
  Shown m_shown;
  bool m_isFilled = false;  // false until the first open()
  model::UnitSystem m_units = model::UnitSystem::English;
  std::string m_dischargeUnit;
  std::string m_lengthUnit;
  std::string m_velocityUnit;
};

}  // namespace zelk::form
