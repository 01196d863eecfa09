#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/codes.h"
#include "model/project_record.h"

namespace zelk::form {

// The irregular channel window: one cross-section of up to 15 points, the Manning n of the
// two overbanks and the main channel, the slope, the subchannel option and the coordinate
// numbers of the two banks. Its fields take any text; the record is written only by
// "&Save and Exit".
class IrregularChannelForm {
 public:
  static constexpr int kRows = model::kMaxIrregularPoints;

  // Creates the window showing the record's values in the given unit system.
  IrregularChannelForm(const model::ProjectRecord& record, model::UnitSystem units);

  // Fields by name: txtSlope, txtNIRC, txtCOPT, txtLLP, txtRP, txtNleft, txtNmain,
  // txtNright, txtSTA1..txtSTA15, txtELEV1..txtELEV15. Throws std::out_of_range for an
  // unknown name.
  const std::string& text(std::string_view field) const;
  void setText(std::string_view field, std::string text);
  // Shows the station and elevation of coordinate row 1..15 in a picture format (the unit
  // switch), as the window's own showing: it is no edit of the user's.
  void showCoordinate(int row, float station, float elevation, const char* pattern);

  // Whether anything was typed or chosen in the window that "&Save and Exit" has not stored.
  bool hasUnsavedChanges() const;

  // The subchannel option chosen (1..4), 0 when none is.
  int option() const { return m_option; }
  // Chooses an option (1..4) and applies its visibility rule.
  void chooseOption(int option);

  // Whether a boundary or roughness field (txtLLP, txtRP, txtNleft, txtNmain, txtNright)
  // is shown with its caption.
  bool isShown(std::string_view field) const;
  // Whether coordinate row 1..15 is shown.
  bool isRowShown(int row) const { return m_rowShown.at(row - 1); }

  // Leaving the number of coordinates shows rows 4 to 14 up to that number and row 15 only
  // for 15.
  void leaveCoordinateCount();
  // "Click Here to Enter Cross Section Data": the messages about the number of coordinates.
  std::vector<std::string> checkCoordinateCount() const;

  // Column headings, "(ft)" or "(m)".
  std::string stationHeading() const;
  std::string elevationHeading() const;
  void setUnits(model::UnitSystem units) { m_units = units; }

  // "&Save and Exit": stores every field into the record. A coordinate whose text is still
  // the one the window showed stores the value it showed, so that a rounded display does not
  // move the ground. A field that is empty or not a number stores nothing and gives back the
  // message naming it; the window then stays open.
  std::optional<std::string> saveInto(model::ProjectRecord& record);

  // Caption of a field, as the window labels it.
  static std::string captionOf(std::string_view field);
  // What assistive technology calls a field: its caption, with the unit of a station or
  // elevation in the current unit system ("Station of coordinate 3 (ft)").
  std::string accessibleName(std::string_view field) const;

  static const std::vector<std::string>& fieldNames();

 private:
  std::size_t indexOf(std::string_view field) const;

  void showValue(std::string_view field, float value, std::string text);

  std::vector<std::string> m_texts;
  std::vector<std::string> m_shownTexts;  // every field as the window itself last showed it
  std::vector<float> m_shownValues;       // the record value behind a shown coordinate
  int m_option = 0;
  int m_shownOption = 0;
  std::array<bool, kRows> m_rowShown{};
  model::UnitSystem m_units;
};

inline constexpr const char* kTooFewCoordinatesMessage = "Number of Cross-Sections must be >= 3";
inline constexpr const char* kTooManyCoordinatesMessage = "Number of Cross-Sections must be <= 15";

}  // namespace zelk::form
