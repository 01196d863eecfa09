/*
 * Keeps the irregular channel window as texts, copied from a project record on construction and
 * written back by saveInto(). Three vectors run in parallel, indexed by a field's position in
 * fieldNames(): the current text, the text last shown by the program, and the number behind a
 * shown coordinate. Edits touch the current text alone, which lets the form detect unsaved changes
 * and return unedited coordinates at full precision. The chosen option and the coordinate count
 * decide which fields and rows are visible.
 */
#include "form/input/irregular_channel_form.h"

#include <algorithm>
#include <stdexcept>

#include "text/general_number.h"
#include "text/number_parse.h"
#include "text/picture_format.h"
#include "text/run_time_error.h"

namespace zelk::form {

namespace {

// The position of a name here is its index in the form's parallel vectors: the eight single fields
// take 0 to 7, txtSTA1 is 8, and txtELEV1 follows the last station.
std::vector<std::string> makeFieldNames() {
  std::vector<std::string> names{"txtSlope", "txtNIRC",  "txtCOPT",  "txtLLP",
                                 "txtRP",    "txtNleft", "txtNmain", "txtNright"};
  for (int row = 1; row <= IrregularChannelForm::kRows; ++row) {
    names.push_back("txtSTA" + std::to_string(row));
  }
  for (int row = 1; row <= IrregularChannelForm::kRows; ++row) {
    names.push_back("txtELEV" + std::to_string(row));
  }
  return names;
}

std::string integerText(std::int16_t value) { return std::to_string(value); }

}  // namespace

const std::vector<std::string>& IrregularChannelForm::fieldNames() {
  static const std::vector<std::string> names = makeFieldNames();
  return names;
}

std::size_t IrregularChannelForm::indexOf(std::string_view field) const {
  const auto& names = fieldNames();
  const auto found = std::find(names.begin(), names.end(), field);
  // Names are matched exactly, case included. Reading, setting or showing a field all pass through
  // here, so a wrong name throws before any text is changed.
  if (found == names.end())
    throw std::out_of_range("no irregular channel field " + std::string(field));
  return static_cast<std::size_t>(found - names.begin());
}

IrregularChannelForm::IrregularChannelForm(const model::ProjectRecord& record,
                                           model::UnitSystem units)
    : m_texts(fieldNames().size()),
      m_shownTexts(fieldNames().size()),
      m_shownValues(fieldNames().size()),
      m_units(units) {
  for (int row = 1; row <= kRows; ++row) {
    showValue("txtSTA" + std::to_string(row), record.IrrSta[row],
              text::fieldTextOfSingle(record.IrrSta[row]));
    showValue("txtELEV" + std::to_string(row), record.IrrElev[row],
              text::fieldTextOfSingle(record.IrrElev[row]));
  }
  // A stored option outside 1 to 4 is not taken over as a choice, although its number still
  // appears in txtCOPT below.
  if (record.IrrOption >= 1 && record.IrrOption <= 4) chooseOption(record.IrrOption);
  setText("txtSlope", text::fieldTextOfSingle(record.IrrSlope));
  setText("txtNIRC", integerText(record.IrrCount));
  setText("txtCOPT", integerText(record.IrrOption));
  setText("txtLLP", integerText(record.IrrLeftBank));
  setText("txtRP", integerText(record.IrrRightBank));
  setText("txtNleft", text::fieldTextOfSingle(record.IrrN[1]));
  setText("txtNmain", text::fieldTextOfSingle(record.IrrN[2]));
  setText("txtNright", text::fieldTextOfSingle(record.IrrN[3]));
  m_rowShown.fill(true);
  // The setText() calls above filled the current texts alone. Without this copy, and that of the
  // option after it, a newly opened window would already report unsaved changes.
  m_shownTexts = m_texts;
  m_shownOption = m_option;
}

// Updates text, snapshot and number together, so a value put in by the program does not count as
// an edit. The text is copied into the snapshot before it is moved away.
void IrregularChannelForm::showValue(std::string_view field, float value, std::string text) {
  const std::size_t index = indexOf(field);
  m_shownValues[index] = value;
  m_shownTexts[index] = text;
  m_texts[index] = std::move(text);
}

void IrregularChannelForm::showCoordinate(int row, float station, float elevation,
                                          const char* pattern) {
  showValue("txtSTA" + std::to_string(row), station, text::formatPicture(station, pattern));
  showValue("txtELEV" + std::to_string(row), elevation, text::formatPicture(elevation, pattern));
}

bool IrregularChannelForm::hasUnsavedChanges() const {
  // Texts are compared, not numbers: 1.50 typed over 1.5 is a change, while typing the original
  // text back is not.
  return m_texts != m_shownTexts || m_option != m_shownOption;
}

const std::string& IrregularChannelForm::text(std::string_view field) const {
  return m_texts[indexOf(field)];
}

void IrregularChannelForm::setText(std::string_view field, std::string text) {
  m_texts[indexOf(field)] = std::move(text);
}

void IrregularChannelForm::chooseOption(int option) {
  // Other numbers are ignored and the earlier choice stands. txtCOPT is not updated here;
  // saveInto() writes it.
  if (option >= 1 && option <= 4) m_option = option;
}

bool IrregularChannelForm::isShown(std::string_view field) const {
  // With no option chosen every field stays shown.
  if (m_option == 0) return true;
  if (field == "txtLLP" || field == "txtNleft") return model::usesLeftOverbank(m_option);
  if (field == "txtRP" || field == "txtNright") return model::usesRightOverbank(m_option);
  return true;
}

void IrregularChannelForm::leaveCoordinateCount() {
  const double count = text::leadingNumber(text("txtNIRC"));
  // Row numbers start at 1 but the flags at 0. A count of 6 shows rows 4 to 6 and hides 7 to 14;
  // rows 1 to 3 are not touched.
  for (int row = 4; row <= 14; ++row) m_rowShown[row - 1] = count >= row;
  // Row 15 appears at exactly 15 and disappears below it. A count above 15 leaves it as it was.
  if (count == 15) {
    m_rowShown[14] = true;
  } else if (count < 15) {
    m_rowShown[14] = false;
  }
}

std::vector<std::string> IrregularChannelForm::checkCoordinateCount() const {
  // Both limits are accepted, so 3 and 15 give an empty result, and at most one message is
  // returned. saveInto() does not call this check.
  const double count = text::leadingNumber(text("txtNIRC"));
  std::vector<std::string> messages;
  if (count < 3) messages.emplace_back(kTooFewCoordinatesMessage);
  if (count > 15) messages.emplace_back(kTooManyCoordinatesMessage);
  return messages;
}

std::string IrregularChannelForm::stationHeading() const {
  return m_units == model::UnitSystem::Metric ? "Station (m)" : "Station (ft)";
}

std::string IrregularChannelForm::elevationHeading() const {
  return m_units == model::UnitSystem::Metric ? "Elevation (m)" : "Elevation (ft)";
}

std::string IrregularChannelForm::accessibleName(std::string_view field) const {
  // The unit is added to coordinates alone, giving for example "Station of coordinate 4 (m)" in
  // metric.
  if (!field.starts_with("txtSTA") && !field.starts_with("txtELEV")) return captionOf(field);
  return captionOf(field) + (m_units == model::UnitSystem::Metric ? " (m)" : " (ft)");
}

std::string IrregularChannelForm::captionOf(std::string_view field) {
  if (field == "txtSlope") return "Slope of Channel (ft)/(ft)";
  if (field == "txtNIRC") return "Number of Cross-section Coordinates (Max = 15, Min = 3)";
  if (field == "txtLLP") return "Coordinate number of the left overbank boundary";
  if (field == "txtRP") return "Coordinate number of the right overbank boundary";
  if (field == "txtNleft") return "Manning's n value of the left overbank";
  if (field == "txtNmain") return "Manning's n value of the main channel";
  if (field == "txtNright") return "Manning's n value of the right overbank";
  if (field.starts_with("txtSTA")) {
    // The prefix txtSTA has six characters, so txtSTA12 leaves "12"; txtELEV below has seven.
    return "Station of coordinate " + std::string(field.substr(6));
  }
  if (field.starts_with("txtELEV")) {
    return "Elevation of coordinate " + std::string(field.substr(7));
  }
  return std::string(field);
}

std::optional<std::string> IrregularChannelForm::saveInto(model::ProjectRecord& record) {
  // Everything is converted first, so that a field that cannot be stored leaves the record
  // exactly as it was.
  model::ProjectRecord converted = record;
  // Holds the name of the field being converted, so the handler below can tell the user which one
  // failed. It must be set before each conversion.
  std::string field;
  try {
    field = "txtSlope";
    converted.IrrSlope = text::toSingle(text(field));
    field = "txtNIRC";
    converted.IrrCount = text::toInteger(text(field));
    // The option is taken from the chosen button state, not parsed from txtCOPT, whose text is
    // overwritten to match. With none chosen, option 1 is stored.
    setText("txtCOPT", "1");
    if (m_option != 0) setText("txtCOPT", std::to_string(m_option));
    converted.IrrOption = static_cast<std::int16_t>(m_option != 0 ? m_option : 1);
    field = "txtLLP";
    converted.IrrLeftBank = text::toInteger(text(field));
    field = "txtRP";
    converted.IrrRightBank = text::toInteger(text(field));
    field = "txtNleft";
    converted.IrrN[1] = text::toSingle(text(field));
    field = "txtNmain";
    converted.IrrN[2] = text::toSingle(text(field));
    field = "txtNright";
    converted.IrrN[3] = text::toSingle(text(field));
    // A coordinate still showing the program's text returns the number behind it. If 12.3456 is
    // shown as 12.35, leaving it alone stores 12.3456, while typing 12.4 stores 12.4. The lambda
    // reads the current name in field by reference.
    const auto coordinate = [&] {
      const std::size_t index = indexOf(field);
      return text(field) == m_shownTexts[index] ? m_shownValues[index]
                                                : text::toSingle(text(field));
    };
    for (int row = 1; row <= kRows; ++row) {
      field = "txtSTA" + std::to_string(row);
      converted.IrrSta[row] = coordinate();
    }
    for (int row = 1; row <= kRows; ++row) {
      field = "txtELEV" + std::to_string(row);
      converted.IrrElev[row] = coordinate();
    }
  } catch (const text::RunTimeError& error) {
    // A type mismatch means the text is no number at all; other run-time errors are reported with
    // their own description.
    if (error.number() == text::typeMismatch().number()) {
      return "\"" + captionOf(field) + "\" is empty or not a number. Nothing has been saved.";
    }
    return "\"" + captionOf(field) + "\" is out of range (" + error.description() +
           "). Nothing has been saved.";
  }
  // Reached only once every conversion has succeeded, so the record takes all the values together.
  record = converted;
  return std::nullopt;
}

}  // namespace zelk::form
