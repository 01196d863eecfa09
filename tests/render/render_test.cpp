#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QSvgRenderer>
#include <cmath>
#include <memory>
#include <string>

#include "form/results/analysis_display.h"
#include "form/results/rating_table_display.h"
#include "form/session.h"
#include "pictures/profile_plot.h"
#include "pictures/rating_curve_plot.h"
#include "pictures/svg_surface.h"
#include "render/painter_picture_surface.h"
#include "render/plot_export.h"
#include "text/picture_format.h"

namespace zelk::render {
namespace {

using pictures::Point;
using pictures::ProfilePlot;
using pictures::RatingCurveKind;
using pictures::RatingCurvePlot;
using pictures::Rect;

// Painting text needs an application; the tests run on the offscreen platform.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "render_test";
    static char* argv[] = {name, nullptr};
    m_application = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override { m_application.reset(); }

 private:
  std::unique_ptr<QGuiApplication> m_application;
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

const std::string kSamples = std::string(ZELK_SOURCE_DIR) + "/samples/";
constexpr double kTwipsPerPixel = 15;

QColor pixelAt(const QImage& image, double xTwips, double yTwips) {
  return image.pixelColor(static_cast<int>(std::lround(xTwips / kTwipsPerPixel)),
                          static_cast<int>(std::lround(yTwips / kTwipsPerPixel)));
}

bool isBlue(const QColor& colour) {
  return colour.blue() > 200 && colour.red() < 80 && colour.green() < 80;
}

// Whether a thin line of the colour passes within a pixel of a point (lines are smoothed).
bool lineNear(const QImage& image, double xTwips, double yTwips, bool (*test)(const QColor&)) {
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (test(pixelAt(image, xTwips + dx * kTwipsPerPixel, yTwips + dy * kTwipsPerPixel))) {
        return true;
      }
    }
  }
  return false;
}

bool isGrey(const QColor& colour) {
  return colour.red() == colour.green() && colour.green() == colour.blue() && colour.red() > 100 &&
         colour.red() < 160;
}

struct AnalysedProfile {
  std::unique_ptr<form::Session> session = std::make_unique<form::Session>("3/14/2005");
  std::unique_ptr<ProfilePlot> plot;

  AnalysedProfile(const char* sample, bool metric) {
    if (metric) session->input.chooseMetric();
    session->openProject(kSamples + sample);
    EXPECT_TRUE(session->runDesign().completed);
    form::AnalysisDisplay display;
    display.open(session->record, *session->results, session->unitSystem);
    plot = std::make_unique<ProfilePlot>(session->record, *session->results, session->unitSystem,
                                         pictures::profileTextsOf(session->input, display, sample));
  }

  QImage image() const {
    return renderImage([&](QPainter& painter) { paintPlot(*plot, painter); }, ProfilePlot::kWidth,
                       ProfilePlot::kHeight);
  }
};

// Points compared as Qt compares them (equal up to rounding in the last bits).
QPointF qt(Point point) { return {point.x, point.y}; }

// The slope labels as the window's painter measures their texts.
std::vector<ProfilePlot::SlopeLabel> slopeLabelsOf(const ProfilePlot& plot) {
  QImage image(1, 1, QImage::Format_RGB32);
  QPainter painter(&image);
  const PainterPictureSurface surface(painter);
  return plot.slopeLabels(surface);
}

TEST(ProfilePlot, CulvertIsDrawnToScaleWithTheWaterShaded) {
  const AnalysedProfile profile("sample1.zlk", false);
  const model::ProjectRecord& record = profile.session->record;
  const model::AnalysisResults& results = *profile.session->results;
  const QImage image = profile.image();
  ASSERT_EQ(image.width(), 726);

  // Inlet and outlet at x = 2640 and 9840: the barrel's grey ends stand there.
  EXPECT_EQ(profile.plot->xOf(0), 2640);
  EXPECT_EQ(profile.plot->xOf(results.InletLen + results.SteepLen + results.OutletLen), 9840);
  // The grey crown runs the rise above the invert, parallel to it.
  for (const double fromOutlet : {10.0, 70.0, 130.0}) {
    const double x = 9840 - fromOutlet * (7200.0 / 230.0);
    const double crown = record.OutletElev + fromOutlet * double(results.OutletSlope) + record.Rise;
    EXPECT_TRUE(lineNear(image, x, profile.plot->yOf(crown), isGrey)) << fromOutlet;
  }

  // Blue water just under the surface of every tenth profile point.
  for (int k = 2; k < results.NYW; k += 10) {
    if (results.YDEPTH[k] < 0.3f) continue;
    const double station = results.XDIST[k];
    const double bed = station <= results.InletLen + results.SteepLen
                           ? record.LowerElev + (results.InletLen + results.SteepLen - station) *
                                                    double(results.SteepSlope)
                           : record.OutletElev + (results.InletLen + results.SteepLen +
                                                  results.OutletLen - station) *
                                                     double(results.OutletSlope);
    if (station < results.InletLen) continue;
    const double x = profile.plot->xOf(station);
    const double surface = profile.plot->yOf(bed + results.YDEPTH[k]);
    const double floor = profile.plot->yOf(bed);
    EXPECT_TRUE(isBlue(pixelAt(image, x, (surface + floor) / 2))) << "point " << k;
  }
  // The headwater bar stands left of the inlet, DHW high.
  EXPECT_TRUE(isBlue(pixelAt(image, 2640 - 175, profile.plot->yOf(record.InletElev + 0.5))));
  // Nothing blue above the headwater.
  EXPECT_FALSE(isBlue(pixelAt(image, 2640 - 175, profile.plot->yOf(results.HWElev) - 200)));
}

// The water is one clean area: nothing blue under the invert (the barrel's floor), in any
// of the three sections, and an edge along a sloping surface blended, not stepped.
TEST(ProfilePlot, WaterStopsAtTheInvertWithCleanEdges) {
  for (const char* sample : {"sample1.zlk", "sample2.zlk"}) {
    const AnalysedProfile profile(sample, false);
    const model::ProjectRecord& record = profile.session->record;
    const model::AnalysisResults& results = *profile.session->results;
    const QImage image = profile.image();
    const double length = double(results.InletLen) + results.SteepLen + results.OutletLen;
    for (double station = 0.5; station < length - 0.5; station += length / 97) {
      double bed = record.OutletElev + (length - station) * double(results.OutletSlope);
      if (station < results.InletLen + results.SteepLen) {
        bed = record.LowerElev +
              (results.InletLen + results.SteepLen - station) * double(results.SteepSlope);
      }
      if (station < results.InletLen) {
        bed = record.UpperElev + (results.InletLen - station) * double(results.InletSlope);
      }
      // Three pixels below the invert's line, the ground is white.
      const double below = profile.plot->yOf(bed) + 3 * kTwipsPerPixel;
      EXPECT_FALSE(isBlue(pixelAt(image, profile.plot->xOf(station), below)))
          << sample << " station " << station;
    }
  }
  // Along the steep section's sloping surface some pixels are blends of blue and white.
  const AnalysedProfile profile("sample1.zlk", false);
  const QImage image = profile.image();
  int blended = 0;
  for (int x = 300; x < 420; ++x) {
    for (int y = 300; y < 480; ++y) {
      const QColor colour = image.pixelColor(x, y);
      blended += colour.blue() == 255 && colour.red() > 40 && colour.red() < 215 &&
                 colour.red() == colour.green();
    }
  }
  EXPECT_GT(blended, 20);
}

// A slope label stands with the bottom of its text at the midpoint of its section's crown
// (just clear of the crown's line) and never crosses the discharge box.
TEST(ProfilePlot, SlopeLabelsStartAtTheCrownsMidpointClearOfTheDischargeBox) {
  const AnalysedProfile profile("sample1.zlk", false);
  for (const ProfilePlot::SlopeLabel& label : slopeLabelsOf(*profile.plot)) {
    const Point middle = (label.from + label.to) / 2;
    const Point lift = label.origin - middle;
    EXPECT_NEAR(std::hypot(lift.x, lift.y), ProfilePlot::kCrownClearance, 1e-9) << label.text;
    EXPECT_LT(lift.y, 0) << label.text;  // above the crown
  }

  // A short inlet section right under the box: its label slides down the crown instead.
  form::Session session("3/14/2005");
  session.openProject(kSamples + "sample1.zlk");
  session.input.setText("txtUppersta", "115");
  session.input.setText("txtDesDischarge", "150");
  ASSERT_TRUE(session.runDesign().completed);
  form::AnalysisDisplay display;
  display.open(session.record, *session.results, session.unitSystem);
  const ProfilePlot plot(session.record, *session.results, session.unitSystem,
                         pictures::profileTextsOf(session.input, display, "short inlet"));
  const std::vector<ProfilePlot::SlopeLabel> labels = slopeLabelsOf(plot);
  ASSERT_EQ(labels.size(), 3u);
  // The inlet section's label does not stand at its usual place, which is under the box.
  const ProfilePlot::SlopeLabel& inlet = labels.front();
  const Point along =
      (inlet.to - inlet.from) / std::hypot(inlet.to.x - inlet.from.x, inlet.to.y - inlet.from.y);
  const Point usual =
      (inlet.from + inlet.to) / 2 + Point{along.y, -along.x} * ProfilePlot::kCrownClearance;
  EXPECT_GT(std::hypot(inlet.origin.x - usual.x, inlet.origin.y - usual.y), 10);
  for (const ProfilePlot::SlopeLabel& label : labels) {
    EXPECT_FALSE(Rect::bounding(label.outline).intersects(ProfilePlot::dischargeBox()))
        << label.text;
  }
}

// The plots' own SVG writer gives a document Qt's SVG renderer draws at the window's size,
// with the water where the painter puts it.
TEST(ProfilePlot, SvgIsThePaintersPicture) {
  const AnalysedProfile profile("sample1.zlk", false);
  QSvgRenderer renderer(QByteArray::fromStdString(pictures::svgOf(*profile.plot)));
  ASSERT_TRUE(renderer.isValid());
  ASSERT_EQ(renderer.defaultSize(), QSize(726, 559));
  QImage drawn(renderer.defaultSize(), QImage::Format_RGB32);
  drawn.fill(Qt::white);
  QPainter painter(&drawn);
  renderer.render(&painter);
  painter.end();
  const QImage painted = profile.image();
  const double inletWater = profile.plot->yOf(profile.session->record.InletElev + 0.5);
  for (const auto& [x, y] : {std::pair{2640.0 - 175, inletWater}, std::pair{5000.0, 800.0}}) {
    EXPECT_EQ(isBlue(pixelAt(drawn, x, y)), isBlue(pixelAt(painted, x, y))) << x << " " << y;
  }
  EXPECT_TRUE(isBlue(pixelAt(drawn, 2640 - 175, inletWater)));
}

TEST(ProfilePlot, ListRowsAndLabels) {
  const AnalysedProfile profile("sample1.zlk", false);
  const std::vector<std::string>& lines = profile.plot->listLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Outlet -> Lower Break");
  // Station, elevation and depth in 20, 20 and 15 characters with one blank between; the
  // first row is the outlet point at station 330 (entered stations).
  ASSERT_GT(lines.size(), 2u);
  EXPECT_EQ(lines[1].size(), 20u + 1 + 20 + 1 + 15);
  EXPECT_EQ(lines[1].substr(0, 20), std::string(13, ' ') + "330.000");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Lower Break -> Upper Break"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Upper Break -> Inlet Section"), lines.end());
  EXPECT_EQ(profile.plot->dischargeLabel(), "Q =  400 cfs");
  EXPECT_EQ(profile.plot->stationLabels().front(), "100.0");
  EXPECT_EQ(profile.plot->stationLabels().back(), "330.0");
  EXPECT_EQ(slopeLabelsOf(*profile.plot).size(), 3u);
  EXPECT_EQ(slopeLabelsOf(*profile.plot)[1].text, "   0.1 ft/ft");
}

TEST(ProfilePlot, MetricLabelsIncludeTheStationOffset) {
  const AnalysedProfile profile("sample1.zlk", true);
  // 100 ft / 3.2808 = 30.48 m; the list rows stay in feet.
  EXPECT_EQ(profile.plot->stationLabels().front(), "30.5");
  EXPECT_EQ(profile.plot->stationLabels().back(), "100.6");
  EXPECT_EQ(profile.plot->dischargeLabel(), " Q = 11.327 cms");
  EXPECT_EQ(profile.plot->listLines()[1].substr(0, 20), std::string(13, ' ') + "330.000");
  EXPECT_NE(slopeLabelsOf(*profile.plot).back().text.find(" m/m"), std::string::npos);
}

TEST(ProfilePlot, SingleBrokenBackHasNoInletSectionSlopeLabel) {
  const AnalysedProfile profile("sample2.zlk", false);
  const auto labels = slopeLabelsOf(*profile.plot);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].text, "  0.25 ft/ft");
}

struct AnalysedTable {
  std::unique_ptr<form::Session> session = std::make_unique<form::Session>("3/14/2005");
  form::RatingTableDisplay display;

  explicit AnalysedTable(const char* sample, bool metric = false) {
    if (metric) session->input.chooseMetric();
    session->openProject(kSamples + sample);
    EXPECT_TRUE(session->runRange().completed);
    display.open(session->record, session->table, session->unitSystem, false);
  }

  RatingCurvePlot plot(RatingCurveKind kind) const {
    return RatingCurvePlot(session->table, display, kind, session->unitSystem,
                           {"P", "L", "3/14/2005", session->input.text("txtDesDischarge"), "f",
                            session->input.unitSystem()});
  }
};

TEST(RatingCurvePlot, DesignPointOnTheCurveAtTheInterpolatedValue) {
  AnalysedTable table("sample1.zlk");
  // The design discharge (400 cfs) is a row of the table: the design point is that row's.
  const RatingCurvePlot plot = table.plot(RatingCurveKind::Headwater);
  ASSERT_TRUE(plot.hasDesignPoint());
  EXPECT_EQ(qt(plot.designPoint()), qt(plot.points()[4]));
  EXPECT_EQ(plot.designValueText(), "6.77");
  EXPECT_EQ(plot.points()[0].x, 1800);
  EXPECT_EQ(plot.points()[10].x, 9000);
  const QImage image = renderImage([&](QPainter& painter) { paintPlot(plot, painter); },
                                   RatingCurvePlot::kWidth, RatingCurvePlot::kHeight);
  // The two blue lines meet at the design point on the red curve.
  const Point design = plot.designPoint();
  EXPECT_TRUE(lineNear(image, (design.x + 1800) / 2, design.y, isBlue));
  EXPECT_TRUE(lineNear(image, design.x, (design.y + 6480) / 2, isBlue));
  const Point between = (plot.points()[7] + plot.points()[8]) / 2;
  const QColor curve = pixelAt(image, between.x, between.y);
  EXPECT_GT(curve.red(), 200);
  EXPECT_LT(curve.green(), 100);

  // Between two rows the value is interpolated: 425 cfs lies halfway between rows 4 and 5
  // (400 and 450 cfs).
  table.session->input.setText("txtDesDischarge", "425");
  const RatingCurvePlot between425 = table.plot(RatingCurveKind::Headwater);
  const double low = table.session->table.TblHW[4];
  const double high = table.session->table.TblHW[5];
  EXPECT_EQ(between425.designValueText(),
            text::formatPicture(low + (high - low) * (425.0 - 400.0) / (450.0 - 400.0), "####.00"));
}

TEST(RatingCurvePlot, MetricLabelsAndTheVelocityCurve) {
  const AnalysedTable table("sample1.zlk", true);
  const RatingCurvePlot depth = table.plot(RatingCurveKind::OutletDepth);
  EXPECT_EQ(depth.horizontalTitle(), "DISCHARGE (cms)");
  EXPECT_EQ(depth.verticalTitle(), "OUTLET DEPTH (m)");
  EXPECT_EQ(depth.dischargeLabels().front(), "2.832");
  const RatingCurvePlot velocity = table.plot(RatingCurveKind::OutletVelocity);
  EXPECT_EQ(velocity.verticalTitle(), "OUTLET VELOCITY (m/s)");
  // The velocity curve plots the displayed (metric) discharges, labelled without conversion.
  EXPECT_EQ(velocity.dischargeLabels().front(), "2.8");
  EXPECT_TRUE(velocity.hasDesignPoint());
}

// The design discharge is entered in the input form's units; the curve may show the other
// system. Its label, point and value follow the curve's units either way.
TEST(RatingCurvePlot, DesignDischargeEnteredInTheOtherUnitSystem) {
  const AnalysedTable english("sample1.zlk");
  const RatingCurvePlot inFeet = english.plot(RatingCurveKind::Headwater);
  const double designHeadwaterFeet = english.session->table.TblHW[4];

  struct Case {
    const char* name;
    bool tableInMetric;
    model::UnitSystem curveUnits;
    const char* designQ;
    double designValue;
  };
  const double metres = designHeadwaterFeet / 3.2808;
  for (const Case& c :
       {Case{"English input, metric curve", false, model::UnitSystem::Metric, "11.327 cms", metres},
        Case{"metric input, English curve", true, model::UnitSystem::English, "400.0 cfs",
             designHeadwaterFeet}}) {
    SCOPED_TRACE(c.name);
    AnalysedTable table("sample1.zlk", c.tableInMetric);
    table.display.switchUnits(c.curveUnits);
    for (const RatingCurveKind kind : {RatingCurveKind::Headwater, RatingCurveKind::OutletDepth,
                                       RatingCurveKind::OutletVelocity}) {
      const RatingCurvePlot plot(
          table.session->table, table.display, kind, c.curveUnits,
          {"P", "L", "3/14/2005", table.session->input.text("txtDesDischarge"), "f",
           table.session->input.unitSystem()});
      EXPECT_EQ(plot.designDischargeText(), c.designQ);
      ASSERT_TRUE(plot.hasDesignPoint());
      // 400 cfs is row 4 of the table, in both systems.
      EXPECT_EQ(qt(plot.designPoint()), qt(plot.points()[4]));
      if (kind == RatingCurveKind::Headwater) {
        EXPECT_EQ(plot.designValueText(), text::formatPicture(c.designValue, "####.00"));
        EXPECT_EQ(qt(plot.designPoint()), qt(inFeet.designPoint()));
      }
    }
  }
}

TEST(RatingCurvePlot, FlatCurvesAreDrawnAcrossTheMiddle) {
  AnalysedTable table("sample1.zlk");
  model::RatingTable flat = table.session->table;
  flat.TblTW.fill(3.5f);
  flat.TblDischarge.fill(400.0f);
  table.display.open(table.session->record, flat, model::UnitSystem::English, false);
  const RatingCurvePlot plot(flat, table.display, RatingCurveKind::Tailwater,
                             model::UnitSystem::English, {"P", "L", "D", "400", "f"});
  for (const Point& point : plot.points()) {
    EXPECT_EQ(qt(point), QPointF((1800 + 9000) / 2.0, 6480 - 4320 / 2.0));
  }
  EXPECT_EQ(plot.valueLabels().front(), "3.50");
  EXPECT_EQ(plot.valueLabels().back(), "3.50");
  EXPECT_EQ(plot.dischargeLabels().back(), "400.0");
  EXPECT_EQ(plot.designValueText(), "3.50");
  const QImage image = renderImage([&](QPainter& painter) { paintPlot(plot, painter); },
                                   RatingCurvePlot::kWidth, RatingCurvePlot::kHeight);
  EXPECT_FALSE(image.isNull());
}

}  // namespace
}  // namespace zelk::render
