#pragma once
// A dictionary file dropped on the window opens: the drag is taken wherever it is over the
// window, also over the controls that take dropped text themselves.

#include <QObject>

#include <initializer_list>

class QEvent;
class QWidget;

namespace lexarion {

class DictionaryDrops final : public QObject {
  Q_OBJECT
 public:
  // Watches `window` and `controls` (widgets inside it); owned by `window`.
  DictionaryDrops(QWidget* window, std::initializer_list<QWidget*> controls);

 signals:
  // A dictionary file was dropped; sent once the drop has ended, so that what it leads to
  // (a save prompt) does not hold the sending program's drag.
  void Dropped(const QString& fileName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace lexarion
