/*
 * Lays out two QLabel panels side by side in a bar and grows the bar to fit panel 0's wrapped
 * text. Setting text, changing the shown state and resizing all end in LayoutPanels, which sets
 * the bar's height and both panels' geometry together.
 */
#include "ui/status_panels.h"

#include <QLabel>

#include <algorithm>

#include "ui/accessible_status.h"

namespace lexarion {

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
  InstallStatusAccessibility();
  for (int i = 0; i < 2; ++i) {
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setTextFormat(Qt::PlainText);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setIndent(3);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panels_[i] = panel;
  }
  // Only panel 0 wraps, so heightForWidth in LayoutPanels can grow it; panel 1 stays one line
  // high.
  panels_[0]->setWordWrap(true);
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
  const int countNeeds = panels_[1]->sizeHint().width();
  const int noteNeeds = panels_[0]->sizeHint().width();
  int countWidth = std::max(kCountWidth, countNeeds);
  // When panel 0's text does not fit beside the default count width, panel 1 gives up room, but
  // never below its own text. Example: width 300, count hint 40, note hint 250 gives 100 at first,
  // then max(40, 50) = 50, leaving 250 for panel 0.
  if (width() - countWidth < noteNeeds) countWidth = std::max(countNeeds, width() - noteNeeds);
  countWidth = std::clamp(countWidth, 0, width());
  const int noteWidth = width() - countWidth;
  const int needed = shown_ ? std::max(kHeight, panels_[0]->heightForWidth(noteWidth)) : 0;
  // The panels take the height the bar is about to have, so they never keep a stale one
  // while the layout catches up.
  if (needed != height()) setFixedHeight(needed);
  panels_[0]->setGeometry(0, 0, noteWidth, needed);
  panels_[1]->setGeometry(noteWidth, 0, countWidth, needed);
}

void StatusPanels::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutPanels();
}

} // namespace lexarion
