#pragma once

class QColor;
class QPalette;
class QWidget;

namespace zelk::gui {

// The look of the input form and of the result windows: a light grey form with black text,
// white fields and value boxes, and captions greyed when disabled. Every colour of the
// palette is the form's own, so that no text of the desktop's theme (light text of a dark
// theme) lands on the form's light backgrounds.
QPalette formPalette();

// Gives a window the form's palette and fills its background with it.
void applyFormLook(QWidget& window);

// The face of a field disabled by the channel shape rule: the desktop's button face when it
// is light, else the light face of a classic button (the form's text is black).
QColor buttonFaceColour();

}  // namespace zelk::gui
