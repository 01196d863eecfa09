#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;

namespace zelk::gui {

class Platform;

// frmAbout, "About": the text of the about file, shown unchanged.
class AboutWindow : public QWidget {
  Q_OBJECT

 public:
  // `aboutFile` is the About.txt the window shows.
  AboutWindow(QString aboutFile, Platform& platform, QWidget* parent = nullptr);

  // Reads the about file afresh, as every opening of the window does. A file that cannot
  // be read is reported and leaves the text area empty.
  void fill();

  QPlainTextEdit& textArea() const { return *m_text; }

 private:
  QString m_aboutFile;
  Platform& m_platform;
  QPlainTextEdit* m_text = nullptr;
};

}  // namespace zelk::gui
