/*
 * Turns a bare failure description into a sentence that names the place and the value behind it.
 * For a file that could not be read, its bytes are read again to find the item where reading
 * stopped, and the kind of error picks the wording. For a failed run, the typed fields and the
 * record are checked in a fixed order, and the first cause found is returned. Both functions
 * return an empty text when they find nothing, and field names come from InputForm::describedName
 * so that messages and form agree.
 */
#include "form/failure_causes.h"

#include <cmath>

#include "files/project_file.h"
#include "form/input/input_form.h"
#include "model/codes.h"
#include "model/project_record.h"
#include "text/code_page.h"
#include "text/general_number.h"
#include "text/number_parse.h"
#include "text/run_time_error.h"

namespace zelk::form {

namespace {

// What an item of the project file is, as the input form names it.
std::string itemName(std::string_view item) {
  // Items that have a field on the form. Only the control's name is held here; the words come from
  // describedName, so a changed caption reaches these messages too.
  static const std::vector<std::pair<std::string_view, std::string_view>> fields{
      {"ProjectName", "txtProject"},
      {"StationText", "txtStation"},
      {"DateText", "txtDate"},
      {"MinDischarge", "txtMinDischarge"},
      {"DesDischarge", "txtDesDischarge"},
      {"MaxDischarge", "txtMaxDischarge"},
      {"Barrels", "txtBarrels"},
      {"TWElev", "txtTWelev"},
      {"TWLeftSide", "txtTWleftside"},
      {"TWRightSide", "txtTWrightside"},
      {"TWBottom", "txtTWbottom"},
      {"TWSlope", "txtTWslope"},
      {"TWRough", "txtTWrough"},
      {"Diameter", "txtDiameter"},
      {"Span", "txtSpan"},
      {"Rise", "txtRise"},
      {"InletName", "cboBoxinlet"},
      {"BarrelN", "txtBoxrough"},
      {"OutletN", "txtNOut"},
      {"InletSta", "txtInletsta"},
      {"InletElev", "txtInletelev"},
      {"UpperSta", "txtUppersta"},
      {"UpperElev", "txtUpperelev"},
      {"LowerSta", "txtLowersta"},
      {"LowerElev", "txtLowerelev"},
      {"OutletSta", "txtOutletsta"},
      {"OutletElev", "txtOutletelev"}};
  for (const auto& [name, field] : fields) {
    if (name == item) return InputForm::describedName(field);
  }
  // Items without a text field of their own on the input form, so their wording has to stand here.
  static const std::vector<std::pair<std::string_view, std::string_view>> others{
      {"TWShape", "Channel Shape code"},          {"TWDiameter", "Channel Diameter"},
      {"MaterialCode", "Culvert Material code"},  {"TWOption", "Tailwater option"},
      {"ShapeOption", "Culvert Shape option"},    {"ProfileType", "Profile option"},
      {"IrrSlope", "Irregular Channel Slope"},    {"IrrOption", "Irregular Channel subchannels"},
      {"IrrCount", "Number of Coordinates"},      {"IrrLeftBank", "Left Channel Boundary"},
      {"IrrRightBank", "Right Channel Boundary"}, {"IrrN1", "Left Overbank Roughness"},
      {"IrrN2", "Main Channel Roughness"},        {"IrrN3", "Right Overbank Roughness"}};
  for (const auto& [name, text] : others) {
    if (name == item) return std::string(text);
  }
  // The coordinates: IrrSta3, IrrElev3.
  if (item.starts_with("IrrSta")) return "Station of Coordinate " + std::string(item.substr(6));
  // The prefix is seven characters long, one more than "IrrSta", so "IrrElev12" gives "Elevation
  // of Coordinate 12".
  if (item.starts_with("IrrElev")) return "Elevation of Coordinate " + std::string(item.substr(7));
  return std::string(item);
}

// A project text (single-byte) as a cause quotes it, in UTF-8 as the program's messages are.
std::string quoted(const std::string& text) {
  // The cut is made on the single-byte text, before the conversion to UTF-8, so it cannot split a
  // character.
  constexpr std::size_t kShown = 40;
  return "\"" +
         text::utf8OfProjectText(text.size() > kShown ? text.substr(0, kShown) + "..." : text) +
         "\"";
}

std::string number(double value) { return text::fieldTextOfDouble(value); }

// The lines of a text: its line ends (CR LF, LF or CR), and a last line without one.
int linesIn(std::string_view bytes) {
  int lines = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // A CR directly before an LF is passed over and the LF counts for both. "a\r\nb" therefore has
    // one line end and an open last line: 2 lines.
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
      ++lines;
    }
  }
  const bool isEndOpen = !bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r';
  return lines + (isEndOpen ? 1 : 0);
}

// A text of spaces and tabs alone counts as empty too.
bool isEmpty(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

std::string readFailureCause(std::string_view bytes, const std::string& description) {
  // This description is the one InputForm::showRecord throws after the file was read without
  // error, so unreadableItem would have nothing to report; the inlet's place is looked up directly
  // instead. The two texts must stay the same.
  if (description == "Invalid inlet type") {
    const std::optional<files::ItemPlace> place = files::placeOfItem(bytes, "InletName");
    if (!place) return {};
    return "line " + std::to_string(place->line) + ", item " + std::to_string(place->position) +
           " (Inlet Type): " + quoted(place->text) +
           " is not an inlet type the list offers for that culvert";
  }
  const std::optional<files::UnreadableItem> unreadable = files::unreadableItem(bytes);
  if (!unreadable) return {};
  const std::string where = "line " + std::to_string(unreadable->line) + ", item " +
                            std::to_string(unreadable->position) + " (" +
                            itemName(unreadable->name) + ")";
  // Failures are told apart by their description, compared with that of a freshly made error of
  // each kind.
  const std::string failure = unreadable->error.description();
  if (failure == text::inputPastEndOfFile().description()) {
    // The missing item has no place in this file, so the message gives the place the format
    // assigns to it.
    const auto [line, position] = files::formatPlaceOfItem(unreadable->name);
    const std::string expected = itemName(unreadable->name) + " (line " + std::to_string(line) +
                                 ", item " + std::to_string(position) + " of a project file)";
    const int lines = linesIn(bytes);
    // Zero lines means zero bytes, since a text without any line end still counts as one line.
    if (lines == 0) return "the file is empty: it ends before " + expected;
    return "the file ends at line " + std::to_string(lines) + ", before " + expected;
  }
  if (failure == text::typeMismatch().description()) {
    return where + ": " + quoted(unreadable->text) + " is not a number";
  }
  if (failure == text::overflow().description()) {
    return where + ": " + quoted(unreadable->text) + " is out of range";
  }
  // Any other error: the place and the text found there are given without a reason.
  return where + ": " + quoted(unreadable->text);
}

std::string runFailureCause(const InputForm& input, const model::ProjectRecord& r,
                            const std::string& description) {
  // The fields as typed: the run may have stopped before it read them all into the record.
  const auto valueOf = [&](std::string_view field) -> std::optional<double> {
    // Both a text that is no number and one out of range come back as no value.
    try {
      return text::toDouble(input.text(field));
    } catch (const text::RunTimeError&) {
      return std::nullopt;
    }
  };
  // A field that is empty, not a number, or 0 (or below) where a run divides by it.
  const auto notPositive = [&](std::string_view field) -> std::string {
    const std::string name = InputForm::describedName(field);
    // Asked before the number is read, so that an empty field is called empty and not "not a
    // number".
    if (isEmpty(input.text(field))) return name + " is empty";
    const std::optional<double> value = valueOf(field);
    if (!value) return name + " is not a number: " + quoted(input.text(field));
    if (*value == 0) return name + " is 0";
    if (*value < 0) return name + " is " + input.text(field);
    return {};
  };
  // Only the fields of the chosen barrel are checked. The form empties those of the other one, and
  // they would be reported as empty although the run does not use them.
  const bool isPipe = input.barrel() == BarrelChoice::CircularPipe;
  std::vector<std::string_view> positive{"txtBarrels"};
  if (isPipe) {
    positive.push_back("txtDiameter");
  } else {
    positive.push_back("txtSpan");
    positive.push_back("txtRise");
  }
  positive.push_back("txtBoxrough");
  positive.push_back("txtNOut");
  const bool isChannel = input.tailwater() == TailwaterChoice::DownstreamChannel;
  if (isChannel) {
    positive.push_back("txtTWslope");
    positive.push_back("txtTWrough");
  }
  for (const std::string_view field : positive) {
    if (std::string cause = notPositive(field); !cause.empty()) return cause;
  }
  // A triangle has no bottom width, so it is left out of this check.
  if (isChannel && r.TWShape != model::code::kTriangle) {
    const double bottom = valueOf("txtTWbottom").value_or(0);
    const bool isRectangle = r.TWShape == model::code::kRectangle;
    const bool hasSides =
        valueOf("txtTWleftside").value_or(0) > 0 || valueOf("txtTWrightside").value_or(0) > 0;
    // A rectangle needs a bottom width whatever its side slopes say, since the form keeps their
    // texts while they are disabled. A trapezoid may have a bottom of 0 if one side slopes: bottom
    // 0 with a left side of 2 passes, bottom 0 with both sides 0 does not.
    if (bottom <= 0 && (isRectangle || !hasSides)) {
      return "the downstream channel has no width: its Channel Bottom Width is " + number(bottom) +
             (isRectangle ? "" : " and its sides are vertical");
    }
  }

  // The sections between the profile points.
  const bool isDouble = input.profile() == ProfileChoice::DoubleBrokenBack;
  // The first test keeps two unreadable stations from comparing equal, as two empty optionals do.
  // Numbers are compared, not texts, so "10" and "10.0" are one station.
  if (isDouble && valueOf("txtUppersta") && valueOf("txtUppersta") == valueOf("txtLowersta")) {
    return "the upper and lower breaks stand at one station: the steep section has no length";
  }
  if (valueOf("txtLowersta") && valueOf("txtLowersta") == valueOf("txtOutletsta")) {
    return "the lower break stands at the outlet's station: the outlet section has no length";
  }

  if (input.tailwater() == TailwaterChoice::IrregularChannel) {
    // From here on the record is asked, because the irregular channel's data are not in fields of
    // this form.
    if (r.IrrSlope <= 0) return "the irregular channel's slope is " + number(r.IrrSlope);
    // The parts count from 1, as IrrN does; the empty first entry keeps the indexes equal.
    static const char* kRoughness[] = {"", "left overbank", "main channel", "right overbank"};
    for (int part = 1; part <= 3; ++part) {
      // The main channel is always checked, an overbank only if the chosen option uses it.
      const bool isUsed = part == 2 || (part == 1 && model::usesLeftOverbank(r.IrrOption)) ||
                          (part == 3 && model::usesRightOverbank(r.IrrOption));
      if (isUsed && r.IrrN[part] <= 0) {
        return std::string("the irregular channel's ") + kRoughness[part] + " roughness is " +
               number(r.IrrN[part]);
      }
    }
    // Equal numbers fail as well: banks at coordinates 7 and 7 leave no channel between them.
    if (model::usesRightOverbank(r.IrrOption) && r.IrrLeftBank >= r.IrrRightBank) {
      return "the left bank (coordinate " + std::to_string(r.IrrLeftBank) +
             ") does not lie left of the right bank (coordinate " + std::to_string(r.IrrRightBank) +
             ")";
    }
    // Told by the failure's description and not by a value, so it comes after the causes that the
    // record itself shows.
    if (description == text::subscriptOutOfRange().description()) {
      return "the left bank (coordinate " + std::to_string(r.IrrLeftBank) +
             ") lies right of the water: no ground right of it is below the water surface";
    }
  }
  return {};
}

}  // namespace zelk::form
