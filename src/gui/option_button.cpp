#include "gui/option_button.h"

#include <QPalette>

namespace zelk::gui {

OptionButton::OptionButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
  setAutoExclusive(false);
  // The round button is a light circle with a dark mark under any theme, as on the form:
  // a dark theme's faces would leave an option that is not chosen dark on dark. Its caption
  // keeps the window's text colour.
  QPalette circle;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    circle.setColor(group, QPalette::Base, Qt::white);
    circle.setColor(group, QPalette::Text, Qt::black);
  }
  setPalette(circle);
}

}  // namespace zelk::gui
