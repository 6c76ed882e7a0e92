/*
 * Answers controller queries per player by merging the devices that drive that player. Each query
 * takes mutex_ shared, has Collect list every driver's devices and pass them through the current
 * assignment, then asks the drivers whose entries match the user. Changes to the driver list, the
 * window or the callback take mutex_ exclusively, while the assignment has its own mutex because
 * it is replaced and run under different locks. The application's active callback runs with mutex_
 * released. A separate registry of factories supplies the drivers for a default system.
 */
#include "rex/input/input_system.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "rex/logging.h"
#include "rex/xstatus.h"

namespace rex::input {

// ---- driver base ----------------------------------------------------------------------------

InputDriver::~InputDriver() = default;

bool InputDriver::is_active() const {
  // The loaded shared pointer keeps the callback alive through the call, even if another thread
  // replaces it meanwhile.
  auto callback = active_callback_.load();
  return !callback || !*callback || (*callback)();
}

void InputDriver::set_active_callback(ActiveCallback callback) {
  active_callback_.store(std::make_shared<const ActiveCallback>(std::move(callback)));
}

// ---- assignments ----------------------------------------------------------------------------

void DefaultAssignment::Assign(const std::vector<DeviceInfo>& devices, std::vector<int>& users) {
  users.assign(devices.size(), -1);
  // Controllers that went away free their player.
  for (auto it = slots_.begin(); it != slots_.end();) {
    bool present = std::any_of(devices.begin(), devices.end(), [&](const DeviceInfo& d) {
      return d.connected && !d.shares_player1 && d.id == it->first.first &&
             d.name == it->first.second;
    });
    // Runs before the loop below, so a player freed in this call can go to a controller that is
    // new in the same call.
    it = present ? std::next(it) : slots_.erase(it);
  }
  for (size_t i = 0; i < devices.size(); ++i) {
    const DeviceInfo& d = devices[i];
    if (!d.connected) continue;
    if (d.shares_player1) {
      users[i] = 0;
      continue;
    }
    // Ids are given out by each driver, so the name is part of the key to tell apart devices of
    // different drivers with equal ids.
    auto key = std::make_pair(d.id, d.name);
    if (auto it = slots_.find(key); it != slots_.end()) {
      users[i] = it->second;
      continue;
    }
    // With controllers on players 0, 1 and 2, unplugging the second frees 1, and the next new
    // controller gets 1 while the others stay put. A fifth controller finds all four taken, keeps
    // -1 and is not stored, so it tries again on the next call.
    for (int user = 0; user < int(kMaxUsers); ++user) {
      bool taken = std::any_of(slots_.begin(), slots_.end(),
                               [&](const auto& slot) { return slot.second == user; });
      if (!taken) {
        slots_.emplace(key, user);
        users[i] = user;
        break;
      }
    }
  }
}

void SharedAssignment::Assign(const std::vector<DeviceInfo>& devices, std::vector<int>& users) {
  users.assign(devices.size(), -1);
  for (size_t i = 0; i < devices.size(); ++i) {
    if (devices[i].connected) users[i] = 0;
  }
}

// ---- input system ---------------------------------------------------------------------------

InputSystem::InputSystem() : assignment_(std::make_unique<DefaultAssignment>()) {}
InputSystem::~InputSystem() = default;

void InputSystem::AttachWindow(ui::Window* window) {
  std::vector<InputDriver*> drivers;
  {
    std::unique_lock lock(mutex_);
    window_ = window;
    for (auto& d : drivers_) {
      d->set_window(window);
      drivers.push_back(d.get());
    }
  }
  // Called with mutex_ released, so that a driver can call back into the input system from here.
  // The raw pointers stay valid because drivers_ only grows while the system lives.
  for (InputDriver* d : drivers) d->OnWindowAttached();
}

ui::Window* InputSystem::window() const {
  std::shared_lock lock(mutex_);
  return window_;
}

void InputSystem::AddDriver(std::unique_ptr<InputDriver> driver) {
  if (!driver) return;
  // Setup runs before the lock is taken, so a slow one does not hold up threads reading input.
  if (uint32_t status = driver->Setup(); XFailed(status)) {
    CoreLog().warn("input driver not added: its set-up failed ({:08X})", status);
    return;
  }
  std::unique_lock lock(mutex_);
  // A window the driver brought with it is kept.
  if (window_ && !driver->window()) driver->set_window(window_);
  if (active_callback_) driver->set_active_callback(*active_callback_);
  drivers_.push_back(std::move(driver));
}

size_t InputSystem::driver_count() const {
  std::shared_lock lock(mutex_);
  return drivers_.size();
}

void InputSystem::SetActiveCallback(ActiveCallback callback) {
  std::unique_lock lock(mutex_);
  active_callback_ = std::make_shared<const ActiveCallback>(std::move(callback));
  for (auto& d : drivers_) d->set_active_callback(*active_callback_);
}

bool InputSystem::IsActive() const {
  std::shared_ptr<const ActiveCallback> callback;
  {
    std::shared_lock lock(mutex_);
    // Only the pointer is copied under the lock. The callback may then take its time, or call
    // SetActiveCallback, which needs the lock exclusively.
    callback = active_callback_;
  }
  return !callback || !*callback || (*callback)();
}

void InputSystem::SetDeviceAssignment(std::unique_ptr<DeviceAssignment> assignment) {
  if (!assignment) assignment = std::make_unique<DefaultAssignment>();
  std::lock_guard lock(assignment_mutex_);
  assignment_ = std::move(assignment);
}

void InputSystem::Collect(std::vector<Entry>& out) {
  out.clear();
  // Reused by each thread so that a state read does not allocate once warm.
  thread_local std::vector<DeviceInfo> infos;
  thread_local std::vector<InputDriver*> owners;
  thread_local std::vector<int> users;
  infos.clear();
  owners.clear();
  for (auto& d : drivers_) {
    d->EnumerateDevices(infos);
    // resize fills only the new places, so each device is paired with the driver that just added
    // it: one device from driver A and then two from driver B give {A, B, B}.
    owners.resize(infos.size(), d.get());
  }
  {
    // Callers hold mutex_ shared, so several threads can be here at once, and DefaultAssignment
    // changes its slots as it runs.
    std::lock_guard lock(assignment_mutex_);
    assignment_->Assign(infos, users);
  }
  for (size_t i = 0; i < infos.size(); ++i) {
    // An assignment that returns too few entries leaves the remaining devices without a player.
    out.push_back(Entry{owners[i], infos[i], i < users.size() ? users[i] : -1});
  }
}

namespace {
// Picks the value further from zero and keeps its sign: 12000 and -20000 give -20000. The
// magnitudes are compared as int because that of -32768 does not fit in int16_t. On a tie the
// first value stays.
int16_t Stronger(int16_t a, int16_t b) {
  return std::abs(int(b)) > std::abs(int(a)) ? b : a;
}
}  // namespace

uint32_t InputSystem::GetState(uint32_t user_index, X_INPUT_STATE* out_state) {
  if (user_index >= kMaxUsers || !out_state) return rex::kErrorDeviceNotConnected;
  thread_local std::vector<Entry> entries;
  std::shared_lock lock(mutex_);
  Collect(entries);
  bool any = false;
  uint32_t packet = 0;
  uint16_t buttons = 0;
  uint8_t lt = 0, rt = 0;
  int16_t lx = 0, ly = 0, rx = 0, ry = 0;
  for (const Entry& e : entries) {
    if (e.user != int(user_index)) continue;
    X_INPUT_STATE s{};
    // A device that fails to answer is passed over; the player reads as disconnected only when
    // none of its devices answers.
    if (e.driver->GetState(e.info.id, &s) != rex::kErrorSuccess) continue;
    if (!any) {
      // The first device's values as they are, so that one device reads exactly as it reported.
      any = true;
      packet = s.packet_number;
      buttons = s.gamepad.buttons;
      lt = s.gamepad.left_trigger;
      rt = s.gamepad.right_trigger;
      lx = s.gamepad.thumb_lx;
      ly = s.gamepad.thumb_ly;
      rx = s.gamepad.thumb_rx;
      ry = s.gamepad.thumb_ry;
      continue;
    }
    // A change on any merged device changes the sum.
    packet += s.packet_number;
    // Example: one device holds A (0x1000) with a trigger at 40, another holds B (0x2000) with the
    // same trigger at 200; the result is 0x3000 and 200.
    buttons |= s.gamepad.buttons;
    lt = std::max(lt, s.gamepad.left_trigger);
    rt = std::max(rt, s.gamepad.right_trigger);
    lx = Stronger(lx, s.gamepad.thumb_lx);
    ly = Stronger(ly, s.gamepad.thumb_ly);
    rx = Stronger(rx, s.gamepad.thumb_rx);
    ry = Stronger(ry, s.gamepad.thumb_ry);
  }
  // IsActive locks mutex_ again, and a thread must not lock a shared_mutex it already holds, so
  // the lock is let go first.
  lock.unlock();
  if (!any) return rex::kErrorDeviceNotConnected;
  *out_state = X_INPUT_STATE{};
  out_state->packet_number = packet;
  // The record was cleared above, so withheld input leaves zeros in the gamepad part while the
  // packet number still goes out.
  if (IsActive()) {
    out_state->gamepad.buttons = buttons;
    out_state->gamepad.left_trigger = lt;
    out_state->gamepad.right_trigger = rt;
    out_state->gamepad.thumb_lx = lx;
    out_state->gamepad.thumb_ly = ly;
    out_state->gamepad.thumb_rx = rx;
    out_state->gamepad.thumb_ry = ry;
  }
  return rex::kErrorSuccess;
}

uint32_t InputSystem::GetCapabilities(uint32_t user_index, uint32_t flags,
                                      X_INPUT_CAPABILITIES* out_caps) {
  if (user_index >= kMaxUsers || !out_caps) return rex::kErrorDeviceNotConnected;
  thread_local std::vector<Entry> entries;
  std::shared_lock lock(mutex_);
  Collect(entries);
  for (const Entry& e : entries) {
    if (e.user != int(user_index)) continue;
    X_INPUT_CAPABILITIES caps{};
    // Capabilities are not merged: the first device of this player that answers decides.
    if (e.driver->GetCapabilities(e.info.id, flags, &caps) == rex::kErrorSuccess) {
      *out_caps = caps;
      return rex::kErrorSuccess;
    }
  }
  return rex::kErrorDeviceNotConnected;
}

uint32_t InputSystem::SetState(uint32_t user_index, X_INPUT_VIBRATION* vibration) {
  if (user_index >= kMaxUsers || !vibration) return rex::kErrorDeviceNotConnected;
  // Asked before mutex_ is taken, since IsActive takes it too.
  bool active = IsActive();
  thread_local std::vector<Entry> entries;
  std::shared_lock lock(mutex_);
  Collect(entries);
  bool any = false;
  for (const Entry& e : entries) {
    if (e.user != int(user_index)) continue;
    X_INPUT_VIBRATION v = *vibration;
    if (!active) v = X_INPUT_VIBRATION{};  // stop, do not start, while input is withheld
    // The |= does not short-circuit, so every device of the player gets the request even after one
    // has accepted it. One success is enough for the whole call.
    any |= e.driver->SetState(e.info.id, &v) == rex::kErrorSuccess;
  }
  return any ? rex::kErrorSuccess : rex::kErrorDeviceNotConnected;
}

uint32_t InputSystem::GetKeystroke(uint32_t user_index, uint32_t flags,
                                   X_INPUT_KEYSTROKE* out_keystroke) {
  if ((user_index >= kMaxUsers && user_index != kUserIndexAny) || !out_keystroke) {
    return rex::kErrorDeviceNotConnected;
  }
  // Asked before the lock: the callback belongs to the application.
  const bool active = IsActive();
  thread_local std::vector<Entry> entries;
  std::shared_lock lock(mutex_);
  Collect(entries);
  bool connected = false;
  for (const Entry& e : entries) {
    // With kUserIndexAny, devices are tried in enumeration order and the first keystroke found
    // wins; devices without a player are left out.
    if (e.user < 0 || (user_index != kUserIndexAny && e.user != int(user_index))) continue;
    connected = true;
    // Leaves before any driver is asked, so no keystroke is taken from it while input is withheld,
    // and the caller sees kErrorEmpty instead of a disconnected player.
    if (!active) break;
    X_INPUT_KEYSTROKE k{};
    if (e.driver->GetKeystroke(e.info.id, flags, &k) == rex::kErrorSuccess) {
      // Drivers know devices, not players, so the user index is filled in here.
      k.user_index = uint8_t(e.user);
      *out_keystroke = k;
      return rex::kErrorSuccess;
    }
  }
  return connected ? rex::kErrorEmpty : rex::kErrorDeviceNotConnected;
}

std::vector<InputSystem::AssignedDevice> InputSystem::Devices() {
  std::vector<Entry> entries;
  {
    std::shared_lock lock(mutex_);
    Collect(entries);
  }
  std::vector<AssignedDevice> out;
  for (auto& e : entries) out.push_back({e.info, e.user});
  return out;
}

// ---- default system -------------------------------------------------------------------------

namespace {
struct Factories {
  std::mutex mutex;
  std::vector<DriverFactory> list;
};
Factories& factories() {
  // Created on first use, so registration works even during another file's static initialization,
  // and not deleted, so it also stays usable during static destruction.
  static Factories* f = new Factories;
  return *f;
}
}  // namespace

void RegisterDefaultDriverFactory(DriverFactory factory) {
  std::lock_guard lock(factories().mutex);
  factories().list.push_back(std::move(factory));
}

std::unique_ptr<InputSystem> CreateDefaultInputSystem(bool has_window) {
  auto system = std::make_unique<InputSystem>();
  if (!has_window) return system;
  std::vector<DriverFactory> list;
  {
    std::lock_guard lock(factories().mutex);
    // The factories run from a copy, outside the registry's lock, so one of them may itself
    // register a factory. AddDriver ignores a null result.
    list = factories().list;
  }
  for (auto& make : list) system->AddDriver(make());
  return system;
}

}  // namespace rex::input
