/*
 * Builds the read-only help window once, in the constructor, with its text area still empty;
 * fill() then puts in the program's help text and can be called again for a later opening. A
 * standard exception raised while the text is fetched or converted becomes a message box shown
 * through the platform.
 */
#include "gui/help/help_window.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "form/help/help_text.h"
#include "gui/platform/platform.h"
#include "gui/qt_text.h"

namespace zelk::gui {

HelpWindow::HelpWindow(Platform& platform, QWidget* parent)
    : QMainWindow(parent), m_platform(platform) {
  setObjectName(QStringLiteral("frmHelp"));
  setWindowTitle(QStringLiteral("ZELK Help"));

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  QAction* exit = file->addAction(QStringLiteral("&Exit"));
  exit->setObjectName(QStringLiteral("mnuExit"));
  // Closes this window alone.
  connect(exit, &QAction::triggered, this, &HelpWindow::close);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  auto* title = new QLabel(QStringLiteral("Zelkara Help Page"));
  title->setObjectName(QStringLiteral("lblTitle"));
  QFont titleFont(QStringLiteral("Times New Roman"), 18, QFont::Bold);
  // Where Times New Roman is not installed, the hint makes the font matching prefer another serif
  // face.
  titleFont.setStyleHint(QFont::Serif);
  title->setFont(titleFont);
  layout->addWidget(title);

  m_text = new QPlainTextEdit;
  m_text->setObjectName(QStringLiteral("txtHelp"));
  m_text->setReadOnly(true);
  m_text->setAccessibleName(QStringLiteral("Zelkara Help Page"));
  m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // 9-point type, or the program's where a larger one was chosen for reading.
  QFont textFont = m_text->font();
  // pointSize() is -1 for a font sized in pixels, and the maximum then gives 9; a 12-point program
  // font stays 12.
  textFont.setPointSize(std::max(9, textFont.pointSize()));
  m_text->setFont(textFont);
  // Measured after setFont(), so that a tab is four digits wide in the font really shown.
  m_text->setTabStopDistance(4 * m_text->fontMetrics().horizontalAdvance(QLatin1Char('0')));
  layout->addWidget(m_text, 1);
  setCentralWidget(central);
  resize(700, 640);
}

void HelpWindow::fill() {
  try {
    m_text->setPlainText(fromProgramText(form::helpText()));
  } catch (const std::exception& error) {
    // The text is fetched and converted before setPlainText() runs, so a failure there leaves the
    // text area as it was.
    MessageBoxRequest box;
    box.text = std::string(" System Error : ") + error.what() + " (frmhelp(form_load)).";
    m_platform.showMessage(box);
  }
}

}  // namespace zelk::gui
