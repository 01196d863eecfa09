#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "form/session.h"
#include "gui/input/input_window.h"
#include "gui/platform/scripted_platform.h"

namespace zelk::gui {

inline const QColor kWhite(255, 255, 255);
inline const QColor kGrey(192, 192, 192);
inline const QColor kLightBlue(155, 200, 240);

// The input window over a fresh session, shown and active so that focus moves as for a
// user, with a scripted platform that records beeps and messages.
class InputWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  template <typename Widget = QWidget>
  Widget* control(const char* name) const {
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QLineEdit* field(const char* name) const { return control<QLineEdit>(name); }
  QComboBox* list(const char* name) const { return control<QComboBox>(name); }
  QRadioButton* option(const char* name) const { return control<QRadioButton>(name); }
  QLabel* label(const char* name) const { return control<QLabel>(name); }
  QAction* menuItem(const char* name) const { return control<QAction>(name); }

  static QColor background(const QWidget* widget) {
    return widget->palette().color(QPalette::Active, QPalette::Base);
  }

  // Focuses a field and types into it, replacing the text that focusing selected.
  void type(const char* name, const char* keys) {
    QLineEdit* edit = field(name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, keys);
  }

  // Chooses a list entry with the arrow keys, as a user would.
  void choose(const char* name, const QString& entry) {
    QComboBox* combo = list(name);
    const int target = combo->findText(entry);
    ASSERT_GE(target, 0) << entry.toStdString();
    combo->setFocus();
    while (combo->currentIndex() < target) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > target) QTest::keyClick(combo, Qt::Key_Up);
  }

  form::Session session{"12/15/2026"};
  ScriptedPlatform platform;
  InputWindow window{session, platform};
};

}  // namespace zelk::gui
