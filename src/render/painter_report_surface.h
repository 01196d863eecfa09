#pragma once

#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <memory>
#include <string>

#include "render/pdf_document.h"
#include "reports/report_surface.h"

namespace zelk::render {

// A report surface over a painter whose device has the given resolution (dots per inch):
// a column is 1/12 inch, a row 1/6 inch from the device's top-left corner. `fontScale`
// shrinks the type where lines stand closer than the type is high (the preview's half
// rows).
class PainterReportSurface : public reports::ReportSurface {
 public:
  PainterReportSurface(QPainter& painter, double dotsPerInch, double fontScale = 1.0);

  void begin(reports::Orientation) override {}
  void setFont(const reports::ReportFont& font) override;
  void drawText(double column, double row, std::string_view text) override;
  void drawRule(double fromColumn, double toColumn, double row) override;
  void finish() override {}

 protected:
  PainterReportSurface() = default;
  void attach(QPainter& painter, double dotsPerInch);

 private:
  QPainter* m_painter = nullptr;
  double m_dotsPerInch = 0;
  double m_fontScale = 1.0;
};

// The page of every PDF the program writes, reports and plots alike: letter paper (which the
// reports' layout is drawn for) or A4, with a quarter-inch margin, in the orientation given.
QPageLayout pdfPageLayout(reports::Orientation orientation,
                          reports::Paper paper = reports::Paper::Letter);

// A report written as a one-page PDF file (the paper given, the orientation the report asks
// for) by finish(), whole or not at all; it throws what PdfDocument::save throws. A report
// drawn on it through pictures::drawReportToFit fits the paper whole.
class PdfReportSurface : public PainterReportSurface {
 public:
  // Writes to `path`; a title, when given, names the document.
  explicit PdfReportSurface(std::string path, std::string title = {},
                            reports::Paper paper = reports::Paper::Letter);
  ~PdfReportSurface() override;

  void begin(reports::Orientation orientation) override;
  void finish() override;

 private:
  std::string m_path;
  std::string m_title;
  reports::Paper m_paper;
  std::unique_ptr<PdfDocument> m_document;
};

// The font a report names, with "Courier New" falling back to a metric-compatible
// monospace font.
QFont reportFont(const reports::ReportFont& font, double dotsPerInch);

}  // namespace zelk::render
