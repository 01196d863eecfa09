/*
 * Builds the window for editing an irregular channel and keeps it in step with a model held by the
 * input form. Typed text goes straight to the model; choosing an option or leaving the coordinate
 * count changes the model and then calls refresh(), which copies texts, visibility and the chosen
 * option back into the widgets. Fields are found by name in m_fields and the same names address
 * the model, so both sides must agree on the spelling. The window object can outlive an open
 * model, so the edit, count and focus handlers ask hasIrregularChannelForm() before using it.
 */
#include "gui/input/irregular_channel_window.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "form/input/input_form.h"
#include "gui/input/field_text.h"
#include "gui/option_button.h"
#include "gui/platform/platform.h"
#include "gui/qt_text.h"
#include "gui/window_placement.h"

namespace zelk::gui {

namespace {

// Keeps the grid cell of a hidden widget reserved, so that the other rows and columns do not move
// when a field appears or disappears. sizePolicy() returns a copy, which is why the changed policy
// has to be set again.
void keepPlaceWhenHidden(QWidget& widget) {
  QSizePolicy policy = widget.sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget.setSizePolicy(policy);
}

QLabel* heading(const QString& text) {
  auto* label = new QLabel(text);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

// Creates every field before the closing refresh(), which looks fields up with at() and would
// throw for a missing name. Widgets are made without a parent and get one when their layout is
// installed, so the maps and arrays hold plain pointers that own nothing.
IrregularChannelWindow::IrregularChannelWindow(form::InputForm& form, Platform& platform,
                                               QWidget* parent)
    : QWidget(parent, Qt::Window), m_form(form), m_platform(platform) {
  setObjectName(QStringLiteral("frmIrregularTW"));
  setWindowTitle(QStringLiteral("Irregular TW Rating Curve"));

  auto* settings = new QVBoxLayout;
  auto* channel = new QGridLayout;
  const auto captioned = [&](int row, const char* name, const char* caption) {
    auto* label = new QLabel(QString::fromLatin1(caption));
    label->setWordWrap(true);
    QLineEdit* edit = makeField(name);
    label->setBuddy(edit);
    m_linkedCaptions[name] = label;
    channel->addWidget(label, row, 0);
    channel->addWidget(edit, row, 1, Qt::AlignTop);
  };
  captioned(0, "txtSlope", "Slope of Channel (ft)/(ft)");
  captioned(1, "txtNIRC", "Number of Cross-section Coordinates (Max = 15, Min = 3)");
  channel->setColumnStretch(0, 1);
  settings->addLayout(channel);

  auto* check = new QPushButton(QStringLiteral("Click Here to Enter Cross Section Data"));
  check->setObjectName(QStringLiteral("Command1"));
  check->setAccessibleName(check->text());
  connect(check, &QPushButton::clicked, this, &IrregularChannelWindow::checkCoordinateCount);
  settings->addWidget(check);

  auto* frame = new QGroupBox(QStringLiteral("Subchannel Option (4 possible)"));
  frame->setObjectName(QStringLiteral("fraSubchannel"));
  auto* options = new QVBoxLayout(frame);
  const char* const optionCaptions[] = {"Left floodplain and main channel ",
                                        "LT and RT floodplains and main channel",
                                        "Right floodplain and main channel", "Single main channel"};
  // Options are numbered from 1 in the model and in the object names but from 0 in the arrays:
  // option 4 is "Option4", kept in m_options[3].
  for (int option = 1; option <= 4; ++option) {
    auto* button = new OptionButton(QString::fromLatin1(optionCaptions[option - 1]));
    button->setObjectName(QStringLiteral("Option%1").arg(option));
    button->setAccessibleName(button->text().trimmed());
    // The option number is captured by value because the loop variable is gone by the time of a
    // click. The button does not check itself, so without refresh() the click would leave no mark.
    connect(button, &OptionButton::clicked, this, [this, option] {
      m_form.irregularChannelForm().chooseOption(option);
      refresh();
    });
    options->addWidget(button);
    m_options[static_cast<std::size_t>(option - 1)] = button;
  }
  settings->addWidget(frame);

  // The boundary numbers and roughness values, each shown or hidden with its caption.
  const auto optional = [&](QGridLayout& grid, int row, int column, const char* name,
                            const char* caption) {
    auto* label = new QLabel(QString::fromLatin1(caption));
    // Skipping three characters drops the "txt" prefix, so "txtLLP" gives the label "lblLLP". A
    // name passed here must therefore begin with a prefix of that length.
    label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name + 3));
    QLineEdit* edit = makeField(name);
    label->setBuddy(edit);
    m_linkedCaptions[name] = label;
    keepPlaceWhenHidden(*label);
    keepPlaceWhenHidden(*edit);
    // A caption and its field take two grid rows, the field directly below the caption.
    grid.addWidget(label, row, column);
    grid.addWidget(edit, row + 1, column);
    m_captions[name] = label;
  };
  settings->addWidget(heading(QStringLiteral("Coordinate number of channel boundaries")));
  auto* boundaries = new QGridLayout;
  optional(*boundaries, 0, 0, "txtLLP", "Left overbank");
  optional(*boundaries, 0, 1, "txtRP", "Right overbank");
  // The empty column after the fields takes the spare width and keeps them together at the left.
  boundaries->setColumnStretch(2, 1);
  settings->addLayout(boundaries);
  settings->addWidget(heading(QStringLiteral(" Manning's n value")));
  auto* roughness = new QGridLayout;
  optional(*roughness, 0, 0, "txtNleft", "Left overbank");
  optional(*roughness, 0, 1, "txtNmain", "Main channel");
  optional(*roughness, 0, 2, "txtNright", "Right overbank");
  roughness->setColumnStretch(3, 1);
  settings->addLayout(roughness);

  // The option as text is never shown; "&Save and Exit" writes it.
  QLineEdit* optionText = makeField("txtCOPT");
  // This field goes into no layout, so nothing else would give it a parent. Without one it would
  // be a window of its own and would not be deleted with this one.
  optionText->setParent(this);
  optionText->hide();

  settings->addStretch();
  auto* save = new QPushButton(QStringLiteral("&Save and Exit"));
  save->setObjectName(QStringLiteral("cmdExit"));
  save->setAccessibleName(QStringLiteral("Save and Exit"));
  connect(save, &QPushButton::clicked, this, &IrregularChannelWindow::saveAndExit);
  settings->addWidget(save, 0, Qt::AlignRight);

  auto* rows = new QGridLayout;
  rows->addWidget(heading(QStringLiteral("Coordinate number")), 0, 0);
  // The two column headings start empty; refresh() takes their texts from the model.
  m_stationHeading = heading(QString());
  m_stationHeading->setObjectName(QStringLiteral("lblStationHeading"));
  m_elevationHeading = heading(QString());
  m_elevationHeading->setObjectName(QStringLiteral("lblElevationHeading"));
  rows->addWidget(m_stationHeading, 0, 1);
  rows->addWidget(m_elevationHeading, 0, 2);
  // Grid row 0 holds the headings, so coordinate n stands in grid row n while its number label is
  // at index n - 1. All kRows rows are created once and later only shown or hidden.
  for (int row = 1; row <= form::IrregularChannelForm::kRows; ++row) {
    auto* number = new QLabel(QString::number(row));
    number->setObjectName(QStringLiteral("lblCoord%1").arg(row));
    number->setAlignment(Qt::AlignCenter);
    keepPlaceWhenHidden(*number);
    m_rowNumbers[static_cast<std::size_t>(row - 1)] = number;
    rows->addWidget(number, row, 0);
    QLineEdit* station = makeField("txtSTA" + std::to_string(row));
    QLineEdit* elevation = makeField("txtELEV" + std::to_string(row));
    keepPlaceWhenHidden(*station);
    keepPlaceWhenHidden(*elevation);
    rows->addWidget(station, row, 1);
    rows->addWidget(elevation, row, 2);
  }
  rows->setRowStretch(form::IrregularChannelForm::kRows + 1, 1);

  auto* content = new QWidget;
  auto* layout = new QHBoxLayout(content);
  layout->addLayout(settings, 1);
  layout->addSpacing(12);
  layout->addLayout(rows);
  auto* window = new QVBoxLayout(this);
  window->setContentsMargins(0, 0, 0, 0);
  window->addWidget(scrollingArea(content));
  keepNaturalSize(*this);

  // setTabOrder() links widgets of the same window, so this comes after the layouts have given
  // them their parents. The loop links neighbours: slope to count, then count to button.
  QWidget* order[] = {m_fields.at("txtSlope"), m_fields.at("txtNIRC"), check};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  refresh();
  focusFirstField();
}

// The focus reason is neither Tab nor Backtab, so eventFilter() does not schedule its second
// selection of the text here.
void IrregularChannelWindow::focusFirstField() {
  m_fields.at("txtSlope")->setFocus(Qt::OtherFocusReason);
}

// Registers the field under its name, which is at once the object name, the key in m_fields and
// the key for the model's text. Names must be unique: a second field of the same name would
// replace the first in the map, and refresh() would no longer reach the first. The caller has to
// place the field in a layout or give it a parent.
QLineEdit* IrregularChannelWindow::makeField(const std::string& name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromStdString(name));
  edit->setAlignment(Qt::AlignRight);
  edit->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000.0000")) + 12);
  edit->installEventFilter(this);
  // textEdited comes from the user's editing and not from setText(), so texts shown by refresh()
  // are not written back as edits. The name is copied into the handler because callers pass
  // temporaries such as "txtSTA" + "1".
  connect(edit, &QLineEdit::textEdited, this, [this, name](const QString& text) {
    if (!m_form.hasIrregularChannelForm()) return;
    m_form.irregularChannelForm().setText(name, toRecordText(text));
  });
  m_fields[name] = edit;
  return edit;
}

// Copies in one direction, from the model to the widgets, and can be called at any time after
// construction. With no open model it only hides the window, leaving the widgets as they were.
void IrregularChannelWindow::refresh() {
  if (!m_form.hasIrregularChannelForm()) {
    if (isVisible()) hide();
    return;
  }
  const form::IrregularChannelForm& channel = m_form.irregularChannelForm();
  for (auto& [name, edit] : m_fields) {
    const QString text = fromRecordText(channel.text(name));
    showFieldText(*edit, text);
    const QString spoken = fromProgramText(channel.accessibleName(name));
    // An unchanged name is not set again, which spares assistive technology needless change
    // notices on each refresh.
    if (edit->accessibleName() != spoken) edit->setAccessibleName(spoken);
    // A screen reader speaks the caption linked to a field in place of the field's name:
    // "Left overbank" stands over two fields.
    if (const auto caption = m_linkedCaptions.find(name);
        caption != m_linkedCaptions.end() && caption->second->accessibleName() != spoken) {
      caption->second->setAccessibleName(spoken);
    }
  }
  for (auto& [name, caption] : m_captions) {
    const bool shown = channel.isShown(name);
    caption->setVisible(shown);
    // Each name in m_captions was also registered by makeField(), so at() finds its field.
    m_fields.at(name)->setVisible(shown);
  }
  for (int row = 1; row <= form::IrregularChannelForm::kRows; ++row) {
    const bool shown = channel.isRowShown(row);
    m_rowNumbers[static_cast<std::size_t>(row - 1)]->setVisible(shown);
    m_fields.at("txtSTA" + std::to_string(row))->setVisible(shown);
    m_fields.at("txtELEV" + std::to_string(row))->setVisible(shown);
  }
  for (int option = 1; option <= 4; ++option) {
    // At most one button ends up checked: with option 2 the second is set and the others cleared.
    // An option outside 1 to 4 clears all of them, which works because these buttons are not
    // auto-exclusive.
    m_options[static_cast<std::size_t>(option - 1)]->setChecked(channel.option() == option);
  }
  m_stationHeading->setText(fromProgramText(channel.stationHeading()));
  m_elevationHeading->setText(fromProgramText(channel.elevationHeading()));
}

// Shows one box after another, in the order the model returns the messages; an empty list shows
// nothing.
void IrregularChannelWindow::checkCoordinateCount() {
  if (!m_form.hasIrregularChannelForm()) return;
  for (const std::string& message : m_form.irregularChannelForm().checkCoordinateCount()) {
    MessageBoxRequest box;
    box.text = message;
    m_platform.showMessage(box);
  }
}

// A returned problem means the save did not go through: the user sees it and the window stays open
// with the model's present state. On success hide() is used instead of close(), since closing
// would run closeEvent() and its discarding path.
void IrregularChannelWindow::saveAndExit() {
  if (const auto problem = m_form.saveAndCloseIrregularChannelForm()) {
    MessageBoxRequest box;
    box.text = *problem;
    box.icon = MessageIcon::Warning;
    m_platform.showMessage(box);
    refresh();
    return;
  }
  hide();
}

void IrregularChannelWindow::closeEvent(QCloseEvent* event) {
  m_form.closeIrregularChannelForm();
  event->accept();
}

// Sees the events of each field made by makeField() before the field does. It hands them on to the
// base class afterwards, so the field still does its own focus handling.
bool IrregularChannelWindow::eventFilter(QObject* watched, QEvent* event) {
  // A field reached with Tab has its text selected; it is selected once more after the focus
  // has been told, so that a screen reader hears the field before its selection.
  if (event->type() == QEvent::FocusIn) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field != nullptr && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
      // A zero delay runs the selection once control returns to the event loop. The field is the
      // timer's context, so the call is dropped if the field is destroyed first, and hasFocus()
      // covers focus that has moved on meanwhile.
      QTimer::singleShot(0, field, [field] {
        if (field->hasFocus()) field->selectAll();
      });
    }
  }
  if (event->type() == QEvent::FocusOut) {
    if (auto* field = qobject_cast<QLineEdit*>(watched)) showFieldBeginning(*field);
  }
  // Leaving the number of coordinates shows the rows up to it.
  if (event->type() == QEvent::FocusOut && watched->objectName() == QLatin1String("txtNIRC") &&
      m_form.hasIrregularChannelForm()) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // Switching to another window or opening a popup such as the context menu also sends FocusOut,
    // but the user has not finished with the field, so the rows stay as they are.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      m_form.irregularChannelForm().leaveCoordinateCount();
      refresh();
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zelk::gui
