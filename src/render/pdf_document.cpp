/*
 * Paints a PDF into a byte array that save() hands to the file writer, so all painting must come
 * before save().
 */
#include "render/pdf_document.h"

#include <string_view>

#include "files/atomic_write.h"
#include "render/painter_report_surface.h"
#include "text/run_time_error.h"

namespace zelk::render {

PdfDocument::PdfDocument(reports::Orientation orientation, const std::string& title,
                         reports::Paper paper)
    : m_buffer(&m_bytes), m_writer(&m_buffer) {
  m_buffer.open(QIODevice::WriteOnly);
  m_writer.setResolution(600);
  m_writer.setPageLayout(pdfPageLayout(orientation, paper));
  m_writer.setCreator("ZELK");
  if (!title.empty()) m_writer.setTitle(QString::fromStdString(title));
  if (!m_painter.begin(&m_writer)) throw text::pathFileAccessError();
}

PdfDocument::~PdfDocument() {
  if (m_painter.isActive()) m_painter.end();
}

void PdfDocument::save(const std::string& path) {
  // Ending the painter completes the PDF in m_bytes, which must happen before the bytes are read.
  // A second save() throws here, since the painter is no longer active.
  if (!m_painter.end()) throw text::pathFileAccessError();
  files::writeFileAtomically(
      path, std::string_view(m_bytes.constData(), static_cast<std::size_t>(m_bytes.size())));
}

}  // namespace zelk::render
