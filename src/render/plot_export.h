#pragma once

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>

#include "pictures/picture_surface.h"

namespace zelk::render {

// A picture painted in twips (a plot window's coordinates) of the given size.
using TwipPainter = std::function<void(QPainter&)>;

// Renders the picture into an image at 15 twips per pixel times `scale`.
QImage renderImage(const TwipPainter& paint, double widthTwips, double heightTwips,
                   double scale = 1.0);

// Writes the picture as PNG or SVG (by the file's extension, ".png" or ".svg", any case),
// whole or not at all: files::writeFileAtomically, whose failures it throws as
// text::RunTimeError; "Bad file name or number" for another extension.
void savePicture(const std::string& path, const TwipPainter& paint, double widthTwips,
                 double heightTwips);

// The same for a plot: PNG through a painter, SVG by the plots' own SVG writer
// (pictures::svgOf).
void savePicture(const std::string& path, const pictures::Plot& plot);

}  // namespace zelk::render
