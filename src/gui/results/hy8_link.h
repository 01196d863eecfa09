#pragma once

#include <string>

#include "form/session.h"
#include "gui/platform/platform.h"
#include "hy8/hy8_locations.h"

namespace zelk::gui {

// Hands the analysed design to HY-8's energy-dissipator module: asks for a file name,
// writes the input and performance files into HY-8's data folder, explains how to open
// them in HY-8 and starts it. The HY-8 path is kept in the settings (application "ZELK",
// section "HY8INFO", key "path").
class Hy8Link {
 public:
  Hy8Link(Platform& platform, const form::Session& session,
          hy8::PathStyle style = hy8::kHostPathStyle);

  // "HY-8" > "Enter Path": asks for the HY-8 program and stores its path.
  void enterPath();
  // The analysis window's HY-8 button.
  void exportDesign();

  static constexpr const char* kProgramFilter =
      "All Files (*.*)|*.*|EXE Files(*.exe)|*.exe|Data Files(*.dat)|*.dat";

 private:
  std::string askForProgram();
  std::string storedPath() const;

  Platform& m_platform;
  const form::Session& m_session;
  hy8::PathStyle m_style;
};

}  // namespace zelk::gui
