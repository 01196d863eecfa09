#pragma once

#include <QString>
#include <Qt>
#include <functional>

class QLabel;
class QMainWindow;
class QMenu;
class QWidget;

namespace zelk::gui {

// A value box: a sunken white label `widthChars` digits wide, its text aligned as given and
// selectable (by mouse, and by keyboard once Tab reaches it, shown light blue with the
// focus); named `name`.
QLabel* makeValueBox(const QString& name, const QString& caption, int widthChars,
                     Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);

// Shows a value in its box; assistive technology reads the box as its caption, the value
// and the unit ("Head Water Depth: 6.77 ft").
void showValue(QLabel& box, const QString& text, const QString& unit);

// Ctrl+C in a window: the text selected in a value box, or else the whole window as
// `wholeText` gives it (tab-separated, for a spreadsheet).
void addCopyCommand(QWidget& window, std::function<QString()> wholeText);

// The width of a value box `widthChars` digits wide in `window`'s font.
int valueBoxWidth(const QWidget& window, int widthChars);

// Windows that may be moved and minimised but neither resized nor maximised; they open at
// their natural size, or scroll on a screen too small for it (see keepNaturalSize).
void fixWindowSize(QMainWindow& window);

}  // namespace zelk::gui
