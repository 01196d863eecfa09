#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelk::form {
class InputForm;
class IrregularChannelForm;
}  // namespace zelk::form

namespace zelk::scripting {

// The input form's rules as the input window applies them to a user's edits, for the Python
// and the JavaScript module: each edit that a user could not make is refused with a message
// (a plain text; each module raises it as its own kind of error), and nothing changes.

// Refuses typing `text` into a field (a project text, single-byte): a number field takes the
// digits and one point, as its keystroke filter does (the message names `pasteCall`, the
// module's way to put any text), and any field holds one line. Checks that the field exists
// and is enabled are the caller's (refusedEdit).
std::optional<std::string> refusedTyping(std::string_view field, std::string_view text,
                                         std::string_view pasteCall);

// Refuses an edit of a field or list that the options chosen disable.
std::optional<std::string> refusedEdit(const form::InputForm& input, const std::string& name);

// Focus in, the new text, focus out: the field's rules as typing or pasting applies them.
void putText(form::InputForm& input, const std::string& field, std::string text);

// Chooses an entry of a list by its text, with the list's rule; refuses a disabled list or a
// text that is not one of its entries.
std::optional<std::string> chooseListEntry(form::InputForm& input, const std::string& list,
                                           const std::string& entry);

// The option names of chooseOption: "pipe", "box", "single", "double", "constant", "channel",
// "irregular".
inline constexpr const char* kOptionNames[] = {"pipe",     "box",     "single",   "double",
                                               "constant", "channel", "irregular"};

// Chooses an option by its round button, or (`label`) by the caption beside it; refuses a
// name that is none.
std::optional<std::string> chooseOption(form::InputForm& input, const std::string& option,
                                        bool label);

// The options chosen, by the names above.
struct Choices {
  std::string tailwater;  // "constant", "channel" or "irregular"
  std::string barrel;     // "pipe" or "box"
  std::string profile;    // "single" or "double"
};
Choices choicesOf(const form::InputForm& input);

// The unit menu: "english" or "metric"; refuses another name.
std::optional<std::string> chooseUnits(form::InputForm& input, const std::string& units);
std::string unitsOf(const form::InputForm& input);

// Whether a user can reach a field of the irregular channel window: txtCOPT is never shown,
// the boundary and roughness fields follow the subchannel option, the coordinate rows the
// number of coordinates.
bool isReachable(const form::IrregularChannelForm& channel, const std::string& field);

// Types into a field of the irregular channel window, as a user does (leaving the number of
// coordinates shows its rows); refuses a field the window does not show.
std::optional<std::string> setIrregularText(form::IrregularChannelForm& channel,
                                            const std::string& field, std::string text);

}  // namespace zelk::scripting
