#pragma once
// A status bar of two panels: panel 0 takes the width that panel 1 (fixed) leaves.

#include <QWidget>

class QLabel;

namespace lexarion {

class StatusPanels final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kHeight = 19;
  static constexpr int kCountWidth = 100;

  explicit StatusPanels(QWidget* parent = nullptr);

  QString PanelText(int panel) const;
  void SetPanelText(int panel, const QString& text);
  int PanelWidth(int panel) const;
  // Panel 0 width := bar width minus the width of panel 1.
  void LayoutPanels();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* panels_[2];
};

} // namespace lexarion
