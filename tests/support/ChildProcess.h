#pragma once
// Some paths end the process (an unhandled error) or need the real application object;
// their tests start this test executable again as a child with a marker variable set.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

// Starts the child with `var` set and waits for it; false when it did not finish in time.
inline bool RunSelfAsChild(const char* var, QProcess& child) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(var), QStringLiteral("1"));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {});
  return child.waitForFinished(60000);
}
