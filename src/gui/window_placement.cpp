#include "gui/window_placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace zelk::gui {

namespace {

constexpr const char* kNaturalSizeProperty = "zelkNaturalSize";
constexpr int kGap = 8;  // between a window and the one opened beside it

// A scroll area that asks for its content's whole size.
class WholeContentArea : public QScrollArea {
 public:
  QSize sizeHint() const override {
    if (widget() == nullptr) return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return widget()->sizeHint().expandedTo(widget()->minimumSize()) + QSize(frame, frame);
  }
};

bool hasNaturalSize(const QWidget& window) {
  return window.property(kNaturalSizeProperty).toBool();
}

QRect availableArea(const QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

// The decorations a window manager put around a window shown before (none otherwise).
QSize decorations(const QWidget& window) {
  return window.frameGeometry().size() - window.geometry().size();
}

// The room a window's own area has on its screen.
QSize room(const QWidget& window) { return availableArea(window).size() - decorations(window); }

// A natural size cut to the room: a side that is cut shows a scroll bar, which takes its
// breadth from the other side where there is room for it.
QSize fitted(const QWidget& window, QSize natural, QSize room) {
  const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  QSize size = natural;
  if (size.width() > room.width()) size.rheight() += bar;
  if (size.height() > room.height()) size.rwidth() += bar;
  return size.boundedTo(room);
}

// Sizes a window that is about to open so that it stands wholly on its screen.
void fitOnScreen(QWidget& window) {
  if (availableArea(window).isEmpty()) return;
  if (hasNaturalSize(window)) {
    const QSize natural = window.sizeHint();
    window.setFixedSize(fitted(window, natural, room(window)));
    // A window's hint can fall short of what its parts take once laid out (a menu bar is
    // measured before it shows, in a font larger than the form's): what its content still
    // lacks is added.
    if (QLayout* layout = window.layout()) layout->activate();
    QSize lacking(0, 0);
    for (QScrollArea* area : window.findChildren<QScrollArea*>()) {
      if (dynamic_cast<WholeContentArea*>(area) == nullptr || area->window() != &window) continue;
      lacking = lacking.expandedTo(area->sizeHint() - area->size());
    }
    if (lacking.width() > 0 || lacking.height() > 0) {
      window.setFixedSize(fitted(window, natural + lacking, room(window)));
    }
    return;
  }
  // A window given a size of its own keeps it where it fits; the others take their layout's.
  if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  if (window.width() > room(window).width() || window.height() > room(window).height()) {
    window.resize(window.size().boundedTo(room(window)));
  }
}

void centre(QWidget& window) {
  const QRect area = availableArea(window);
  if (area.isEmpty()) return;
  const QSize size = window.frameGeometry().size();
  window.move(area.x() + std::max(0, (area.width() - size.width()) / 2),
              area.y() + std::max(0, (area.height() - size.height()) / 2));
}

}  // namespace

QScrollArea* scrollingArea(QWidget* content) {
  auto* area = new WholeContentArea;
  // The area is no stop of its own on the way through the window's controls (a screen reader
  // would hear nothing there); it scrolls to whichever of them takes the focus.
  area->setFocusPolicy(Qt::NoFocus);
  QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
    if (now != nullptr && area->widget() != nullptr && area->widget()->isAncestorOf(now)) {
      area->ensureWidgetVisible(now);
    }
  });
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setWidget(content);
  // The content keeps the window's background.
  area->viewport()->setAutoFillBackground(false);
  content->setAutoFillBackground(false);
  return area;
}

void fitDialogOnScreen(QWidget& dialog) {
  dialog.ensurePolished();
  const QRect area = availableArea(dialog);
  if (area.isEmpty()) return;
  // The dialog's parts give up room where its own minimum would not fit (an explicit minimum
  // stands over its layout's).
  const QSize least = dialog.minimumSizeHint();
  if (least.width() > room(dialog).width() || least.height() > room(dialog).height()) {
    dialog.setMinimumSize(least.boundedTo(room(dialog)));
  }
  dialog.setMaximumSize(room(dialog));
  dialog.resize(dialog.sizeHint().boundedTo(room(dialog)));
  // Once shown, the dialog knows its decorations: it is fitted and centred again.
  if (!dialog.isVisible()) {
    QTimer::singleShot(0, &dialog, [&dialog] {
      if (!dialog.isVisible() || availableArea(dialog).contains(dialog.frameGeometry())) return;
      fitDialogOnScreen(dialog);
      centre(dialog);
    });
  }
}

void keepNaturalSize(QWidget& window) { window.setProperty(kNaturalSizeProperty, true); }

void openCentred(QWidget& window) {
  if (!window.isVisible()) {
    fitOnScreen(window);
    centre(window);
    window.show();
    // A window shown for the first time learns its decorations only now, and a window of
    // natural size what its menu bar takes.
    if (hasNaturalSize(window) || !availableArea(window).contains(window.frameGeometry())) {
      fitOnScreen(window);
      centre(window);
    }
  }
  window.raise();
  window.activateWindow();
}

void openBeside(QWidget& window, QWidget& anchor) {
  fitOnScreen(window);
  // Shown first, so that the window's frame is known when it is placed.
  window.show();
  fitOnScreen(window);
  const QRect area = availableArea(anchor);
  if (!area.isEmpty()) {
    const QSize size = window.frameGeometry().size();
    const int besideWidth = area.width() - kGap - size.width();
    // An anchor of natural size scrolls its content rather than be covered, down to a third
    // of the screen.
    if (hasNaturalSize(anchor) && anchor.frameGeometry().width() > besideWidth &&
        besideWidth >= area.width() / 3) {
      const QSize narrower(besideWidth - decorations(anchor).width(), room(anchor).height());
      anchor.setFixedSize(fitted(anchor, anchor.sizeHint(), narrower));
    }
    const QRect anchorFrame = anchor.frameGeometry();
    const int together = anchorFrame.width() + kGap + size.width();
    int x = 0;
    if (together <= area.width()) {
      // Side by side, the pair centred: the anchor moves left to make room.
      const int left = area.x() + (area.width() - together) / 2;
      anchor.move(left, anchorFrame.y());
      x = left + anchorFrame.width() + kGap;
    } else {
      x = area.right() + 1 - size.width();
    }
    const int y = std::clamp(anchorFrame.y(), area.y(),
                             std::max(area.y(), area.bottom() + 1 - size.height()));
    window.move(std::max(area.x(), x), y);
  }
  window.raise();
}

}  // namespace zelk::gui
