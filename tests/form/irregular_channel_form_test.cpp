/*
 * Covers the irregular channel window from two sides. Built directly on a const record, the form
 * shows the texts, visible fields and messages it derives. Opened through InputForm, it shows what
 * saving and closing do to the record. Typed texts stay in the form until
 * saveAndCloseIrregularChannelForm returns nullopt, and a returned message means that nothing was
 * stored. Coordinates count from 1 in both places, so txtSTA3 goes with IrrSta[3].
 */
#include <gtest/gtest.h>

#include <string>

#include "form/input/input_form.h"
#include "form/input/irregular_channel_form.h"
#include "model/project_record.h"

namespace zelk::form {
namespace {

// An option() of 0 means that none has been chosen yet. The unit system is fixed at construction,
// so the metric wording is read from separate temporary forms.
TEST(IrregularChannelForm, NewProjectShowsZerosAndEveryRow) {
  const model::ProjectRecord record;
  IrregularChannelForm form(record, model::UnitSystem::English);
  EXPECT_EQ(form.text("txtSTA1"), "0");
  EXPECT_EQ(form.text("txtELEV15"), "0");
  for (int row = 1; row <= 15; ++row) EXPECT_TRUE(form.isRowShown(row));
  EXPECT_EQ(form.option(), 0);
  EXPECT_EQ(form.stationHeading(), "Station (ft)");
  EXPECT_EQ(IrregularChannelForm(record, model::UnitSystem::Metric).elevationHeading(),
            "Elevation (m)");
  // Assistive technology hears a coordinate's unit with it.
  EXPECT_EQ(form.accessibleName("txtSTA3"), "Station of coordinate 3 (ft)");
  EXPECT_EQ(IrregularChannelForm(record, model::UnitSystem::Metric).accessibleName("txtELEV12"),
            "Elevation of coordinate 12 (m)");
  EXPECT_EQ(form.accessibleName("txtNmain"), "Manning's n value of the main channel");

  // Five coordinates: rows 6 to 15 hidden once the count is left.
  form.setText("txtNIRC", "5");
  form.leaveCoordinateCount();
  for (int row = 1; row <= 5; ++row) EXPECT_TRUE(form.isRowShown(row)) << row;
  for (int row = 6; row <= 15; ++row) EXPECT_FALSE(form.isRowShown(row)) << row;
  // Raising the count must bring back rows that a smaller count hid. Row 15 was among those hidden
  // at 5.
  form.setText("txtNIRC", "15");
  form.leaveCoordinateCount();
  EXPECT_TRUE(form.isRowShown(15));
}

TEST(IrregularChannelForm, ShowsTheRecord) {
  model::ProjectRecord record;
  record.IrrCount = 4;
  // 12.5 and 98.25 are exact in binary, but 0.002f and 0.035f are not. Their texts must therefore
  // be the short decimals, not the digits of the widened value, such as 0.00200000009.
  record.IrrSta[2] = 12.5f;
  record.IrrElev[2] = 98.25f;
  record.IrrOption = 2;
  record.IrrLeftBank = 2;
  record.IrrRightBank = 3;
  // The leading 0 fills slot 0, which puts the main channel's n, 0.035, at index 2.
  record.IrrN = {0, 0.05f, 0.035f, 0.06f};
  record.IrrSlope = 0.002f;
  const IrregularChannelForm form(record, model::UnitSystem::English);
  EXPECT_EQ(form.text("txtSTA2"), "12.5");
  EXPECT_EQ(form.text("txtELEV2"), "98.25");
  EXPECT_EQ(form.text("txtNIRC"), "4");
  EXPECT_EQ(form.text("txtCOPT"), "2");
  EXPECT_EQ(form.text("txtSlope"), "0.002");
  EXPECT_EQ(form.text("txtNmain"), "0.035");
  EXPECT_EQ(form.option(), 2);
}

TEST(IrregularChannelForm, OptionsShowTheirBoundariesAndRoughness) {
  const model::ProjectRecord record;
  IrregularChannelForm form(record, model::UnitSystem::English);
  struct Expected {
    int option;
    bool left, right;
  };
  // One form serves all four options in turn, so each choice must also undo the one before: going
  // from 2 to 3 hides the left fields, and going from 3 to 4 hides the right ones.
  for (const Expected& e : {Expected{1, true, false}, Expected{2, true, true},
                            Expected{3, false, true}, Expected{4, false, false}}) {
    form.chooseOption(e.option);
    EXPECT_EQ(form.isShown("txtLLP"), e.left) << e.option;
    EXPECT_EQ(form.isShown("txtNleft"), e.left) << e.option;
    EXPECT_EQ(form.isShown("txtRP"), e.right) << e.option;
    EXPECT_EQ(form.isShown("txtNright"), e.right) << e.option;
    EXPECT_TRUE(form.isShown("txtNmain"));
  }
}

// The accepted range is 3 to 15 inclusive, and 2 and 16 are the nearest counts outside it. An
// empty list means the count is accepted.
TEST(IrregularChannelForm, CoordinateCountMessages) {
  const model::ProjectRecord record;
  IrregularChannelForm form(record, model::UnitSystem::English);
  form.setText("txtNIRC", "2");
  EXPECT_EQ(form.checkCoordinateCount(),
            std::vector<std::string>{"Number of Cross-Sections must be >= 3"});
  form.setText("txtNIRC", "16");
  EXPECT_EQ(form.checkCoordinateCount(),
            std::vector<std::string>{"Number of Cross-Sections must be <= 15"});
  form.setText("txtNIRC", "7");
  EXPECT_TRUE(form.checkCoordinateCount().empty());
}

TEST(IrregularChannelForm, SaveAndExitStoresHiddenFieldsAndDefaultsTheOption) {
  model::ProjectRecord record;
  InputForm input(record, "1/1/2026");
  IrregularChannelForm& form = input.openIrregularChannelForm();
  // Opening the window is enough to select the irregular channel as tailwater; no save is needed.
  EXPECT_EQ(record.TWOption, model::code::kIrregularChannel);
  form.setText("txtSlope", "0.003");
  form.setText("txtNIRC", "5");
  form.setText("txtLLP", "2");
  form.setText("txtRP", "4");
  form.setText("txtNleft", "0.05");
  form.setText("txtNmain", "0.03");
  form.setText("txtNright", "0.06");
  form.setText("txtSTA3", "20");
  form.setText("txtELEV3", "95.5");
  // No option chosen: option 1 is stored.
  ASSERT_EQ(input.saveAndCloseIrregularChannelForm(), std::nullopt);
  EXPECT_FALSE(input.hasIrregularChannelForm());
  EXPECT_EQ(record.IrrOption, 1);
  EXPECT_EQ(record.IrrCount, 5);
  EXPECT_EQ(record.IrrSlope, 0.003f);
  EXPECT_EQ(record.IrrSta[3], 20.0f);
  EXPECT_EQ(record.IrrElev[3], 95.5f);

  // "Single main channel" hides the boundaries and overbank n, which are still stored.
  IrregularChannelForm& again = input.openIrregularChannelForm();
  again.chooseOption(4);
  // txtRP is hidden under option 4 but still takes text. Changing it from 4 to 5 proves that the
  // save reads the hidden field and does not merely leave the earlier value in place.
  again.setText("txtRP", "5");
  ASSERT_EQ(input.saveAndCloseIrregularChannelForm(), std::nullopt);
  EXPECT_EQ(record.IrrOption, 4);
  EXPECT_EQ(record.IrrRightBank, 5);
  EXPECT_EQ(record.IrrN[3], 0.06f);
}

// Saving is all or nothing: the valid slope typed beforehand must not reach the record when
// another field fails. The window stays open, so the same form reference can be corrected and
// saved again.
TEST(IrregularChannelForm, FieldThatIsNotANumberStoresNothing) {
  model::ProjectRecord record;
  InputForm input(record, "1/1/2026");
  IrregularChannelForm& form = input.openIrregularChannelForm();
  form.setText("txtSlope", "0.003");
  form.setText("txtELEV7", "");
  const auto message = input.saveAndCloseIrregularChannelForm();
  ASSERT_TRUE(message.has_value());
  EXPECT_NE(message->find("Elevation of coordinate 7"), std::string::npos) << *message;
  EXPECT_TRUE(input.hasIrregularChannelForm());
  EXPECT_EQ(record.IrrSlope, 0.0f);

  // Repairing the elevation leaves the count as the only bad field. 99999 is a readable number,
  // yet it must be refused with a message that names its field.
  form.setText("txtELEV7", "0");
  form.setText("txtNIRC", "99999");
  const auto overflow = input.saveAndCloseIrregularChannelForm();
  ASSERT_TRUE(overflow.has_value());
  EXPECT_NE(overflow->find("Number of Cross-section Coordinates"), std::string::npos);
}

TEST(IrregularChannelForm, CloseControlDiscardsChanges) {
  model::ProjectRecord record;
  InputForm input(record, "1/1/2026");
  input.openIrregularChannelForm().setText("txtSTA1", "44");
  input.closeIrregularChannelForm();
  EXPECT_EQ(record.IrrSta[1], 0.0f);
  // Reopening shows the record's value again, so the discarded "44" must not survive in the input
  // form either.
  EXPECT_EQ(input.openIrregularChannelForm().text("txtSTA1"), "0");
}

}  // namespace
}  // namespace zelk::form
