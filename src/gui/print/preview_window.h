#pragma once

#include <QImage>
#include <QMainWindow>
#include <functional>

#include "reports/report_surface.h"

namespace zelk::gui {

// A preview window ("Preview" for the input and output reports, "Preview Table" for the
// rating table): a white drawing area that keeps what a report drew on it, and "&Close".
class PreviewWindow : public QMainWindow {
 public:
  PreviewWindow(const QString& caption, double widthTwips, double heightTwips,
                QWidget* parent = nullptr);

  // Starts from a blank page, draws the report's screen layout and shows the window.
  void draw(const std::function<void(reports::ReportSurface&)>& report);
  const QImage& page() const { return m_page; }

 private:
  QImage m_page;
  class PageView* m_view;
};

}  // namespace zelk::gui
