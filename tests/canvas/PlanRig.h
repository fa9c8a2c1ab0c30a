#pragma once
// Plans for the canvas tests, put straight into the tables: the layer and tool the pilot
// picked, landouts, turnpoints, and plain pictures in place of the drawn markers.
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include "state/Global_vars.h"

inline MaskedPicture Picture(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::cyan);
  QImage mask(w, h, QImage::Format_Grayscale8);
  mask.fill(0);
  return {img, mask};
}

inline void Layer(int layer, const char* tool) {
  Global_vars::DrawMode = layer;
  Global_vars::CursorType = QString::fromLatin1(tool);
}

inline void AddLandout(int x, int y, int elev = 0) {
  Global_vars::landouts.insert(Global_vars::landouts.end(), {x, y, elev});
}

// A task point with its number column left empty.
inline void AddTurnpoint(const QString& x, const QString& y, const QString& alt = "1000") {
  QStringList r(7);
  r[2] = x;
  r[3] = y;
  r[4] = alt;
  Global_vars::turnpoints.Append(r);
}

// A task point numbered 1, 2, ... in task order.
inline void AddNumberedTurnpoint(const QString& x, const QString& y, const QString& alt = "1000") {
  AddTurnpoint(x, y, alt);
  const int n = Global_vars::turnpoints.RowCount();
  Global_vars::turnpoints.SetCell(n - 1, 0, QString::number(n));
}
