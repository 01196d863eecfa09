/*
 * Runs the program's windows together and checks what a user would see: values in the analysis
 * window and the rating table, messages, focus, units, and which window is in front. A test opens
 * a sample through the input window, types into fields, starts a design or range run with a
 * picture button, and reads the result windows back through the registry. The windows share one
 * session, so units, run kind and results set in one window affect the others. Answers to message
 * boxes and file dialogs must be queued on the scripted platform before the action that asks for
 * them. The last group works on copies in a temporary folder, because it saves projects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <string>
#include <vector>

#include "app/window_registry.h"
#include "form/session.h"
#include "gui/input/input_window.h"
#include "gui/platform/scripted_platform.h"
#include "gui/results/analysis_window.h"
#include "gui/results/profile_window.h"
#include "gui/results/rating_curve_window.h"
#include "gui/results/rating_table_window.h"
#include "support/scoped_locale.h"

namespace zelk::gui {
namespace {

using ::testing::ElementsAre;

// Ends in a slash, so a bare file name can be appended to it.
const std::string kSamples = std::string(ZELK_SOURCE_DIR) + "/samples/";

// The program's windows over a fresh session, as main() sets them up, with a scripted
// platform and a quit that is only counted.
class ResultWindowsTest : public ::testing::Test {
 protected:
  // Several tests check the focused control, and Qt gives a widget the focus only in the active
  // window. The wait makes sure of that before a test types or clicks.
  void SetUp() override {
    windows.openInput();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&input()));
  }

  InputWindow& input() { return windows.input(); }
  // Null until a run has first opened the window, as the failed checks further down rely on;
  // isShown() accepts that null. The input window is returned by reference because SetUp has
  // already opened it.
  AnalysisWindow* analysis() const { return windows.analysisWindow(); }
  RatingTableWindow* table() const { return windows.tableWindow(); }

  // Searches the whole tree below the window and returns the first match, so for a name shared by
  // several widgets, such as the unit label "lblL", it gives only one of them. The name must exist
  // in the window given, because the callers use the result directly.
  template <typename Widget = QWidget>
  static Widget* control(const QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // The window matters as much as the name: "Image2" starts the design run on the input window but
  // opens the profile plot on the analysis window. A click on a disabled button has no effect,
  // which the tailwater curve test uses.
  static void press(const QWidget& window, const char* button) {
    QTest::mouseClick(control<QAbstractButton>(window, button), Qt::LeftButton);
  }
  static void choose(const QWidget& window, const char* menuItem) {
    // Triggers the action without opening its menu, so no popup takes the focus from the window
    // under test.
    control<QAction>(window, menuItem)->trigger();
  }

  void openSample(const char* name) { input().openProjectFile(kSamples + name); }
  void runDesign() { press(input(), "Image2"); }
  void runRange() { press(input(), "Image1"); }

  // Types into an input field as a user would, replacing its text.
  void type(const char* field, const char* keys) {
    // The keys go through the field's own key handling, so its filter and change tracking act as
    // they do for a user; setText would pass by the keystrokes. With the old text selected, the
    // first key replaces it.
    auto* edit = control<QLineEdit>(input(), field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, keys);
  }

  // Reads the text as displayed, after rounding and unit conversion. The analysis window must have
  // been opened before.
  QString shown(const char* field) const { return analysis()->valueField(field)->text(); }
  QString cell(const char* cellArray, int row) const {
    return table()->cell(cellArray, row)->text();
  }
  // A window that was never created counts as not shown, so a test can ask before the first run.
  static bool isShown(const QWidget* window) { return window != nullptr && window->isVisible(); }
  // Whether a window has come to the front (activation takes a moment on any platform).
  static bool isActive(QWidget* window) {
    // Waits up to 1000 ms for the activation, so it is meant for windows expected in front; a
    // false answer costs the full wait.
    return window != nullptr && QTest::qWaitForWindowActive(window, 1000);
  }

  ScriptedPlatform platform;
  form::Session session{"12/15/2026"};
  int quits = 0;
  // Built from the session and the platform, so it stands after them and is destroyed before them.
  // The last argument only counts, which lets a test see that the program would have ended while
  // the test itself goes on.
  app::WindowRegistry windows{session, platform, QString(), [this] { ++quits; }};
};

// A German engineer types the design discharge with a decimal comma: the field takes the
// point, and the design run analyses 400.5 cfs, in a decimal-comma locale as in any other.
TEST_F(ResultWindowsTest, ADischargeTypedWithADecimalCommaIsAnalysedAsTyped) {
  // Stays in force to the end of the test, so opening, typing, analysing and showing all take
  // place under the comma locale.
  const test::ScopedLocale german("de_DE.UTF-8");
  openSample("sample1.zlk");
  type("txtDesDischarge", "400,5");
  runDesign();
  ASSERT_TRUE(isShown(analysis()));
  EXPECT_EQ(shown("lblDischarge"), "400.5");
  // 400.5 has an exact binary form, so the float can be compared for equality.
  EXPECT_EQ(session.record.DesDischarge, 400.5f);
  EXPECT_EQ(shown("lblHWdepth"), "6.78");
}

TEST_F(ResultWindowsTest, DesignRunShowsTheSampleInTheAnalysisWindow) {
  openSample("sample1.zlk");
  // Opening the project may have used the pointer too; from here the count belongs to the design
  // run alone.
  platform.busyPointerUses = 0;
  runDesign();

  ASSERT_TRUE(isShown(analysis()));
  EXPECT_TRUE(isActive(analysis()));
  EXPECT_EQ(analysis()->objectName(), "frmOutput");
  EXPECT_EQ(analysis()->windowTitle(), "Zelkara");
  EXPECT_FALSE(analysis()->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(isShown(table()));
  EXPECT_THAT(platform.messageTexts(), ElementsAre());
  // One use and a depth of 0 together mean that the pointer was set once and put back when the run
  // ended.
  EXPECT_EQ(platform.busyPointerUses, 1);
  EXPECT_EQ(platform.busyPointerDepth, 0);

  // Pairs of field name and exact text, so the number of decimals is tested as well: depths and
  // elevations have two, the discharge one. The headwater depth of 6.77 for 400 cfs is the same
  // value that the range run test expects in row 4 of the table.
  const std::pair<const char*, const char*> expected[] = {
      {"lblProject", "Sample 1: Elk Creek crossing"},
      {"lblLocation", "Sta 104+50"},
      {"lblHWdepth", "6.77"},
      {"lblInletcontrol", "506.77"},
      {"lblBreakcontrol", "506.46"},
      {"lblCritical", "4.27"},
      {"lblJump", "YES"},
      {"lblJumpstation", "280.31"},
      {"lblJumplength", "35.60"},
      {"lblOutdepth", "6.00"},
      {"lblFroude", "FULL"},  // the outlet depth is the barrel rise: the outlet flows full
      {"lblDoutlet", "6.00"},
      {"lblVlower", "24.69"},
      {"lblTWVelocity", "2.60"},
      {"lblDischarge", "400.0"},
      {"lblShape", "Box"},
      {"lblMaterial", "Concrete"},
      {"lblBarrel", "1"},
      {"lblSpan", "8.0"},
      {"lblRise", "6.0"},
      {"lblInlet", "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)"},
      {"lblLLLPT", "cfs"},
      {"lblL", "ft"},
      {"lblLPT", "ft/s"},
  };
  for (const auto& [field, text] : expected) EXPECT_EQ(shown(field), text) << field;
  // With this sample each value field applies and is enabled; the test on sample2.zlk shows the
  // break control field greyed.
  for (const std::string& field : form::AnalysisDisplay::valueFields()) {
    EXPECT_TRUE(analysis()->valueField(field)->isEnabled()) << field;
  }
  EXPECT_EQ(analysis()->valueField("lblHWdepth")->alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
  // The unit labels share one object name per unit, so they are counted as a group: 15 lengths and
  // 6 velocities.
  EXPECT_EQ(analysis()->findChildren<QLabel*>(QStringLiteral("lblL")).size(), 15);
  EXPECT_EQ(analysis()->findChildren<QLabel*>(QStringLiteral("lblLPT")).size(), 6);
  EXPECT_TRUE(control<QAction>(*analysis(), "mnuEnglish")->isChecked());
  EXPECT_FALSE(control<QAction>(*analysis(), "mnuMetric")->isChecked());
}

// A discharge beyond the capacity of the irregular channel: the results are shown, and a
// warning names the discharge and the tailwater taken at the top of the section.
// Every text a window shows, in the order of its children.
std::vector<std::string> windowTexts(const QWidget* window) {
  // Collects labels and line edits and passes over other widgets. findChildren returns a window's
  // children in a stable order, so two lists from the same window can be compared entry by entry.
  std::vector<std::string> texts;
  for (const QWidget* child : window->findChildren<QWidget*>()) {
    if (const auto* label = qobject_cast<const QLabel*>(child)) {
      texts.push_back(label->text().toStdString());
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(child)) {
      texts.push_back(edit->text().toStdString());
    }
  }
  return texts;
}

// Under a decimal-comma or Turkish locale (Qt sets the process locale from the user's
// environment) a typed discharge of 400.5 is analysed as 400.5, and the windows show what
// they show under the C locale.
TEST_F(ResultWindowsTest, EveryLocaleShowsTheSameResults) {
  // Does one complete session of work and returns the analysis window's texts followed by those of
  // the table. The analysis texts are taken before the range run, so they belong to the design
  // run.
  const auto analyse = [&] {
    // Opened again for each locale; the typed discharge is not to be saved into the sample.
    session.input.setFileChanged(false);
    openSample("sample1.zlk");
    type("txtDesDischarge", "400.5");
    runDesign();
    EXPECT_EQ(shown("lblHWdepth"), "6.78");
    EXPECT_EQ(shown("lblDischarge"), "400.5");
    std::vector<std::string> texts = windowTexts(analysis());
    runRange();
    for (const std::string& text : windowTexts(table())) texts.push_back(text);
    return texts;
  };
  // The reference comes from the locale in force at the start, before the loop changes it.
  const std::vector<std::string> expected = analyse();
  for (const std::string& locale : test::kHostileLocales) {
    SCOPED_TRACE(locale);
    // Lives for one round, so the former locale is back before the next one is set.
    const test::ScopedLocale scoped(locale);
    EXPECT_EQ(analyse(), expected);
  }
}

TEST_F(ResultWindowsTest, ADischargeBeyondTheChannelsCapacityIsWarnedOf) {
  input().openProjectFile(std::string(ZELK_SOURCE_DIR) +
                          "/tests/golden/irregular-above-capacity/project.zlk");
  runDesign();
  ASSERT_TRUE(isShown(analysis()));
  // The ASSERT on the count protects the access to messages[0] that follows.
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].title, form::kWarningTitle);
  EXPECT_EQ(platform.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(platform.messages[0].text,
            "The discharge of 4000.0 cfs is beyond the capacity of the irregular downstream "
            "channel. The tailwater is taken at the top of its section: elevation 236.00 ft, "
            "depth 7.00 ft.");

  // A range run names every row concerned in one message; a row analysed again, its own.
  platform.messages.clear();
  // The rows run from 1000 cfs in row 0 to 6000 cfs in row 10. Rows named in the message begin
  // above 3000 cfs, which is still within the channel, and include 3500, the design discharge of
  // 4000 and the last row.
  runRange();
  ASSERT_TRUE(isShown(table()));
  ASSERT_EQ(platform.messages.size(), 1u);
  const std::string& rows = platform.messages[0].text;
  for (const char* discharge : {"3500.0 cfs", "4000.0 cfs", "6000.0 cfs"}) {
    EXPECT_NE(rows.find(discharge), std::string::npos) << discharge;
  }
  EXPECT_EQ(rows.find("3000.0 cfs"), std::string::npos);
  platform.messages.clear();
  // The row button runs the analysis for that row alone, so a message can come only from its own
  // discharge: none at 1000 cfs, one at 6000 cfs.
  QTest::mouseClick(table()->rowButton(0), Qt::LeftButton);  // 1000 cfs: within the channel
  EXPECT_THAT(platform.messageTexts(), ElementsAre());
  QTest::mouseClick(table()->rowButton(10), Qt::LeftButton);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_NE(platform.messages[0].text.find("6000.0 cfs"), std::string::npos);
}

// The range run shows the busy pointer before it works out the section slopes, the design
// run just after: the slopes tell which has happened when the pointer changes.
TEST_F(ResultWindowsTest, BusyPointerComesBeforeTheSlopesOfARangeRunAndAfterThoseOfADesignRun) {
  // Notes, at the moment the pointer is set, whether the steep slope is already known; a value of
  // 0 stands for not yet worked out. The base call comes first so that the counting of uses and
  // depth goes on as usual.
  struct PointerWatch : ScriptedPlatform {
    void setBusyPointer() override {
      ScriptedPlatform::setBusyPointer();
      slopesKnown.push_back(session->results->ShownSlopeSteep != 0);
    }
    form::Session* session = nullptr;
    std::vector<bool> slopesKnown;
  } watch;
  // Must be set before the first run, because the override reads the session through this pointer.
  watch.session = &session;
  // A second input window on the same session, since the one in the registry reports to the
  // fixture's own platform and not to watch.
  InputWindow window(session, watch);
  session.openProject(kSamples + "sample1.zlk");

  session.results->ShownSlopeSteep = 0;
  window.analyseRange();
  // The range run has worked the slopes out, so without this second reset the design run would
  // record true even if it set the pointer first.
  session.results->ShownSlopeSteep = 0;
  window.analyseDesign();
  // In order of the calls: the range run sets the pointer while the slope is still 0, the design
  // run when it is known.
  EXPECT_THAT(watch.slopesKnown, ElementsAre(false, true));
  EXPECT_EQ(watch.busyPointerDepth, 0);
}

TEST_F(ResultWindowsTest, RangeRunShowsTheRatingTable) {
  openSample("sample1.zlk");
  runRange();

  ASSERT_TRUE(isShown(table()));
  EXPECT_TRUE(isActive(table()));
  EXPECT_EQ(table()->objectName(), "frmTable");
  EXPECT_EQ(table()->windowTitle(), "Data Output Table");
  // A range run opens only the table; the analysis window comes with a row button.
  EXPECT_FALSE(isShown(analysis()));

  EXPECT_EQ(cell("lblDischarge", 0), "100.0");
  // The ends 100 and 800 give ten steps of 70, which fit the 450 and 520 that the row tests find
  // in rows 5 and 6. Row 4 would then be 380, and the design discharge of 400 stands there in its
  // place.
  EXPECT_EQ(cell("lblDischarge", 4), "400.0");  // the design discharge in its row
  EXPECT_EQ(cell("lblDischarge", 10), "800.0");
  EXPECT_EQ(cell("lblHW", 4), "6.77");
  // Neighbouring rows differ in kind: the outlet runs full in row 3 and has a Froude number in row
  // 5, and the jump of row 4 is gone in row 5.
  EXPECT_EQ(cell("lblFroude", 3), "FULL");
  EXPECT_EQ(cell("lblFroude", 5), "2.3");
  EXPECT_EQ(cell("lblWJ", 4), "YES");
  EXPECT_EQ(cell("lblWJ", 5), "NO");
  EXPECT_EQ(table()->cell("lblHW", 0)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

  const std::pair<const char*, const char*> headings[] = {
      {"lblDischarge", "Discharge"},
      {"lblHW", "Headwater Depth"},
      {"lblIC", "Inlet  Control Elevation"},
      {"lblBC", "Break Control Elevation"},
      {"lblCriticalDepth", "Critical Depth"},
      {"lblOutletDepth", "Outlet Depth"},
      {"lblOutletVelocity", "Outlet Velocity"},
      {"lblFroude", "Outlet Froude Number"},
      {"lblTW", "Tailwater Depth"},
      {"lblTWVelocity", "Tailwater Velocity"},
      {"lblWJ", "Hydraulic\nJump"},
  };
  for (const auto& [cellArray, heading] : headings) {
    // A heading carries the name of its column's cells with "Heading" added, for example
    // "lblDischargeHeading".
    const std::string name = std::string(cellArray) + "Heading";
    EXPECT_EQ(control<QLabel>(*table(), name.c_str())->text(), heading) << cellArray;
  }
  EXPECT_EQ(control<QLabel>(*table(), "lblLLLPT")->text(), "cfs");
  EXPECT_EQ(table()->findChildren<QLabel*>(QStringLiteral("lblL")).size(), 6);
  EXPECT_EQ(table()->findChildren<QLabel*>(QStringLiteral("lblLPT")).size(), 2);

  // Listed by row. From row 2 on the number in the name is the row plus 2, so "Command7" is row 5;
  // "Command3" is absent here and is the return button of the analysis window.
  const char* const buttons[] = {"cmdOption", "Command2",  "Command4", "Command5",
                                 "Command6",  "Command7",  "Command8", "Command9",
                                 "Command10", "Command11", "Command12"};
  for (int row = 0; row < 11; ++row) {
    QPushButton* button = table()->rowButton(row);
    EXPECT_EQ(button->objectName(), buttons[row]);
    EXPECT_EQ(button->text(), QString::number(row));
    EXPECT_TRUE(button->isVisible());
    // Only the buttons of rows 0 and 1 carry the hint; the others have an empty tool tip.
    EXPECT_EQ(button->toolTip(),
              row <= 1 ? QStringLiteral("Press # for Detailed Culvert Output") : QString());
  }
  EXPECT_TRUE(control(*table(), "Image3")->isEnabled());
}

TEST_F(ResultWindowsTest, RowButtonAnalysesItsRowAndTheReturnButtonComesBackToTheTable) {
  openSample("sample1.zlk");
  runRange();
  ASSERT_TRUE(isShown(table()));

  // The button of row 5, at 450 cfs.
  press(*table(), "Command7");
  ASSERT_TRUE(isShown(analysis()));
  EXPECT_TRUE(isActive(analysis()));
  // The row's discharge is copied from the table into the record as it stands, hence the exact
  // comparison of floats.
  EXPECT_EQ(session.record.Q, session.table.TblDischarge[5]);
  EXPECT_EQ(shown("lblDischarge"), cell("lblDischarge", 5));
  EXPECT_EQ(shown("lblDischarge"), "450.0");
  EXPECT_EQ(shown("lblHWdepth"), cell("lblHW", 5));
  // Analysing a row must not turn the run into a design run, because the run kind decides where
  // the return button leads.
  EXPECT_EQ(session.runKind, model::RunKind::Range);
  EXPECT_TRUE(isShown(table())) << "the table stays open behind";

  // Another row while the analysis window is open refills it.
  table()->analyseRow(6);
  EXPECT_EQ(shown("lblDischarge"), "520.0");

  press(*analysis(), "Command3");
  EXPECT_FALSE(isShown(analysis()));
  EXPECT_TRUE(isShown(table()));
  EXPECT_TRUE(isActive(table()));
  // Rows 5 and 6 were analysed through the shared record; the cells still show the values of the
  // range run.
  EXPECT_EQ(cell("lblDischarge", 5), "450.0") << "a row analysis leaves the table as it was";
}

// One way back from the analysis window. The run kind matters for "Command3" only; "mnuReturn"
// leads to the table after either run.
struct ReturnCase {
  const char* name;
  bool rangeRun;        // a range run and a row button, else a design run
  const char* command;  // on the analysis window
  bool backToTable;     // else to the input form
};

// GoogleTest finds this overload by its argument and prints the name in failure reports instead of
// the raw bytes of the struct.
void PrintTo(const ReturnCase& c, std::ostream* out) { *out << c.name; }

class ReturnTest : public ResultWindowsTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnTest, RunKindDecidesWhereTheReturnButtonGoesAndReturnAlwaysShowsTheTable) {
  const ReturnCase& c = GetParam();
  openSample("sample1.zlk");
  if (c.rangeRun) {
    runRange();
    table()->analyseRow(2);
  } else {
    runDesign();
  }
  ASSERT_TRUE(isShown(analysis()));
  // The command's prefix tells a menu action, which is triggered, from a button, which is clicked.
  if (QString::fromLatin1(c.command).startsWith(QLatin1String("mnu"))) {
    choose(*analysis(), c.command);
  } else {
    press(*analysis(), c.command);
  }
  EXPECT_FALSE(isShown(analysis()));
  // After a design run left by "Command3" the table was never opened, and isShown() then answers
  // false for the null pointer.
  EXPECT_EQ(isShown(table()), c.backToTable);
  // The two windows have different types, so one is cast to QWidget to give the conditional
  // expression a common type.
  EXPECT_TRUE(isActive(c.backToTable ? static_cast<QWidget*>(table()) : &input()));
  if (!c.rangeRun && c.backToTable) {
    // After a design run alone the table shows the empty rating table.
    EXPECT_EQ(cell("lblDischarge", 1), ".0");
  }
}

// The four combinations of run kind and command. The last argument names each test after its case,
// so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Returns, ReturnTest,
    ::testing::Values(ReturnCase{"DesignRunCommand3", false, "Command3", false},
                      ReturnCase{"DesignRunReturn", false, "mnuReturn", true},
                      ReturnCase{"RangeRunCommand3", true, "Command3", true},
                      ReturnCase{"RangeRunReturn", true, "mnuReturn", true}),
    [](const ::testing::TestParamInfo<ReturnCase>& info) { return info.param.name; });

// One bad input for the design run and what the user should meet: the message box, then the
// control that has the focus. The typed fields are filled in the order given, over the values of
// sample1.zlk.
struct CheckCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> typed;  // field, text
  bool singleBrokenBack;
  const char* message;
  const char* title;
  MessageIcon icon;
  const char* focus;                      // the focused control after the message
  // Left out in most cases; when set, two message boxes are expected and this is the first.
  const char* calSlopeMessage = nullptr;  // shown first, when the slopes cannot be worked out
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class RunCheckTest : public ResultWindowsTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(RunCheckTest, TheMessageShowsAndTheFocusMovesToTheFieldNamed) {
  const CheckCase& c = GetParam();
  openSample("sample1.zlk");
  // The barrel type is chosen before typing, because it decides which break stations are checked.
  if (c.singleBrokenBack) QTest::mouseClick(control(input(), "optSingle"), Qt::LeftButton);
  for (const auto& [field, text] : c.typed) type(field, text);
  runDesign();

  std::vector<std::string> texts;
  if (c.calSlopeMessage != nullptr) texts.emplace_back(c.calSlopeMessage);
  texts.emplace_back(c.message);
  // Compares the complete list, so an additional message fails the test as well. It is an ASSERT
  // because the next line takes the last message.
  ASSERT_EQ(platform.messageTexts(), texts);
  const MessageBoxRequest& box = platform.messages.back();
  EXPECT_EQ(box.text, c.message);
  EXPECT_EQ(box.title, c.title);
  EXPECT_EQ(box.icon, c.icon);
  EXPECT_EQ(box.buttons, MessageButtons::Ok);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
  // The pointer is null, not merely hidden: a run stopped by a check does not create the analysis
  // window.
  EXPECT_EQ(analysis(), nullptr);
  // The busy pointer must be put back on the failing paths too.
  EXPECT_EQ(platform.busyPointerDepth, 0);
}

// The focus goes to the field the check names, which need not be the one typed: a minimum of 500
// against the design discharge of 400 leads to "txtDesDischarge". The lower break of the sample
// stands at 190. An upper break typed as 200 lies beyond it and fails the order check, while 190
// passes that check and fails later, when a slope is divided by a length of zero; only this case
// shows two messages.
INSTANTIATE_TEST_SUITE_P(
    Checks, RunCheckTest,
    ::testing::Values(
        CheckCase{"MinimumAboveDesign",
                  {{"txtMinDischarge", "500"}},
                  false,
                  "Program Error:  Design discharge must be greater than minimum discharge",
                  "ZELK",
                  MessageIcon::None,
                  "txtDesDischarge"},
        CheckCase{"DesignAboveMaximum",
                  {{"txtMaxDischarge", "300"}},
                  false,
                  "Program Error:  Maximum discharge must be greater than design discharge",
                  "ZELK",
                  MessageIcon::None,
                  "txtMaxDischarge"},
        CheckCase{"UpperBreakBeforeInlet",
                  {{"txtUppersta", "90"}},
                  false,
                  "Program Error:  Inlet station must be less than upper break station\"",
                  "ZELK",
                  MessageIcon::None,
                  "txtUppersta"},
        CheckCase{"UpperBreakAfterLowerBreak",
                  {{"txtUppersta", "200"}},
                  false,
                  "Program Error:  Upper break station must be less than lower break station\"",
                  "ZELK",
                  MessageIcon::None,
                  "txtLowersta"},
        CheckCase{"SingleLowerBreakBeforeInlet",
                  {{"txtLowersta", "50"}},
                  true,
                  "Program Error:  Inlet station must be less than lower break station\"",
                  "ZELK",
                  MessageIcon::None,
                  "txtLowersta"},
        CheckCase{"LowerBreakAfterOutlet",
                  {{"txtLowersta", "400"}},
                  false,
                  "Program Error:  Lower break station must be less than outlet station\"",
                  "ZELK",
                  MessageIcon::None,
                  "txtOutletsta"},
        // A steep section falling 1.5 ft per ft; the focus stays on the button pressed.
        CheckCase{"SteepSlope",
                  {{"txtLowerelev", "409.7"}},
                  false,
                  "Slope greater than allowable.",
                  "ZELK",
                  MessageIcon::Warning,
                  "Image2"},
        // A steep section of no length cannot be analysed.
        CheckCase{"SteepSectionOfNoLength",
                  {{"txtUppersta", "190"}},
                  false,
                  "ZELK IS UNABLE TO PERFORM TASK, AN ERROR OCCURED DURING PROCESSING\n\nthe "
                  "upper and lower breaks stand at one station: the steep section has no length",
                  "ZELK Monitor",
                  MessageIcon::Warning,
                  "Image2",
                  "Error:Division by zero occurred in CalSlope"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

// A range run that fails leaves the rating table as it was: its rows, its row buttons and its
// curves keep one set of values, the one it shows; the message names the discharge that
// could not be analysed.
TEST_F(ResultWindowsTest, AFailedRangeRunLeavesTheTableOneSetOfValues) {
  openSample("sample1.zlk");
  runRange();
  ASSERT_TRUE(isShown(table()));
  // Both values are raised so that 900000 still lies below 1000000. The order checks therefore
  // pass, and the failure comes from inside the range run, when the table has already been filled
  // once.
  type("txtMaxDischarge", "1000000");
  type("txtDesDischarge", "900000");
  platform.messages.clear();
  runRange();
  ASSERT_EQ(platform.messages.size(), 1u);
  const std::string& message = platform.messages[0].text;
  EXPECT_EQ(platform.messages[0].title, "ZELK Monitor");
  // The text up to the first line break is the fixed heading; the pattern below covers the part
  // that varies.
  EXPECT_EQ(message.substr(0, message.find('\n')),
            "ZELK IS UNABLE TO PERFORM TASK, AN ERROR OCCURED DURING PROCESSING");
  // MatchesRegex must match the complete text. The row and the discharge are left open, as the
  // test does not depend on where the run stops.
  EXPECT_THAT(message, ::testing::MatchesRegex(
                           ".*\n\nThe range run stopped at row [0-9]+, the discharge [0-9.]+ cfs "
                           "\\(.+\\)\\. The rating table is unchanged\\."));

  // The same row is checked in the visible cell, in the session's table and in the table held by
  // the display, since a failed run could change one without the others.
  EXPECT_EQ(cell("lblDischarge", 10), "800.0");
  EXPECT_EQ(session.table.TblDischarge[10], 800.0f);
  EXPECT_EQ(table()->display().table().TblDischarge[10], 800.0f);
  press(*table(), "Image4");
  const RatingCurveWindow& curve = *windows.ratingCurveWindow();
  // The curve has to be drawn from the old run as well, so its last label is 800.0 and not
  // 1000000.
  EXPECT_EQ(curve.plot()->dischargeLabels().back(), "800.0");
  press(*table(), "Command6");  // row 4
  ASSERT_TRUE(isShown(analysis()));
  // The row is analysed at its own 400 cfs, although the input form now says 900000.
  EXPECT_EQ(shown("lblDischarge"), "400.0");
}

// A plot is drawn in the units of the window it is opened from, whatever the input form's
// unit menu did since; the profile's point list stays in feet.
TEST_F(ResultWindowsTest, PlotsUseTheUnitsOfTheWindowTheyAreOpenedFrom) {
  openSample("sample1.zlk");
  runDesign();
  // The analysis window is switched to metric and the input form then back to English, so the
  // session and the window disagree when the plot is opened.
  choose(*analysis(), "mnuMetric");
  choose(input(), "mnuMetric");
  choose(input(), "mnuEnglish");
  ASSERT_EQ(session.unitSystem, model::UnitSystem::English);
  press(*analysis(), "Image2");
  const pictures::ProfilePlot& profile = *windows.profileWindow()->plot();
  // 400 cfs times 0.0283168 is 11.327 cms, so the plot took the units of the analysis window and
  // not those of the session.
  EXPECT_EQ(profile.dischargeLabel(), " Q = 11.327 cms");
  EXPECT_EQ(profile.stationLabels().front(), "30.5");
  // The list of the same profile gives stations in feet even though the plot beside it is metric.
  EXPECT_EQ(windows.profileWindow()->listWindow().list()->topLevelItem(1)->text(0), "330.000");

  runRange();
  choose(*table(), "mnuMetric");
  choose(input(), "mnuEnglish");
  ASSERT_EQ(session.unitSystem, model::UnitSystem::English);
  press(*table(), "Image4");
  EXPECT_EQ(windows.ratingCurveWindow()->plot()->horizontalTitle(), "DISCHARGE (cms)");
  // The design headwater depth of 6.77 ft times 0.3048 is 2.06 m.
  EXPECT_EQ(windows.ratingCurveWindow()->plot()->designValueLabel(), "Design D = 2.06 m");
}

TEST_F(ResultWindowsTest, ReturningRestoresTheInputFormsUnitSystem) {
  openSample("sample1.zlk");
  runDesign();
  choose(*analysis(), "mnuMetric");
  // The unit menu of a result window changes the session that all windows share, which is why
  // returning has to put the form's system back.
  EXPECT_EQ(session.unitSystem, model::UnitSystem::Metric);
  EXPECT_EQ(shown("lblHWdepth"), "2.06");
  EXPECT_EQ(shown("lblDischarge"), "11.327");
  EXPECT_EQ(shown("lblL"), "m");
  // Text values such as FULL have no unit and must come through the conversion unchanged.
  EXPECT_EQ(shown("lblFroude"), "FULL");
  EXPECT_TRUE(control<QAction>(*analysis(), "mnuMetric")->isChecked());
  EXPECT_FALSE(control<QAction>(*analysis(), "mnuEnglish")->isChecked());

  press(*analysis(), "Command3");
  EXPECT_EQ(session.unitSystem, model::UnitSystem::English);
  // The form's field still holds the 400 as entered, not a value converted to metric and back.
  EXPECT_EQ(control<QLineEdit>(input(), "txtDesDischarge")->text(), "400");

  runRange();
  choose(*table(), "mnuMetric");
  EXPECT_EQ(session.unitSystem, model::UnitSystem::Metric);
  // 100 cfs times 0.0283168 is 2.832 cms.
  EXPECT_EQ(cell("lblDischarge", 0), "2.832");
  EXPECT_EQ(control<QLabel>(*table(), "lblLLLPT")->text(), "cms");
  // The row's analysis opens in the table's units, and its return restores the form's.
  table()->analyseRow(4);
  EXPECT_EQ(shown("lblLLLPT"), "cms");
  // Returning from the row's analysis gives the session the form's English units at once, although
  // the table it returns to was switched to metric.
  choose(*analysis(), "mnuReturn");
  EXPECT_EQ(session.unitSystem, model::UnitSystem::English);
  choose(*table(), "mnuReturn");
  EXPECT_EQ(session.unitSystem, model::UnitSystem::English);
  EXPECT_FALSE(isShown(table()));
  EXPECT_TRUE(isActive(&input()));
}

TEST_F(ResultWindowsTest, SingleBrokenBackShowsNoBreakControlElevationGreyed) {
  openSample("sample2.zlk");
  runDesign();
  ASSERT_TRUE(isShown(analysis()));
  // Changing the units fills the fields again, so the mark and the greying must survive a change
  // in both directions.
  for (const char* units : {"mnuEnglish", "mnuMetric", "mnuEnglish"}) {
    SCOPED_TRACE(units);
    choose(*analysis(), units);
    EXPECT_EQ(shown("lblBreakcontrol"), "N/A");
    EXPECT_FALSE(analysis()->valueField("lblBreakcontrol")->isEnabled());
    EXPECT_FALSE(control(*analysis(), "lblBreakcontrolCaption")->isEnabled());
    // Its neighbour stays enabled, so only the value that does not apply is greyed.
    EXPECT_TRUE(analysis()->valueField("lblInletcontrol")->isEnabled());
  }
}

TEST_F(ResultWindowsTest, ConstantTailwaterAndAZeroMinimumShapeTheTable) {
  openSample("sample1.zlk");
  // A constant tailwater leaves no tailwater curve to draw, and a minimum of 0 gives the table a
  // first row without flow.
  QTest::mouseClick(control(input(), "optTWconstant"), Qt::LeftButton);
  type("txtTWelev", "497");
  type("txtMinDischarge", "0");
  runRange();
  ASSERT_TRUE(isShown(table()));

  // The row without flow cannot be analysed: its button is hidden, its numbers are zeros and its
  // jump reads "NA".
  EXPECT_FALSE(table()->rowButton(0)->isVisible());
  EXPECT_TRUE(table()->rowButton(1)->isVisible());
  EXPECT_EQ(cell("lblDischarge", 0), ".0");
  EXPECT_EQ(cell("lblHW", 0), ".00");
  EXPECT_EQ(cell("lblWJ", 0), "NA");

  auto* tailwater = control<QAbstractButton>(*table(), "Image3");
  EXPECT_FALSE(tailwater->isEnabled());
  // The caption is a separate label, so its grey colour is checked apart from the button's state.
  EXPECT_EQ(control<QLabel>(*table(), "lblImage3")->palette().color(QPalette::WindowText),
            QColor(128, 128, 128));
  QSignalSpy curves(table(), &RatingTableWindow::ratingCurveRequested);
  // Four buttons are pressed but only three signals may arrive, as the disabled "Image3" ignores
  // its click. The signal's argument tells the curves apart: 1 for "Image4", 2 for "Image1", 3 for
  // "Image2".
  for (const char* button : {"Image4", "Image1", "Image2", "Image3"}) press(*table(), button);
  ASSERT_EQ(curves.count(), 3) << "the tailwater curve cannot be asked for";
  EXPECT_EQ(curves.at(0).at(0).toInt(), 1);
  EXPECT_EQ(curves.at(1).at(0).toInt(), 2);
  EXPECT_EQ(curves.at(2).at(0).toInt(), 3);
}

TEST_F(ResultWindowsTest, PlotPrintAndHy8RequestsLeaveTheAnalysisWindow) {
  openSample("sample1.zlk");
  runDesign();
  QSignalSpy plots(analysis(), &AnalysisWindow::plotRequested);
  QSignalSpy previews(analysis(), &AnalysisWindow::printPreviewRequested);
  QSignalSpy prints(analysis(), &AnalysisWindow::printRequested);
  // Starts at -1, a depth no signal can have reported, so a plot that was never requested cannot
  // pass for one without the pointer.
  int busyDuringPlot = -1;
  // The slot runs inside the emit, so it reads the pointer's depth while the request is being
  // handled and not afterwards.
  QObject::connect(analysis(), &AnalysisWindow::plotRequested, analysis(),
                   [&] { busyDuringPlot = platform.busyPointerDepth; });

  press(*analysis(), "Image2");
  EXPECT_EQ(plots.count(), 1);
  EXPECT_EQ(busyDuringPlot, 1) << "the picture button plots under the busy pointer";
  QTest::mouseClick(control(*analysis(), "Label20"), Qt::LeftButton);
  EXPECT_EQ(plots.count(), 2);
  EXPECT_EQ(busyDuringPlot, 0) << "its caption plots without it";
  choose(*analysis(), "mnuPreview");
  choose(*analysis(), "mnuPrint");
  EXPECT_EQ(previews.count(), 1);
  EXPECT_EQ(prints.count(), 1);

  // With no HY-8 path stored, both the picture and its caption ask for HY-8 first.
  press(*analysis(), "Image1");
  QTest::mouseClick(control(*analysis(), "Label24"), Qt::LeftButton);
  EXPECT_THAT(platform.messageTexts(),
              ElementsAre("Please provide path of HY-8", "Please provide path of HY-8"));
  // "Enter Path" on the input form stores the program chosen.
  platform.fileAnswers.push_back("/opt/hy8/HY8.EXE");
  // The answer is queued just before, so that the file dialog opened by this command receives it;
  // the path is then read back from the settings store.
  choose(input(), "mnuEnterPath");
  EXPECT_EQ(platform.store.read("ZELK", "HY8INFO", "path"), "/opt/hy8/HY8.EXE");
}

TEST_F(ResultWindowsTest, ControlsAreNamedAndPictureButtonsWorkFromTheKeyboard) {
  openSample("sample1.zlk");
  runRange();
  // Opens the analysis window as well, so that both result windows can be searched.
  table()->analyseRow(4);
  for (QWidget* window : {static_cast<QWidget*>(analysis()), static_cast<QWidget*>(table())}) {
    for (QWidget* widget : window->findChildren<QWidget*>()) {
      // Value boxes are the framed labels; Qt's own parts (the menu bar's extension
      // button) are left out.
      const auto* label = qobject_cast<QLabel*>(widget);
      // The frame tells a value box from a caption or a unit label, which need no accessible name
      // of their own here.
      const bool valueBox = label != nullptr && label->frameShape() != QFrame::NoFrame;
      const bool button = qobject_cast<QAbstractButton*>(widget) != nullptr &&
                          !widget->objectName().startsWith(QLatin1String("qt_"));
      if (valueBox || button) {
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->objectName().toStdString();
      }
    }
  }
  // A value box is read out with its caption, its value and its unit.
  EXPECT_EQ(analysis()->valueField("lblTWdep")->accessibleName(),
            "Tailwater Depth  (Normal Downstream): 7.39 ft");
  EXPECT_EQ(control(*analysis(), "Image1")->accessibleName(),
            "Press Button to Enter HY-8 Energy Dissipation");
  EXPECT_EQ(control(*table(), "Image4")->accessibleName(),
            "Press Button for Headwater Rating Curve");

  // Tab reaches the HY-8 button from the plot button, and Space presses it.
  auto* plot = control<QAbstractButton>(*analysis(), "Image2");
  auto* hy8 = control<QAbstractButton>(*analysis(), "Image1");
  // hasFocus() is true only in the active window, so the Tab test cannot start before the window
  // is in front.
  ASSERT_TRUE(isActive(analysis()));
  plot->setFocus();
  ASSERT_TRUE(plot->hasFocus());
  QTest::keyClick(plot, Qt::Key_Tab);
  ASSERT_TRUE(hy8->hasFocus());
  QTest::keyClick(hy8, Qt::Key_Space);
  EXPECT_THAT(platform.messageTexts(), ElementsAre("Please provide path of HY-8"));

  // Brings the table back to the front, as the analysis window covers it and holds the focus.
  windows.openTable();
  ASSERT_TRUE(isActive(table()));
  auto* headwater = control<QAbstractButton>(*table(), "Image4");
  QSignalSpy curves(table(), &RatingTableWindow::ratingCurveRequested);
  headwater->setFocus();
  QTest::keyClick(headwater, Qt::Key_Space);
  ASSERT_EQ(curves.count(), 1);
  EXPECT_EQ(curves.at(0).at(0).toInt(), 1);
}

TEST_F(ResultWindowsTest, ExitFromAResultWindowAsksAboutChangesFirst) {
  openSample("sample1.zlk");
  // Makes the project count as changed, without which the exit would ask nothing.
  type("txtProject", "changed");
  runRange();
  table()->analyseRow(3);
  ASSERT_TRUE(isShown(analysis()));

  // Cancel must stop the exit completely: the three windows stay open and no quit is counted.
  platform.messageAnswers.push_back(MessageAnswer::Cancel);
  choose(*analysis(), "mnuExit");
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, "WISH TO SAVE FILE BEFORE EXITING ?");
  EXPECT_EQ(platform.messages[0].buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(platform.messages[0].icon, MessageIcon::Question);
  EXPECT_TRUE(isShown(&input()));
  EXPECT_TRUE(isShown(analysis()));
  EXPECT_TRUE(isShown(table()));
  EXPECT_EQ(quits, 0);

  platform.messageAnswers.push_back(MessageAnswer::No);
  // Asks a second time, now from the table. The message count goes on from the first question, and
  // with No the windows close and the quit is counted once.
  choose(*table(), "mnuExit");
  EXPECT_EQ(platform.messages.size(), 2u);
  EXPECT_FALSE(isShown(&input()));
  EXPECT_FALSE(isShown(analysis()));
  EXPECT_FALSE(isShown(table()));
  EXPECT_EQ(quits, 1);
}

TEST_F(ResultWindowsTest, ExitWithoutChangesClosesTheProgramWindowsAtOnce) {
  openSample("sample1.zlk");
  runDesign();
  // Help is opened to show that a remaining window does not keep the program running.
  windows.openHelp();
  choose(*analysis(), "mnuExit");
  EXPECT_THAT(platform.messageTexts(), ElementsAre());
  EXPECT_FALSE(isShown(&input()));
  EXPECT_FALSE(isShown(analysis()));
  EXPECT_EQ(quits, 1) << "the program ends although the help window is still open";
}

TEST_F(ResultWindowsTest, TheCloseControlAsksAndCancelKeepsTheWindow) {
  // No project has been opened; a change typed into the new, unnamed one is enough to bring up the
  // question.
  type("txtProject", "changed");
  platform.messageAnswers.push_back(MessageAnswer::Cancel);
  // QWidget::close() returns false when the window refuses the close event, which is how Cancel
  // shows here.
  EXPECT_FALSE(input().close());
  EXPECT_THAT(platform.messageTexts(), ElementsAre("WISH TO SAVE FILE BEFORE EXITING ?"));
  EXPECT_TRUE(isShown(&input()));
  EXPECT_EQ(quits, 0);

  platform.messageAnswers.push_back(MessageAnswer::No);
  EXPECT_TRUE(input().close());
  EXPECT_FALSE(isShown(&input()));
  EXPECT_EQ(quits, 1);
}

// Adds a temporary folder, dropped files and the list of recent projects to the fixture. Tests
// here save projects, so they work on copies and leave the samples untouched.
class FileWiringTest : public ResultWindowsTest {
 protected:
  std::string copyOfSample(const char* sample, const QString& name) {
    const QString path = folder.filePath(name);
    // QFile::copy does not overwrite, so a file of the same name has to go first.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(QString::fromStdString(kSamples + sample), path));
    return path.toStdString();
  }

  // Drags files over the input window and drops them; true when the window took the drag.
  bool drop(const std::vector<std::string>& paths) {
    // The events only point to this data, so it has to outlive both of them.
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
    data.setUrls(urls);
    const QPoint centre = input().rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&input(), &enter);
    // A refused drag ends here, as on a desktop, where no drop follows one.
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&input(), &dropped);
    // Lets work that was queued by the drop finish before the caller looks at the window.
    QApplication::processEvents();
    return true;
  }

  QStringList recentItems() {
    auto* menu = control<QMenu>(input(), "mnuFile");
    // The entries are read after the signal that precedes the opening of the menu, so the list can
    // be brought up to date without showing it.
    emit menu->aboutToShow();
    QStringList texts;
    for (QAction* action : menu->actions()) {
      if (action->objectName().startsWith(QLatin1String("mnuRecent"))) texts << action->text();
    }
    return texts;
  }

  // Deleted with its contents when the test ends.
  QTemporaryDir folder;
};

TEST_F(FileWiringTest, DroppingAProjectFileOpensIt) {
  const std::string path = copyOfSample("sample2.zlk", QStringLiteral("Pine Hollow.ZLK"));
  // A drag without a project file is refused. In the next one the project is the second of two
  // files and is still found, with its extension in capitals and a space in its name.
  EXPECT_FALSE(drop({folder.filePath(QStringLiteral("notes.txt")).toStdString()}));
  ASSERT_TRUE(drop({folder.filePath(QStringLiteral("notes.txt")).toStdString(), path}));
  EXPECT_EQ(input().windowTitle(), QString::fromStdString(path));
  EXPECT_EQ(control<QLineEdit>(input(), "txtProject")->text(), "Sample 2: Pine Hollow road");
  EXPECT_FALSE(control<QLineEdit>(input(), "txtProject")->acceptDrops())
      << "a dropped text would pass by the keystroke filter";
}

TEST_F(FileWiringTest, FileMenuSavesOpensAndListsRecentProjects) {
  const std::string first = copyOfSample("sample1.zlk", QStringLiteral("first.zlk"));
  const std::string second = copyOfSample("sample2.zlk", QStringLiteral("second & more.zlk"));
  EXPECT_TRUE(recentItems().isEmpty());

  platform.fileAnswers.push_back(first);
  choose(input(), "mnuOpen");
  EXPECT_EQ(input().windowTitle(), QString::fromStdString(first));
  input().openProjectFile(second);
  // The project opened last comes first. The "&" before the number marks the menu's access key, so
  // the one in the file name is doubled to be shown as a character.
  EXPECT_THAT(recentItems(),
              ElementsAre(QString::fromStdString("&1 " + folder.path().toStdString() +
                                                 "/second && more.zlk"),
                          QString::fromStdString("&2 " + first)));
  // Entries are numbered by position, so the second is now the first project opened.
  control<QAction>(input(), "mnuRecent2")->trigger();
  EXPECT_EQ(input().windowTitle(), QString::fromStdString(first));

  // Save As writes the project under the new name, which the title then shows.
  const std::string copy = folder.filePath(QStringLiteral("copy.zlk")).toStdString();
  // The change gives the save something to clear, as fileChanged() below must be false again.
  type("txtProject", "Copy");
  platform.fileAnswers.push_back(copy);
  choose(input(), "mnuSaveAs");
  EXPECT_EQ(input().windowTitle(), QString::fromStdString(copy));
  EXPECT_FALSE(session.input.fileChanged());
  EXPECT_TRUE(QFile::exists(QString::fromStdString(copy)));

  type("txtProject", "Copy 2");
  // The project already has a name, so it is saved without a file dialog or a message.
  choose(input(), "mnuSave");
  EXPECT_FALSE(session.input.fileChanged());
  EXPECT_TRUE(platform.messages.empty());

  // New asks even though the project was saved just before; No then leads to the untitled project.
  platform.messageAnswers.push_back(MessageAnswer::No);
  choose(input(), "mnuNew");
  EXPECT_EQ(input().windowTitle(), "ZELK : UNTITLED");
  EXPECT_THAT(platform.messageTexts(), ElementsAre("Save current file?"));
}

}  // namespace
}  // namespace zelk::gui
