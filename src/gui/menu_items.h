#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <tuple>
#include <utility>

namespace zelk::gui {

// Adds a named menu item that calls a slot or signal of `window` when chosen.
template <typename Window, typename Slot>
QAction* addMenuItem(Window* window, QMenu* menu, const char* name, const char* text, Slot slot) {
  QAction* action = menu->addAction(QString::fromLatin1(text));
  action->setObjectName(QString::fromLatin1(name));
  QObject::connect(action, &QAction::triggered, window, slot);
  return action;
}

// The "&English"/"&Metric" pair of a window's unit menu, both checkable.
template <typename Window, typename Slot>
std::pair<QAction*, QAction*> addUnitItems(Window* window, QMenu* menu, Slot english, Slot metric) {
  QAction* englishItem = addMenuItem(window, menu, "mnuEnglish", "&English", english);
  QAction* metricItem = addMenuItem(window, menu, "mnuMetric", "&Metric", metric);
  englishItem->setCheckable(true);
  metricItem->setCheckable(true);
  return {englishItem, metricItem};
}

}  // namespace zelk::gui
