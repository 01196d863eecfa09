/*
 * Draws one rating curve by building a plot object from the table's display and passing it to the
 * base window as a painter. Each fill replaces the plot, so one window can show different kinds in
 * turn.
 */
#include "gui/results/rating_curve_window.h"

#include "form/results/rating_table_display.h"
#include "form/session.h"
#include "render/painter_picture_surface.h"

namespace zelk::gui {

RatingCurveWindow::RatingCurveWindow(Platform& platform, const form::Session& session,
                                     QWidget* parent)
    : PictureWindow(platform, pictures::RatingCurvePlot::kWidth, pictures::RatingCurvePlot::kHeight,
                    QStringLiteral("Return to Output Table"), parent),
      m_session(session) {
  setObjectName(QStringLiteral("frmRatingCurve"));
}

RatingCurveWindow::~RatingCurveWindow() = default;

void RatingCurveWindow::fill(const form::RatingTableDisplay& display,
                             pictures::RatingCurveKind kind) {
  m_kind = kind;
  m_plot = std::make_unique<pictures::RatingCurvePlot>(
      display.table(), display, kind, display.unitSystem(),
      pictures::ratingCurveTextsOf(m_session.input, display, m_session.fileName));
  // The painter borrows this pointer from m_plot, so a new plot must be followed by a new painter
  // before the next repaint.
  const pictures::RatingCurvePlot* plot = m_plot.get();
  setPlotPainter([plot](QPainter& painter) { render::paintPlot(*plot, painter); });
  describePicture(plot->title(), plot->description());
}

}  // namespace zelk::gui
