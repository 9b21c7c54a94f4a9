/*
 * Filters drag and drop events on the window and the listed controls; a drag carrying a dictionary
 * file is taken, and its drop emits Dropped after the event has returned.
 */
#include "ui/main/dictionary_drops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

#include <optional>

#include "ui/main/main_logic.h"

namespace lexarion {

DictionaryDrops::DictionaryDrops(QWidget* window, std::initializer_list<QWidget*> controls) : QObject(window) {
  window->setAcceptDrops(true);
  window->installEventFilter(this);
  for (QWidget* control : controls) control->installEventFilter(this);
}

bool DictionaryDrops::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
    return QObject::eventFilter(watched, event);
  }
  auto* drop = static_cast<QDropEvent*>(event);
  const std::optional<QString> file = drop->mimeData() ? DroppedDictionary(*drop->mimeData()) : std::nullopt;
  // Other drags pass on, so the controls still receive dropped text.
  if (!file) return QObject::eventFilter(watched, event);
  drop->acceptProposedAction();
  if (type == QEvent::Drop) {
    // A zero timer defers the signal to the event loop, after the drop has ended.
    QTimer::singleShot(0, this, [this, path = *file] { emit Dropped(path); });
  }
  return true;
}

} // namespace lexarion
