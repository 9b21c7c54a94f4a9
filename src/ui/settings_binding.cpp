/*
 * Binds stored settings to the main window: checkable actions, refresh items, the splitter, the
 * open dialog's file name, and where the main and delete windows are placed. WidgetPlacement works
 * in outer sizes while Qt resizes by client size, so it subtracts the window-system frame, using
 * the reference window's frame while its own is unknown. When no frame is known at all, an
 * OuterSizeKeeper attached to the window keeps the outer size asked for and converts it once the
 * frame appears. Sizes and coordinates are clamped so damaged values stay bounded.
 */
#include "ui/settings_binding.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>

#include <algorithm>
#include <limits>
#include <optional>

#include "ui/main_window.h"
#include "ui/qt_text.h"

namespace lexarion {

namespace {

constexpr std::int64_t kMinSizeLimit = 4096;

// A stored size may exceed the screen, but not without bound: the window's pixels are kept in
// memory, so a damaged value must not ask for gigabytes.
int ClampSize(std::int64_t size, int screenExtent) {
  // The limit is twice the screen but at least 4096: a 1920-pixel screen allows up to 3840, a
  // 1000-pixel one up to 4096. Negative sizes become 0.
  const std::int64_t limit = std::max<std::int64_t>(kMinSizeLimit, 2 * std::int64_t{screenExtent});
  return static_cast<int>(std::clamp<std::int64_t>(size, 0, std::min<std::int64_t>(limit, QWIDGETSIZE_MAX)));
}

QSize PrimaryScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().size() : QSize(1024, 768);
}

int ClampCoordinate(std::int64_t value) {
  // Keeps a coordinate within a quarter of int's range on either side of zero.
  constexpr std::int64_t kLimit = std::numeric_limits<int>::max() / 4;
  return static_cast<int>(std::clamp<std::int64_t>(value, -kLimit, kLimit));
}

QAction* ItemOf(const TFMain& main, CheckItem item) {
  switch (item) {
    case CheckItem::MAutosave: return main.MAutosave;
    case CheckItem::MOnTop: return main.MOnTop;
    case CheckItem::MStatusBar: return main.MStatusBar;
    case CheckItem::MWordWrap: return main.MWordWrap;
    case CheckItem::MExitPrompt: return main.MExitPrompt;
    case CheckItem::MSavePrompt: return main.MSavePrompt;
    case CheckItem::MAddPrompt: return main.MAddPrompt;
    case CheckItem::MModifyPrompt: return main.MModifyPrompt;
    case CheckItem::MDeletePrompt: return main.MDeletePrompt;
  }
  return nullptr;
}

// The decorations the window system has put around a window; none while unknown.
QMargins OwnFrame(const QWidget& w) {
  const QRect outer = w.frameGeometry();
  const QRect inner = w.geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                  outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// The frame's total per axis: margins of 4, 30, 4 and 4 give 8 by 34.
QSize Extra(const QMargins& m) { return QSize(m.left() + m.right(), m.top() + m.bottom()); }

} // namespace

// Holds an outer size set while the window's decorations were unknown, and applies it to the
// client size once they are known. A resize by anyone else drops it.
class OuterSizeKeeper final : public QObject {
 public:
  // The window is the keeper's parent, so it is deleted with the window. Its object name lets Of
  // find it among the window's children.
  explicit OuterSizeKeeper(QWidget& window) : QObject(&window), window_(window) {
    setObjectName(kName);
    window.installEventFilter(this);
  }

  // The keeper of a window, shared by every placement object of that window.
  static OuterSizeKeeper* Of(const QWidget& window) {
    for (QObject* child : window.children()) {
      if (child->objectName() == kName) {
        // A name alone could match some other child; the cast confirms the type.
        if (auto* keeper = dynamic_cast<OuterSizeKeeper*>(child)) return keeper;
      }
    }
    return nullptr;
  }

  std::optional<QSize> pending;  // the outer size asked for
  QSize clientSet;               // the client size given meanwhile

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_ || !pending) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show) return false;
    const QMargins frame = OwnFrame(window_);
    // Once a move, resize or show reveals the frame, the outer size becomes a client size: 800 by
    // 600 with an 8 by 34 frame gives 792 by 566. pending is cleared before resize(), so the
    // Resize event that call sends is ignored here.
    if (!frame.isNull()) {
      const QSize outer = *pending;
      pending.reset();
      window_.resize((outer - Extra(frame)).expandedTo(QSize(0, 0)));
    } else if (type == QEvent::Resize && window_.size() != clientSet) {
      pending.reset();
    }
    return false;
  }

 private:
  static constexpr const char* kName = "OuterSizeKeeper";
  QWidget& window_;
};

WidgetPlacement::WidgetPlacement(QWidget& window, const QWidget* reference)
    : window_(&window), reference_(reference) {}

OuterSizeKeeper& WidgetPlacement::Keeper() {
  OuterSizeKeeper* keeper = OuterSizeKeeper::Of(*window_);
  // Created on first need; every placement of the same window then finds and shares it.
  return keeper ? *keeper : *new OuterSizeKeeper(*window_);
}

QMargins WidgetPlacement::Frame() const {
  const QMargins own = OwnFrame(*window_);
  if (!own.isNull()) return own;
  // Before the window has a frame of its own, the reference window's frame is used; with neither,
  // the margins are zero.
  return reference_ ? OwnFrame(*reference_) : QMargins();
}

Placement WidgetPlacement::CurrentPlacement() const {
  const QRect outer = window_->frameGeometry();
  QSize size = window_->size() + Extra(Frame());
  // While an outer size waits for the frame it is reported as is, so a size set and read back
  // before showing comes back unchanged.
  if (const OuterSizeKeeper* keeper = OuterSizeKeeper::Of(*window_); keeper && keeper->pending) {
    size = *keeper->pending;
  }
  return {outer.left(), outer.top(), size.width(), size.height()};
}

void WidgetPlacement::SetLeft(std::int32_t left) {
  // For a window, move() places the outer frame.
  window_->move(ClampCoordinate(left), window_->frameGeometry().top());
}

void WidgetPlacement::SetTop(std::int32_t top) {
  window_->move(window_->frameGeometry().left(), ClampCoordinate(top));
}

void WidgetPlacement::SetWidth(std::int32_t width) {
  const Placement now = CurrentPlacement();
  // The other dimension comes from CurrentPlacement, so a pending outer height survives setting
  // the width.
  SetOuterSize(QSize(ClampSize(width, PrimaryScreen().width()), now.Height));
}

void WidgetPlacement::SetHeight(std::int32_t height) {
  const Placement now = CurrentPlacement();
  SetOuterSize(QSize(now.Width, ClampSize(height, PrimaryScreen().height())));
}

void WidgetPlacement::SetOuterSize(const QSize& outer) {
  const bool known = !OwnFrame(*window_).isNull();
  const QSize client = (outer - Extra(Frame())).expandedTo(QSize(0, 0));
  OuterSizeKeeper& keeper = Keeper();
  keeper.pending.reset();
  window_->resize(client);
  // Example: asking for 800 by 600 with an 8 by 34 frame resizes to 792 by 566. If the window's
  // limits make that 792 by 500, pending becomes 800 by 534. clientSet lets the keeper tell this
  // resize's own Resize event from a later resize by someone else.
  if (!known) {
    // The size the window actually took (its limits may differ from what was asked).
    keeper.pending = outer + (window_->size() - client);
    keeper.clientSet = window_->size();
  }
}

MainSettingsTarget::MainSettingsTarget(TFMain& main, QWidget& deleteWindow)
    : main_(main), mainPlacement_(main), deletePlacement_(deleteWindow, &main) {}

bool MainSettingsTarget::IsChecked(CheckItem item) const { return ItemOf(main_, item)->isChecked(); }

void MainSettingsTarget::SetChecked(CheckItem item, bool checked) {
  ItemOf(main_, item)->setChecked(checked);
}

void MainSettingsTarget::ApplyViewOptions() {
  // Changing the stay-on-top flag recreates the window, so only when it differs.
  const bool onTop = main_.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  if (onTop != main_.MOnTop->isChecked()) main_.MOnTopClick();
  main_.MStatusBarClick();
  main_.MWordWrapClick();
}

int MainSettingsTarget::RefreshItemCount() const { return static_cast<int>(main_.RefreshItems().size()); }

std::int32_t MainSettingsTarget::RefreshItemDelay(int index) const {
  return main_.RefreshItems().at(index)->data().toInt();
}

bool MainSettingsTarget::IsRefreshItemChecked(int index) const {
  return main_.RefreshItems().at(index)->isChecked();
}

void MainSettingsTarget::SetRefresh(int index) { main_.SetRefresh(main_.RefreshItems().at(index)); }

std::string MainSettingsTarget::OpenDialogFileName() const {
  return FromQt(main_.OpenDialogFileName()).text;
}

void MainSettingsTarget::SetOpenDialogFileName(const std::string& fileName) {
  main_.SetOpenDialogFileName(ToQt(fileName));
}

// The left pane's width is read, the same value that SetSplitterWidth gives back to the left pane.
std::int32_t MainSettingsTarget::SplitterWidth() const { return main_.Panel1()->width(); }

void MainSettingsTarget::SetSplitterWidth(std::int32_t width) {
  QSplitter* splitter = main_.Splitter();
  // The room for both panes is the splitter's width less its handle. A 600-wide splitter with a
  // 5-pixel handle and a stored 250 gives sizes 250 and 345; a stored 900 gives 595 and 0.
  const int total = std::max(0, splitter->width() - splitter->handleWidth());
  const int left = std::clamp(width, 0, std::max(0, total));
  splitter->setSizes({left, std::max(0, total - left)});
}

ScreenSize MainSettingsTarget::PrimaryScreenSize() const {
  const QSize screen = PrimaryScreen();
  return {screen.width(), screen.height()};
}

void MainSettingsTarget::ShowInformation(const std::string& text) {
  main_.GetPrompts().Ask(main_.ApplicationTitle(), ToQt(text), PromptKind::Information, PromptButtons::Ok);
}

} // namespace lexarion
