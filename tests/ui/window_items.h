#pragma once
// The main window's menu items and menus, found by their object names as the window's own
// items are everywhere outside it.

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QtGlobal>

namespace lexarion::testing_support {

template <typename T = QAction>
T* Item(const QObject& window, const char* name) {
  T* item = window.findChild<T*>(QString::fromLatin1(name));
  if (item == nullptr) qFatal("The window has no item named %s", name);
  return item;
}

} // namespace lexarion::testing_support
