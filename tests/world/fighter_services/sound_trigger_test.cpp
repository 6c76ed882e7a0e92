/*
 * Checks when a sound request reaches the player and what a hit sound does besides. Requests pass
 * through a table with one cooldown byte for each id; Played lists those that got through.
 * PlayHitSound chooses an id from the fighter's kind or the strength, and writes the shake values
 * and the end-sound flag to the play counters.
 */
#include "world/fighter_services/sound_trigger.h"

#include "core/records/play_work.h"
#include "core/sound/cue_slot.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

class SoundTriggerTest : public SlotFighterTest {
 protected:
  SoundTriggerTest() { HearSoundEffects(); }
  // Signed, because a byte below 0 counts as free just as 0 does.
  int8_t& Cooldown(uint32_t id) { return g().ref<int8_t>(kSoundCooldownTable + id); }
  CountdownRecord& Counters() {
    return g().ref<CountdownRecord>(GlobalRecordAddress(GlobalRecord::kPlayCounters));
  }
};

TEST_F(SoundTriggerTest, AnIdStartsOnceUntilItsCooldownHasRunOut) {
  GuestAddr holder = Alloc(sizeof(CueSlot));
  TriggerSoundEffect(g(), 1202, holder);
  TriggerSoundEffect(g(), 1202, 0);  // same step: dropped, byte not refreshed
  TriggerSoundEffect(g(), 0, 0);
  EXPECT_EQ(Played(), (std::vector<PlayedEffect>{{1202, holder}, {0, 0}}));
  EXPECT_EQ(Cooldown(1202), 4);
  EXPECT_EQ(Cooldown(0), 4);
  Cooldown(7) = -3;  // below 0 counts as free
  TriggerSoundEffect(g(), 7, 0);
  EXPECT_EQ(Played().size(), 3u);
  EXPECT_EQ(Cooldown(7), 4);
}

TEST_F(SoundTriggerTest, MuteLeavesTheCooldownAlone) {
  State().effectsMuted = 1;
  TriggerSoundEffect(g(), 5, 0);
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(Cooldown(5), 0);
  State().effectsMuted = 0;
  TriggerSoundEffect(g(), 5, 0);
  EXPECT_EQ(Played().size(), 1u);
}

TEST_F(SoundTriggerTest, AnIdOutsideTheTableIsIgnoredWithOneLogLine) {
  // The byte just past the table. Id 1203 would land on it if the bounds check let it through.
  uint8_t next = g().u8(kSoundCooldownTable + kSoundEffectIds);
  for (int32_t id : {1203, -1, 1203}) TriggerSoundEffect(g(), id, 0);
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(g().u8(kSoundCooldownTable + kSoundEffectIds), next);
  // Three bad requests, two lines: the second 1203 is not logged again.
  EXPECT_EQ(logs().Count("outside"), 2u);
}

TEST_F(SoundTriggerTest, HitSoundFollowsTheKindOrTheStrength) {
  struct Case {
    uint8_t kind;
    int32_t strength;
    int32_t id;
    uint8_t endSound;
  };
  // Kinds 30 and 53 have a sound of their own and leave endSound as it was. For kind 0 the
  // strength decides: below 5 gives 25, 5 to 15 gives 26, and from 16 up 27.
  for (const Case& c :
       {Case{30, 100, 321, 0xEE}, Case{0, 4, 25, 1}, Case{0, 5, 26, 1}, Case{0, 15, 26, 1},
        Case{0, 16, 27, 1}, Case{0, -1, 25, 1}, Case{53, 1, 670, 0xEE}}) {
    // Ids 25 and 26 come up more than once, and a cooldown left from an earlier case would drop
    // them.
    std::memset(g().host(kSoundCooldownTable), 0, kSoundEffectIds);
    size_t before = Played().size();
    GuestAddr f = NewFighter();
    F(f).object.body.kind = c.kind;
    Counters().endSound = 0xEE;
    PlayHitSound(g(), f, c.strength, 16, 1);
    ASSERT_EQ(Played().size(), before + 1) << int(c.kind) << " " << c.strength;
    EXPECT_EQ(Played().back().id, c.id) << int(c.kind) << " " << c.strength;
    EXPECT_EQ(Counters().endSound, c.endSound) << int(c.kind) << " " << c.strength;
  }
}

TEST_F(SoundTriggerTest, HitSoundStartsTheShake) {
  GuestAddr f = NewFighter();
  Counters().endSound = 0;
  PlayHitSound(g(), f, 8, 16, 0);
  EXPECT_EQ(Counters().amplitude, 262144);
  // The amplitude spread over the frames: 262144 / 16 = 16384.
  EXPECT_EQ(Counters().decay, 16384);
  EXPECT_EQ(Counters().countdown, 16);
  EXPECT_EQ(Counters().endSound, 0) << "no sound, no end sound";
  EXPECT_TRUE(Played().empty());

  // A frame count of -1 is stored as 0xFFFF, with no decay.
  PlayHitSound(g(), f, 8, -1, 0);
  EXPECT_EQ(uint16_t(Counters().countdown.get()), 0xFFFF);
  EXPECT_EQ(Counters().decay, 0);

  // A marker that any write to the shake would replace.
  Counters().amplitude = 77;
  PlayHitSound(g(), f, 8, 0, 1);  // frames 0: nothing at all
  EXPECT_EQ(Counters().amplitude, 77);
  EXPECT_TRUE(Played().empty());
}

TEST_F(SoundTriggerTest, TheEndSoundFlagIsSetEvenWhenTheRequestIsDropped) {
  GuestAddr f = NewFighter();
  State().effectsMuted = 1;
  PlayHitSound(g(), f, 20, 4, 1);
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(Counters().endSound, 1);
}

}  // namespace
}  // namespace qf::test
