#pragma once

class QFont;

namespace zelk::gui {

// The point size of the form's own type (Liberation Sans).
inline constexpr int kFormPointSize = 9;

// Returns the font of the program's windows for a desktop font: the form's own, Liberation
// Sans 9, or the desktop's where it is larger (a size chosen for reading).
QFont windowFont(const QFont& desktop);

// The colour of the focus frame every control shows (0xRRGGBB): dark blue, clear on the
// grey forms and on white.
inline constexpr unsigned kFocusFrameRgb = 0x0a3c8c;

// Sets up the running application as the program: its names (without a display name, so
// that window titles stay exactly as the windows set them and no program name is added to
// them), its font (windowFont of the desktop's), a clearly visible focus frame on every control,
// and an end only when the input window closes. Call once, after the QApplication exists.
void configureApplication();

}  // namespace zelk::gui
