// The slots an input-decision test watches: its groups of start and query slots, and slot 7.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "world/fighters/fighter.h"

namespace qf::test {

inline std::vector<uint32_t> WatchedWithAction(
    std::initializer_list<std::span<const uint32_t>> groups) {
  std::vector<uint32_t> out;
  for (std::span<const uint32_t> g : groups) out.insert(out.end(), g.begin(), g.end());
  out.push_back(Fighter::kSlotActionNumber);
  return out;
}

}  // namespace qf::test
