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

// Starts this test executable again running only the cases of filter, with var set and the
// variables of extra added; false when it did not finish in time. The case tells by var that
// it is the child.
inline bool RunCaseAsChild(const char* var, const QString& filter, QProcess& child,
                           const QProcessEnvironment& extra = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(var), QStringLiteral("1"));
  for (const QString& name : extra.keys()) env.insert(name, extra.value(name));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
  return child.waitForFinished(120000);
}
