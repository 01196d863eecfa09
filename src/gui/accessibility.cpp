/*
 * Gives assistive technology its view of the program's widgets, by way of Qt's accessibility
 * framework. Once installAccessibility has registered accessibleOf, Qt passes it a widget and a
 * class name and gets back an adapter for text fields, read-only text areas, option buttons,
 * pictures and marked combo boxes; for other objects it gets null and uses its own. The adapters
 * read the live widget on each call. What must outlast an adapter, such as a field's kept
 * selection or a combo box's mark, is stored in dynamic properties of the widget.
 * nameWithCurrentEntry sets that mark, so it has to run before Qt first asks for the list's
 * interface.
 */
#include "gui/accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPoint>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextCursor>
#include <QVariant>
#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include "gui/option_button.h"
#include "gui/sharp_picture.h"

namespace zelk::gui {

namespace {

// One attribute run over the whole of a text of `length` characters, which holds every
// offset (an empty text included).
void wholeRun(int length, int* startOffset, int* endOffset) {
  *startOffset = 0;
  *endOffset = length;
}

// Builds the "name:value;" form in which text attributes are handed to Qt. Left is the fallback,
// so an alignment with no horizontal flag, or one that is only vertical, also reads as left.
QString alignmentAttribute(Qt::Alignment alignment) {
  if (alignment & Qt::AlignRight) return QStringLiteral("text-align:right;");
  if (alignment & Qt::AlignHCenter) return QStringLiteral("text-align:center;");
  return QStringLiteral("text-align:left;");
}

// A text field. Edits that come over the bus go through the field's own editing (as a
// paste would), so that the window's form hears of them.
class FieldAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
 public:
  // The property marks the widget as already connected, so a second adapter for the same field
  // does not connect keepSelection twice. The handler captures the field and not this adapter, and
  // the field is also its context object: it goes on working after the adapter is gone and ends
  // with the field.
  explicit FieldAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::EditableText) {
    if (!widget->property(kKeepsSelectionProperty).toBool()) {
      widget->setProperty(kKeepsSelectionProperty, true);
      auto* edit = static_cast<QLineEdit*>(widget);
      QObject::connect(edit, &QLineEdit::selectionChanged, edit, [edit] { keepSelection(*edit); });
    }
  }

  QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }
  // Any other echo mode counts as hidden. The functions that hand out characters test this first,
  // while the length and the cursor position are still reported.
  bool showsText() const { return field()->echoMode() == QLineEdit::Normal; }
  // What the user can edit, assistive technology can edit; nothing else.
  bool isEditable() const { return field()->isEnabled() && !field()->isReadOnly(); }

  // The result travels as void*, so the cast to the exact base must happen here: with several base
  // classes each one sits at its own address inside the object, and returning plain `this` would
  // give callers the wrong one.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  // Only a field that shows its text gives it out as the value; a field with hidden text falls
  // through to the base class, so its characters are not returned here.
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value && showsText()) return field()->text();
    return QAccessibleWidget::text(kind);
  }
  // A new value replaces the whole text through replaceText, which does nothing when the field is
  // disabled or read-only. In an empty field the range is 0 to 0, which replaceText treats as a
  // plain insertion.
  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind != QAccessible::Value) return QAccessibleWidget::setText(kind, text);
    replaceText(0, characterCount(), text);
  }

  // readOnly and editable are always opposites here, and a disabled field reports itself as
  // read-only too.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = !isEditable();
    state.editable = isEditable();
    state.passwordEdit = !showsText();
    state.selectableText = true;
    return state;
  }

  // --- text --------------------------------------------------------------------------
  QString attributes(int, int* startOffset, int* endOffset) const override {
    wholeRun(characterCount(), startOffset, endOffset);
    return alignmentAttribute(field()->alignment());
  }
  int characterCount() const override { return static_cast<int>(field()->text().size()); }
  // The range is half open: offsets 1 to 4 of "Rating" give mid(1, 3), which is "ati". Hidden text
  // and a reversed range give an empty string.
  QString text(int startOffset, int endOffset) const override {
    if (!showsText() || startOffset > endOffset) return {};
    return field()->text().mid(startOffset, endOffset - startOffset);
  }
  int cursorPosition() const override { return field()->cursorPosition(); }
  void setCursorPosition(int position) override { field()->setCursorPosition(position); }
  int selectionCount() const override { return selected().has_value() ? 1 : 0; }
  // The outputs are zeroed first, so a caller that asks for a selection that does not exist gets
  // the empty range 0 to 0 and not stale values.
  void selection(int index, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    const std::optional<std::pair<int, int>> range = selected();
    if (index != 0 || !range) return;
    std::tie(*startOffset, *endOffset) = *range;
  }
  // A field holds one selection at most, so adding one replaces the selection there is.
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int index) override {
    if (index == 0) field()->deselect();
  }
  // Works in read-only fields as well, since selecting changes no text. The field takes a start
  // and a length, so the end offset is converted; a reversed range gives a negative length, which
  // QLineEdit accepts.
  void setSelection(int index, int startOffset, int endOffset) override {
    if (index == 0) field()->setSelection(startOffset, endOffset - startOffset);
  }
  // QLineEdit does not offer the rectangle of a character, so it is worked out from the style's
  // contents rectangle, the alignment and the font's advances, then moved to screen coordinates.
  // An offset outside the text gives an empty rectangle.
  QRect characterRect(int offset) const override {
    if (offset < 0 || offset >= characterCount()) return {};
    QStyleOptionFrame option;
    option.initFrom(field());
    const QRect inside =
        field()->style()->subElementRect(QStyle::SE_LineEditContents, &option, field());
    const QFontMetrics metrics = field()->fontMetrics();
    const QString all = field()->text();
    const int width = metrics.horizontalAdvance(all);
    int left = inside.left();
    // Finds where the text starts. With contents from x 4 to 103 and a text 30 pixels wide, right
    // alignment starts it at 103 - 30 = 73 and centring at 53 - 15 = 38.
    if (field()->alignment() & Qt::AlignRight) left = inside.right() - width;
    if (field()->alignment() & Qt::AlignHCenter) left = inside.center().x() - width / 2;
    const QRect character(left + metrics.horizontalAdvance(all.left(offset)), inside.top(),
                          metrics.horizontalAdvance(all.at(offset)), inside.height());
    return QRect(field()->mapToGlobal(character.topLeft()), character.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return field()->cursorPositionAt(field()->mapFromGlobal(point));
  }
  // The second call decides where the cursor stays: at the start of the range. As a field keeps
  // its cursor in view, that start is the part sure to show. Moving the cursor also drops the
  // selection.
  void scrollToSubstring(int startIndex, int endIndex) override {
    field()->setCursorPosition(endIndex);
    field()->setCursorPosition(startIndex);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                           int* endOffset) const override {
    if (!showsText()) return noText(startOffset, endOffset);
    return QAccessibleTextInterface::textBeforeOffset(atCursor(offset), boundary, startOffset,
                                                      endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override {
    if (!showsText()) return noText(startOffset, endOffset);
    return QAccessibleTextInterface::textAfterOffset(atCursor(offset), boundary, startOffset,
                                                     endOffset);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override {
    if (!showsText()) return noText(startOffset, endOffset);
    return QAccessibleTextInterface::textAtOffset(atCursor(offset), boundary, startOffset,
                                                  endOffset);
  }

  // --- editing -----------------------------------------------------------------------
  void deleteText(int startOffset, int endOffset) override {
    // An empty or reversed range, or a field that cannot be edited, ends here. Without this test
    // del() would act on whatever is selected, or on the character after the cursor.
    if (!select(startOffset, endOffset)) return;
    field()->del();
  }
  // Placing the cursor first clears any selection; insert() would otherwise overwrite the text the
  // user had selected.
  void insertText(int offset, const QString& text) override {
    if (!isEditable()) return;
    field()->setCursorPosition(offset);
    field()->insert(text);
  }
  // insert() replaces the selected text in one edit, subject to the field's validator and maximum
  // length: replacing 0 to 3 of "120.5" with "98" gives "98.5". Since editability is checked
  // first, a failed select can only mean an empty or reversed range, and the text then goes in at
  // startOffset.
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    if (!isEditable()) return;
    if (!select(startOffset, endOffset)) {
      field()->setCursorPosition(startOffset);
    }
    field()->insert(text);
  }

 private:
  // The selection a field had when the focus left it, reported until the focus comes back:
  // a field clears its selection as the focus leaves, before the next control is told of
  // the focus, and a screen reader would take that for the user unselecting the text ("Text
  // unselected" at every Tab).
  static constexpr const char* kKeepsSelectionProperty = "zelkKeepsSelection";
  // Holds the start and end offsets as the x and y of a QPoint, so that one property carries both.
  static constexpr const char* kKeptSelectionProperty = "zelkKeptSelection";
  // Holds the field's text as it was when the selection was noted; the offsets mean something only
  // for that same text.
  static constexpr const char* kKeptTextProperty = "zelkKeptSelectionText";

  // Notes the selection of the field that has the focus; a selection cleared as the focus
  // leaves is not noted.
  static void keepSelection(QLineEdit& edit) {
    // Without this test the clearing that comes with the loss of focus would erase the very
    // selection that is to be kept.
    if (!edit.hasFocus()) return;
    const bool keep = edit.hasSelectedText();
    // An invalid QVariant removes a dynamic property, so unselecting while the field has the focus
    // leaves nothing kept for selected() to find.
    edit.setProperty(
        kKeptSelectionProperty,
        keep ? QVariant(QPoint(edit.selectionStart(), edit.selectionEnd())) : QVariant());
    edit.setProperty(kKeptTextProperty, keep ? QVariant(edit.text()) : QVariant());
  }

  // The live selection comes first. The kept one counts only while the field is without focus and
  // its text is unchanged: if the program turns "12.50" into "8" meanwhile, a kept range of 0 to 5
  // would reach past the end, so none is reported.
  std::optional<std::pair<int, int>> selected() const {
    const QLineEdit* edit = field();
    if (edit->hasSelectedText()) return std::pair(edit->selectionStart(), edit->selectionEnd());
    const QVariant kept = edit->property(kKeptSelectionProperty);
    if (edit->hasFocus() || !kept.isValid() ||
        edit->property(kKeptTextProperty).toString() != edit->text()) {
      return std::nullopt;
    }
    return std::pair(kept.toPoint().x(), kept.toPoint().y());
  }

  // Offset -2 stands for the cursor.
  int atCursor(int offset) const { return offset == -2 ? cursorPosition() : offset; }
  static QString noText(int* startOffset, int* endOffset) {
    *startOffset = *endOffset = -1;
    return {};
  }
  // Selects the range for an edit that follows. When it returns false the field's selection and
  // cursor are untouched, so the caller must not go on as if the range were selected.
  bool select(int startOffset, int endOffset) {
    if (!isEditable() || startOffset >= endOffset) return false;
    field()->setSelection(startOffset, endOffset - startOffset);
    return true;
  }
};

// A text area the user can only read (the help and about texts): its text, cursor and
// selection as Qt's own interface gives them, and no editing at all (Qt's own takes edits
// over the bus into a read-only area).
class ReadOnlyTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  // The role is that of an editable text although no editing interface is offered; the state below
  // is what tells a client that the area is read-only.
  explicit ReadOnlyTextAccessible(QWidget* widget)
      : QAccessibleWidget(widget, QAccessible::EditableText) {}

  QPlainTextEdit* area() const { return static_cast<QPlainTextEdit*>(widget()); }
  // A line break counts as one character both in this string and in the document's positions, so
  // offsets into the string serve directly as QTextCursor positions.
  QString all() const { return area()->toPlainText(); }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.multiLine = true;
    state.selectableText = true;
    return state;
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return all();
    return QAccessibleWidget::text(kind);
  }

  QString attributes(int, int* startOffset, int* endOffset) const override {
    wholeRun(characterCount(), startOffset, endOffset);
    return {};
  }
  int characterCount() const override { return static_cast<int>(all().size()); }
  QString text(int startOffset, int endOffset) const override {
    if (startOffset > endOffset) return {};
    return all().mid(startOffset, endOffset - startOffset);
  }
  int cursorPosition() const override { return area()->textCursor().position(); }
  // QTextCursor refuses a position outside the document and stays where it was, hence the clamp:
  // 500 in a text of 120 characters becomes 120. textCursor() returns a copy, so the change takes
  // effect only through setTextCursor.
  void setCursorPosition(int position) override {
    QTextCursor cursor = area()->textCursor();
    cursor.setPosition(std::clamp(position, 0, characterCount()));
    area()->setTextCursor(cursor);
  }
  int selectionCount() const override { return area()->textCursor().hasSelection() ? 1 : 0; }
  void selection(int index, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = area()->textCursor();
    if (index != 0 || !cursor.hasSelection()) return;
    *startOffset = cursor.selectionStart();
    *endOffset = cursor.selectionEnd();
  }
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  // Clearing moves the anchor to the cursor, so the reading position stays where it is.
  void removeSelection(int index) override {
    if (index != 0) return;
    QTextCursor cursor = area()->textCursor();
    cursor.clearSelection();
    area()->setTextCursor(cursor);
  }
  // The first setPosition places both anchor and cursor; the second must keep the anchor, or it
  // would only move the cursor and select nothing.
  void setSelection(int index, int startOffset, int endOffset) override {
    if (index != 0) return;
    QTextCursor cursor = area()->textCursor();
    cursor.setPosition(std::clamp(startOffset, 0, characterCount()));
    cursor.setPosition(std::clamp(endOffset, 0, characterCount()), QTextCursor::KeepAnchor);
    area()->setTextCursor(cursor);
  }
  QRect characterRect(int offset) const override {
    if (offset < 0 || offset >= characterCount()) return {};
    // A separate cursor on the document measures the character without moving the user's own
    // cursor or selection.
    QTextCursor cursor(area()->document());
    cursor.setPosition(offset);
    // The rectangle is that of the caret, in the viewport's coordinates. Its width says nothing of
    // the character, so that comes from the font, and the mapping to the screen goes through the
    // viewport and not the area with its frame.
    const QRect at = area()->cursorRect(cursor);
    const int width = area()->fontMetrics().horizontalAdvance(all().at(offset));
    return QRect(area()->viewport()->mapToGlobal(at.topLeft()), QSize(width, at.height()));
  }
  int offsetAtPoint(const QPoint& point) const override {
    return area()->cursorForPosition(area()->viewport()->mapFromGlobal(point)).position();
  }
  // The view scrolls only to its own cursor, so the cursor has to move to the start of the range
  // first; this also drops a selection.
  void scrollToSubstring(int startIndex, int) override {
    setCursorPosition(startIndex);
    area()->ensureCursorVisible();
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                           int* endOffset) const override {
    return QAccessibleTextInterface::textBeforeOffset(atCursor(offset), boundary, startOffset,
                                                      endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override {
    return QAccessibleTextInterface::textAfterOffset(atCursor(offset), boundary, startOffset,
                                                     endOffset);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override {
    return QAccessibleTextInterface::textAtOffset(atCursor(offset), boundary, startOffset,
                                                  endOffset);
  }

 private:
  // Offset -2 stands for the cursor.
  int atCursor(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

// An option button: a radio button whose actions all click it.
class OptionAccessible : public QAccessibleWidget {
 public:
  explicit OptionAccessible(QWidget* widget)
      : QAccessibleWidget(widget, QAccessible::RadioButton) {}

  OptionButton* button() const { return static_cast<OptionButton*>(widget()); }

  // A name set by the window wins. Otherwise the caption serves, without access key marks and
  // outer spaces: "&Circular " is spoken as "Circular".
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      return button()->text().remove(QLatin1Char('&')).trimmed();
    }
    return QAccessibleWidget::text(kind);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button()->isChecked();
    return state;
  }
  // A disabled button offers neither toggle nor press, only what the base class lists.
  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) names << toggleAction() << pressAction();
    return names + QAccessibleWidget::actionNames();
  }
  // Enabled is tested again here because a client may ask for an action it was not offered. On a
  // disabled button the request ends without effect and is not passed on to the base class.
  void doAction(const QString& action) override {
    if (action == toggleAction() || action == pressAction()) {
      if (widget()->isEnabled()) button()->click();
      return;
    }
    QAccessibleWidget::doAction(action);
  }
};

// A picture: a graphic named and described by its window; a page of text is a document
// whose text can be read.
class PictureAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit PictureAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

  SharpPicture* picture() const { return static_cast<SharpPicture*>(widget()); }
  const QString& readable() const { return picture()->readableText(); }

  // Worked out at each call, so the role follows the picture when its readable text is set or
  // emptied later.
  QAccessible::Role role() const override {
    return readable().isEmpty() ? QAccessible::Graphic : QAccessible::Document;
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = !readable().isEmpty();
    return state;
  }
  // Uses the same condition as role(), so a graphic does not claim to have text and a document
  // does.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface && !readable().isEmpty()) {
      return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QString attributes(int, int* startOffset, int* endOffset) const override {
    wholeRun(characterCount(), startOffset, endOffset);
    return {};
  }
  int characterCount() const override { return static_cast<int>(readable().size()); }
  QString text(int startOffset, int endOffset) const override {
    if (startOffset > endOffset) return {};
    return readable().mid(startOffset, endOffset - startOffset);
  }
  // Declared again because the text function taking two offsets would otherwise hide this overload
  // in the class.
  QString text(QAccessible::Text kind) const override { return QAccessibleWidget::text(kind); }
  // The reading position is stored in the picture, so it does not depend on the life of this
  // adapter.
  int cursorPosition() const override { return picture()->readingPosition(); }
  void setCursorPosition(int position) override { picture()->setReadingPosition(position); }
  int selectionCount() const override { return 0; }
  void selection(int, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  // Characters have no known place on the screen here: the rectangle is empty and a point answers
  // -1, meaning no offset.
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
};

// A list named with its caption and current entry: a combo box whose name is its window's
// (Qt's own names a list on this desktop by its current entry alone), with its entries as
// its one child and the actions that open them.
class ListAccessible : public QAccessibleWidget {
 public:
  explicit ListAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::ComboBox) {}

  QComboBox* list() const { return static_cast<QComboBox*>(widget()); }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return list()->currentText();
    return QAccessibleWidget::text(kind);
  }
  // Whether the list is open is read from the visibility of its popup view, and collapsed is kept
  // as the exact opposite.
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.hasPopup = true;
    state.expanded = list()->view()->isVisible();
    state.collapsed = !state.expanded;
    return state;
  }
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
  }
  // Compares the underlying objects, not the interface pointers, so the view is recognised
  // whichever interface stands for it.
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == list()->view() ? 0 : -1;
  }
  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) {
      if (widget()->isEnabled()) list()->showPopup();
      return;
    }
    QAccessibleWidget::doAction(action);
  }
};

// Marks the combo boxes that get a ListAccessible. nameWithCurrentEntry sets it and accessibleOf
// reads it; a list without it keeps Qt's own interface.
constexpr const char* kSpokenEntryProperty = "zelkSpokenEntry";

// Qt calls this with the widget's class name and then with those of its base classes until an
// interface comes back, so the name tests also catch subclasses. Returning null lets the search go
// on. Qt takes ownership of the returned object and keeps it for the widget, so what is tested
// here, such as the read-only flag or the list's mark, has to be set before the first request.
QAccessibleInterface* accessibleOf(const QString& className, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (dynamic_cast<OptionButton*>(widget) != nullptr) return new OptionAccessible(widget);
  if (dynamic_cast<SharpPicture*>(widget) != nullptr) return new PictureAccessible(widget);
  if (className == QLatin1String("QLineEdit")) return new FieldAccessible(widget);
  if (className == QLatin1String("QPlainTextEdit") &&
      static_cast<QPlainTextEdit*>(widget)->isReadOnly()) {
    return new ReadOnlyTextAccessible(widget);
  }
  if (className == QLatin1String("QComboBox") && widget->property(kSpokenEntryProperty).toBool()) {
    return new ListAccessible(widget);
  }
  return nullptr;
}

}  // namespace

// Qt asks the factory installed last first, so this belongs after QApplication has installed its
// own and before the first interface is requested.
void installAccessibility() { QAccessible::installFactory(&accessibleOf); }

// Call it once for each list, since a second call would connect the handlers again. The label may
// be null; otherwise it must live as long as the list's entry can change, because the handler
// keeps the bare pointer. The mark is set first because setting the accessible name raises an
// event that can make Qt create the interface.
void nameWithCurrentEntry(QComboBox& list, const QString& caption, QLabel* label) {
  list.setProperty(kSpokenEntryProperty, true);
  const auto name = [&list, caption, label] {
    const QString entry = list.currentText();
    // With the caption "Shape" and the entry "Circular" the name is "Shape: Circular"; with no
    // entry it is just "Shape".
    const QString spoken = entry.isEmpty() ? caption : caption + QStringLiteral(": ") + entry;
    list.setAccessibleName(spoken);
    // A screen reader speaks the linked caption in place of the list's own name.
    if (label != nullptr) label->setAccessibleName(spoken);
  };
  // The signal reports only later changes, so the first name is set here.
  name();
  QObject::connect(&list, &QComboBox::currentTextChanged, &list, name);
  // An entry chosen with the arrow keys in the closed list is told as the focus moving to
  // it: a screen reader hears no other event of a list without a popup.
  QObject::connect(&list, &QComboBox::currentIndexChanged, &list, [&list](int index) {
    // An index below 0 means no current entry. A change made while the focus is elsewhere must not
    // sound like a focus move, and an open popup has its view to report the movement.
    if (index < 0 || !list.hasFocus() || list.view()->isVisible()) return;
    // The event names the popup view as its object and the entry as its child, although the
    // keyboard focus itself stays on the closed list.
    QAccessibleEvent focus(list.view(), QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
  });
}

}  // namespace zelk::gui
