/*
 * Turns a picture painted in twips into the bytes of a PNG or SVG file and writes them in one go.
 * A PNG goes through renderImage(), which scales the painter so that twips land on pixels; an SVG
 * goes through Qt's generator for a paint function, or through the plots' own writer for a Plot.
 * The bytes are gathered in memory first, so a failure while painting or encoding leaves the
 * target file untouched.
 */
#include "render/plot_export.h"

#include <QBuffer>
#include <QByteArray>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "files/atomic_write.h"
#include "pictures/svg_surface.h"
#include "render/painter_picture_surface.h"
#include "text/letter_case.h"
#include "text/run_time_error.h"

namespace zelk::render {

namespace {

constexpr double kTwipsPerPixel = 15;

std::string lowerExtension(const std::string& path) {
  // The dot is kept in the result. A path without one gives an empty extension, which both
  // savePicture() functions refuse.
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos) return {};
  return text::asciiLower(path.substr(dot));
}

// The PNG of a picture at twice the window's resolution, for a sharper picture.
void writePng(QBuffer& buffer, const TwipPainter& paint, double widthTwips, double heightTwips) {
  const QImage image = renderImage(paint, widthTwips, heightTwips, 2.0);
  if (!image.save(&buffer, "PNG")) throw text::pathFileAccessError();
}

}  // namespace

QImage renderImage(const TwipPainter& paint, double widthTwips, double heightTwips, double scale) {
  // The image size and the painter's scale use the same ratio, so the picture fills the image:
  // 9600 twips at scale 2 make 1280 pixels.
  const int width = static_cast<int>(std::lround(widthTwips / kTwipsPerPixel * scale));
  const int height = static_cast<int>(std::lround(heightTwips / kTwipsPerPixel * scale));
  QImage image(width, height, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so what the picture leaves bare would otherwise show
  // noise.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(scale / kTwipsPerPixel, scale / kTwipsPerPixel);
  paint(painter);
  painter.end();
  return image;
}

void savePicture(const std::string& path, const TwipPainter& paint, double widthTwips,
                 double heightTwips) {
  const std::string extension = lowerExtension(path);
  if (extension != ".png" && extension != ".svg") throw text::badFileNameOrNumber();
  // The picture is made in memory and written whole or not at all.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (extension == ".png") {
    writePng(buffer, paint, widthTwips, heightTwips);
  } else {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    const QSize size(static_cast<int>(std::lround(widthTwips / kTwipsPerPixel)),
                     static_cast<int>(std::lround(heightTwips / kTwipsPerPixel)));
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle("ZELK plot");
    QPainter painter;
    if (!painter.begin(&generator)) throw text::pathFileAccessError();
    painter.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    paint(painter);
    // The generator writes the SVG to the buffer when the painter ends, so this comes before the
    // bytes are read.
    if (!painter.end()) throw text::pathFileAccessError();
  }
  files::writeFileAtomically(
      path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void savePicture(const std::string& path, const pictures::Plot& plot) {
  const std::string extension = lowerExtension(path);
  if (extension == ".svg") {
    files::writeFileAtomically(path, pictures::svgOf(plot));
    return;
  }
  if (extension != ".png") throw text::badFileNameOrNumber();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  writePng(
      buffer, [&](QPainter& painter) { paintPlot(plot, painter); }, plot.width(), plot.height());
  files::writeFileAtomically(
      path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace zelk::render
