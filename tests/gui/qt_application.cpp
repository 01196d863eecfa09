#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "gui/application_setup.h"

#ifndef ZELK_SCREEN
#define ZELK_SCREEN "offscreen_screen.json"
#endif

namespace {

// One QApplication for the whole test program, set up as the program sets up its own, on
// the offscreen platform unless another one is asked for.
class QtApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    // The offscreen screen is as large as a usual desktop (its own default is 800 x 600),
    // so that windows are placed as on a user's screen; a test program may name another.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
      qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ZELK_SOURCE_DIR "/tests/gui/" ZELK_SCREEN);
    }
    m_application = std::make_unique<QApplication>(m_argc, m_argv);
    zelk::gui::configureApplication();
  }
  void TearDown() override { m_application.reset(); }

 private:
  int m_argc = 1;
  char m_name[9] = "gui_test";
  char* m_argv[2] = {m_name, nullptr};
  std::unique_ptr<QApplication> m_application;
};

[[maybe_unused]] ::testing::Environment* const kQtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace
