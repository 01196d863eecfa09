// ZELK's controls as assistive technology (a screen reader on the accessibility bus) meets
// them: through the accessibility interfaces of Qt, which the bus serves.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gui/input/irregular_channel_window.h"
#include "gui/print/preview_window.h"
#include "gui/results/profile_window.h"
#include "gui/results/rating_curve_window.h"
#include "gui/results/rating_table_window.h"
#include "gui_fixture.h"
#include "program_windows.h"

namespace zelk::gui {
namespace {

QAccessibleInterface* accessible(QWidget* widget) {
  QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
  EXPECT_NE(interface, nullptr) << widget->objectName().toStdString();
  return interface;
}

QString spokenName(QWidget* widget) { return accessible(widget)->text(QAccessible::Name); }

using AccessibilityTest = InputWindowTest;

// A screen reader reads a field's value and its text attributes: the runs it is given must
// cover every character, or it hears the value without its last characters ("10" for 100).
TEST_F(AccessibilityTest, FieldsReportTheirWholeValue) {
  for (const auto& [name, value] :
       std::vector<std::pair<const char*, QString>>{{"txtMinDischarge", "100"},
                                                    {"txtUpperelev", "499.7"},
                                                    {"txtBarrels", "1"},
                                                    {"txtProject", "Elk Creek"},
                                                    {"txtTWelev", ""}}) {
    SCOPED_TRACE(name);
    field(name)->setText(value);
    QAccessibleInterface* interface = accessible(field(name));
    EXPECT_EQ(interface->text(QAccessible::Value), value);
    QAccessibleTextInterface* text = interface->textInterface();
    ASSERT_NE(text, nullptr);
    const int length = static_cast<int>(value.size());
    ASSERT_EQ(text->characterCount(), length);
    EXPECT_EQ(text->text(0, length), value);
    int covered = 0;
    for (int offset = 0; offset < std::max(length, 1); ++offset) {
      int start = -1;
      int end = -1;
      text->attributes(offset, &start, &end);
      EXPECT_LE(start, std::min(offset, length)) << offset;
      EXPECT_GE(end, std::min(offset + 1, length)) << offset;
      if (start <= covered) covered = std::max(covered, end);
    }
    EXPECT_EQ(covered, length);
  }
}

// A value changed over the bus reaches the form as typed text would.
TEST_F(AccessibilityTest, EditsOverTheBusReachTheForm) {
  QAccessibleEditableTextInterface* editable =
      accessible(field("txtDesDischarge"))->editableTextInterface();
  ASSERT_NE(editable, nullptr);
  editable->replaceText(0, 3, QStringLiteral("250"));
  EXPECT_EQ(session.input.text("txtDesDischarge"), "250");
  EXPECT_TRUE(session.input.fileChanged());
  editable->insertText(3, QStringLiteral(".5"));
  EXPECT_EQ(session.input.text("txtDesDischarge"), "250.5");
  editable->deleteText(0, 1);
  EXPECT_EQ(session.input.text("txtDesDischarge"), "50.5");
}

// Each field says what it is and its unit, in the unit system shown.
TEST_F(AccessibilityTest, FieldsSayWhatTheyAreAndTheirUnit) {
  EXPECT_EQ(spokenName(field("txtBoxrough")), "Barrel Roughness Coefficient");
  EXPECT_EQ(spokenName(field("txtNOut")), "Outlet Section Roughness Coefficient");
  EXPECT_EQ(spokenName(field("txtTWrough")), "Channel Roughness Coefficient");
  EXPECT_EQ(spokenName(field("txtMinDischarge")), "Minimum Discharge (cfs)");
  EXPECT_EQ(spokenName(field("txtOutletelev")), "Outlet Elevation (ft)");
  menuItem("mnuMetric")->trigger();
  EXPECT_EQ(spokenName(field("txtMinDischarge")), "Minimum Discharge (cms)");
  EXPECT_EQ(spokenName(field("txtOutletelev")), "Outlet Elevation (m)");

  window.editIrregularChannel();
  auto* station = window.irregularChannelWindow()->findChild<QLineEdit*>("txtSTA3");
  ASSERT_NE(station, nullptr);
  EXPECT_EQ(spokenName(station), "Station of coordinate 3 (m)");
}

// The name a screen reader speaks for a control: that of the label linked to it where there
// is one (a reader speaks the label, not the control's own name), else the control's own.
QString heardName(QWidget* widget) {
  QAccessibleInterface* interface = accessible(widget);
  for (const auto& [label, relation] : interface->relations(QAccessible::Labelled)) {
    return label->text(QAccessible::Name);
  }
  return interface->text(QAccessible::Name);
}

// Every field is heard with what it is and its unit, through the caption linked to it, and
// no two fields of a window are heard alike.
TEST_F(AccessibilityTest, EveryFieldIsHeardByANameOfItsOwn) {
  const std::vector<std::pair<const char*, const char*>> heard{
      {"txtMinDischarge", "Minimum Discharge (cfs)"},
      {"txtBarrels", "Number of Barrels"},
      {"txtTWelev", "Constant Tailwater Elevation (ft)"},
      {"txtTWrough", "Channel Roughness Coefficient"},
      {"txtBoxrough", "Barrel Roughness Coefficient"},
      {"txtNOut", "Outlet Section Roughness Coefficient"},
      {"txtSpan", "Span per Barrel (ft)"},
      {"txtTWslope", "Channel Bottom Slope (ft/ft)"},
      {"txtOutletelev", "Outlet Elevation (ft)"},
  };
  for (const auto& [name, spoken] : heard) EXPECT_EQ(heardName(field(name)), spoken) << name;
  menuItem("mnuMetric")->trigger();
  EXPECT_EQ(heardName(field("txtMinDischarge")), "Minimum Discharge (cms)");
  EXPECT_EQ(heardName(field("txtOutletelev")), "Outlet Elevation (m)");

  window.editIrregularChannel();
  const std::vector<std::pair<const char*, const char*>> irregular{
      {"txtLLP", "Coordinate number of the left overbank boundary"},
      {"txtRP", "Coordinate number of the right overbank boundary"},
      {"txtNleft", "Manning's n value of the left overbank"},
      {"txtNright", "Manning's n value of the right overbank"},
      {"txtSTA3", "Station of coordinate 3 (m)"},
  };
  for (const auto& [name, spoken] : irregular) {
    EXPECT_EQ(heardName(window.irregularChannelWindow()->findChild<QLineEdit*>(name)), spoken)
        << name;
  }
  for (QWidget* shown :
       {static_cast<QWidget*>(&window), static_cast<QWidget*>(window.irregularChannelWindow())}) {
    std::map<QString, QString> fieldOf;
    for (QLineEdit* edit : shown->findChildren<QLineEdit*>()) {
      if (!edit->isVisibleTo(shown) || edit->window() != shown) continue;
      const auto [at, isNew] = fieldOf.emplace(heardName(edit), edit->objectName());
      EXPECT_TRUE(isNew) << "\"" << at->first.toStdString() << "\" names "
                         << at->second.toStdString() << " and " << edit->objectName().toStdString();
    }
  }
}

// A list is heard with its entry as it takes the focus, through its linked caption, and so
// is an entry chosen with the arrow keys.
TEST_F(AccessibilityTest, ListsAreHeardWithTheirEntryAndEveryChange) {
  EXPECT_EQ(heardName(list("cboBoxinlet")), "Inlet Type: Wingwall, 1.5:1 Bevel (18-34 deg. Flare)");
  choose("cboTWshape", QStringLiteral("Trapezoid"));
  EXPECT_EQ(heardName(list("cboTWshape")), "Channel Shape: Trapezoid");
  EXPECT_EQ(heardName(list("cboTWMaterial")), "Channel Material: Minor stream, n = 0.035");

  // The focus event that tells an entry chosen with the arrow keys names the list's entry
  // (Orca speaking it is checked by scripts/orca-check).
  QTest::keyClick(list("cboTWshape"), Qt::Key_Down);
  QAccessibleInterface* entries = accessible(list("cboTWshape"))->child(0);
  ASSERT_NE(entries, nullptr);
  ASSERT_NE(entries->child(1), nullptr);
  EXPECT_EQ(entries->child(1)->text(QAccessible::Name), "Rectangle");
  EXPECT_EQ(heardName(list("cboTWshape")), "Channel Shape: Rectangle");
  EXPECT_EQ(session.input.list("cboTWshape").selected, 1);
}

// Leaving a field does not tell a reader that its text was unselected: the field reports the
// selection it had until the focus comes back, and the selection of its entry when it does.
TEST_F(AccessibilityTest, LeavingAFieldIsNotHeardAsUnselectingItsText) {
  field("txtMinDischarge")->setText(QStringLiteral("100"));
  emit field("txtMinDischarge")->textEdited(QStringLiteral("100"));
  field("txtMinDischarge")->setFocus(Qt::TabFocusReason);
  QAccessibleTextInterface* text = accessible(field("txtMinDischarge"))->textInterface();
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->selectionCount(), 1);
  QTest::keyClick(field("txtMinDischarge"), Qt::Key_Tab);
  ASSERT_TRUE(field("txtDesDischarge")->hasFocus());
  EXPECT_FALSE(field("txtMinDischarge")->hasSelectedText());
  int start = -1;
  int end = -1;
  ASSERT_EQ(text->selectionCount(), 1);
  text->selection(0, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(0, 3));
  // A text changed since is not taken for the one that was selected.
  field("txtMinDischarge")->setText(QStringLiteral("1000"));
  EXPECT_EQ(text->selectionCount(), 0);
}

// Assistive technology cannot edit what a user cannot: a disabled field and a read-only
// value box say they are not editable and refuse every edit, which never reaches the form.
TEST(EditsOverTheBus, AreRefusedWhereAUserCannotEdit) {
  ProgramWindows program;
  program.openProject();
  ProgramWindows::press(program.windows.input(), "Image2");
  QLineEdit* disabled = ProgramWindows::control<QLineEdit>(program.windows.input(), "txtDiameter");
  ASSERT_FALSE(disabled->isEnabled());
  QLineEdit readOnly(QStringLiteral("6.77359"));
  readOnly.setReadOnly(true);
  using Edit = std::function<void(QAccessibleInterface&)>;
  const std::vector<std::pair<const char*, Edit>> edits{
      {"setText", [](QAccessibleInterface& i) { i.setText(QAccessible::Value, "999"); }},
      {"replaceText",
       [](QAccessibleInterface& i) { i.editableTextInterface()->replaceText(0, 2, "999"); }},
      {"insertText",
       [](QAccessibleInterface& i) { i.editableTextInterface()->insertText(0, "999"); }},
      {"deleteText", [](QAccessibleInterface& i) { i.editableTextInterface()->deleteText(0, 2); }},
  };
  for (QLineEdit* edit : {disabled, &readOnly}) {
    const QString before = edit->text();
    QAccessibleInterface* interface = accessible(edit);
    EXPECT_FALSE(interface->state().editable) << before.toStdString();
    EXPECT_TRUE(interface->state().readOnly) << before.toStdString();
    for (const auto& [how, change] : edits) {
      SCOPED_TRACE(how);
      change(*interface);
      EXPECT_EQ(edit->text(), before);
    }
  }
  EXPECT_EQ(program.session.input.text("txtDiameter"), "");
  EXPECT_FALSE(program.session.input.fileChanged());
  // The analysis window's value boxes and the help and about texts offer no editing at all;
  // the texts are read whole, line by line.
  QWidget* box = program.windows.analysisWindow()->valueField("lblHWdepth");
  EXPECT_EQ(accessible(box)->editableTextInterface(), nullptr);
  program.windows.openHelp();
  program.windows.openAbout();
  for (QWidget* window : ProgramWindows::shownWindows()) {
    for (QPlainTextEdit* area : window->findChildren<QPlainTextEdit*>()) {
      SCOPED_TRACE(area->objectName().toStdString());
      QAccessibleInterface* interface = accessible(area);
      EXPECT_EQ(interface->editableTextInterface(), nullptr);
      EXPECT_TRUE(interface->state().readOnly);
      EXPECT_FALSE(interface->state().editable);
      QAccessibleTextInterface* text = interface->textInterface();
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->text(0, text->characterCount()), area->toPlainText());
      int start = -1;
      int end = -1;
      EXPECT_EQ(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end).trimmed(),
                area->toPlainText().section(QLatin1Char('\n'), 0, 0).trimmed());
    }
  }
}

// A list is heard with its caption and its current entry.
TEST_F(AccessibilityTest, ListsSayTheirCaptionAndCurrentEntry) {
  EXPECT_EQ(spokenName(list("cboBoxinlet")),
            "Inlet Type: Wingwall, 1.5:1 Bevel (18-34 deg. Flare)");
  EXPECT_EQ(spokenName(list("cboTWshape")), "Channel Shape");  // no entry chosen yet
  choose("cboTWshape", QStringLiteral("Triangle"));
  EXPECT_EQ(spokenName(list("cboTWshape")), "Channel Shape: Triangle");
  choose("cboTWMaterial", QStringLiteral("Short grass, n = 0.027"));
  EXPECT_EQ(spokenName(list("cboTWMaterial")), "Channel Material: Short grass, n = 0.027");
  EXPECT_EQ(accessible(list("cboTWMaterial"))->text(QAccessible::Value), "Short grass, n = 0.027");
}

// The ways of choosing an option: each must run the option's rule.
struct OptionWay {
  const char* name;
  std::function<void(QRadioButton*)> choose;
};

void doAccessibleAction(QRadioButton* button, const QString& action) {
  QAccessibleActionInterface* actions = accessible(button)->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(action));
  actions->doAction(action);
}

class OptionWays : public InputWindowTest, public ::testing::WithParamInterface<OptionWay> {};

// Options are radio buttons to assistive technology, and any way of choosing one runs the
// option's rule: the other option of the group is cleared, the fields follow, the record's
// code is set.
TEST_P(OptionWays, RunTheOptionsRule) {
  for (const char* name : {"optTWconstant", "optTWdown", "optTWirregular", "optCircle", "optBox",
                           "optSingle", "optDouble"}) {
    EXPECT_EQ(accessible(option(name))->role(), QAccessible::RadioButton) << name;
  }
  ASSERT_TRUE(option("optDouble")->isChecked());
  GetParam().choose(option("optSingle"));
  EXPECT_TRUE(option("optSingle")->isChecked());
  EXPECT_FALSE(option("optDouble")->isChecked());
  EXPECT_FALSE(field("txtUppersta")->isEnabled());
  EXPECT_EQ(field("txtUppersta")->text(), "");
  EXPECT_EQ(session.record.ProfileType, model::code::kSingleBrokenBack);
  EXPECT_TRUE(accessible(option("optSingle"))->state().checked);
  EXPECT_FALSE(accessible(option("optDouble"))->state().checked);

  // Choosing the chosen option again leaves it chosen.
  GetParam().choose(option("optSingle"));
  EXPECT_TRUE(option("optSingle")->isChecked());

  GetParam().choose(option("optTWconstant"));
  EXPECT_TRUE(option("optTWconstant")->isChecked());
  EXPECT_FALSE(option("optTWdown")->isChecked());
  EXPECT_FALSE(option("optTWirregular")->isChecked());
  EXPECT_TRUE(field("txtTWelev")->isEnabled());
  EXPECT_EQ(session.record.TWOption, model::code::kConstantTailwater);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OptionWays,
    ::testing::Values(OptionWay{"Mouse",
                                [](QRadioButton* button) {
                                  QTest::mouseClick(button, Qt::LeftButton, {},
                                                    QPoint(6, button->height() / 2));
                                }},
                      OptionWay{"SpaceKey",
                                [](QRadioButton* button) {
                                  button->setFocus();
                                  QTest::keyClick(button, Qt::Key_Space);
                                }},
                      OptionWay{"AccessibleToggle",
                                [](QRadioButton* button) {
                                  doAccessibleAction(button,
                                                     QAccessibleActionInterface::toggleAction());
                                }},
                      OptionWay{"AccessiblePress",
                                [](QRadioButton* button) {
                                  doAccessibleAction(button,
                                                     QAccessibleActionInterface::pressAction());
                                }}),
    [](const ::testing::TestParamInfo<OptionWay>& info) { return info.param.name; });

// The irregular channel window stores the subchannel option chosen over the bus.
TEST_F(AccessibilityTest, TheIrregularWindowStoresTheOptionChosenOverTheBus) {
  session.record.IrrSlope = 0.002f;
  window.editIrregularChannel();
  IrregularChannelWindow* irregular = window.irregularChannelWindow();
  auto* single = irregular->findChild<QRadioButton*>("Option4");
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(accessible(single)->role(), QAccessible::RadioButton);
  EXPECT_EQ(spokenName(single), "Single main channel");
  doAccessibleAction(single, QAccessibleActionInterface::toggleAction());
  int checked = 0;
  for (int option = 1; option <= 4; ++option) {
    checked +=
        irregular->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(option))->isChecked();
  }
  EXPECT_EQ(checked, 1);
  EXPECT_FALSE(irregular->findChild<QLineEdit*>("txtLLP")->isVisible());
  QTest::mouseClick(irregular->findChild<QPushButton*>("cmdExit"), Qt::LeftButton);
  EXPECT_EQ(session.record.IrrOption, 4);
}

// The rating table from the keyboard: Tab reaches its grid once; the arrow keys move through
// it as a grid, row buttons in the first column; each row button says what it does.
TEST(RatingTableKeys, ArrowKeysMoveThroughTheTableAsAGrid) {
  ProgramWindows program;
  program.openProject();
  ProgramWindows::press(program.windows.input(), "Image1");
  RatingTableWindow& table = *program.windows.tableWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
  QWidget* first = table.rowButton(0);
  ASSERT_TRUE(first->hasFocus());
  EXPECT_EQ(spokenName(table.rowButton(4)), "Analyse row 4, 400.0 cfs");

  const auto key = [](Qt::Key which) { QTest::keyClick(QApplication::focusWidget(), which); };
  key(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), table.rowButton(1));
  key(Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), table.cell("lblDischarge", 1));
  key(Qt::Key_Right);
  key(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), table.cell("lblHW", 2));
  key(Qt::Key_End);
  EXPECT_EQ(QApplication::focusWidget(), table.cell("lblWJ", 2));
  key(Qt::Key_Right);  // the grid's edge holds
  EXPECT_EQ(QApplication::focusWidget(), table.cell("lblWJ", 2));
  for (int i = 0; i < 12; ++i) key(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), table.cell("lblWJ", 10));
  key(Qt::Key_Home);
  EXPECT_EQ(QApplication::focusWidget(), table.rowButton(10));
  key(Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), table.rowButton(9));

  // Tab leaves the grid for the first curve button; Shift+Tab comes back where it left.
  key(Qt::Key_Right);
  key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "Image4");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), table.cell("lblDischarge", 9));

  ProgramWindows::choose(table, "mnuMetric");
  EXPECT_EQ(spokenName(table.rowButton(4)), "Analyse row 4, 11.327 cms");
  // A row button analyses the row it names.
  QTest::keyClick(table.rowButton(4), Qt::Key_Space);
  ASSERT_NE(program.windows.analysisWindow(), nullptr);
  EXPECT_EQ(program.windows.analysisWindow()->valueField("lblDischarge")->text(), "11.327");
}

// The profile's point list, a window of its own, is reached from the plot with F6 and the
// File menu's "Point List", and F6 or Escape go back to the plot.
TEST(ProfileListKeys, F6GoesBetweenThePlotAndItsList) {
  ProgramWindows program;
  program.openProject();
  ProgramWindows::press(program.windows.input(), "Image2");
  ProgramWindows::press(*program.windows.analysisWindow(), "Image2");
  ProfileWindow& plot = *program.windows.profileWindow();
  plot.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&plot));
  QTreeWidget* list = plot.listWindow().list();
  for (const auto& [how, go] : std::vector<std::pair<const char*, std::function<void()>>>{
           {"F6", [&plot] { QTest::keyClick(&plot, Qt::Key_F6); }},
           {"menu", [&plot] { ProgramWindows::choose(plot, "mnuPointList"); }}}) {
    SCOPED_TRACE(how);
    go();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&plot.listWindow()));
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_NE(list->currentItem(), nullptr);
    QTest::keyClick(list, how == std::string("F6") ? Qt::Key_F6 : Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&plot));
    EXPECT_EQ(QApplication::activeWindow(), &plot);
  }
}

// No stop on the way through a window's controls is silent: every control Tab reaches is
// heard with a name, and the scroll areas that hold the windows' content are no stops.
TEST(TabStops, EveryStopIsHeardWithAName) {
  ProgramWindows program;
  program.openAll();
  for (QWidget* window :
       {static_cast<QWidget*>(&program.windows.input()),
        static_cast<QWidget*>(program.windows.analysisWindow()),
        static_cast<QWidget*>(program.windows.profileWindow()),
        static_cast<QWidget*>(program.windows.ratingCurveWindow()),
        static_cast<QWidget*>(program.windows.input().irregularChannelWindow())}) {
    SCOPED_TRACE(window->objectName().toStdString());
    int stops = 0;
    for (QWidget* widget = window->nextInFocusChain(); widget != window;
         widget = widget->nextInFocusChain()) {
      if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(window) ||
          !widget->isEnabled() || widget->window() != window) {
        continue;
      }
      ++stops;
      EXPECT_FALSE(heardName(widget).trimmed().isEmpty())
          << widget->metaObject()->className() << " " << widget->objectName().toStdString();
    }
    EXPECT_GT(stops, 0);
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
      if (area->widget() == nullptr) continue;
      EXPECT_EQ(area->focusPolicy(), Qt::NoFocus) << area->widget()->objectName().toStdString();
    }
  }
}

// The printer list is heard with its caption and the printer chosen, through its linked
// caption, as it changes.
TEST(PrinterList, IsHeardWithThePrinterChosen) {
  ProgramWindows program;
  program.platform.printers = {"Office Laser", "Plotter"};
  program.openProject();
  ProgramWindows::choose(program.windows.input(), "mnuPrint");
  QComboBox* list = nullptr;
  for (QWidget* window : ProgramWindows::shownWindows()) {
    if (list == nullptr) list = window->findChild<QComboBox*>("combPrinter");
  }
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(heardName(list), "Please Select Printer: Office Laser");
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(heardName(list), "Please Select Printer: Plotter");
}

// The analysis window's size is heard part by part.
TEST(AnalysisWindowNames, TheSizeBoxesSayBarrelsSpanAndRise) {
  ProgramWindows program;
  program.openProject();
  ProgramWindows::press(program.windows.input(), "Image2");
  AnalysisWindow& analysis = *program.windows.analysisWindow();
  EXPECT_EQ(spokenName(analysis.valueField("lblBarrel")), "Size, barrels: 1");
  EXPECT_EQ(spokenName(analysis.valueField("lblSpan")), "Size, span: 8.0 ft");
  EXPECT_EQ(spokenName(analysis.valueField("lblRise")), "Size, rise: 6.0 ft");
}

// A plot is a graphic heard with its title and design values, reached with Tab; a preview's
// page is a document whose text a reader can read.
TEST(PicturesHeard, PlotsAreDescribedAndPreviewsReadable) {
  ProgramWindows program;
  program.openAll();
  RatingCurveWindow& curve = *program.windows.ratingCurveWindow();
  QAccessibleInterface* plot = accessible(curve.pictureView());
  EXPECT_EQ(plot->role(), QAccessible::Graphic);
  EXPECT_EQ(plot->text(QAccessible::Name), "DISCHARGE vs. HEADWATER DEPTH");
  EXPECT_EQ(plot->text(QAccessible::Description), "Design Q = 400 cfs, Design D = 6.77 ft");
  EXPECT_TRUE(curve.pictureView()->focusPolicy() & Qt::TabFocus);

  QAccessibleInterface* profile = accessible(program.windows.profileWindow()->pictureView());
  EXPECT_EQ(profile->text(QAccessible::Name), "Water surface profile");
  EXPECT_EQ(profile->text(QAccessible::Description).left(59),
            "Q =  400 cfs. Concrete Box Culvert. Span (per barrel)= 8 ft");
  EXPECT_TRUE(
      profile->text(QAccessible::Description)
          .endsWith(QStringLiteral("inlet to outlet: 0.01 ft/ft, 0.1 ft/ft, 0.0036 ft/ft.")));

  auto* page = program.windows.previewWindow()->findChild<QWidget*>("picPreview");
  ASSERT_NE(page, nullptr);
  QAccessibleInterface* document = accessible(page);
  EXPECT_EQ(document->role(), QAccessible::Document);
  EXPECT_EQ(document->text(QAccessible::Name), "Preview");
  QAccessibleTextInterface* text = document->textInterface();
  ASSERT_NE(text, nullptr);
  const QString all = text->text(0, text->characterCount());
  EXPECT_TRUE(all.contains(QStringLiteral("\nProject:  Sample 1: Elk Creek crossing")))
      << all.left(300).toStdString();
  EXPECT_TRUE(all.contains(QStringLiteral("\nHead Water Depth:  6.77 ft\n"))) << all.toStdString();
  int start = -1;
  int end = -1;
  text->attributes(5, &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, text->characterCount());
}

// The rating table's preview is read line by line: the column names once, then every row's
// numbers each with its column's name and unit; the arrow keys move the reader by line.
TEST(PreviewsRead, TheRatingTableByLineWithItsColumns) {
  ProgramWindows program;
  program.openProject();
  ProgramWindows::press(program.windows.input(), "Image1");
  ProgramWindows::choose(*program.windows.tableWindow(), "mnuPreview");
  auto* page = program.windows.tablePreviewWindow()->findChild<QWidget*>("picPreview");
  ASSERT_NE(page, nullptr);
  QAccessibleTextInterface* text = accessible(page)->textInterface();
  ASSERT_NE(text, nullptr);
  const QStringList lines = text->text(0, text->characterCount()).split(QLatin1Char('\n'));
  const qsizetype columns = lines.indexOf(QStringLiteral(
      "Columns: Discharge (cfs), Headwater Depth (ft), Inlet Control Elevation (ft), Break "
      "Control Elevation (ft), Critical Depth (ft), Outlet Depth (ft), Outlet Velocity (ft/s), "
      "Outlet Froude Number, Tailwater Depth (ft), Tailwater Velocity (ft/s), Hydraulic Jump"));
  ASSERT_GE(columns, 0) << lines.join(QLatin1Char('\n')).toStdString();
  ASSERT_GT(lines.size(), columns + 11);
  const QString first = lines[columns + 1];
  EXPECT_TRUE(first.startsWith(QStringLiteral("Discharge 100.0 cfs, Headwater Depth ")))
      << first.toStdString();
  EXPECT_TRUE(first.contains(QStringLiteral(" ft/s, Outlet Froude Number ")))
      << first.toStdString();
  EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Discharge  Headwater")));

  page->setFocus();
  const auto lineAtReader = [&] {
    int start = -1;
    int end = -1;
    return text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
        .trimmed();
  };
  EXPECT_EQ(text->cursorPosition(), 0);
  for (qsizetype line = 1; line <= columns + 1; ++line) QTest::keyClick(page, Qt::Key_Down);
  EXPECT_EQ(lineAtReader(), first);
  QTest::keyClick(page, Qt::Key_Up);
  EXPECT_EQ(lineAtReader(), lines[columns]);
  QTest::keyClick(page, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(text->cursorPosition(), 0);
}

}  // namespace
}  // namespace zelk::gui
