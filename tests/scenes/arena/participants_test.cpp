// The arena participants: the start grid around the view's centre, the shuffle of game mode 1,
// the pads of the human participants, and what every participant fighter is given.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "rex/ppc/numeric.h"
#include "tests/scenes/support/arena_fixture.h"
#include "world/fighters/fighter_factory.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

constexpr int8_t kUnboundPad =
    0x55;  // the listener's pad index as the kind's constructor leaves it

class ParticipantsTest : public ArenaTest {
 protected:
  ParticipantsTest() : ArenaTest({Fighter::kSlotStartAction}) {
    for (uint32_t kind = 1; kind <= 4; ++kind) {
      Fake(kFighterKindClasses[kind].constructor, [this](rex::Guest t) {
        g().set_u32(t.ctx.r3.u32, vtable_);
        F(t.ctx.r3.u32).input.memberIndex = kUnboundPad;
      });
    }
    View().scrollLeft = Fixed16(100);
    View().scrollRight = Fixed16(301);
  }
  PlayWork& View() { return g().ref<PlayWork>(GetPlayWork(g())); }
  // Slot k takes part with `kind`, team `team` and level `level`.
  void Use(uint32_t k, int8_t kind = 1, uint8_t team = 0, uint8_t level = 1) {
    State().slotEntries[k] = kind;
    State().slotBytesB[k] = team;
    State().slotRecords[k].level = level;
  }
  GuestAddr InSlot(uint32_t k) { return SlotFighter(g(), k); }
  static constexpr int32_t kCentre = 0xC88000;  // (100.0 + 301.0) / 2 = 200.5
};

TEST_F(ParticipantsTest, UsedSlotsTakeTheGridInOrderFacingTheCentre) {
  Mode(0);
  Use(0);
  Use(1);
  Use(5, 2);
  State().slotHalfwords[5] = 7;
  SpawnParticipantFighter(g(), scene_);
  struct Want {
    uint32_t slot;
    int32_t x, z;
    uint8_t facing, neighbour;
  };
  for (const Want& w :
       {Want{0, kCentre - Fixed16(80), 0, 0, 255}, Want{1, kCentre + Fixed16(80), 0, 1, 0},
        Want{5, kCentre - Fixed16(80), Fixed16(96), 0, 4}}) {
    SCOPED_TRACE(w.slot);
    const GuestAddr f = InSlot(w.slot);
    ASSERT_NE(f, 0u);
    const GameObject& o = g().ref<GameObject>(f);
    EXPECT_EQ(int32_t(o.body.position[0]), w.x);
    EXPECT_EQ(int32_t(o.body.position[2]), w.z);
    EXPECT_EQ(o.body.facing, w.facing);
    EXPECT_EQ(o.actor.neighbourSlot, w.neighbour);
    EXPECT_EQ(o.small.boxLists, 255);
    EXPECT_EQ(o.actor.secondRange, 1);  // the fall byte
    EXPECT_EQ(o.actor.arenaMark, 192);
    EXPECT_EQ(o.actor.command, 1);
  }
  EXPECT_EQ(g().ref<GameObject>(InSlot(5)).body.spritePage, 7);  // the slot value
  for (uint32_t k : {2u, 3u, 4u, 6u, 11u}) EXPECT_EQ(InSlot(k), 0u) << k;
  // Each fighter starts action 1.
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{1, 1, 1}));
}

TEST_F(ParticipantsTest, GameMode1ShufflesTheUsedEntriesUnlessTheByteIsSet) {
  Mode(1);
  Use(0);
  Use(1);
  Use(5);
  // The first swap exchanges entries 0 and 2; every later draw swaps the last entry with itself.
  ScriptDraws({0, 0xFFFFFFFF});
  SpawnParticipantFighter(g(), scene_);
  EXPECT_EQ(DrawsMade(), 200u);
  EXPECT_EQ(int32_t(g().ref<GameObject>(InSlot(0)).body.position[2]), Fixed16(96));  // order 2
  EXPECT_EQ(int32_t(g().ref<GameObject>(InSlot(5)).body.position[2]), 0);            // order 0
  EXPECT_EQ(g().ref<GameObject>(InSlot(1)).body.facing, 1);                          // order 1

  for (uint32_t k : {0u, 1u, 5u}) PlaceInSlot(k, 0);
  State().startShuffle = 1;
  ScriptDraws({0, 0xFFFFFFFF});
  SpawnParticipantFighter(g(), scene_);
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_EQ(int32_t(g().ref<GameObject>(InSlot(0)).body.position[2]), 0);

  // One used slot: 200 draws of RandomBelow(1), the fighter on order 0.
  for (uint32_t k : {0u, 1u, 5u}) {
    PlaceInSlot(k, 0);
    State().slotEntries[k] = -1;
  }
  State().startShuffle = 0;
  Use(3);
  ScriptDraws({0xFFFFFFFF});
  SpawnParticipantFighter(g(), scene_);
  EXPECT_EQ(DrawsMade(), 200u);
  EXPECT_EQ(int32_t(g().ref<GameObject>(InSlot(3)).body.position[0]), kCentre - Fixed16(80));
}

TEST_F(ParticipantsTest, OfflinePadsByGameMode) {
  const GuestAddr setup = GetPlayerSetup(g());
  for (int32_t k = 0; k < 6; ++k) PlayerSetup::SetPad(g(), setup, k, uint8_t(k + 2));
  struct Case {
    uint8_t mode;
    int8_t controller1;               // slot 1's controller kind byte
    std::map<uint32_t, int8_t> pads;  // slot -> pad index after the spawn
  };
  const Case cases[] = {
      {0, 0, {{0, 2}, {1, 3}, {3, 5}, {4, kUnboundPad}, {5, kUnboundPad}}},
      {1, 0, {{0, 2}, {1, 3}, {3, 5}, {4, kUnboundPad}}},
      {1, 5, {{0, 2}, {1, kUnboundPad}, {3, 5}}},  // a computer-driven slot gets no pad
      {2, 0, {{0, 2}, {1, kUnboundPad}, {3, kUnboundPad}}},
      {3, 0, {{0, 2}, {1, 3}, {3, 5}, {4, kUnboundPad}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode) * 10 + c.controller1);
    Mode(c.mode);
    State().startShuffle = 1;
    for (uint32_t k = 0; k < kParticipantSlots; ++k) {
      PlaceInSlot(k, 0);
      State().slotEntries[k] = -1;
    }
    for (uint32_t k : {0u, 1u, 3u, 4u, 5u}) Use(k);
    State().slotBytesA[1] = uint8_t(c.controller1);
    SpawnParticipantFighter(g(), scene_);
    for (const auto& [slot, pad] : c.pads) {
      EXPECT_EQ(F(InSlot(slot)).input.memberIndex, pad) << slot;
    }
  }
}

TEST_F(ParticipantsTest, TeamColourAndExperienceOfTheLevel) {
  Mode(0);
  SceneWork& colours = g().ref<SceneWork>(GetSceneWork(g()));
  for (uint32_t i = 0; i < 4; ++i) colours.vectors[3][i] = 0.25f * float(i + 1);
  Use(0, 1, 3, 1);
  Use(1, 1, 3, 5);
  Use(2, 1, 3, 0);
  Use(4, 1, 200, 2);  // no colour entry 200: the colour stays as built
  SpawnParticipantFighter(g(), scene_);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(float(F(InSlot(0)).sprite.glowColour[i]), 0.25f * float(i + 1));
  }
  EXPECT_EQ(int32_t(F(InSlot(0)).object.actor.experience), 0);
  EXPECT_EQ(int32_t(F(InSlot(1)).object.actor.experience), 256);
  EXPECT_EQ(int32_t(F(InSlot(2)).object.actor.experience), 0);
  EXPECT_EQ(int32_t(F(InSlot(4)).object.actor.experience), 16);
  EXPECT_EQ(F(InSlot(4)).object.actor.team, 200);  // the spawn record's side, kept
}

TEST_F(ParticipantsTest, AFighterThatCannotBeMadeTakesItsOrderAndNothingIsWritten) {
  Mode(0);
  FakeReturning(0x8256D310, 0);  // kind 12's constructor cannot make it: SpawnFighter answers 0
  Use(0, 12);
  Use(1);
  SpawnParticipantFighter(g(), scene_);
  EXPECT_EQ(InSlot(0), 0u);
  // Slot 1 still takes order 1.
  EXPECT_EQ(int32_t(g().ref<GameObject>(InSlot(1)).body.position[0]), kCentre + Fixed16(80));
}

}  // namespace
}  // namespace qf::test
