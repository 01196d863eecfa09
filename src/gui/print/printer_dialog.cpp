/*
 * Builds the printer and paper selection and reports an accepted choice through one signal. The
 * constructor leaves the printer list empty, so fillOnce() has to run before the dialog is first
 * shown. OK emits just the printer's name; the receiver reads the paper separately through
 * paper().
 */
#include "gui/print/printer_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/accessibility.h"
#include "gui/qt_text.h"

namespace zelk::gui {

PrinterDialog::PrinterDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmPrinterSelector"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("Please Select Printer"));
  layout->addWidget(label);
  m_printers = new QComboBox;
  m_printers->setObjectName(QStringLiteral("combPrinter"));
  m_printers->setEditable(false);
  nameWithCurrentEntry(*m_printers, QStringLiteral("Please Select Printer"));
  m_printers->setMinimumWidth(280);
  label->setBuddy(m_printers);
  layout->addWidget(m_printers);
  auto* paperRow = new QHBoxLayout;
  auto* paperLabel = new QLabel(QStringLiteral("&Paper:"));
  m_paper = new QComboBox;
  m_paper->setObjectName(QStringLiteral("cboPaper"));
  // The order matters: paper() and setPaper() identify these entries by their positions 0, 1 and
  // 2.
  m_paper->addItems({QStringLiteral("Default"), QStringLiteral("Letter"), QStringLiteral("A4")});
  nameWithCurrentEntry(*m_paper, QStringLiteral("Paper"));
  paperLabel->setBuddy(m_paper);
  paperRow->addWidget(paperLabel);
  paperRow->addWidget(m_paper, 1);
  layout->addLayout(paperRow);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("cmdOk"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(m_printers, &QComboBox::currentTextChanged, this,
          [this](const QString& name) { setWindowTitle(name); });
  connect(ok, &QPushButton::clicked, this, [this] {
    // Hidden before the signal, because a directly connected slot runs inside the emit and may
    // open its own dialogs.
    hide();
    emit printerChosen(selectedPrinter());
  });
  // Cancel emits nothing, so a receiver of printerChosen is not told of it.
  connect(cancel, &QPushButton::clicked, this, &PrinterDialog::hide);
}

void PrinterDialog::fillOnce(const std::vector<std::string>& printers) {
  // Later calls ignore their list, which keeps the user's selection from the previous opening.
  if (m_filled) return;
  m_filled = true;
  for (const std::string& printer : printers) m_printers->addItem(fromProgramText(printer));
  // Added even when there are no printers, so that index 0 below exists.
  m_printers->addItem(QString::fromLatin1(kPdfEntry));
  m_printers->setCurrentIndex(0);
  setWindowTitle(m_printers->currentText());
}

std::optional<reports::Paper> PrinterDialog::paper() const {
  switch (m_paper->currentIndex()) {
    case 1:
      return reports::Paper::Letter;
    case 2:
      return reports::Paper::A4;
    default:
      return std::nullopt;
  }
}

void PrinterDialog::setPaper(std::optional<reports::Paper> paper) {
  // The reverse of paper(): nothing gives 0, Letter 1, and A4 2.
  m_paper->setCurrentIndex(!paper ? 0 : *paper == reports::Paper::Letter ? 1 : 2);
}

std::string PrinterDialog::selectedPrinter() const {
  // UTF-8, the encoding fillOnce() decoded the names from.
  return m_printers->currentText().toStdString();
}

}  // namespace zelk::gui
