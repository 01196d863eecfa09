/*
 * Keeps a plot as a function that draws in twips, not just as pixels, and builds the window around
 * it. A subclass hands that function to setPlotPainter, which renders the kept image at once and
 * gives the view a callback for repainting. paintPlot and savePicture run the same function again
 * on another target, so they don't scale the screen image. Until a painter is set, both draw
 * nothing. Print and help are only signalled; whoever owns the window answers them.
 */
#include "gui/results/picture_window.h"

#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gui/platform/platform.h"
#include "gui/qt_text.h"
#include "gui/sharp_picture.h"
#include "gui/window_placement.h"
#include "text/run_time_error.h"

namespace zelk::gui {

PictureWindow::PictureWindow(Platform& platform, double widthTwips, double heightTwips,
                             const QString& returnCaption, QWidget* parent)
    : QMainWindow(parent),
      m_platform(platform),
      m_widthTwips(widthTwips),
      m_heightTwips(heightTwips) {
  setWindowTitle(QStringLiteral("Zelkara"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  keepNaturalSize(*this);

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  QAction* print = file->addAction(QStringLiteral("&Print"));
  print->setObjectName(QStringLiteral("mnuPrint"));
  connect(print, &QAction::triggered, this, &PictureWindow::printRequested);
  QAction* save = file->addAction(QStringLiteral("Sa&ve Picture..."));
  save->setObjectName(QStringLiteral("mnuSavePicture"));
  connect(save, &QAction::triggered, this, &PictureWindow::savePicture);
  file->addSeparator();
  QAction* back = file->addAction(QStringLiteral("&Return"));
  back->setObjectName(QStringLiteral("mnuReturn"));
  // The menu item and the button below both go through close(), so a subclass's closeEvent runs
  // whichever one is used.
  connect(back, &QAction::triggered, this, &PictureWindow::close);
  QAction* help = menuBar()->addAction(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  connect(help, &QAction::triggered, this, &PictureWindow::helpRequested);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 6);
  m_view = new SharpPicture;
  m_view->setObjectName(QStringLiteral("picPlot"));
  m_view->setFocusPolicy(Qt::TabFocus);
  // Stretch 1 here against 0 for the button gives spare height to the picture.
  layout->addWidget(scrollingArea(m_view), 1);
  auto* returnButton = new QPushButton(returnCaption);
  returnButton->setObjectName(QStringLiteral("cmdReturn"));
  returnButton->setAccessibleName(returnCaption);
  connect(returnButton, &QPushButton::clicked, this, &PictureWindow::close);
  layout->addWidget(returnButton, 0, Qt::AlignHCenter);
  setCentralWidget(central);
  // The window opens with the focus on its command; Tab reaches the picture.
  returnButton->setFocus();
}

QWidget* PictureWindow::pictureView() const { return m_view; }

void PictureWindow::describePicture(const std::string& title, const std::string& description) {
  // The pictures' texts are UTF-8.
  m_view->setAccessibleName(QString::fromStdString(title));
  m_view->setAccessibleDescription(QString::fromStdString(description));
}

void PictureWindow::setPlotPainter(render::TwipPainter painter) {
  m_painter = std::move(painter);
  // Rendered from the stored copy, since the argument has been moved from. The callback below also
  // reads m_painter, so it must be stored first.
  m_picture = render::renderImage(m_painter, m_widthTwips, m_heightTwips);
  // At 100 % the window shows the picture it keeps; a denser screen gets its own drawing.
  m_view->setDrawing(
      [this](double ratio) {
        // At ratio 2 the plot is rendered again for twice the density, and the device pixel ratio
        // of 2 makes Qt lay the image out at half its pixel size, so it covers the same area as at
        // ratio 1.
        if (ratio == 1) return m_picture;
        QImage dense = render::renderImage(m_painter, m_widthTwips, m_heightTwips, ratio);
        dense.setDevicePixelRatio(ratio);
        return dense;
      },
      m_picture.size());
}

void PictureWindow::paintPlot(QPainter& painter) const {
  if (m_painter) m_painter(painter);
}

void PictureWindow::savePicture() {
  FileDialogRequest request;
  request.filter = "PNG Pictures (*.png)|*.png|SVG Drawings (*.svg)|*.svg";
  request.confirmOverwrite = true;
  const std::string path = m_platform.saveFileName(request);
  // An empty path means there is no file to write to.
  if (path.empty() || !m_painter) return;
  // A RunTimeError from writing the file becomes a warning and the window stays usable; other
  // exceptions pass through.
  try {
    render::savePicture(path, m_painter, m_widthTwips, m_heightTwips);
  } catch (const text::RunTimeError& error) {
    m_platform.showMessage({"Error:" + error.description() + " occurred in SavePicture",
                            kDefaultTitle, MessageButtons::Ok, MessageIcon::Warning});
  }
}

}  // namespace zelk::gui
