// The fixture of the global-record tests: the core fixture with recording fakes at the guest
// addresses of the routines the records reach in other modules (the award queue, the sound
// category level, the session queries, the local time), and the option constants planted.
#pragma once

#include <utility>
#include <vector>

#include "core/drawing/graphics_area.h"
#include "core/input/input_globals.h"
#include "core/lockstep/lockstep.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/session/member_table.h"
#include "core/sound/sound.h"
#include "core/system/award_queue.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {

class RecordsTest : public CoreTest {
 protected:
  // Where the pads' output records and binding words live.

  static constexpr float kLevelStep = 0.125f;

  RecordsTest() {
    for (uint32_t a : {QueueAwardKind0Address, QueueAwardKind1Address, QueueAwardKind2Address})
      FakeReturning(a, 1);
    FakeReturning(SetSoundCategoryLevelAAddress, 0);
    image().F32(0x8200EDBC, kLevelStep);
  }

  GuestAddr Live(GlobalRecord r) const { return GlobalRecordAddress(r); }
  template <class T>
  T& LiveView(GlobalRecord r) {
    return g().ref<T>(Live(r));
  }

  // The ids queued through the award routine of `address`, in order.
  std::vector<uint32_t> Awards(uint32_t address) const {
    std::vector<uint32_t> ids;
    for (const auto& c : calls())
      if (c.address == address) ids.push_back(uint32_t(c.r3));
    return ids;
  }
  // {category, level} of every sound category call, in order.
  std::vector<std::pair<uint32_t, double>> SoundLevels() const {
    std::vector<std::pair<uint32_t, double>> levels;
    for (const auto& c : calls())
      if (c.address == SetSoundCategoryLevelAAddress) levels.emplace_back(uint32_t(c.r4), c.f1);
    return levels;
  }
  uint8_t PadOutputFlag(uint32_t pad) { return g().u8(kPadVibrationRecords + 12 * pad); }
};

}  // namespace qf::test
