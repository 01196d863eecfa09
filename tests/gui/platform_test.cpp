#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <string>

#include "gui/platform/qsettings_store.h"
#include "gui/platform/qt_platform.h"
#include "gui/platform/scripted_platform.h"

namespace zelk::gui {
namespace {

struct FilterCase {
  const char* name;
  const char* classic;
  QStringList qt;
};

class QtNameFiltersTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(QtNameFiltersTest, TurnsTheClassicListIntoQtFilters) {
  EXPECT_EQ(qtNameFilters(GetParam().classic), GetParam().qt);
}

INSTANTIATE_TEST_SUITE_P(
    FilterLists, QtNameFiltersTest,
    ::testing::Values(
        // The project file dialogs: the pattern is not repeated, "*.*" takes every file.
        FilterCase{"OpenProject",
                   "ZELK Files(*.zlk)|*.zlk|All Files (*.*)|*.*",
                   {"ZELK Files (*.zlk)", "All Files (*)"}},
        FilterCase{"SaveAs",
                   "All Files (*.*)|*.*|Text Files(*.txt)|*.txt|ZELK Files (*.zlk)|*.zlk",
                   {"All Files (*)", "Text Files (*.txt)", "ZELK Files (*.zlk)"}},
        // A description without its pattern, several patterns, a missing last pattern.
        FilterCase{"PatternsAndAMissingOne",
                   "HY-8 input|*.INP;*.PC|Everything",
                   {"HY-8 input (*.INP *.PC)", "Everything (*)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both stores read "" for a setting never written and give back what was written, by
// application, section and key.
template <typename Store>
void expectStoreRoundTrip(Store& store) {
  EXPECT_EQ(store.read("ZELK", "HY8INFO", "path"), "");
  store.write("ZELK", "HY8INFO", "path", "/opt/hy8/HY8.exe");
  store.write("ZELK", "OTHER", "path", "elsewhere");
  EXPECT_EQ(store.read("ZELK", "HY8INFO", "path"), "/opt/hy8/HY8.exe");
  EXPECT_EQ(store.read("ZELK", "OTHER", "path"), "elsewhere");
  EXPECT_EQ(store.read("OTHERAPP", "HY8INFO", "path"), "");
}

TEST(SettingsStoreTest, MemoryStoreKeepsTextsBySectionAndKey) {
  MemorySettingsStore store;
  expectStoreRoundTrip(store);
}

TEST(SettingsStoreTest, QSettingsStoreKeepsTextsInItsFileAcrossInstances) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = folder.filePath("zelk.ini");
  {
    QSettingsStore store(file);
    expectStoreRoundTrip(store);
  }
  QSettingsStore reopened(file);
  EXPECT_EQ(reopened.read("ZELK", "HY8INFO", "path"), "/opt/hy8/HY8.exe");
}

TEST(QtPlatformTest, StartingAMissingProgramReportsFileNotFound) {
  QtPlatform platform(std::make_unique<MemorySettingsStore>());
  EXPECT_EQ(platform.startProgram("/nonexistent/folder/HY8.exe", {"a.INP"}),
            std::optional<std::string>("File not found"));
  EXPECT_EQ(platform.startProgram("/bin/true", {}), std::nullopt);
}

// Messages built with carriage returns show their lines as lines, in message boxes and in
// the prompt of an input box.
TEST(QtPlatformTest, CarriageReturnsInMessagesBreakTheLines) {
  QtPlatform platform(std::make_unique<MemorySettingsStore>());
  QString shownText;
  const auto readAndClose = [&shownText] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) shownText = box->text();
    if (auto* input = qobject_cast<QInputDialog*>(dialog)) shownText = input->labelText();
    dialog->close();
  };
  QTimer::singleShot(0, readAndClose);
  platform.showMessage({"File has existed.  Do you wish to\roverwrite this file?"});
  EXPECT_EQ(shownText, "File has existed.  Do you wish to\noverwrite this file?");

  QTimer::singleShot(0, readAndClose);
  platform.inputBox("one\r\ntwo\rthree", "ZELK", "");
  EXPECT_EQ(shownText, "one\ntwo\nthree");
}

TEST(ScriptedPlatformTest, AnswersFromItsQueuesThenWithTheFirstButtonOrCancel) {
  ScriptedPlatform platform;
  platform.messageAnswers = {MessageAnswer::Cancel};
  platform.fileAnswers = {"/tmp/a.zlk"};
  EXPECT_EQ(platform.showMessage({"first", "T", MessageButtons::YesNoCancel}),
            MessageAnswer::Cancel);
  EXPECT_EQ(platform.showMessage({"second", "T", MessageButtons::YesNoCancel}), MessageAnswer::Yes);
  EXPECT_EQ(platform.showMessage({"third"}), MessageAnswer::Ok);
  EXPECT_EQ(platform.openFileName({}), "/tmp/a.zlk");
  EXPECT_EQ(platform.saveFileName({}), "");
  EXPECT_EQ(platform.inputBox("Path?", "HY-8", "C:\\HY8"), "");
  {
    BusyPointer busy(platform);
    EXPECT_EQ(platform.busyPointerDepth, 1);
  }
  EXPECT_EQ(platform.busyPointerDepth, 0);
  EXPECT_EQ(platform.messageTexts(), (std::vector<std::string>{"first", "second", "third"}));
  ASSERT_EQ(platform.fileDialogs.size(), 2u);
  EXPECT_EQ(platform.fileDialogs[1].kind, ScriptedPlatform::DialogKind::Save);
  ASSERT_EQ(platform.inputBoxes.size(), 1u);
  EXPECT_EQ(platform.inputBoxes[0].defaultText, "C:\\HY8");
}

}  // namespace
}  // namespace zelk::gui
