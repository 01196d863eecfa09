#include "gui/input/field_text.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace zelk::gui {

namespace {

bool fitsInto(const QLineEdit& field, const QString& text) {
  QStyleOptionFrame option;
  option.initFrom(&field);
  const QRect inside = field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
  const QMargins margins = field.textMargins();
  // The line edit keeps a small margin of its own on each side of the text.
  constexpr int kOwnMargins = 2 * 2;
  return field.fontMetrics().horizontalAdvance(text) <=
         inside.width() - margins.left() - margins.right() - kOwnMargins;
}

}  // namespace

void showFieldBeginning(QLineEdit& field) {
  field.setToolTip(fitsInto(field, field.text()) ? QString() : field.text());
  field.setCursorPosition(0);
}

void showFieldText(QLineEdit& field, const QString& text) {
  // The text being typed is left as it is, with the cursor where the typing goes on.
  if (field.text() == text) return;
  field.setText(text);
  field.setToolTip(fitsInto(field, text) ? QString() : text);
  if (!field.hasFocus()) field.setCursorPosition(0);
}

}  // namespace zelk::gui
