/*
 * Shows the result of one analysed discharge and turns menu and button clicks into signals, unit
 * changes or an HY-8 export. The constructor builds the widgets and enters value boxes, captions
 * and unit labels in maps by name; showDisplay walks those maps and copies texts and enabled
 * states from m_display. New data arrives through fill, which opens m_display from the session, or
 * through switchUnits, which changes its units. The session's unit system follows the Unit menu
 * while the window is in use, and the two return commands set it back to the input form's choice.
 */
#include "gui/results/analysis_window.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "engine/analysis_error.h"
#include "form/results/shown_values.h"
#include "form/session.h"
#include "gui/form_look.h"
#include "gui/input/clickable_label.h"
#include "gui/input/picture_button.h"
#include "gui/menu_items.h"
#include "gui/platform/platform.h"
#include "gui/qt_text.h"
#include "gui/results/result_widgets.h"
#include "gui/window_placement.h"
#include "text/run_time_error.h"

namespace zelk::gui {

namespace {

constexpr int kIndent = 18;       // the jump station and length under "Hydraulic Jump?"
constexpr int kNumberChars = 8;   // value boxes of numbers
constexpr int kTextChars = 36;    // project texts and the inlet type
constexpr int kLengthUnit = 0;    // index of an array in kUnitArrays
constexpr int kVelocityUnit = 1;  // index of an array in kUnitArrays

// The unit label arrays: every length label shows the same text, and so does every
// velocity label.
constexpr const char* kUnitArrays[] = {"lblL", "lblLPT"};

// The group is made without a parent. The layout it is added to passes it to the widget that
// layout belongs to, and that widget then deletes it.
QGroupBox* makeGroup(const char* objectName, const char* title) {
  auto* group = new QGroupBox(QString::fromLatin1(title));
  group->setObjectName(QString::fromLatin1(objectName));
  return group;
}

}  // namespace

// The order matters. buildMenus sets the two unit actions and the build functions fill the widget
// maps, and showDisplay needs both. The search for "Image2" at the end finds the button only once
// the central widget is in the window, and its name has to match the one given in buildButtons, as
// the result is used without a null check.
AnalysisWindow::AnalysisWindow(form::Session& session, Platform& platform, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_platform(platform), m_hy8(platform, session) {
  setObjectName(QStringLiteral("frmOutput"));
  setWindowTitle(QStringLiteral("Zelkara"));
  applyFormLook(*this);
  buildMenus();

  // The left and right columns have no parent while they are filled. Their widgets get one when
  // the columns are joined to the outer layout, which belongs to the central widget.
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(buildProjectGroup());
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(buildOutputGroup());
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(buildProfileGroup());
  right->addWidget(buildCulvertGroup());
  right->addStretch();
  right->addWidget(buildButtons());
  columns->addLayout(left);
  columns->addLayout(right);
  layout->addLayout(columns);
  setCentralWidget(scrollingArea(central));
  fixWindowSize(*this);
  // The function runs at each copy, not now, so it takes the values and units m_display holds at
  // that moment.
  addCopyCommand(*this, [this] {
    return fromRecordText(form::shownValuesTabSeparated(form::shownValues(m_display)));
  });
  showDisplay();
  // The window opens with the focus on its first command, not on a value box (which would
  // show its text selected).
  findChild<QWidget*>(QStringLiteral("Image2"))->setFocus();
}

// --- building the window ----------------------------------------------------------------

void AnalysisWindow::buildMenus() {
  // The slot parameter is auto because these items pass member pointers of signals as well as of
  // slots. An item given a signal, such as "&Print", emits it directly with no handler in between.
  const auto add = [this](QMenu* menu, const char* name, const char* text, auto slot) {
    return addMenuItem(this, menu, name, text, slot);
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  add(file, "mnuPreview", "Print P&review", &AnalysisWindow::printPreviewRequested);
  add(file, "mnuPrint", "&Print", &AnalysisWindow::printRequested);
  file->addSeparator();
  add(file, "mnuReturn", "&Return", &AnalysisWindow::returnToTable);
  add(file, "mnuExit", "&Exit", &AnalysisWindow::exitRequested);

  QMenu* unit = menuBar()->addMenu(QStringLiteral("&Unit"));
  unit->setObjectName(QStringLiteral("mnuUnit"));
  // The actions are kept so that showDisplay can set their check marks from the display's unit
  // system.
  std::tie(m_english, m_metric) =
      addUnitItems(this, unit, &AnalysisWindow::chooseEnglish, &AnalysisWindow::chooseMetric);

  QAction* help = menuBar()->addAction(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  connect(help, &QAction::triggered, this, &AnalysisWindow::helpRequested);
}

// The index property is the number of labels already in the array, so it follows the order in
// which the groups are built. For "lblL" the output group takes 0 to 7, the profile group 8 to 12,
// and span and rise get 13 and 14. Moving a row or a group changes these numbers.
QLabel* AnalysisWindow::makeUnitLabel(const char* array) {
  auto* label = new QLabel;
  label->setObjectName(QString::fromLatin1(array));
  label->setProperty("index", static_cast<int>(m_units.count(array)));
  // Reserving the width of "ft/s" plus 4 pixels keeps the unit column from shrinking when a
  // shorter unit is shown.
  label->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("ft/s")) + 4);
  m_units.emplace(array, label);
  return label;
}

// Fills grid cells column and column + 1, and column + 2 when a unit array is given; a null
// unitArray leaves that cell empty. The caption and the value box are entered under the same field
// name, because showDisplay looks up a caption for every value and map::at throws when there is
// none.
void AnalysisWindow::addRow(QGridLayout& grid, int row, int column, const char* field,
                            int widthChars, int indent, const char* unitArray) {
  const QString caption = fromProgramText(form::AnalysisDisplay::captionOf(field));
  auto* label = new QLabel(caption);
  label->setObjectName(QString::fromLatin1(field) + QStringLiteral("Caption"));
  label->setIndent(indent);
  QLabel* value = makeValueBox(QString::fromLatin1(field), caption, widthChars);
  grid.addWidget(label, row, column);
  grid.addWidget(value, row, column + 1);
  if (unitArray != nullptr) grid.addWidget(makeUnitLabel(unitArray), row, column + 2);
  m_captions[field] = label;
  m_values[field] = value;
}

QWidget* AnalysisWindow::buildProjectGroup() {
  QGroupBox* group = makeGroup("fraProject", "Project Data");
  auto* layout = new QHBoxLayout(group);
  // The numbers are box widths in characters. These rows lie side by side in a horizontal layout,
  // so they are built here and not with addRow, but they enter both maps in the same way.
  const std::pair<const char*, int> fields[] = {
      {"lblProject", kTextChars}, {"lblLocation", 22}, {"lblDate", 10}};
  for (const auto& [name, width] : fields) {
    const QString caption = fromProgramText(form::AnalysisDisplay::captionOf(name));
    auto* label = new QLabel(caption);
    label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Caption"));
    QLabel* value =
        makeValueBox(QString::fromLatin1(name), caption, width, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(label);
    layout->addWidget(value);
    layout->addSpacing(10);
    m_captions[name] = label;
    m_values[name] = value;
  }
  layout->addStretch();
  return group;
}

QWidget* AnalysisWindow::buildOutputGroup() {
  QGroupBox* group = makeGroup("fraOutput", "Output Data");
  auto* grid = new QGridLayout(group);
  struct Row {
    const char* field;
    int indent;
    const char* unit;
  };
  const char* const length = kUnitArrays[kLengthUnit];
  // The order here is the order on screen. lblJump lands in row 5, and the jump station and length
  // are indented under it in rows 6 and 7. The jump answer and the Froude number carry no unit,
  // hence their null entries.
  const Row rows[] = {
      {"lblHWdepth", 0, length},           {"lblInletcontrol", 0, length},
      {"lblBreakcontrol", 0, length},      {"lblCritical", 0, length},
      {"lblTWdepth", 0, length},           {"lblJump", 0, nullptr},
      {"lblJumpstation", kIndent, length}, {"lblJumplength", kIndent, length},
      {"lblOutdepth", 0, length},          {"lblOutvelocity", 0, kUnitArrays[kVelocityUnit]},
      {"lblFroude", 0, nullptr},
  };
  int row = 0;
  for (const Row& entry : rows) {
    addRow(*grid, row++, 0, entry.field, kNumberChars, entry.indent, entry.unit);
  }
  grid->setColumnStretch(0, 1);
  // Two of the rows have no unit label, so the column gets its width from here and not from each
  // row.
  grid->setColumnMinimumWidth(2, fontMetrics().horizontalAdvance(QStringLiteral("ft/s")) + 4);
  return group;
}

QWidget* AnalysisWindow::buildProfileGroup() {
  QGroupBox* group = makeGroup("fraProfile", "Water Surface Profile");
  auto* grid = new QGridLayout(group);
  // Each velocity stands beside the depth at the same place.
  const std::pair<const char*, const char*> rows[] = {{"lblDinlet", "lblVinlet"},
                                                      {"lblDupper", "lblVupper"},
                                                      {"lblDlower", "lblVlower"},
                                                      {"lblDoutlet", "lblVoutlet"},
                                                      {"lblTWdep", "lblTWVelocity"}};
  int row = 0;
  // A row holds two addRow triples: the depth in columns 0 to 2 and the velocity in columns 4 to
  // 6. Column 3 stays free for the stretching gap added below.
  for (const auto& [depth, velocity] : rows) {
    addRow(*grid, row, 0, depth, kNumberChars, 0, kUnitArrays[kLengthUnit]);
    addRow(*grid, row, 4, velocity, kNumberChars, 0, kUnitArrays[kVelocityUnit]);
    ++row;
  }
  // The depths and the velocities each keep their captions close; the gap between them
  // takes the spare width.
  grid->addItem(new QSpacerItem(14, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
  return group;
}

QWidget* AnalysisWindow::buildCulvertGroup() {
  QGroupBox* group = makeGroup("fraCulvert", "Culvert Data");
  auto* grid = new QGridLayout(group);
  addRow(*grid, 0, 0, "lblDischarge", kNumberChars);
  // The discharge has a unit label of its own, outside the two arrays, so it gets no index
  // property. It is entered in m_units by hand, where showDisplay recognises it by the key
  // "lblLLLPT".
  auto* discharge = new QLabel;
  discharge->setObjectName(QStringLiteral("lblLLLPT"));
  m_units.emplace("lblLLLPT", discharge);
  grid->addWidget(discharge, 0, 2);

  // Text values span columns 1 and 2, since they have no unit label and may be wider than a number
  // box. As in addRow, both maps have to receive the field.
  const auto addText = [&](int row, const char* field, int widthChars) {
    const QString caption = fromProgramText(form::AnalysisDisplay::captionOf(field));
    auto* label = new QLabel(caption);
    label->setObjectName(QString::fromLatin1(field) + QStringLiteral("Caption"));
    QLabel* value = makeValueBox(QString::fromLatin1(field), caption, widthChars,
                                 Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1, 1, 2, Qt::AlignLeft);
    m_captions[field] = label;
    m_values[field] = value;
  };
  addText(1, "lblShape", 16);
  addText(2, "lblMaterial", 16);

  // Size: barrels "-" span unit "X" rise unit.
  auto* sizeCaption = new QLabel(QStringLiteral("Size"));
  sizeCaption->setObjectName(QStringLiteral("lblSizeCaption"));
  grid->addWidget(sizeCaption, 3, 0);
  auto* size = new QHBoxLayout;
  size->setSpacing(4);
  // Barrels, span and rise share the one visible caption "Size", so each box is given its own
  // spoken caption to tell them apart. The shared label is entered under all three names, because
  // showDisplay expects a caption for each value.
  const auto addPart = [&](const char* field, int widthChars) {
    QLabel* value =
        makeValueBox(QString::fromLatin1(field),
                     fromProgramText(form::AnalysisDisplay::spokenCaptionOf(field)), widthChars);
    size->addWidget(value);
    m_values[field] = value;
    m_captions[field] = sizeCaption;
  };
  addPart("lblBarrel", 3);
  size->addWidget(new QLabel(QStringLiteral("-")));
  addPart("lblSpan", 6);
  size->addWidget(makeUnitLabel(kUnitArrays[kLengthUnit]));
  size->addWidget(new QLabel(QStringLiteral("X")));
  addPart("lblRise", 6);
  size->addWidget(makeUnitLabel(kUnitArrays[kLengthUnit]));
  size->addStretch();
  grid->addLayout(size, 3, 1, 1, 2);

  addText(4, "lblInlet", kTextChars);
  grid->setColumnStretch(2, 1);
  return group;
}

QWidget* AnalysisWindow::buildButtons() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(4, 4, 4, 4);
  // Returns the button and its label as a pair, so that the caller can connect each of them
  // separately.
  const auto add = [&](int row, const char* name, const char* labelName,
                       PictureButton::Picture picture, const char* caption) {
    auto* button = new PictureButton(picture);
    button->setObjectName(QString::fromLatin1(name));
    const QString text = QString::fromLatin1(caption);
    button->setAccessibleName(text);
    button->setToolTip(text);
    auto* label = new ClickableLabel(text);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setWordWrap(true);
    grid->addWidget(button, row, 0);
    grid->addWidget(label, row, 1);
    return std::pair{button, label};
  };
  const auto [plot, plotLabel] = add(0, "Image2", "Label20", PictureButton::Picture::CulvertProfile,
                                     "Press Button to Plot Profile");
  // The picture goes through plotProfile, which shows the busy pointer, while its caption emits
  // plotRequested directly. For HY-8 both lead to the same slot.
  connect(plot, &PictureButton::clicked, this, &AnalysisWindow::plotProfile);
  connect(plotLabel, &ClickableLabel::clicked, this, &AnalysisWindow::plotRequested);
  const auto [hy8, hy8Label] = add(1, "Image1", "Label24", PictureButton::Picture::EnergyDissipator,
                                   "Press Button to Enter HY-8 Energy Dissipation");
  connect(hy8, &PictureButton::clicked, this, &AnalysisWindow::exportToHy8);
  connect(hy8Label, &ClickableLabel::clicked, this, &AnalysisWindow::exportToHy8);

  auto* back = new QPushButton(QStringLiteral("Press to Return to Data Table"));
  back->setObjectName(QStringLiteral("Command3"));
  back->setAccessibleName(back->text());
  connect(back, &QPushButton::clicked, this, &AnalysisWindow::returnByRunKind);
  grid->addWidget(back, 2, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  // Qt orders only widgets that share a window, so these calls come after all three have been
  // added to the grid of the box.
  setTabOrder(plot, hy8);
  setTabOrder(hy8, back);
  return box;
}

// --- showing the display ----------------------------------------------------------------

bool AnalysisWindow::fill() {
  // The session must hold results by now, since the pointer is dereferenced unchecked. When open
  // throws a RunTimeError, showDisplay is skipped and the labels keep the texts they had.
  try {
    m_display.open(m_session.record, *m_session.results, m_session.unitSystem);
  } catch (const text::RunTimeError&) {
    m_platform.showMessage(
        {engine::kAnalysisFailedMessage, "ZELK Monitor", MessageButtons::Ok, MessageIcon::Warning});
    return false;
  }
  showDisplay();
  return true;
}

// Brings every registered widget into line with m_display. It has to run after each change to the
// display, as the labels do not follow it by themselves.
void AnalysisWindow::showDisplay() {
  for (const auto& [field, value] : m_values) {
    const bool enabled = m_display.isEnabled(field);
    showValue(*value, fromRecordText(m_display.text(field)),
              fromProgramText(m_display.unitOf(field)));
    value->setEnabled(enabled);
    // A caption is greyed together with its value. at() throws std::out_of_range for a field that
    // was entered in m_values only.
    m_captions.at(field)->setEnabled(enabled);
  }
  for (const auto& [array, label] : m_units) {
    // Velocity is the fallback, reached here by "lblLPT" alone. A further unit array would need
    // its own branch or it would show the velocity unit.
    const std::string& text = array == "lblLLLPT" ? m_display.dischargeUnit()
                              : array == "lblL"   ? m_display.lengthUnit()
                                                  : m_display.velocityUnit();
    label->setText(fromProgramText(text));
  }
  // The check marks are set from the display and not from the click, so they agree with the units
  // of the values shown.
  m_english->setChecked(m_display.isEnglishChecked());
  m_metric->setChecked(m_display.isMetricChecked());
}

// Value boxes are searched before unit labels. The maps compare with std::less<>, so the
// string_view is looked up without building a std::string.
QLabel* AnalysisWindow::valueField(std::string_view name) const {
  if (const auto found = m_values.find(name); found != m_values.end()) return found->second;
  if (const auto found = m_units.find(name); found != m_units.end()) return found->second;
  return nullptr;
}

// --- user actions -------------------------------------------------------------------------

void AnalysisWindow::closeAndRestoreUnits() {
  close();
  // The input form's check mark is the authority for the unit system once this window has
  // gone.
  m_session.unitSystem = m_session.input.unitSystem();
}

// A design run goes back to the input form, and any other run kind to the rating table. The signal
// comes before closeAndRestoreUnits, so slots connected directly run while this window is still
// open and the session still has the units chosen here.
void AnalysisWindow::returnByRunKind() {
  if (m_session.runKind == model::RunKind::Design) {
    emit inputFormRequested();
  } else {
    emit ratingTableRequested();
  }
  closeAndRestoreUnits();
}

void AnalysisWindow::returnToTable() {
  emit ratingTableRequested();
  closeAndRestoreUnits();
}

// The display changes first because showDisplay reads its texts from there. Storing the choice in
// the session lets others that use it see the same units, but only until closeAndRestoreUnits
// replaces it with the input form's setting.
void AnalysisWindow::switchUnits(model::UnitSystem units) {
  m_display.switchUnits(units);
  m_session.unitSystem = units;
  showDisplay();
}

void AnalysisWindow::chooseEnglish() { switchUnits(model::UnitSystem::English); }

void AnalysisWindow::chooseMetric() { switchUnits(model::UnitSystem::Metric); }

void AnalysisWindow::exportToHy8() { m_hy8.exportDesign(); }

void AnalysisWindow::plotProfile() {
  // The local object lives to the end of the function, so it covers the whole run of slots
  // connected directly to the signal.
  BusyPointer busy(m_platform);
  emit plotRequested();
}

}  // namespace zelk::gui
