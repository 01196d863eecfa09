/*
 * Holds the fixed window captions in one table, from which a host picks texts by key. The table is
 * built on the first call and handed out by reference, so callers share one copy and cannot alter
 * it. Keys join a window or menu prefix and a control name with a dot; the shared "menu." entries
 * stand once instead of being repeated under each window.
 */
#include "form/windows/window_captions.h"

namespace zelk::form {

// The reference stays valid until the program's static objects are destroyed, so a caller may keep
// it but should not use it from a destructor that runs later than that. Entries keep the order
// written here. A vector of pairs does not reject a duplicate key, so a new entry needs a key not
// yet in the list.
const std::vector<std::pair<std::string, std::string>>& windowCaptions() {
  // Blanks at the ends belong to the texts, as in " Manning's n value" and the first subchannel
  // option, so a comparison must not trim one side only. An ampersand also occurs outside the
  // menus, in "irregular.save", and a host that does not treat it as the access key mark has to
  // remove it there too.
  static const std::vector<std::pair<std::string, std::string>> captions{
      // The menus shared by several windows.
      {"menu.file", "&File"},
      {"menu.unit", "&Unit"},
      {"menu.units", "&Units"},
      {"menu.english", "&English"},
      {"menu.metric", "&Metric"},
      {"menu.help", "&Help"},
      {"menu.about", "&About"},
      {"menu.preview", "Print P&review"},
      {"menu.print", "&Print"},
      {"menu.return", "&Return"},
      {"menu.exit", "&Exit"},
      {"menu.close", "&Close"},
      // The input window (frmStart).
      {"input.new", "&New"},
      {"input.open", "&Open..."},
      {"input.save", "&Save"},
      {"input.saveAs", "Save &As..."},
      // The design discharge analysis window (frmOutput).
      {"output.title", "Zelkara"},
      {"output.plot", "Press Button to Plot Profile"},
      {"output.hy8", "Press Button to Enter HY-8 Energy Dissipation"},
      {"output.back", "Press to Return to Data Table"},
      // The rating table window (frmTable).
      {"table.title", "Data Output Table"},
      {"table.rowButtons", "Press # for Detailed Culvert Output"},
      {"table.headwaterCurve", "Press Button for Headwater Rating Curve"},
      {"table.outletDepthCurve", "Press Button for Outlet Depth Rating Curve"},
      {"table.outletVelocityCurve", "Press Button for Outlet Velocity Rating Curve"},
      {"table.tailwaterCurve", "Press Button for Tailwater Rating Curve"},
      {"table.back", "Press to Return to Input Form"},
      {"table.projectGroup", "Project Data"},
      // The plot windows and the profile's point list.
      {"plot.title", "Zelkara"},
      {"curve.back", "Return to Output Table"},
      {"profile.back", "Press to Return to Output Form"},
      {"profileList.title", "Water Profile  STA-ELEV-DEPTH"},
      {"profileList.station", "Station"},
      {"profileList.elevation", "Elevation"},
      {"profileList.depth", "Depth"},
      // The irregular channel window (frmIrregularTW).
      {"irregular.title", "Irregular TW Rating Curve"},
      {"irregular.txtSlope", "Slope of Channel (ft)/(ft)"},
      {"irregular.txtNIRC", "Number of Cross-section Coordinates (Max = 15, Min = 3)"},
      {"irregular.check", "Click Here to Enter Cross Section Data"},
      {"irregular.options", "Subchannel Option (4 possible)"},
      {"irregular.option1", "Left floodplain and main channel "},
      {"irregular.option2", "LT and RT floodplains and main channel"},
      {"irregular.option3", "Right floodplain and main channel"},
      {"irregular.option4", "Single main channel"},
      {"irregular.boundaries", "Coordinate number of channel boundaries"},
      {"irregular.roughness", " Manning's n value"},
      {"irregular.leftOverbank", "Left overbank"},
      {"irregular.mainChannel", "Main channel"},
      {"irregular.rightOverbank", "Right overbank"},
      {"irregular.coordinate", "Coordinate number"},
      {"irregular.save", "&Save and Exit"},
      // Help, about and the previews.
      {"help.title", "ZELK Help"},
      {"help.heading", "Zelkara Help Page"},
      {"about.title", "About"},
      {"about.ok", "OK"},
      {"preview.title", "Preview"},
      {"previewTable.title", "Preview Table"},
  };
  return captions;
}

}  // namespace zelk::form
