/*
 * Holds the state of the input form (texts, colours, enabled fields, list choices, units) and
 * carries it to and from the project record. A user's choice enters through a choose method, which
 * hands on to an apply rule; the rules open, close or empty fields and write the option codes into
 * the record at once, while typed numbers wait for assignVariables or readForRun. assignVariables
 * stores them in the units shown, readForRun in English units, and showRecord goes the other way,
 * running the rules first and then putting the stored values over their defaults. Rounded texts
 * keep their exact value beside them, valid only while the text is unchanged.
 */
#include "form/input/input_form.h"

#include <algorithm>
#include <stdexcept>

#include "engine/inlet_table.h"
#include "form/input/form_lists.h"
#include "model/units.h"
#include "text/general_number.h"
#include "text/letter_case.h"
#include "text/number_parse.h"
#include "text/picture_format.h"
#include "text/run_time_error.h"

namespace zelk::form {

namespace {

// The position of a name here is the index of its state in m_fields, so fieldRef relies on the two
// having the same length and order.
const std::vector<std::string> kFieldNames{
    "txtProject",      "txtStation",   "txtDate",     "txtMinDischarge", "txtDesDischarge",
    "txtMaxDischarge", "txtBarrels",   "txtTWelev",   "txtTWleftside",   "txtTWrightside",
    "txtTWbottom",     "txtTWslope",   "txtTWrough",  "txtDiameter",     "txtSpan",
    "txtRise",         "txtBoxrough",  "txtNOut",     "txtInletsta",     "txtInletelev",
    "txtUppersta",     "txtUpperelev", "txtLowersta", "txtLowerelev",    "txtOutletsta",
    "txtOutletelev"};

// Names and m_lists are paired by position, as the fields are.
const std::vector<std::string> kListNames{"cboTWshape", "cboPipematerial", "cboBoxinlet",
                                          "cboTWMaterial"};

const std::vector<std::string_view> kDischargeFields{"txtMinDischarge", "txtDesDischarge",
                                                     "txtMaxDischarge"};

// The length fields in the order the unit switch converts them (the upper break last, and
// only for a double broken-back culvert).
const std::vector<std::string_view> kLengthFields{
    "txtTWelev",    "txtTWbottom", "txtSpan",      "txtRise",      "txtDiameter",  "txtInletsta",
    "txtInletelev", "txtLowersta", "txtLowerelev", "txtOutletsta", "txtOutletelev"};

// The fields that the tailwater options open and close together; applyChannelShapeRule then closes
// those the shape does not need.
const std::vector<std::string_view> kChannelFields{"txtTWleftside", "txtTWrightside", "txtTWbottom",
                                                   "txtTWslope", "txtTWrough"};

// The text that a new project and every change to a concrete box put into both roughness fields.
const std::string kRoughnessText = "0.012";

// The date and the outlet roughness are left out, so focus does not touch their colour.
bool turnsBlueWithFocus(std::string_view field) { return field != "txtDate" && field != "txtNOut"; }

// Any code other than the first two reads as aluminium, so an unknown code does not fail here.
std::string materialTextOfCode(float code) {
  if (code == model::code::kConcrete) return "Concrete";
  if (code == model::code::kCorrugatedMetal) return "Corr. Metal Pipe";
  return "Corr. Alum. Pipe";
}

// The single a text reads as; none for a text beyond the range of a single.
std::optional<float> singleOf(std::string_view text) {
  try {
    return text::toSingle(text);
  } catch (const text::RunTimeError&) {
    return std::nullopt;
  }
}

// The match is exact, including case. The result -1 is also the index that stands for no
// selection.
int indexOfEntry(const std::vector<std::string>& entries, std::string_view entry) {
  const auto found = std::find(entries.begin(), entries.end(), entry);
  return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

}  // namespace

const std::vector<std::string>& InputForm::fieldNames() { return kFieldNames; }
const std::vector<std::string>& InputForm::listNames() { return kListNames; }

bool InputForm::isNumberField(std::string_view field) {
  return field != "txtProject" && field != "txtStation" && field != "txtDate";
}

// Whatever m_record holds at this point is replaced by the defaults of a new project.
InputForm::InputForm(model::ProjectRecord& record, std::string todayText) : m_record(record) {
  loadDefaults(std::move(todayText));
}

void InputForm::loadDefaults(std::string todayText) {
  // A new project starts from the record's defaults too: nothing of the project before it
  // (a cross-section, the diameter behind a box) may reach the new project's file.
  m_record = model::ProjectRecord{};
  // assign replaces every state, so no colour, text or selection of the project before survives.
  m_fields.assign(kFieldNames.size(), FieldState{});
  m_lists.assign(kListNames.size(), ListState{});
  m_units = model::UnitSystem::English;
  m_unitMenuUsed = false;

  fieldRef("txtBarrels").text = "1";
  fieldRef("txtBoxrough").text = kRoughnessText;
  fieldRef("txtNOut").text = kRoughnessText;
  // The field takes a copy first; the record then takes the text itself by move, so these two
  // lines cannot change places.
  fieldRef("txtDate").text = todayText;
  m_record.DateText = std::move(todayText);

  // The lists must be filled before the choose calls below, which do nothing for an entry that is
  // not in the list.
  for (std::string_view shape : channelShapeEntries()) {
    listRef("cboTWshape").entries.emplace_back(shape);
  }
  for (std::string_view material : pipeMaterialEntries()) {
    listRef("cboPipematerial").entries.emplace_back(material);
  }
  listRef("cboBoxinlet").entries = boxInletEntries();
  for (const ChannelMaterial& material : channelMaterialEntries()) {
    listRef("cboTWMaterial").entries.emplace_back(material.entry);
  }
  // Set before the inlet is chosen, because applyInletTypeRule looks at m_barrel to decide between
  // box and pipe.
  m_barrel = BarrelChoice::ConcreteBox;
  chooseInletType(kDefaultBoxInlet);
  chooseChannelMaterial(kDefaultChannelMaterial);
  fieldRef("txtTWrough").text = "0.035";

  // The rules enable and disable the fields and write the matching option codes into the fresh
  // record.
  applyDownstreamChannelRule();
  applyConcreteBoxRule();
  applyDoubleBrokenBackRule();
  m_irregular.reset();
  m_keptEnglish.clear();
  m_fileValues.clear();
  m_valuesBehindRecord.clear();
  // Must come last: the texts and choices set above went through setText and selectEntry, which
  // mark the project as changed.
  m_fileChanged = false;
}

// --- fields ---------------------------------------------------------------------------

FieldState& InputForm::fieldRef(std::string_view name) {
  const auto found = std::find(kFieldNames.begin(), kFieldNames.end(), name);
  if (found == kFieldNames.end()) throw std::out_of_range("no input field " + std::string(name));
  return m_fields[static_cast<std::size_t>(found - kFieldNames.begin())];
}

const FieldState& InputForm::field(std::string_view name) const {
  // Shares the lookup of fieldRef, which changes nothing itself; the result goes out as const.
  return const_cast<InputForm*>(this)->fieldRef(name);
}

ListState& InputForm::listRef(std::string_view name) {
  const auto found = std::find(kListNames.begin(), kListNames.end(), name);
  if (found == kListNames.end()) throw std::out_of_range("no input list " + std::string(name));
  return m_lists[static_cast<std::size_t>(found - kListNames.begin())];
}

const ListState& InputForm::list(std::string_view name) const {
  return const_cast<InputForm*>(this)->listRef(name);
}

// The words on the form itself. Three controls share "Roughness Coefficient", which is why
// messages use describedName instead. An unknown name gives an empty text.
std::string InputForm::caption(std::string_view field) {
  static const std::vector<std::pair<std::string_view, std::string_view>> captions{
      {"txtProject", "Project"},
      {"txtStation", "Station or Location"},
      {"txtDate", "Date"},
      {"txtMinDischarge", "Minimum Discharge"},
      {"txtDesDischarge", "Design Discharge"},
      {"txtMaxDischarge", "Maximum Discharge"},
      {"txtBarrels", "Number of Barrels"},
      {"txtTWelev", "Constant Elevation"},
      {"txtTWleftside", "Left Side Slope"},
      {"txtTWrightside", "Right Side Slope"},
      {"txtTWbottom", "Bottom Width"},
      {"txtTWslope", "Bottom Slope"},
      {"txtTWrough", "Roughness Coefficient"},
      {"txtDiameter", "Pipe Diameter"},
      {"txtSpan", "Span (per barrel)"},
      {"txtRise", "Rise"},
      {"txtBoxrough", "Roughness Coefficient"},
      {"txtNOut", "Outlet Section Roughness Coefficient"},
      {"txtInletsta", "Inlet Station"},
      {"txtInletelev", "Inlet Elevation"},
      {"txtUppersta", "Upper Break Station"},
      {"txtUpperelev", "Upper Break Elevation"},
      {"txtLowersta", "Lower Break Station"},
      {"txtLowerelev", "Lower Break Elevation"},
      {"txtOutletsta", "Outlet Station"},
      {"txtOutletelev", "Outlet Elevation"},
      {"cboTWshape", "Channel Shape"},
      {"cboPipematerial", "Culvert Material"},
      {"cboBoxinlet", "Inlet Type"},
      {"cboTWMaterial", "Roughness Coefficient"},
  };
  for (const auto& [name, text] : captions) {
    if (name == field) return std::string(text);
  }
  return {};
}

std::string InputForm::describedName(std::string_view field) {
  // The captions that say what a field is only beside their neighbours.
  static const std::vector<std::pair<std::string_view, std::string_view>> spoken{
      {"txtTWelev", "Constant Tailwater Elevation"},
      {"txtTWleftside", "Channel Left Side Slope"},
      {"txtTWrightside", "Channel Right Side Slope"},
      {"txtTWbottom", "Channel Bottom Width"},
      {"txtTWslope", "Channel Bottom Slope"},
      {"txtTWrough", "Channel Roughness Coefficient"},
      {"cboTWMaterial", "Channel Material"},
      {"txtSpan", "Span per Barrel"},
      {"txtRise", "Barrel Rise"},
      {"txtBoxrough", "Barrel Roughness Coefficient"},
  };
  for (const auto& [control, text] : spoken) {
    if (control == field) return std::string(text);
  }
  // Captions that are clear on their own are taken over as they are.
  return caption(field);
}

std::string InputForm::accessibleName(std::string_view field) const {
  const std::string name = describedName(field);
  // The side slopes' label carries two underscores once the unit menu has been used.
  std::string unit = unitLabel(field);
  // "__H:1V" starts at 2 and becomes "H:1V", giving "Channel Left Side Slope (H:1V)". A field
  // without a unit has an empty label, finds no start and keeps its plain name.
  const std::size_t start = unit.find_first_not_of('_');
  unit = start == std::string::npos ? std::string() : unit.substr(start);
  return unit.empty() ? name : name + " (" + unit + ")";
}

std::string InputForm::unitLabel(std::string_view field) const {
  const bool metric = m_units == model::UnitSystem::Metric;
  if (std::find(kDischargeFields.begin(), kDischargeFields.end(), field) !=
      kDischargeFields.end()) {
    return metric ? "cms" : "cfs";
  }
  if (field == "txtTWslope") return metric ? "m/m" : "ft/ft";
  if (field == "txtTWleftside" || field == "txtTWrightside") {
    // Depends on the menu having been used, not on the units: choosing English while already in
    // English changes this label too.
    return m_unitMenuUsed ? "__H:1V" : "H:1V";
  }
  // The upper break is asked for by name because kLengthFields leaves it out for the sake of the
  // unit switch.
  if (std::find(kLengthFields.begin(), kLengthFields.end(), field) != kLengthFields.end() ||
      field == "txtUppersta" || field == "txtUpperelev") {
    return metric ? "m" : "ft";
  }
  return {};
}

// The way texts change after the defaults are loaded. Values kept behind a text need no clearing
// here: keptEnglish and fileValue compare the text they were kept with and drop out by themselves
// once it differs.
void InputForm::setText(std::string_view name, std::string text) {
  FieldState& state = fieldRef(name);
  // Cut before the comparison, so that setting the same overlong text twice does not count as a
  // change.
  if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
  if (state.text == text) return;
  state.text = std::move(text);
  // showRecord puts today's date into the field, and a new date alone is not to mark the project
  // as changed.
  if (name != "txtDate") m_fileChanged = true;
}

void InputForm::focusIn(std::string_view name) {
  if (turnsBlueWithFocus(name)) fieldRef(name).colour = FieldColour::LightBlue;
}

// Leaving the barrel roughness copies it to the outlet section even if it was not edited, so an
// outlet value typed before that is replaced.
void InputForm::focusOut(std::string_view name) {
  if (turnsBlueWithFocus(name)) fieldRef(name).colour = FieldColour::White;
  // The outlet section roughness follows the barrel roughness unless edited after it.
  if (name == "txtBoxrough") setText("txtNOut", field("txtBoxrough").text);
}

void InputForm::enableField(std::string_view name) {
  FieldState& state = fieldRef(name);
  state.enabled = true;
  state.captionEnabled = true;
  state.colour = FieldColour::White;
}

// With `empty` the text goes through setText, which marks a change only if there was a text to
// lose. Without it the text stays behind the disabled field and shows again when the field is
// enabled.
void InputForm::disableField(std::string_view name, bool empty, FieldColour colour) {
  FieldState& state = fieldRef(name);
  state.enabled = false;
  state.captionEnabled = false;
  state.colour = colour;
  if (empty) setText(name, "");
}

// --- lists ----------------------------------------------------------------------------

void InputForm::selectEntry(ListState& list, int index) {
  // Choosing the selected entry again is no change of the project. The choose methods still run
  // their rule afterwards, which can reset dependent fields.
  if (list.selected == index) return;
  list.selected = index;
  m_fileChanged = true;
}

// Returns false and leaves everything as it was for an entry the list does not hold. The other
// choose methods for lists work the same way.
bool InputForm::chooseChannelShape(std::string_view entry) {
  ListState& shapes = listRef("cboTWshape");
  const int index = indexOfEntry(shapes.entries, entry);
  if (index < 0) return false;
  selectEntry(shapes, index);
  applyChannelShapeRule();
  return true;
}

bool InputForm::choosePipeMaterial(std::string_view entry) {
  ListState& materials = listRef("cboPipematerial");
  const int index = indexOfEntry(materials.entries, entry);
  if (index < 0) return false;
  selectEntry(materials, index);
  applyPipeMaterialRule();
  return true;
}

bool InputForm::chooseInletType(std::string_view entry) {
  ListState& inlets = listRef("cboBoxinlet");
  const int index = indexOfEntry(inlets.entries, entry);
  if (index < 0) return false;
  selectEntry(inlets, index);
  applyInletTypeRule();
  return true;
}

bool InputForm::chooseChannelMaterial(std::string_view entry) {
  ListState& materials = listRef("cboTWMaterial");
  const int index = indexOfEntry(materials.entries, entry);
  if (index < 0) return false;
  selectEntry(materials, index);
  applyChannelMaterialRule();
  return true;
}

// Unlike listRef, an unknown list name gives false here and does not throw.
bool InputForm::chooseEntry(std::string_view listName, std::string_view entry) {
  if (listName == "cboTWshape") return chooseChannelShape(entry);
  if (listName == "cboPipematerial") return choosePipeMaterial(entry);
  if (listName == "cboBoxinlet") return chooseInletType(entry);
  if (listName == "cboTWMaterial") return chooseChannelMaterial(entry);
  return false;
}

// A material brings its own roughness and its own inlet types. Typed roughness values are
// overwritten, which is why showRecord writes the stored ones after this rule has run.
void InputForm::applyPipeMaterialRule() {
  const std::string material = list("cboPipematerial").selectedText();
  std::string roughness;
  if (text::equalsIgnoringCase(material, "Concrete")) {
    m_record.MaterialCode = model::code::kConcrete;
    roughness = "0.012";
  } else if (text::equalsIgnoringCase(material, "Corr. Metal Pipe")) {
    m_record.MaterialCode = model::code::kCorrugatedMetal;
    roughness = "0.024";
  } else {
    m_record.MaterialCode = model::code::kCorrugatedAluminium;
    roughness = "0.031";
  }
  setText("txtBoxrough", roughness);
  setText("txtNOut", roughness);
  ListState& inlets = listRef("cboBoxinlet");
  // Concrete is recognised in any case but passed on in one spelling, so the lookup gets the text
  // it is written for.
  const std::vector<std::string> entries =
      pipeInletEntries(text::equalsIgnoringCase(material, "Concrete") ? "Concrete" : material);
  // An equal list keeps its selection and does not mark the project as changed.
  if (inlets.entries != entries) {
    inlets.entries = entries;
    // The old index would point at another text in the new list, so the selection is dropped
    // before the default is chosen.
    inlets.selected = -1;
    m_fileChanged = true;
  }
  chooseInletType(kDefaultPipeInlet);
}

// Needs m_barrel and, for a pipe, the selected material to be up to date. Methods that change
// either of them do so before they choose an inlet.
void InputForm::applyInletTypeRule() {
  const std::string inlet = list("cboBoxinlet").selectedText();
  if (m_barrel == BarrelChoice::ConcreteBox) {
    engine::selectInlet(m_record, model::code::kConcreteBox, "", inlet);
  } else {
    engine::selectInlet(m_record, model::code::kCircularPipe,
                        list("cboPipematerial").selectedText(), inlet);
  }
}

// Fills in the roughness only at the moment of choosing; an edit made afterwards stays until a
// material is chosen again.
void InputForm::applyChannelMaterialRule() {
  const std::string entry = list("cboTWMaterial").selectedText();
  for (const ChannelMaterial& material : channelMaterialEntries()) {
    if (material.entry == entry) {
      setText("txtTWrough", std::string(material.roughnessText));
      return;
    }
  }
}

void InputForm::applyChannelShapeRule() {
  const std::string entry = list("cboTWshape").selectedText();
  const float shape = channelShapeCode(entry);
  // The slopes are closed but keep their texts, so going from trapezoid to rectangle and back
  // loses nothing.
  if (shape == model::code::kRectangle) {
    enableField("txtTWbottom");
    disableField("txtTWleftside", false, FieldColour::ButtonFace);
    disableField("txtTWrightside", false, FieldColour::ButtonFace);
  } else if (shape == model::code::kTriangle) {
    disableField("txtTWbottom", false, FieldColour::ButtonFace);
    enableField("txtTWleftside");
    enableField("txtTWrightside");
  } else {
    enableField("txtTWbottom");
    enableField("txtTWleftside");
    enableField("txtTWrightside");
  }
  // assignVariables and readForRun decide by this code which channel fields they read, so it must
  // agree with the fields enabled above.
  m_record.TWShape = shape;
}

// --- options --------------------------------------------------------------------------

void InputForm::chooseConstantTailwater(OptionClick how) {
  // A button that is already chosen ignores a further click, while a click on its label runs the
  // rule again. All the option methods below follow this pattern.
  if (how == OptionClick::Button && m_tailwater == TailwaterChoice::Constant) return;
  applyConstantTailwaterRule();
}

void InputForm::chooseDownstreamChannel(OptionClick how) {
  if (how == OptionClick::Button && m_tailwater == TailwaterChoice::DownstreamChannel) return;
  applyDownstreamChannelRule();
}

void InputForm::chooseIrregularChannel(OptionClick how) {
  if (how == OptionClick::Button && m_tailwater == TailwaterChoice::IrregularChannel) return;
  applyIrregularChannelRule();
}

void InputForm::chooseCircularPipe(OptionClick how) {
  // Without this guard a second click would empty the inlet list, because applyCircularPipeRule
  // clears it.
  if (how == OptionClick::Button && m_barrel == BarrelChoice::CircularPipe) return;
  applyCircularPipeRule();
  // The label also chooses the concrete material, which fills the inlet list.
  if (how == OptionClick::Label) choosePipeMaterial("Concrete");
}

void InputForm::chooseConcreteBox(OptionClick how) {
  // Here the guard protects typed roughness values and the chosen inlet, which the rule sets back
  // to the box defaults.
  if (how == OptionClick::Button && m_barrel == BarrelChoice::ConcreteBox) return;
  applyConcreteBoxRule();
}

void InputForm::chooseSingleBrokenBack(OptionClick how) {
  if (how == OptionClick::Button && m_profile == ProfileChoice::SingleBrokenBack) return;
  applySingleBrokenBackRule();
}

void InputForm::chooseDoubleBrokenBack(OptionClick how) {
  if (how == OptionClick::Button && m_profile == ProfileChoice::DoubleBrokenBack) return;
  applyDoubleBrokenBackRule();
}

void InputForm::applyConstantTailwaterRule() {
  m_tailwater = TailwaterChoice::Constant;
  // The channel texts are emptied, not just hidden, so returning to the downstream channel starts
  // with blank fields.
  for (std::string_view name : kChannelFields) disableField(name, true);
  for (std::string_view name : {"cboTWshape", "cboTWMaterial"}) {
    listRef(name).enabled = false;
    listRef(name).captionEnabled = false;
  }
  enableField("txtTWelev");
  m_record.TWOption = model::code::kConstantTailwater;
}

void InputForm::applyDownstreamChannelRule() {
  m_tailwater = TailwaterChoice::DownstreamChannel;
  disableField("txtTWelev", true);
  for (std::string_view name : kChannelFields) enableField(name);
  for (std::string_view name : {"cboTWshape", "cboTWMaterial"}) {
    listRef(name).enabled = true;
    listRef(name).captionEnabled = true;
  }
  m_record.TWOption = model::code::kPrismaticChannel;
  // Must follow the loop that enables all channel fields: for a rectangle it closes the two side
  // slopes again, for a triangle the bottom width.
  applyChannelShapeRule();
}

// Closes the constant elevation and the channel fields alike; this option's data are entered in
// the window of irregularChannelForm.
void InputForm::applyIrregularChannelRule() {
  m_tailwater = TailwaterChoice::IrregularChannel;
  for (std::string_view name : kChannelFields) disableField(name, true);
  for (std::string_view name : {"cboTWshape", "cboTWMaterial"}) {
    listRef(name).enabled = false;
    listRef(name).captionEnabled = false;
  }
  disableField("txtTWelev", true);
  m_record.TWOption = model::code::kIrregularChannel;
}

// Leaves the inlet list empty, since the inlets offered depend on the pipe material. Callers that
// need a complete pipe call choosePipeMaterial next, as the label click and showRecord do.
void InputForm::applyCircularPipeRule() {
  m_barrel = BarrelChoice::CircularPipe;
  disableField("txtSpan", true);
  disableField("txtRise", true);
  enableField("txtDiameter");
  ListState& materials = listRef("cboPipematerial");
  materials.enabled = true;
  materials.captionEnabled = true;
  ListState& inlets = listRef("cboBoxinlet");
  inlets.enabled = true;
  inlets.captionEnabled = true;
  if (!inlets.entries.empty() || inlets.selected >= 0) {
    inlets.entries.clear();
    inlets.selected = -1;
    m_fileChanged = true;
  }
  m_record.ShapeOption = model::code::kCircularPipe;
}

// Closes the pipe's fields and puts roughness and inlet back to the box defaults. Stored values
// must therefore be shown after this rule, not before.
void InputForm::applyConcreteBoxRule() {
  m_barrel = BarrelChoice::ConcreteBox;
  disableField("txtDiameter", true);
  ListState& materials = listRef("cboPipematerial");
  materials.enabled = false;
  materials.captionEnabled = false;
  enableField("txtSpan");
  enableField("txtRise");
  ListState& inlets = listRef("cboBoxinlet");
  inlets.enabled = true;
  inlets.captionEnabled = true;
  setText("txtBoxrough", kRoughnessText);
  setText("txtNOut", kRoughnessText);
  const std::vector<std::string> boxInlets = boxInletEntries();
  // Still different after a pipe, whose rule cleared or replaced the list; for a box chosen again
  // the list is equal and only the default selection is renewed.
  if (inlets.entries != boxInlets) {
    inlets.entries = boxInlets;
    inlets.selected = -1;
    m_fileChanged = true;
  }
  chooseInletType(kDefaultBoxInlet);
  m_record.ShapeOption = model::code::kConcreteBox;
}

void InputForm::applySingleBrokenBackRule() {
  m_profile = ProfileChoice::SingleBrokenBack;
  // The texts can go because assignVariables and readForRun take the inlet's station and elevation
  // as the upper break of this profile.
  disableField("txtUppersta", true);
  disableField("txtUpperelev", true);
  m_record.ProfileType = model::code::kSingleBrokenBack;
}

void InputForm::applyDoubleBrokenBackRule() {
  m_profile = ProfileChoice::DoubleBrokenBack;
  enableField("txtUppersta");
  enableField("txtUpperelev");
  m_record.ProfileType = model::code::kDoubleBrokenBack;
}

// --- units ----------------------------------------------------------------------------

void InputForm::chooseMetric() {
  // Noted even when the units stay as they are, because unitLabel shows the side slopes
  // differently from then on.
  m_unitMenuUsed = true;
  if (m_units == model::UnitSystem::Metric) return;
  m_units = model::UnitSystem::Metric;
  // Metric texts get three decimals for discharges and lengths alike.
  convertFields(model::kFormCfsPerCms, model::kFormFeetPerMetre, "0.000", "0.000", true);
}

void InputForm::chooseEnglish() {
  m_unitMenuUsed = true;
  // The constants for feet and seconds are set even if English was already chosen. chooseMetric
  // leaves them alone, since readForRun converts its input to English units in either case.
  m_record.Gravity = 32.2;
  m_record.ManningC = 1.49;
  if (m_units == model::UnitSystem::English) return;
  m_units = model::UnitSystem::English;
  // Back in English a discharge shows one decimal and a length two; the unrounded value is kept
  // behind the text where it is known.
  convertFields(model::kFormCfsPerCms, model::kFormFeetPerMetre, "0.0", "0.00", false);
}

// Rewrites every convertible text for the units just chosen. m_units must already hold the new
// units, because the irregular window is told them from there.
void InputForm::convertFields(double factorDischarge, double factorLength,
                              const char* dischargeFormat, const char* lengthFormat,
                              bool toMetric) {
  // The irregular channel's coordinates are converted in the record and shown in its
  // window, which is created hidden for this when it is not open. Surveyed ground must come
  // back unchanged however often the units are switched: the coordinates use the factor of
  // files and runs, and switching back to feet restores the feet they were converted from.
  IrregularChannelForm& irregular = irregularChannelForm();
  irregular.setUnits(m_units);
  for (int row = 1; row <= IrregularChannelForm::kRows; ++row) {
    const auto convertCoordinate = [&](float& value, float& keptFeet) {
      if (toMetric) {
        // The feet must be saved before the value is overwritten; irregularFeet later gets both
        // the metres and these feet.
        keptFeet = value;
        value = model::irregularMetres(value);
      } else {
        value = model::irregularFeet(value, keptFeet);
      }
    };
    convertCoordinate(m_record.IrrSta[row], m_record.IrrStaFeet[row]);
    convertCoordinate(m_record.IrrElev[row], m_record.IrrElevFeet[row]);
    irregular.showCoordinate(row, m_record.IrrSta[row], m_record.IrrElev[row], "0.00");
  }

  // A field that is empty or not a number is left as it is. A text converts as typed,
  // unless it stands for a value it does not hold (a file's value shown in metric, a value
  // rounded by an earlier switch): then that value is converted and kept behind the new
  // text, so that switching back gives it exactly however often the units change.
  const auto convert = [&](std::string_view name, double factor, const char* format) {
    // A reference into the field's state: it changes with the setText below, so everything that
    // needs the old text is worked out before that call.
    const std::string& shown = field(name).text;
    double value;
    try {
      value = text::toDouble(shown);
    } catch (const text::RunTimeError&) {
      return;
    }
    // Looked up before the new text is set, since a kept value counts only while the field shows
    // the text it was kept with.
    const std::optional<float> kept = keptEnglish(name);
    std::optional<float> english = kept;
    if (toMetric) {
      const std::optional<float> typed = singleOf(shown);
      // A kept 100.123 shown as "100.12" converts from 100.123. If the text reads as exactly the
      // kept single, the text's own double is used, which is closer to what was typed.
      if (kept && typed != kept) value = *kept;
      // First switch of a typed "100" in feet: nothing is kept yet, so 100 becomes the value to
      // keep and the field shows about 30.5 metres. Switching back finds 100 and shows "100.00".
      if (!kept) english = typed;
      value /= factor;
    } else {
      // A number typed in metric has nothing kept: it is multiplied by the factor, and no value is
      // stored behind the rounded result.
      value = kept ? *kept : value * factor;
    }
    setText(name, text::formatPicture(value, format));
    if (english) keepEnglish(name, *english);
  };
  for (std::string_view name : kDischargeFields) convert(name, factorDischarge, dischargeFormat);
  for (std::string_view name : kLengthFields) convert(name, factorLength, lengthFormat);
  // With a single broken-back culvert these two fields are closed and empty.
  if (m_profile == ProfileChoice::DoubleBrokenBack) {
    convert("txtUppersta", factorLength, lengthFormat);
    convert("txtUpperelev", factorLength, lengthFormat);
  }
}

// Call this after setText: it pairs the value with the text the field shows now, including any cut
// to the maximum length.
void InputForm::keepEnglish(std::string_view field, float english) {
  m_keptEnglish.insert_or_assign(std::string(field), KeptEnglish{this->field(field).text, english});
}

// An edited text hides the kept value without deleting it; typing the same text again makes it
// count once more.
std::optional<float> InputForm::keptEnglish(std::string_view name) const {
  const auto kept = m_keptEnglish.find(name);
  if (kept == m_keptEnglish.end() || kept->second.shownText != field(name).text) {
    return std::nullopt;
  }
  return kept->second.english;
}

// The same rule for the number read from the file: it holds only while the field still shows the
// text set by showRecord.
std::optional<double> InputForm::fileValue(std::string_view name) const {
  const auto read = m_fileValues.find(name);
  if (read == m_fileValues.end() || read->second.shownText != field(name).text) {
    return std::nullopt;
  }
  return read->second.value;
}

// --- the irregular channel window -----------------------------------------------------

IrregularChannelForm& InputForm::irregularChannelForm() {
  // Made on first use from the record and the current units, so callers may ask for it whether or
  // not it is open.
  if (!m_irregular) m_irregular = std::make_unique<IrregularChannelForm>(m_record, m_units);
  return *m_irregular;
}

IrregularChannelForm& InputForm::openIrregularChannelForm() {
  // Passed as a label click so that the rule runs even if the option is already chosen.
  chooseIrregularChannel(OptionClick::Label);
  return irregularChannelForm();
}

std::optional<std::string> InputForm::saveAndCloseIrregularChannelForm() {
  // A copy is needed because saveInto writes into the record itself, leaving nothing else to
  // compare with.
  const model::ProjectRecord before = m_record;
  std::optional<std::string> problem = irregularChannelForm().saveInto(m_record);
  // On a problem the window stays, with its texts, and the project is not marked as changed here.
  if (problem) return problem;
  m_irregular.reset();
  // Stored channel data change the project, so that leaving it asks to save them.
  const model::ProjectRecord& r = m_record;
  if (r.IrrSlope != before.IrrSlope || r.IrrCount != before.IrrCount ||
      r.IrrOption != before.IrrOption || r.IrrLeftBank != before.IrrLeftBank ||
      r.IrrRightBank != before.IrrRightBank || r.IrrN != before.IrrN || r.IrrSta != before.IrrSta ||
      r.IrrElev != before.IrrElev) {
    m_fileChanged = true;
  }
  return std::nullopt;
}

bool InputForm::hasUnstoredIrregularChannelEdits() const {
  return m_irregular != nullptr && m_irregular->hasUnsavedChanges();
}

// --- form <-> record ------------------------------------------------------------------

std::optional<std::string> InputForm::assignVariables() {
  // Reads the fields into the record in the units they show and returns a message if one cannot be
  // read. Values stored before that point stay in the record, so after a message it can hold a
  // mixture of new and old numbers.
  model::ProjectRecord& r = m_record;
  m_valuesBehindRecord.clear();
  const bool metric = m_units == model::UnitSystem::Metric;
  // A number as the field shows it; the file's own value goes to the file while the field
  // still shows what was opened.
  const auto single = [&](const char* item, std::string_view name) {
    // The exact number goes into a separate map under the item's name, because the record has room
    // only for a single.
    if (const std::optional<double> read = fileValue(name)) {
      m_valuesBehindRecord.exact.insert_or_assign(item, *read);
    }
    return text::toSingle(field(name).text);
  };
  // A discharge or length whose field stands for a value it does not hold: in English the
  // value itself; in metric the text's single, with the value kept for the file.
  const auto converted = [&](const char* item, std::string_view name) {
    // With 100 ft behind a metric "30.480", the record gets 30.48 and the map of English values
    // gets 100. In English units the record gets the 100 itself and the text is not read.
    const std::optional<float> english = keptEnglish(name);
    if (english && !metric) return *english;
    const float value = single(item, name);
    if (english) m_valuesBehindRecord.english.insert_or_assign(item, *english);
    return value;
  };
  try {
    r.DesDischarge = converted("DesDischarge", "txtDesDischarge");
    r.MaxDischarge = converted("MaxDischarge", "txtMaxDischarge");
    r.MinDischarge = converted("MinDischarge", "txtMinDischarge");
    r.Barrels = single("Barrels", "txtBarrels");
    r.ProjectName = field("txtProject").text;
    r.StationText = field("txtStation").text;
    r.DateText = field("txtDate").text;
    const bool isSingle = m_profile == ProfileChoice::SingleBrokenBack;
    // A single broken-back profile has no upper break of its own, so the inlet's fields are stored
    // under the upper break's items.
    r.UpperSta = converted("UpperSta", isSingle ? "txtInletsta" : "txtUppersta");
    r.UpperElev = converted("UpperElev", isSingle ? "txtInletelev" : "txtUpperelev");
    r.InletSta = converted("InletSta", "txtInletsta");
    r.LowerSta = converted("LowerSta", "txtLowersta");
    r.OutletSta = converted("OutletSta", "txtOutletsta");
    r.InletElev = converted("InletElev", "txtInletelev");
    r.LowerElev = converted("LowerElev", "txtLowerelev");
    r.OutletElev = converted("OutletElev", "txtOutletelev");
    if (m_barrel == BarrelChoice::CircularPipe) {
      r.CulvertShape = model::code::kCircularPipe;
      r.Diameter = converted("Diameter", "txtDiameter");
      // Rise and span are both set to the diameter, so code that reads only these two need not ask
      // for the shape.
      r.CulvertRise = r.CulvertSpan = r.Diameter;
    } else {
      r.CulvertShape = model::code::kConcreteBox;
      r.Span = converted("Span", "txtSpan");
      r.Rise = converted("Rise", "txtRise");
      r.CulvertRise = r.Rise;
      r.CulvertSpan = r.Span;
    }
    r.BarrelN = single("BarrelN", "txtBoxrough");
    r.OutletN = single("OutletN", "txtNOut");
    if (m_tailwater == TailwaterChoice::Constant) {
      r.TWType = model::code::kConstantTailwater;
      r.TWElev = converted("TWElev", "txtTWelev");
    } else if (m_tailwater == TailwaterChoice::DownstreamChannel) {
      r.TWType = model::code::kPrismaticChannel;
      // Only fields the shape uses are read. The others may be empty and would raise an error;
      // their values in the record stay as they were.
      if (r.TWShape == model::code::kTrapezoid) {
        r.TWBottom = converted("TWBottom", "txtTWbottom");
        r.TWLeftSide = single("TWLeftSide", "txtTWleftside");
        r.TWRightSide = single("TWRightSide", "txtTWrightside");
      } else if (r.TWShape == model::code::kRectangle) {
        r.TWBottom = converted("TWBottom", "txtTWbottom");
      } else if (r.TWShape == model::code::kTriangle) {
        r.TWLeftSide = single("TWLeftSide", "txtTWleftside");
        r.TWRightSide = single("TWRightSide", "txtTWrightside");
      }
      r.TWSlope = single("TWSlope", "txtTWslope");
      r.TWRough = single("TWRough", "txtTWrough");
    } else {
      r.TWType = model::code::kIrregularChannel;
      // Creates the window if there is none, in which case its texts come from the record.
      const IrregularChannelForm& irregular = irregularChannelForm();
      r.IrrN[1] = text::toSingle(irregular.text("txtNleft"));
      r.IrrN[2] = text::toSingle(irregular.text("txtNmain"));
      r.IrrN[3] = text::toSingle(irregular.text("txtNright"));
      r.IrrSlope = text::toSingle(irregular.text("txtSlope"));
      r.IrrCount = text::toInteger(irregular.text("txtNIRC"));
      r.IrrOption = text::toInteger(irregular.text("txtCOPT"));
      r.IrrLeftBank = text::toInteger(irregular.text("txtLLP"));
      r.IrrRightBank = text::toInteger(irregular.text("txtRP"));
    }
  } catch (const text::RunTimeError& error) {
    // A text that is not a number is reported as missing input; other errors, such as a number out
    // of range, are given with their own description.
    if (error.number() == text::typeMismatch().number()) return "Input data is insufficient !";
    return "Error:" + error.description() + " occurred in AssignVariables";
  }
  return std::nullopt;
}

// Fills the record for a calculation, always in English units. Unlike assignVariables it catches
// nothing: a text that cannot be read throws RunTimeError to the caller, with the fields before it
// already stored.
void InputForm::readForRun(model::AnalysisResults& results) {
  model::ProjectRecord& r = m_record;
  const bool metric = m_units != model::UnitSystem::English;
  const auto number = [&](std::string_view name) { return text::toSingle(field(name).text); };
  // A field standing for a value it does not hold gives that value. A metric text is read
  // in double precision and rounded to a single once, after the conversion: rounding it to
  // a single first would round every metric value twice.
  const auto converted = [&](std::string_view name, double factor) {
    // The kept value comes first, so switching the units back and forth does not change the result
    // of a run.
    if (const std::optional<float> english = keptEnglish(name)) return *english;
    if (!metric) return number(name);
    return text::roundToSingle(text::toDouble(field(name).text) * factor);
  };
  // Uses other constants than the unit switch, which passes the kForm pair to convertFields.
  const auto discharge = [&](std::string_view name) { return converted(name, model::kCfsPerCms); };
  const auto length = [&](std::string_view name) { return converted(name, model::kFeetPerMetre); };

  r.DesDischarge = discharge("txtDesDischarge");
  r.MaxDischarge = discharge("txtMaxDischarge");
  r.MinDischarge = discharge("txtMinDischarge");
  r.Barrels = number("txtBarrels");
  r.ProjectName = field("txtProject").text;
  r.StationText = field("txtStation").text;
  r.DateText = field("txtDate").text;
  // A single broken-back culvert has its upper break at the inlet.
  const bool isSingle = m_profile == ProfileChoice::SingleBrokenBack;
  r.UpperSta = length(isSingle ? "txtInletsta" : "txtUppersta");
  r.UpperElev = length(isSingle ? "txtInletelev" : "txtUpperelev");
  r.InletSta = length("txtInletsta");
  r.LowerSta = length("txtLowersta");
  r.OutletSta = length("txtOutletsta");
  r.InletElev = length("txtInletelev");
  r.LowerElev = length("txtLowerelev");
  r.OutletElev = length("txtOutletelev");
  if (m_barrel == BarrelChoice::CircularPipe) {
    r.CulvertShape = model::code::kCircularPipe;
    r.Diameter = length("txtDiameter");
    r.CulvertRise = r.CulvertSpan = r.Diameter;
  } else {
    r.CulvertShape = model::code::kConcreteBox;
    r.Span = length("txtSpan");
    r.Rise = length("txtRise");
    r.CulvertRise = r.Rise;
    r.CulvertSpan = r.Span;
  }
  r.BarrelN = number("txtBoxrough");
  r.OutletN = number("txtNOut");
  if (m_tailwater == TailwaterChoice::Constant) {
    r.TWType = model::code::kConstantTailwater;
    r.TWElev = length("txtTWelev");
    results.VTW = 0;
  } else if (m_tailwater == TailwaterChoice::DownstreamChannel) {
    r.TWType = model::code::kPrismaticChannel;
    // The shape decides what is read, as in assignVariables, so closed fields with empty texts
    // cannot stop a run.
    if (r.TWShape == model::code::kTrapezoid) {
      r.TWBottom = length("txtTWbottom");
      r.TWLeftSide = number("txtTWleftside");
      r.TWRightSide = number("txtTWrightside");
    } else if (r.TWShape == model::code::kRectangle) {
      r.TWBottom = length("txtTWbottom");
    } else if (r.TWShape == model::code::kTriangle) {
      r.TWLeftSide = number("txtTWleftside");
      r.TWRightSide = number("txtTWrightside");
    }
    r.TWSlope = number("txtTWslope");
    r.TWRough = number("txtTWrough");
  } else {
    // Nothing is read from the irregular window here: the run uses what the record holds, so edits
    // not yet saved have no effect.
    r.TWType = model::code::kIrregularChannel;
  }
}

void InputForm::showRecord(const files::ReadProject& read, std::string todayText) {
  const model::ProjectRecord& stored = read.asStored;
  const bool isPipe = read.record.ShapeOption == model::code::kCircularPipe;
  const std::string material = materialTextOfCode(read.record.MaterialCode);
  const std::vector<std::string> offered = isPipe ? pipeInletEntries(material) : boxInletEntries();
  // Tested before anything is changed, so a file with an unknown inlet leaves the form and the
  // record on the project they had.
  if (indexOfEntry(offered, read.record.InletName) < 0) {
    // readFailureCause recognises this failure by its exact description.
    throw text::RunTimeError(380, "Invalid inlet type");
  }

  // The whole record is taken over first, because the rules below work on it and write their codes
  // and defaults into it.
  m_record = read.record;
  setText("txtProject", m_record.ProjectName);
  setText("txtStation", m_record.StationText);
  setText("txtDate", std::move(todayText));

  // The channel material whose text holds the stored roughness as the field shows it.
  const std::string roughness = text::fieldTextOfSingle(m_record.TWRough);
  // The first entry containing the number wins: a stored 0.035 fits "Minor stream, n = 0.035"
  // unless an earlier entry holds it too. Without a match the material stays as it was selected.
  for (const ChannelMaterial& entry : channelMaterialEntries()) {
    if (text::containsIgnoringCase(entry.entry, roughness)) {
      chooseChannelMaterial(entry.entry);
      break;
    }
  }
  // The shape is chosen before the tailwater option: its rule opens channel fields, which the
  // options without a downstream channel must then close again.
  if (m_record.TWShape == model::code::kRectangle) chooseChannelShape("Rectangle");
  if (m_record.TWShape == model::code::kTrapezoid) chooseChannelShape("Trapezoid");
  if (m_record.TWShape == model::code::kTriangle) chooseChannelShape("Triangle");

  // Copied because the rules write TWOption. Any code that is neither constant nor prismatic is
  // treated as an irregular channel.
  const float tailwaterOption = m_record.TWOption;
  if (tailwaterOption == model::code::kConstantTailwater) {
    applyConstantTailwaterRule();
  } else if (tailwaterOption == model::code::kPrismaticChannel) {
    applyDownstreamChannelRule();
  } else {
    applyIrregularChannelRule();
  }
  if (isPipe) {
    applyCircularPipeRule();
    // Must follow the pipe rule, which empties the inlet list; this call fills it for the
    // material.
    choosePipeMaterial(material);
  } else {
    applyConcreteBoxRule();
  }
  const bool isSingle = m_record.ProfileType == model::code::kSingleBrokenBack;
  if (isSingle) {
    applySingleBrokenBackRule();
  } else {
    applyDoubleBrokenBackRule();
  }

  // The stored values replace the option defaults. Metric values are shown as the
  // double-precision quotient of the stored English value, each kept behind its text; English
  // values and unit-free ones as singles, which a run reads as shown. A number whose file text
  // holds more digits than its field shows is remembered for a save of the unedited field.
  m_keptEnglish.clear();
  // Entries of the previous project could otherwise match by chance, if a new text happened to be
  // the same.
  m_fileValues.clear();
  const bool metric = m_units == model::UnitSystem::Metric;
  // Called after setText, because the file's number is stored together with the text the field
  // shows.
  const auto rememberFileValue = [&](std::string_view name, const char* item) {
    if (const auto exact = read.exact.find(item); exact != read.exact.end()) {
      m_fileValues.insert_or_assign(std::string(name), FileValue{field(name).text, exact->second});
    }
  };
  const auto showPlain = [&](std::string_view name, const char* item, float value) {
    setText(name, text::fieldTextOfSingle(value));
    rememberFileValue(name, item);
  };
  const auto show = [&](std::string_view name, const char* item, float english, double factor) {
    if (!metric) return showPlain(name, item, english);
    // The quotient is shown unrounded by any picture format, and the English value behind it is
    // what a run uses while the text stays unedited.
    setText(name, text::fieldTextOfDouble(english / factor));
    keepEnglish(name, english);
    rememberFileValue(name, item);
  };
  const auto showLength = [&](std::string_view name, const char* item, float english) {
    show(name, item, english, model::kFeetPerMetre);
  };
  show("txtMinDischarge", "MinDischarge", stored.MinDischarge, model::kCfsPerCms);
  show("txtDesDischarge", "DesDischarge", stored.DesDischarge, model::kCfsPerCms);
  show("txtMaxDischarge", "MaxDischarge", stored.MaxDischarge, model::kCfsPerCms);
  showPlain("txtBarrels", "Barrels", stored.Barrels);
  // Only the chosen option's fields are filled; those of the others stay empty, as their rule left
  // them.
  if (tailwaterOption == model::code::kConstantTailwater) {
    showLength("txtTWelev", "TWElev", stored.TWElev);
  } else if (tailwaterOption == model::code::kPrismaticChannel) {
    showPlain("txtTWleftside", "TWLeftSide", stored.TWLeftSide);
    showPlain("txtTWrightside", "TWRightSide", stored.TWRightSide);
    showLength("txtTWbottom", "TWBottom", stored.TWBottom);
    showPlain("txtTWslope", "TWSlope", stored.TWSlope);
    showPlain("txtTWrough", "TWRough", stored.TWRough);
  }
  if (isPipe) {
    showLength("txtDiameter", "Diameter", stored.Diameter);
  } else {
    showLength("txtSpan", "Span", stored.Span);
    showLength("txtRise", "Rise", stored.Rise);
  }
  // Written after the barrel rules, which have put their default roughness into these two fields.
  showPlain("txtBoxrough", "BarrelN", stored.BarrelN);
  showPlain("txtNOut", "OutletN", stored.OutletN);
  showLength("txtInletsta", "InletSta", stored.InletSta);
  showLength("txtInletelev", "InletElev", stored.InletElev);
  showLength("txtLowersta", "LowerSta", stored.LowerSta);
  showLength("txtLowerelev", "LowerElev", stored.LowerElev);
  showLength("txtOutletsta", "OutletSta", stored.OutletSta);
  showLength("txtOutletelev", "OutletElev", stored.OutletElev);
  // For a single broken-back culvert the fields stay empty, although the file's values remain in
  // the record.
  if (!isSingle) {
    showLength("txtUppersta", "UpperSta", stored.UpperSta);
    showLength("txtUpperelev", "UpperElev", stored.UpperElev);
  }
  // Comes after the barrel rules, which selected a default inlet. The name is taken from `read`,
  // which the rules cannot change, and the test at the top has made sure the list offers it.
  chooseInletType(read.record.InletName);

  // An open irregular channel window shows the project read.
  if (m_irregular) m_irregular = std::make_unique<IrregularChannelForm>(m_record, m_units);
}

}  // namespace zelk::form
