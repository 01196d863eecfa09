#pragma once

#include <QMainWindow>

class QPlainTextEdit;

namespace zelk::gui {

class Platform;

// frmHelp, "ZELK Help": the operating instructions under the title line.
class HelpWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit HelpWindow(Platform& platform, QWidget* parent = nullptr);

  // Puts the help text into the text area afresh, as every opening of the window does.
  void fill();

  QPlainTextEdit& textArea() const { return *m_text; }

 private:
  Platform& m_platform;
  QPlainTextEdit* m_text = nullptr;
};

}  // namespace zelk::gui
