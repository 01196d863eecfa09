#pragma once

#include <QImage>
#include <QMainWindow>
#include <functional>

#include "render/plot_export.h"

class QAction;
class QPushButton;

namespace zelk::gui {

class Platform;

// A window that shows a plot painted once into an image and repainted from it, with a
// return button under it and a File menu ("&Print", "&Return", "Sa&ve Picture...") and
// "&Help". Subclasses paint the plot in twips.
class PictureWindow : public QMainWindow {
  Q_OBJECT

 public:
  PictureWindow(Platform& platform, double widthTwips, double heightTwips,
                const QString& returnCaption, QWidget* parent = nullptr);

  // The plot as painted last, at 15 twips to the pixel.
  const QImage& picture() const { return m_picture; }
  // The picture as a widget (a graphic to assistive technology), reached with Tab.
  QWidget* pictureView() const;
  // Paints the plot in twips (the window's image, a saved picture and the printed page).
  void paintPlot(QPainter& painter) const;

 signals:
  void printRequested();
  void helpRequested();

 protected:
  // Paints the picture anew from `painter`, which receives twips.
  void setPlotPainter(render::TwipPainter painter);
  // What assistive technology hears of the picture: its title and what it shows.
  void describePicture(const std::string& title, const std::string& description);
  void savePicture();

 private:
  Platform& m_platform;
  double m_widthTwips;
  double m_heightTwips;
  render::TwipPainter m_painter;
  QImage m_picture;
  class SharpPicture* m_view = nullptr;
};

}  // namespace zelk::gui
