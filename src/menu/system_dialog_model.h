// The console's message box and keyboard as the host shows them in the game window: the queue of
// dialogs the game asked for and the player's answer, driven by pad edges and keys. No ImGui here:
// host_system_dialogs.cpp draws the front dialog and feeds this model. Thread-safe: the game's
// threads add dialogs, the UI thread answers them.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "platform/xam/xsystem_ui.h"

namespace qf {

class SystemDialogModel final : public xam::SystemUiHost {
 public:
  struct Box {
    xam::MessageBoxRequest request;
    std::function<void(xam::MessageBoxAnswer)> done;
    uint32_t focus = 0;
  };
  struct Keyboard {
    xam::KeyboardRequest request;
    std::function<void(xam::KeyboardAnswer)> done;
    std::string text;  // UTF-8 while edited
  };
  using Dialog = std::variant<Box, Keyboard>;

  ~SystemDialogModel() override;

  void ShowMessageBox(xam::MessageBoxRequest request,
                      std::function<void(xam::MessageBoxAnswer)> done) override;
  void ShowKeyboard(xam::KeyboardRequest request,
                    std::function<void(xam::KeyboardAnswer)> done) override;

  bool open() const;
  // Runs `f` on the front dialog (UI thread) under the model's lock; false when none is open.
  bool WithFront(const std::function<void(Dialog&)>& f);

  // Pad edges of this frame: left/right move the box's focus, A answers the focus button or the
  // keyboard's text, B cancels.
  void OnPadButtons(uint16_t pressed);
  // The front dialog answered: the box with its focus button, the keyboard with its text.
  void Confirm();
  void Cancel();
  // Cancels every dialog (the window is going away).
  void CancelAll();

 private:
  // Takes the front dialog out and answers it outside the lock.
  void Answer(bool cancelled);

  mutable std::mutex mutex_;
  std::deque<Dialog> dialogs_;
};

}  // namespace qf
