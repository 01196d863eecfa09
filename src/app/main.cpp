#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <optional>
#include <string>

#include "app/window_registry.h"
#include "form/session.h"
#include "gui/application_setup.h"
#include "gui/input/input_window.h"
#include "gui/platform/qt_platform.h"
#include "gui/qt_text.h"
#include "text/date_text.h"

namespace {

struct Options {
  std::optional<std::string> projectFile;  // opened at start, as File > Open would
};

Options parseArguments(const QStringList& arguments) {
  Options options;
  if (arguments.size() > 1) options.projectFile = zelk::gui::toPath(arguments.at(1));
  return options;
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

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  zelk::gui::configureApplication();
  const Options options = parseArguments(QApplication::arguments());

  zelk::gui::QtPlatform platform;
  zelk::form::Session session(todayText());
  zelk::app::WindowRegistry windows(session, platform, aboutFile());
  windows.openInput();
  if (options.projectFile) windows.input().openProjectFile(*options.projectFile);
  return QApplication::exec();
}
