#pragma once

class QWidget;

namespace zelk::gui {

// Opens a window modelessly, centred on its screen (there may be no window manager to
// place it), or brings it to the front when it is already open.
void openCentred(QWidget& window);

}  // namespace zelk::gui
