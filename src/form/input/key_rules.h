#pragma once

#include <string_view>

namespace zelk::form {

inline constexpr int kEnterKey = 13;
inline constexpr int kBackspaceKey = 8;

// The character filter of the number fields: accepts ".", "0" to "9", Enter (13) and
// Backspace (8) and returns 0; refuses every other code (signs, exponent letters, commas,
// blanks, letters, the copy, cut and paste control codes), replaces it by 0 and returns 1.
// The caller sounds the beep for a refused key.
int IntOk(int& keyCode);

// What a key press in a field leads to.
enum class KeyOutcome {
  Accept,           // the key goes into the field
  DropSilently,     // no effect, no beep
  DropWithBeep,     // no effect, the system beep sounds
  MoveToNextField,  // Enter: no character, the focus moves on as with Tab
};

// A key in a number field whose whole text is `fieldText`: a second point is dropped
// silently (even when the first lies in the selection the key would replace), a refused key
// beeps, Enter moves to the next field.
KeyOutcome numberFieldKey(int keyCode, std::string_view fieldText);

// A key in the project and station fields and the lists that move on with Enter.
KeyOutcome enterMovesOnKey(int keyCode);

// How a field or list of the input form treats its keys: the number filter
// (numberFieldKey), Enter moving on (enterMovesOnKey), or every key as typed (the date
// field, the channel material list).
enum class KeyHandling { NumberField, EnterMovesOn, AsTyped };
KeyHandling keyHandlingOf(std::string_view field);

}  // namespace zelk::form
