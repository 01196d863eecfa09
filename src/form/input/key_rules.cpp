#include "form/input/key_rules.h"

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
  int key = keyCode;
  if (IntOk(key) != 0) return KeyOutcome::DropWithBeep;
  if (key == kEnterKey) return KeyOutcome::MoveToNextField;
  return KeyOutcome::Accept;
}

KeyOutcome enterMovesOnKey(int keyCode) {
  return keyCode == kEnterKey ? KeyOutcome::MoveToNextField : KeyOutcome::Accept;
}

}  // namespace zelk::form
