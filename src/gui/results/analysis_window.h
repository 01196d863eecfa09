#pragma once

#include <QMainWindow>
#include <map>
#include <string>
#include <string_view>

#include "form/results/analysis_display.h"
#include "gui/results/hy8_link.h"

class QAction;
class QGridLayout;
class QLabel;
class QWidget;

namespace zelk::form {
class Session;
}

namespace zelk::gui {

class Platform;

// frmOutput, "Zelkara": the result of one analysed discharge, a view of an AnalysisDisplay
// filled from the session. The window opens no other window itself: it asks for them with
// its signals, which the window registry answers.
class AnalysisWindow : public QMainWindow {
  Q_OBJECT

 public:
  AnalysisWindow(form::Session& session, Platform& platform, QWidget* parent = nullptr);

  // Fills every field from the session's last analysis in the session's unit system. When
  // the results cannot be shown, shows the analysis error message and returns false.
  bool fill();

  // The texts and states the window shows; the analysis output report prints these.
  const form::AnalysisDisplay& display() const { return m_display; }

  // A value field (lblHWdepth...) or unit label (lblLLLPT, lblL, lblLPT: the first of the
  // array) by name; nullptr for any other name.
  QLabel* valueField(std::string_view name) const;

 signals:
  // Command3 after a design run.
  void inputFormRequested();
  // Command3 after a range run, and "&Return" always.
  void ratingTableRequested();
  // The profile picture button (under the busy pointer) and its caption.
  void plotRequested();
  void printPreviewRequested();
  void printRequested();
  void helpRequested();
  // "&Exit": the registry asks about unsaved changes and closes the program's windows.
  void exitRequested();

 public slots:
  // Command3 "Press to Return to Data Table".
  void returnByRunKind();
  // "&Return".
  void returnToTable();
  void chooseEnglish();
  void chooseMetric();
  // The HY-8 picture button and its caption.
  void exportToHy8();
  // The profile picture button.
  void plotProfile();

 private:
  void buildMenus();
  QWidget* buildProjectGroup();
  QWidget* buildOutputGroup();
  QWidget* buildProfileGroup();
  QWidget* buildCulvertGroup();
  QWidget* buildButtons();
  // A caption, a value box and, for a unit of measure, a unit label in one grid row.
  void addRow(QGridLayout& grid, int row, int column, const char* field, int widthChars,
              int indent = 0, const char* unitArray = nullptr);
  QLabel* makeUnitLabel(const char* array);
  void closeAndRestoreUnits();
  void switchUnits(model::UnitSystem units);
  void showDisplay();

  form::Session& m_session;
  Platform& m_platform;
  form::AnalysisDisplay m_display;
  Hy8Link m_hy8;
  std::map<std::string, QLabel*, std::less<>> m_values;
  std::map<std::string, QLabel*, std::less<>> m_captions;
  std::multimap<std::string, QLabel*, std::less<>> m_units;
  QAction* m_english = nullptr;
  QAction* m_metric = nullptr;
};

}  // namespace zelk::gui
