/*
 * Decides what a key press does in the input form. keyHandlingOf picks the treatment for a field,
 * and numberFieldKey or enterMovesOnKey then judges the single key. Nothing is kept between calls,
 * so the field's current text has to come in with each key.
 */
#include "form/input/key_rules.h"

#include <algorithm>

#include "form/input/input_form.h"

namespace zelk::form {

int IntOk(int& keyCode) {
  const bool accepted = keyCode == '.' || (keyCode >= '0' && keyCode <= '9') ||
                        keyCode == kEnterKey || keyCode == kBackspaceKey;
  if (accepted) return 0;
  keyCode = 0;
  return 1;
}

KeyOutcome numberFieldKey(int keyCode, std::string_view fieldText) {
  if (keyCode == '.' && fieldText.find('.') != std::string_view::npos) {
    return KeyOutcome::DropSilently;
  }
  // The point test above has to come first, because IntOk accepts every point. IntOk also zeroes a
  // refused code, hence the separate variable.
  int key = keyCode;
  if (IntOk(key) != 0) return KeyOutcome::DropWithBeep;
  if (key == kEnterKey) return KeyOutcome::MoveToNextField;
  return KeyOutcome::Accept;
}

KeyOutcome enterMovesOnKey(int keyCode) {
  return keyCode == kEnterKey ? KeyOutcome::MoveToNextField : KeyOutcome::Accept;
}

KeyHandling keyHandlingOf(std::string_view field) {
  if (field == "txtProject" || field == "txtStation" || field == "cboBoxinlet" ||
      field == "cboPipematerial" || field == "cboTWshape") {
    return KeyHandling::EnterMovesOn;
  }
  // A name outside the form's field list falls through to AsTyped.
  const auto& fields = InputForm::fieldNames();
  const bool isField = std::find(fields.begin(), fields.end(), field) != fields.end();
  return isField && InputForm::isNumberField(field) ? KeyHandling::NumberField
                                                    : KeyHandling::AsTyped;
}

}  // namespace zelk::form
