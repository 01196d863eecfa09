/*
 * Shows the rating table as a grid of value boxes with a button per row, and turns clicks into
 * analyses, unit switches and requests for other windows. The widgets are built once; fill loads
 * the session's table into m_display, and showDisplay writes that display into the existing boxes.
 * Switching units goes through the display in the same way and runs no analysis. Opening other
 * windows, printing and help are left to the receivers of the signals. The grid has its own
 * keyboard handling: it is a single Tab stop, with arrow keys moving inside it.
 */
#include "gui/results/rating_table_window.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "form/results/shown_values.h"
#include "form/session.h"
#include "gui/form_look.h"
#include "gui/input/picture_button.h"
#include "gui/menu_items.h"
#include "gui/platform/platform.h"
#include "gui/qt_text.h"
#include "gui/results/result_widgets.h"
#include "gui/run_messages.h"
#include "gui/window_placement.h"

namespace zelk::gui {

namespace {

// Width of a value box in characters. It is also the lower limit for the common column width.
constexpr int kCellChars = 7;
constexpr const char* kRowCaption = "Press # for Detailed Culvert Output";

// The row buttons, row 0 first.
constexpr std::array<const char*, model::kRatingRows> kRowButtons{
    "cmdOption", "Command2", "Command4",  "Command5",  "Command6", "Command7",
    "Command8",  "Command9", "Command10", "Command11", "Command12"};

// Describes one column of the table. The cellArray name is the key of m_cells and also what the
// display is asked for, so the two sides must use the same spelling.
struct ColumnHeading {
  const char* cellArray;
  const char* heading;
  const char* unitLabel;  // nullptr for a column without unit
  int unitIndex;          // the element of the unit label array
};

// The order here is the order on screen and in keyboard movement, starting at grid column 1
// because the row buttons take column 0. Columns that share a unit label name are told apart by
// the index.
constexpr std::array<ColumnHeading, 11> kColumns{{
    {"lblDischarge", "Discharge", "lblLLLPT", 0},
    {"lblHW", "Headwater Depth", "lblL", 0},
    {"lblIC", "Inlet  Control Elevation", "lblL", 1},
    {"lblBC", "Break Control Elevation", "lblL", 2},
    {"lblCriticalDepth", "Critical Depth", "lblL", 3},
    {"lblOutletDepth", "Outlet Depth", "lblL", 4},
    {"lblOutletVelocity", "Outlet Velocity", "lblLPT", 0},
    {"lblFroude", "Outlet Froude Number", nullptr, 0},
    {"lblTW", "Tailwater Depth", "lblL", 5},
    {"lblTWVelocity", "Tailwater Velocity", "lblLPT", 1},
    {"lblWJ", "Hydraulic\nJump", nullptr, 0},
}};

// The kind is a plain int because it is emitted unchanged by ratingCurveRequested.
struct CurveButton {
  const char* name;
  int kind;
  const char* caption;
};

constexpr std::array<CurveButton, 4> kCurveButtons{{
    {"Image4", RatingTableWindow::HeadwaterCurve, "Press Button for Headwater Rating Curve"},
    {"Image1", RatingTableWindow::OutletDepthCurve, "Press Button for Outlet Depth Rating Curve"},
    {"Image2", RatingTableWindow::OutletVelocityCurve,
     "Press Button for Outlet Velocity Rating Curve"},
    {"Image3", RatingTableWindow::TailwaterCurve, "Press Button for Tailwater Rating Curve"},
}};

// Reads red from the high byte, then green, then blue: 0x112233 gives 17, 34, 51.
QColor rgb(std::uint32_t value) {
  return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

}  // namespace

RatingTableWindow::RatingTableWindow(form::Session& session, Platform& platform, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_platform(platform) {
  setObjectName(QStringLiteral("frmTable"));
  setWindowTitle(QStringLiteral("Data Output Table"));
  applyFormLook(*this);
  buildMenus();

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(buildProjectGroup());
  layout->addWidget(buildTable());
  layout->addWidget(buildCurveButtons());
  setCentralWidget(scrollingArea(central));
  fixWindowSize(*this);
  // The function reads m_display when it is called, so the copied text is in the units shown at
  // that time.
  addCopyCommand(*this,
                 [this] { return fromRecordText(form::ratingTableTabSeparated(m_display)); });
  // Has to come after the build steps, because it uses the row buttons, the unit menu items and
  // the tailwater button that they create.
  showDisplay();
}

// --- building the window ----------------------------------------------------------------

void RatingTableWindow::buildMenus() {
  // The slot parameter is auto so that both signals and member functions can be passed.
  const auto add = [this](QMenu* menu, const char* name, const char* text, auto slot) {
    return addMenuItem(this, menu, name, text, slot);
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  add(file, "mnuPreview", "Print P&review", &RatingTableWindow::printPreviewRequested);
  add(file, "mnuPrint", "&Print", &RatingTableWindow::printRequested);
  file->addSeparator();
  add(file, "mnuReturn", "&Return", &RatingTableWindow::returnToInputForm);
  add(file, "mnuExit", "&Exit", &RatingTableWindow::exitRequested);

  QMenu* units = menuBar()->addMenu(QStringLiteral("&Units"));
  units->setObjectName(QStringLiteral("mnuUnits"));
  // Both items are kept so that showDisplay can set their check marks from the display.
  std::tie(m_english, m_metric) = addUnitItems(this, units, &RatingTableWindow::chooseEnglish,
                                               &RatingTableWindow::chooseMetric);

  QAction* help = menuBar()->addAction(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  connect(help, &QAction::triggered, this, &RatingTableWindow::helpRequested);
}

QWidget* RatingTableWindow::buildProjectGroup() {
  auto* group = new QGroupBox(QStringLiteral("Project Data"));
  group->setObjectName(QStringLiteral("fraProject"));
  auto* layout = new QHBoxLayout(group);
  const std::tuple<const char*, const char*, int> fields[] = {
      {"lblProject", "Project", 36},
      {"lblLocation", "Station or Location", 22},
      {"lblDate", "Date", 10}};
  for (const auto& [name, caption, width] : fields) {
    auto* label = new QLabel(QString::fromLatin1(caption));
    label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Caption"));
    QLabel* value = makeValueBox(QString::fromLatin1(name), QString::fromLatin1(caption), width,
                                 Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(label);
    layout->addWidget(value);
    layout->addSpacing(10);
    // The same name later fetches the text from the display in showDisplay.
    m_projectTexts[name] = value;
  }
  layout->addStretch();
  return group;
}

QWidget* RatingTableWindow::buildTable() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);

  auto* rowCaption = new QLabel(QString::fromLatin1(kRowCaption));
  rowCaption->setObjectName(QStringLiteral("lblRowButtons"));
  rowCaption->setWordWrap(true);
  rowCaption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  rowCaption->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("Detailed Culvert")));
  // Spans two grid rows, the headings in row 0 and the units in row 1.
  grid->addWidget(rowCaption, 0, 0, 2, 1);

  // Every column as wide as the longest word of any heading, so that the headings wrap
  // into the width of their cells and the grid reads as a table.
  int columnWidth = valueBoxWidth(*this, kCellChars);
  for (const ColumnHeading& entry : kColumns) {
    // Splitting on runs of white space copes with the double space in one heading and the line
    // break in another: "Hydraulic\nJump" counts as two words.
    const QStringList words =
        QString::fromLatin1(entry.heading).split(QRegularExpression(QStringLiteral("\\s+")));
    for (const QString& word : words) {
      // If the longest word measures 70 pixels, the columns are at least 78 wide.
      columnWidth = std::max(columnWidth, fontMetrics().horizontalAdvance(word) + 8);
    }
  }

  int column = 1;
  for (const ColumnHeading& entry : kColumns) {
    auto* heading = new QLabel(QString::fromLatin1(entry.heading));
    heading->setObjectName(QString::fromLatin1(entry.cellArray) + QStringLiteral("Heading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    heading->setFixedWidth(columnWidth);
    grid->addWidget(heading, 0, column);
    if (entry.unitLabel != nullptr) {
      auto* unit = new QLabel;
      unit->setObjectName(QString::fromLatin1(entry.unitLabel));
      unit->setProperty("index", entry.unitIndex);
      unit->setAlignment(Qt::AlignHCenter);
      // A string_view compares the characters; comparing the char pointers would compare
      // addresses. A name that matches neither test counts as a velocity.
      const std::string_view array = entry.unitLabel;
      m_unitLabels.emplace_back(unit, array == "lblLLLPT" ? UnitKind::Discharge
                                      : array == "lblL"   ? UnitKind::Length
                                                          : UnitKind::Velocity);
      grid->addWidget(unit, 1, column);
    }
    // The heading's words, not one run-on line, set the cell width.
    const QString caption = QString::fromLatin1(entry.heading).replace(QLatin1Char('\n'), ' ');
    std::array<QLabel*, model::kRatingRows>& cells = m_cells[entry.cellArray];
    // The jump column holds no number, so its texts are centred and not right-aligned.
    const bool isNumber = std::string_view(entry.cellArray) != "lblWJ";
    for (int row = 0; row < static_cast<int>(model::kRatingRows); ++row) {
      QLabel* cell = makeValueBox(QString::fromLatin1(entry.cellArray),
                                  caption + QStringLiteral(", row %1").arg(row), kCellChars,
                                  isNumber ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignCenter);
      // The cells of a column are told apart by this row number.
      cell->setProperty("index", row);
      cell->setFixedWidth(columnWidth);
      cells[static_cast<std::size_t>(row)] = cell;
      // Headings and units take the first two grid rows, so table row 3 lands in grid row 5.
      grid->addWidget(cell, row + 2, column);
    }
    ++column;
  }

  for (int row = 0; row < static_cast<int>(model::kRatingRows); ++row) {
    auto* button = new QPushButton(QString::number(row));
    button->setObjectName(QString::fromLatin1(kRowButtons[static_cast<std::size_t>(row)]));
    button->setAccessibleDescription(QString::fromLatin1(kRowCaption));
    if (row <= 1) button->setToolTip(QString::fromLatin1(kRowCaption));
    button->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00")) + 24);
    // The row is captured by value, as the loop variable is gone by the time of a click.
    connect(button, &QPushButton::clicked, this, [this, row] { analyseRow(row); });
    m_rowButtons[static_cast<std::size_t>(row)] = button;
    grid->addWidget(button, row + 2, 0, Qt::AlignHCenter);
  }
  // Needs all cells and row buttons in place, so it comes last.
  joinGrid();
  return box;
}

// Collects the widgets by position: place 0 of a row is its button, followed by the cells in the
// order of kColumns. It appends to m_grid, so it must run only once.
void RatingTableWindow::joinGrid() {
  for (std::size_t row = 0; row < model::kRatingRows; ++row) {
    m_grid[row].push_back(m_rowButtons[row]);
    for (const ColumnHeading& entry : kColumns)
      m_grid[row].push_back(m_cells.at(entry.cellArray)[row]);
    for (QWidget* place : m_grid[row]) {
      // ClickFocus takes each place out of the Tab order. Otherwise Tab would have to pass through
      // the whole table.
      place->setFocusPolicy(Qt::ClickFocus);
      place->installEventFilter(this);
    }
  }
}

// Keeps exactly one place of the grid reachable with Tab. The previous stop falls back to
// ClickFocus and the new one gets StrongFocus, so Tab enters the grid where the user last was and
// the next Tab leaves it.
void RatingTableWindow::makeGridStop(QWidget* place) {
  if (place == m_gridStop) return;
  if (m_gridStop != nullptr) m_gridStop->setFocusPolicy(Qt::ClickFocus);
  m_gridStop = place;
  m_gridStop->setFocusPolicy(Qt::StrongFocus);
}

// Returns true when the key belongs to the grid, even if the focus can't move, so that the widget
// doesn't act on it as well. A false result leaves the key to the widget.
bool RatingTableWindow::moveInGrid(QWidget* from, int key) {
  int row = 0;
  int column = -1;
  // The position is searched for each time, not stored; column stays -1 while the widget is not
  // found, which also ends the outer loop on a match.
  for (std::size_t r = 0; r < m_grid.size() && column < 0; ++r) {
    const auto found = std::find(m_grid[r].begin(), m_grid[r].end(), from);
    if (found == m_grid[r].end()) continue;
    row = static_cast<int>(r);
    column = static_cast<int>(found - m_grid[r].begin());
  }
  if (column < 0) return false;
  const int lastRow = static_cast<int>(m_grid.size()) - 1;
  const int lastColumn = static_cast<int>(m_grid[0].size()) - 1;
  int rowStep = 0;
  int columnStep = 0;
  switch (key) {
    case Qt::Key_Up:
      rowStep = -1;
      break;
    case Qt::Key_Down:
      rowStep = 1;
      break;
    case Qt::Key_Left:
      columnStep = -1;
      break;
    case Qt::Key_Right:
      columnStep = 1;
      break;
    // Home and End set a column one past the target and let the common step of -1 reach it. With a
    // button and 11 cells in a row, End starts from 12 and arrives at 11; Home starts from 1 and
    // arrives at 0.
    case Qt::Key_Home:
      column = 1;
      columnStep = -1;
      break;
    case Qt::Key_End:
      column = lastColumn + 1;
      columnStep = -1;
      break;
    default:
      return false;
  }
  // A step onto the hidden button of row 0 goes no further: the move is not made.
  const int toRow = std::clamp(row + rowStep, 0, lastRow);
  // Clamping makes a step over the edge end on the same place: Left from column 0 gives -1, then 0
  // again.
  const int toColumn = std::clamp(column + columnStep, 0, lastColumn);
  QWidget* to = m_grid[static_cast<std::size_t>(toRow)][static_cast<std::size_t>(toColumn)];
  // isVisibleTo asks whether the place would show together with the window, so the test doesn't
  // depend on the window being open.
  if (to->isVisibleTo(this)) {
    makeGridStop(to);
    to->setFocus(Qt::OtherFocusReason);
  }
  return true;
}

bool RatingTableWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* place = qobject_cast<QWidget*>(watched);
  // Covers focus gained by mouse as well as by keys, so a clicked cell becomes the Tab stop.
  if (event->type() == QEvent::FocusIn && place != nullptr) makeGridStop(place);
  if (event->type() == QEvent::KeyPress && place != nullptr) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift with an arrow selects text in a cell, as in any text.
    if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        moveInGrid(place, key->key())) {
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

QWidget* RatingTableWindow::buildCurveButtons() {
  auto* box = new QWidget;
  auto* layout = new QHBoxLayout(box);
  for (const CurveButton& entry : kCurveButtons) {
    auto* button = new PictureButton(PictureButton::Picture::RatingCurve);
    button->setObjectName(QString::fromLatin1(entry.name));
    const QString caption = QString::fromLatin1(entry.caption);
    button->setAccessibleName(caption);
    button->setToolTip(caption);
    // The caption is not clickable.
    auto* label = new QLabel(caption);
    label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(entry.name));
    label->setWordWrap(true);
    label->setFixedWidth(
        fontMetrics().horizontalAdvance(QStringLiteral("Press Button for Outlet")));
    connect(button, &PictureButton::clicked, this,
            [this, kind = entry.kind] { emit ratingCurveRequested(kind); });
    layout->addWidget(button);
    layout->addWidget(label);
    layout->addSpacing(6);
    // This pair is kept because showDisplay enables or greys it; the other curve buttons stay as
    // built.
    if (entry.kind == TailwaterCurve) {
      m_tailwaterCurve = button;
      m_tailwaterCaption = label;
    }
  }
  layout->addStretch();
  auto* back = new QPushButton(QStringLiteral("Press to Return to Input Form"));
  back->setObjectName(QStringLiteral("Command3"));
  back->setAccessibleName(back->text());
  connect(back, &QPushButton::clicked, this, &RatingTableWindow::returnToInputForm);
  layout->addWidget(back, 0, Qt::AlignVCenter);
  return box;
}

// --- showing the display ----------------------------------------------------------------

void RatingTableWindow::fill() {
  m_display.open(m_session.record, m_session.table, m_session.unitSystem,
                 m_session.input.tailwater() == form::TailwaterChoice::Constant);
  showDisplay();
}

// Brings the whole window in line with m_display. It creates no widgets, so it can run again after
// each fill or change of units.
void RatingTableWindow::showDisplay() {
  for (const auto& [array, cells] : m_cells) {
    const form::RatingTableDisplay::Column& texts = m_display.column(array);
    const QString unit = fromProgramText(m_display.unitOf(array));
    for (std::size_t row = 0; row < cells.size(); ++row) {
      showValue(*cells[row], fromRecordText(texts[row]), unit);
    }
  }
  for (const auto& [label, value] : m_projectTexts) {
    showValue(*value, fromRecordText(m_display.text(label)), QString());
  }
  for (const auto& [label, kind] : m_unitLabels) {
    const std::string& text = kind == UnitKind::Discharge ? m_display.dischargeUnit()
                              : kind == UnitKind::Length  ? m_display.lengthUnit()
                                                          : m_display.velocityUnit();
    label->setText(fromProgramText(text));
  }
  // Must come before the focus is chosen below, which depends on whether this button is hidden.
  m_rowButtons[0]->setVisible(m_display.isRowZeroButtonVisible());
  for (std::size_t row = 0; row < m_rowButtons.size(); ++row) {
    m_rowButtons[row]->setAccessibleName(
        fromProgramText(m_display.rowCommand(static_cast<int>(row))));
  }
  // The window opens with the focus on its first row button, not on a value box (which
  // would show its text selected).
  if (!isVisible()) {
    // isVisible would be false for both buttons while the window is hidden, so isVisibleTo is
    // asked. If row 0 has no button, row 1 gets the focus.
    QPushButton* first = m_rowButtons[m_rowButtons[0]->isVisibleTo(this) ? 0 : 1];
    makeGridStop(first);
    first->setFocus();
  }
  const bool curve = m_display.isTailwaterCurveEnabled();
  m_tailwaterCurve->setEnabled(curve);
  // The caption is a separate label, so disabling the button doesn't grey it. The normal colour is
  // taken from the window, because the label's own palette may still hold the grey of an earlier
  // call.
  QPalette palette = m_tailwaterCaption->palette();
  palette.setColor(QPalette::WindowText, curve ? this->palette().color(QPalette::WindowText)
                                               : rgb(form::kGreyCaptionRgb));
  m_tailwaterCaption->setPalette(palette);
  m_english->setChecked(m_display.isEnglishChecked());
  m_metric->setChecked(m_display.isMetricChecked());
}

// Gives nullptr for an unknown array name or a row outside the table, such as -1, so callers must
// check.
QLabel* RatingTableWindow::cell(std::string_view cellArray, int row) const {
  const auto found = m_cells.find(cellArray);
  if (found == m_cells.end() || row < 0 || row >= static_cast<int>(model::kRatingRows)) {
    return nullptr;
  }
  return found->second[static_cast<std::size_t>(row)];
}

// Row 0 returns its button even while that button is hidden.
QPushButton* RatingTableWindow::rowButton(int row) const {
  if (row < 0 || row >= static_cast<int>(model::kRatingRows)) return nullptr;
  return m_rowButtons[static_cast<std::size_t>(row)];
}

// --- user actions -------------------------------------------------------------------------

void RatingTableWindow::analyseRow(int row) {
  form::RunOutcome outcome;
  {
    BusyPointer busy(m_platform);
    outcome = m_session.analyseTableRow(row);
  }
  showRunMessages(m_platform, outcome.messages);
  if (!outcome.completed) return;
  emit rowAnalysed();
  // Shown after the signal, so directly connected receivers have already handled the result when
  // the warning appears.
  if (const auto warning = form::warningMessage(outcome)) showRunMessages(m_platform, {*warning});
}

void RatingTableWindow::returnToInputForm() {
  emit inputFormRequested();
  close();
  // The table may have been switched to other units than the input form. If the input is English
  // and the table Metric, the session goes back to English here. Receivers called directly by the
  // signal above still see the table's units.
  m_session.unitSystem = m_session.input.unitSystem();
}

// The session follows the display, so code that reads its unit system next finds the units now on
// screen. The display must be switched before showDisplay reads it.
void RatingTableWindow::switchUnits(model::UnitSystem units) {
  m_display.switchUnits(units);
  m_session.unitSystem = units;
  showDisplay();
}

void RatingTableWindow::chooseEnglish() { switchUnits(model::UnitSystem::English); }

void RatingTableWindow::chooseMetric() { switchUnits(model::UnitSystem::Metric); }

}  // namespace zelk::gui
