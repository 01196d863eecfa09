#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "form/input/input_form.h"
#include "gui/input/file_commands.h"
#include "gui/results/hy8_link.h"

class QAction;
class QCloseEvent;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;
class QRadioButton;

namespace zelk::form {
class Session;
}

namespace zelk::gui {

class ClickableLabel;
class IrregularChannelWindow;
class OptionButton;
class Platform;
class PictureButton;

// frmStart, the main window: a view of the session's input form. Every user action goes to
// the form, the file commands or the session, and refresh() shows the state again; the
// window itself holds no rule. The result windows are opened by the window registry, which
// answers the signals.
class InputWindow : public QMainWindow {
  Q_OBJECT

 public:
  InputWindow(form::Session& session, Platform& platform, QWidget* parent = nullptr);
  ~InputWindow() override;

  // Opens a project file chosen outside the open dialog (the command line, a dropped file,
  // the recent-files list), asking first about unsaved changes.
  void openProjectFile(const std::string& path);
  // Shows the form's state: texts, colours, greyed captions, lists, options, the unit
  // check marks, the title and an open irregular channel window.
  void refresh();

  // The irregular channel window, nullptr until it has first been opened.
  IrregularChannelWindow* irregularChannelWindow() const { return m_irregularWindow; }

  FileCommands& fileCommands() { return m_files; }

 signals:
  void helpRequested();
  void aboutRequested();
  // A completed design run: the analysis window shows it.
  void designAnalysed();
  // A completed range run: the rating table shows it.
  void rangeAnalysed();
  // "Size the &Culvert...": the sizing window opens over the project.
  void sizingRequested();
  // The File menu's printing commands for the input data report.
  void printPreviewRequested();
  void printRequested();
  // The window has closed, by "&Exit" or its close control, after the save question: the
  // program ends.
  void closed();

 public slots:
  void newProject();
  void openProject();
  void saveProject();
  void saveProjectAs();
  void printPreview();
  void printReport();
  // "&Exit" (also a result window's): asks about unsaved changes, then closes the window.
  void exitProgram();
  void chooseEnglish();
  void chooseMetric();
  // HY-8 "Enter Path".
  void enterHy8Path();
  // The picture buttons.
  void analyseRange();
  void analyseDesign();
  // "Create/Edit Irregular Channel Data".
  void editIrregularChannel();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  struct FieldWidgets {
    QLineEdit* edit = nullptr;
    QLabel* caption = nullptr;
    QLabel* unit = nullptr;
  };
  struct ListWidgets {
    QComboBox* combo = nullptr;
    QLabel* caption = nullptr;
  };
  struct OptionWidgets {
    OptionButton* button = nullptr;
    ClickableLabel* label = nullptr;
  };

  void buildMenus();
  void rebuildRecentFiles();
  QWidget* buildProjectGroup();
  QWidget* buildDischargeGroup();
  QWidget* buildTailwaterGroup();
  QWidget* buildCulvertGroup();
  QWidget* buildProfileGroup();
  QWidget* buildAnalysisButtons();
  void setKeyboardOrder();

  QLineEdit* makeField(const std::string& name, int width);
  // A row of caption, field and unit label; the caption indented by `indent` pixels.
  void addFieldRow(QGridLayout& grid, int row, const std::string& name, int indent = 0);
  // The field and its unit label alone, for a field whose caption is an option.
  QLineEdit* placeField(QGridLayout& grid, int row, const std::string& name);
  QComboBox* makeList(const std::string& name);
  QWidget* makeOption(const std::string& name, const QString& caption,
                      std::function<void(form::OptionClick)> choose);

  void applyState();
  void fieldEdited(const std::string& name, const QString& text);
  void listChosen(const std::string& name, int index);
  bool keyPressed(const std::string& name, QKeyEvent& event);
  // A number field's context menu, whose "Paste" pastes under the field's rules.
  void showNumberFieldMenu(const std::string& name, const QPoint& at);
  // Pastes into a number field what its rules take (a comma for the point), or says what
  // it refuses and pastes nothing.
  void pasteIntoNumberField(const std::string& name, const QString& pasted);
  void fieldFocusIn(const std::string& name, Qt::FocusReason reason);
  void fieldFocusOut(const std::string& name, Qt::FocusReason reason);
  void runAnalysis(bool design);

  form::Session& m_session;
  form::InputForm& m_form;
  Platform& m_platform;
  FileCommands m_files;
  Hy8Link m_hy8;
  std::map<std::string, FieldWidgets, std::less<>> m_fields;
  std::map<std::string, ListWidgets, std::less<>> m_lists;
  std::map<std::string, OptionWidgets, std::less<>> m_options;
  QAction* m_english = nullptr;
  QAction* m_metric = nullptr;
  QMenu* m_fileMenu = nullptr;
  QAction* m_recentSeparator = nullptr;  // above the recent projects, shown with them
  QAction* m_recentEnd = nullptr;        // the separator below them
  std::vector<QAction*> m_recentActions;
  PictureButton* m_rangeButton = nullptr;
  PictureButton* m_designButton = nullptr;
  IrregularChannelWindow* m_irregularWindow = nullptr;
  // The field the form last saw the focus enter, so that switching between windows,
  // which Qt reports as focus changes, is not taken for entering or leaving a field.
  std::string m_focusField;
  bool m_refreshing = false;
  bool m_refreshAgain = false;
  bool m_exitConfirmed = false;  // the save question has been answered for this close
};

}  // namespace zelk::gui
