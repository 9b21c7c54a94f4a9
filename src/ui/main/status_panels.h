#pragma once
// A status bar of panels in one row: the note (kNote, hints and passing notes) taking the room
// the others leave, the state (kState, "Modified") and the count (kCount) at the right; above
// them, only while it has text, a lasting note about the file (kFile) across the whole bar. The
// panels fit their text: a note too long for one line wraps, and the bar grows to hold it.

#include <QWidget>

class QLabel;

namespace lexarion {

class StatusPanels final : public QWidget {
  Q_OBJECT
 public:
  enum Panel { kNote = 0, kCount = 1, kState = 2, kFile = 3, kPanels = 4 };
  static constexpr int kHeight = 19;
  static constexpr int kCountWidth = 100;

  explicit StatusPanels(QWidget* parent = nullptr);

  QString PanelText(int panel) const;
  void SetPanelText(int panel, const QString& text);
  int PanelWidth(int panel) const;
  // Shown: kHeight pixels high, or more while the notes need more lines; hidden: 0 high.
  void SetShown(bool shown);
  // The count keeps kCountWidth, wider when its text needs more, narrower (down to its text)
  // when the note needs the room; the state takes its text's width, none when empty; the note
  // takes the rest of the row.
  void LayoutPanels();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* panels_[kPanels];
  bool shown_ = true;
};

} // namespace lexarion
