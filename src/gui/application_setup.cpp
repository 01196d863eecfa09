#include "gui/application_setup.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include "gui/accessibility.h"

namespace zelk::gui {

namespace {

// The platform's style, with a focus frame two pixels wide in a strong colour instead of
// the faint dotted one: on option buttons, check boxes, push buttons and picture buttons the
// keyboard focus must be seen at a glance.
class ClearFocusStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_FrameFocusRect) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QColor::fromRgb(kFocusFrameRgb), 2));
    painter->drawRect(QRectF(option->rect).adjusted(1, 1, -1, -1));
    painter->restore();
  }
};

}  // namespace

QFont windowFont(const QFont& desktop) {
  // A size chosen for reading is kept, with the desktop's family, and the windows grow to fit
  // it; at the usual sizes the form keeps its own type.
  if (desktop.pointSizeF() > kFormPointSize) return desktop;
  return QFont(QStringLiteral("Liberation Sans"), kFormPointSize);
}

void configureApplication() {
  QApplication::setOrganizationName(QStringLiteral("ZELK"));
  QApplication::setApplicationName(QStringLiteral("ZELK"));
  QApplication::setDesktopFileName(QStringLiteral("zelk"));
  QApplication::setFont(windowFont(QApplication::font()));
  QApplication::setStyle(new ClearFocusStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
  // The program ends when the input window closes (the registry quits then), not when the
  // last window happens to close.
  QApplication::setQuitOnLastWindowClosed(false);
  installAccessibility();
}

}  // namespace zelk::gui
