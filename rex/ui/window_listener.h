// Listeners of a window. The slot order is relied on by the application skeleton and the host's
// input drivers: keep new operations at the end.
#pragma once

#include "rex/ui/ui_event.h"

namespace rex::ui {

class WindowListener {
 public:
  virtual ~WindowListener() = default;
  virtual void OnOpened(UISetupEvent& e) {}
  // The window is closing now; it cannot be stopped any more.
  virtual void OnClosing(UIEvent& e) {}
  // The user asked to close the window; every listener must answer true for it to close.
  virtual bool OnCloseRequested(UIEvent& e) { return true; }
  virtual void OnMonitorUpdate(MonitorUpdateEvent& e) {}
  virtual void OnFullscreenChanged(UIEvent& e) {}
  virtual void OnDpiChanged(UISetupEvent& e) {}
  virtual void OnResize(UISetupEvent& e) {}
  virtual void OnFocusGained(UIEvent& e) {}
  // Keys held when the focus goes are never released to the program: listeners drop them here.
  virtual void OnFocusLost(UIEvent& e) {}
  virtual void OnClosed(UIEvent& e) {}
};

class WindowInputListener {
 public:
  virtual ~WindowInputListener() = default;
  virtual void OnKeyDown(KeyEvent& e) {}
  virtual void OnKeyUp(KeyEvent& e) {}
  virtual void OnKeyChar(KeyEvent& e) {}
  virtual void OnMouseDown(UIEvent& e) {}
  virtual void OnMouseMove(UIEvent& e) {}
  virtual void OnMouseUp(UIEvent& e) {}
  virtual void OnMouseWheel(UIEvent& e) {}
};

}  // namespace rex::ui
