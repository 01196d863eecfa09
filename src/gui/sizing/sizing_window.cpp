/*
 * Lets the user enter criteria, searches culvert candidates for them on a worker thread, and lists
 * the outcome for use, copying or printing. The widgets write into m_form, and showState brings
 * the table, summary and buttons back in line with it. startSearch gives the worker its own copies
 * of the input; the worker posts its result to finishSearch on the window's thread. The two
 * threads share the stop flag and the progress count, so the worker must be joined before the
 * window is destroyed.
 */
#include "gui/sizing/sizing_window.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "files/project_file.h"
#include "form/session.h"
#include "gui/platform/platform.h"
#include "gui/qt_text.h"
#include "gui/window_placement.h"
#include "sizing/candidate_table.h"
#include "text/run_time_error.h"

namespace zelk::gui {

// The table of candidates as the form arranges it.
class CandidateModel : public QAbstractTableModel {
 public:
  // Reads the form's rows directly and keeps no copy, so a change to them has to be followed by
  // reset(), which makes the view ask for everything again.
  explicit CandidateModel(const sizing::SizingForm& form, QObject* parent)
      : QAbstractTableModel(parent), m_form(form) {}

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_form.rows().size());
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : sizing::SizingForm::kColumnCount;
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal) return {};
    const std::vector<std::string> headings = m_form.columnHeadings();
    if (role == Qt::DisplayRole) {
      return section == sizing::kMarkColumn ? QStringLiteral("Chosen")
                                            : QString::fromStdString(headings[section]);
    }
    return {};
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const sizing::SizingForm::Row& row = m_form.rows()[static_cast<std::size_t>(index.row())];
    const sizing::SizingForm::Cell& cell = row.cells[static_cast<std::size_t>(index.column())];
    switch (role) {
      case Qt::DisplayRole:
        return QString::fromStdString(cell.text);
      case Qt::AccessibleTextRole:
        if (index.column() == sizing::kMarkColumn) {
          return row.isChosen ? QStringLiteral("chosen") : QString();
        }
        // The shading cannot be heard, so a failing cell says it in words: one that shows 6.8 is
        // read as "6.8, fails".
        return QString::fromStdString(cell.text) +
               (cell.isFailing ? QStringLiteral(", fails") : QString());
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            Qt::AlignVCenter |
            (sizing::isNumberColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
      case Qt::BackgroundRole:
        if (cell.isFailing) return QColor(255, 205, 205);
        return {};
      case Qt::ForegroundRole:
        // The background is a fixed light red, so the text colour is fixed as well; a palette with
        // light text would be hard to read on it.
        if (cell.isFailing) return QColor(Qt::black);
        return {};
      case Qt::FontRole:
        if (row.isChosen) {
          QFont bold;
          bold.setBold(true);
          return bold;
        }
        return {};
      case Qt::ToolTipRole:
        if (cell.isFailing) return QStringLiteral("Beyond its criterion (the margin in brackets)");
        return {};
      default:
        return {};
    }
  }

  void reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  const sizing::SizingForm& m_form;
};

namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// The threads a search takes: the processors, at most eight.
int searchJobs() {
  // hardware_concurrency may answer 0 when the number is unknown; the clamp makes that 1, leaves 4
  // as 4 and turns 16 into 8.
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

}  // namespace

SizingWindow::SizingWindow(form::Session& session, Platform& platform, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_platform(platform) {
  setObjectName(QStringLiteral("frmSizing"));
  setWindowTitle(QStringLiteral("Size the Culvert"));
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  layout->addWidget(buildCriteria());
  layout->addWidget(buildResults(), 1);
  setCentralWidget(content);
  m_progressTimer = new QTimer(this);
  m_progressTimer->setInterval(100);
  // The worker touches no widget. This timer reads its count ten times a second on the window's
  // own thread.
  connect(m_progressTimer, &QTimer::timeout, this,
          [this] { m_progress->setValue(static_cast<int>(m_done.load())); });
  refreshUnits();
  showState();
  resize(1100, 720);
}

// Destroying a joinable std::thread ends the program, and the worker uses m_stop and m_done, so it
// has to finish before the members go.
SizingWindow::~SizingWindow() { stopWorker(); }

QWidget* SizingWindow::buildCriteria() {
  auto* group = new QGroupBox(QStringLiteral("Criteria at the design discharge"));
  auto* grid = new QGridLayout(group);
  int row = 0;
  for (const std::string& name : sizing::SizingForm::fieldNames()) {
    auto* caption = new QLabel(qt(sizing::SizingForm::caption(name)) + QStringLiteral(":"));
    auto* edit = new QLineEdit(qt(m_form.text(name)));
    edit->setObjectName(qt(name));
    edit->setMaximumWidth(120);
    caption->setBuddy(edit);
    auto* unit = new QLabel;
    connect(edit, &QLineEdit::textEdited, this,
            [this, name](const QString& text) { m_form.setText(name, text.toStdString()); });
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(unit, row, 2);
    m_fields[name] = edit;
    m_unitLabels[name] = unit;
    ++row;
  }
  m_jump = new QCheckBox(QStringLiteral("A hydraulic &jump forms and ends inside the barrel"));
  connect(m_jump, &QCheckBox::toggled, this, [this](bool on) { m_form.jumpInBarrel = on; });
  grid->addWidget(m_jump, 0, 3, 1, 3);

  const auto addList = [&](int at, const char* caption, const std::vector<std::string>& entries,
                           int& choice) {
    auto* label = new QLabel(QString::fromLatin1(caption));
    auto* list = new QComboBox;
    for (const std::string& entry : entries) list->addItem(qt(entry));
    label->setBuddy(list);
    // Connected after the entries are added: the first entry of an empty box becomes current at
    // once and would write 0 into the choice. The reference is to a member of m_form, so it stays
    // valid after addList has returned.
    connect(list, &QComboBox::currentIndexChanged, this, [&choice](int index) { choice = index; });
    grid->addWidget(label, at, 3);
    grid->addWidget(list, at, 4);
    return list;
  };
  m_shapes = addList(1, "S&hapes:", sizing::SizingForm::shapeEntries(), m_form.shapeChoice);
  m_inlets = addList(2, "&Inlets:", sizing::SizingForm::inletEntries(), m_form.inletChoice);

  auto* sizes = new QLabel(QStringLiteral("Sizes:"));
  m_sizeList = new QLabel;
  auto* own = new QPushButton(QStringLiteral("&Own Sizes..."));
  auto* standard = new QPushButton(QStringLiteral("Standar&d Sizes"));
  connect(own, &QPushButton::clicked, this, &SizingWindow::chooseSizeList);
  connect(standard, &QPushButton::clicked, this, [this] {
    m_form.sizeList.clear();
    m_form.sizeListName.clear();
    showState();
  });
  grid->addWidget(sizes, 3, 3);
  grid->addWidget(m_sizeList, 3, 4);
  auto* sizeButtons = new QHBoxLayout;
  sizeButtons->addWidget(own);
  sizeButtons->addWidget(standard);
  grid->addLayout(sizeButtons, 4, 4);

  m_search = new QPushButton(QStringLiteral("&Size"));
  m_search->setDefault(true);
  m_cancel = new QPushButton(QStringLiteral("Cancel"));
  m_progress = new QProgressBar;
  m_progress->setAccessibleName(QStringLiteral("Candidates analysed"));
  connect(m_search, &QPushButton::clicked, this, &SizingWindow::startSearch);
  connect(m_cancel, &QPushButton::clicked, this, &SizingWindow::cancelSearch);
  auto* run = new QHBoxLayout;
  run->addWidget(m_search);
  run->addWidget(m_cancel);
  run->addWidget(m_progress, 1);
  run->addStretch(0);
  m_search->setMinimumWidth(120);
  // `row` now equals the number of fields, which puts the buttons under the last of them. The
  // controls on the right reach down to row 4, so fewer than five fields would make the two
  // overlap.
  grid->addLayout(run, row, 0, 1, 6);
  grid->setColumnStretch(5, 1);
  return group;
}

QWidget* SizingWindow::buildResults() {
  auto* group = new QGroupBox(QStringLiteral("Candidates"));
  auto* layout = new QVBoxLayout(group);
  m_summary = new QLabel;
  m_summary->setWordWrap(true);
  m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  layout->addWidget(m_summary);

  m_model = new CandidateModel(m_form, this);
  m_table = new QTableView;
  m_table->setObjectName(QStringLiteral("tblCandidates"));
  m_table->setAccessibleName(QStringLiteral("Candidates, feasible first"));
  m_table->setModel(m_model);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->verticalHeader()->setVisible(false);
  m_table->setWordWrap(false);
  m_table->horizontalHeader()->setSectionsClickable(true);
  m_table->horizontalHeader()->setStretchLastSection(true);
  connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    m_form.sortBy(column);
    showState();
  });
  connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            m_form.selectedRow = current.isValid() ? current.row() : -1;
            m_use->setEnabled(m_form.selectedCandidate() != nullptr);
          });
  connect(m_table, &QTableView::doubleClicked, this, &SizingWindow::useSelectedSize);
  // The shortcut acts while the table itself has the focus, so Ctrl+C in the summary above still
  // copies text selected there.
  auto* copy = new QShortcut(QKeySequence::Copy, m_table, nullptr, nullptr, Qt::WidgetShortcut);
  connect(copy, &QShortcut::activated, this, &SizingWindow::copyTable);
  layout->addWidget(m_table, 1);

  m_use = new QPushButton(QStringLiteral("&Use This Size"));
  m_preview = new QPushButton(QStringLiteral("Print Pre&view"));
  m_print = new QPushButton(QStringLiteral("&Print..."));
  auto* close = new QPushButton(QStringLiteral("&Close"));
  connect(m_use, &QPushButton::clicked, this, &SizingWindow::useSelectedSize);
  connect(m_preview, &QPushButton::clicked, this, &SizingWindow::printPreviewRequested);
  connect(m_print, &QPushButton::clicked, this, &SizingWindow::printRequested);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {m_use, m_preview, m_print}) buttons->addWidget(button);
  buttons->addStretch(1);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  return group;
}

void SizingWindow::refreshUnits() {
  if (!isSearching()) m_form.setUnits(m_session.input.unitSystem());
  for (const std::string& name : sizing::SizingForm::fieldNames()) {
    m_unitLabels[name]->setText(qt(m_form.unitLabel(name)));
    m_fields[name]->setAccessibleName(qt(m_form.accessibleName(name)));
  }
}

// Call this after the form or the search state has changed: startSearch does so once the worker
// runs, finishSearch once it has been joined.
void SizingWindow::showState() {
  // Resetting the table clears its current row, which would clear the form's selection.
  const int selected = m_form.selectedRow;
  m_model->reset();
  m_form.selectedRow = selected;
  if (selected >= 0) {
    m_table->setCurrentIndex(m_model->index(selected, 0));
    m_table->scrollTo(m_model->index(selected, 0));
  }
  m_summary->setText(qt(m_form.summary()));
  m_sizeList->setText(m_form.sizeList.empty() ? QStringLiteral("the standard sizes")
                                              : qt(m_form.sizeListName));
  const bool searching = isSearching();
  m_search->setEnabled(!searching);
  m_cancel->setVisible(searching);
  m_progress->setVisible(searching);
  const bool hasResult = m_form.result().has_value();
  // Setting the current row above may already have enabled this button without regard to a running
  // search, so it is settled here, afterwards.
  m_use->setEnabled(!searching && m_form.selectedCandidate() != nullptr);
  m_preview->setEnabled(!searching && hasResult);
  m_print->setEnabled(!searching && hasResult);
}

void SizingWindow::startSearch() {
  if (isSearching()) return;
  sizing::SizingRequest request;
  if (const auto problem = m_form.request(request)) {
    m_platform.showMessage({*problem, kDefaultTitle, MessageButtons::Ok, MessageIcon::Warning});
    return;
  }
  std::string bytes;
  if (const auto problem = m_session.projectBytes(bytes)) {
    m_platform.showMessage(
        {problem->text, kDefaultTitle, MessageButtons::Ok, MessageIcon::Warning});
    return;
  }
  const bool metric = m_session.input.unitSystem() == model::UnitSystem::Metric;
  refreshUnits();
  m_candidateCount = sizing::candidatesOf(bytes, metric, request).size();
  m_searched = request;
  // Both are cleared before the thread starts; a stop flag left from an earlier cancel would stop
  // the new search too.
  m_done = 0;
  m_stop = false;
  // A range of 0 to 0 would turn the bar into a busy indicator, so a search without candidates
  // gets 0 to 1.
  m_progress->setRange(0, static_cast<int>(std::max<std::size_t>(m_candidateCount, 1)));
  m_progress->setValue(0);
  m_summary->setText(QStringLiteral("Analysing %1 candidates...").arg(m_candidateCount));
  QPointer<SizingWindow> window(this);
  // The project bytes, units, request and date are captured by value, so edits made meanwhile do
  // not reach the search. Through `this` the worker uses m_stop and m_done alone.
  m_worker = std::thread([this, window, bytes, metric, request, today = m_session.today()] {
    auto result = std::make_shared<sizing::SizingResult>(sizing::sizeCulvert(
        bytes, metric, request, today, searchJobs(), [this] { return m_stop.load(); }, &m_done));
    // Hands the result to the window's thread, where widgets may be touched. The destructor waits
    // for the worker, so the window still exists when the call is posted; if it goes before
    // delivery, Qt drops the call.
    QMetaObject::invokeMethod(
        window,
        [window, result] {
          if (window) window->finishSearch(result);
        },
        Qt::QueuedConnection);
  });
  // finishSearch cannot run before control returns to the event loop, even if the search is
  // already done, so it will stop the timer started here.
  m_progressTimer->start();
  showState();
  m_cancel->setFocus();
}

// Raises the flag and returns at once; the end of the search still arrives through finishSearch.
void SizingWindow::cancelSearch() { m_stop = true; }

// Unlike cancelSearch, this blocks until the worker has returned. Calling it twice, as closeEvent
// and then the destructor do, is harmless: a joined thread is no longer joinable.
void SizingWindow::stopWorker() {
  m_stop = true;
  if (m_worker.joinable()) m_worker.join();
}

void SizingWindow::finishSearch(std::shared_ptr<sizing::SizingResult> result) {
  // Already joined if the window was closed while the call was waiting; otherwise the wait is
  // short, as posting the result was the worker's last step.
  if (m_worker.joinable()) m_worker.join();
  m_progressTimer->stop();
  if (result->isComplete) {
    m_form.showResult(std::move(*result));
    showState();
    m_table->resizeColumnsToContents();
    m_table->setFocus();
  } else {
    // The form was not given the incomplete result, so this shows the one from before, if there is
    // one.
    showState();
    // Written after showState, which puts the form's summary into the same label.
    m_summary->setText(QStringLiteral("The search was cancelled."));
    m_search->setFocus();
  }
  emit searchEnded();
}

void SizingWindow::useSelectedSize() {
  const sizing::Candidate* candidate = m_form.selectedCandidate();
  // A double-click on the table arrives here too, whatever the state of the button, so both
  // conditions are tested again.
  if (candidate == nullptr || isSearching()) return;
  if (const auto refused = m_form.refusalToUse(m_session.input.unitSystem())) {
    m_platform.showMessage({*refused, kDefaultTitle, MessageButtons::Ok, MessageIcon::Warning});
    return;
  }
  if (const auto refused = sizing::applyCandidate(m_session.input, candidate->edits)) {
    m_platform.showMessage({*refused, kDefaultTitle, MessageButtons::Ok, MessageIcon::Warning});
  }
  emit sizeUsed();
}

void SizingWindow::chooseSizeList() {
  FileDialogRequest request;
  request.filter = "Size Lists (*.csv)|*.csv|All Files (*.*)|*.*";
  request.title = "Own Sizes";
  const std::string path = m_platform.openFileName(request);
  if (path.empty()) return;
  try {
    // The reading comes first: if it throws, neither the list nor its name has changed.
    m_form.sizeList = files::readFileBytes(path);
    m_form.sizeListName = path;
  } catch (const text::RunTimeError& error) {
    m_platform.showMessage({path + ": " + error.description(), kDefaultTitle, MessageButtons::Ok,
                            MessageIcon::Warning});
  }
  showState();
}

void SizingWindow::copyTable() {
  // Without a result the clipboard keeps what it holds.
  if (!m_form.result()) return;
  QApplication::clipboard()->setText(qt(m_form.tableText()));
}

// Closing waits for the worker to return. A result it has already posted can still reach
// finishSearch afterwards if the window object lives on.
void SizingWindow::closeEvent(QCloseEvent* event) {
  stopWorker();
  m_progressTimer->stop();
  QMainWindow::closeEvent(event);
}

}  // namespace zelk::gui
