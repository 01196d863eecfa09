#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "form/input/input_form.h"

class QAction;
class QComboBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zelk::form {
class Session;
}

namespace zelk::gui {

class ClickableLabel;
class IrregularChannelWindow;
class Platform;
class PictureButton;

// frmStart, the main window: a view of the session's input form. Every user action goes to
// the form, and refresh() shows the form's state again; the window itself holds no rule.
class InputWindow : public QMainWindow {
  Q_OBJECT

 public:
  InputWindow(form::Session& session, Platform& platform, QWidget* parent = nullptr);
  ~InputWindow() override;

  // Reads a project file into the form; a read failure is shown and changes nothing.
  void openProjectFile(const std::string& path);
  // Shows the form's state: texts, colours, greyed captions, lists, options, the unit
  // check marks, the title and an open irregular channel window.
  void refresh();

  // The irregular channel window, nullptr until it has first been opened.
  IrregularChannelWindow* irregularChannelWindow() const { return m_irregularWindow; }

 signals:
  void helpRequested();
  void aboutRequested();

 public slots:
  // The file commands. New, Save, Save As and the printing commands come with the file
  // and report work; until then they do nothing.
  void newProject();
  void openProject();
  void saveProject();
  void saveProjectAs();
  void printPreview();
  void printReport();
  void exitProgram();
  void chooseEnglish();
  void chooseMetric();
  // HY-8 "Enter Path": comes with the HY-8 link; does nothing yet.
  void enterHy8Path();
  // The picture buttons: the runs and their result windows come with the results work;
  // they do nothing yet.
  void analyseRange();
  void analyseDesign();
  // "Create/Edit Irregular Channel Data".
  void editIrregularChannel();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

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
    QRadioButton* button = nullptr;
    ClickableLabel* label = nullptr;
  };

  void buildMenus();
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
  void fieldFocusIn(const std::string& name, Qt::FocusReason reason);
  void fieldFocusOut(const std::string& name, Qt::FocusReason reason);

  form::Session& m_session;
  form::InputForm& m_form;
  Platform& m_platform;
  std::map<std::string, FieldWidgets, std::less<>> m_fields;
  std::map<std::string, ListWidgets, std::less<>> m_lists;
  std::map<std::string, OptionWidgets, std::less<>> m_options;
  QAction* m_english = nullptr;
  QAction* m_metric = nullptr;
  PictureButton* m_rangeButton = nullptr;
  PictureButton* m_designButton = nullptr;
  IrregularChannelWindow* m_irregularWindow = nullptr;
  // The field the form last saw the focus enter, so that switching between windows,
  // which Qt reports as focus changes, is not taken for entering or leaving a field.
  std::string m_focusField;
  bool m_refreshing = false;
  bool m_refreshAgain = false;
};

}  // namespace zelk::gui
