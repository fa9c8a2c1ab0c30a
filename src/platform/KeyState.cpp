#include "platform/KeyState.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QSet>
#include "platform/Commands.h"

namespace {

// Which held key a key event is about: the physical key where the platform tells
// it, else the key's meaning.
int HeldKeyOf(const QKeyEvent& e) {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("cocoa")) {
    if (e.nativeVirtualKey() == 37) return KeyState::kLKey;
    if (e.nativeVirtualKey() == 49) return KeyState::kSpaceBar;
    if (e.nativeVirtualKey() != 0) return 0;
  } else if (e.nativeScanCode() != 0) {
    if (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) {
      if (e.nativeScanCode() == 46) return KeyState::kLKey;  // evdev KEY_L + 8
      if (e.nativeScanCode() == 65) return KeyState::kSpaceBar;
      return 0;
    }
    if (platform == QLatin1String("windows")) {
      if (e.nativeScanCode() == 0x26) return KeyState::kLKey;
      if (e.nativeScanCode() == 0x39) return KeyState::kSpaceBar;
      return 0;
    }
  }
  if (e.key() == Qt::Key_L) return KeyState::kLKey;
  if (e.key() == Qt::Key_Space) return KeyState::kSpaceBar;
  return 0;
}

class EventKeyState final : public Commands::Guarded<QObject>, public KeyState {
 public:
  EventKeyState() {
    setObjectName(QStringLiteral("Keys"));
    QCoreApplication::instance()->installEventFilter(this);
  }

  bool KeyDown(int keyCode) const override { return down_.contains(keyCode); }
  bool MouseDown() const override { return mouseDown_; }

 protected:
  bool OnEventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride: {  // a shortcut may swallow the press itself
        auto* k = static_cast<QKeyEvent*>(e);
        // With Ctrl, Alt or Meta the key is part of a shortcut (Cmd+Shift+L is Legend Setup)
        // and is never held; Shift alone makes no shortcut, and a capital L is still L.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) break;
        if (int code = HeldKeyOf(*k); code && !k->isAutoRepeat()) down_.insert(code);
        break;
      }
      case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (int code = HeldKeyOf(*k); code && !k->isAutoRepeat()) down_.remove(code);
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
        mouseDown_ = static_cast<QMouseEvent*>(e)->buttons() != Qt::NoButton;
        break;
      case QEvent::ApplicationDeactivate:  // releases elsewhere never reach us
        down_.clear();
        mouseDown_ = false;
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  QSet<int> down_;
  bool mouseDown_ = false;
};

KeyState* g_installed = nullptr;

}  // namespace

KeyState& KeyState::Get() {
  if (g_installed) return *g_installed;
  static EventKeyState* fed = new EventKeyState;  // lives as long as the application
  return *fed;
}

void KeyState::Install(KeyState* state) { g_installed = state; }
