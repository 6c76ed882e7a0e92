// Which player (user index 0-3) each input device drives.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rex/input/input_types.h"

namespace rex::input {

class DeviceAssignment {
 public:
  virtual ~DeviceAssignment() = default;
  // Fills `users` with one entry per device: the user it drives, or -1 for none. Called with every
  // current device, under the input system's lock.
  virtual void Assign(const std::vector<DeviceInfo>& devices, std::vector<int>& users) = 0;
};

// Each controller is its own player, up to four, in the order they appear; a controller keeps
// its player while it stays connected and a new one takes the lowest free player. Devices that
// share player 1 (the keyboard) drive player 1 and take no slot.
class DefaultAssignment final : public DeviceAssignment {
 public:
  void Assign(const std::vector<DeviceInfo>& devices, std::vector<int>& users) override;

 private:
  std::map<std::pair<uint64_t, std::string>, int> slots_;  // (id, name) -> user
};

// Every device drives player 1.
class SharedAssignment final : public DeviceAssignment {
 public:
  void Assign(const std::vector<DeviceInfo>& devices, std::vector<int>& users) override;
};

}  // namespace rex::input
