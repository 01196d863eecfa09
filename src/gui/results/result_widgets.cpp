/*
 * Builds the read-only value boxes of the result windows, puts values into them, and gives a
 * window its copy command and fixed size. makeValueBox stores the caption in a property of the
 * box; showValue reads it back for each new value, so showValue belongs on boxes made here. The
 * copy command works on whichever box has the focus.
 */
#include "gui/results/result_widgets.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>

#include "gui/window_placement.h"

namespace zelk::gui {

namespace {

constexpr const char* kCaptionProperty = "caption";
const QColor kLightBlue(155, 200, 240);

// A value box: white, light blue while it has the focus.
class ValueBox : public QLabel {
 public:
  ValueBox() { showFace(Qt::white); }

 protected:
  void focusInEvent(QFocusEvent* event) override {
    showFace(kLightBlue);
    QLabel::focusInEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    showFace(Qt::white);
    QLabel::focusOutEvent(event);
  }

 private:
  // Only the Base colour changes, and it is visible because makeValueBox makes Base the background
  // role and turns background filling on.
  void showFace(const QColor& colour) {
    QPalette face = palette();
    face.setColor(QPalette::Base, colour);
    setPalette(face);
  }
};

}  // namespace

QLabel* makeValueBox(const QString& name, const QString& caption, int widthChars,
                     Qt::Alignment alignment) {
  auto* box = new ValueBox;
  box->setObjectName(name);
  box->setAccessibleName(caption);
  box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  box->setAlignment(alignment);
  box->setMargin(1);
  box->setIndent(3);
  box->setBackgroundRole(QPalette::Base);
  box->setAutoFillBackground(true);
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Must follow setTextInteractionFlags, which sets a focus policy of its own that would leave the
  // box out of the Tab order.
  box->setFocusPolicy(Qt::StrongFocus);
  box->setContextMenuPolicy(Qt::DefaultContextMenu);
  box->setProperty(kCaptionProperty, caption);
  box->setFixedWidth(valueBoxWidth(*box, widthChars));
  return box;
}

void showValue(QLabel& box, const QString& text, const QString& unit) {
  box.setText(text);
  // Built from the stored caption, not from the accessible name, which the previous value has
  // already overwritten; otherwise the values would pile up. A text such as ".85" counts as a
  // number and gets its unit.
  QString spoken = box.property(kCaptionProperty).toString() + QStringLiteral(": ") + text;
  // A number is followed by its unit; "N/A" and other words are not.
  const bool isNumber =
      !text.isEmpty() &&
      (text.at(0).isDigit() || text.at(0) == QLatin1Char('.') || text.at(0) == QLatin1Char('-'));
  if (!unit.isEmpty() && isNumber) spoken += QLatin1Char(' ') + unit;
  box.setAccessibleName(spoken);
}

void addCopyCommand(QWidget& window, std::function<QString()> wholeText) {
  auto* copy = new QAction(QStringLiteral("Copy"), &window);
  copy->setObjectName(QStringLiteral("actCopy"));
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WindowShortcut);
  // The window is also the context of the connection, so the connection ends with the window and
  // the captured reference cannot outlive it.
  QObject::connect(copy, &QAction::triggered, &window, [&window, wholeText = std::move(wholeText)] {
    const auto* label = qobject_cast<const QLabel*>(window.focusWidget());
    const QString text =
        label != nullptr && label->hasSelectedText() ? label->selectedText() : wholeText();
    QGuiApplication::clipboard()->setText(text);
  });
  window.addAction(copy);
}

int valueBoxWidth(const QWidget& window, int widthChars) {
  // Measured with the digit 0 plus 12 pixels: 8 digits of 7 pixels each give 68.
  return window.fontMetrics().horizontalAdvance(QString(widthChars, QLatin1Char('0'))) + 12;
}

void fixWindowSize(QMainWindow& window) {
  // Replaces all window flags, leaving out the maximise button. Qt hides a visible window when its
  // flags change, so call this before showing it.
  window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  keepNaturalSize(window);
}

}  // namespace zelk::gui
