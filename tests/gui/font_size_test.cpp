// The windows in the font a user picks for reading: the desktop's DejaVu Sans at 10, 12 and
// 14 points on a 1280 x 1024 screen.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <string>

#include "gui/application_setup.h"
#include "program_windows.h"

namespace zelk::gui {
namespace {

// The program's font for a desktop font, for the life of the object.
class ScopedDesktopFont {
 public:
  // The old font is saved in the initializer list, before the body replaces it. Declare this
  // object ahead of the windows it should affect: locals are destroyed in reverse order, so the
  // windows go first and the font is restored last.
  explicit ScopedDesktopFont(const QFont& desktop) : m_saved(QApplication::font()) {
    QApplication::setFont(windowFont(desktop));
  }
  ~ScopedDesktopFont() { QApplication::setFont(m_saved); }
  // A copy would restore the saved font a second time, whenever it happened to be destroyed.
  ScopedDesktopFont(const ScopedDesktopFont&) = delete;
  ScopedDesktopFont& operator=(const ScopedDesktopFont&) = delete;

 private:
  QFont m_saved;
};

// Names a widget in a failure message by its window, class, object name and caption. The caption
// is filled in for labels alone; other widgets end in empty quotes.
std::string describe(const QWidget& widget) {
  return widget.window()->objectName().toStdString() + " / " +
         std::string(widget.metaObject()->className()) + " " + widget.objectName().toStdString() +
         " \"" +
         (qobject_cast<const QLabel*>(&widget)
              ? static_cast<const QLabel&>(widget).text().toStdString()
              : std::string()) +
         "\"";
}

// The form's type stays the form's at the usual desktop sizes; a larger desktop font is taken.
TEST(WindowFont, IsTheFormsUnlessTheDesktopsIsLarger) {
  struct Case {
    QFont desktop;
    QString family;
    int points;
  };
  // The cases sit on both sides of the switch: at 9 points the family is still Liberation Sans, at
  // 10 the desktop's family and size are taken. An 8 point desktop font gives 9, not 8.
  for (const Case& c : {Case{QFont("DejaVu Sans", 9), "Liberation Sans", 9},
                        Case{QFont("Sans Serif", 8), "Liberation Sans", 9},
                        Case{QFont("DejaVu Sans", 10), "DejaVu Sans", 10},
                        Case{QFont("Cantarell", 11), "Cantarell", 11},
                        Case{QFont("DejaVu Sans", 14), "DejaVu Sans", 14}}) {
    const QFont chosen = windowFont(c.desktop);
    EXPECT_EQ(chosen.family(), c.family) << c.desktop.toString().toStdString();
    EXPECT_EQ(chosen.pointSize(), c.points) << c.desktop.toString().toStdString();
  }
}

class DesktopFontSize : public ::testing::TestWithParam<int> {};

// Every window opens at the size its content needs where the screen has room for it, shows
// every caption and unit label whole, and every list its whole entry.
TEST_P(DesktopFontSize, WindowsShowTheirWholeContent) {
  const ScopedDesktopFont font(QFont(QStringLiteral("DejaVu Sans"), GetParam()));
  ProgramWindows program;
  program.openAll();
  program.windows.openSizing();
  // Pending show and layout events have to be handled before any geometry is read, or the sizes
  // below could be those from before the layout.
  QApplication::processEvents();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (QWidget* window : ProgramWindows::shownWindows()) {
    SCOPED_TRACE(window->objectName().toStdString());
    EXPECT_TRUE(screen.contains(window->frameGeometry()));
    const QSize natural = window->sizeHint();
    // A window that wants more than the screen in either direction has to scroll, so its scroll
    // bars are not checked.
    if (natural.width() <= screen.width() && natural.height() <= screen.height()) {
      for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        if (area->widget() == nullptr || area->objectName() == "qt_scrollarea") continue;
        // A visible bar fails the test only when the content is really wider than the viewport.
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible() &&
                     area->widget()->width() > area->viewport()->width())
            << describe(*area->widget());
        EXPECT_FALSE(area->verticalScrollBar()->isVisible() &&
                     area->widget()->height() > area->viewport()->height())
            << describe(*area->widget()) << " window " << window->height() << " high, its content "
            << area->widget()->height();
      }
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
      if (!label->isVisibleTo(window) || label->wordWrap() || label->text().isEmpty()) continue;
      // findChildren also returns subclasses of QLabel; comparing the exact class name leaves them
      // out.
      if (label->metaObject()->className() != QLatin1String("QLabel")) continue;
      QString shown = label->text();
      // With a buddy, the ampersand marks the shortcut key and is not drawn, so counting it would
      // overstate the width.
      if (label->buddy() != nullptr) shown.remove(QLatin1Char('&'));
      // A negative indent tells QLabel to work one out itself, so it counts as 0 here.
      const int needed = label->fontMetrics().horizontalAdvance(shown) + 2 * label->frameWidth() +
                         std::max(0, label->indent());
      // contentsRect leaves the frame out, so it is added back to match the needed width, with one
      // pixel of tolerance. For text 80 wide, a frame of 1 and no indent, 82 is needed and a
      // contents width of 79 just passes.
      EXPECT_GE(label->contentsRect().width() + 2 * label->frameWidth(), needed - 1)
          << describe(*label);
    }
    for (QComboBox* list : window->findChildren<QComboBox*>()) {
      if (!list->isVisibleTo(window)) continue;
      QStyleOptionComboBox option;
      option.initFrom(list);
      // The style gives the part of the box left for text, without the arrow.
      const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxEditField, list);
      // Each entry is measured, not just the current one, since any may be chosen later.
      for (int i = 0; i < list->count(); ++i) {
        EXPECT_LE(list->fontMetrics().horizontalAdvance(list->itemText(i)), field.width())
            << describe(*list) << " " << list->itemText(i).toStdString();
      }
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
      if (!button->isVisibleTo(window) || button->text().isEmpty()) continue;
      EXPECT_GE(button->contentsRect().width(),
                button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&'))))
          << describe(*button);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Points, DesktopFontSize, ::testing::Values(10, 12, 14),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Test names may hold only letters, digits and underscores, so 10
                           // points becomes DejaVuSans10.
                           return "DejaVuSans" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace zelk::gui
