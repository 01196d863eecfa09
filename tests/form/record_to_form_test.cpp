/*
 * Checks how the text of a saved project reaches the input form and the record behind it. Each
 * test feeds project text, often the shared example with one value swapped, through the fixture's
 * reader and then compares field texts, list selections and option choices, and in places the
 * record. The form's unit system and any earlier selections are set before the text is shown,
 * because the reading uses the units and some selections must survive it. The last test goes the
 * full circle from form to saved text to a second form.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/example_project.h"
#include "files/project_file.h"
#include "form/input/input_form.h"
#include "model/project_record.h"
#include "text/run_time_error.h"

namespace zelk::form {
namespace {

constexpr const char* kToday = "12/15/2026";

using test::kExampleBox;

class RecordToForm : public ::testing::Test {
 protected:
  model::ProjectRecord record;
  // Members are initialised in declaration order, so record has to stay above the form that is
  // built on it.
  InputForm form{record, kToday};

  // Numbers are read in whatever unit system the form has at this moment, so a metric test must
  // switch the form before calling this.
  void show(const std::string& bytes) {
    form.showRecord(files::readProjectText(bytes, record, form.unitSystem()), kToday);
  }
};

TEST_F(RecordToForm, EnglishProject) {
  show(kExampleBox);
  EXPECT_EQ(form.text("txtProject"), "Culvert A");
  EXPECT_EQ(form.text("txtDate"), kToday);
  // The record keeps the date from the file, while the field shows the day passed in.
  EXPECT_EQ(record.DateText, "3/14/2005");
  EXPECT_EQ(form.text("txtDesDischarge"), "300");
  EXPECT_EQ(form.text("txtBarrels"), "2");
  EXPECT_EQ(form.text("txtTWslope"), "0.002");
  EXPECT_EQ(form.text("txtTWrough"), "0.035");
  EXPECT_EQ(form.text("txtSpan"), "6");
  EXPECT_EQ(form.text("txtUpperelev"), "99");
  EXPECT_EQ(form.text("txtBoxrough"), "0.012");
  EXPECT_EQ(form.text("txtTWelev"), "");
  EXPECT_EQ(form.list("cboTWshape").selectedText(), "Trapezoid");
  // The first channel material holding "0.035" is chosen.
  EXPECT_EQ(form.list("cboTWMaterial").selectedText(), "Stony bottom, weedy banks, n = 0.035");
  EXPECT_EQ(form.list("cboBoxinlet").selectedText(), "Wingwall, 1.5:1 Bevel (18-34 deg. Flare)");
  EXPECT_EQ(form.tailwater(), TailwaterChoice::DownstreamChannel);
  EXPECT_EQ(form.barrel(), BarrelChoice::ConcreteBox);
  EXPECT_EQ(form.profile(), ProfileChoice::DoubleBrokenBack);
}

TEST_F(RecordToForm, MetricProjectShowsTheDoubleQuotient) {
  // 304.8 m saved in metric units comes back as the quotient of the stored feet.
  form.chooseMetric();
  model::ProjectRecord saved =
      files::readProjectText(kExampleBox, record, model::UnitSystem::English).record;
  saved.OutletSta = 304.8f;
  saved.DesDischarge = 8.5f;
  const std::string bytes = files::projectFileText(saved, model::UnitSystem::Metric);
  show(bytes);
  EXPECT_EQ(form.text("txtOutletsta"), "304.799985664701");
  EXPECT_EQ(form.text("txtBarrels"), "2");
  EXPECT_EQ(form.text("txtTWslope"), "0.002");
  EXPECT_EQ(form.text("txtBoxrough"), "0.012");
  // The shown quotient differs from 304.8 by about 0.000014, less than half a float step at this
  // size, so it narrows to the same float as 304.8f.
  EXPECT_EQ(record.OutletSta, static_cast<float>(304.799985664701));
}

TEST_F(RecordToForm, UnknownRoughnessKeepsTheMaterialSelection) {
  form.chooseChannelMaterial("Short grass, n = 0.027");
  std::string bytes = kExampleBox;
  // The count 9 is the length of the text searched for. If the example no longer held it, find
  // would give npos and replace would throw, not test unchanged data.
  bytes.replace(bytes.find(".002,.035"), 9, ".002,.045");
  show(bytes);
  EXPECT_EQ(form.list("cboTWMaterial").selectedText(), "Short grass, n = 0.027");
  EXPECT_EQ(form.text("txtTWrough"), "0.045");
}

TEST_F(RecordToForm, CircularChannelCodeEndsAsTheListShape) {
  form.chooseChannelShape("Triangle");
  std::string bytes = kExampleBox;
  // Only the second number changes, from 2 to 6; the Triangle chosen beforehand must then win in
  // both the list and the record.
  bytes.replace(bytes.find("0,2,2,2,10"), 10, "0,6,2,2,10");
  show(bytes);
  EXPECT_EQ(form.list("cboTWshape").selectedText(), "Triangle");
  EXPECT_EQ(record.TWShape, model::code::kTriangle);
}

TEST_F(RecordToForm, PipeSingleBrokenBackWithConstantTailwater) {
  const std::string bytes =
      "\"P\",\"S\",\"D\"\r\n10,40,80,1\r\n95.5,2,0,0,0,0,0,0\r\n"
      "3,2,0,0,\"Mitered to Conform to Slope\",.025,.026\r\n"
      "0,100,0,100,80,90,200,89\r\n1,1,1\r\n";
  show(bytes);
  EXPECT_EQ(form.barrel(), BarrelChoice::CircularPipe);
  EXPECT_EQ(form.list("cboPipematerial").selectedText(), "Corr. Metal Pipe");
  EXPECT_EQ(form.list("cboBoxinlet").selectedText(), "Mitered to Conform to Slope");
  EXPECT_EQ(record.Ks, 0.0f);
  // The stored roughness wins over the material's default.
  EXPECT_EQ(form.text("txtBoxrough"), "0.025");
  EXPECT_EQ(form.text("txtNOut"), "0.026");
  EXPECT_EQ(form.text("txtDiameter"), "3");
  EXPECT_EQ(form.text("txtTWelev"), "95.5");
  EXPECT_EQ(form.text("txtTWbottom"), "");
  EXPECT_EQ(form.text("txtUppersta"), "");
  EXPECT_EQ(form.tailwater(), TailwaterChoice::Constant);
  EXPECT_EQ(form.profile(), ProfileChoice::SingleBrokenBack);
}

TEST_F(RecordToForm, InletTypeNotOfferedIsRefusedWithoutChange) {
  form.setText("txtProject", "before");
  std::string bytes = kExampleBox;
  // 42 covers the whole quoted inlet name, both quotes included, so the line keeps its other
  // values.
  bytes.replace(bytes.find("\"Wingwall, 1.5:1"), 42, "\"Thin Edge Projecting\"");
  EXPECT_THROW(show(bytes), text::RunTimeError);
  EXPECT_EQ(form.text("txtProject"), "before");
  EXPECT_EQ(record.ProjectName, "");
}

TEST_F(RecordToForm, SavedProjectReadsBackEveryField) {
  show(kExampleBox);
  ASSERT_EQ(form.assignVariables(), std::nullopt);
  const std::string saved = files::projectFileText(record, model::UnitSystem::English);
  model::ProjectRecord other;
  InputForm reopened(other, kToday);
  reopened.showRecord(files::readProjectText(saved, other, model::UnitSystem::English), kToday);
  for (const std::string& name : InputForm::fieldNames()) {
    // This field shows the day given to showRecord, so it tells nothing about the saved text.
    if (name == "txtDate") continue;
    EXPECT_EQ(reopened.text(name), form.text(name)) << name;
  }
  for (const std::string& name : InputForm::listNames()) {
    EXPECT_EQ(reopened.list(name).selectedText(), form.list(name).selectedText()) << name;
  }
}

}  // namespace
}  // namespace zelk::form
