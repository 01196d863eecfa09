#pragma once

#include <QWidget>
#include <memory>

#include "gui/results/picture_window.h"
#include "pictures/profile_plot.h"

class QTreeWidget;

namespace zelk::form {
class Session;
class AnalysisDisplay;
}  // namespace zelk::form

namespace zelk::gui {

// The list beside the profile plot: station, elevation and depth of the profile points
// in three columns under their headings, with the section titles between them.
class ProfileListWindow : public QWidget {
 public:
  explicit ProfileListWindow(QWidget* parent = nullptr);
  // Fills the list from the plot's list rows and sizes the window to its columns.
  void fill(const std::vector<pictures::ProfileListRow>& rows);
  QTreeWidget* list() const { return m_list; }
  // Ctrl+C: the selected rows, or the whole list under its headings when nothing or
  // everything is selected, as tab-separated text for a spreadsheet.
  void copy() const;
  // The plot the list belongs to, which F6 and Escape go back to.
  void setPlot(QWidget* plot);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTreeWidget* m_list;
  QWidget* m_plot = nullptr;
  std::vector<pictures::ProfileListRow> m_rows;
};

// The water-surface profile of the current analysis drawn to scale, with its list window;
// closing the plot closes the list.
class ProfileWindow : public PictureWindow {
  Q_OBJECT

 public:
  ProfileWindow(Platform& platform, const form::Session& session, QWidget* parent = nullptr);
  ~ProfileWindow() override;

  // Draws the profile of the session's last analysis, with the analysis window's texts, in
  // the unit system that window shows (its list stays in feet).
  void fill(const form::AnalysisDisplay& display);
  // Opens the list window beside the (open) plot, in front of it and on the screen.
  void openList();
  // F6 or "Point &List": the keyboard focus goes to the list window, which F6 or Escape
  // leave for the plot again.
  void goToList();
  const pictures::ProfilePlot* plot() const { return m_plot.get(); }
  ProfileListWindow& listWindow() { return *m_list; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  const form::Session& m_session;
  std::unique_ptr<pictures::ProfilePlot> m_plot;
  std::unique_ptr<ProfileListWindow> m_list;
};

}  // namespace zelk::gui
