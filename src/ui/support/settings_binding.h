#pragma once
// The stored settings bound to the windows: menu check marks, the refresh delay, the
// splitter, the Open dialog's file name and the outer frames of the main and delete windows.

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include "settings/settings.h"

namespace lexarion {

class MainWindow;

class OuterSizeKeeper;

// A top-level window's outer frame. A window's decorations are known only once the window
// system has framed it; an outer size set before that is kept aside and reported as is, and
// the client size and position are corrected as soon as the decorations are known.
// `reference` (another window of the program) lends its decorations as the first guess.
class WidgetPlacement final : public PlacedWindow {
 public:
  explicit WidgetPlacement(QWidget& window, const QWidget* reference = nullptr);

  Placement CurrentPlacement() const override;
  void SetLeft(std::int32_t left) override;
  void SetTop(std::int32_t top) override;
  void SetWidth(std::int32_t width) override;
  void SetHeight(std::int32_t height) override;

  // The decorations around the client area: actual once known, else borrowed or none.
  QMargins Frame() const;

 private:
  OuterSizeKeeper& Keeper();
  void SetOuterSize(const QSize& outer);
  void MoveFrame(const QPoint& topLeft);

  QPointer<QWidget> window_;
  QPointer<const QWidget> reference_;
};

// The main window's side of the settings.
class MainSettingsTarget final : public SettingsTarget {
 public:
  // lexarion::MainWindow, since MainWindow() below names the placement.
  MainSettingsTarget(lexarion::MainWindow& main, QWidget& deleteWindow);

  bool IsChecked(CheckItem item) const override;
  void SetChecked(CheckItem item, bool checked) override;
  void ApplyViewOptions() override;
  int RefreshItemCount() const override;
  std::int32_t RefreshItemDelay(int index) const override;
  bool IsRefreshItemChecked(int index) const override;
  void SetRefresh(int index) override;
  std::string OpenDialogFileName() const override;
  void SetOpenDialogFileName(const std::string& fileName) override;
  std::int32_t SplitterWidth() const override;
  void SetSplitterWidth(std::int32_t width) override;
  PlacedWindow& MainWindow() override { return mainPlacement_; }
  PlacedWindow& DeleteWindow() override { return deletePlacement_; }
  std::vector<ScreenArea> ScreenAreas() const override;
  void ShowInformation(const std::string& text) override;
  std::vector<std::string> RecentFiles() const override;
  void SetRecentFiles(std::vector<std::string> files) override;
  std::string ExportFormat() const override;
  void SetExportFormat(const std::string& suffix) override;

 private:
  lexarion::MainWindow& main_;
  WidgetPlacement mainPlacement_;
  WidgetPlacement deletePlacement_;
};

} // namespace lexarion
