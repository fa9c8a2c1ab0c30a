#pragma once
// The state of the keyboard keys and the mouse button at this moment, for the
// held-key timer. Qt cannot poll the keyboard, so the state is kept from the
// application's key and mouse events; tests install their own.
class KeyState {
 public:
  // Keys by the codes the held keys use (the Mac virtual key codes); elsewhere
  // the physical L key and space bar are meant.
  static constexpr int kLKey = 37;
  static constexpr int kSpaceBar = 49;

  virtual ~KeyState() = default;
  // Held: pressed alone or with Shift, and not let go since. A key pressed with Ctrl, Alt
  // or Meta belongs to a shortcut and is never held, so its release lets nothing go either.
  virtual bool KeyDown(int keyCode) const = 0;
  virtual bool MouseDown() const = 0;

  // The installed state, else the one fed from the application's events (which
  // starts listening on first use: call it once at start-up).
  static KeyState& Get();
  // Tests: put `state` in place (not owned); nullptr gives the event-fed one back.
  static void Install(KeyState* state);
};
