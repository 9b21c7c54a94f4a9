/*
 * Lays out the status labels by hand: an optional file panel across the full width on top, and
 * below it a row of note, state and count panels. The panel widths and the bar's own height are
 * worked out again on every text change, every shown or hidden change and every resize.
 */
#include "ui/main/status_panels.h"

#include <QLabel>

#include <algorithm>

#include "ui/support/accessible_status.h"

namespace lexarion {

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
  InstallStatusAccessibility();
  for (int i = 0; i < kPanels; ++i) {
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setTextFormat(Qt::PlainText);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setIndent(3);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panels_[i] = panel;
  }
  panels_[kNote]->setWordWrap(true);
  panels_[kFile]->setWordWrap(true);
  setFixedHeight(kHeight);
  LayoutPanels();
}

QString StatusPanels::PanelText(int panel) const { return panels_[panel]->text(); }

void StatusPanels::SetPanelText(int panel, const QString& text) {
  panels_[panel]->setText(text);
  LayoutPanels();
}

int StatusPanels::PanelWidth(int panel) const { return panels_[panel]->width(); }

void StatusPanels::SetShown(bool shown) {
  shown_ = shown;
  LayoutPanels();
}

void StatusPanels::LayoutPanels() {
  QLabel* note = panels_[kNote];
  QLabel* count = panels_[kCount];
  QLabel* state = panels_[kState];
  QLabel* file = panels_[kFile];
  // The state panel takes its size hint when it has text and nothing otherwise, at most the bar's
  // width.
  const int stateWidth = std::min(state->text().isEmpty() ? 0 : state->sizeHint().width(), width());
  const int room = width() - stateWidth;
  const int countNeeds = count->sizeHint().width();
  const int noteNeeds = note->sizeHint().width();
  int countWidth = std::max(kCountWidth, countNeeds);
  // The count panel gets at least kCountWidth, but gives that back down to its own hint when the
  // note would not fit. For example, with room 500, count hint 80 and note hint 450, the count
  // gets 80 and the note 420, where it wraps.
  if (room - countWidth < noteNeeds) countWidth = std::max(countNeeds, room - noteNeeds);
  countWidth = std::clamp(countWidth, 0, room);
  const int noteWidth = room - countWidth;
  // The file row takes no height while hidden or empty, and wrapped text may make it taller than
  // kHeight.
  const int fileHeight = shown_ && !file->text().isEmpty() ? std::max(kHeight, file->heightForWidth(width())) : 0;
  // While not shown, the row takes no height, so the bar collapses to zero.
  const int rowHeight = shown_ ? std::max(kHeight, note->heightForWidth(noteWidth)) : 0;
  const int needed = fileHeight + rowHeight;
  // The panels take the height the bar is about to have, so they never keep a stale one
  // while the layout catches up.
  if (needed != height()) setFixedHeight(needed);
  file->setGeometry(0, 0, width(), fileHeight);
  file->setVisible(fileHeight > 0);
  note->setGeometry(0, fileHeight, noteWidth, rowHeight);
  state->setGeometry(noteWidth, fileHeight, stateWidth, rowHeight);
  // With no state text, the state panel takes no width and is hidden.
  state->setVisible(stateWidth > 0);
  count->setGeometry(noteWidth + stateWidth, fileHeight, countWidth, rowHeight);
}

void StatusPanels::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutPanels();
}

} // namespace lexarion
