#pragma once

#include <memory>

#include "gui/results/picture_window.h"
#include "pictures/rating_curve_plot.h"

namespace zelk::form {
class Session;
class RatingTableDisplay;
}  // namespace zelk::form

namespace zelk::gui {

// One rating curve of the rating table, with the design discharge marked on it.
class RatingCurveWindow : public PictureWindow {
  Q_OBJECT

 public:
  RatingCurveWindow(Platform& platform, const form::Session& session, QWidget* parent = nullptr);
  ~RatingCurveWindow() override;

  // Draws the curve of a kind from the rating table as the table window shows it, in the
  // unit system that window shows.
  void fill(const form::RatingTableDisplay& display, pictures::RatingCurveKind kind);
  const pictures::RatingCurvePlot* plot() const { return m_plot.get(); }
  pictures::RatingCurveKind kind() const { return m_kind; }

 private:
  const form::Session& m_session;
  std::unique_ptr<pictures::RatingCurvePlot> m_plot;
  pictures::RatingCurveKind m_kind = pictures::RatingCurveKind::Headwater;
};

}  // namespace zelk::gui
