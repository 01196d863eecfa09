#include "sizing/sizing_form.h"

#include <gtest/gtest.h>

#include <string>

#include "files/project_file.h"
#include "reports/report_surface.h"
#include "sizing/sizing_report.h"

namespace zelk::sizing {
namespace {

const std::string kToday = "3/14/2005";
const std::string kSample1 =
    files::readFileBytes(std::string(ZELK_SOURCE_DIR) + "/samples/sample1.zlk");

// The window's fields make the request: empty fields ask for nothing, a field that is no
// number names itself; the units shown follow the project.
TEST(SizingForm, FieldsMakeTheRequestOrNameTheFieldAtFault) {
  SizingForm form;
  EXPECT_EQ(form.accessibleName("txtHwMax"), "Allowable Headwater Elevation (ft)");
  EXPECT_EQ(form.accessibleName("txtHwdMax"), "Allowable Headwater Depth / Rise (HW/D)");
  form.setUnits(model::UnitSystem::Metric);
  EXPECT_EQ(form.unitLabel("txtVoutMax"), "m/s");

  SizingRequest request;
  ASSERT_EQ(form.request(request), std::nullopt);
  EXPECT_TRUE(criteriaGiven(request.criteria).empty());
  EXPECT_EQ(request.barrelsMax, 4);

  form.setText("txtHwMax", "154.6");
  form.setText("txtVoutMax", "3.5");
  form.jumpInBarrel = true;
  form.shapeChoice = 3;
  form.inletChoice = 1;
  form.setText("txtBarrelsMax", "2");
  ASSERT_EQ(form.request(request), std::nullopt);
  EXPECT_EQ(request.criteria.headwaterElevationMax, 154.6);
  EXPECT_EQ(request.criteria.outletVelocityMax, 3.5);
  EXPECT_TRUE(request.criteria.jumpInBarrel);
  EXPECT_EQ(request.shapes, Shapes::Both);
  EXPECT_EQ(request.inlets, Inlets::All);
  EXPECT_EQ(request.barrelsMax, 2);

  const struct {
    const char* field;
    const char* text;
    const char* message;
  } faults[] = {
      {"txtVoutMin", "fast", "Minimum Outlet Velocity is not a number: \"fast\""},
      {"txtBarrelsMax", "0", "Barrels, at most takes a whole number from 1 to 20"},
      {"txtBarrelsMax", "2.5", "Barrels, at most takes a whole number from 1 to 20"},
  };
  for (const auto& fault : faults) {
    SizingForm wrong;
    wrong.setText(fault.field, fault.text);
    EXPECT_EQ(wrong.request(request), fault.message);
  }
  SizingForm listed;
  listed.sizeList = "box,8\n";
  listed.sizeListName = "sizes.csv";
  EXPECT_EQ(listed.request(request),
            "sizes.csv: line 1: a box takes its span and rise: box,SPAN,RISE");
}

// The table shows the feasible candidates first, the chosen one selected and marked, failing
// values with their margins; a column sorts both ways, keeping the feasible rows first and
// the selection; Ctrl+C gives the table as tab-separated text.
TEST(SizingForm, TheTableOfCandidates) {
  SizingRequest request;
  request.criteria.headwaterElevationMax = 507;
  request.criteria.outletVelocityMax = 12;
  SizingForm form;
  form.showResult(sizeCulvert(kSample1, false, request, kToday));
  const auto& rows = form.rows();
  ASSERT_EQ(rows.size(), 260u);
  EXPECT_TRUE(rows.front().isFeasible);
  EXPECT_FALSE(rows.back().isFeasible);
  ASSERT_GE(form.selectedRow, 0);
  const SizingForm::Row& chosen = rows[static_cast<std::size_t>(form.selectedRow)];
  EXPECT_TRUE(chosen.isChosen);
  EXPECT_EQ(chosen.cells[0].text, "*");
  EXPECT_EQ(form.selectedCandidate(), &form.result()->candidates[*form.result()->chosen]);
  EXPECT_EQ(form.summary(),
            "Chosen: 1 x box 12 x 3 ft, Wingwall, 1.5:1 Bevel (18-34 deg. Flare); governed by "
            "hw_max (margin 0.70 ft)");

  // A single box of 3 by 2 ft: far beyond both limits.
  const auto smallest = std::find_if(rows.begin(), rows.end(), [](const SizingForm::Row& row) {
    return row.cells[1].text == "box 3 x 2" && row.cells[2].text == "1";
  });
  ASSERT_NE(smallest, rows.end());
  EXPECT_TRUE(smallest->cells[4].isFailing);
  EXPECT_EQ(smallest->cells[4].text, "691.55 (-184.55)");
  EXPECT_EQ(smallest->cells[6].text, "66.67 (-54.67)");
  EXPECT_FALSE(smallest->cells[7].isFailing);

  const Candidate* selected = form.selectedCandidate();
  form.sortBy(6);  // outlet velocity, ascending
  EXPECT_EQ(form.selectedCandidate(), selected);
  EXPECT_TRUE(form.rows().front().isFeasible);
  const auto velocity = [&](std::size_t i) { return form.rows()[i].cells[6].text; };
  EXPECT_LE(std::stod(velocity(0)), std::stod(velocity(1)));
  form.sortBy(6);
  EXPECT_FALSE(form.isAscending());
  EXPECT_GE(std::stod(velocity(0)), std::stod(velocity(1)));

  const std::string text = form.tableText();
  EXPECT_TRUE(
      text.starts_with("Chosen\tSize (ft)\tBarrels\tArea (ft2)\tHW elev (ft)\tHW/D\t"
                       "Vout (ft/s)\tFroude\tJump\tInlet\tFails\n"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 261);
}

// The table keeps the units of the search it shows: the form switched to metric afterwards
// changes the fields' labels, not the table's headings, and "Use This Size" is refused until
// the form is back in the units the sizes are in.
TEST(SizingForm, TheSearchShownKeepsItsUnits) {
  SizingRequest request;
  request.criteria.headwaterElevationMax = 507;
  SizingForm form;
  form.showResult(sizeCulvert(kSample1, false, request, kToday));
  EXPECT_EQ(form.refusalToUse(model::UnitSystem::English), std::nullopt);
  form.setUnits(model::UnitSystem::Metric);
  EXPECT_EQ(form.unitLabel("txtHwMax"), "m");
  EXPECT_EQ(form.columnHeadings()[1], "Size (ft)");
  EXPECT_EQ(form.refusalToUse(model::UnitSystem::Metric),
            "The sizes were found in English units (ft); switch the input form back to English "
            "units to use one.");

  SizingForm metric(model::UnitSystem::Metric);
  request.criteria.headwaterElevationMax = 154.6;
  metric.showResult(sizeCulvert(kSample1, true, request, kToday));
  EXPECT_EQ(metric.columnHeadings()[1], "Size (m)");
  EXPECT_NE(metric.refusalToUse(model::UnitSystem::English), std::nullopt);
  EXPECT_EQ(metric.refusalToUse(model::UnitSystem::Metric), std::nullopt);
}

// The report: project, criteria, the chosen culvert with its run's values and what governs
// it, then the candidates around the chosen one, and which of how many they are.
TEST(SizingReport, ThePageOfASearch) {
  SizingRequest request;
  request.criteria.headwaterElevationMax = 507;
  request.criteria.outletVelocityMax = 12;
  request.criteria.jumpInBarrel = true;
  const SizingResult result = sizeCulvert(kSample1, false, request, kToday);
  reports::RecordingSurface page;
  drawSizingReport(page, result, request,
                   {"Sample 1: Elk Creek crossing", "Sta 104+50", kToday, "/projects/sample1.zlk"},
                   "Hydraulics Section");
  ASSERT_TRUE(page.finished());
  const std::string text = page.textInReadingOrder();
  for (const char* expected :
       {"Hydraulics Section", "CULVERT SIZING", "Project Name:  Sample 1: Elk Creek crossing",
        "Allowable headwater elevation:  507 ft", "Maximum outlet velocity:  12 ft/s",
        "Hydraulic jump:  formed and ended inside the barrel",
        "Shapes tried:  the entered shape, standard sizes",
        "Barrels and inlets:  1 to 4, the entered inlet", "Candidates:  260,",
        "Barrels and size:  1 x box 12 x 3 ft", "Headwater elevation:  506.30 ft",
        "Outlet velocity:  11.11 ft/s", "Hydraulic jump:  YES, from 83.03 ft over 33.89 ft",
        "Governed by:  hw_max, margin 0.70 ft", "Candidates in the order of choice",
        "*  box 12 x 3  1  36.00  506.30",
        " to 47 of 260; the sizing window and zelk-cli size list every one."}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }
  // Within the printable area (8 by 10.5 in): 8-point type sets 15 characters to the inch.
  for (const auto& drawn : page.texts()) {
    EXPECT_LE(drawn.row, 63) << drawn.text;
    const double width = drawn.font.points == 8 ? 0.8 : drawn.font.points / 10;
    EXPECT_LE(drawn.column + width * drawn.text.size(), 96) << drawn.text;
  }
}

}  // namespace
}  // namespace zelk::sizing
