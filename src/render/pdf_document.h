#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>
#include <string>

#include "reports/report_surface.h"

namespace zelk::render {

// A one-page PDF document (letter or A4 paper, pdfPageLayout) painted in memory and written to its
// file whole or not at all: nothing reaches the disk until save().
class PdfDocument {
 public:
  // Starts the page; a title, when given, names the document. Throws text::RunTimeError
  // "Path/File access error" when the painter cannot start.
  explicit PdfDocument(reports::Orientation orientation, const std::string& title = {},
                       reports::Paper paper = reports::Paper::Letter);
  ~PdfDocument();

  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  QPainter& painter() { return m_painter; }
  double dotsPerInch() const { return m_writer.resolution(); }

  // Ends the page and writes the document through files::writeFileAtomically (whose
  // failures it throws); "Path/File access error" when the document cannot be finished.
  void save(const std::string& path);

 private:
  QByteArray m_bytes;
  QBuffer m_buffer;
  QPdfWriter m_writer;
  QPainter m_painter;
};

}  // namespace zelk::render
