/*
 * Drives an InputForm as a user would and checks both sides of it: the texts, lists, colours and
 * units it shows, and the ProjectRecord it writes to. Choosing options and list entries updates
 * related fields and record codes at once, whereas typed numbers reach the record through
 * assignVariables or readForRun. Further tests cover unit switching, the irregular channel window
 * and the changed flag. The last tests take the key and paste rules for number fields, which work
 * on plain text without a form.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "files/project_file.h"
#include "form/input/form_lists.h"
#include "form/input/input_form.h"
#include "form/input/key_rules.h"
#include "model/project_record.h"

namespace zelk::form {
namespace {

constexpr const char* kToday = "12/15/2026";

// The record is declared first because the form is built on it. The form writes to this same
// object, so tests can act on one and read the other.
class InputFormTest : public ::testing::Test {
 protected:
  model::ProjectRecord record;
  InputForm form{record, kToday};

  // Sets the text directly, without the key rules: the unit cases below put "abc" into txtRise
  // this way and find it kept.
  void type(std::string_view field, std::string text) { form.setText(field, std::move(text)); }
};

TEST_F(InputFormTest, LoadTimeDefaults) {
  EXPECT_EQ(form.barrel(), BarrelChoice::ConcreteBox);
  EXPECT_EQ(form.profile(), ProfileChoice::DoubleBrokenBack);
  EXPECT_EQ(form.tailwater(), TailwaterChoice::DownstreamChannel);
  EXPECT_EQ(form.unitSystem(), model::UnitSystem::English);
  EXPECT_FALSE(form.fileChanged());

  // No channel shape is selected while the trapezoid code holds.
  EXPECT_EQ(form.list("cboTWshape").selected, -1);
  EXPECT_EQ(record.TWShape, model::code::kTrapezoid);
  EXPECT_EQ(form.list("cboBoxinlet").selectedText(), "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)");
  EXPECT_EQ(form.list("cboBoxinlet").entries.size(), 8u);
  EXPECT_EQ(record.InletName, "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)");
  // Exact comparison with float literals works because the record holds single precision; a double
  // literal such as 0.2 would differ from the stored value.
  EXPECT_EQ(record.Ke, 0.2f);
  EXPECT_EQ(record.Ks, 0.5f);
  EXPECT_EQ(form.list("cboTWMaterial").selectedText(), "Minor stream, n = 0.035");
  EXPECT_EQ(form.list("cboPipematerial").selected, -1);
  EXPECT_FALSE(form.list("cboPipematerial").enabled);

  EXPECT_EQ(form.text("txtBarrels"), "1");
  EXPECT_EQ(form.text("txtBoxrough"), "0.012");
  EXPECT_EQ(form.text("txtNOut"), "0.012");
  EXPECT_EQ(form.text("txtTWrough"), "0.035");
  EXPECT_EQ(form.text("txtDate"), kToday);
  EXPECT_EQ(record.DateText, kToday);
  // The tailwater elevation and the pipe diameter are grey and empty.
  for (const char* name : {"txtTWelev", "txtDiameter"}) {
    EXPECT_FALSE(form.field(name).enabled) << name;
    EXPECT_EQ(form.field(name).colour, FieldColour::Grey) << name;
    EXPECT_EQ(form.text(name), "") << name;
  }
  EXPECT_TRUE(form.field("txtUppersta").enabled);
  EXPECT_EQ(form.unitLabel("txtDesDischarge"), "cfs");
  EXPECT_EQ(form.unitLabel("txtSpan"), "ft");
  EXPECT_EQ(form.unitLabel("txtTWslope"), "ft/ft");
  EXPECT_EQ(form.unitLabel("txtTWleftside"), "H:1V");
  EXPECT_EQ(record.TWOption, model::code::kPrismaticChannel);
  EXPECT_EQ(record.ShapeOption, model::code::kConcreteBox);
  EXPECT_EQ(record.ProfileType, model::code::kDoubleBrokenBack);
}

// Each list chosen by its name runs its own rule; a name that is no list chooses nothing.
TEST_F(InputFormTest, ChoosingAnEntryByTheListsNameRunsThatListsRule) {
  EXPECT_TRUE(form.chooseEntry("cboBoxinlet", "Headwall, 1:1 Bevel"));
  EXPECT_EQ(record.InletName, "Headwall, 1:1 Bevel");
  // Taking the text from the list itself keeps this independent of the wording of its entries.
  EXPECT_TRUE(form.chooseEntry("cboTWMaterial", form.list("cboTWMaterial").entries.back()));
  EXPECT_EQ(form.list("cboTWMaterial").selectedText(), form.list("cboTWMaterial").entries.back());
  EXPECT_TRUE(form.chooseEntry("cboTWshape", form.list("cboTWshape").entries.front()));
  EXPECT_EQ(form.list("cboTWshape").selected, 0);
  // The material list is disabled while a box is chosen, so the pipe option comes first.
  form.chooseCircularPipe();
  EXPECT_TRUE(form.chooseEntry("cboPipematerial", "Concrete"));
  EXPECT_EQ(record.MaterialCode, model::code::kConcrete);
  EXPECT_FALSE(form.list("cboBoxinlet").entries.empty());

  // Both an unknown entry and an unknown list return false, and the material chosen before must
  // survive, as the last check confirms.
  EXPECT_FALSE(form.chooseEntry("cboPipematerial", "Granite"));
  EXPECT_FALSE(form.chooseEntry("cboNoSuchList", "Concrete"));
  EXPECT_EQ(record.MaterialCode, model::code::kConcrete);
}

TEST_F(InputFormTest, CircularPipeButtonLeavesTheInletListEmptyUntilAMaterialIsChosen) {
  // Gives the span a text, so that the check below proves the option emptied it rather than
  // finding it empty from the start.
  type("txtSpan", "6");
  form.chooseCircularPipe();
  EXPECT_EQ(record.ShapeOption, model::code::kCircularPipe);
  EXPECT_TRUE(form.list("cboBoxinlet").entries.empty());
  EXPECT_EQ(form.text("txtSpan"), "");
  EXPECT_FALSE(form.field("txtSpan").enabled);
  EXPECT_TRUE(form.field("txtDiameter").enabled);
  EXPECT_TRUE(form.list("cboPipematerial").enabled);
  EXPECT_EQ(form.list("cboPipematerial").selected, -1);
  // The inlet fields stay as they were until a material or an inlet is chosen.
  EXPECT_EQ(record.InletName, "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)");

  // Choosing "Corr. Alum. Pipe": roughness 0.031 in both fields, six corrugated inlets
  // beginning with "Thin Edge Projecting", the flared end section selected.
  form.choosePipeMaterial("Corr. Alum. Pipe");
  EXPECT_EQ(record.MaterialCode, model::code::kCorrugatedAluminium);
  EXPECT_EQ(form.text("txtBoxrough"), "0.031");
  EXPECT_EQ(form.text("txtNOut"), "0.031");
  ASSERT_EQ(form.list("cboBoxinlet").entries.size(), 6u);
  EXPECT_EQ(form.list("cboBoxinlet").entries.front(), "Thin Edge Projecting");
  EXPECT_EQ(form.list("cboBoxinlet").selectedText(), "Flared End Section");
  EXPECT_EQ(record.InletName, "Flared End Section");
  // The coefficient depends on the material as well as the inlet: a flared end section gives
  // 0.167433 here but 0.08748299 in concrete.
  EXPECT_EQ(record.PolyA, 0.167433f);
}

// The label does more than the round button, which leaves the material unselected. Choosing
// concrete here in turn fills the inlet list, selects an inlet and sets the roughness.
TEST_F(InputFormTest, CircularPipeLabelAlsoChoosesConcrete) {
  form.chooseCircularPipe(OptionClick::Label);
  EXPECT_EQ(form.list("cboPipematerial").selectedText(), "Concrete");
  EXPECT_EQ(record.MaterialCode, model::code::kConcrete);
  EXPECT_EQ(form.list("cboBoxinlet").selectedText(), "Flared End Section");
  EXPECT_EQ(record.PolyA, 0.08748299f);
  EXPECT_EQ(form.text("txtBoxrough"), "0.012");
}

TEST_F(InputFormTest, ConcreteMaterialPutsTheDefaultRoughnessBack) {
  form.chooseCircularPipe(OptionClick::Label);
  type("txtBoxrough", "0.013");
  // Concrete is already selected at this point, yet choosing it again runs the material rule and
  // overwrites the typed 0.013.
  form.choosePipeMaterial("Concrete");
  EXPECT_EQ(form.text("txtBoxrough"), "0.012");
  EXPECT_EQ(form.text("txtNOut"), "0.012");
}

TEST_F(InputFormTest, ConcreteBoxButtonAndLabel) {
  // Two different values, neither of them the default 0.012, show whether a click touched either
  // roughness field.
  type("txtBoxrough", "0.015");
  type("txtNOut", "0.016");
  form.chooseInletType("Headwall, 1:1 Bevel");
  // The round button of an option already chosen does nothing.
  form.chooseConcreteBox();
  EXPECT_EQ(form.text("txtBoxrough"), "0.015");
  EXPECT_EQ(form.list("cboBoxinlet").selectedText(), "Headwall, 1:1 Bevel");
  // The label applies the box rule again.
  form.chooseConcreteBox(OptionClick::Label);
  EXPECT_EQ(form.text("txtBoxrough"), "0.012");
  EXPECT_EQ(form.text("txtNOut"), "0.012");
  EXPECT_EQ(form.list("cboBoxinlet").selectedText(), "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)");

  // From a pipe: the diameter is emptied, the material greyed, the box inlets back.
  form.chooseCircularPipe(OptionClick::Label);
  type("txtDiameter", "4");
  form.chooseConcreteBox();
  EXPECT_EQ(form.text("txtDiameter"), "");
  EXPECT_FALSE(form.list("cboPipematerial").enabled);
  EXPECT_EQ(form.list("cboBoxinlet").entries.size(), 8u);
  // The loss coefficient is the one from load time again, so returning to the box also restores
  // the data of its default inlet and not just the list.
  EXPECT_EQ(record.Ke, 0.2f);
}

TEST_F(InputFormTest, SingleBrokenBackEmptiesTheUpperBreak) {
  // Texts are entered first because the upper break is empty at load, and emptying it could not be
  // seen otherwise.
  type("txtUppersta", "150");
  type("txtUpperelev", "99");
  form.chooseSingleBrokenBack();
  EXPECT_EQ(form.text("txtUppersta"), "");
  EXPECT_FALSE(form.field("txtUppersta").enabled);
  EXPECT_FALSE(form.field("txtUpperelev").captionEnabled);
  EXPECT_EQ(record.ProfileType, model::code::kSingleBrokenBack);
  // Back to double: enabled, still empty.
  form.chooseDoubleBrokenBack();
  EXPECT_TRUE(form.field("txtUppersta").enabled);
  EXPECT_EQ(form.field("txtUppersta").colour, FieldColour::White);
  // The 150 typed earlier is gone for good: switching back enables the field but restores no text.
  EXPECT_EQ(form.text("txtUppersta"), "");
}

TEST_F(InputFormTest, TailwaterOptions) {
  type("txtTWbottom", "10");
  type("txtTWslope", "0.002");
  // Leaving the channel option empties its fields as well as disabling them, including the
  // roughness that was filled at load.
  form.chooseConstantTailwater();
  EXPECT_EQ(record.TWOption, model::code::kConstantTailwater);
  for (const char* name :
       {"txtTWleftside", "txtTWrightside", "txtTWbottom", "txtTWslope", "txtTWrough"}) {
    EXPECT_EQ(form.text(name), "") << name;
    EXPECT_FALSE(form.field(name).enabled) << name;
    EXPECT_EQ(form.field(name).colour, FieldColour::Grey) << name;
  }
  EXPECT_FALSE(form.list("cboTWshape").enabled);
  EXPECT_FALSE(form.list("cboTWMaterial").enabled);
  EXPECT_TRUE(form.field("txtTWelev").enabled);

  type("txtTWelev", "95");
  form.chooseDownstreamChannel();
  EXPECT_EQ(form.text("txtTWelev"), "");
  EXPECT_FALSE(form.field("txtTWelev").enabled);
  EXPECT_TRUE(form.field("txtTWbottom").enabled);
  // The bottom width of 10 is not remembered across the options. The tailwater elevation is lost
  // in the same way when its own option is left.
  EXPECT_EQ(form.text("txtTWbottom"), "");
  EXPECT_TRUE(form.list("cboTWshape").enabled);

  type("txtTWbottom", "10");
  form.chooseIrregularChannel();
  EXPECT_EQ(record.TWOption, model::code::kIrregularChannel);
  EXPECT_EQ(form.text("txtTWbottom"), "");
  // The irregular channel uses neither the constant elevation nor the regular channel's fields, so
  // both groups end up disabled.
  EXPECT_FALSE(form.field("txtTWelev").enabled);
  EXPECT_FALSE(form.field("txtTWbottom").enabled);
}

// Unlike the tailwater options, a shape only disables the fields it does not need. A width of 10
// typed for a trapezoid survives a visit to the triangle, and the disabled field takes the button
// face colour instead of grey.
TEST_F(InputFormTest, ChannelShapeRuleNeverEmptiesAField) {
  type("txtTWbottom", "10");
  type("txtTWleftside", "2");
  type("txtTWrightside", "3");
  form.chooseChannelShape("Triangle");
  EXPECT_EQ(record.TWShape, model::code::kTriangle);
  EXPECT_FALSE(form.field("txtTWbottom").enabled);
  EXPECT_EQ(form.field("txtTWbottom").colour, FieldColour::ButtonFace);
  EXPECT_EQ(form.text("txtTWbottom"), "10");
  form.chooseChannelShape("Rectangle");
  EXPECT_EQ(record.TWShape, model::code::kRectangle);
  EXPECT_TRUE(form.field("txtTWbottom").enabled);
  EXPECT_FALSE(form.field("txtTWleftside").enabled);
  EXPECT_FALSE(form.field("txtTWleftside").captionEnabled);
  EXPECT_EQ(form.text("txtTWleftside"), "2");
  form.chooseChannelShape("Trapezoid");
  EXPECT_EQ(record.TWShape, model::code::kTrapezoid);
  for (const char* name : {"txtTWbottom", "txtTWleftside", "txtTWrightside"}) {
    EXPECT_TRUE(form.field(name).enabled);
    EXPECT_EQ(form.field(name).colour, FieldColour::White);
  }
  EXPECT_EQ(form.text("txtTWrightside"), "3");
  // An unknown shape is refused through the return value.
  EXPECT_FALSE(form.chooseChannelShape("Circle"));
}

// The roughness is put in as a number without trailing zeros: the entry ending in 0.030 gives
// "0.03" and the one ending in 0.100 gives "0.1".
TEST_F(InputFormTest, ChannelMaterialPutsItsRoughness) {
  form.chooseChannelMaterial("Grass, some weeds, n = 0.030");
  EXPECT_EQ(form.text("txtTWrough"), "0.03");
  form.chooseChannelMaterial("Minor stream, very weedy, n = 0.100");
  EXPECT_EQ(form.text("txtTWrough"), "0.1");
  EXPECT_TRUE(form.fileChanged());
}

TEST_F(InputFormTest, ChangesMarkTheProject) {
  // The date is an exception: editing it does not count as a change to the project, while editing
  // the project name does.
  type("txtDate", "1/2/2003");
  EXPECT_FALSE(form.fileChanged());
  type("txtProject", "Culvert A");
  EXPECT_TRUE(form.fileChanged());
  // The flag stays up once raised, so it is lowered before each further step to show what that
  // step does by itself.
  form.setFileChanged(false);
  form.chooseInletType("Headwall, 1:1 Bevel");
  EXPECT_TRUE(form.fileChanged());
  form.setFileChanged(false);
  form.chooseSingleBrokenBack();  // empties the (already empty) upper break: no change
  EXPECT_FALSE(form.fileChanged());
}

TEST_F(InputFormTest, FocusColoursAndTheOutletRoughnessFollowingTheBarrel) {
  form.focusIn("txtDesDischarge");
  EXPECT_EQ(form.field("txtDesDischarge").colour, FieldColour::LightBlue);
  form.focusOut("txtDesDischarge");
  EXPECT_EQ(form.field("txtDesDischarge").colour, FieldColour::White);
  // The outlet roughness is not highlighted on focus, unlike the discharge field above.
  form.focusIn("txtNOut");
  EXPECT_EQ(form.field("txtNOut").colour, FieldColour::White);
  form.focusIn("txtBoxrough");
  type("txtBoxrough", "0.015");
  // The new barrel roughness of 0.015 is in the outlet field once focus has left the barrel field,
  // replacing the 0.012 from load time.
  form.focusOut("txtBoxrough");
  EXPECT_EQ(form.text("txtNOut"), "0.015");
}

// One field's text at three moments: as typed in English units, after switching to metric and
// after switching back. The last may differ from the first, because a switch rewrites numbers in a
// fixed format: 6.5 ft becomes 1.981 m and returns as 6.50.
struct UnitSwitchCase {
  const char* field;
  const char* english;
  const char* metric;
  const char* back;
};

class UnitSwitch : public ::testing::TestWithParam<UnitSwitchCase> {};

TEST_P(UnitSwitch, RoundTripRoundsToTheFormats) {
  // The parameterized class does not derive from InputFormTest, so each case builds its own record
  // and form.
  model::ProjectRecord record;
  InputForm form(record, kToday);
  form.setText(GetParam().field, GetParam().english);
  form.chooseMetric();
  EXPECT_EQ(form.text(GetParam().field), GetParam().metric);
  form.chooseMetric();  // a second time changes nothing
  EXPECT_EQ(form.text(GetParam().field), GetParam().metric);
  form.chooseEnglish();
  EXPECT_EQ(form.text(GetParam().field), GetParam().back);
}

// The first three cases convert: 100 cfs is about 2.8317 cms, shown as 2.832. The other four must
// pass through untouched, being empty, not a number, or a value without a unit to convert. The
// field name doubles as the test name, so a field can stand here only once.
INSTANTIATE_TEST_SUITE_P(Fields, UnitSwitch,
                         ::testing::Values(UnitSwitchCase{"txtDesDischarge", "100", "2.832",
                                                          "100.0"},
                                           UnitSwitchCase{"txtSpan", "6.5", "1.981", "6.50"},
                                           UnitSwitchCase{"txtUppersta", "150", "45.720", "150.00"},
                                           UnitSwitchCase{"txtMinDischarge", "", "", ""},
                                           UnitSwitchCase{"txtRise", "abc", "abc", "abc"},
                                           UnitSwitchCase{"txtTWslope", "0.002", "0.002", "0.002"},
                                           UnitSwitchCase{"txtBarrels", "2", "2", "2"}),
                         [](const auto& info) { return info.param.field; });

TEST_F(InputFormTest, UnitSwitchLabelsAndTheIrregularChannel) {
  // The coordinates are put straight into the record, with no irregular channel window open; the
  // switch to metric must still find and convert them.
  record.IrrSta[1] = 10;
  record.IrrElev[1] = 100;
  form.chooseEnglish();  // already English: only the side slope labels change
  EXPECT_EQ(form.unitLabel("txtTWleftside"), "__H:1V");
  EXPECT_FALSE(form.hasIrregularChannelForm());
  EXPECT_EQ(record.IrrSta[1], 10.0f);

  form.chooseMetric();
  EXPECT_EQ(form.unitLabel("txtDesDischarge"), "cms");
  EXPECT_EQ(form.unitLabel("txtOutletelev"), "m");
  EXPECT_EQ(form.unitLabel("txtTWslope"), "m/m");
  EXPECT_EQ(form.unitLabel("txtTWleftside"), "__H:1V");
  // The coordinates are converted in the record and shown in the (hidden) window.
  ASSERT_TRUE(form.hasIrregularChannelForm());
  // The division runs in double and is narrowed afterwards. The expected value has to be built the
  // same way, or the exact comparison could miss by a rounding step.
  EXPECT_EQ(record.IrrSta[1], static_cast<float>(10.0f / 3.2808));
  EXPECT_EQ(form.irregularChannelForm().text("txtSTA1"), "3.05");
  EXPECT_EQ(form.irregularChannelForm().text("txtELEV1"), "30.48");
  EXPECT_EQ(form.irregularChannelForm().stationHeading(), "Station (m)");
  form.chooseEnglish();
  // The way back starts from the record, not from the shown text: 3.05 times 3.2808 is 10.006,
  // which would read "10.01" instead of "10.00".
  EXPECT_EQ(form.irregularChannelForm().text("txtSTA1"), "10.00");
  EXPECT_EQ(form.irregularChannelForm().elevationHeading(), "Elevation (ft)");
}

// Channel data stored by the irregular channel window change the project (leaving it then
// asks to save them); storing the window unchanged does not.
// Assistive technology hears what each field is and the unit of its number: the two
// roughness fields apart, and the units of the unit system in use.
TEST_F(InputFormTest, AccessibleNamesSayWhatAFieldIsAndItsUnit) {
  EXPECT_EQ(form.accessibleName("txtBoxrough"), "Barrel Roughness Coefficient");
  EXPECT_EQ(form.accessibleName("txtNOut"), "Outlet Section Roughness Coefficient");
  EXPECT_EQ(form.accessibleName("txtTWrough"), "Channel Roughness Coefficient");
  EXPECT_EQ(form.accessibleName("txtMinDischarge"), "Minimum Discharge (cfs)");
  EXPECT_EQ(form.accessibleName("txtTWelev"), "Constant Tailwater Elevation (ft)");
  EXPECT_EQ(form.accessibleName("txtTWslope"), "Channel Bottom Slope (ft/ft)");
  EXPECT_EQ(form.accessibleName("txtBarrels"), "Number of Barrels");
  EXPECT_EQ(form.accessibleName("cboBoxinlet"), "Inlet Type");
  form.chooseMetric();
  EXPECT_EQ(form.accessibleName("txtMaxDischarge"), "Maximum Discharge (cms)");
  EXPECT_EQ(form.accessibleName("txtSpan"), "Span per Barrel (m)");
  // The side slopes' label shows two underscores after a switch; they are not spoken.
  EXPECT_EQ(form.unitLabel("txtTWleftside"), "__H:1V");
  EXPECT_EQ(form.accessibleName("txtTWleftside"), "Channel Left Side Slope (H:1V)");
  // The insertion fails for a name already present, so this proves that no two fields are
  // announced alike. It runs after the switch to metric, with the units of that system in the
  // names.
  std::set<std::string> names;
  for (const std::string& field : InputForm::fieldNames()) {
    EXPECT_TRUE(names.insert(form.accessibleName(field)).second) << field;
  }
}

TEST_F(InputFormTest, StoredIrregularChannelDataMarkTheProjectChanged) {
  // The first save stores a channel of three points and only sets the stage. The flag is then
  // lowered, so the next round can show that opening and storing without an edit leaves it down.
  form.openIrregularChannelForm().setText("txtNIRC", "3");
  ASSERT_EQ(form.saveAndCloseIrregularChannelForm(), std::nullopt);
  form.setFileChanged(false);
  form.openIrregularChannelForm();
  EXPECT_FALSE(form.hasUnstoredIrregularChannelEdits());
  ASSERT_EQ(form.saveAndCloseIrregularChannelForm(), std::nullopt);
  EXPECT_FALSE(form.fileChanged());
  form.openIrregularChannelForm().setText("txtSTA2", "12.5");
  // The edit is noticed while the window is still open, before anything is stored; the record
  // receives 12.5 with the save.
  EXPECT_TRUE(form.hasUnstoredIrregularChannelEdits());
  ASSERT_EQ(form.saveAndCloseIrregularChannelForm(), std::nullopt);
  EXPECT_TRUE(form.fileChanged());
  EXPECT_EQ(record.IrrSta[2], 12.5f);
}

// A unit switch reformats numbers, and an empty text must not come out of it as a zero.
TEST_F(InputFormTest, SingleBrokenBackUpperBreakStaysEmptyThroughSwitches) {
  form.chooseSingleBrokenBack();
  form.chooseMetric();
  form.chooseEnglish();
  EXPECT_EQ(form.text("txtUppersta"), "");
  EXPECT_EQ(form.text("txtUpperelev"), "");
}

TEST_F(InputFormTest, AssignVariablesMessages) {
  // With the discharges still empty, the whole assignment is refused. A returned text is the
  // message to show, and nullopt means success.
  EXPECT_EQ(form.assignVariables(), "Input data is insufficient !");
  for (const char* name : {"txtDesDischarge", "txtMaxDischarge", "txtMinDischarge"}) {
    type(name, "100");
  }
  type("txtDesDischarge", "250");
  // The record holds single precision, whose largest value is about 3.4e38, so 1e39 overflows. The
  // design discharge is changed to 250 first, so that its arrival in the record can be told from
  // the 100 typed before.
  type("txtMaxDischarge", "1e39");
  EXPECT_EQ(form.assignVariables(), "Error:Overflow occurred in AssignVariables");
  // The fields before the failing one are assigned.
  EXPECT_EQ(record.DesDischarge, 250.0f);
}

TEST_F(InputFormTest, AssignVariablesTakesTheWholeForm) {
  // Fields not listed here keep their defaults from load time: the date, the roughness values and
  // the inlet type all appear in the expected file below.
  const std::pair<const char*, const char*> texts[] = {{"txtProject", "Culvert A"},
                                                       {"txtStation", "Sta 12+50"},
                                                       {"txtMinDischarge", "50"},
                                                       {"txtDesDischarge", "300"},
                                                       {"txtMaxDischarge", "600"},
                                                       {"txtBarrels", "2"},
                                                       {"txtTWleftside", "2"},
                                                       {"txtTWrightside", "2"},
                                                       {"txtTWbottom", "10"},
                                                       {"txtTWslope", "0.002"},
                                                       {"txtSpan", "6"},
                                                       {"txtRise", "4"},
                                                       {"txtInletsta", "0"},
                                                       {"txtInletelev", "100"},
                                                       {"txtUppersta", "20"},
                                                       {"txtUpperelev", "99"},
                                                       {"txtLowersta", "120"},
                                                       {"txtLowerelev", "60"},
                                                       {"txtOutletsta", "200"},
                                                       {"txtOutletelev", "58"}};
  for (const auto& [name, value] : texts) type(name, value);
  ASSERT_EQ(form.assignVariables(), std::nullopt);
  EXPECT_EQ(record.ProjectName, "Culvert A");
  EXPECT_EQ(record.Barrels, 2.0f);
  EXPECT_EQ(record.TWType, model::code::kPrismaticChannel);
  EXPECT_EQ(record.TWBottom, 10.0f);
  EXPECT_EQ(record.TWSlope, 0.002f);
  EXPECT_EQ(record.TWRough, 0.035f);
  EXPECT_EQ(record.CulvertShape, model::code::kConcreteBox);
  EXPECT_EQ(record.CulvertRise, 4.0f);
  EXPECT_EQ(record.UpperSta, 20.0f);
  EXPECT_EQ(record.OutletElev, 58.0f);
  EXPECT_EQ(record.DateText, kToday);
  // The file of this record is the example project file, line for line.
  const std::string expected =
      "\"Culvert A\",\"Sta 12+50\",\"12/15/2026\"\r\n"
      "50,300,600,2\r\n"
      "0,2,2,2,10,0,.002,.035\r\n"
      "0,0,6,4,\"Wingwall, 1.5:1 Bevel (18-34 deg. Flare)\",.012,.012\r\n"
      "0,100,20,99,120,60,200,58\r\n"
      "2,2,2\r\n";
  EXPECT_EQ(files::projectFileText(record, model::UnitSystem::English), expected);
}

TEST_F(InputFormTest, ReadingForARunConvertsMetricInput) {
  // Metric is chosen before typing. Numbers typed earlier would be converted by the switch itself,
  // and the conversion made by the reading could not be told apart.
  form.chooseMetric();
  type("txtDesDischarge", "10");
  type("txtMinDischarge", "1");
  type("txtMaxDischarge", "20");
  type("txtSpan", "2");
  type("txtRise", "1.5");
  for (const char* name : {"txtInletsta", "txtInletelev", "txtUppersta", "txtUpperelev",
                           "txtLowersta", "txtLowerelev", "txtOutletsta", "txtOutletelev",
                           "txtTWleftside", "txtTWrightside", "txtTWbottom", "txtTWslope"}) {
    type(name, "1");
  }
  model::AnalysisResults results;
  form.readForRun(results);
  // The record always receives English units for the run: 10 cms becomes 353.147 cfs and a span of
  // 2 m becomes 6.5616 ft. The products are formed in double and then narrowed, to match the
  // stored float exactly.
  EXPECT_EQ(record.DesDischarge, static_cast<float>(10.0 * 35.3147));
  EXPECT_EQ(record.Span, static_cast<float>(2.0 * 3.2808));
  EXPECT_EQ(record.CulvertRise, static_cast<float>(1.5f * 3.2808));
  EXPECT_EQ(record.TWBottom, static_cast<float>(3.2808));
  // Unit-free values are taken as entered.
  EXPECT_EQ(record.TWLeftSide, 1.0f);
  EXPECT_EQ(record.TWSlope, 1.0f);
  EXPECT_EQ(record.BarrelN, 0.012f);
}

// The second argument is the text already in the field, which decides whether a point is still
// allowed. The rule only returns an outcome; the caller has to carry it out, for instance by
// entering a point for an accepted comma.
TEST(KeyRules, NumberFieldKeys) {
  EXPECT_EQ(numberFieldKey('5', "1"), KeyOutcome::Accept);
  EXPECT_EQ(numberFieldKey('.', "1"), KeyOutcome::Accept);
  EXPECT_EQ(numberFieldKey(kBackspaceKey, "1.5"), KeyOutcome::Accept);
  // A second point is dropped without a beep, even over a selected old text.
  EXPECT_EQ(numberFieldKey('.', "1.5"), KeyOutcome::DropSilently);
  EXPECT_EQ(numberFieldKey('.', "0.012"), KeyOutcome::DropSilently);
  for (int key : {int{'-'}, int{'+'}, int{'e'}, int{'E'}, int{' '}, int{'a'}, 3, 22, 24}) {
    EXPECT_EQ(numberFieldKey(key, ""), KeyOutcome::DropWithBeep) << key;
  }
  // A comma enters the point, under the one-point rule.
  EXPECT_EQ(numberFieldKey(',', "400"), KeyOutcome::AcceptAsPoint);
  EXPECT_EQ(numberFieldKey(',', "400.5"), KeyOutcome::DropSilently);
  EXPECT_EQ(numberFieldKey(kEnterKey, "12"), KeyOutcome::MoveToNextField);
  EXPECT_EQ(enterMovesOnKey(kEnterKey), KeyOutcome::MoveToNextField);
  EXPECT_EQ(enterMovesOnKey('x'), KeyOutcome::Accept);

  // IntOk reports through its argument too: a refused key returns 1 and is set to 0, while an
  // accepted one returns 0 and keeps its value.
  int key = '-';
  EXPECT_EQ(IntOk(key), 1);
  EXPECT_EQ(key, 0);
  key = '7';
  EXPECT_EQ(IntOk(key), 0);
  EXPECT_EQ(key, '7');
}

// A pasted text goes in as the field's rules take it, or is refused whole with the character.
TEST(KeyRules, NumberFieldPastes) {
  // A successful paste has refused at 0. Blanks, tabs and line ends are trimmed at the edges but
  // refused inside. A comma counts as a point, so in 1,200.5 the later point is the second one.
  // The text around the paste counts as well: "5" may follow "1.", but ".5" may not join "1.2". In
  // -3e5 the first offending character is the one reported.
  const struct {
    const char* pasted;
    const char* outside;  // the field's text the paste leaves
    const char* text;     // what goes in
    char refused;
    bool isSecondPoint;
  } cases[] = {
      {"400,5", "", "400.5", 0, false}, {" 12.25\r\n", "", "12.25", 0, false},
      {"\t7\t", "1", "7", 0, false},    {"5", "1.", "5", 0, false},
      {"4O0", "", "", 'O', false},      {"-3e5", "", "", '-', false},
      {"1,200.5", "", "", '.', true},   {".5", "1.2", "", '.', true},
      {"1 000", "", "", ' ', false},    {"12\t5", "", "", '\t', false},
  };
  for (const auto& c : cases) {
    const NumberPaste paste = numberFieldPaste(c.pasted, c.outside);
    EXPECT_EQ(paste.text, c.text) << c.pasted;
    EXPECT_EQ(paste.refused, c.refused) << c.pasted;
    EXPECT_EQ(paste.isSecondPoint, c.isSecondPoint) << c.pasted;
  }
  // The message opens with the field's name without its unit, and isSecondPoint selects the
  // wording. A plain bad character is quoted, while a second point is described as "another".
  EXPECT_EQ(refusedPasteMessage("txtDesDischarge", "4O0", numberFieldPaste("4O0", "")),
            "Design Discharge takes digits and one decimal point: \"4O0\" holds \"O\". Nothing "
            "was pasted.");
  EXPECT_EQ(refusedPasteMessage("txtBoxrough", "1,200.5", numberFieldPaste("1,200.5", "")),
            "Barrel Roughness Coefficient takes one decimal point: \"1,200.5\" holds another. "
            "Nothing was pasted.");
}

}  // namespace
}  // namespace zelk::form
