#pragma once
// The palettes' small system type, sized in pixels for their fixed layouts: 11 pixels is
// the system's 10 points, 10 pixels the tab labels' 9.
#include <QFont>

inline QFont PaletteFont(int pixels = 11, bool bold = false) {
  QFont f(QStringLiteral("Helvetica"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(pixels);
  if (bold) f.setBold(true);
  return f;
}
