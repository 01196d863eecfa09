/*
 * Turns report positions in columns and rows into device dots and paints them with the QPainter
 * that attach() supplies. The PDF surface has no painter until begin() creates its document, so
 * begin() comes before any font, text or rule, and finish() last.
 */
#include "render/painter_report_surface.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPen>
#include <cmath>

#include "text/code_page.h"

namespace zelk::render {

QFont reportFont(const reports::ReportFont& font, double dotsPerInch) {
  QFont qt(QString::fromStdString(font.name));
  qt.setStyleHint(QFont::TypeWriter);
  qt.setFixedPitch(true);
  // A point is 1/72 inch: 11 points at 600 dots per inch give 91.67, rounded to 92 pixels. The
  // minimum of 1 is there because Qt rejects a pixel size of zero.
  qt.setPixelSize(std::max(1, static_cast<int>(std::lround(font.points * dotsPerInch / 72.0))));
  qt.setBold(font.bold);
  return qt;
}

PainterReportSurface::PainterReportSurface(QPainter& painter, double dotsPerInch, double fontScale)
    : m_fontScale(fontScale) {
  attach(painter, dotsPerInch);
}

void PainterReportSurface::attach(QPainter& painter, double dotsPerInch) {
  m_painter = &painter;
  m_dotsPerInch = dotsPerInch;
}

void PainterReportSurface::setFont(const reports::ReportFont& font) {
  // The scale goes into the font's resolution only, so positions stay on the unscaled grid.
  m_painter->setFont(reportFont(font, m_dotsPerInch * m_fontScale));
}

void PainterReportSurface::drawText(double column, double row, std::string_view text) {
  const double x = column * m_dotsPerInch / 12.0;
  const double y = row * m_dotsPerInch / 6.0;
  m_painter->setPen(Qt::black);
  const QFontMetricsF metrics(m_painter->font());
  // Project texts are single-byte (Windows-1252).
  const std::string utf8 = text::utf8OfProjectText(text);
  // The row marks the top of the text, but QPainter places text by its baseline, hence the added
  // ascent.
  m_painter->drawText(QPointF(x, y + metrics.ascent()),
                      QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void PainterReportSurface::drawRule(double fromColumn, double toColumn, double row) {
  const double y = row * m_dotsPerInch / 6.0;
  // Rules are 1/144 inch thick, about 4.2 dots at 600 per inch, and never under one dot.
  m_painter->setPen(QPen(Qt::black, std::max(1.0, m_dotsPerInch / 144.0)));
  m_painter->drawLine(QPointF(fromColumn * m_dotsPerInch / 12.0, y),
                      QPointF(toColumn * m_dotsPerInch / 12.0, y));
}

QPageLayout pdfPageLayout(reports::Orientation orientation, reports::Paper paper) {
  return QPageLayout(QPageSize(paper == reports::Paper::A4 ? QPageSize::A4 : QPageSize::Letter),
                     orientation == reports::Orientation::Landscape ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait,
                     QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
}

PdfReportSurface::PdfReportSurface(std::string path, std::string title, reports::Paper paper)
    : m_path(std::move(path)), m_title(std::move(title)), m_paper(paper) {}

PdfReportSurface::~PdfReportSurface() = default;

void PdfReportSurface::begin(reports::Orientation orientation) {
  // Replacing the document destroys the earlier one with its painter, so attach() must follow
  // before anything is drawn.
  m_document = std::make_unique<PdfDocument>(orientation, m_title, m_paper);
  attach(m_document->painter(), m_document->dotsPerInch());
}

void PdfReportSurface::finish() {
  if (m_document) m_document->save(m_path);
}

}  // namespace zelk::render
