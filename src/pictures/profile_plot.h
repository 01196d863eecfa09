#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/analysis_results.h"
#include "model/codes.h"
#include "model/project_record.h"
#include "pictures/picture_surface.h"

namespace zelk::form {
class AnalysisDisplay;
class InputForm;
}  // namespace zelk::form

namespace zelk::pictures {

// What the profile plot shows besides the records: the analysis window's project texts,
// the culvert description as typed on the input form, and the file name.
// The plot's texts, in UTF-8.
struct ProfileTexts {
  std::string project;
  std::string location;
  std::string date;
  std::string diameter;    // as typed, for a pipe
  std::string material;    // the pipe material's list text
  std::string span;        // as typed, for a box
  std::string rise;        // as typed, for a box
  std::string lengthUnit;  // the input form's length unit caption, "ft" or "m"
  std::string inletType;   // the inlet type's list text
  std::string barrelN;     // as typed
  std::string outletN;     // as typed
  std::string fileName;
};

// The plot's texts for an analysis: the analysis window's project labels, the culvert as
// typed on the input form, and the project's file name.
ProfileTexts profileTextsOf(const form::InputForm& input, const form::AnalysisDisplay& display,
                            std::string fileName);

// One row of the profile's station/elevation/depth list: a section's title, an empty row
// between sections, or a point (its station, elevation and depth, in feet, "0.000").
struct ProfileListRow {
  std::string title;
  std::array<std::string, 3> values;
  bool isPoint() const { return !values[0].empty(); }
};

// List rows as tab-separated lines for a spreadsheet: a point's station, elevation and depth,
// a section's title alone, an empty line between sections; the column headings first when
// asked for.
std::string listTabSeparated(const std::vector<ProfileListRow>& rows, bool withHeadings);

// The water-surface profile drawn to scale: invert and crown over the three sections, the
// headwater and tailwater bars, the water surface with the water shaded, critical depth,
// the slope labels along the crown, the axes and the header. Coordinates are twips of the
// plot window (10890 x 8385, y downwards): the inlet lies at x = 2640, the outlet at 9840.
class ProfilePlot : public Plot {
 public:
  static constexpr double kWidth = 10890;
  static constexpr double kHeight = 8385;
  static constexpr double kInletX = 2640;
  static constexpr double kOutletX = 9840;

  ProfilePlot(const model::ProjectRecord& record, const model::AnalysisResults& results,
              model::UnitSystem units, ProfileTexts texts);

  double width() const override { return kWidth; }
  double height() const override { return kHeight; }
  // Paints the whole plot; the surface maps twips to its device.
  void paint(PictureSurface& surface) const override;
  // Paints the slope labels along the crown (the printed page draws them again over the
  // window's picture).
  void paintSlopeLabels(PictureSurface& surface) const;

  // The rows of the station/elevation/depth list, with its section headings and blank lines.
  const std::vector<ProfileListRow>& listRows() const { return m_listRows; }
  // The same as lines of text: a point's station, elevation and depth right-aligned in 20,
  // 20 and 15 characters with one blank between.
  std::vector<std::string> listLines() const;

  // Screen position (twips) of an elevation, and of a station from the inlet.
  double yOf(double elevation) const { return 6640 - (elevation - m_bottom) * m_yScale; }
  double xOf(double stationFromInlet) const { return kInletX + stationFromInlet * m_xScale; }

  // The axis tick labels.
  std::vector<std::string> stationLabels() const;
  std::vector<std::string> elevationLabels() const;
  std::string dischargeLabel() const;
  // The lines describing the culvert beside the plot, as the input form has them.
  std::vector<std::string> culvertDescription() const;
  // The plot in words, for assistive technology: the discharge, the culvert and the slopes.
  std::string description() const;
  static constexpr const char* kTitle = "Water surface profile";
  // The slope labels, with the crown points between which each stands, and where each is
  // drawn: the bottom-left corner of its text (`origin`) at the midpoint of the two crown
  // points, just clear of the crown's line, turned by the crown's angle; `outline` is the
  // text's box as drawn. A label that would run into the discharge box slides down along
  // the crown until it is clear, or else hangs under the crown.
  struct SlopeLabel {
    std::string text;
    Point from;
    Point to;
    Point origin = {};
    double degrees = 0;
    std::vector<Point> outline = {};
  };
  // The discharge box, which no slope label may cross.
  static Rect dischargeBox() { return Rect::between({1200, 1800}, {3000, 2160}); }
  // The labels' texts and crown points, not yet placed.
  std::vector<SlopeLabel> slopeLabelTexts() const;
  // The labels as texts measured by the surface's fonts.
  std::vector<SlopeLabel> slopeLabels(const PictureSurface& measure) const;
  static Font slopeLabelFont();
  // How far the bottom of a slope label stands above the crown's centre line (twips): half
  // the crown's pen and a little air.
  static constexpr double kCrownClearance = 45;

 private:
  void buildGeometry();
  void buildWaterSurface();
  double invertYAt(double x) const;
  void paintText(PictureSurface& surface, double x, double y, const std::string& text) const;
  void paintRotated(PictureSurface& surface, Point bottomLeft, double degrees,
                    const std::string& text) const;

  const model::ProjectRecord& m_record;
  const model::AnalysisResults& m_results;
  model::UnitSystem m_units;
  ProfileTexts m_texts;
  double m_height = 0;  // barrel height D
  double m_top = 0;
  double m_bottom = 0;
  double m_xScale = 0;
  double m_yScale = 0;
  // Invert and crown points: outlet, lower break, upper break, inlet.
  std::vector<Point> m_invert;
  std::vector<Point> m_crown;
  // The water surface from the outlet upstream, with the slope of each segment's section.
  std::vector<Point> m_surface;
  std::vector<ProfileListRow> m_listRows;
};

}  // namespace zelk::pictures
