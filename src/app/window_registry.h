#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace zelk::form {
class Session;
}

namespace zelk::gui {
class AboutWindow;
class HelpWindow;
class InputWindow;
class Platform;
}  // namespace zelk::gui

namespace zelk::app {

// One instance of each window of the program. Opening a window fills it and shows it
// centred on the screen, or brings it to the front when it is already open; no window
// blocks another.
class WindowRegistry : public QObject {
 public:
  WindowRegistry(form::Session& session, gui::Platform& platform, QString aboutFile);
  ~WindowRegistry() override;

  gui::InputWindow& input();
  void openInput();
  void openHelp();
  void openAbout();

 private:
  form::Session& m_session;
  gui::Platform& m_platform;
  QString m_aboutFile;
  std::unique_ptr<gui::InputWindow> m_input;
  std::unique_ptr<gui::HelpWindow> m_help;
  std::unique_ptr<gui::AboutWindow> m_about;
};

}  // namespace zelk::app
