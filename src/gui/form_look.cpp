#include "gui/form_look.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace zelk::gui {

namespace {

const QColor kFormGrey(192, 192, 192);
const QColor kGreyedText(120, 120, 120);
const QColor kClassicButtonFace(240, 240, 240);

// A colour dark text reads well on.
bool isLight(const QColor& colour) { return colour.lightness() >= 160; }

}  // namespace

QColor buttonFaceColour() {
  const QPalette desktop = QApplication::palette();
  const QColor face = desktop.color(QPalette::Active, QPalette::Button);
  const bool darkText = !isLight(desktop.color(QPalette::Active, QPalette::ButtonText));
  return isLight(face) && darkText ? face : kClassicButtonFace;
}

QPalette formPalette() {
  // Built from the two faces alone, so that every role is set: black text on the grey form,
  // on white fields and on the buttons.
  QPalette palette(buttonFaceColour(), kFormGrey);
  const QPalette desktop = QApplication::palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    // A selection keeps the desktop's colours, which are chosen as a pair.
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
      palette.setColor(group, role, desktop.color(group, role));
    }
    palette.setColor(group, QPalette::PlaceholderText, kGreyedText);
  }
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, kGreyedText);
  }
  return palette;
}

void applyFormLook(QWidget& window) {
  window.setPalette(formPalette());
  window.setAutoFillBackground(true);
}

}  // namespace zelk::gui
