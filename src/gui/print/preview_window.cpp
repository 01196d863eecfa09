#include "gui/print/preview_window.h"

#include <QMenuBar>
#include <QPainter>

#include "gui/window_placement.h"
#include "render/painter_report_surface.h"

namespace zelk::gui {

namespace {
constexpr double kTwipsPerPixel = 15;
constexpr double kScreenDotsPerInch = 1440 / kTwipsPerPixel;
}  // namespace

class PageView : public QWidget {
 public:
  explicit PageView(const QImage& page) : m_page(page) { setFixedSize(page.size()); }
  void setPage(const QImage& page) {
    m_page = page;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, m_page);
  }

 private:
  QImage m_page;
};

PreviewWindow::PreviewWindow(const QString& caption, double widthTwips, double heightTwips,
                             QWidget* parent)
    : QMainWindow(parent),
      m_page(static_cast<int>(widthTwips / kTwipsPerPixel),
             static_cast<int>(heightTwips / kTwipsPerPixel), QImage::Format_RGB32) {
  setWindowTitle(caption);
  m_page.fill(Qt::white);
  QAction* close = menuBar()->addAction(QStringLiteral("&Close"));
  close->setObjectName(QStringLiteral("mnuClose"));
  connect(close, &QAction::triggered, this, &PreviewWindow::close);
  m_view = new PageView(m_page);
  m_view->setObjectName(QStringLiteral("picPreview"));
  m_view->setAccessibleName(caption);
  setCentralWidget(m_view);
}

void PreviewWindow::draw(const std::function<void(reports::ReportSurface&)>& report) {
  m_page.fill(Qt::white);
  {
    QPainter painter(&m_page);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The preview packs its lines half a row (1/12 inch) apart: its type is drawn at three
    // quarters of its size so that the lines do not run into each other.
    render::PainterReportSurface surface(painter, kScreenDotsPerInch, 0.75);
    report(surface);
  }
  m_view->setPage(m_page);
  openCentred(*this);
}

}  // namespace zelk::gui
