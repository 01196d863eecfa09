#pragma once

class QLineEdit;
class QString;

namespace zelk::gui {

// Puts a text in a field so that it never reads as another number: a field not being typed
// in shows the beginning of a text longer than itself (never its end: "30.480370641307"
// must not read ".480370641307"), and such a text is the field's tooltip in full. A text
// equal to the field's is left alone (it is the one being typed).
void showFieldText(QLineEdit& field, const QString& text);

// Once the user has left a field: its beginning again, and the tooltip for its text.
void showFieldBeginning(QLineEdit& field);

}  // namespace zelk::gui
