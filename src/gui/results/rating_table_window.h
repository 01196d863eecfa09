#pragma once

#include <QMainWindow>
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "form/results/rating_table_display.h"

class QAction;
class QLabel;
class QPushButton;
class QWidget;

namespace zelk::form {
class Session;
}

namespace zelk::gui {

class Platform;
class PictureButton;

// frmTable, "Data Output Table": the rating table of the last range run, a view of a
// RatingTableDisplay filled from the session. Its row buttons analyse one row again; the
// windows that follow are opened by the window registry, which answers the signals.
class RatingTableWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The rating curves, numbered as the curve window knows them.
  enum CurveKind {
    HeadwaterCurve = 1,
    OutletDepthCurve = 2,
    OutletVelocityCurve = 3,
    TailwaterCurve = 4
  };

  RatingTableWindow(form::Session& session, Platform& platform, QWidget* parent = nullptr);

  // Fills every cell from the session's rating table in the session's unit system.
  void fill();

  // The texts and states the window shows; the rating table report prints these.
  const form::RatingTableDisplay& display() const { return m_display; }

  // The cell of a cell array (lblDischarge ... lblWJ) in row 0 to 10; nullptr for any other.
  QLabel* cell(std::string_view cellArray, int row) const;
  // The button of a row (cmdOption, Command2, Command4 ... Command12).
  QPushButton* rowButton(int row) const;

 signals:
  // A row button's analysis completed: the analysis window shows it.
  void rowAnalysed();
  // Command3 and "&Return".
  void inputFormRequested();
  // A curve picture button: close the curve window if it is open and draw this curve.
  void ratingCurveRequested(int kind);
  void printPreviewRequested();
  void printRequested();
  void helpRequested();
  // "&Exit": the registry asks about unsaved changes and closes the program's windows.
  void exitRequested();

 public slots:
  void analyseRow(int row);
  // Command3 "Press to Return to Input Form" and "&Return".
  void returnToInputForm();
  void chooseEnglish();
  void chooseMetric();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class UnitKind { Discharge, Length, Velocity };

  void buildMenus();
  QWidget* buildProjectGroup();
  QWidget* buildTable();
  QWidget* buildCurveButtons();
  void switchUnits(model::UnitSystem units);
  void showDisplay();
  // The grid of row buttons (column 0) and cells: the arrow keys move through it, and Tab
  // reaches it once, at the place last visited.
  void joinGrid();
  void makeGridStop(QWidget* place);
  bool moveInGrid(QWidget* from, int key);

  form::Session& m_session;
  Platform& m_platform;
  form::RatingTableDisplay m_display;
  std::map<std::string, std::array<QLabel*, model::kRatingRows>, std::less<>> m_cells;
  std::array<QPushButton*, model::kRatingRows> m_rowButtons{};
  std::array<std::vector<QWidget*>, model::kRatingRows> m_grid;  // row button, then the cells
  QWidget* m_gridStop = nullptr;
  std::map<std::string, QLabel*, std::less<>> m_projectTexts;
  std::vector<std::pair<QLabel*, UnitKind>> m_unitLabels;
  PictureButton* m_tailwaterCurve = nullptr;
  QLabel* m_tailwaterCaption = nullptr;
  QAction* m_english = nullptr;
  QAction* m_metric = nullptr;
};

}  // namespace zelk::gui
