/*
 * Builds a read-only text window and loads a file into it on request. The constructor only lays
 * out the widgets and keeps the path, so nothing is read until fill() is called. fill() ends
 * either with the decoded text in the area or with a message box shown through the platform, which
 * is held by reference and must outlive the window.
 */
#include "gui/help/about_window.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "gui/platform/platform.h"
#include "text/run_time_error.h"

namespace zelk::gui {

namespace {

// UTF-8 when the bytes are valid UTF-8, otherwise the single-byte text of the project files.
QString decodeText(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);
  // hasError() is known only after decoding. Latin-1 gives every byte a character, so a lone 0xE9
  // becomes an accented e instead of a replacement mark.
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

}  // namespace

AboutWindow::AboutWindow(QString aboutFile, Platform& platform, QWidget* parent)
    : QWidget(parent, Qt::Window), m_aboutFile(std::move(aboutFile)), m_platform(platform) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("About"));

  m_text = new QPlainTextEdit;
  m_text->setObjectName(QStringLiteral("txtAbout"));
  m_text->setReadOnly(true);
  m_text->setAccessibleName(QStringLiteral("About"));
  m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette yellow = m_text->palette();
  yellow.setColor(QPalette::Base, QColor(255, 255, 192));
  yellow.setColor(QPalette::Text, Qt::black);
  m_text->setPalette(yellow);

  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &AboutWindow::close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_text, 1);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  resize(540, 380);
}

void AboutWindow::fill() {
  // Cleared before the checks, so that the early return below cannot leave an earlier text on
  // show.
  m_text->clear();
  QFile file(m_aboutFile);
  std::string failure;
  // Tested before open(), whose error is only split into permissions and everything else: a
  // missing file would be reported as a path/file access error.
  if (!QFileInfo::exists(m_aboutFile)) {
    failure = text::fileNotFound().description();
  } else if (!file.open(QIODevice::ReadOnly)) {
    failure = file.error() == QFileDevice::PermissionsError
                  ? text::permissionDenied().description()
                  : text::pathFileAccessError().description();
  }
  if (!failure.empty()) {
    MessageBoxRequest box;
    box.text = failure + " occurred when loading About Form";
    m_platform.showMessage(box);
    return;
  }
  m_text->setPlainText(decodeText(file.readAll()));
}

}  // namespace zelk::gui
