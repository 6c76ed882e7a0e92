/*
 * Checks which sound ids Fighter::PlayKindFrameSound and Fighter::PlayKindSound ask for by fighter
 * kind, and what GetKindTableValue answers. Three faked fighter slots answer from events_, gate_
 * and new_frame_, read at the time of the call, so a test steers the next call by changing those
 * fields. Sounds() sets the kind, runs one method and returns just the ids added by it.
 */
#include <map>

#include "tests/world/support/slot_fighter_fixture.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

class KindSoundsTest : public SlotFighterTest {
 protected:
  KindSoundsTest()
      : SlotFighterTest(
            {Fighter::kSlotFrameEvent, Fighter::kSlotMotionGate, Fighter::kSlotNewFrameB}) {
    HearSoundEffects();
    f_ = NewFighter();
    AnswerWith(Fighter::kSlotFrameEvent, [this](GuestAddr) {
      // The event number asked for is r4 of the call just recorded, so the base fixture must
      // record a call before it runs the answer. Numbers not in the map answer 0.
      uint32_t n = slot_calls_.back().r4;
      return events_.count(n) ? events_[n] : 0u;
    });
    // The gate is signed; -2 travels through the register as 0xFFFFFFFE.
    AnswerWith(Fighter::kSlotMotionGate, [this](GuestAddr) { return uint32_t(gate_); });
    AnswerWith(Fighter::kSlotNewFrameB, [this](GuestAddr) { return new_frame_; });
  }
  // The sounds one call of `method` asks for with the fighter of kind `kind`, every call out of
  // the sounds' cooldown, as a later frame would be.
  std::vector<int32_t> Sounds(void (*method)(Guest, GuestAddr), uint8_t kind) {
    F(f_).object.body.kind = kind;
    QuietCooldowns();
    // Played() accumulates over the test, so its size before the call marks where this call's
    // sounds start.
    size_t before = Played().size();
    method(g(), f_);
    return PlayedIds(before);
  }
  std::vector<int32_t> FrameSound(uint8_t kind) {
    return Sounds(&Fighter::PlayKindFrameSound, kind);
  }
  std::vector<int32_t> Shot(uint8_t kind) { return Sounds(&Fighter::PlayKindSound, kind); }
  using V = std::vector<int32_t>;

  GuestAddr f_;
  std::map<uint32_t, uint32_t> events_;
  int32_t gate_ = 0;
  uint32_t new_frame_ = 0;
};

TEST_F(KindSoundsTest, FrameSoundsByRow) {
  events_ = {{0, 1}, {1, 1}, {4, 1}};
  new_frame_ = 1;
  gate_ = 2;
  EXPECT_EQ(FrameSound(6), V{875}) << "event 4 is not asked once event 0 played";
  EXPECT_EQ(CallsOf(Fighter::kSlotFrameEvent).size(), 1u);
  EXPECT_EQ(FrameSound(19), (V{1028, 1029}));
  EXPECT_EQ(FrameSound(8), V{});
  EXPECT_EQ(FrameSound(25), V{647});
  EXPECT_EQ(FrameSound(33), V{473});
  EXPECT_EQ(FrameSound(0), V{328});
  EXPECT_EQ(FrameSound(200), V{328});
  EXPECT_EQ(FrameSound(29), (V{740, 328}));
  Event(2);
  EXPECT_EQ(FrameSound(29), V{328}) << "no 740 during a stage event";
  Event(0);

  // With event 0 gone, kind 34 has to reach event 4 to play its sound.
  events_ = {{4, 1}};
  EXPECT_EQ(FrameSound(34), V{875});
  gate_ = -2;
  EXPECT_EQ(FrameSound(3), V{328}) << "-2 is even";
  // Kind 30 plays at gates 1 and 5 but not at 3, so being odd is not enough.
  for (int32_t gate : {1, 5}) {
    gate_ = gate;
    EXPECT_EQ(FrameSound(30), V{320}) << gate;
  }
  // Emptied so that the check below sees the calls of the next sound alone: a failing gate ends
  // the row before the new-frame question.
  slot_calls_.clear();
  gate_ = 3;
  EXPECT_EQ(FrameSound(30), V{});
  EXPECT_TRUE(CallsOf(Fighter::kSlotNewFrameB).empty()) << "slot 249 is not asked";
  gate_ = 2;
  // The gate passes here, so the missing new frame is what keeps kind 36 silent.
  new_frame_ = 0;
  EXPECT_EQ(FrameSound(36), V{});
}

TEST_F(KindSoundsTest, OneShotSoundsByRow) {
  const std::vector<std::pair<uint8_t, V>> rows = {
      {6, {876}},  {34, {876}}, {8, {}},     {35, {}},    {9, {749}},  {56, {749}}, {25, {654}},
      {26, {813}}, {28, {894}}, {30, {320}}, {33, {474}}, {36, {447}}, {45, {874}}, {47, {669}},
      {53, {669}}, {51, {884}}, {52, {889}}, {29, {329}}, {0, {329}},  {57, {329}}, {255, {329}}};
  // All rows run with gate and new frame at 0 and no events; 0, 29, 57 and 255 share the fallback
  // 329.
  for (const auto& [kind, ids] : rows) EXPECT_EQ(Shot(kind), ids) << int(kind);

  gate_ = 0;
  new_frame_ = 0;
  EXPECT_EQ(Shot(19), V{1029});
  // Kind 19 needs both answers to be 0, so each is raised alone.
  new_frame_ = 1;
  EXPECT_EQ(Shot(19), V{});
  gate_ = 1;
  new_frame_ = 0;
  EXPECT_EQ(Shot(19), V{});
}

TEST_F(KindSoundsTest, KindTableAgainstTheRows) {
  // Transcribed apart from the code's table.
  const std::map<uint8_t, uint32_t> some = {{0, 1110},  {1, 148},   {9, 1198}, {19, 1100},
                                            {24, 1156}, {31, 1177}, {48, 797}, {56, 1198}};
  for (const auto& [kind, value] : some) {
    F(f_).object.body.kind = kind;
    EXPECT_EQ(Fighter::GetKindTableValue(g(), f_), value) << int(kind);
  }
  // Kinds without a value answer 0, both between filled kinds and far above them (100, 255).
  for (uint32_t kind : {6, 11, 12, 16, 17, 18, 22, 32, 34, 37, 38, 50, 55, 57, 100, 255}) {
    F(f_).object.body.kind = uint8_t(kind);
    EXPECT_EQ(Fighter::GetKindTableValue(g(), f_), 0u) << kind;
  }
}

}  // namespace
}  // namespace qf::test
