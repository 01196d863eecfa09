#include "gui/results/profile_window.h"

#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

#include "form/results/analysis_display.h"
#include "form/session.h"
#include "gui/qt_text.h"
#include "gui/window_placement.h"

namespace zelk::gui {

ProfileListWindow::ProfileListWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmProfileList"));
  setWindowTitle(QStringLiteral("Water Profile  STA-ELEV-DEPTH"));
  auto* layout = new QGridLayout(this);
  const QStringList headings{QStringLiteral("Station"), QStringLiteral("Elevation"),
                             QStringLiteral("Depth")};
  for (int column = 0; column < headings.size(); ++column) {
    auto* heading = new QLabel(headings[column]);
    heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(heading, 0, column);
  }
  m_list = new QListWidget;
  m_list->setObjectName(QStringLiteral("lstProfile"));
  m_list->setAccessibleName(QStringLiteral("Water Profile  STA-ELEV-DEPTH"));
  QFont monospace(QStringLiteral("Courier New"));
  monospace.setStyleHint(QFont::TypeWriter);
  monospace.setPointSize(9);
  m_list->setFont(monospace);
  layout->addWidget(m_list, 1, 0, 1, 3);
  // 4320 by 3255 twips, at 15 twips to the pixel.
  resize(qMax(288, m_list->fontMetrics().horizontalAdvance(QString(58, QLatin1Char('0')))), 217);
}

void ProfileListWindow::fill(const std::vector<std::string>& lines) {
  m_list->clear();
  for (const std::string& line : lines) m_list->addItem(fromProgramText(line));
}

ProfileWindow::ProfileWindow(Platform& platform, const form::Session& session, QWidget* parent)
    : PictureWindow(platform, render::ProfilePlot::kWidth, render::ProfilePlot::kHeight,
                    QStringLiteral("Press to Return to Output Form"), parent),
      m_session(session),
      m_list(std::make_unique<ProfileListWindow>()) {
  setObjectName(QStringLiteral("frmProfile"));
}

ProfileWindow::~ProfileWindow() = default;

void ProfileWindow::fill(const form::AnalysisDisplay& display) {
  render::ProfileTexts texts = render::profileTextsOf(m_session.input, display, m_session.fileName);
  m_plot = std::make_unique<render::ProfilePlot>(m_session.record, *m_session.results,
                                                 m_session.unitSystem, std::move(texts));
  const render::ProfilePlot* plot = m_plot.get();
  setPlotPainter([plot](QPainter& painter) { plot->paint(painter); });
  m_list->fill(m_plot->listLines());
  openCentred(*m_list);
}

void ProfileWindow::closeEvent(QCloseEvent* event) {
  m_list->close();
  PictureWindow::closeEvent(event);
}

}  // namespace zelk::gui
