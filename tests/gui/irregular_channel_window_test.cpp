/*
 * Opens the irregular channel window with the button of the input window and checks which parts it
 * shows, what it refuses and when its values reach the session's record. Typed values stay in the
 * window until the exit button accepts them all together; the close control drops them. The
 * fixture builds on that of the input window, so both windows share one session and one scripted
 * platform, and messages from either land in the same log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "gui/input/irregular_channel_window.h"
#include "gui_fixture.h"

namespace zelk::gui {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class IrregularChannelWindowTest : public InputWindowTest {
 protected:
  void SetUp() override {
    InputWindowTest::SetUp();
    // Set before the window opens, because it fills its fields from the record at that moment.
    session.record.IrrSlope = 0.002f;
    QTest::mouseClick(control<QPushButton>("cmdIRRedit"), Qt::LeftButton);
    irregular = window.irregularChannelWindow();
    ASSERT_NE(irregular, nullptr);
    // A child window counts as active with its parent, so wait for the activation itself.
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == irregular; }));
  }

  // Clicks the round button of a subchannel option.
  void chooseOption(const char* name) {
    auto* button = part<QRadioButton>(name);
    // Clicks near the left edge, on the round mark itself: the centre of a wide button may lie
    // beyond its caption, where a click has no effect.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  }

  // Searches below the irregular window and takes a QString, since the row names are built from
  // numbers. Hidden widgets are found too.
  template <typename Widget = QWidget>
  Widget* part(const QString& name) const {
    auto* widget = irregular->findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
  }
  QLineEdit* edit(const QString& name) const { return part<QLineEdit>(name); }

  void enter(const char* name, const char* text) {
    QLineEdit* field = edit(name);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
  }

  // Types the number of coordinates and leaves the field.
  void enterCount(const char* count) {
    // The rows change when the focus leaves the count, so moving to the slope field is what
    // applies it.
    enter("txtNIRC", count);
    edit("txtSlope")->setFocus();
  }

  // Tells whether a row shows, and checks that its number, station and elevation agree. While the
  // window is closed every row counts as hidden.
  bool rowShown(int row) const {
    const bool number = part(QStringLiteral("lblCoord%1").arg(row))->isVisible();
    EXPECT_EQ(edit(QStringLiteral("txtSTA%1").arg(row))->isVisible(), number) << row;
    EXPECT_EQ(edit(QStringLiteral("txtELEV%1").arg(row))->isVisible(), number) << row;
    return number;
  }

  // Owned by the input window. Tests use it after closing and reopening, so they rely on the same
  // window object being kept.
  IrregularChannelWindow* irregular = nullptr;
};

TEST_F(IrregularChannelWindowTest, TheButtonChoosesTheIrregularOptionAndOpensTheWindowBeside) {
  EXPECT_TRUE(option("optTWirregular")->isChecked());
  EXPECT_FALSE(option("optTWdown")->isChecked());
  EXPECT_TRUE(irregular->isVisible());
  EXPECT_TRUE(irregular->isWindow());
  EXPECT_FALSE(irregular->isModal());
  EXPECT_EQ(irregular->windowTitle(), "Irregular TW Rating Curve");
  EXPECT_EQ(edit("txtSlope")->text(), "0.002");
  EXPECT_EQ(edit("txtSTA1")->text(), "0");
  EXPECT_FALSE(edit("txtCOPT")->isVisible());
  // Before a count is entered all 15 rows show.
  for (int row = 1; row <= 15; ++row) EXPECT_TRUE(rowShown(row)) << row;
  EXPECT_EQ(part<QLabel>("lblCoord15")->text(), "15");
}

// The window opens with the focus in its first field, the channel slope, whenever it opens.
TEST_F(IrregularChannelWindowTest, OpensWithTheFocusInItsFirstField) {
  EXPECT_EQ(QApplication::focusWidget(), edit("txtSlope"));
  // Moves the focus away from the slope, so that reopening has something to put back.
  edit("txtNIRC")->setFocus();
  QTest::mouseClick(part<QPushButton>("cmdExit"), Qt::LeftButton);
  ASSERT_FALSE(irregular->isVisible());
  QTest::mouseClick(control<QPushButton>("cmdIRRedit"), Qt::LeftButton);
  ASSERT_TRUE(irregular->isVisible());
  // The field that takes the focus as the window becomes active.
  EXPECT_EQ(irregular->focusWidget(), edit("txtSlope"));
}

TEST_F(IrregularChannelWindowTest, LeavingTheCountShowsTheRowsUpToIt) {
  enterCount("5");
  for (int row = 1; row <= 5; ++row) EXPECT_TRUE(rowShown(row)) << row;
  for (int row = 6; row <= 15; ++row) EXPECT_FALSE(rowShown(row)) << row;
  enterCount("15");
  for (int row = 1; row <= 15; ++row) EXPECT_TRUE(rowShown(row)) << row;
  // The window keeps its size whatever rows it shows.
  const QSize size = irregular->size();
  // The smallest count accepted hides twelve rows, the strongest test of the fixed size.
  enterCount("3");
  EXPECT_EQ(irregular->size(), size);
}

struct CountCase {
  const char* count;
  std::vector<std::string> messages;
};

class CoordinateCountTest : public IrregularChannelWindowTest,
                            public ::testing::WithParamInterface<CountCase> {};

// The count is checked at the click, and the window stays open whether it is accepted or refused.
// An empty list of messages requires silence.
TEST_P(CoordinateCountTest, TheCrossSectionButtonChecksTheCount) {
  enter("txtNIRC", GetParam().count);
  QTest::mouseClick(part<QPushButton>("Command1"), Qt::LeftButton);
  EXPECT_EQ(platform.messageTexts(), GetParam().messages);
  EXPECT_TRUE(irregular->isVisible());
}

// The values sit on both sides of each limit: 2 and 3, 15 and 16.
INSTANTIATE_TEST_SUITE_P(
    Counts, CoordinateCountTest,
    ::testing::Values(CountCase{"2", {"Number of Cross-Sections must be >= 3"}},
                      CountCase{"16", {"Number of Cross-Sections must be <= 15"}},
                      CountCase{"3", {}}, CountCase{"15", {}}),
    [](const auto& info) { return std::string("count") + info.param.count; });

TEST_F(IrregularChannelWindowTest, SubchannelOptionsShowTheirBoundariesAndRoughness) {
  struct Expected {
    const char* option;
    bool left, right, nLeft, nMain, nRight;
  };
  // A side's roughness shows exactly when its boundary does, and the main roughness shows for
  // every option.
  const Expected table[] = {{"Option1", true, false, true, true, false},
                            {"Option2", true, true, true, true, true},
                            {"Option3", false, true, false, true, true},
                            {"Option4", false, false, false, true, false}};
  for (const Expected& expected : table) {
    SCOPED_TRACE(expected.option);
    chooseOption(expected.option);
    EXPECT_TRUE(part<QRadioButton>(expected.option)->isChecked());
    EXPECT_EQ(edit("txtLLP")->isVisible(), expected.left);
    EXPECT_EQ(edit("txtRP")->isVisible(), expected.right);
    EXPECT_EQ(edit("txtNleft")->isVisible(), expected.nLeft);
    EXPECT_EQ(edit("txtNmain")->isVisible(), expected.nMain);
    EXPECT_EQ(edit("txtNright")->isVisible(), expected.nRight);
    // Each caption goes with its field.
    for (const char* name : {"LLP", "RP", "Nleft", "Nmain", "Nright"}) {
      EXPECT_EQ(part<QLabel>(QStringLiteral("lbl") + name)->isVisible(),
                edit(QStringLiteral("txt") + name)->isVisible())
          << name;
    }
  }
  EXPECT_EQ(irregular->findChildren<QRadioButton*>().size(), 4);
  int checked = 0;
  for (QRadioButton* button : irregular->findChildren<QRadioButton*>())
    checked += button->isChecked();
  // Each checked button adds 1, so the sum shows that the options exclude one another.
  EXPECT_EQ(checked, 1);
}

TEST_F(IrregularChannelWindowTest, SaveAndExitRefusesAFieldThatIsNotANumber) {
  // This field lets letters in, unlike the number fields of the input window, so the check falls
  // to the exit button.
  enter("txtSlope", "steep");
  enter("txtNIRC", "4");
  QTest::mouseClick(part<QPushButton>("cmdExit"), Qt::LeftButton);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_THAT(platform.messages[0].text, HasSubstr("Slope of Channel"));
  EXPECT_TRUE(irregular->isVisible());
  EXPECT_EQ(session.record.IrrSlope, 0.002f);
  // The count of 4 was valid but is not stored either: one refused field keeps the whole window
  // out of the record.
  EXPECT_EQ(session.record.IrrCount, 0);

  enter("txtSlope", "0.004");
  QTest::mouseClick(part<QPushButton>("cmdExit"), Qt::LeftButton);
  EXPECT_EQ(platform.messages.size(), 1u);
  EXPECT_FALSE(irregular->isVisible());
  EXPECT_EQ(session.record.IrrSlope, 0.004f);
  EXPECT_EQ(session.record.IrrCount, 4);
  // Option 1 is stored although no option was clicked.
  EXPECT_EQ(session.record.IrrOption, 1);
}

TEST_F(IrregularChannelWindowTest, TheCloseControlDiscardsTheChanges) {
  enter("txtSlope", "0.05");
  enterCount("4");
  irregular->close();
  EXPECT_FALSE(irregular->isVisible());
  // Closing also detaches the window's form from the session.
  EXPECT_FALSE(session.input.hasIrregularChannelForm());
  EXPECT_EQ(session.record.IrrSlope, 0.002f);

  // Opened again, it shows the record, every row and the irregular option still chosen.
  QTest::mouseClick(control<QPushButton>("cmdIRRedit"), Qt::LeftButton);
  EXPECT_TRUE(irregular->isVisible());
  EXPECT_EQ(edit("txtSlope")->text(), "0.002");
  // The discarded count of 4 had hidden this row; reopening brings it back.
  EXPECT_TRUE(rowShown(15));
  EXPECT_TRUE(option("optTWirregular")->isChecked());
}

TEST_F(IrregularChannelWindowTest, TheInputUnitSwitchRewritesTheOpenWindow) {
  // Typed but not saved, so the record still holds 0 for this station. The switch rewrites the
  // field from the record and the 10 is lost.
  enter("txtSTA2", "10");
  EXPECT_EQ(part<QLabel>("lblStationHeading")->text(), "Station (ft)");
  menuItem("mnuMetric")->trigger();
  EXPECT_EQ(part<QLabel>("lblStationHeading")->text(), "Station (m)");
  EXPECT_EQ(part<QLabel>("lblElevationHeading")->text(), "Elevation (m)");
  // The switch converts the record's coordinates, not the typed ones.
  EXPECT_EQ(edit("txtSTA2")->text(), "0.00");
  EXPECT_TRUE(irregular->isVisible());
}

}  // namespace
}  // namespace zelk::gui
