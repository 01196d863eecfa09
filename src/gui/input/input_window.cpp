/*
 * Shows the project input form and hands the user's actions to it. The session's form object holds
 * the state and the widgets mirror it: an edit, a list choice or an option click changes the form,
 * and refresh() then copies the state back into the widgets kept by name in m_fields, m_lists and
 * m_options. Those names are also the form's keys, so a widget and its form entry must agree on
 * them. eventFilter() sees the fields' keys, focus changes and pastes before the widgets do and
 * applies the form's rules. File commands go through m_files, and runAnalysis() signals a finished
 * analysis.
 */
#include "gui/input/input_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <functional>
#include <optional>

#include "form/input/key_rules.h"
#include "form/session.h"
#include "gui/accessibility.h"
#include "gui/form_look.h"
#include "gui/input/clickable_label.h"
#include "gui/input/field_text.h"
#include "gui/input/irregular_channel_window.h"
#include "gui/input/picture_button.h"
#include "gui/menu_items.h"
#include "gui/option_button.h"
#include "gui/platform/platform.h"
#include "gui/qt_text.h"
#include "gui/run_messages.h"
#include "gui/window_placement.h"
#include "text/code_page.h"

namespace zelk::gui {

namespace {

const QColor kFormGrey(192, 192, 192);
const QColor kLightBlue(155, 200, 240);

constexpr int kIndent = 18;  // channel and barrel fields under the option they belong to

QColor fieldColour(form::FieldColour colour) {
  switch (colour) {
    case form::FieldColour::Grey:
      return kFormGrey;
    case form::FieldColour::ButtonFace:
      return buttonFaceColour();
    case form::FieldColour::LightBlue:
      return kLightBlue;
    case form::FieldColour::White:
      // White leaves the switch and shares the return below it.
      break;
  }
  return Qt::white;
}

void setBackground(QWidget& widget, const QColor& colour) {
  // refresh() runs at each keystroke, and setting a palette makes a widget update itself, so it is
  // set only when the colour changes.
  if (widget.palette().color(QPalette::Active, QPalette::Base) == colour) return;
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Base, colour);
  widget.setPalette(palette);
}

// The key code the number filter judges: the character typed, Enter 13, Backspace 8, a
// control letter its control code; 0 for a key that types nothing (arrows, Tab, Delete, and
// select-all, Ctrl+A, which selects the whole text as in any text field), which the field
// handles as usual.
int classicKeyCode(const QKeyEvent& event) {
  if (event.matches(QKeySequence::SelectAll)) return 0;
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return form::kEnterKey;
    case Qt::Key_Backspace:
      return form::kBackspaceKey;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return 0;
    default:
      break;
  }
  if (event.modifiers() & Qt::ControlModifier) {
    const int key = event.key();
    // Ctrl+C gives 3 and Ctrl+V gives 22; Ctrl with a key that is no letter gives 0 and is left to
    // the field.
    return key >= Qt::Key_A && key <= Qt::Key_Z ? key - Qt::Key_A + 1 : 0;
  }
  const QString text = event.text();
  // The number pad's decimal key types the layout's separator (".", ",", "٫"): it counts as a
  // comma, which a number field takes for the point.
  if ((event.modifiers() & Qt::KeypadModifier) && text.size() == 1 && !text.at(0).isDigit() &&
      !QStringLiteral("+-*/=").contains(text.at(0))) {
    return ',';
  }
  // Only the first UTF-16 unit of the key's text is judged.
  return text.isEmpty() ? 0 : static_cast<int>(text.at(0).unicode());
}

QString labelName(const std::string& control, const char* suffix = "") {
  // txtSpan -> lblSpan, cboBoxinlet -> lblBoxinlet
  return QStringLiteral("lbl") + QString::fromStdString(control.substr(3)) +
         QString::fromLatin1(suffix);
}

QGroupBox* makeGroup(const char* objectName, const char* title) {
  auto* group = new QGroupBox(QString::fromLatin1(title));
  group->setObjectName(QString::fromLatin1(objectName));
  return group;
}

// The first project file among dropped files.
std::optional<QString> droppedProject(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  for (const QUrl& url : data->urls()) {
    const QString path = url.toLocalFile();
    // A web address ending in ".zlk" is passed over, because only local files count; "A.ZLK" is
    // taken as well.
    if (url.isLocalFile() && path.endsWith(QStringLiteral(".zlk"), Qt::CaseInsensitive)) {
      return path;
    }
  }
  return std::nullopt;
}

}  // namespace

InputWindow::InputWindow(form::Session& session, Platform& platform, QWidget* parent)
    : QMainWindow(parent),
      m_session(session),
      m_form(session.input),
      m_platform(platform),
      m_files(platform, session),
      m_hy8(platform, session) {
  setObjectName(QStringLiteral("frmStart"));
  // Shows the new data as soon as m_files has replaced it, before the menu command itself returns
  // and refreshes again.
  m_files.projectReplaced = [this] { refresh(); };
  setAcceptDrops(true);
  applyFormLook(*this);

  // The menus come before the first refresh(), which sets the check marks of the unit items
  // without testing that they exist.
  buildMenus();
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(buildProjectGroup());

  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(buildDischargeGroup());
  left->addWidget(buildTailwaterGroup());
  left->addStretch();
  auto* middle = new QVBoxLayout;
  middle->addWidget(buildCulvertGroup());
  middle->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(buildProfileGroup());
  right->addStretch();
  right->addWidget(buildAnalysisButtons());
  columns->addLayout(left);
  columns->addLayout(middle);
  columns->addLayout(right);
  layout->addLayout(columns);
  setCentralWidget(scrollingArea(central));

  // By now the widgets must be built, since applyState() uses them unchecked. This call also fills
  // the lists, whose widths are measured next.
  refresh();
  // Lists keep the width of their longest entries, so that refilling them never resizes
  // the window.
  for (auto& [name, list] : m_lists) list.combo->setFixedWidth(list.combo->sizeHint().width());
  // Comes after setCentralWidget(), because findChild() finds only widgets that already belong to
  // this window.
  setKeyboardOrder();
  keepNaturalSize(*this);
}

InputWindow::~InputWindow() = default;

// --- building the window ----------------------------------------------------------------

void InputWindow::buildMenus() {
  const auto add = [this](QMenu* menu, const char* name, const char* text, auto slot) {
    return addMenuItem(this, menu, name, text, slot);
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  m_fileMenu = file;
  add(file, "mnuNew", "&New", &InputWindow::newProject);
  add(file, "mnuOpen", "&Open...", &InputWindow::openProject);
  add(file, "mnuSave", "&Save", &InputWindow::saveProject);
  add(file, "mnuSaveAs", "Save &As...", &InputWindow::saveProjectAs);
  // Recent files are inserted between this separator and m_recentEnd. It stays hidden while there
  // are none, so that two separators do not stand side by side.
  m_recentSeparator = file->addSeparator();
  m_recentSeparator->setVisible(false);
  m_recentEnd = file->addSeparator();
  // Rebuilt at each opening of the menu, so that saves and opens made since then are listed.
  connect(file, &QMenu::aboutToShow, this, &InputWindow::rebuildRecentFiles);
  add(file, "mnuPrintPreview", "Print P&review", &InputWindow::printPreview);
  add(file, "mnuPrint", "&Print", &InputWindow::printReport);
  file->addSeparator();
  add(file, "mnuExit", "&Exit", &InputWindow::exitProgram);

  QMenu* unit = menuBar()->addMenu(QStringLiteral("&Unit"));
  unit->setObjectName(QStringLiteral("mnuUnit"));
  // The items come back as a pair, English first; applyState() checks the one in use.
  std::tie(m_english, m_metric) =
      addUnitItems(this, unit, &InputWindow::chooseEnglish, &InputWindow::chooseMetric);

  QMenu* size = menuBar()->addMenu(QStringLiteral("&Size"));
  size->setObjectName(QStringLiteral("mnuSize"));
  add(size, "mnuSizeCulvert", "Size the &Culvert...", &InputWindow::sizingRequested);

  // Help and About are menu titles that act themselves.
  QAction* help = menuBar()->addAction(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  connect(help, &QAction::triggered, this, &InputWindow::helpRequested);
  QAction* about = menuBar()->addAction(QStringLiteral("&About"));
  about->setObjectName(QStringLiteral("mnuAbout"));
  connect(about, &QAction::triggered, this, &InputWindow::aboutRequested);

  QMenu* hy8 = menuBar()->addMenu(QStringLiteral("HY-&8"));
  hy8->setObjectName(QStringLiteral("mnuHY8"));
  add(hy8, "mnuEnterPath", "Enter Path", &InputWindow::enterHy8Path);
}

void InputWindow::rebuildRecentFiles() {
  // Deleting an action also takes it out of the menu.
  for (QAction* action : m_recentActions) delete action;
  m_recentActions.clear();
  int number = 0;
  for (const std::string& path : m_files.recentFiles()) {
    ++number;
    QString shown = fromPath(path);
    // A single "&" in a menu text marks the access key, so one in a path is doubled to be shown:
    // "R&D.zlk" becomes "R&&D.zlk". This comes before the entry's own "&1" is added.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The path goes in last, so a "%1" or "%2" inside it is not taken for a place to fill.
    auto* action = new QAction(QStringLiteral("&%1 %2").arg(number).arg(shown), m_fileMenu);
    action->setObjectName(QStringLiteral("mnuRecent%1").arg(number));
    // Captures a copy of the path, because the list it is read from is gone once this method
    // returns.
    connect(action, &QAction::triggered, this, [this, path] { openProjectFile(path); });
    m_fileMenu->insertAction(m_recentEnd, action);
    m_recentActions.push_back(action);
  }
  m_recentSeparator->setVisible(number > 0);
}

namespace {

// Refuses an edit of a text field (typed, pasted or from an input method) that would put a
// character into it that a project file cannot hold, and tells the window once the edit is
// over.
class ProjectTextValidator : public QValidator {
 public:
  ProjectTextValidator(QObject* parent, std::function<void(const QString&)> refused)
      : QValidator(parent), m_refused(std::move(refused)) {}

  // Decides only between acceptable and invalid. The line edit undoes an edit judged invalid, so
  // the field keeps its former text.
  State validate(QString& input, int&) const override {
    const QByteArray utf8 = input.toUtf8();
    if (!text::firstCharacterBeyondProjectText({utf8.constData(), std::size_t(utf8.size())})) {
      return Acceptable;
    }
    // An edit may be validated more than once before the timer fires; the flag keeps that to one
    // message.
    if (!m_isTelling) {
      m_isTelling = true;
      // The message waits for the event loop, since a message box opened here would run in the
      // middle of the edit. With the validator as context, the call is dropped if the field is
      // destroyed first.
      QTimer::singleShot(0, this, [this, input] {
        // Cleared before the callback, so that a further refused edit gets a message of its own.
        m_isTelling = false;
        m_refused(input);
      });
    }
    return Invalid;
  }

 private:
  std::function<void(const QString&)> m_refused;
  // Set while a message waits for its timer; mutable because validate() is const.
  mutable bool m_isTelling = false;
};

}  // namespace

QLineEdit* InputWindow::makeField(const std::string& name, int width) {
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromStdString(name));
  // A dropped text would pass by the keystroke filter; a dropped file goes to the window.
  edit->setAcceptDrops(false);
  edit->setAlignment(Qt::AlignRight);
  edit->setMaxLength(static_cast<int>(form::InputForm::kMaxTextLength));
  edit->setFixedWidth(width);
  // Routes the field's events through eventFilter(), where its key, focus and paste rules are
  // applied.
  edit->installEventFilter(this);
  // Number fields need no validator: their keys and pastes are judged one at a time in
  // keyPressed() and pasteIntoNumberField().
  if (!form::InputForm::isNumberField(name)) {
    edit->setValidator(new ProjectTextValidator(edit, [this, name](const QString& refused) {
      const QByteArray utf8 = refused.toUtf8();
      if (const auto message = form::refusedTextInput(name, utf8.toStdString())) {
        m_platform.showMessage({*message, kDefaultTitle, MessageButtons::Ok, MessageIcon::Warning});
      }
    }));
  }
  // textEdited does not fire for setText(), so the texts refresh() writes do not come back here as
  // edits. It does fire for insert(), which is how pasted text and a converted decimal point reach
  // the form.
  connect(edit, &QLineEdit::textEdited, this,
          [this, name](const QString& text) { fieldEdited(name, text); });
  // Creates the entry for this name. Callers add the caption and unit afterwards, and applyState()
  // relies on the edit pointer being set.
  m_fields[name].edit = edit;
  return edit;
}

void InputWindow::addFieldRow(QGridLayout& grid, int row, const std::string& name, int indent) {
  // The field is made first, because the caption needs it as its buddy.
  QLineEdit* edit = placeField(grid, row, name);
  auto* caption = new QLabel(fromProgramText(form::InputForm::caption(name)));
  caption->setObjectName(labelName(name));
  caption->setIndent(indent);
  // The buddy ties the caption to its field, for assistive technology and for an access key.
  caption->setBuddy(edit);
  grid.addWidget(caption, row, 0);
  m_fields[name].caption = caption;
}

QLineEdit* InputWindow::placeField(QGridLayout& grid, int row, const std::string& name) {
  // Room for a sample of eight digits, a point and three decimals, plus 12 pixels for the frame
  // and margins.
  const int numberWidth = fontMetrics().horizontalAdvance(QStringLiteral("00000000.000")) + 12;
  QLineEdit* edit = makeField(name, numberWidth);
  grid.addWidget(edit, row, 1, Qt::AlignLeft);
  // Only a field with a unit gets this label; for the others the pointer stays null and
  // applyState() skips it. The text is filled in there too, so that it follows the unit system.
  if (!m_form.unitLabel(name).empty()) {
    auto* unit = new QLabel;
    unit->setObjectName(labelName(name, "Unit"));
    // A sample text sets a least width, so that a shorter unit does not narrow the column.
    unit->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("__H:1V")) + 4);
    grid.addWidget(unit, row, 2);
    m_fields[name].unit = unit;
  }
  return edit;
}

QComboBox* InputWindow::makeList(const std::string& name) {
  auto* combo = new QComboBox;
  combo->setObjectName(QString::fromStdString(name));
  combo->setEditable(false);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  nameWithCurrentEntry(*combo, fromProgramText(m_form.accessibleName(name)));
  combo->installEventFilter(this);
  // activated fires only for a choice by the user, not for setCurrentIndex(), so refresh() does
  // not set off the list's rule.
  connect(combo, &QComboBox::activated, this, [this, name](int index) { listChosen(name, index); });
  m_lists[name].combo = combo;
  return combo;
}

QWidget* InputWindow::makeOption(const std::string& name, const QString& caption,
                                 std::function<void(form::OptionClick)> choose) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  // The form keeps the three tailwater options as one group, wherever they stand.
  auto* button = new OptionButton;
  button->setObjectName(QString::fromStdString(name));
  button->setAccessibleName(caption);
  auto* label = new ClickableLabel(caption);
  label->setObjectName(labelName(name));
  label->setAccessibleName(caption);
  layout->addWidget(button);
  layout->addWidget(label);
  layout->addStretch();
  // The button does not decide what is checked: the click goes to the form, and refresh() then
  // sets the option buttons from the form's answer.
  connect(button, &OptionButton::clicked, this, [this, choose] {
    choose(form::OptionClick::Button);
    refresh();
  });
  connect(label, &ClickableLabel::clicked, this, [this, choose] {
    // The form is told that the caption was clicked, since its rule may differ from that of the
    // button.
    choose(form::OptionClick::Label);
    refresh();
  });
  // applyState() looks the options up with at(), which throws for a name that was never entered
  // here.
  m_options[name] = {button, label};
  return row;
}

QWidget* InputWindow::buildProjectGroup() {
  QGroupBox* group = makeGroup("fraProject", "Project Data");
  auto* layout = new QHBoxLayout(group);
  const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
  // Widths are counted in digits of the window's font, so the fields grow with a larger font.
  const std::pair<const char*, int> fields[] = {
      {"txtProject", 40 * charWidth}, {"txtStation", 28 * charWidth}, {"txtDate", 12 * charWidth}};
  for (const auto& [name, width] : fields) {
    QLineEdit* edit = makeField(name, width);
    auto* caption = new QLabel(fromProgramText(form::InputForm::caption(name)));
    caption->setObjectName(labelName(name));
    caption->setBuddy(edit);
    layout->addWidget(caption);
    layout->addWidget(edit);
    layout->addSpacing(12);
    m_fields[name].caption = caption;
  }
  layout->addStretch();
  return group;
}

QWidget* InputWindow::buildDischargeGroup() {
  QGroupBox* group = makeGroup("fraDischarge", "Discharge Data");
  auto* grid = new QGridLayout(group);
  int row = 0;
  for (const char* name : {"txtMinDischarge", "txtDesDischarge", "txtMaxDischarge", "txtBarrels"}) {
    addFieldRow(*grid, row++, name);
  }
  grid->setColumnStretch(0, 1);
  return group;
}

QWidget* InputWindow::buildTailwaterGroup() {
  QGroupBox* group = makeGroup("fraTailwater", "Tailwater Data");
  auto* grid = new QGridLayout(group);

  // The tailwater elevation stands right of its option, which is its caption.
  grid->addWidget(
      makeOption("optTWconstant", QStringLiteral("Constant Elevation"),
                 [this](form::OptionClick how) { m_form.chooseConstantTailwater(how); }),
      0, 0);
  // Placed without a caption of its own, so the caption pointer stays null and is skipped when the
  // state is shown.
  placeField(*grid, 0, "txtTWelev");

  grid->addWidget(
      makeOption("optTWdown", QStringLiteral("Downstream Channel"),
                 [this](form::OptionClick how) { m_form.chooseDownstreamChannel(how); }),
      1, 0, 1, 3);
  auto* shapeCaption = new QLabel(fromProgramText(form::InputForm::caption("cboTWshape")));
  shapeCaption->setObjectName(labelName("cboTWshape"));
  shapeCaption->setIndent(kIndent);
  QComboBox* shapes = makeList("cboTWshape");
  shapeCaption->setBuddy(shapes);
  // makeList() has already made the entry; with the caption added, applyState() greys it as the
  // form's state says.
  m_lists["cboTWshape"].caption = shapeCaption;
  grid->addWidget(shapeCaption, 2, 0);
  grid->addWidget(shapes, 2, 1, 1, 2, Qt::AlignLeft);
  int row = 3;
  for (const char* name :
       {"txtTWleftside", "txtTWrightside", "txtTWbottom", "txtTWslope", "txtTWrough"}) {
    addFieldRow(*grid, row++, name, kIndent);
  }
  auto* materialRow = new QHBoxLayout;
  materialRow->addSpacing(kIndent);
  // This list has no caption label, so its accessible name alone tells what it is.
  materialRow->addWidget(makeList("cboTWMaterial"));
  materialRow->addStretch();
  grid->addLayout(materialRow, row++, 0, 1, 3);

  auto* edit = new QPushButton(QStringLiteral("Create/Edit Irregular Channel Data"));
  edit->setObjectName(QStringLiteral("cmdIRRedit"));
  edit->setAccessibleName(edit->text());
  connect(edit, &QPushButton::clicked, this, &InputWindow::editIrregularChannel);
  grid->addWidget(edit, row++, 0, 1, 3);
  grid->setColumnStretch(0, 1);

  // The irregular option stands below the frame but belongs to the same group.
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(group);
  auto* irregular =
      makeOption("optTWirregular", QStringLiteral("Irregular Downstream Channel"),
                 [this](form::OptionClick how) { m_form.chooseIrregularChannel(how); });
  irregular->layout()->setContentsMargins(10, 0, 0, 0);
  layout->addWidget(irregular);
  return box;
}

QWidget* InputWindow::buildCulvertGroup() {
  QGroupBox* group = makeGroup("fraCulvert", "Culvert Data");
  auto* grid = new QGridLayout(group);
  grid->addWidget(makeOption("optCircle", QStringLiteral("Circular Pipe"),
                             [this](form::OptionClick how) { m_form.chooseCircularPipe(how); }),
                  0, 0, 1, 3);
  addFieldRow(*grid, 1, "txtDiameter", kIndent);
  auto* materialCaption = new QLabel(fromProgramText(form::InputForm::caption("cboPipematerial")));
  materialCaption->setObjectName(labelName("cboPipematerial"));
  materialCaption->setIndent(kIndent);
  QComboBox* materials = makeList("cboPipematerial");
  materialCaption->setBuddy(materials);
  m_lists["cboPipematerial"].caption = materialCaption;
  grid->addWidget(materialCaption, 2, 0);
  grid->addWidget(materials, 2, 1, 1, 2, Qt::AlignLeft);

  grid->addWidget(makeOption("optBox", QStringLiteral("Concrete Box"),
                             [this](form::OptionClick how) { m_form.chooseConcreteBox(how); }),
                  3, 0, 1, 3);
  addFieldRow(*grid, 4, "txtSpan", kIndent);
  addFieldRow(*grid, 5, "txtRise", kIndent);

  // The inlet list serves both shapes; its entries are too long to stand beside a caption.
  auto* inletCaption = new QLabel(fromProgramText(form::InputForm::caption("cboBoxinlet")));
  inletCaption->setObjectName(labelName("cboBoxinlet"));
  QComboBox* inlets = makeList("cboBoxinlet");
  inletCaption->setBuddy(inlets);
  m_lists["cboBoxinlet"].caption = inletCaption;
  // Caption and list each take a row across the three columns, so a long entry does not widen the
  // number column.
  grid->addWidget(inletCaption, 6, 0, 1, 3);
  grid->addWidget(inlets, 7, 0, 1, 3, Qt::AlignLeft);
  addFieldRow(*grid, 8, "txtBoxrough");
  addFieldRow(*grid, 9, "txtNOut");
  grid->setColumnStretch(0, 1);
  return group;
}

QWidget* InputWindow::buildProfileGroup() {
  QGroupBox* group = makeGroup("fraProfile", "Culvert Profile Data");
  auto* grid = new QGridLayout(group);
  grid->addWidget(makeOption("optSingle", QStringLiteral("Single Broken-back"),
                             [this](form::OptionClick how) { m_form.chooseSingleBrokenBack(how); }),
                  0, 0, 1, 3);
  grid->addWidget(makeOption("optDouble", QStringLiteral("Double Broken-back"),
                             [this](form::OptionClick how) { m_form.chooseDoubleBrokenBack(how); }),
                  1, 0, 1, 3);
  int row = 2;
  for (const char* name : {"txtInletsta", "txtInletelev", "txtUppersta", "txtUpperelev",
                           "txtLowersta", "txtLowerelev", "txtOutletsta", "txtOutletelev"}) {
    addFieldRow(*grid, row++, name);
  }
  grid->setColumnStretch(0, 1);
  return group;
}

QWidget* InputWindow::buildAnalysisButtons() {
  auto* box = new QWidget;
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(4, 4, 4, 4);
  const auto add = [&](int row, const char* name, PictureButton::Picture picture,
                       const char* caption, void (InputWindow::*slot)()) {
    auto* button = new PictureButton(picture);
    button->setObjectName(QString::fromLatin1(name));
    const QString text = QString::fromLatin1(caption);
    // The captions end in a blank, which is trimmed from the spoken name and the tooltip.
    button->setAccessibleName(text.trimmed());
    button->setToolTip(text.trimmed());
    connect(button, &PictureButton::clicked, this, slot);
    // Clicking the caption does nothing.
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name));
    label->setWordWrap(true);
    grid->addWidget(label, row, 0);
    grid->addWidget(button, row, 1);
    return button;
  };
  m_rangeButton = add(0, "Image1", PictureButton::Picture::RatingCurve,
                      "Press Button to Analyze Range of Discharges ", &InputWindow::analyseRange);
  m_designButton = add(1, "Image2", PictureButton::Picture::CulvertProfile,
                       "Press Button to Analyze Design Discharge ", &InputWindow::analyseDesign);
  grid->setColumnStretch(0, 1);
  return box;
}

void InputWindow::setKeyboardOrder() {
  // By default the Tab key follows the order in which widgets were created; this table sets it by
  // name instead, and Enter moves on by it too. A new control has to be added here.
  const char* const order[] = {
      "txtProject",      "txtStation",      "txtDate",        "txtMinDischarge", "txtDesDischarge",
      "txtMaxDischarge", "txtBarrels",      "optTWconstant",  "txtTWelev",       "optTWdown",
      "cboTWshape",      "txtTWleftside",   "txtTWrightside", "txtTWbottom",     "txtTWslope",
      "txtTWrough",      "cboTWMaterial",   "cmdIRRedit",     "optTWirregular",  "optCircle",
      "txtDiameter",     "cboPipematerial", "optBox",         "txtSpan",         "txtRise",
      "cboBoxinlet",     "txtBoxrough",     "txtNOut",        "optSingle",       "optDouble",
      "txtInletsta",     "txtInletelev",    "txtUppersta",    "txtUpperelev",    "txtLowersta",
      "txtLowerelev",    "txtOutletsta",    "txtOutletelev",  "Image1",          "Image2"};
  QWidget* previous = nullptr;
  for (const char* name : order) {
    auto* widget = findChild<QWidget*>(QString::fromLatin1(name));
    // A name without a widget is skipped and the chain goes on from the last one found: with B
    // missing, A, B, C links A to C.
    if (previous != nullptr && widget != nullptr) setTabOrder(previous, widget);
    if (widget != nullptr) previous = widget;
  }
}

// --- showing the form's state -----------------------------------------------------------

void InputWindow::refresh() {
  // A widget disabled here may pass its focus on, and the form then changes again.
  if (m_refreshing) {
    // A call made during a pass only leaves this mark, so that applyState() is never entered twice
    // at once.
    m_refreshAgain = true;
    return;
  }
  m_refreshing = true;
  do {
    // Cleared before the pass, so that a request arriving during it is kept. Another full pass
    // then follows, because widgets set early in the last one may show outdated state; the loop
    // ends after a pass without a request.
    m_refreshAgain = false;
    applyState();
  } while (m_refreshAgain);
  m_refreshing = false;
}

void InputWindow::applyState() {
  for (auto& [name, widgets] : m_fields) {
    const form::FieldState& state = m_form.field(name);
    const QString text = fromRecordText(state.text);
    // Leaves a field alone when the text is equal, so the cursor stays put while the user types.
    showFieldText(*widgets.edit, text);
    const QString spoken = fromProgramText(m_form.accessibleName(name));
    if (widgets.edit->accessibleName() != spoken) widgets.edit->setAccessibleName(spoken);
    // Disabling the field that has the focus sends it a focus-out event, which can change the form
    // and call refresh() again; m_refreshAgain catches that call.
    widgets.edit->setEnabled(state.enabled);
    setBackground(*widgets.edit, fieldColour(state.colour));
    if (widgets.caption != nullptr) widgets.caption->setEnabled(state.captionEnabled);
    if (widgets.unit != nullptr) {
      widgets.unit->setText(fromProgramText(m_form.unitLabel(name)));
      widgets.unit->setEnabled(state.captionEnabled);
    }
  }
  for (auto& [name, widgets] : m_lists) {
    const form::ListState& state = m_form.list(name);
    QStringList entries;
    for (const std::string& entry : state.entries) entries << fromRecordText(entry);
    QStringList shown;
    for (int i = 0; i < widgets.combo->count(); ++i) shown << widgets.combo->itemText(i);
    // The entries are compared first, so that an unchanged list is not emptied and filled again at
    // each keystroke.
    if (shown != entries) {
      widgets.combo->clear();
      widgets.combo->addItems(entries);
    }
    // Checked after the refill, which moves the selection: clear() leaves -1 and addItems() then
    // selects the first entry.
    if (widgets.combo->currentIndex() != state.selected) {
      widgets.combo->setCurrentIndex(state.selected);
    }
    widgets.combo->setEnabled(state.enabled);
    if (widgets.caption != nullptr) widgets.caption->setEnabled(state.captionEnabled);
  }
  const auto check = [this](const char* name, bool chosen) {
    // setChecked() does not emit clicked, so showing the state does not run an option's rule.
    m_options.at(name).button->setChecked(chosen);
  };
  check("optTWconstant", m_form.tailwater() == form::TailwaterChoice::Constant);
  check("optTWdown", m_form.tailwater() == form::TailwaterChoice::DownstreamChannel);
  check("optTWirregular", m_form.tailwater() == form::TailwaterChoice::IrregularChannel);
  check("optCircle", m_form.barrel() == form::BarrelChoice::CircularPipe);
  check("optBox", m_form.barrel() == form::BarrelChoice::ConcreteBox);
  check("optSingle", m_form.profile() == form::ProfileChoice::SingleBrokenBack);
  check("optDouble", m_form.profile() == form::ProfileChoice::DoubleBrokenBack);

  m_english->setChecked(m_form.unitSystem() == model::UnitSystem::English);
  m_metric->setChecked(m_form.unitSystem() == model::UnitSystem::Metric);

  setWindowTitle(fromPath(m_files.windowTitle()));

  // The window exists only once the irregular channel has been opened for the first time.
  if (m_irregularWindow != nullptr) m_irregularWindow->refresh();
}

// --- user actions -------------------------------------------------------------------------

void InputWindow::fieldEdited(const std::string& name, const QString& text) {
  // The form receives the text in the encoding of its records. Its rules may change other fields
  // as well, which the refresh then shows.
  m_form.setText(name, toRecordText(text));
  refresh();
}

void InputWindow::listChosen(const std::string& name, int index) {
  const std::vector<std::string>& entries = m_form.list(name).entries;
  // Drops an index that does not fit the form's present entries, such as -1.
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  // A copy: a list's rule may fill the lists again.
  const std::string entry = entries[static_cast<std::size_t>(index)];
  m_form.chooseEntry(name, entry);
  refresh();
}

// Returning true keeps the event from the widget; otherwise the widget handles it after the form
// has been told. Lists come through here too, but only their key presses are acted on.
bool InputWindow::eventFilter(QObject* watched, QEvent* event) {
  const std::string name = watched->objectName().toStdString();
  const bool isField = m_fields.contains(name);
  switch (event->type()) {
    case QEvent::KeyPress:
      if (keyPressed(name, *static_cast<QKeyEvent*>(event))) return true;
      break;
    case QEvent::FocusIn:
      if (isField) fieldFocusIn(name, static_cast<QFocusEvent*>(event)->reason());
      break;
    case QEvent::ContextMenu:
      if (isField && form::InputForm::isNumberField(name)) {
        showNumberFieldMenu(name, static_cast<QContextMenuEvent*>(event)->globalPos());
        // Keeps the line edit from opening its standard menu, whose Paste would pass by the number
        // rules.
        return true;
      }
      break;
    case QEvent::MouseButtonRelease:
      // The middle button pastes the selection of another program (X11).
      if (isField && form::InputForm::isNumberField(name) &&
          static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
        // Pastes the mouse selection rather than the clipboard, under the same rules as the other
        // pastes.
        pasteIntoNumberField(name, QApplication::clipboard()->text(QClipboard::Selection));
        return true;
      }
      break;
    case QEvent::FocusOut:
      if (isField) {
        fieldFocusOut(name, static_cast<QFocusEvent*>(event)->reason());
        // Comes after the focus-out rule, which may have changed the text. It also runs on a
        // switch to another window, where fieldFocusOut() returns early.
        showFieldBeginning(*m_fields.at(name).edit);
      }
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

// The line edit's own menu, but for its "Paste", which pastes under the field's rules.
void InputWindow::showNumberFieldMenu(const std::string& name, const QPoint& at) {
  QLineEdit* edit = m_fields.at(name).edit;
  const bool isEditable = edit->isEnabled() && !edit->isReadOnly();
  QMenu menu;
  const auto add = [&](const char* objectName, const QString& text, QKeySequence::StandardKey key,
                       bool enabled, auto act) {
    // Hands the window to Qt as the context of the action's function.
    QAction* action = menu.addAction(text, this, act);
    action->setObjectName(QString::fromLatin1(objectName));
    action->setShortcut(key);
    action->setEnabled(enabled);
  };
  add("edit-undo", QStringLiteral("&Undo"), QKeySequence::Undo,
      isEditable && edit->isUndoAvailable(), [edit] { edit->undo(); });
  add("edit-redo", QStringLiteral("&Redo"), QKeySequence::Redo,
      isEditable && edit->isRedoAvailable(), [edit] { edit->redo(); });
  menu.addSeparator();
  add("edit-cut", QStringLiteral("Cu&t"), QKeySequence::Cut, isEditable && edit->hasSelectedText(),
      [edit] { edit->cut(); });
  add("edit-copy", QStringLiteral("&Copy"), QKeySequence::Copy, edit->hasSelectedText(),
      [edit] { edit->copy(); });
  add("edit-paste", QStringLiteral("&Paste"), QKeySequence::Paste,
      isEditable && !QApplication::clipboard()->text().isEmpty(),
      [this, name] { pasteIntoNumberField(name, QApplication::clipboard()->text()); });
  add("edit-delete", QStringLiteral("Delete"), QKeySequence::UnknownKey,
      isEditable && edit->hasSelectedText(), [edit] { edit->del(); });
  menu.addSeparator();
  add("select-all", QStringLiteral("Select All"), QKeySequence::SelectAll, !edit->text().isEmpty(),
      [edit] { edit->selectAll(); });
  // Returns only when the menu has closed, so the menu and its actions can be local.
  menu.exec(at);
}

void InputWindow::pasteIntoNumberField(const std::string& name, const QString& pasted) {
  QLineEdit* edit = m_fields.at(name).edit;
  // A middle click can also reach a field that takes no edits, so this is tested here and not only
  // in the menu.
  if (!edit->isEnabled() || edit->isReadOnly()) return;
  QString outside = edit->text();
  // The pasted text replaces the selection, so only the rest is judged with it: "12.5" with "2.5"
  // selected leaves "1", and the selected point no longer counts.
  if (edit->hasSelectedText()) outside.remove(edit->selectionStart(), edit->selectedText().size());
  const std::string text = toRecordText(pasted);
  const form::NumberPaste paste = form::numberFieldPaste(text, toRecordText(outside));
  // A refused paste changes nothing in the field, not even the selection; the message names the
  // field and what was refused.
  if (paste.refused != 0) {
    m_platform.showMessage({form::refusedPasteMessage(name, text, paste), kDefaultTitle,
                            MessageButtons::Ok, MessageIcon::Warning});
    return;
  }
  // Inserts the text the rule returned, which may differ from the pasted one. It replaces the
  // selection and reaches the form through textEdited.
  edit->insert(fromRecordText(paste.text));
}

// Returns true when the key has been dealt with here, and false when the widget should handle it
// itself.
bool InputWindow::keyPressed(const std::string& name, QKeyEvent& event) {
  const form::KeyHandling handling = form::keyHandlingOf(name);
  if (handling == form::KeyHandling::AsTyped) return false;
  // Ctrl+V types a control code, which the filter refuses; another paste key (Shift+Insert)
  // pastes under the field's rules.
  if (handling == form::KeyHandling::NumberField && event.matches(QKeySequence::Paste) &&
      !(event.modifiers() & Qt::ControlModifier)) {
    pasteIntoNumberField(name, QApplication::clipboard()->text());
    return true;
  }
  const int code = classicKeyCode(event);
  // Arrows, Tab, Delete and the like keep their usual effect.
  if (code == 0) return false;
  // Only a number field's rule needs the present text, so m_fields.at() runs for those alone and
  // cannot throw for a name that is no field.
  const form::KeyOutcome outcome =
      handling == form::KeyHandling::NumberField
          ? form::numberFieldKey(code, toRecordText(m_fields.at(name).edit->text()))
          : form::enterMovesOnKey(code);
  switch (outcome) {
    case form::KeyOutcome::Accept:
      return false;
    case form::KeyOutcome::AcceptAsPoint:
      // The key itself is swallowed and a point typed in its place: a comma after "12" gives
      // "12.".
      m_fields.at(name).edit->insert(QStringLiteral("."));
      return true;
    case form::KeyOutcome::DropSilently:
      return true;
    case form::KeyOutcome::DropWithBeep:
      m_platform.beep();
      return true;
    case form::KeyOutcome::MoveToNextField:
      // Follows the order set in setKeyboardOrder() and passes over disabled controls.
      focusNextChild();
      return true;
  }
  return false;
}

void InputWindow::fieldFocusIn(const std::string& name, Qt::FocusReason reason) {
  // Coming back from another window gives the focus back to the field that had it.
  const bool windowSwitch = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
  // The form never heard that this field was left, because fieldFocusOut() ignores window
  // switches, so its arrival is not reported again. The selection and cursor stay as they were.
  if (windowSwitch && m_focusField == name) return;
  // Makes up for a leaving that was held back by a window switch: if the user leaves from txtSpan
  // and the focus comes back in txtRise, the form first gets focusOut for txtSpan and then focusIn
  // for txtRise.
  if (!m_focusField.empty() && m_focusField != name) m_form.focusOut(m_focusField);
  m_focusField = name;
  m_form.focusIn(name);
  // A mouse click places the cursor after the focus arrives, so select again after it.
  QLineEdit* edit = m_fields.at(name).edit;
  edit->selectAll();
  QTimer::singleShot(0, edit, [edit] {
    // The focus may have moved on before the timer fires, and a field already left should not show
    // a selection.
    if (edit->hasFocus()) edit->selectAll();
  });
  refresh();
}

void InputWindow::fieldFocusOut(const std::string& name, Qt::FocusReason reason) {
  // Looking at another window or opening a menu is not leaving the field, so its leaving rule
  // waits.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  if (m_focusField != name) return;
  // Cleared before the form and the refresh run, so that a focus event they cause does not report
  // the same leaving twice.
  m_focusField.clear();
  m_form.focusOut(name);
  refresh();
}

void InputWindow::newProject() {
  m_files.newProject();
  // Refreshes even after a cancelled command, since the questions on the way may have stored
  // channel edits.
  refresh();
}

void InputWindow::openProject() {
  m_files.open();
  refresh();
}

void InputWindow::openProjectFile(const std::string& path) {
  m_files.openPath(path);
  // The recent-files entries and dropped files come through here.
  refresh();
}

void InputWindow::saveProject() {
  m_files.save();
  // A first save gives the project a name, which the refresh puts in the title.
  refresh();
}

void InputWindow::saveProjectAs() {
  m_files.saveAs();
  refresh();
}

void InputWindow::printPreview() { emit printPreviewRequested(); }

void InputWindow::printReport() { emit printRequested(); }

void InputWindow::exitProgram() {
  if (!m_files.confirmExit()) {
    refresh();
    return;
  }
  // close() leads to closeEvent(), which would ask the save question a second time without this
  // mark.
  m_exitConfirmed = true;
  close();
}

void InputWindow::closeEvent(QCloseEvent* event) {
  const bool mayClose = m_exitConfirmed || m_files.confirmExit();
  // Holds for one closing only, so that a later one asks again.
  m_exitConfirmed = false;
  if (!mayClose) {
    // Keeps the window open; the refresh shows what the questions may have changed.
    event->ignore();
    refresh();
    return;
  }
  QMainWindow::closeEvent(event);
  // Sent only once the closing is certain. Closing the last window does not end the program by
  // itself, so its end depends on this signal.
  emit closed();
}

void InputWindow::dragEnterEvent(QDragEnterEvent* event) {
  // A drag without a project file is not accepted, and Qt then sends no drop for it.
  if (droppedProject(event->mimeData())) event->acceptProposedAction();
}

void InputWindow::dropEvent(QDropEvent* event) {
  const std::optional<QString> path = droppedProject(event->mimeData());
  if (!path) return;
  event->acceptProposedAction();
  // Open once the drop has ended: the save question must not show while the drag lasts.
  QTimer::singleShot(0, this, [this, file = toPath(*path)] { openProjectFile(file); });
}

void InputWindow::chooseEnglish() {
  m_form.chooseEnglish();
  // The session keeps a unit system of its own beside the form's, so the two have to be changed
  // together.
  m_session.unitSystem = m_form.unitSystem();
  refresh();
}

void InputWindow::chooseMetric() {
  m_form.chooseMetric();
  // Taken back from the form rather than set directly, so the session follows what the form has
  // settled on.
  m_session.unitSystem = m_form.unitSystem();
  refresh();
}

void InputWindow::enterHy8Path() { m_hy8.enterPath(); }

void InputWindow::analyseRange() { runAnalysis(false); }

void InputWindow::analyseDesign() { runAnalysis(true); }

void InputWindow::runAnalysis(bool design) {
  form::RunOutcome outcome;
  {
    // Stays empty until the session calls showBusyPointer, so a run that stops before that call
    // never makes one. The enclosing block destroys it before messages are shown.
    std::optional<BusyPointer> busy;
    const auto showBusyPointer = [&] { busy.emplace(m_platform); };
    outcome = design ? m_session.runDesign(showBusyPointer) : m_session.runRange(showBusyPointer);
  }
  showRunMessages(m_platform, outcome.messages);
  // An empty name, or one that is no field, is not found, and the focus stays where it is.
  if (const auto field = m_fields.find(outcome.focusField); field != m_fields.end()) {
    // This reason does not count as a window switch, so fieldFocusIn() tells the form and selects
    // the text to be corrected.
    field->second.edit->setFocus(Qt::OtherFocusReason);
  }
  refresh();
  // A run that did not complete has shown its messages and sends no signal, so no listener takes
  // it for a result.
  if (!outcome.completed) return;
  if (design) {
    emit designAnalysed();
  } else {
    emit rangeAnalysed();
  }
  // Comes after the signal: slots connected directly have already run, so the warning appears
  // after what they show.
  if (const auto warning = form::warningMessage(outcome)) showRunMessages(m_platform, {*warning});
}

void InputWindow::editIrregularChannel() {
  m_form.openIrregularChannelForm();
  // Made at the first use and kept for later ones. As a child of this window it is deleted along
  // with it.
  if (m_irregularWindow == nullptr) {
    m_irregularWindow = new IrregularChannelWindow(m_form, m_platform, this);
  }
  // Brings the channel window up to date through applyState() before it is shown.
  refresh();
  openCentred(*m_irregularWindow);
}

}  // namespace zelk::gui
