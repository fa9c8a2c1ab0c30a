// The real dialogs of Ui: a message over a window that closes on its own outlives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/Ui.h"

// The splash closes on its timer while a message raised at start-up is open over it: the message
// stays until it is answered, rather than going with the splash (a message box on the stack that
// its parent deletes is freed twice).
TEST(QtUi, AMessageOverAWindowThatClosesOnItsOwnStaysUntilAnswered) {
  auto* splash = new QWidget;
  splash->setAttribute(Qt::WA_DeleteOnClose);
  splash->setProperty(Ui::kClosesOnItsOwn, true);
  splash->resize(200, 100);
  splash->show();
  splash->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(splash));
  const QPointer<QWidget> gone = splash;
  QTimer::singleShot(50, splash, [splash] { splash->close(); });
  bool answered = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!gone && box) {
      answered = true;
      box->close();
    }
  });
  closer.start(20);
  QtUi().MsgBox(QStringLiteral("The map is shown without its rings."));
  EXPECT_TRUE(gone.isNull()) << "the splash has closed";
  EXPECT_TRUE(answered) << "the message was there to answer after the splash had gone";
}
