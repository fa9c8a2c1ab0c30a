#pragma once
// Pictures for a look: saved into the folder named by TOVRIN_SCREENSHOT, when it names one.
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

inline void ShotOf(QWidget& w, const QString& name) {
  const QString out = qEnvironmentVariable("TOVRIN_SCREENSHOT");
  if (!out.isEmpty()) w.grab().save(QDir(out).filePath(name));
}
inline void ShotOf(const QImage& image, const QString& name) {
  const QString out = qEnvironmentVariable("TOVRIN_SCREENSHOT");
  if (!out.isEmpty()) image.save(QDir(out).filePath(name));
}
