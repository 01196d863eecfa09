#pragma once

#include <QMainWindow>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "sizing/sizing_form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace zelk::form {
class Session;
}

namespace zelk::gui {

class Platform;
class CandidateModel;

// "Size the Culvert": a view of a sizing::SizingForm over the session's project. "&Size"
// takes the input form as it stands and runs the search on a thread of its own, with a
// progress bar and "Cancel"; the window stays usable meanwhile. The table of candidates
// sorts by a click on a heading, Ctrl+C copies it as tab-separated text; "&Use This Size"
// types the selected candidate into the input form, which then counts as changed. Printing
// and the preview of the sizing report are the window registry's, asked for by signals.
class SizingWindow : public QMainWindow {
  Q_OBJECT

 public:
  SizingWindow(form::Session& session, Platform& platform, QWidget* parent = nullptr);
  ~SizingWindow() override;

  // Shows the project's unit system in the unit labels (called when the window opens).
  void refreshUnits();
  const sizing::SizingForm& form() const { return m_form; }
  // The request of the search whose result the table shows.
  const sizing::SizingRequest& searchedRequest() const { return m_searched; }
  bool isSearching() const { return m_worker.joinable(); }
  QLineEdit* field(const std::string& name) const { return m_fields.at(name); }
  QTableView* table() const { return m_table; }

 signals:
  // A candidate was typed into the input form: the input window shows it.
  void sizeUsed();
  void printPreviewRequested();
  void printRequested();
  // A search has ended (done, stopped or refused); for tests.
  void searchEnded();

 public slots:
  // "&Size": starts the search.
  void startSearch();
  void cancelSearch();
  void useSelectedSize();
  void chooseSizeList();
  void copyTable();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* buildCriteria();
  QWidget* buildResults();
  void finishSearch(std::shared_ptr<sizing::SizingResult> result);
  void stopWorker();
  void showState();

  form::Session& m_session;
  Platform& m_platform;
  sizing::SizingForm m_form;
  sizing::SizingRequest m_searched;
  std::map<std::string, QLineEdit*> m_fields;
  std::map<std::string, QLabel*> m_unitLabels;
  QCheckBox* m_jump = nullptr;
  QComboBox* m_shapes = nullptr;
  QComboBox* m_inlets = nullptr;
  QLabel* m_sizeList = nullptr;
  QPushButton* m_search = nullptr;
  QPushButton* m_cancel = nullptr;
  QProgressBar* m_progress = nullptr;
  QLabel* m_summary = nullptr;
  QTableView* m_table = nullptr;
  CandidateModel* m_model = nullptr;
  QPushButton* m_use = nullptr;
  QPushButton* m_preview = nullptr;
  QPushButton* m_print = nullptr;
  QTimer* m_progressTimer = nullptr;

  std::thread m_worker;
  std::atomic<bool> m_stop{false};
  std::atomic<std::size_t> m_done{0};
  std::size_t m_candidateCount = 0;
};

}  // namespace zelk::gui
