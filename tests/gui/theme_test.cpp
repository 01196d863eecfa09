#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <string>

#include "program_windows.h"

namespace zelk::gui {
namespace {

// The contrast ratio of two colours as the web's accessibility guidelines define it (1 to 21).
double contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& colour) {
    const auto channel = [](double value) {
      return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
  };
  const double lighter = std::max(luminance(a), luminance(b));
  const double darker = std::min(luminance(a), luminance(b));
  return (lighter + 0.05) / (darker + 0.05);
}

// The colour a widget's text is drawn in, and the colour under it: a field's, list's or
// button's own face, or else the nearest background filled by the widget or a parent.
struct TextOnBackground {
  QColor text;
  QColor background;
};

TextOnBackground colours(const QWidget& widget) {
  const QPalette::ColorGroup group = widget.isEnabled() ? QPalette::Active : QPalette::Disabled;
  const QPalette& palette = widget.palette();
  if (qobject_cast<const QLineEdit*>(&widget) ||
      qobject_cast<const QAbstractScrollArea*>(&widget)) {
    return {palette.color(group, QPalette::Text), palette.color(group, QPalette::Base)};
  }
  if (qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QPushButton*>(&widget)) {
    return {palette.color(group, QPalette::ButtonText), palette.color(group, QPalette::Button)};
  }
  const QWidget* filled = &widget;
  while (!filled->isWindow() && !filled->autoFillBackground()) filled = filled->parentWidget();
  return {palette.color(group, widget.foregroundRole()),
          filled->palette().color(group, filled->backgroundRole())};
}

std::string describe(const QWidget& widget) {
  return widget.window()->objectName().toStdString() + " / " +
         std::string(widget.metaObject()->className()) + " " + widget.objectName().toStdString();
}

struct DarkPalette {
  const char* name;
  QPalette (*palette)();
};

class DarkTheme : public ::testing::TestWithParam<DarkPalette> {};

// Under a dark desktop theme every text of every window stands out from its background: a
// window that keeps the form's light colours keeps its dark text with them.
TEST_P(DarkTheme, EveryTextOfEveryWindowIsReadable) {
  const ScopedDesktopPalette dark(GetParam().palette());
  ProgramWindows program;
  program.openAll();
  const std::vector<QWidget*> windows = ProgramWindows::shownWindows();
  ASSERT_GE(windows.size(), 10u);
  int checked = 0;
  for (QWidget* window : windows) {
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.push_back(window);
    for (const QWidget* widget : widgets) {
      const bool showsText =
          qobject_cast<const QLabel*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
          qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
          qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QMenuBar*>(widget) ||
          qobject_cast<const QAbstractScrollArea*>(widget);
      if (!showsText || !widget->isVisibleTo(window)) continue;
      const auto [text, background] = colours(*widget);
      // Greyed captions keep the form's grey text, fainter by design than enabled text.
      const double least = widget->isEnabled() ? 4.5 : 2.0;
      EXPECT_GE(contrast(text, background), least)
          << describe(*widget) << ": " << text.name().toStdString() << " on "
          << background.name().toStdString();
      ++checked;
    }
  }
  EXPECT_GT(checked, 300);
}

// The round buttons of the options are a light circle with a dark mark on every window, the
// irregular channel window's on the theme's dark face included: an option not chosen is not
// dark on dark.
TEST_P(DarkTheme, OptionCirclesStandOutFromTheirWindow) {
  const ScopedDesktopPalette dark(GetParam().palette());
  ProgramWindows program;
  program.openAll();
  int circles = 0;
  for (QWidget* window : ProgramWindows::shownWindows()) {
    for (const QRadioButton* option : window->findChildren<QRadioButton*>()) {
      if (!option->isVisibleTo(window)) continue;
      const QPalette& palette = option->palette();
      const QColor fill = palette.color(QPalette::Active, QPalette::Base);
      const QColor mark = palette.color(QPalette::Active, QPalette::Text);
      const QWidget* filled = option;
      while (!filled->isWindow() && !filled->autoFillBackground()) filled = filled->parentWidget();
      const QColor face = filled->palette().color(QPalette::Active, filled->backgroundRole());
      EXPECT_GE(contrast(mark, fill), 4.5) << describe(*option);
      // Light on the theme's dark faces; on the form's light grey its dark outline shows it.
      if (face.lightness() < 128) {
        EXPECT_GE(contrast(fill, face), 3.0) << describe(*option);
      }
      ++circles;
    }
  }
  EXPECT_GE(circles, 11);
}

INSTANTIATE_TEST_SUITE_P(Palettes, DarkTheme,
                         ::testing::Values(DarkPalette{"AdwaitaDark", &darkDesktopPalette},
                                           DarkPalette{"FusionDark", &fusionDarkPalette}),
                         [](const ::testing::TestParamInfo<DarkPalette>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace zelk::gui
