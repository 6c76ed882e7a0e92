// Events a window hands to its listeners, and the virtual-key codes of key events (the Windows
// virtual-key numbering, which the host's key maps and binds use).
#pragma once

#include <cstdint>

namespace rex::ui {

class Window;

class UIEvent {
 public:
  explicit UIEvent(Window* window = nullptr) : window_(window) {}
  Window* window() const { return window_; }

 private:
  Window* window_;
};

class UISetupEvent : public UIEvent {
 public:
  UISetupEvent(Window* window, uint32_t width, uint32_t height, float scale = 1.0f)
      : UIEvent(window), width_(width), height_(height), scale_(scale) {}
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  float scale() const { return scale_; }

 private:
  uint32_t width_, height_;
  float scale_;
};

class MonitorUpdateEvent : public UIEvent {
 public:
  MonitorUpdateEvent(Window* window, int monitor) : UIEvent(window), monitor_(monitor) {}
  int monitor() const { return monitor_; }

 private:
  int monitor_;
};

// Windows virtual-key codes for the keys the program names.
enum class VirtualKey : uint16_t {
  kNone = 0x00,
  kBack = 0x08,
  kTab = 0x09,
  kReturn = 0x0D,
  kShift = 0x10,
  kControl = 0x11,
  kMenu = 0x12,
  kPause = 0x13,
  kCapital = 0x14,
  kEscape = 0x1B,
  kSpace = 0x20,
  kPrior = 0x21,
  kNext = 0x22,
  kEnd = 0x23,
  kHome = 0x24,
  kLeft = 0x25,
  kUp = 0x26,
  kRight = 0x27,
  kDown = 0x28,
  kInsert = 0x2D,
  kDelete = 0x2E,
  k0 = 0x30,        // '0'..'9' are 0x30..0x39
  kA = 0x41,        // 'A'..'Z' are 0x41..0x5A
  kNumpad0 = 0x60,  // numpad 0..9 are 0x60..0x69
  kMultiply = 0x6A,
  kAdd = 0x6B,
  kSubtract = 0x6D,
  kDecimal = 0x6E,
  kDivide = 0x6F,
  kF1 = 0x70,  // F1..F24 are 0x70..0x87
  kLShift = 0xA0,
  kRShift = 0xA1,
  kLControl = 0xA2,
  kRControl = 0xA3,
  kLMenu = 0xA4,
  kRMenu = 0xA5,
  kOem1 = 0xBA,     // ;
  kOemPlus = 0xBB,  // =
  kOemComma = 0xBC,
  kOemMinus = 0xBD,
  kOemPeriod = 0xBE,
  kOem2 = 0xBF,  // /
  kOem3 = 0xC0,  // ` (the "Backtick" bind)
  kOem4 = 0xDB,  // [
  kOem5 = 0xDC,  // backslash
  kOem6 = 0xDD,  // ]
  kOem7 = 0xDE,  // '
};

class KeyEvent : public UIEvent {
 public:
  KeyEvent(Window* window, VirtualKey key, int repeat_count, bool prev_state, bool modifier_shift,
           bool modifier_ctrl, bool modifier_alt)
      : UIEvent(window),
        key_(key),
        repeat_count_(repeat_count),
        prev_state_(prev_state),
        shift_(modifier_shift),
        ctrl_(modifier_ctrl),
        alt_(modifier_alt) {}

  VirtualKey virtual_key() const { return key_; }
  uint16_t key_code() const { return uint16_t(key_); }
  int repeat_count() const { return repeat_count_; }
  // True when the key was already down before this event (an auto-repeat).
  bool prev_state() const { return prev_state_; }
  bool is_shift_pressed() const { return shift_; }
  bool is_ctrl_pressed() const { return ctrl_; }
  bool is_alt_pressed() const { return alt_; }
  bool is_handled() const { return handled_; }
  void set_handled(bool handled) { handled_ = handled; }

 private:
  VirtualKey key_;
  int repeat_count_;
  bool prev_state_;
  bool shift_, ctrl_, alt_;
  bool handled_ = false;
};

}  // namespace rex::ui
