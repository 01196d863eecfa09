#pragma once

class QComboBox;
class QLabel;
class QString;

namespace zelk::gui {

// Gives assistive technology (a screen reader on the accessibility bus) ZELK's own view of
// the controls where Qt's falls short:
// - a text field reports the attributes of its whole text as one run (Qt reports runs of no
//   length, which a screen reader merges into a shorter range and so drops a value's last
//   character); edits made through the bus reach a field the user can edit as typed text,
//   and a disabled or read-only field takes none; leaving a field is not reported as
//   unselecting its text;
// - an option button is a radio button, and every action on it clicks it, so that the
//   option's rule runs;
// - a read-only text area (help, about) is read as usual but takes no edits over the bus;
// - a picture is a graphic with the name and description its window gives it, and a
//   preview's page is a document whose text can be read, line by line with the arrow keys.
// Called once the application exists.
void installAccessibility();

// Keeps a list's accessible name as its caption and current entry ("Inlet Type: Flared End
// Section"), and that of the caption label linked to it, so that both are heard; an entry
// chosen with the arrow keys is heard as it is chosen.
void nameWithCurrentEntry(QComboBox& list, const QString& caption, QLabel* label = nullptr);

}  // namespace zelk::gui
