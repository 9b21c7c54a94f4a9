#pragma once
// A status bar of two panels: panel 1 (the count) at the right, panel 0 taking the rest. Both
// fit their text: a text of panel 0 too long for one line wraps, and the bar grows to hold it.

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
  // Shown: kHeight pixels high, or more while panel 0 needs more lines; hidden: 0 high.
  void SetShown(bool shown);
  // Panel 1 keeps kCountWidth, wider when its text needs more, narrower (down to its text)
  // when panel 0's text needs the room; panel 0 takes the rest of the bar.
  void LayoutPanels();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* panels_[2];
  bool shown_ = true;
};

} // namespace lexarion
