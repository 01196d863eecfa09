#pragma once

#include <QImage>
#include <QMainWindow>
#include <functional>

#include "reports/report_surface.h"

class QScrollArea;

namespace zelk::gui {

// A preview window ("Preview" for the input and output reports, "Preview Table" for the
// rating table): a white page that keeps what a report drew on it, "&Close", and a "&View"
// menu that zooms the page (Ctrl+plus, Ctrl+minus, Ctrl+0, Ctrl with the wheel, fit to
// width). The page opens at the report's own screen layout (100 %) and is drawn again at
// every zoom, so that its type stays sharp.
class PreviewWindow : public QMainWindow {
 public:
  PreviewWindow(const QString& caption, double widthTwips, double heightTwips,
                QWidget* parent = nullptr);

  // Draws the report's screen layout on a blank page at 100 % and shows the window.
  void draw(const std::function<void(reports::ReportSurface&)>& report);
  const QImage& page() const { return m_page; }

  double zoom() const { return m_zoom; }
  // Draws the page again at a zoom (1 is 100 %), held between 25 % and 400 %.
  void setZoom(double zoom);
  void zoomIn();
  void zoomOut();
  void fitToWidth();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void render();

  double m_widthPixels;
  double m_heightPixels;
  double m_zoom = 1;
  reports::RecordingSurface m_report;
  QImage m_page;
  class PageView* m_view;
  QScrollArea* m_scroll;
};

}  // namespace zelk::gui
