#include "gui/results/rating_curve_window.h"

#include "form/results/rating_table_display.h"
#include "form/session.h"

namespace zelk::gui {

RatingCurveWindow::RatingCurveWindow(Platform& platform, const form::Session& session,
                                     QWidget* parent)
    : PictureWindow(platform, render::RatingCurvePlot::kWidth, render::RatingCurvePlot::kHeight,
                    QStringLiteral("Return to Output Table"), parent),
      m_session(session) {
  setObjectName(QStringLiteral("frmRatingCurve"));
}

RatingCurveWindow::~RatingCurveWindow() = default;

void RatingCurveWindow::fill(const form::RatingTableDisplay& display,
                             render::RatingCurveKind kind) {
  m_kind = kind;
  m_plot = std::make_unique<render::RatingCurvePlot>(
      display.table(), display, kind, display.unitSystem(),
      render::ratingCurveTextsOf(m_session.input, display, m_session.fileName));
  const render::RatingCurvePlot* plot = m_plot.get();
  setPlotPainter([plot](QPainter& painter) { plot->paint(painter); });
  describePicture(plot->title(), plot->description());
}

}  // namespace zelk::gui
