#include "app/window_registry.h"

#include <QCoreApplication>

#include "gui/help/about_window.h"
#include "gui/help/help_window.h"
#include "gui/input/input_window.h"
#include "gui/results/analysis_window.h"
#include "gui/results/rating_table_window.h"
#include "gui/window_placement.h"

namespace zelk::app {

WindowRegistry::WindowRegistry(form::Session& session, gui::Platform& platform, QString aboutFile,
                               std::function<void()> quit)
    : m_session(session),
      m_platform(platform),
      m_aboutFile(std::move(aboutFile)),
      m_quit(quit ? std::move(quit) : [] { QCoreApplication::exit(0); }) {}

WindowRegistry::~WindowRegistry() = default;

gui::InputWindow& WindowRegistry::input() {
  if (!m_input) {
    m_input = std::make_unique<gui::InputWindow>(m_session, m_platform);
    gui::InputWindow* window = m_input.get();
    connect(window, &gui::InputWindow::helpRequested, this, &WindowRegistry::openHelp);
    connect(window, &gui::InputWindow::aboutRequested, this, &WindowRegistry::openAbout);
    connect(window, &gui::InputWindow::designAnalysed, this, &WindowRegistry::openAnalysis);
    connect(window, &gui::InputWindow::rangeAnalysed, this, &WindowRegistry::openTable);
    connect(window, &gui::InputWindow::closed, this, &WindowRegistry::closeProgramWindows);
  }
  return *m_input;
}

gui::AnalysisWindow& WindowRegistry::analysis() {
  if (!m_analysis) {
    m_analysis = std::make_unique<gui::AnalysisWindow>(m_session, m_platform);
    gui::AnalysisWindow* window = m_analysis.get();
    connect(window, &gui::AnalysisWindow::inputFormRequested, this, &WindowRegistry::openInput);
    connect(window, &gui::AnalysisWindow::ratingTableRequested, this, &WindowRegistry::openTable);
    connect(window, &gui::AnalysisWindow::helpRequested, this, &WindowRegistry::openHelp);
    connect(window, &gui::AnalysisWindow::exitRequested, this, &WindowRegistry::exitProgram);
  }
  return *m_analysis;
}

gui::RatingTableWindow& WindowRegistry::table() {
  if (!m_table) {
    m_table = std::make_unique<gui::RatingTableWindow>(m_session, m_platform);
    gui::RatingTableWindow* window = m_table.get();
    connect(window, &gui::RatingTableWindow::rowAnalysed, this, &WindowRegistry::openAnalysis);
    connect(window, &gui::RatingTableWindow::inputFormRequested, this, &WindowRegistry::openInput);
    connect(window, &gui::RatingTableWindow::helpRequested, this, &WindowRegistry::openHelp);
    connect(window, &gui::RatingTableWindow::exitRequested, this, &WindowRegistry::exitProgram);
  }
  return *m_table;
}

void WindowRegistry::openInput() { gui::openCentred(input()); }

void WindowRegistry::openAnalysis() {
  if (analysis().fill()) gui::openCentred(analysis());
}

void WindowRegistry::openTable() {
  table().fill();
  gui::openCentred(table());
}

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

void WindowRegistry::exitProgram() { input().exitProgram(); }

// The input window has closed: the result windows close with it (the help, about,
// irregular channel and preview windows are left as they are) and the program ends.
void WindowRegistry::closeProgramWindows() {
  if (m_analysis) m_analysis->close();
  if (m_table) m_table->close();
  m_quit();
}

}  // namespace zelk::app
