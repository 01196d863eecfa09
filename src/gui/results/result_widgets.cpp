#include "gui/results/result_widgets.h"

#include <QLabel>
#include <QLayout>
#include <QMainWindow>

namespace zelk::gui {

namespace {

const QColor kFormGrey(192, 192, 192);
const QColor kGreyedText(120, 120, 120);

}  // namespace

void applyFormLook(QWidget& window) {
  QPalette grey = window.palette();
  grey.setColor(QPalette::Window, kFormGrey);
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    grey.setColor(QPalette::Disabled, role, kGreyedText);
  }
  window.setPalette(grey);
  window.setAutoFillBackground(true);
}

QLabel* makeValueBox(const QString& name, const QString& caption, int widthChars,
                     Qt::Alignment alignment) {
  auto* box = new QLabel;
  box->setObjectName(name);
  box->setAccessibleName(caption);
  box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  box->setAlignment(alignment);
  box->setMargin(1);
  box->setIndent(3);
  box->setBackgroundRole(QPalette::Base);
  box->setAutoFillBackground(true);
  QPalette white = box->palette();
  white.setColor(QPalette::Base, Qt::white);
  box->setPalette(white);
  box->setTextInteractionFlags(Qt::NoTextInteraction);
  box->setFixedWidth(valueBoxWidth(*box, widthChars));
  return box;
}

int valueBoxWidth(const QWidget& window, int widthChars) {
  return window.fontMetrics().horizontalAdvance(QString(widthChars, QLatin1Char('0'))) + 12;
}

void fixWindowSize(QMainWindow& window) {
  window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  window.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace zelk::gui
