// The fixture of the global-record tests: the core fixture with the award queue ready for a
// signed-in active user, readers of what the records hand to the award queue and the sound
// categories, and the option constants planted.
#pragma once

#include <utility>
#include <vector>

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/input/input_globals.h"
#include "core/lockstep/lockstep.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/records/settings.h"
#include "core/session/member_table.h"
#include "core/sound/sound.h"
#include "core/system/award_queue.h"
#include "core/system/user_signin.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {

class RecordsTest : public CoreTest {
 protected:
  // Where the pads' output records and binding words live.

  // Small enough that ten steps stay below the top of the sound level range.
  static constexpr float kLevelStep = 0.0625f;

  RecordsTest() {
    ListConstruct(g(), kAwardPendingList);  // as the list's initialiser does
    image().U32(kSignedInMask, 1u << 2);
    image().U32(kActivePadWord, 2);
    image().F32(kSoundLevelStep, kLevelStep);
  }

  GuestAddr Live(GlobalRecord r) const { return GlobalRecordAddress(r); }
  template <class T>
  T& LiveView(GlobalRecord r) {
    return g().ref<T>(Live(r));
  }

  // The ids of `kind` pending in the award queue, in order.
  std::vector<uint32_t> Awards(uint32_t kind) {
    std::vector<uint32_t> ids;
    GuestAddr sentinel = g().ref<ListObject>(kAwardPendingList).sentinel;
    for (GuestAddr n = g().ref<AwardNode>(sentinel).next; n != sentinel;
         n = g().ref<AwardNode>(n).next) {
      if (g().ref<AwardNode>(n).pair.kind == kind) ids.push_back(g().ref<AwardNode>(n).pair.id);
    }
    return ids;
  }
  uint32_t PendingAwards() { return g().ref<ListObject>(kAwardPendingList).count; }
  // The levels of sound categories 1, 2 and 3 as the sound keeps them.
  std::vector<float> SoundLevels() {
    return {GetSoundCategoryLevel(g(), 1), GetSoundCategoryLevel(g(), 2),
            GetSoundCategoryLevel(g(), 3)};
  }
  void SetSoundLevelsTo(float level) {
    for (uint32_t c = 0; c < kSoundCategoryCount; ++c)
      g().set_f32(kSoundCategoryLevels + 4 * c, level);
  }
  uint8_t PadOutputFlag(uint32_t pad) { return g().u8(kPadVibrationRecords + 12 * pad); }
};

}  // namespace qf::test
