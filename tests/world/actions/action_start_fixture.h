// Fighters for the action-start tests: the slots the starts call are watched, per-action state is
// primed with values no start writes, and the sound effects they play are heard.
#pragma once

#include <cstring>

#include "tests/world/support/object_frame_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/objects/object_registry.h"

namespace qf::test {

// On the object frame so that the objects the starts make can be read back; the slots called
// are the fighter's.
class ActionStartTest : public ObjectFrameTest {
 protected:
  using SlotFighterTest::SlotOrder;
  static constexpr int32_t kJunk = 0x5A5A5A5A;

  ActionStartTest()
      : ObjectFrameTest(
            {Fighter::kSlotBroadcast, Fighter::kSlotActionNumber, Fighter::kSlotStartAction,
             Fighter::kSlotEndStanding, Fighter::kSlotActionOpen, Fighter::kSlotActionClose,
             Fighter::kSlotBeforeReset, Fighter::kSlotAimAtPoint, Fighter::kSlotRunSpeed,
             Fighter::kSlotLaunchSpeed, Fighter::kSlotFallSpeedX, Fighter::kSlotFallSpeedY,
             Fighter::kSlotFallGravity, Fighter::kSlotSlideChoice, Fighter::kSlotTimedRunStarted,
             Fighter::kSlotFallStarted}) {
    HearSoundEffects();
    // Mode 0, slot 1: the draw-order bias is the base + 2.
    Mode(0);
  }

  // A fighter in slot 1 whose per-action state and motion hold junk.
  GuestAddr Primed() {
    GuestAddr f = NewFighter();
    Fighter& v = F(f);
    v.object.actor.slot = 1;
    ActorRecord& a = v.object.actor;
    a.hitMask = uint32_t(kJunk);
    a.byte241 = a.byte242 = a.actionFlags = 0x5A;
    for (auto& w : a.actionWindows) w = 0x5A5A;
    v.actionByte1870 = 0x5A;
    v.sprite.base.loop = 0;
    v.actionState.current = 3;
    v.actionState.first = 0;
    for (auto& w : v.object.body.velocity) w = kJunk;
    for (auto& w : v.object.body.acceleration) w = kJunk;
    return f;
  }
  // The per-action reset has run (the motion is each start's own business).
  void ExpectReset(GuestAddr f) {
    const Fighter& v = F(f);
    const ActorRecord& a = v.object.actor;
    EXPECT_EQ(a.byte241, 0);
    EXPECT_EQ(a.byte242, 0);
    EXPECT_EQ(a.actionFlags, 0);
    for (int16_t w : a.actionWindows) EXPECT_EQ(w, 0);
    EXPECT_EQ(v.actionByte1870, 0);
    EXPECT_EQ(v.sprite.base.loop, 1);
    EXPECT_EQ(v.actionState.current, 0);
    EXPECT_EQ(v.actionState.first, 1);
  }
  std::vector<int32_t> PlayedIds() const {
    std::vector<int32_t> out;
    for (const PlayedEffect& e : Played()) out.push_back(e.id);
    return out;
  }
  // Every sound may start again at once.
  void CoolDownSounds() {
    auto& block = g().ref<ObjectRegistryBlock>(kObjectRegistryBlock);
    std::memset(block.soundCooldowns, 0, sizeof block.soundCooldowns);
  }
};

}  // namespace qf::test
