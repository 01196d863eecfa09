/*
 * Decides what a typed key or a pasted text does in a field of the input form, and words the
 * messages for refused text. keyHandlingOf picks the way a field treats its keys, and
 * numberFieldKey or enterMovesOnKey then judges the single key. A paste is judged as a whole by
 * numberFieldPaste, which repeats the digit, comma and one-point rules of typing. Nothing here
 * keeps state, so the caller passes in the field's text and acts on the outcome.
 */
#include "form/input/key_rules.h"

#include <algorithm>

#include "form/input/input_form.h"
#include "text/code_page.h"

namespace zelk::form {

int IntOk(int& keyCode) {
  const bool accepted = keyCode == '.' || (keyCode >= '0' && keyCode <= '9') ||
                        keyCode == kEnterKey || keyCode == kBackspaceKey;
  if (accepted) return 0;
  keyCode = 0;
  return 1;
}

KeyOutcome numberFieldKey(int keyCode, std::string_view fieldText) {
  const bool isPoint = keyCode == '.' || keyCode == ',';
  // Comes before IntOk, which accepts a point without knowing the field's text. With "12.5" in the
  // field, "." and "," both end here.
  if (isPoint && fieldText.find('.') != std::string_view::npos) return KeyOutcome::DropSilently;
  if (keyCode == ',') return KeyOutcome::AcceptAsPoint;
  int key = keyCode;
  if (IntOk(key) != 0) return KeyOutcome::DropWithBeep;
  if (key == kEnterKey) return KeyOutcome::MoveToNextField;
  return KeyOutcome::Accept;
}

NumberPaste numberFieldPaste(std::string_view pasted, std::string_view outside) {
  const auto isAround = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!pasted.empty() && isAround(pasted.front())) pasted.remove_prefix(1);
  while (!pasted.empty() && isAround(pasted.back())) pasted.remove_suffix(1);
  NumberPaste paste;
  // Pasting "1,5" over the whole field gives "1.5". With "2." left outside the selection, the same
  // comma is refused as a second point.
  bool hasPoint = outside.find('.') != std::string_view::npos;
  for (const char c : pasted) {
    if (c >= '0' && c <= '9') {
      paste.text += c;
    } else if ((c == '.' || c == ',') && !hasPoint) {
      paste.text += '.';
      hasPoint = true;
    } else {
      paste.refused = c;
      paste.isSecondPoint = c == '.' || c == ',';
      // Drops the digits gathered so far, so that a refusal never carries half a number.
      paste.text.clear();
      return paste;
    }
  }
  return paste;
}

std::string refusedPasteMessage(std::string_view field, std::string_view pasted,
                                const NumberPaste& paste) {
  // Counted in project-text bytes before the conversion, so the cut cannot split a UTF-8 sequence.
  constexpr std::size_t kShown = 40;
  const std::string shown = text::utf8OfProjectText(
      pasted.size() > kShown ? std::string(pasted.substr(0, kShown)) + "..." : std::string(pasted));
  const std::string name = InputForm::describedName(field);
  if (paste.isSecondPoint) {
    return name + " takes one decimal point: \"" + shown + "\" holds another. Nothing was pasted.";
  }
  const std::string character =
      paste.refused == '\t'
          ? "a tab"
          : "\"" + text::utf8OfProjectText(std::string_view(&paste.refused, 1)) + "\"";
  return name + " takes digits and one decimal point: \"" + shown + "\" holds " + character +
         ". Nothing was pasted.";
}

std::string refusedTextMessage(std::string_view name, std::string_view character) {
  return std::string(name) + " cannot hold \"" + std::string(character) +
         "\": a project file holds the characters of Windows-1252 (Western European) only.";
}

std::optional<std::string> refusedTextInput(std::string_view field, std::string_view utf8) {
  const std::optional<std::string> beyond = text::firstCharacterBeyondProjectText(utf8);
  if (!beyond) return std::nullopt;
  return refusedTextMessage(InputForm::describedName(field), *beyond);
}

KeyOutcome enterMovesOnKey(int keyCode) {
  return keyCode == kEnterKey ? KeyOutcome::MoveToNextField : KeyOutcome::Accept;
}

KeyHandling keyHandlingOf(std::string_view field) {
  if (field == "txtProject" || field == "txtStation" || field == "cboBoxinlet" ||
      field == "cboPipematerial" || field == "cboTWshape") {
    return KeyHandling::EnterMovesOn;
  }
  const auto& fields = InputForm::fieldNames();
  // isNumberField is asked only about names the form knows; an unknown name falls through to
  // AsTyped.
  const bool isField = std::find(fields.begin(), fields.end(), field) != fields.end();
  return isField && InputForm::isNumberField(field) ? KeyHandling::NumberField
                                                    : KeyHandling::AsTyped;
}

}  // namespace zelk::form
