/*
 * Holds the last value written to each address in one map under one mutex, shared by translated
 * loads and stores and by the hooks; an address with no entry reads as 0.
 */
#include "rex/mmio.h"

namespace rex::runtime {

MMIOHandler* MMIOHandler::global_handler() {
  static MMIOHandler handler;
  return &handler;
}

bool MMIOHandler::CheckLoad(uint32_t address, uint32_t* value) {
  std::lock_guard lock(mutex_);
  // The window is not consulted here, so `*value` is set for an address outside it too.
  auto it = registers_.find(address);
  *value = it == registers_.end() ? 0 : it->second;
  return InWindow(address);
}

bool MMIOHandler::CheckStore(uint32_t address, uint32_t value) {
  std::lock_guard lock(mutex_);
  registers_[address] = value;
  ++stores_;
  return InWindow(address);
}

void MMIOHandler::SetRegister(uint32_t address, uint32_t value) {
  std::lock_guard lock(mutex_);
  // Leaves stores_ alone, so store_count covers CheckStore calls only.
  registers_[address] = value;
}
uint32_t MMIOHandler::GetRegister(uint32_t address) const {
  std::lock_guard lock(mutex_);
  auto it = registers_.find(address);
  return it == registers_.end() ? 0 : it->second;
}
uint64_t MMIOHandler::store_count() const {
  std::lock_guard lock(mutex_);
  return stores_;
}
void MMIOHandler::Reset() {
  std::lock_guard lock(mutex_);
  registers_.clear();
  stores_ = 0;
}

}  // namespace rex::runtime
