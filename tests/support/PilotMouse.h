#pragma once
// Mouse events on the main window's canvas as the pilot makes them, sent to the canvas itself.
#include <QApplication>
#include <QMouseEvent>

#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"

inline void Send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QWidget& canvas = *MainWindow::instance().ImageView1;
  QMouseEvent e(type, at, canvas.mapToGlobal(at), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(&canvas, &e);
}
// The pointer comes to the press point, presses and drags halfway to the release point.
inline void PressAndDrag(QPointF from, QPointF to) {
  Send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
  Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
}
inline void Release(QPointF at) {
  Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}
// A whole gesture: press, drag to the release point, let go.
inline void Gesture(QPointF from, QPointF to) {
  PressAndDrag(from, to);
  Release(to);
}
inline void Click(QPointF at) { Gesture(at, at); }
