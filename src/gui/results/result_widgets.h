#pragma once

#include <QString>
#include <Qt>

class QLabel;
class QMainWindow;
class QMenu;
class QWidget;

namespace zelk::gui {

// The look the result windows share with the input form: a grey form on which greyed
// captions and values stay readable, and value boxes with a white sunken face.
void applyFormLook(QWidget& window);

// A value box: a sunken white label `widthChars` digits wide, its text aligned as given;
// named `name` and read out by its caption.
QLabel* makeValueBox(const QString& name, const QString& caption, int widthChars,
                     Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);

// The width of a value box `widthChars` digits wide in `window`'s font.
int valueBoxWidth(const QWidget& window, int widthChars);

// Windows that may be moved and minimised but neither resized nor maximised.
void fixWindowSize(QMainWindow& window);

}  // namespace zelk::gui
