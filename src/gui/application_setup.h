#pragma once

namespace zelk::gui {

// The colour of the focus frame every control shows (0xRRGGBB): dark blue, clear on the
// grey forms and on white.
inline constexpr unsigned kFocusFrameRgb = 0x0a3c8c;

// Sets up the running application as the program: its names (without a display name, so
// that window titles stay exactly as the windows set them and no program name is added to
// them), its font, a clearly visible focus frame on every control, and an end only when
// the input window closes. Call once, after the QApplication exists.
void configureApplication();

}  // namespace zelk::gui
