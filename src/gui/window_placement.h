#pragma once

class QWidget;

namespace zelk::gui {

// Opens a window modelessly, centred on its screen (there may be no window manager to
// place it), or brings it to the front when it is already open.
void openCentred(QWidget& window);

// Opens a window beside an open one (`anchor`), both fully on the screen: the two are
// centred side by side when they fit, otherwise the window stands at the screen's right
// edge, in front of the anchor.
void openBeside(QWidget& window, QWidget& anchor);

}  // namespace zelk::gui
