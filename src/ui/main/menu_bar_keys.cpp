/*
 * Makes a main window's menu bar reachable from the keyboard. A proxy style switches on Alt-key
 * navigation for that bar only. An F10 shortcut sends a lone Alt press and release to the focused
 * widget, so both keys take the same path through the style.
 */
#include "ui/main/menu_bar_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>

namespace lexarion {
namespace {

class MenuBarStyle final : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    // This hint is always answered with 1, whatever the base style says; every other hint is
    // passed through to it.
    if (hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

} // namespace

void ReachMenuBarByKeyboard(QMainWindow& window) {
  QMenuBar* bar = window.menuBar();
  auto* barStyle = new MenuBarStyle;
  // QWidget::setStyle does not take ownership, so parenting the style to the bar makes the bar
  // delete it.
  barStyle->setParent(bar);
  bar->setStyle(barStyle);
  // F10 does what a lone Alt does.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &window);
  f10->setObjectName(QStringLiteral("MenuBarKey"));
  QObject::connect(f10, &QShortcut::activated, &window, [&window] {
    // With no widget focused, the window itself receives the synthetic keys.
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
  });
}

} // namespace lexarion
