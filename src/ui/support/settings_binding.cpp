#include "ui/support/settings_binding.h"

#include "ui/dialogs/file_dialogs.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <optional>

#include "ui/main/main_window.h"
#include "ui/support/qt_text.h"

namespace lexarion {

namespace {

constexpr std::int64_t kMinSizeLimit = 4096;

// A stored size may exceed the screen, but not without bound: the window's pixels are kept in
// memory, so a damaged value must not ask for gigabytes.
int ClampSize(std::int64_t size, int screenExtent) {
  const std::int64_t limit = std::max<std::int64_t>(kMinSizeLimit, 2 * std::int64_t{screenExtent});
  return static_cast<int>(std::clamp<std::int64_t>(size, 0, std::min<std::int64_t>(limit, QWIDGETSIZE_MAX)));
}

QSize PrimaryScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().size() : QSize(1024, 768);
}

int ClampCoordinate(std::int64_t value) {
  constexpr std::int64_t kLimit = std::numeric_limits<int>::max() / 4;
  return static_cast<int>(std::clamp<std::int64_t>(value, -kLimit, kLimit));
}

bool Created(const QWidget& w) {
  const QWindow* handle = w.windowHandle();
  return handle != nullptr && handle->handle() != nullptr;
}

// The decorations the window system has put around a window; none while unknown. Asked of the
// window system itself: the widget's own frame geometry can lag behind it.
QMargins OwnFrame(const QWidget& w) {
  if (!Created(w)) return {};
  const QMargins m = w.windowHandle()->frameMargins();
  if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0) return {};
  return m;
}

// The outer top-left. Before the window exists, its position is kept as the outer one.
QPoint OuterTopLeft(const QWidget& w) {
  const QMargins frame = OwnFrame(w);
  return w.geometry().topLeft() - QPoint(frame.left(), frame.top());
}

// Places the outer top-left where the decorations are known (or the window does not exist
// yet, when Qt places the frame at creation); otherwise places the client there.
void PlaceOuter(QWidget& w, const QPoint& topLeft) {
  if (!Created(w)) {
    w.move(topLeft);
    return;
  }
  const QMargins frame = OwnFrame(w);
  w.setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), w.size()));
}

QSize Extra(const QMargins& m) { return QSize(m.left() + m.right(), m.top() + m.bottom()); }

} // namespace

// Holds an outer frame set while the window's decorations were unknown, and applies it once
// they are known: the client size is corrected, and so is the position where the window
// system placed the client instead of the frame. A resize or move by anyone else drops it.
class OuterSizeKeeper final : public QObject {
 public:
  explicit OuterSizeKeeper(QWidget& window) : QObject(&window), window_(window) {
    setObjectName(kName);
    window.installEventFilter(this);
  }

  // The keeper of a window, shared by every placement object of that window.
  static OuterSizeKeeper* Of(const QWidget& window) {
    for (QObject* child : window.children()) {
      if (child->objectName() == kName) {
        if (auto* keeper = dynamic_cast<OuterSizeKeeper*>(child)) return keeper;
      }
    }
    return nullptr;
  }

  std::optional<QSize> pending;     // the outer size asked for
  QSize clientSet;                  // the client size given meanwhile
  std::optional<QPoint> pendingPos; // the outer top-left asked for

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_ || (!pending && !pendingPos)) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show) return false;
    if (OwnFrame(window_).isNull()) {
      if (type == QEvent::Resize && pending && window_.size() != clientSet) pending.reset();
      if (type == QEvent::Move && pendingPos && OuterTopLeft(window_) != *pendingPos) pendingPos.reset();
      // The window system tells the decorations without an event to the window: look again
      // for a while.
      if ((pending || pendingPos) && window_.isVisible()) StartPolling();
      return false;
    }
    Apply();
    return false;
  }

 private:
  static constexpr const char* kName = "OuterSizeKeeper";
  static constexpr int kPollIntervalMs = 50;
  static constexpr int kPollTimes = 60;

  void StartPolling() {
    if (polls_ > 0) return;
    polls_ = kPollTimes;
    Poll();
  }

  void Poll() {
    if (polls_ <= 0 || (!pending && !pendingPos)) {
      polls_ = 0;
      return;
    }
    if (!OwnFrame(window_).isNull()) {
      polls_ = 0;
      Apply();
      return;
    }
    --polls_;
    QTimer::singleShot(kPollIntervalMs, this, [this] { Poll(); });
  }

  void Apply() {
    const QMargins frame = OwnFrame(window_);
    if (pending) {
      const QSize outer = *pending;
      pending.reset();
      window_.resize((outer - Extra(frame)).expandedTo(QSize(0, 0)));
    }
    if (pendingPos) {
      const QPoint topLeft = *pendingPos;
      pendingPos.reset();
      if (OuterTopLeft(window_) != topLeft) PlaceOuter(window_, topLeft);
    }
  }

  QWidget& window_;
  int polls_ = 0;
};

WidgetPlacement::WidgetPlacement(QWidget& window, const QWidget* reference)
    : window_(&window), reference_(reference) {}

OuterSizeKeeper& WidgetPlacement::Keeper() {
  OuterSizeKeeper* keeper = OuterSizeKeeper::Of(*window_);
  return keeper ? *keeper : *new OuterSizeKeeper(*window_);
}

QMargins WidgetPlacement::Frame() const {
  const QMargins own = OwnFrame(*window_);
  if (!own.isNull()) return own;
  return reference_ ? OwnFrame(*reference_) : QMargins();
}

Placement WidgetPlacement::CurrentPlacement() const {
  const QPoint topLeft = OuterTopLeft(*window_);
  QSize size = window_->size() + Extra(Frame());
  if (const OuterSizeKeeper* keeper = OuterSizeKeeper::Of(*window_); keeper && keeper->pending) {
    size = *keeper->pending;
  }
  return {topLeft.x(), topLeft.y(), size.width(), size.height()};
}

// Setting what the window already has changes nothing, so that a value that was not stored
// does not turn the window's designed client size into an outer one.
void WidgetPlacement::SetLeft(std::int32_t left) {
  const QPoint now = OuterTopLeft(*window_);
  if (now.x() != left) MoveFrame(QPoint(ClampCoordinate(left), now.y()));
}

void WidgetPlacement::SetTop(std::int32_t top) {
  const QPoint now = OuterTopLeft(*window_);
  if (now.y() != top) MoveFrame(QPoint(now.x(), ClampCoordinate(top)));
}

void WidgetPlacement::MoveFrame(const QPoint& topLeft) {
  const bool known = !OwnFrame(*window_).isNull();
  OuterSizeKeeper& keeper = Keeper();
  keeper.pendingPos.reset();
  PlaceOuter(*window_, topLeft);
  if (!known) keeper.pendingPos = topLeft;
}

void WidgetPlacement::SetWidth(std::int32_t width) {
  const Placement now = CurrentPlacement();
  if (now.Width != width) SetOuterSize(QSize(ClampSize(width, PrimaryScreen().width()), now.Height));
}

void WidgetPlacement::SetHeight(std::int32_t height) {
  const Placement now = CurrentPlacement();
  if (now.Height != height) SetOuterSize(QSize(now.Width, ClampSize(height, PrimaryScreen().height())));
}

void WidgetPlacement::SetOuterSize(const QSize& outer) {
  const bool known = !OwnFrame(*window_).isNull();
  const QSize client = (outer - Extra(Frame())).expandedTo(QSize(0, 0));
  OuterSizeKeeper& keeper = Keeper();
  keeper.pending.reset();
  window_->resize(client);
  if (!known) {
    // The size the window actually took (its limits may differ from what was asked).
    keeper.pending = outer + (window_->size() - client);
    keeper.clientSet = window_->size();
  }
}

MainSettingsTarget::MainSettingsTarget(lexarion::MainWindow& main, QWidget& deleteWindow)
    : main_(main), mainPlacement_(main), deletePlacement_(deleteWindow, &main) {}

bool MainSettingsTarget::IsChecked(CheckItem item) const { return main_.IsChecked(item); }

void MainSettingsTarget::SetChecked(CheckItem item, bool checked) { main_.SetChecked(item, checked); }

void MainSettingsTarget::ApplyViewOptions() {
  // Changing the stay-on-top flag recreates the window, so only when it differs.
  const bool onTop = main_.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  if (onTop != main_.IsChecked(CheckItem::OnTop)) main_.ApplyOnTop();
  main_.ApplyStatusBar();
  main_.ApplyWordWrap();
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
  return main_.OpenDialogFileName().toUtf8().toStdString();
}

void MainSettingsTarget::SetOpenDialogFileName(const std::string& fileName) {
  main_.SetOpenDialogFileName(QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size())));
}

std::int32_t MainSettingsTarget::SplitterWidth() const { return main_.ListPane()->width(); }

void MainSettingsTarget::SetSplitterWidth(std::int32_t width) {
  QSplitter* splitter = main_.Splitter();
  const int total = std::max(0, splitter->width() - splitter->handleWidth());
  const int left = std::clamp(width, 0, std::max(0, total));
  splitter->setSizes({left, std::max(0, total - left)});
}

std::vector<ScreenArea> MainSettingsTarget::ScreenAreas() const {
  std::vector<ScreenArea> areas;
  const QScreen* primary = QGuiApplication::primaryScreen();
  auto add = [&areas](const QScreen* screen) {
    const QRect r = screen->availableGeometry();
    areas.push_back({r.x(), r.y(), r.width(), r.height()});
  };
  if (primary) add(primary);
  for (const QScreen* screen : QGuiApplication::screens()) {
    if (screen != primary) add(screen);
  }
  return areas;
}

std::vector<std::string> MainSettingsTarget::RecentFiles() const { return main_.RecentFiles(); }

void MainSettingsTarget::SetRecentFiles(std::vector<std::string> files) { main_.SetRecentFiles(std::move(files)); }

std::string MainSettingsTarget::ExportFormat() const { return ExportSuffix(main_.ExportFilter()).toStdString(); }

void MainSettingsTarget::SetExportFormat(const std::string& suffix) {
  if (const auto filter = ExportFilterOfSuffix(QString::fromStdString(suffix))) main_.SetExportFilter(*filter);
}

void MainSettingsTarget::ShowInformation(const std::string& text) {
  main_.GetPrompts().Ask(main_.ApplicationTitle(), ToQt(text), PromptKind::Information, PromptButtons::Ok);
}

} // namespace lexarion
