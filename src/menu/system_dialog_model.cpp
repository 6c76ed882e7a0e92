/*
 * Queues message boxes and keyboards in arrival order and answers them from the front, so a later
 * dialog waits until the earlier one is answered. Confirm and Cancel both end in Answer, which
 * removes the front entry under the lock and runs its callback with the lock released. The
 * destructor answers whatever is still queued as cancelled.
 */
#include "src/menu/system_dialog_model.h"

#include <algorithm>

#include "rex/input/input_types.h"

namespace qf {

SystemDialogModel::~SystemDialogModel() {
  CancelAll();
}

void SystemDialogModel::ShowMessageBox(xam::MessageBoxRequest request,
                                       std::function<void(xam::MessageBoxAnswer)> done) {
  std::lock_guard lock(mutex_);
  uint32_t buttons = uint32_t(request.buttons.size());
  // An out-of-range focus lands on the last button: with 3 buttons, 5 becomes 2. Zero buttons is
  // handled apart because buttons - 1 would wrap.
  uint32_t focus = buttons == 0 ? 0 : std::min(request.focus, buttons - 1);
  dialogs_.push_back(Box{std::move(request), std::move(done), focus});
}

void SystemDialogModel::ShowKeyboard(xam::KeyboardRequest request,
                                     std::function<void(xam::KeyboardAnswer)> done) {
  std::lock_guard lock(mutex_);
  std::string text = xam::Utf8(request.default_text);
  dialogs_.push_back(Keyboard{std::move(request), std::move(done), std::move(text)});
}

bool SystemDialogModel::open() const {
  std::lock_guard lock(mutex_);
  return !dialogs_.empty();
}

bool SystemDialogModel::WithFront(const std::function<void(Dialog&)>& f) {
  std::lock_guard lock(mutex_);
  if (dialogs_.empty()) return false;
  f(dialogs_.front());
  return true;
}

void SystemDialogModel::OnPadButtons(uint16_t pressed) {
  namespace in = rex::input;
  {
    std::lock_guard lock(mutex_);
    if (dialogs_.empty()) return;
    if (auto* box = std::get_if<Box>(&dialogs_.front())) {
      uint32_t n = uint32_t(box->request.buttons.size());
      if (n > 0 && (pressed & in::kDpadLeft) && box->focus > 0) --box->focus;
      if (n > 0 && (pressed & in::kDpadRight) && box->focus + 1 < n) ++box->focus;
    }
  }
  // The lock is released by now, since Confirm and Cancel take the non-recursive mutex again. A
  // wins when both are pressed.
  if (pressed & in::kButtonA) {
    Confirm();
  } else if (pressed & in::kButtonB) {
    Cancel();
  }
}

void SystemDialogModel::Confirm() {
  Answer(false);
}

void SystemDialogModel::Cancel() {
  Answer(true);
}

void SystemDialogModel::CancelAll() {
  while (open()) Cancel();
}

void SystemDialogModel::Answer(bool cancelled) {
  std::optional<Dialog> front;
  {
    std::lock_guard lock(mutex_);
    if (dialogs_.empty()) return;
    // Moved into a local so the callback can queue another dialog or call open() without
    // deadlocking.
    front = std::move(dialogs_.front());
    dialogs_.pop_front();
  }
  if (auto* box = std::get_if<Box>(&*front)) {
    box->done({cancelled, cancelled ? xam::kNoButton : box->focus});
  } else {
    auto& keyboard = std::get<Keyboard>(*front);
    keyboard.done({cancelled, cancelled ? std::u16string() : xam::Utf16(keyboard.text)});
  }
}

}  // namespace qf
