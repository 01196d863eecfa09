#include "gui/print/preview_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "gui/qt_text.h"
#include "gui/sharp_picture.h"
#include "gui/window_placement.h"
#include "render/painter_report_surface.h"

namespace zelk::gui {

namespace {
constexpr double kTwipsPerPixel = 15;
constexpr double kScreenDotsPerInch = 1440 / kTwipsPerPixel;
constexpr double kZoomStep = 1.25;
constexpr double kSmallestZoom = 0.25;
constexpr double kLargestZoom = 4;
// A preview opens with its page as wide as this share of the screen allows, between 100 % and
// twice that: the page's text is drawn at three quarters of its size and needs the room.
constexpr double kScreenShare = 0.9;
constexpr double kLargestOpeningZoom = 2;
}  // namespace

PreviewWindow::PreviewWindow(const QString& caption, double widthTwips, double heightTwips,
                             QWidget* parent)
    : QMainWindow(parent),
      m_widthPixels(widthTwips / kTwipsPerPixel),
      m_heightPixels(heightTwips / kTwipsPerPixel),
      m_page(static_cast<int>(m_widthPixels), static_cast<int>(m_heightPixels),
             QImage::Format_RGB32) {
  setWindowTitle(caption);
  m_page.fill(Qt::white);
  QAction* close = menuBar()->addAction(QStringLiteral("&Close"));
  close->setObjectName(QStringLiteral("mnuClose"));
  connect(close, &QAction::triggered, this, &PreviewWindow::close);

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  view->setObjectName(QStringLiteral("mnuView"));
  const auto add = [&](const char* name, const char* text, const QList<QKeySequence>& keys,
                       auto slot) {
    QAction* action = view->addAction(QString::fromLatin1(text));
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, slot);
  };
  add("mnuZoomIn", "Zoom &In", {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
      &PreviewWindow::zoomIn);
  add("mnuZoomOut", "Zoom &Out", {QKeySequence::ZoomOut}, &PreviewWindow::zoomOut);
  add("mnuActualSize", "&Actual Size", {QKeySequence(Qt::CTRL | Qt::Key_0)},
      [this] { setZoom(1); });
  add("mnuFitWidth", "&Fit to Width", {}, &PreviewWindow::fitToWidth);

  m_view = new SharpPicture;
  m_view->setObjectName(QStringLiteral("picPreview"));
  m_view->setAccessibleName(caption);
  // The page takes the focus, so that a screen reader reads its text; the arrow keys it
  // leaves to the scroll area.
  m_view->setFocusPolicy(Qt::StrongFocus);
  m_scroll = new QScrollArea;
  m_scroll->setWidget(m_view);
  m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  m_scroll->viewport()->installEventFilter(this);
  m_scroll->setMinimumSize(320, 240);
  setCentralWidget(m_scroll);
}

double PreviewWindow::openingZoom() const {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return 1;
  const int chrome = 2 * m_scroll->frameWidth() + m_scroll->verticalScrollBar()->sizeHint().width();
  const double fits = (screen->availableGeometry().width() * kScreenShare - chrome) / m_widthPixels;
  return std::clamp(fits, 1.0, kLargestOpeningZoom);
}

void PreviewWindow::sizeToPage() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const int frame = 2 * m_scroll->frameWidth();
  QSize size = m_page.size() + QSize(frame + m_scroll->verticalScrollBar()->sizeHint().width(),
                                     frame + menuBar()->sizeHint().height());
  if (screen != nullptr) size = size.boundedTo(screen->availableGeometry().size() * kScreenShare);
  resize(size);
}

void PreviewWindow::draw(const std::function<void(reports::ReportSurface&)>& report) {
  // The report is kept, so that a zoom draws the same content again at its own size.
  m_report = reports::RecordingSurface();
  report(m_report);
  m_view->setReadableText(fromRecordText(m_report.textInReadingOrder()));
  // A preview that opens does so at a readable size for its screen; one already open keeps
  // the zoom chosen in it.
  const bool opening = !isVisible();
  if (opening) m_zoom = openingZoom();
  render();
  if (opening) sizeToPage();
  openCentred(*this);
  if (opening) m_view->setFocus();
}

QImage PreviewWindow::drawPage(double ratio) const {
  const double scale = m_zoom * ratio;
  QImage page(static_cast<int>(std::lround(m_widthPixels * scale)),
              static_cast<int>(std::lround(m_heightPixels * scale)), QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The preview packs its lines half a row (1/12 inch) apart: its type is drawn at three
    // quarters of its size so that the lines do not run into each other.
    render::PainterReportSurface surface(painter, kScreenDotsPerInch * scale, 0.75);
    m_report.replay(surface);
  }
  page.setDevicePixelRatio(ratio);
  return page;
}

void PreviewWindow::render() {
  m_page = drawPage(1);
  m_view->setDrawing([this](double ratio) { return ratio == 1 ? m_page : drawPage(ratio); },
                     m_page.size());
}

void PreviewWindow::setZoom(double zoom) {
  zoom = std::clamp(zoom, kSmallestZoom, kLargestZoom);
  if (zoom == m_zoom) return;
  m_zoom = zoom;
  render();
}

void PreviewWindow::zoomIn() { setZoom(m_zoom * kZoomStep); }

void PreviewWindow::zoomOut() { setZoom(m_zoom / kZoomStep); }

void PreviewWindow::fitToWidth() {
  const int scrollBar = m_scroll->verticalScrollBar()->sizeHint().width();
  setZoom((m_scroll->viewport()->width() - scrollBar) / m_widthPixels);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers() & Qt::ControlModifier) {
      const int steps = wheel->angleDelta().y();
      if (steps > 0) zoomIn();
      if (steps < 0) zoomOut();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace zelk::gui
