/*
 * Builds palettes for the UI tests, each starting from the standard palette of a Fusion style.
 * FusionDarkPalette sets its roles without naming a colour group, so every group changes, and then
 * greys the disabled text roles. Qt6ctDarkerPalette sets its roles only in the Active and Inactive
 * groups, so the Disabled group keeps the light Fusion colours.
 */
#pragma once
// The palettes a theme may give: Fusion's light one and a dark Fusion palette as dark desktop
// themes set it.

#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

namespace lexarion::testing_support {

inline QPalette FusionLightPalette() {
  // The style is owned only for this call; standardPalette() is returned by value, so the palette
  // outlives the style.
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  return fusion->standardPalette();
}

inline QPalette FusionDarkPalette() {
  QPalette dark = FusionLightPalette();
  const QColor window(53, 53, 53), base(42, 42, 42), text(Qt::white), disabled(127, 127, 127);
  dark.setColor(QPalette::Window, window);
  dark.setColor(QPalette::WindowText, text);
  dark.setColor(QPalette::Base, base);
  dark.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
  dark.setColor(QPalette::ToolTipBase, window);
  dark.setColor(QPalette::ToolTipText, text);
  dark.setColor(QPalette::Text, text);
  dark.setColor(QPalette::Button, window);
  dark.setColor(QPalette::ButtonText, text);
  dark.setColor(QPalette::BrightText, Qt::red);
  dark.setColor(QPalette::Link, QColor(42, 130, 218));
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  dark.setColor(QPalette::HighlightedText, text);
  dark.setColor(QPalette::PlaceholderText, disabled);
  // This must follow the group-less setColor calls above, which would otherwise overwrite the
  // disabled grey.
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(QPalette::Disabled, role, disabled);
  }
  return dark;
}

// qt6ct's "darker" colour scheme, as its colour file sets every group.
inline QPalette Qt6ctDarkerPalette() {
  QPalette darker = FusionLightPalette();
  const struct {
    QPalette::ColorRole role;
    QColor colour;
  } colours[] = {
      {QPalette::WindowText, QColor(255, 255, 255)}, {QPalette::Button, QColor(0x42, 0x42, 0x45)},
      {QPalette::Light, QColor(0x97, 0x97, 0x97)},   {QPalette::Midlight, QColor(0x5e, 0x5c, 0x5b)},
      {QPalette::Dark, QColor(0x30, 0x2f, 0x2e)},    {QPalette::Mid, QColor(0x4a, 0x49, 0x47)},
      {QPalette::Text, QColor(255, 255, 255)},       {QPalette::BrightText, QColor(255, 255, 255)},
      {QPalette::ButtonText, QColor(255, 255, 255)}, {QPalette::Base, QColor(0x3d, 0x3d, 0x3d)},
      {QPalette::Window, QColor(0x22, 0x20, 0x20)},  {QPalette::Shadow, QColor(0xe7, 0xe4, 0xe0)},
      {QPalette::Highlight, QColor(0x12, 0x60, 0x8a)}, {QPalette::HighlightedText, QColor(0xf9, 0xf9, 0xf9)},
      {QPalette::Link, QColor(0x09, 0x86, 0xd3)},    {QPalette::LinkVisited, QColor(0xa7, 0x0b, 0x06)},
      {QPalette::AlternateBase, QColor(0x5c, 0x5b, 0x5a)}, {QPalette::ToolTipBase, QColor(0x3f, 0x3f, 0x36)},
      {QPalette::ToolTipText, QColor(255, 255, 255)},
  };
  // Each pair goes into both groups; a role not listed here keeps its Fusion light value, e.g.
  // PlaceholderText.
  for (const auto& [role, colour] : colours) {
    darker.setColor(QPalette::Active, role, colour);
    darker.setColor(QPalette::Inactive, role, colour);
  }
  return darker;
}

} // namespace lexarion::testing_support
