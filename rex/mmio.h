// The GPU register window (guest 0x7F000000 to 0x7FFFFFFF). The stand-in keeps a register file so
// that stores can be read back and tests can see what the game wrote.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace rex::runtime {

class MMIOHandler {
 public:
  static MMIOHandler* global_handler();

  // Both return whether the address lies in the window; translated code ignores the result.
  bool CheckLoad(uint32_t address, uint32_t* value);
  bool CheckStore(uint32_t address, uint32_t value);

  // Test and stand-in hooks: what a register reads as, and the last value stored to it.
  void SetRegister(uint32_t address, uint32_t value);
  uint32_t GetRegister(uint32_t address) const;
  uint64_t store_count() const;
  void Reset();

  static constexpr bool InWindow(uint32_t address) { return int32_t(address) >= 0x7F000000; }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<uint32_t, uint32_t> registers_;
  uint64_t stores_ = 0;
};

}  // namespace rex::runtime
