/*
 * Works the input window through its own widgets with synthesized keys, clicks and menu triggers,
 * and checks the outcome in the widgets, in the session's form and record, and in the scripted
 * platform's log of beeps, messages and dialogs. The fixture gives each test a new session,
 * platform and window. Answers to messages and file dialogs are queued on the platform before the
 * action that asks for them. Widgets are looked up by object name, so renaming one breaks the
 * tests that use it. The last tests pass project files through a temporary folder, one of them
 * written by a second session.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "files/project_file.h"
#include "gui/input/input_window.h"
#include "gui_fixture.h"

namespace zelk::gui {
namespace {

using ::testing::ElementsAre;

// Checks the window before any input. One option of each group is already chosen, and the fields
// that belong only to the options not chosen start disabled, grey and empty.
TEST_F(InputWindowTest, StartsWithTheFormDefaults) {
  EXPECT_EQ(window.windowTitle(), "ZELK : UNTITLED");
  EXPECT_EQ(window.objectName(), "frmStart");
  EXPECT_EQ(window.palette().color(QPalette::Window), kGrey);
  EXPECT_TRUE(option("optBox")->isChecked());
  EXPECT_TRUE(option("optDouble")->isChecked());
  EXPECT_TRUE(option("optTWdown")->isChecked());
  EXPECT_FALSE(option("optCircle")->isChecked());
  EXPECT_EQ(field("txtBarrels")->text(), "1");
  EXPECT_EQ(field("txtBoxrough")->text(), "0.012");
  EXPECT_EQ(field("txtDate")->text(), "12/15/2026");
  EXPECT_EQ(list("cboBoxinlet")->currentText(), "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)");
  // Index -1 means that no shape is chosen yet, while the inlet and material lists start on an
  // entry.
  EXPECT_EQ(list("cboTWshape")->currentIndex(), -1);
  EXPECT_EQ(list("cboTWMaterial")->currentText(), "Minor stream, n = 0.035");
  for (const char* name : {"txtTWelev", "txtDiameter"}) {
    EXPECT_FALSE(field(name)->isEnabled()) << name;
    EXPECT_EQ(background(field(name)), kGrey) << name;
    EXPECT_EQ(field(name)->text(), "") << name;
  }
  EXPECT_FALSE(label("lblDiameter")->isEnabled());
  EXPECT_FALSE(label("lblPipematerial")->isEnabled());
  EXPECT_TRUE(label("lblSpan")->isEnabled());
  EXPECT_EQ(label("lblDesDischargeUnit")->text(), "cfs");
  // This caption starts without the two underscores that the first unit switch puts before it and
  // that stay after switching back.
  EXPECT_EQ(label("lblTWleftsideUnit")->text(), "H:1V");
  // The alignment also carries vertical flags, so the mask is needed before comparing the
  // horizontal part.
  EXPECT_EQ(field("txtSpan")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_TRUE(menuItem("mnuEnglish")->isChecked());
  EXPECT_FALSE(menuItem("mnuMetric")->isChecked());
  for (const char* name : {"cboTWshape", "cboPipematerial", "cboBoxinlet", "cboTWMaterial"}) {
    EXPECT_FALSE(list(name)->isEditable()) << name;
  }
}

// The key filter refuses in two ways: a character that no number field takes is dropped with a
// beep, a surplus decimal point without one. What passes reaches the session's form key by key and
// marks the project as changed, with no need to leave the field.
TEST_F(InputWindowTest, NumberFieldDropsRefusedKeysWithABeepAndASecondPointSilently) {
  QLineEdit* discharge = field("txtDesDischarge");
  discharge->setFocus();
  QTest::keyClicks(discharge, "12.5");
  EXPECT_EQ(platform.beeps, 0);
  EXPECT_EQ(session.input.text("txtDesDischarge"), "12.5");
  EXPECT_TRUE(session.input.fileChanged());

  QTest::keyClick(discharge, Qt::Key_Period);
  EXPECT_EQ(platform.beeps, 0) << "a second point is dropped silently";
  EXPECT_EQ(discharge->text(), "12.5");

  int beeps = 0;
  // Five keys, so the count runs from 1 to 5. Signs, the exponent letter and the space are among
  // them, so a number can be typed neither as negative nor as 1e3.
  for (const char key : std::string("-+e a")) {
    SCOPED_TRACE(std::string("key ") + key);
    QTest::keyClick(discharge, key);
    EXPECT_EQ(platform.beeps, ++beeps);
    EXPECT_EQ(discharge->text(), "12.5");
  }
  // The paste shortcut types a control code, which the filter refuses.
  QTest::keyClick(discharge, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(platform.beeps, ++beeps);
  EXPECT_EQ(discharge->text(), "12.5");

  // Backspace passes the filter although Ctrl+V, which also types a control code, does not. It
  // leaves "12.", which the form stores as it stands: a trailing point is allowed while typing.
  QTest::keyClick(discharge, Qt::Key_Backspace);
  EXPECT_EQ(discharge->text(), "12.");
  EXPECT_EQ(platform.beeps, beeps);
  EXPECT_EQ(session.input.text("txtDesDischarge"), "12.");
}

TEST_F(InputWindowTest, APointReplacingASelectionThatHoldsAPointIsDropped) {
  // Focusing selects the whole "0.012"; its point still counts.
  QLineEdit* roughness = field("txtBoxrough");
  roughness->setFocus();
  EXPECT_EQ(roughness->selectedText(), "0.012");
  QTest::keyClick(roughness, Qt::Key_Period);
  EXPECT_EQ(roughness->text(), "0.012");
  // The dropped point left the selection in place. The 0 therefore replaces all of "0.012", point
  // included, and the point typed after it is the first one again and is taken.
  QTest::keyClicks(roughness, "0.");
  EXPECT_EQ(roughness->text(), "0.");
  EXPECT_EQ(platform.beeps, 0);
}

// A click in a field that has the focus places the cursor; Ctrl+A then selects the whole
// text, as in any text field, without a beep, and typing replaces it.
TEST_F(InputWindowTest, SelectAllSelectsTheWholeTextOfANumberField) {
  QLineEdit* elevation = field("txtInletelev");
  type("txtInletelev", "499.7");
  // The field has had the focus since type(), so this click does not select the text as gaining
  // the focus does. It lands 4 pixels inside the right edge.
  QTest::mouseClick(elevation, Qt::LeftButton, {}, QPoint(elevation->width() - 4, 6));
  EXPECT_FALSE(elevation->hasSelectedText());
  // Ctrl+A has to get past the filter that beeps at Ctrl+V.
  QTest::keyClick(elevation, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(elevation->selectedText(), "499.7");
  EXPECT_EQ(platform.beeps, 0);
  QTest::keyClicks(elevation, "500");
  EXPECT_EQ(session.input.text("txtInletelev"), "500");
}

// A comma typed in a number field, or the number pad's decimal key whatever it types in the
// layout, enters the decimal point; a second one is dropped as a second point is.
TEST_F(InputWindowTest, ACommaTypedInANumberFieldEntersThePoint) {
  QLineEdit* discharge = field("txtDesDischarge");
  discharge->setFocus();
  QTest::keyClicks(discharge, "400,5");
  EXPECT_EQ(discharge->text(), "400.5");
  EXPECT_EQ(session.input.text("txtDesDischarge"), "400.5");
  QTest::keyClick(discharge, ',');
  EXPECT_EQ(discharge->text(), "400.5");
  EXPECT_EQ(platform.beeps, 0);

  QLineEdit* elevation = field("txtInletelev");
  elevation->setFocus();
  QTest::keyClicks(elevation, "499");
  // Both events are the keypad's decimal key, but the second one types U+066B, the Arabic decimal
  // separator, so the typed text alone cannot decide. The first gives "499.", the second is
  // dropped as a second point, and the 7 completes "499.7".
  for (const QString& separator : {QStringLiteral(","), QStringLiteral("\u066B")}) {
    QKeyEvent decimal(QEvent::KeyPress, Qt::Key_Comma, Qt::KeypadModifier, separator);
    QApplication::sendEvent(elevation, &decimal);
  }
  QTest::keyClicks(elevation, "7");
  EXPECT_EQ(session.input.text("txtInletelev"), "499.7");
}

// "Paste" from a number field's context menu (and Shift+Insert, the middle button) pastes what
// the field's rules take, a comma for the point, or says what it refuses and pastes nothing.
TEST_F(InputWindowTest, PastingIntoANumberFieldTakesWhatItsRulesTake) {
  QLineEdit* discharge = field("txtDesDischarge");
  discharge->setFocus();
  discharge->selectAll();
  // The checks follow each call without processing events, so this relies on the menu running its
  // own event loop inside sendEvent. The timer is started first because nothing after sendEvent
  // could reach the menu while it is open.
  const auto pasteFromMenu = [&] {
    QTimer::singleShot(0, [] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      for (QAction* action : menu->actions()) {
        // The object name identifies the action whatever its caption, which may be translated or
        // carry a shortcut.
        if (action->objectName() == QLatin1String("edit-paste")) action->trigger();
      }
      // Triggering an action from code does not close the menu; closing it ends its loop and lets
      // sendEvent return.
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4),
                            discharge->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(discharge, &event);
  };
  // The space before and the line end after the number are dropped and the comma becomes the
  // point, giving "400.5" with no message.
  QApplication::clipboard()->setText(" 400,5\r\n");
  pasteFromMenu();
  EXPECT_EQ(discharge->text(), "400.5");
  EXPECT_EQ(session.input.text("txtDesDischarge"), "400.5");
  EXPECT_TRUE(platform.messages.empty());

  discharge->selectAll();
  // Both "-" and "e" are refused, but the message names just the first. The selected "400.5" must
  // survive, so the text is checked before the selection is replaced.
  QApplication::clipboard()->setText("-3e5");
  pasteFromMenu();
  EXPECT_EQ(discharge->text(), "400.5");
  EXPECT_EQ(platform.messageTexts(),
            std::vector<std::string>{"Design Discharge takes digits and one decimal point: "
                                     "\"-3e5\" holds \"-\". Nothing was pasted."});

  discharge->selectAll();
  QApplication::clipboard()->setText("12");
  // Shift+Insert does paste, unlike Ctrl+V, and the selected text gives way to the clipboard's.
  QTest::keyClick(discharge, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(session.input.text("txtDesDischarge"), "12");
}

// A text field takes what a project file can hold (Windows-1252: accents, the euro sign,
// dashes) and refuses any other character at once, typed or pasted, saying which; the field
// and the form keep their text.
TEST_F(InputWindowTest, TextFieldsRefuseWhatAProjectFileCannotHold) {
  // Each character as a key of a keyboard layout that types it.
  const auto typeCharacters = [](QWidget* widget, const QString& text) {
    // The events are built by hand because QTest::keyClicks reduces characters to Latin-1, which
    // has no en dash, euro sign or L stroke.
    for (const QChar character : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
      QApplication::sendEvent(widget, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
      QApplication::sendEvent(widget, &release);
    }
  };
  QLineEdit* project = field("txtProject");
  project->setFocus();
  project->selectAll();
  // The literal is split before the 5 because a hex escape takes in every hex digit that follows
  // it.
  typeCharacters(project, QString::fromUtf8("Caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC"
                                            "5"));
  // The form holds one Windows-1252 byte for each character (E9, 96, 80), while the widget holds
  // Unicode. Comparing against UTF-8 here would fail.
  EXPECT_EQ(session.input.text("txtProject"),
            "Caf\xE9 \x96 \x80"
            "5");
  EXPECT_TRUE(platform.messages.empty());

  typeCharacters(project, QString::fromUtf8("\xC5\x81"));  // L stroke
  // Lets a message that was posted during the key event arrive before the log is read.
  QApplication::processEvents();
  EXPECT_EQ(project->text(), QString::fromUtf8("Caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC"
                                               "5"));
  // Messages are UTF-8, unlike the form's texts, so the L stroke takes two bytes here.
  const std::string refused =
      "Project cannot hold \"\xC5\x81\": a project file holds the characters of Windows-1252 "
      "(Western European) only.";
  EXPECT_EQ(platform.messageTexts(), std::vector<std::string>{refused});

  QLineEdit* station = field("txtStation");
  station->setFocus();
  station->selectAll();
  // Of these four characters the first and the last lie outside Windows-1252. The message names
  // the first, and the paste is refused as a whole: the two that would fit are not inserted
  // either.
  QApplication::clipboard()->setText(
      QString::fromUtf8("\xC5\x81\xC3\xB3"
                        "d\xC5\xBA"));
  station->paste();
  QApplication::processEvents();
  EXPECT_EQ(session.input.text("txtStation"), "");
  EXPECT_EQ(platform.messageTexts().back(),
            "Station or Location cannot hold \"\xC5\x81\": a project file holds the characters "
            "of Windows-1252 (Western European) only.");
  // The refusal in one field must leave the text of the other alone.
  EXPECT_EQ(session.input.text("txtProject"),
            "Caf\xE9 \x96 \x80"
            "5");
}

// The date field has no key filter, so letters and a dash pass without a beep. A typed date also
// does not count as a change to the project.
TEST_F(InputWindowTest, TypingInTheDateFieldTakesAnyKeyAndLeavesTheProjectUnchanged) {
  type("txtDate", "Mar-3");
  EXPECT_EQ(field("txtDate")->text(), "Mar-3");
  EXPECT_EQ(platform.beeps, 0);
  EXPECT_FALSE(session.input.fileChanged());
}

struct EnterCase {
  const char* from;
  const char* to;  // where the focus is after Enter
};

// Combines the window fixture with a parameter, so each pair of fields runs against a window of
// its own.
class EnterKeyTest : public InputWindowTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterKeyTest, EnterMovesToTheNextFieldLikeTabOrStays) {
  QWidget* from = control(GetParam().from);
  from->setFocus();
  // A disabled or hidden widget would not take the focus, and the check after Enter would then say
  // nothing about the key.
  ASSERT_TRUE(from->hasFocus());
  QTest::keyClick(from, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), control(GetParam().to));
  EXPECT_EQ(platform.beeps, 0);
  // The cast gives null for the lists, so only line edits are checked for a line break.
  if (auto* edit = qobject_cast<QLineEdit*>(from)) {
    EXPECT_EQ(edit->text().contains('\n'), false);
  }
}

// Each test is named after its start field, and googletest wants unique names, so a start field
// can appear once only. It must also be enabled under the form's defaults. Enter in the last
// elevation field goes on to the first picture button.
INSTANTIATE_TEST_SUITE_P(
    Fields, EnterKeyTest,
    ::testing::Values(EnterCase{"txtMinDischarge", "txtDesDischarge"},
                      EnterCase{"txtBarrels", "optTWconstant"},
                      EnterCase{"txtOutletelev", "Image1"}, EnterCase{"txtProject", "txtStation"},
                      EnterCase{"cboBoxinlet", "txtBoxrough"},
                      EnterCase{"cboTWshape", "txtTWleftside"},
                      // The date field and the channel material list keep the focus.
                      EnterCase{"txtDate", "txtDate"}, EnterCase{"cboTWMaterial", "cboTWMaterial"}),
    [](const auto& info) { return std::string(info.param.from); });

// The copy is made when the focus leaves the barrel roughness, not while typing: the outlet still
// shows 0.012 until Tab is pressed. It reaches the form as well as the widget.
TEST_F(InputWindowTest, LeavingTheBarrelRoughnessCopiesItIntoTheOutletRoughness) {
  type("txtBoxrough", "0.015");
  EXPECT_EQ(field("txtNOut")->text(), "0.012");
  QTest::keyClick(field("txtBoxrough"), Qt::Key_Tab);
  EXPECT_TRUE(field("txtNOut")->hasFocus());
  EXPECT_EQ(field("txtNOut")->text(), "0.015");
  EXPECT_EQ(session.input.text("txtNOut"), "0.015");
}

TEST_F(InputWindowTest, TheFocusedFieldTurnsLightBlueExceptTheOutletRoughness) {
  QLineEdit* span = field("txtSpan");
  QLineEdit* rise = field("txtRise");
  span->setFocus();
  EXPECT_EQ(background(span), kLightBlue);
  rise->setFocus();
  EXPECT_EQ(background(span), kWhite);
  EXPECT_EQ(background(rise), kLightBlue);
  // The outlet roughness stays white but still has its text selected on focus, so colour and
  // selection are separate effects. The field left behind turns white as usual.
  field("txtNOut")->setFocus();
  EXPECT_EQ(background(rise), kWhite);
  EXPECT_EQ(background(field("txtNOut")), kWhite);
  EXPECT_EQ(field("txtNOut")->selectedText(), "0.012");
}

TEST_F(InputWindowTest, BarrelOptionByRoundButtonOrByLabel) {
  // Gives the span a text, so that the circle option can be seen to clear it.
  type("txtSpan", "6");
  QTest::mouseClick(option("optCircle"), Qt::LeftButton);
  EXPECT_TRUE(option("optCircle")->isChecked());
  EXPECT_FALSE(option("optBox")->isChecked());
  EXPECT_FALSE(field("txtSpan")->isEnabled());
  EXPECT_EQ(field("txtSpan")->text(), "");
  EXPECT_EQ(background(field("txtSpan")), kGrey);
  EXPECT_FALSE(label("lblSpan")->isEnabled());
  EXPECT_FALSE(label("lblSpanUnit")->isEnabled());
  EXPECT_TRUE(field("txtDiameter")->isEnabled());
  EXPECT_EQ(background(field("txtDiameter")), kWhite);
  EXPECT_TRUE(label("lblDiameter")->isEnabled());
  EXPECT_TRUE(list("cboPipematerial")->isEnabled());
  // The round button leaves the inlet list empty until a material is chosen.
  EXPECT_EQ(list("cboBoxinlet")->count(), 0);

  // The label also chooses the concrete material, which fills the inlet list.
  QTest::mouseClick(label("lblCircle"), Qt::LeftButton);
  EXPECT_EQ(list("cboPipematerial")->currentText(), "Concrete");
  // Six inlets here against eight for the box below: each choice refills the list instead of
  // adding to it.
  EXPECT_EQ(list("cboBoxinlet")->count(), 6);
  EXPECT_EQ(list("cboBoxinlet")->currentText(), "Flared End Section");

  // The box label applies the box rule again even when the box is chosen.
  QTest::mouseClick(label("lblBox"), Qt::LeftButton);
  type("txtBoxrough", "0.02");
  // The box is already chosen, so clicking its round button changes nothing and 0.02 stays. The
  // label click that follows does run the rule, which puts 0.012 back.
  QTest::mouseClick(option("optBox"), Qt::LeftButton);
  EXPECT_EQ(field("txtBoxrough")->text(), "0.02");
  QTest::mouseClick(label("lblBox"), Qt::LeftButton);
  EXPECT_EQ(field("txtBoxrough")->text(), "0.012");
  EXPECT_TRUE(option("optBox")->isChecked());
  EXPECT_EQ(list("cboBoxinlet")->count(), 8);
}

// Qt by itself makes round buttons exclusive only among those with the same parent, so a group
// that reaches across the frame has to be arranged. The clicks go from inside to outside and back
// to check both directions.
TEST_F(InputWindowTest, TheThreeTailwaterOptionsFormOneGroup) {
  QTest::mouseClick(label("lblTWconstant"), Qt::LeftButton);
  EXPECT_TRUE(option("optTWconstant")->isChecked());
  EXPECT_FALSE(option("optTWdown")->isChecked());
  EXPECT_TRUE(field("txtTWelev")->isEnabled());
  EXPECT_EQ(background(field("txtTWelev")), kWhite);
  EXPECT_TRUE(label("lblTWelevUnit")->isEnabled());
  for (const char* name : {"txtTWleftside", "txtTWbottom", "txtTWrough"}) {
    EXPECT_FALSE(field(name)->isEnabled()) << name;
    EXPECT_EQ(field(name)->text(), "") << name;
  }
  EXPECT_FALSE(label("lblTWrough")->isEnabled());
  EXPECT_FALSE(list("cboTWshape")->isEnabled());
  EXPECT_FALSE(label("lblTWshape")->isEnabled());
  EXPECT_FALSE(list("cboTWMaterial")->isEnabled());

  // The irregular option stands outside the frame but deselects the other two.
  QTest::mouseClick(option("optTWirregular"), Qt::LeftButton);
  EXPECT_TRUE(option("optTWirregular")->isChecked());
  EXPECT_FALSE(option("optTWconstant")->isChecked());
  EXPECT_FALSE(option("optTWdown")->isChecked());
  // Leaving the constant option disables its elevation field again, whichever option takes over.
  EXPECT_FALSE(field("txtTWelev")->isEnabled());

  // Clicking a chosen round button again leaves it chosen.
  QTest::mouseClick(option("optTWirregular"), Qt::LeftButton);
  EXPECT_TRUE(option("optTWirregular")->isChecked());

  QTest::mouseClick(option("optTWdown"), Qt::LeftButton);
  EXPECT_TRUE(option("optTWdown")->isChecked());
  EXPECT_FALSE(option("optTWirregular")->isChecked());
  EXPECT_TRUE(list("cboTWshape")->isEnabled());
  EXPECT_TRUE(label("lblTWleftside")->isEnabled());
}

TEST_F(InputWindowTest, ProfileOptionsGreyTheUpperBreak) {
  // The typed 20 shows that the single option empties the field as well as disabling it; the
  // elevation beside it is empty from the start.
  type("txtUppersta", "20");
  QTest::mouseClick(label("lblSingle"), Qt::LeftButton);
  EXPECT_TRUE(option("optSingle")->isChecked());
  EXPECT_FALSE(option("optDouble")->isChecked());
  for (const char* name : {"txtUppersta", "txtUpperelev"}) {
    EXPECT_FALSE(field(name)->isEnabled()) << name;
    EXPECT_EQ(field(name)->text(), "") << name;
  }
  EXPECT_FALSE(label("lblUppersta")->isEnabled());
  EXPECT_FALSE(label("lblUpperelevUnit")->isEnabled());
  QTest::mouseClick(option("optDouble"), Qt::LeftButton);
  EXPECT_TRUE(field("txtUppersta")->isEnabled());
  EXPECT_TRUE(label("lblUppersta")->isEnabled());
}

TEST_F(InputWindowTest, ChoosingListEntriesRunsTheirRules) {
  type("txtTWbottom", "8");
  // The triangle disables the bottom width but keeps its text, and the colour comes from the
  // application's button role. The option rules above instead clear a field and paint it the fixed
  // grey.
  choose("cboTWshape", "Triangle");
  EXPECT_FALSE(field("txtTWbottom")->isEnabled());
  EXPECT_EQ(field("txtTWbottom")->text(), "8");
  EXPECT_EQ(background(field("txtTWbottom")),
            QApplication::palette().color(QPalette::Active, QPalette::Button));
  EXPECT_FALSE(label("lblTWbottom")->isEnabled());
  EXPECT_FALSE(label("lblTWbottomUnit")->isEnabled());
  EXPECT_TRUE(field("txtTWleftside")->isEnabled());

  choose("cboTWMaterial", "Grass, some weeds, n = 0.030");
  // The entry says 0.030 but the field shows "0.03": the value is written as a number, without the
  // trailing zero.
  EXPECT_EQ(field("txtTWrough")->text(), "0.03");

  QTest::mouseClick(option("optCircle"), Qt::LeftButton);
  choose("cboPipematerial", "Corr. Alum. Pipe");
  // One choice of material sets both roughness fields at once, with no need for the focus to leave
  // the barrel field.
  EXPECT_EQ(field("txtBoxrough")->text(), "0.031");
  EXPECT_EQ(field("txtNOut")->text(), "0.031");
  EXPECT_EQ(list("cboBoxinlet")->itemText(0), "Thin Edge Projecting");
  // The inlet chosen after a refill need not be the first entry: here the list begins with another
  // one.
  EXPECT_EQ(list("cboBoxinlet")->currentText(), "Flared End Section");
  choose("cboBoxinlet", "Mitered to Conform to Slope");
  // The inlet name is in the record as soon as it is chosen, without a call of assignVariables.
  EXPECT_EQ(session.record.InletName, "Mitered to Conform to Slope");
}

// 100 cfs is about 2.8317 cms and 6.5 ft is 1.9812 m, shown with three decimals as 2.832 and
// 1.981. Switching back gives "100.0" and "6.50", so the texts return reformatted, not as they
// were typed.
TEST_F(InputWindowTest, TheUnitSwitchConvertsFieldsAndLabels) {
  type("txtDesDischarge", "100");
  type("txtSpan", "6.5");
  menuItem("mnuMetric")->trigger();
  EXPECT_EQ(field("txtDesDischarge")->text(), "2.832");
  EXPECT_EQ(field("txtSpan")->text(), "1.981");
  // An empty field stays empty; it must not turn into a converted zero.
  EXPECT_EQ(field("txtMinDischarge")->text(), "");
  EXPECT_EQ(label("lblDesDischargeUnit")->text(), "cms");
  EXPECT_EQ(label("lblSpanUnit")->text(), "m");
  EXPECT_EQ(label("lblTWslopeUnit")->text(), "m/m");
  EXPECT_EQ(label("lblTWleftsideUnit")->text(), "__H:1V");
  EXPECT_TRUE(menuItem("mnuMetric")->isChecked());
  EXPECT_FALSE(menuItem("mnuEnglish")->isChecked());
  EXPECT_EQ(session.unitSystem, model::UnitSystem::Metric);

  menuItem("mnuEnglish")->trigger();
  EXPECT_EQ(field("txtDesDischarge")->text(), "100.0");
  EXPECT_EQ(field("txtSpan")->text(), "6.50");
  EXPECT_EQ(label("lblSpanUnit")->text(), "ft");
  EXPECT_EQ(label("lblTWleftsideUnit")->text(), "__H:1V");
  EXPECT_TRUE(menuItem("mnuEnglish")->isChecked());
  EXPECT_FALSE(menuItem("mnuMetric")->isChecked());
}

TEST_F(InputWindowTest, EveryControlHasAnAccessibleName) {
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    const bool control = qobject_cast<QLineEdit*>(widget) != nullptr ||
                         qobject_cast<QComboBox*>(widget) != nullptr ||
                         qobject_cast<QAbstractButton*>(widget) != nullptr;
    // isVisibleTo asks whether the widget would show if the window did, which leaves out hidden
    // controls and hidden inner parts of other widgets.
    if (control && widget->isVisibleTo(&window)) {
      EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->objectName().toStdString();
    }
  }
  // The name of a field includes its unit in brackets.
  EXPECT_EQ(field("txtTWelev")->accessibleName(), "Constant Tailwater Elevation (ft)");
  EXPECT_EQ(option("optTWdown")->accessibleName(), "Downstream Channel");
  EXPECT_EQ(control("Image1")->accessibleName(), "Press Button to Analyze Range of Discharges");
}

TEST_F(InputWindowTest, PictureButtonsAreReachedWithTabAndPressedWithSpace) {
  auto* range = control<QAbstractButton>("Image1");
  auto* design = control<QAbstractButton>("Image2");
  QSignalSpy rangePresses(range, &QAbstractButton::clicked);
  QSignalSpy designPresses(design, &QAbstractButton::clicked);
  field("txtOutletelev")->setFocus();
  QTest::keyClick(field("txtOutletelev"), Qt::Key_Tab);
  // Stops here if the tab order is wrong, since the Space below is sent straight to the button and
  // would press it anyway.
  ASSERT_TRUE(range->hasFocus());
  QTest::keyClick(range, Qt::Key_Space);
  EXPECT_EQ(rangePresses.count(), 1);
  QTest::keyClick(range, Qt::Key_Tab);
  ASSERT_TRUE(design->hasFocus());
  QTest::keyClick(design, Qt::Key_Space);
  EXPECT_EQ(designPresses.count(), 1);
  // The second Space must not have pressed the first button again.
  EXPECT_EQ(rangePresses.count(), 1);
}

// A project written by the form of another session, so that the file is one the program
// itself would save.
std::string writeSampleProject(const QTemporaryDir& folder) {
  // Sets only the fields that have no default; the options, lists, barrel count and roughness come
  // from the new form. assignVariables has to come before writing, because the file is written
  // from the record and not from the texts. The result is the path, valid as long as the caller
  // keeps the folder.
  form::Session other("1/2/2026");
  const std::pair<const char*, const char*> texts[] = {
      {"txtProject", "Mill Creek"}, {"txtMinDischarge", "50"}, {"txtDesDischarge", "100"},
      {"txtMaxDischarge", "200"},   {"txtSpan", "6"},          {"txtRise", "4"},
      {"txtInletsta", "0"},         {"txtInletelev", "100"},   {"txtUppersta", "10"},
      {"txtUpperelev", "99.5"},     {"txtLowersta", "60"},     {"txtLowerelev", "80"},
      {"txtOutletsta", "120"},      {"txtOutletelev", "79.5"}, {"txtTWleftside", "2"},
      {"txtTWrightside", "2"},      {"txtTWbottom", "10"},     {"txtTWslope", "0.01"}};
  for (const auto& [name, text] : texts) other.input.setText(name, text);
  // No value means that every field was accepted. An ASSERT would not compile here, as it returns
  // without a value.
  EXPECT_EQ(other.input.assignVariables(), std::nullopt);
  const std::string path = folder.filePath("Mill Creek.zlk").toStdString();
  files::writeProjectFile(path, other.record, model::UnitSystem::English);
  return path;
}

TEST_F(InputWindowTest, OpenShowsTheProjectAndItsPathAsTitle) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = writeSampleProject(folder);
  // Marks the project as changed, which is what makes Open ask about saving first.
  type("txtProject", "typed");
  // The typed change is not to be saved.
  platform.messageAnswers.push_back(MessageAnswer::No);
  platform.fileAnswers.push_back(path);
  menuItem("mnuOpen")->trigger();

  ASSERT_EQ(platform.fileDialogs.size(), 1u);
  EXPECT_EQ(platform.fileDialogs[0].kind, ScriptedPlatform::DialogKind::Open);
  // Descriptions and patterns alternate, separated by bars.
  EXPECT_EQ(platform.fileDialogs[0].request.filter, "ZELK Files(*.zlk)|*.zlk|All Files (*.*)|*.*");
  EXPECT_EQ(platform.fileDialogs[0].request.initialFilter, 0);
  EXPECT_THAT(platform.messageTexts(),
              ElementsAre("WISH TO SAVE : UNTITLED BEFORE OPENING OTHER FILE ?"));
  EXPECT_EQ(window.windowTitle(), QString::fromStdString(path));
  EXPECT_EQ(field("txtProject")->text(), "Mill Creek");
  EXPECT_EQ(field("txtDesDischarge")->text(), "100");
  EXPECT_EQ(field("txtUpperelev")->text(), "99.5");
  // Filling the fields from the file must not count as a change, or the next Open would ask about
  // saving again.
  EXPECT_FALSE(session.input.fileChanged());
  EXPECT_EQ(platform.busyPointerUses, 1);
  // Depth 0 means that the busy pointer was released after its one use.
  EXPECT_EQ(platform.busyPointerDepth, 0);
}

TEST_F(InputWindowTest, AFileThatCannotBeReadIsReportedAndChangesNothing) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath("broken.zlk");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The line holds the project name and nothing else, so reading fails at the second item.
  file.write("\"only a name\"\r\n");
  file.close();
  type("txtProject", "kept");
  // Each Open asks about the typed change first; it is not to be saved.
  const std::string question = "WISH TO SAVE : UNTITLED BEFORE OPENING OTHER FILE ?";
  // One answer for each message in turn: the save question, the failure, then the save question of
  // each of the two later attempts.
  platform.messageAnswers = {MessageAnswer::No, MessageAnswer::Ok, MessageAnswer::No,
                             MessageAnswer::No};

  platform.fileAnswers.push_back(path.toStdString());
  menuItem("mnuOpen")->trigger();
  const std::string failure =
      " Program Error: Input past end of file RadingTheFile \n\nthe file ends at line 1, "
      "before Station or Location (line 1, item 2 of a project file)";
  EXPECT_THAT(platform.messageTexts(), ElementsAre(question, failure));
  EXPECT_EQ(window.windowTitle(), "ZELK : UNTITLED");
  EXPECT_EQ(field("txtProject")->text(), "kept");

  // A cancelled dialog and a file that does not exist change nothing and say nothing more.
  menuItem("mnuOpen")->trigger();
  // The Open just before had no file answer queued and so counted as cancelled. The typed change
  // survives every failed attempt, which is why each one repeats the question.
  platform.fileAnswers.push_back(folder.filePath("missing.zlk").toStdString());
  menuItem("mnuOpen")->trigger();
  EXPECT_THAT(platform.messageTexts(), ElementsAre(question, failure, question, question));
  EXPECT_EQ(field("txtProject")->text(), "kept");
}

}  // namespace
}  // namespace zelk::gui
