/*
 * Checks the layer between the program and the desktop: file filters, settings, message and file
 * dialogs, and starting programs. The filter functions are tested as plain text conversions, then
 * again through Qt's real save dialog. Real dialogs block their caller, so each of those tests
 * first schedules a zero-delay timer that acts once the dialog's own event loop is running. The
 * last test fixes how the scripted platform answers, which other window tests depend on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <string>

#include "gui/platform/file_filter.h"
#include "gui/platform/qsettings_store.h"
#include "gui/platform/qt_platform.h"
#include "gui/platform/scripted_platform.h"

namespace zelk::gui {
namespace {

struct FilterCase {
  const char* name;
  // Descriptions and patterns alternate, separated by bars. "ZELK Files(*.zlk)|*.zlk" is one entry
  // and becomes "ZELK Files (*.zlk)", with the space added and the pattern given once.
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

// A name typed into a save dialog without an extension takes the chosen filter entry's.
struct ExtensionCase {
  const char* name;
  const char* typed;
  const char* filter;
  // Zero-based entry in the filter: with kPictures, 0 is PNG and 1 is SVG.
  int chosen;
  const char* saved;
};

class FilterExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

// The rule is to complete a name, never to correct one. A name that already has an extension keeps
// it, even if it belongs to another entry: plot.PNG stays as it is with SVG chosen.
TEST_P(FilterExtensionTest, ANameWithoutExtensionTakesTheChosenEntrys) {
  EXPECT_EQ(withFilterExtension(GetParam().typed, GetParam().filter, GetParam().chosen),
            GetParam().saved);
}

constexpr const char* kProjects = "ZELK Files(*.zlk)|*.zlk|All Files (*.*)|*.*";
constexpr const char* kPictures = "PNG Pictures (*.png)|*.png|SVG Drawings (*.svg)|*.svg";
constexpr const char* kPdf = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*";

// Only a point inside the last path part, and not at its start, makes an extension. So
// "/tmp/v1.2/plot" gains ".png" and "/tmp/.millrun" gains ".zlk". With several patterns the first
// one counts, giving "a.INP". The "*.*" entry and an index past the end, such as 5 with two
// entries, add nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, FilterExtensionTest,
    ::testing::Values(
        ExtensionCase{"Project", "/home/e/millrun", kProjects, 0, "/home/e/millrun.zlk"},
        ExtensionCase{"PdfReport", "output-report", kPdf, 0, "output-report.pdf"},
        ExtensionCase{"SvgChosen", "/tmp/plot", kPictures, 1, "/tmp/plot.svg"},
        ExtensionCase{"OwnExtensionKept", "/tmp/plot.PNG", kPictures, 1, "/tmp/plot.PNG"},
        ExtensionCase{"PointInAFolderOnly", "/tmp/v1.2/plot", kPictures, 0, "/tmp/v1.2/plot.png"},
        ExtensionCase{"HiddenName", "/tmp/.millrun", kProjects, 0, "/tmp/.millrun.zlk"},
        ExtensionCase{"AnyFileChosen", "/tmp/millrun", kProjects, 1, "/tmp/millrun"},
        ExtensionCase{"SeveralPatterns", "a", "HY-8 input|*.INP;*.PC|Everything", 0, "a.INP"},
        ExtensionCase{"EntryNotInTheFilter", "a", kProjects, 5, "a"}),
    [](const auto& info) { return std::string(info.param.name); });

// Qt's own save dialog completes a typed name with the chosen entry's extension, the entry
// it opened with or one chosen in it.
TEST(QtPlatformTest, TheSaveDialogAddsTheChosenEntrysExtension) {
  // The memory store keeps the test away from settings saved on the machine.
  QtPlatform platform(std::make_unique<MemorySettingsStore>());
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const auto typeName = [&folder](const QString& name, int entry) {
    // Runs after typeName has returned, when saveFileName or openFileName is already blocked in
    // its dialog. That is why name and entry are captured by value, while folder, which lives for
    // the whole test, can be a reference.
    QTimer::singleShot(0, [&folder, name, entry] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      // An entry of -1 leaves the filter the dialog opened with.
      if (entry >= 0) {
        dialog->selectNameFilter(dialog->nameFilters().at(entry));
        // Emitted by hand to stand for a user's choice in the list, so that anything listening to
        // the signal learns of the entry.
        emit dialog->filterSelected(dialog->nameFilters().at(entry));
      }
      // The typed names have no folder, so this decides where they resolve; the expected paths are
      // built from the same folder.
      dialog->setDirectory(folder.path());
      auto* typed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(typed, nullptr);
      typed->setText(name);
      // Return accepts the dialog, which ends the blocked call and lets the test go on.
      QTest::keyClick(typed, Qt::Key_Return);
    });
  };
  FileDialogRequest projects;
  projects.filter = kProjects;
  typeName(QStringLiteral("millrun"), -1);
  EXPECT_EQ(platform.saveFileName(projects), folder.filePath("millrun.zlk").toStdString());
  FileDialogRequest pictures;
  pictures.filter = kPictures;
  typeName(QStringLiteral("plot"), 1);
  EXPECT_EQ(platform.saveFileName(pictures), folder.filePath("plot.svg").toStdString());
  typeName(QStringLiteral("notes"), -1);
  // Opening uses the same filter as the first save but returns "notes" without ".zlk": only saving
  // completes a name.
  EXPECT_EQ(platform.openFileName(projects), folder.filePath("notes").toStdString());
}

// Both stores read "" for a setting never written and give back what was written, by
// application, section and key.
template <typename Store>
void expectStoreRoundTrip(Store& store) {
  EXPECT_EQ(store.read("ZELK", "HY8INFO", "path"), "");
  store.write("ZELK", "HY8INFO", "path", "/opt/hy8/HY8.exe");
  // The same key in another section, written second, would replace the first text if the store
  // ignored sections.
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
  // The first store was destroyed at the end of the block above, so the text has to come from what
  // it left in the file.
  QSettingsStore reopened(file);
  EXPECT_EQ(reopened.read("ZELK", "HY8INFO", "path"), "/opt/hy8/HY8.exe");
}

TEST(QtPlatformTest, StartingAMissingProgramReportsFileNotFound) {
  QtPlatform platform(std::make_unique<MemorySettingsStore>());
  // The result is an error text, or nothing when the program started. Both outcomes are checked,
  // since a function that reports failure every time would pass the first check alone.
  EXPECT_EQ(platform.startProgram("/nonexistent/folder/HY8.exe", {"a.INP"}),
            std::optional<std::string>("File not found"));
  EXPECT_EQ(platform.startProgram("/bin/true", {}), std::nullopt);
}

// Messages built with carriage returns show their lines as lines, in message boxes and in
// the prompt of an input box.
TEST(QtPlatformTest, CarriageReturnsInMessagesBreakTheLines) {
  QtPlatform platform(std::make_unique<MemorySettingsStore>());
  QString shownText;
  // Serves both kinds of dialog: the casts give null for the wrong type, so only the matching one
  // sets shownText. Closing the dialog then releases the blocked call.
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
  // A carriage return followed by a line feed counts as one break, so no empty line appears
  // between "one" and "two".
  EXPECT_EQ(shownText, "one\ntwo\nthree");
}

TEST(ScriptedPlatformTest, AnswersFromItsQueuesThenWithTheFirstButtonOrCancel) {
  ScriptedPlatform platform;
  // One answer for three messages: the first takes Cancel, then the empty queue gives Yes, the
  // first of the Yes, No and Cancel buttons, and Ok for the plain message.
  platform.messageAnswers = {MessageAnswer::Cancel};
  platform.fileAnswers = {"/tmp/a.zlk"};
  EXPECT_EQ(platform.showMessage({"first", "T", MessageButtons::YesNoCancel}),
            MessageAnswer::Cancel);
  EXPECT_EQ(platform.showMessage({"second", "T", MessageButtons::YesNoCancel}), MessageAnswer::Yes);
  EXPECT_EQ(platform.showMessage({"third"}), MessageAnswer::Ok);
  EXPECT_EQ(platform.openFileName({}), "/tmp/a.zlk");
  // Open and save draw on the same queue. The open dialog used up its only path, so saving gets
  // the empty text that stands for a cancelled dialog.
  EXPECT_EQ(platform.saveFileName({}), "");
  // An unanswered input box also counts as cancelled and returns empty text, not the default
  // offered. The default is still recorded, as the last check shows.
  EXPECT_EQ(platform.inputBox("Path?", "HY-8", "C:\\HY8"), "");
  {
    // The pointer is busy for the life of this object, so leaving the block must bring the depth
    // back to 0.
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
