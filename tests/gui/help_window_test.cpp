/*
 * Checks the help and about windows together with the layout of the help text. Each window is
 * built with a scripted platform that collects its messages, filled by fill(), and read back
 * through its text area. The help window shows form::helpText(), while the about window reads a
 * file that each test must write to a temporary folder before it calls fill(). Some tests fill
 * twice, because a repeated fill() has to replace the text, not add to it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "form/help/help_text.h"
#include "gui/help/about_window.h"
#include "gui/help/help_window.h"
#include "gui/platform/scripted_platform.h"

namespace zelk::gui {
namespace {

using ::testing::ElementsAre;

// The trailing space is part of each heading: the layout test compares exactly, so trimming the
// help text or an entry here breaks it.
const std::vector<QString> kSections{"OPERATING INSTRUCTIONS ",
                                     "Input Form ",
                                     "Culvert Data ",
                                     "Menus ",
                                     "Output Buttons ",
                                     "Output Interpretation ",
                                     "Design Discharge Analysis ",
                                     "Analysis Data ",
                                     "Option Buttons ",
                                     "Rating Table ",
                                     "SAMPLE INPUT FILES "};

TEST(HelpWindowTest, OpeningTwiceShowsTheTextOnce) {
  ScriptedPlatform platform;
  HelpWindow help(platform);
  help.fill();
  help.fill();
  const QString text = help.textArea().toPlainText();
  // Had the second fill() appended its text, this heading would be counted twice.
  EXPECT_EQ(text.count("OPERATING INSTRUCTIONS"), 1);
  EXPECT_EQ(text, QString::fromStdString(form::helpText()));
  EXPECT_TRUE(help.textArea().isReadOnly());
  EXPECT_EQ(help.textArea().font().pointSize(), 9);
  EXPECT_EQ(help.windowTitle(), "ZELK Help");
  auto* title = help.findChild<QLabel*>("lblTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Zelkara Help Page");
  EXPECT_EQ(title->font().pointSize(), 18);
  EXPECT_TRUE(title->font().bold());
  EXPECT_TRUE(platform.messages.empty());
}

// Every line is a section heading, an empty line, a paragraph beginning with one space, or
// a list line indented by tabs; the headings come in their order, each followed by an
// empty line.
TEST(HelpTextTest, SectionsParagraphsAndListsKeepTheirLayout) {
  // split() keeps empty parts, so blank lines stay in the list and the line after a heading can be
  // checked by index.
  const QStringList lines = QString::fromStdString(form::helpText()).split('\n');
  std::vector<QString> headings;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    SCOPED_TRACE(line.toStdString());
    if (line.isEmpty()) continue;
    if (line.startsWith('\t')) {
      const QString body = line.mid(line.indexOf(QRegularExpression("[^\t]")));
      // After its tabs a line goes on with space, middle dot, space for an item, or with a plain
      // space for a sub-heading such as " headwall: ".
      EXPECT_TRUE(body.startsWith(QString::fromUtf8(" \u00b7 ")) || body.startsWith(' '));
    } else if (line.startsWith(' ')) {
      EXPECT_NE(line.at(1), ' ');
    } else {
      headings.push_back(line);
      // Stops the test before lines[i + 1] would read past the end if a heading were the last
      // line.
      ASSERT_LT(i + 1, lines.size());
      EXPECT_TRUE(lines[i + 1].isEmpty());
    }
  }
  // Comparing whole vectors also catches a missing, repeated or extra heading.
  EXPECT_EQ(headings, kSections);
  const QString text = QString::fromStdString(form::helpText());
  // The box inlets: two sub-headings one tab in, their items two tabs in.
  EXPECT_TRUE(
      text.contains(QString::fromUtf8("\t headwall: \n\t\t \u00b7 square edge (90-45 degrees)\n")));
  EXPECT_TRUE(text.contains(
      QString::fromUtf8("\t wingwall:\n\t\t \u00b7 square edge (30-75 degree flare) \n")));
  EXPECT_TRUE(text.contains(QString::fromUtf8("\t \u00b7 outlet Froude number \n")));
}

// The file need not exist when the window is built, since the tests write it afterwards and fill()
// reads it at each call.
class AboutWindowTest : public ::testing::Test {
 protected:
  // Opening for writing truncates, so a second call replaces the content. The file is closed when
  // the function returns, which puts the bytes on disk before fill() reads them.
  void writeAbout(const QByteArray& bytes) {
    QFile file(folder.filePath("About.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // The folder and the platform must stay declared before the window, whose initializer uses both.
  QTemporaryDir folder;
  ScriptedPlatform platform;
  AboutWindow about{folder.filePath("About.txt"), platform};
};

TEST_F(AboutWindowTest, ShowsTheWholeFileOnLightYellow) {
  writeAbout("ZELK (Zelkara)\r\nVersion 0.1.0\r\n");
  about.fill();
  about.fill();
  // Each "\r\n" of the file becomes one "\n" in the text area, and the second fill() adds nothing.
  EXPECT_EQ(about.textArea().toPlainText(), "ZELK (Zelkara)\nVersion 0.1.0\n");
  EXPECT_TRUE(about.textArea().isReadOnly());
  EXPECT_EQ(about.textArea().palette().color(QPalette::Base), QColor(255, 255, 192));
  EXPECT_EQ(about.windowTitle(), "About");
  EXPECT_TRUE(platform.messages.empty());

  // Without show() the window would be invisible anyway, and the check after the click would prove
  // nothing.
  about.show();
  QTest::mouseClick(about.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
  EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutWindowTest, AMissingFileIsReportedAndLeavesTheTextEmpty) {
  writeAbout("old text");
  // Puts text into the window first, so that the empty text at the end shows that the failed
  // fill() cleared it.
  about.fill();
  ASSERT_TRUE(QFile::remove(folder.filePath("About.txt")));
  about.fill();
  EXPECT_THAT(platform.messageTexts(),
              ElementsAre("File not found occurred when loading About Form"));
  EXPECT_EQ(about.textArea().toPlainText(), "");
}

// A file of zero bytes can be read and counts as success, unlike a missing one.
TEST_F(AboutWindowTest, AnEmptyFileGivesAnEmptyTextWithoutAMessage) {
  writeAbout("");
  about.fill();
  EXPECT_EQ(about.textArea().toPlainText(), "");
  EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace zelk::gui
