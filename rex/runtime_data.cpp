/*
 * Hands out guest addresses by moving a cursor upward, and remembers in three maps where tables,
 * routines and blocks were placed. The methods share one non-recursive mutex, so none may call
 * another while holding it. A lookup that finds nothing gives 0.
 */
#include "rex/runtime_data.h"

namespace rex {

uint32_t RuntimeData::Allocate(uint32_t bytes, uint32_t alignment) {
  std::lock_guard lock(mutex_);
  // Rounds up to the alignment: 0x1005 with 16 gives 0x1010. The 64-bit sum cannot wrap past the
  // end check, and a refused request leaves next_ unmoved.
  uint64_t at = (uint64_t(next_) + alignment - 1) & ~uint64_t(alignment - 1);
  if (at + bytes > kRuntimeDataEnd) return 0;
  next_ = uint32_t(at + bytes);
  return uint32_t(at);
}

namespace {
template <class Map, class Key>
uint32_t Find(const Map& map, Key key) {
  auto it = map.find(key);
  return it == map.end() ? 0 : it->second;
}
}  // namespace

uint32_t RuntimeData::Table(const ClassTable* table) const {
  std::lock_guard lock(mutex_);
  return Find(tables_, table);
}
void RuntimeData::SetTable(const ClassTable* table, uint32_t address) {
  std::lock_guard lock(mutex_);
  tables_[table] = address;
}
uint32_t RuntimeData::RoutineAddress(GuestFunction fn) const {
  std::lock_guard lock(mutex_);
  return Find(routines_, fn);
}
void RuntimeData::SetRoutineAddress(GuestFunction fn, uint32_t address) {
  std::lock_guard lock(mutex_);
  routines_[fn] = address;
}
uint32_t RuntimeData::Block(const DataBlock* block) const {
  std::lock_guard lock(mutex_);
  return Find(blocks_, block);
}
void RuntimeData::SetBlock(const DataBlock* block, uint32_t address) {
  std::lock_guard lock(mutex_);
  blocks_[block] = address;
}

}  // namespace rex
