#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "reports/report_surface.h"

class QComboBox;

namespace zelk::gui {

// The printer selection: the installed printers (and a "PDF file" entry that writes the
// page to a file), the paper ("Default": the printer's own, or for a PDF file the desktop's;
// "Letter"; "A4"), "OK" and "Cancel". Its caption shows the printer selected in the list;
// later openings show it as it was left.
class PrinterDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kPdfEntry = "PDF file";

  explicit PrinterDialog(QWidget* parent = nullptr);

  // Fills the list on the first opening only.
  void fillOnce(const std::vector<std::string>& printers);
  std::string selectedPrinter() const;
  QComboBox* printerList() const { return m_printers; }
  // The paper chosen; nothing for "Default".
  std::optional<reports::Paper> paper() const;
  void setPaper(std::optional<reports::Paper> paper);
  QComboBox* paperList() const { return m_paper; }

 signals:
  void printerChosen(const std::string& printer);

 private:
  QComboBox* m_printers;
  QComboBox* m_paper;
  bool m_filled = false;
};

}  // namespace zelk::gui
