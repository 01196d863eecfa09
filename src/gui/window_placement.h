#pragma once

class QScrollArea;
class QWidget;

namespace zelk::gui {

// Puts a window's content in a scroll area that asks for the content's whole size: where the
// screen has room the content shows whole, without scroll bars; where the window had to be
// made smaller than its content, the content scrolls.
QScrollArea* scrollingArea(QWidget* content);

// Makes a window one of fixed size: it opens at its natural size (its layout's), or, on a
// screen too small for that, at the size of the screen's available area, and its content
// scrolls (see scrollingArea). The user does not resize it.
void keepNaturalSize(QWidget& window);

// Sizes a dialog that is about to open so that it stands wholly on its screen: a dialog
// whose own minimum is taller or wider than the screen (a file dialog on 1366 x 768 at 200 %)
// is made to fit, its parts squeezed.
void fitDialogOnScreen(QWidget& dialog);

// Opens a window modelessly, centred on its screen (there may be no window manager to
// place it) and wholly on it, or brings it to the front when it is already open.
void openCentred(QWidget& window);

// Opens a window beside an open one (`anchor`), both wholly on the screen and side by side:
// the two are centred when they fit; otherwise an anchor of natural size gives up width (its
// content scrolls) to make room. Only a window wider than that allows stands in front of the
// anchor, at the screen's right edge.
void openBeside(QWidget& window, QWidget& anchor);

}  // namespace zelk::gui
