/*
 * Shows a water-surface profile as a picture in one window and its points as a three-column list
 * in another. ProfileWindow::fill builds the plot from the session and the analysis display, hands
 * its painting to PictureWindow and passes the plot's rows to the list. The list keeps those rows
 * in the order of its tree items, so that copying can go from a selected item back to its row. The
 * plot window owns the list, and F6 carries the keyboard focus between the two.
 */
#include "gui/results/profile_window.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "form/results/analysis_display.h"
#include "form/session.h"
#include "gui/qt_text.h"
#include "gui/window_placement.h"
#include "render/painter_picture_surface.h"

namespace zelk::gui {

namespace {

// Shared by the header labels, the width measurement and the text read out for a cell. The order
// must match ProfileListRow's values: entry 1, Elevation, heads values[1].
const QStringList& headings() {
  static const QStringList all{QStringLiteral("Station"), QStringLiteral("Elevation"),
                               QStringLiteral("Depth")};
  return all;
}

}  // namespace

ProfileListWindow::ProfileListWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmProfileList"));
  setWindowTitle(QStringLiteral("Water Profile  STA-ELEV-DEPTH"));
  auto* layout = new QVBoxLayout(this);
  // One list under its three column headings: the headings stand over their columns, and
  // each cell is read out with its heading and unit.
  m_list = new QTreeWidget;
  m_list->setObjectName(QStringLiteral("lstProfile"));
  m_list->setAccessibleName(QStringLiteral("Water Profile  STA-ELEV-DEPTH"));
  m_list->setColumnCount(3);
  m_list->setHeaderLabels(headings());
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (int column = 0; column < 3; ++column) {
    m_list->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  }
  QFont monospace(QStringLiteral("Courier New"));
  monospace.setStyleHint(QFont::TypeWriter);
  // 9-point type, or the program's where a larger one was chosen for reading.
  monospace.setPointSize(std::max(9, font().pointSize()));
  m_list->setFont(monospace);
  m_list->installEventFilter(this);
  layout->addWidget(m_list);
  // F6 and Escape go back to the plot, as F6 came here.
  for (const QKeySequence& key : {QKeySequence(Qt::Key_F6), QKeySequence(Qt::Key_Escape)}) {
    auto* back = new QAction(this);
    back->setShortcut(key);
    connect(back, &QAction::triggered, this, [this] {
      // Until setPlot has been called there is nowhere to go back to, and the keys do nothing.
      if (m_plot == nullptr) return;
      m_plot->raise();
      m_plot->activateWindow();
    });
    addAction(back);
  }
}

void ProfileListWindow::setPlot(QWidget* plot) { m_plot = plot; }

// Tree row numbers index m_rows directly, because fill adds one item per row, titles included. The
// selection comes in no promised order, so it is sorted first: rows 7 and 3, picked in that order,
// are copied as 3, then 7, without headings.
void ProfileListWindow::copy() const {
  std::vector<int> selected;
  for (const QModelIndex& index : m_list->selectionModel()->selectedRows()) {
    selected.push_back(index.row());
  }
  std::sort(selected.begin(), selected.end());
  std::vector<pictures::ProfileListRow> rows;
  for (const int row : selected) rows.push_back(m_rows.at(static_cast<std::size_t>(row)));
  // Nothing or everything selected: the whole list, under its headings.
  const bool whole = rows.empty() || rows.size() == m_rows.size();
  const std::string text =
      whole ? pictures::listTabSeparated(m_rows, true) : pictures::listTabSeparated(rows, false);
  QGuiApplication::clipboard()->setText(fromProgramText(text));
}

bool ProfileListWindow::eventFilter(QObject* watched, QEvent* event) {
  // The list's own copy takes its current row alone.
  const auto isCopy = [event] {
    return static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy);
  };
  // Accepting the override makes Qt deliver the key as an ordinary key press instead of triggering
  // a shortcut; the next test then does the copying. The event type is tested before isCopy, whose
  // cast holds for key events alone.
  if (watched == m_list && event->type() == QEvent::ShortcutOverride && isCopy()) {
    event->accept();
    return true;
  }
  if (watched == m_list && event->type() == QEvent::KeyPress && isCopy()) {
    copy();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void ProfileListWindow::fill(const std::vector<pictures::ProfileListRow>& rows) {
  m_rows = rows;
  m_list->clear();
  for (const pictures::ProfileListRow& row : rows) {
    // Giving the tree as parent puts the item into it at once, which setFirstColumnSpanned needs
    // because the view keeps the span.
    auto* item = new QTreeWidgetItem(m_list);
    if (!row.isPoint()) {
      item->setText(0, fromProgramText(row.title));
      item->setFirstColumnSpanned(true);
      continue;
    }
    for (int column = 0; column < 3; ++column) {
      const QString text = fromProgramText(row.values[static_cast<std::size_t>(column)]);
      item->setText(column, text);
      item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
      // The rows are in feet in both unit systems.
      item->setData(column, Qt::AccessibleTextRole,
                    headings()[column] + QLatin1Char(' ') + text + QStringLiteral(" ft"));
    }
  }
  // Wide enough for every column's numbers and heading (the section titles run across the
  // columns), and tall enough for a good part of the list.
  constexpr int kPadding = 24;
  // The minimum width is the frame, a vertical scroll bar and the columns. With widest texts of
  // 60, 70 and 50 pixels the columns become 84, 94 and 74, which adds 252.
  int width = 2 * m_list->frameWidth() + m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  for (int column = 0; column < 3; ++column) {
    int widest = m_list->header()->fontMetrics().horizontalAdvance(headings()[column]);
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
      const QTreeWidgetItem* item = m_list->topLevelItem(row);
      if (item->isFirstColumnSpanned()) continue;
      widest = std::max(widest, m_list->fontMetrics().horizontalAdvance(item->text(column)));
    }
    m_list->setColumnWidth(column, widest + kPadding);
    width += widest + kPadding;
  }
  // Height is reserved for at most 20 rows: a list of 35 gets 20, a list of 12 gets 12. An empty
  // list has no hint for row 0, so 16 stands in, multiplied by zero rows.
  const int shownRows = std::min(m_list->topLevelItemCount(), 20);
  const int rowHeight = m_list->sizeHintForRow(0) > 0 ? m_list->sizeHintForRow(0) : 16;
  m_list->setMinimumSize(width, m_list->header()->sizeHint().height() + shownRows * rowHeight +
                                    2 * m_list->frameWidth());
  adjustSize();
}

ProfileWindow::ProfileWindow(Platform& platform, const form::Session& session, QWidget* parent)
    : PictureWindow(platform, pictures::ProfilePlot::kWidth, pictures::ProfilePlot::kHeight,
                    QStringLiteral("Press to Return to Output Form"), parent),
      m_session(session),
      m_list(std::make_unique<ProfileListWindow>()) {
  setObjectName(QStringLiteral("frmProfile"));
  m_list->setPlot(this);
  // The point list is a window of its own, outside the plot's Tab cycle: F6 (or the File
  // menu) goes there from the plot, and back.
  QMenu* file = menuBar()->findChild<QMenu*>();
  QAction* toList = new QAction(QStringLiteral("Point &List"), this);
  toList->setObjectName(QStringLiteral("mnuPointList"));
  toList->setShortcut(QKeySequence(Qt::Key_F6));
  connect(toList, &QAction::triggered, this, &ProfileWindow::goToList);
  // The entry goes in just before the menu's last one. Without a menu the window itself carries
  // the action, so F6 still works.
  if (file != nullptr && !file->actions().isEmpty()) {
    file->insertAction(file->actions().constLast(), toList);
  } else {
    addAction(toList);
  }
}

// A list already on the screen is not opened again, and its current item is kept, so coming back
// lands on the row left earlier. On the first visit the top row becomes current.
void ProfileWindow::goToList() {
  if (!m_list->isVisible()) openList();
  m_list->raise();
  m_list->activateWindow();
  m_list->list()->setFocus(Qt::ShortcutFocusReason);
  if (m_list->list()->currentItem() == nullptr && m_list->list()->topLevelItemCount() > 0) {
    m_list->list()->setCurrentItem(m_list->list()->topLevelItem(0));
  }
}

ProfileWindow::~ProfileWindow() = default;

// Needs a session that holds results, as they are dereferenced here.
void ProfileWindow::fill(const form::AnalysisDisplay& display) {
  pictures::ProfileTexts texts =
      pictures::profileTextsOf(m_session.input, display, m_session.fileName);
  m_plot = std::make_unique<pictures::ProfilePlot>(m_session.record, *m_session.results,
                                                   display.unitSystem(), std::move(texts));
  const pictures::ProfilePlot* plot = m_plot.get();
  // The painter holds a bare pointer to the plot m_plot owns. Replacing m_plot destroys the old
  // plot, so the new painter has to be set before anything repaints.
  setPlotPainter([plot](QPainter& painter) { render::paintPlot(*plot, painter); });
  describePicture(pictures::ProfilePlot::kTitle, plot->description());
  m_list->fill(m_plot->listRows());
}

void ProfileWindow::openList() { openBeside(*m_list, *this); }

// The list was created without a parent window, so it would stay on the screen if it were not
// closed here.
void ProfileWindow::closeEvent(QCloseEvent* event) {
  m_list->close();
  PictureWindow::closeEvent(event);
}

}  // namespace zelk::gui
