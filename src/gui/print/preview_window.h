#pragma once

#include <QImage>
#include <QMainWindow>
#include <functional>

#include "reports/report_surface.h"

class QScrollArea;

namespace zelk::gui {

// A preview window ("Preview" for the input and output reports, "Preview Table" for the
// rating table): a white page that keeps what a report drew on it, "&Close", and a "&View"
// menu that zooms the page (Ctrl+plus, Ctrl+minus, Ctrl+0 for the report's own screen
// layout at 100 %, Ctrl with the wheel, fit to width). The page opens as large as its screen
// allows it to be read, and is drawn again at every zoom and at the screen's pixel density,
// so that its type stays sharp.
class PreviewWindow : public QMainWindow {
 public:
  PreviewWindow(const QString& caption, double widthTwips, double heightTwips,
                QWidget* parent = nullptr);

  // Draws the report's screen layout on a blank page and shows the window: one that opens
  // does so at a readable zoom for its screen, sized to the page within the screen.
  void draw(const std::function<void(reports::ReportSurface&)>& report);
  // The page as drawn at the current zoom, at 100 % pixel density.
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
  QImage drawPage(double ratio) const;
  double openingZoom() const;
  void sizeToPage();

  double m_widthPixels;
  double m_heightPixels;
  double m_zoom = 1;
  reports::RecordingSurface m_report;
  QImage m_page;
  class SharpPicture* m_view;
  QScrollArea* m_scroll;
};

}  // namespace zelk::gui
