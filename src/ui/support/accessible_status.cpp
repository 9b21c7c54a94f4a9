/*
 * Gives every StatusPanels a custom accessibility interface through a factory installed once, and
 * sends NameChanged events for it. The interface takes its Name from the panels' text unless an
 * explicit accessible name is set. AnnounceStatus passes each event to an optional listener and to
 * Qt.
 */
#include "ui/support/accessible_status.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/main/status_panels.h"

namespace lexarion {
namespace {

class StatusBarAccessible final : public QAccessibleWidget {
 public:
  explicit StatusBarAccessible(StatusPanels* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}

  QString text(QAccessible::Text t) const override {
    const auto* bar = static_cast<const StatusPanels*>(widget());
    // The note, else the note about the file, else the word count.
    if (t == QAccessible::Name && bar->accessibleName().isEmpty()) {
      for (const int panel : {StatusPanels::kNote, StatusPanels::kFile}) {
        if (!bar->PanelText(panel).isEmpty()) return bar->PanelText(panel);
      }
      return bar->PanelText(StatusPanels::kCount);
    }
    return QAccessibleWidget::text(t);
  }
};

std::function<void(const QAccessibleEvent&)>& Listener() {
  static std::function<void(const QAccessibleEvent&)> listener;
  return listener;
}

QAccessibleInterface* StatusFactory(const QString&, QObject* object) {
  // Returning null for any other object lets Qt fall back to its default interface.
  if (auto* bar = qobject_cast<StatusPanels*>(object)) return new StatusBarAccessible(bar);
  return nullptr;
}

} // namespace

void InstallStatusAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(StatusFactory);
    return true;
  }();
  (void)installed;
}

void AnnounceStatus(StatusPanels* bar) {
  // With no screen reader active and no listener, no event is built at all.
  if (!QAccessible::isActive() && !Listener()) return;
  QAccessibleEvent event(bar, QAccessible::NameChanged);
  if (Listener()) Listener()(event);
  QAccessible::updateAccessibility(&event);
}

void SetStatusListener(std::function<void(const QAccessibleEvent&)> listener) { Listener() = std::move(listener); }

} // namespace lexarion
