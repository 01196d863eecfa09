/*
 * Turns off Qt's automatic grouping, so siblings never uncheck one another.
 */
#include "gui/option_button.h"

namespace zelk::gui {

OptionButton::OptionButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
  setAutoExclusive(false);
}

}  // namespace zelk::gui
