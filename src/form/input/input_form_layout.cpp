/*
 * Builds the fixed tables that describe the input window's frames, controls and analysis buttons,
 * without holding any text or state of the form itself. Small helpers make each field, list and
 * option entry and look up its caption by name, so the tables mostly carry names. Each table is a
 * function-local static: it is built on the first call and the same object is handed out by
 * reference afterwards.
 */
#include "form/input/input_form_layout.h"

#include <stdexcept>

#include "form/input/input_form.h"

namespace zelk::form {

namespace {

// The caption comes from InputForm rather than being written here, so the window and the form's
// own caption() agree. The indent flag affects placement only.
LayoutControl field(const char* name, bool indented = false) {
  return {LayoutControl::Kind::Field, name, InputForm::caption(name), indented};
}

LayoutControl list(const char* name, bool indented = false) {
  return {LayoutControl::Kind::List, name, InputForm::caption(name), indented};
}

LayoutControl option(const char* name) {
  return {LayoutControl::Kind::Option, name, optionCaption(name), false};
}

}  // namespace

std::string optionCaption(const std::string& option) {
  static const std::vector<std::pair<std::string, std::string>> captions{
      {"optTWconstant", "Constant Elevation"},
      {"optTWdown", "Downstream Channel"},
      {"optTWirregular", "Irregular Downstream Channel"},
      {"optCircle", "Circular Pipe"},
      {"optBox", "Concrete Box"},
      {"optSingle", "Single Broken-back"},
      {"optDouble", "Double Broken-back"},
  };
  for (const auto& [name, caption] : captions) {
    if (name == option) return caption;
  }
  // Since option() calls this while the layout table is being built, an option name missing from
  // the captions above makes the first inputFormLayout() call throw instead of yielding a blank
  // caption.
  throw std::out_of_range("no option " + option);
}

namespace {

// A control whose caption is another's: the tailwater elevation stands right of its option,
// and the channel material list under the roughness it fills.
LayoutControl uncaptioned(LayoutControl control) {
  // The control arrives by value, so a temporary from field() or list() is stripped of its caption
  // and passed on with its kind, name and indent intact.
  control.caption.clear();
  return control;
}

}  // namespace

const std::vector<LayoutGroup>& inputFormLayout() {
  // The order of entries is significant, because it is also the keyboard order. The button is
  // spelled out in braces as it has no helper, and its caption is looked up nowhere else in this
  // table.
  static const std::vector<LayoutGroup> layout{
      {"fraProject", "Project Data", {field("txtProject"), field("txtStation"), field("txtDate")}},
      {"fraDischarge",
       "Discharge Data",
       {field("txtMinDischarge"), field("txtDesDischarge"), field("txtMaxDischarge"),
        field("txtBarrels")}},
      {"fraTailwater",
       "Tailwater Data",
       {option("optTWconstant"),
        uncaptioned(field("txtTWelev", true)),
        option("optTWdown"),
        list("cboTWshape", true),
        field("txtTWleftside", true),
        field("txtTWrightside", true),
        field("txtTWbottom", true),
        field("txtTWslope", true),
        field("txtTWrough", true),
        uncaptioned(list("cboTWMaterial", true)),
        {LayoutControl::Kind::Button, "cmdIRRedit", "Create/Edit Irregular Channel Data", false},
        option("optTWirregular")}},
      {"fraCulvert",
       "Culvert Data",
       {option("optCircle"), field("txtDiameter", true), list("cboPipematerial", true),
        option("optBox"), field("txtSpan", true), field("txtRise", true), list("cboBoxinlet"),
        field("txtBoxrough"), field("txtNOut")}},
      {"fraProfile",
       "Culvert Profile Data",
       {option("optSingle"), option("optDouble"), field("txtInletsta"), field("txtInletelev"),
        field("txtUppersta"), field("txtUpperelev"), field("txtLowersta"), field("txtLowerelev"),
        field("txtOutletsta"), field("txtOutletelev")}},
  };
  return layout;
}

const std::vector<AnalysisButton>& analysisButtons() {
  static const std::vector<AnalysisButton> buttons{
      {"Image1", "Press Button to Analyze Range of Discharges ", "range"},
      {"Image2", "Press Button to Analyze Design Discharge ", "design"},
  };
  return buttons;
}

}  // namespace zelk::form
