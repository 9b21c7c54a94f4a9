#include "ui/status_panels.h"

#include <QLabel>

#include <algorithm>

namespace lexarion {

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
  for (int i = 0; i < 2; ++i) {
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setTextFormat(Qt::PlainText);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setIndent(3);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panels_[i] = panel;
  }
  setFixedHeight(kHeight);
  LayoutPanels();
}

QString StatusPanels::PanelText(int panel) const { return panels_[panel]->text(); }

void StatusPanels::SetPanelText(int panel, const QString& text) { panels_[panel]->setText(text); }

int StatusPanels::PanelWidth(int panel) const { return panels_[panel]->width(); }

void StatusPanels::LayoutPanels() {
  const int h = height();
  const int countWidth = std::min(kCountWidth, width());
  panels_[0]->setGeometry(0, 0, width() - countWidth, h);
  panels_[1]->setGeometry(width() - countWidth, 0, countWidth, h);
}

void StatusPanels::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutPanels();
}

} // namespace lexarion
