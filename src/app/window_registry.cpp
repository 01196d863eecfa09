#include "app/window_registry.h"

#include "gui/help/about_window.h"
#include "gui/help/help_window.h"
#include "gui/input/input_window.h"
#include "gui/window_placement.h"

namespace zelk::app {

WindowRegistry::WindowRegistry(form::Session& session, gui::Platform& platform, QString aboutFile)
    : m_session(session), m_platform(platform), m_aboutFile(std::move(aboutFile)) {}

WindowRegistry::~WindowRegistry() = default;

gui::InputWindow& WindowRegistry::input() {
  if (!m_input) {
    m_input = std::make_unique<gui::InputWindow>(m_session, m_platform);
    connect(m_input.get(), &gui::InputWindow::helpRequested, this, &WindowRegistry::openHelp);
    connect(m_input.get(), &gui::InputWindow::aboutRequested, this, &WindowRegistry::openAbout);
  }
  return *m_input;
}

void WindowRegistry::openInput() { gui::openCentred(input()); }

void WindowRegistry::openHelp() {
  if (!m_help) m_help = std::make_unique<gui::HelpWindow>(m_platform);
  m_help->fill();
  gui::openCentred(*m_help);
}

void WindowRegistry::openAbout() {
  if (!m_about) m_about = std::make_unique<gui::AboutWindow>(m_aboutFile, m_platform);
  m_about->fill();
  gui::openCentred(*m_about);
}

}  // namespace zelk::app
