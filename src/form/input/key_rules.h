#pragma once

#include <optional>
#include <string>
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
  AcceptAsPoint,    // the decimal point goes into the field in place of the key's character
  DropSilently,     // no effect, no beep
  DropWithBeep,     // no effect, the system beep sounds
  MoveToNextField,  // Enter: no character, the focus moves on as with Tab
};

// A key in a number field whose whole text is `fieldText`: a second point is dropped
// silently (even when the first lies in the selection the key would replace), a refused key
// beeps, Enter moves to the next field. A comma enters the decimal point (the literal filter
// would drop it with a beep, and 400,5 would become 4005 unseen): the decimal key of a
// keyboard's number pad types a comma in many layouts, and its caller passes any character
// that key types as a comma. The one-point rule holds for it as for a point.
KeyOutcome numberFieldKey(int keyCode, std::string_view fieldText);

// What pasting a text into a number field comes to: the text to put in place of the
// selection, or the character the field refuses (nothing is then pasted). Blanks, tabs and
// line ends around the text are left out (a spreadsheet's cell comes with them); a comma
// stands for the decimal point as a typed one does; the one-point rule counts the points of
// `outside`, the field's text that the paste leaves.
struct NumberPaste {
  std::string text;
  char refused = 0;            // 0: none refused
  bool isSecondPoint = false;  // the refused character is a point (or comma) beyond the first
};
NumberPaste numberFieldPaste(std::string_view pasted, std::string_view outside);
// The message of a refused paste, naming the field and the character: "Design Discharge takes
// digits and one decimal point: "4O0" holds "O". Nothing was pasted." (`pasted` a project
// text; the message UTF-8).
std::string refusedPasteMessage(std::string_view field, std::string_view pasted,
                                const NumberPaste& paste);

// The message of a text refused because it holds a character that a project file cannot hold
// (outside Windows-1252), naming the field and the character, in UTF-8: "Project cannot hold
// "Ł": a project file holds the characters of Windows-1252 (Western European) only."
std::string refusedTextMessage(std::string_view name, std::string_view character);
// The refusal of a text (UTF-8) typed or pasted into a text field of the input form, naming
// the field as its caption says it; nothing when a project file can hold all of it.
std::optional<std::string> refusedTextInput(std::string_view field, std::string_view utf8);

// A key in the project and station fields and the lists that move on with Enter.
KeyOutcome enterMovesOnKey(int keyCode);

// How a field or list of the input form treats its keys: the number filter
// (numberFieldKey), Enter moving on (enterMovesOnKey), or every key as typed (the date
// field, the channel material list).
enum class KeyHandling { NumberField, EnterMovesOn, AsTyped };
KeyHandling keyHandlingOf(std::string_view field);

}  // namespace zelk::form
