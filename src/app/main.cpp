#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/window_registry.h"
#include "files/atomic_write.h"
#include "form/session.h"
#include "gui/application_setup.h"
#include "gui/input/input_window.h"
#include "gui/platform/qt_platform.h"
#include "gui/qt_text.h"
#include "text/date_text.h"

namespace {

using zelk::app::CommandLine;

// --help and --version answer on standard output, a misuse on standard error.
int answered(const CommandLine& commandLine) {
  switch (commandLine.action) {
    case CommandLine::Action::Help:
      std::cout << zelk::app::helpText();
      return 0;
    case CommandLine::Action::Version:
      std::cout << zelk::app::versionText();
      return 0;
    case CommandLine::Action::Misuse:
      std::cerr << "zelk: " << commandLine.problem << "\n" << zelk::app::usageText();
      return zelk::app::kExitUsage;
    case CommandLine::Action::Run:
      break;
  }
  return 0;
}

// The arguments Qt left after taking its own options, without the program's name.
std::vector<std::string> remainingArguments() {
  const QStringList arguments = QApplication::arguments();
  std::vector<std::string> remaining;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    remaining.push_back(zelk::gui::toPath(arguments.at(i)));
  }
  return remaining;
}

std::string todayText() {
  const QDate today = QDate::currentDate();
  return zelk::text::shortDateText({today.year(), today.month(), today.day()});
}

// About.txt lies beside the program in the build tree and in share/zelk once installed.
QString aboutFile() {
  const QDir programFolder(QCoreApplication::applicationDirPath());
  const QString beside = programFolder.filePath(QStringLiteral("About.txt"));
  const QString installed = programFolder.filePath(QStringLiteral("../share/zelk/About.txt"));
  if (!QFileInfo::exists(beside) && QFileInfo::exists(installed)) {
    return QDir::cleanPath(installed);
  }
  return beside;
}

// Qt's messages while it starts, held back: a platform that cannot open a window ends the
// start with a fatal message (and an abort), which becomes a plain word to the user and the
// exit status of no display; after a good start the held messages are printed.
std::vector<std::string> g_startMessages;

void startMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const std::string category = context.category ? context.category : "default";
  g_startMessages.push_back((category == "default" ? "" : category + ": ") +
                            text.trimmed().toStdString());
  if (type != QtFatalMsg) return;
  const bool isDisplayNamed =
      !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  std::cerr << zelk::app::noDisplayText(isDisplayNamed ? g_startMessages.front()
                                                       : "DISPLAY is not set");
  std::_Exit(zelk::app::kExitNoDisplay);
}

}  // namespace

int main(int argc, char* argv[]) {
  zelk::files::reportFileSizeLimitAsFailure();
  // Before Qt starts, which needs a display: --help and --version work without one.
  const CommandLine early = zelk::app::readEarlyArguments({argv + 1, argv + argc});
  if (early.action != CommandLine::Action::Run) return answered(early);

  qInstallMessageHandler(startMessageHandler);
  QApplication application(argc, argv);
  qInstallMessageHandler(nullptr);
  for (const std::string& message : g_startMessages) std::cerr << message << "\n";
  zelk::gui::configureApplication();
  const CommandLine commandLine = zelk::app::readProjectArguments(remainingArguments());
  if (commandLine.action != CommandLine::Action::Run) return answered(commandLine);

  zelk::gui::QtPlatform platform;
  zelk::form::Session session(todayText());
  zelk::app::WindowRegistry windows(session, platform, aboutFile());
  windows.openInput();
  if (!commandLine.projectFile.empty()) windows.input().openProjectFile(commandLine.projectFile);
  return QApplication::exec();
}
