/*
 * Carries edits given as names and texts over to the input form and the irregular channel window,
 * and reads the chosen options back under the same names. A function that can refuse returns a
 * message, or nothing when the edit is accepted, and it decides before it changes the form.
 * Checking and writing an input field are separate steps: putText tests nothing itself, so a
 * caller runs refusedEdit and refusedTyping first where a user's limits should hold.
 */
#include "scripting/form_edits.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "form/input/input_form.h"
#include "form/input/irregular_channel_form.h"
#include "form/input/key_rules.h"

namespace zelk::scripting {

namespace {

bool contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Gives the field's name and its caption, so the message can be matched both to the script and to
// the window.
std::string disabledMessage(const std::string& name) {
  return name + " (\"" + form::InputForm::caption(name) + "\") is disabled by the options chosen";
}

}  // namespace

std::optional<std::string> refusedTyping(std::string_view field, std::string_view text,
                                         std::string_view pasteCall) {
  // The keys a user would press to type the text into the emptied field: a key the filter
  // drops would silently change the number, so the text is refused instead.
  if (form::keyHandlingOf(field) == form::KeyHandling::NumberField) {
    // A script's text is taken as it stands: a comma, which the window's field takes for the
    // point, is refused with the text a point would make.
    std::string typed;
    // Each key is judged against the text accepted so far, which is how a second decimal point can
    // be told from the first. The first key not accepted decides the message, and an empty text
    // passes because there is no key to judge.
    for (const char key : text) {
      // The cast keeps bytes above 127 from reaching the filter as negative numbers where char is
      // signed.
      const form::KeyOutcome outcome = form::numberFieldKey(static_cast<unsigned char>(key), typed);
      // Tested before the general refusal below, which would otherwise catch the comma too and
      // lose the suggested spelling: "1,5" is answered with "1.5".
      if (outcome == form::KeyOutcome::AcceptAsPoint) {
        std::string withPoint(text);
        std::replace(withPoint.begin(), withPoint.end(), ',', '.');
        return std::string(field) + " takes numbers with a decimal point: write \"" + withPoint +
               "\", not \"" + std::string(text) +
               "\" (a comma typed in the program's window enters " + "the point; " +
               std::string(pasteCall) + " puts any text)";
      }
      if (outcome != form::KeyOutcome::Accept) {
        return std::string(field) +
               " takes the digits 0 to 9 and one decimal point, as its keystroke filter does; " +
               std::string(pasteCall) + " puts any text";
      }
      typed += key;
    }
    return std::nullopt;
  }
  if (text.find_first_of("\r\n") != std::string_view::npos) {
    return std::string(field) + ": Enter moves to the next field; a field holds one line";
  }
  return std::nullopt;
}

// The name is looked up among the lists first, and any other name is taken as a field.
std::optional<std::string> refusedEdit(const form::InputForm& input, const std::string& name) {
  const bool enabled = contains(form::InputForm::listNames(), name) ? input.list(name).enabled
                                                                    : input.field(name).enabled;
  if (!enabled) return disabledMessage(name);
  return std::nullopt;
}

// The order matters: the text has to arrive between the two focus calls for the field's leaving
// rule to act on the new text rather than the old one.
void putText(form::InputForm& input, const std::string& field, std::string text) {
  input.focusIn(field);
  input.setText(field, std::move(text));
  input.focusOut(field);
}

std::optional<std::string> chooseListEntry(form::InputForm& input, const std::string& list,
                                           const std::string& entry) {
  const form::ListState& state = input.list(list);
  if (!state.enabled) return disabledMessage(list);
  // The entry must match exactly, including case and blanks. On a mismatch the message lists what
  // is offered, such as 'A', 'B', or says that the list is empty.
  if (!contains(state.entries, entry)) {
    std::string offered;
    for (const std::string& each : state.entries) {
      offered += (offered.empty() ? "'" : ", '") + each + "'";
    }
    return "'" + entry + "' is not an entry of " + list + ": " +
           (offered.empty() ? "the list is empty" : offered);
  }
  input.chooseEntry(list, entry);
  return std::nullopt;
}

// Names are compared exactly, so "Pipe" is refused. Each name leads to one form method, and the
// final branch returns its message without having called any of them.
std::optional<std::string> chooseOption(form::InputForm& input, const std::string& option,
                                        bool label) {
  const form::OptionClick how = label ? form::OptionClick::Label : form::OptionClick::Button;
  if (option == "pipe") {
    input.chooseCircularPipe(how);
  } else if (option == "box") {
    input.chooseConcreteBox(how);
  } else if (option == "single") {
    input.chooseSingleBrokenBack(how);
  } else if (option == "double") {
    input.chooseDoubleBrokenBack(how);
  } else if (option == "constant") {
    input.chooseConstantTailwater(how);
  } else if (option == "channel") {
    input.chooseDownstreamChannel(how);
  } else if (option == "irregular") {
    input.chooseIrregularChannel(how);
  } else {
    return "no option '" + option + "': pipe, box, single, double, constant, channel or irregular";
  }
  return std::nullopt;
}

// The values are given in the order of the members of Choices: tailwater, barrel, profile. All
// three are plain strings, so a changed order would compile and report the wrong option.
Choices choicesOf(const form::InputForm& input) {
  const form::TailwaterChoice tailwater = input.tailwater();
  return {tailwater == form::TailwaterChoice::Constant            ? "constant"
          : tailwater == form::TailwaterChoice::DownstreamChannel ? "channel"
                                                                  : "irregular",
          input.barrel() == form::BarrelChoice::CircularPipe ? "pipe" : "box",
          input.profile() == form::ProfileChoice::SingleBrokenBack ? "single" : "double"};
}

std::optional<std::string> chooseUnits(form::InputForm& input, const std::string& units) {
  if (units == "metric") {
    input.chooseMetric();
  } else if (units == "english") {
    input.chooseEnglish();
  } else {
    return "units are 'english' or 'metric', not '" + units + "'";
  }
  return std::nullopt;
}

std::string unitsOf(const form::InputForm& input) {
  return input.unitSystem() == model::UnitSystem::Metric ? "metric" : "english";
}

bool isReachable(const form::IrregularChannelForm& channel, const std::string& field) {
  if (field == "txtCOPT") return false;
  // "txtSTA12" and "txtELEV12" both ask whether row 12 is shown. A digit must follow the prefix; a
  // name without one drops through to the general question at the end. The length is tested first,
  // so the character after the prefix exists when it is read.
  for (const std::string prefix : {"txtSTA", "txtELEV"}) {
    if (field.starts_with(prefix) && field.size() > prefix.size() && field[prefix.size()] >= '0' &&
        field[prefix.size()] <= '9') {
      int row = 0;
      std::from_chars(field.data() + prefix.size(), field.data() + field.size(), row);
      return channel.isRowShown(row);
    }
  }
  return channel.isShown(field);
}

std::optional<std::string> setIrregularText(form::IrregularChannelForm& channel,
                                            const std::string& field, std::string text) {
  if (!isReachable(channel, field)) {
    return field + " is not shown by the irregular channel window (" +
           (field == "txtCOPT" ? std::string("choose the subchannel option instead")
                               : "the subchannel option or the number of coordinates hides it") +
           ")";
  }
  channel.setText(field, std::move(text));
  // Leaving the count is what brings the shown rows up to date. A script therefore sets txtNIRC
  // before the coordinates, since a row still hidden is refused by the check above.
  if (field == "txtNIRC") channel.leaveCoordinateCount();
  return std::nullopt;
}

}  // namespace zelk::scripting
