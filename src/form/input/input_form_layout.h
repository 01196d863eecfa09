#pragma once

#include <string>
#include <vector>

namespace zelk::form {

// One control of the input window as its layout places it.
struct LayoutControl {
  enum class Kind { Field, List, Option, Button };
  Kind kind = Kind::Field;
  std::string name;         // txtProject, cboTWshape, optCircle, cmdIRRedit
  std::string caption;      // the caption beside it, "" for a list or field whose option names it
  bool isIndented = false;  // stands under the option it belongs to
};

// A frame of the input window ("Project Data"...) and its controls, top to bottom.
struct LayoutGroup {
  std::string name;  // fraProject
  std::string caption;
  std::vector<LayoutControl> controls;
};

// The input window's frames in reading order: "Project Data" across the top, then "Discharge
// Data", "Tailwater Data" (with the irregular option, which stands below the frame but
// belongs to its option group), "Culvert Data" and "Culvert Profile Data". Every field and
// list of InputForm stands in exactly one of them; this order is also the keyboard's.
const std::vector<LayoutGroup>& inputFormLayout();

// The two analysis picture buttons with the captions beside them, range first.
struct AnalysisButton {
  std::string name;     // Image1, Image2
  std::string caption;  // "Press Button to Analyze Range of Discharges "
  std::string run;      // "range" or "design"
};
const std::vector<AnalysisButton>& analysisButtons();

// The caption beside an option button ("Circular Pipe" for optCircle); throws
// std::out_of_range for another name.
std::string optionCaption(const std::string& option);

}  // namespace zelk::form
