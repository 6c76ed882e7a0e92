// The kind-2 further methods: the six starts at their addresses, the forward strike's frames, box
// and cancel, the pass-through forwarders, the armed records' follow-ups and the kind-7 pages.
#include <gtest/gtest.h>

#include <cstring>

#include "core/containers/guest_containers.h"
#include "core/input/sequence_records.h"
#include "core/records/game_state.h"
#include "fighters/kind02/fighter_kind02.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/collision/box_records.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind02;
// One whole unit of the fixed-point format used for positions and velocities, so 5 * U is 5.0 and
// -3 * U is -3.0.
constexpr int32_t U = Fixed16(1);

// The tests call the class's methods directly on a fighter whose table is the fixture's, so each
// virtual call is recorded by slot number and can be counted or ordered.
class Kind02StrikeTest : public KindFighterTest {
 protected:
  // The table word is overwritten after Construct, so virtual calls made during the tests reach
  // the fixture's slots and not the class's own.
  GuestAddr Kind02() {
    GuestAddr f = NewKind(sizeof(FighterKind02));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).kind = 2;
    // The scales go back to 256 (1.0) for each fighter, so a test that wants another scale must
    // set it on the body after this call.
    for (int32_t* s : {&scale_, &scale_x_, &scale_y_}) *s = 256;
    Body(f).scale = scale_;
    Body(f).scaleX = scale_x_;
    Body(f).scaleY = scale_y_;
    return f;
  }
  // Counts the whole list, which keeps growing through a test, so callers compare the counts
  // before and after a call.
  uint32_t GrabBoxes() { return GuestVectorCount(g(), kBoxLists[4], kBoxListRecordBytes[4]); }
  const GrabBoxRecord& LastGrabBox() {
    const auto& v = g().ref<GuestVector>(kBoxLists[4]);
    // The vector's last is one past the final record, so the list must hold at least one box here.
    return g().ref<GrabBoxRecord>(v.last - sizeof(GrabBoxRecord));
  }
  // Takes the address of a record's output, not of the record itself. It starts the countdown
  // alone, so choice bits have to be set separately.
  void Arm(GuestAddr member, int32_t count) { TimedCallbackSlot::Start(g(), member, count); }
  int32_t scale_ = 256, scale_x_ = 256, scale_y_ = 256;
};

TEST_F(Kind02StrikeTest, TheStartsAtTheirAddresses) {
  HearSoundEffects();
  struct Case {
    GuestAddr address;
    int32_t action;
    uint8_t command;
    // Whether kBeforeStart must be the first slot called; when false, some other slot has to come
    // first.
    bool hook110;
    int32_t sound;  // -1: none
    // Whether the x velocity is expected to be zeroed. Action 218 is checked apart, because it
    // ends with a speed of its own.
    bool cleared;
    bool onGround;
  };
  const Case cases[] = {
      {0x82513678, 218, 36, false, -1, true, false}, {0x82513778, 220, 2, true, 329, true, false},
      {0x82513938, 164, 2, false, -1, true, false},  {0x825139A8, 184, 49, false, -1, true, true},
      {0x82513A28, 185, 2, false, -1, true, true},   {0x82513BB0, 225, 5, false, -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    GuestAddr f = Kind02();
    SetMidAction(f);
    // The floor is at 200.0 and the fighter at 150.0, which is in the air since y grows downward.
    // Only the starts marked onGround may move it to 200.0.
    Body(f).familyWord = 200 * U;
    Body(f).position[1] = 150 * U;
    slot_calls_.clear();
    size_t heard = Played().size();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    auto order = SlotOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front() == kind_slot::kBeforeStart, c.hook110);
    EXPECT_EQ(CallsOf(kind_slot::kStartSequence)[0].r4, uint32_t(c.action));
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    EXPECT_EQ(Body(f).position[1], c.onGround ? 200 * U : 150 * U);
    // Sounds pile up over the cases, so only those heard since this case began are counted.
    EXPECT_EQ(Played().size() - heard, c.sound < 0 ? 0u : 1u);
    if (c.sound >= 0) {
      EXPECT_EQ(Played().back().id, c.sound);
    }
    if (c.action == 218) {
      EXPECT_EQ(Body(f).velocity[0], 5 * U);
      EXPECT_EQ(F(f).object.actor.pushVelocityX, 0);
    } else {
      EXPECT_EQ(Body(f).velocity[0], c.cleared ? 0 : kMidAction);
    }
  }
  // StartCommand5 keeps the velocities; under the option only the rise is -3.0.
  GuestAddr f = Kind02();
  SetMidAction(f);
  RuleOption(true);
  K::StartCommand5(g(), f);
  EXPECT_EQ(Body(f).velocity[0], kMidAction);
  EXPECT_EQ(Body(f).velocity[1], -3 * U);
}

TEST_F(Kind02StrikeTest, TheStrikeSoundsAtItsFirstTickUnlessKind54) {
  HearSoundEffects();
  frame_ = 0;
  new_frame_ = true;
  // The kind byte is changed after construction, so the same class code runs for each kind and
  // only its own test of the byte can silence 54.
  for (uint8_t kind : {2, 7, 16, 17, 18, 54}) {
    GuestAddr f = Kind02();
    Body(f).kind = kind;
    QuietCooldowns();
    size_t heard = Played().size();
    EXPECT_EQ(K::UpdateSequence218Or219(g(), f), 1u);
    EXPECT_EQ(Played().size() - heard, kind == 54 ? 0u : 1u) << int(kind);
    if (kind != 54) {
      EXPECT_EQ(Played().back().id, 285);
    }
  }
}

TEST_F(Kind02StrikeTest, TheActiveStrikeSounds328OnEachNewEvenFrame) {
  auto make = [this] { return Kind02(); };
  const auto strike = &K::UpdateSequence218Or219;
  action_ = 218;  // active on frames 3 to 8
  // Of the even frames, 4 and 8 lie inside 3 to 8 and sound, while 2 and 10 lie outside. Frame 5
  // is active but odd, and a repeated tick of frame 4 is silent because the frame is not new.
  ExpectStepSounds(make, {{"218, frame 4", strike, 4, true, 0, {328}},
                          {"218, frame 8", strike, 8, true, 0, {328}},
                          {"218, frame 4 later", strike, 4, false, 0, {}},
                          {"218, frame 5", strike, 5, true, 0, {}},
                          {"218, frame 10", strike, 10, true, 0, {}},
                          {"218, frame 2", strike, 2, true, 0, {}}});
  action_ = 219;  // active on frames 3 to 20
  ExpectStepSounds(make, {{"219, frame 20", strike, 20, true, 0, {328}},
                          {"219, frame 22", strike, 22, true, 0, {}}});
}

TEST_F(Kind02StrikeTest, TheStrikeMovesAndRegistersOnItsFramesOnly) {
  struct Case {
    int32_t action;
    int32_t frame;
    bool active;
  };
  // The rows sit on both sides of each window's edges. Action 220 at frame 5 would be inside
  // either window, so it shows that the action is tested as well as the frame.
  const Case cases[] = {{218, 2, false}, {218, 3, true},  {218, 8, true},   {218, 9, false},
                        {219, 3, true},  {219, 20, true}, {219, 21, false}, {220, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action * 100 + c.frame);
    GuestAddr f = Kind02();
    Body(f).position[0] = 100 * U;
    Body(f).velocity[0] = 5 * U;
    Body(f).facing = 1;
    action_ = c.action;
    frame_ = c.frame;
    // Movement and the box do not wait for a new frame, unlike the sound: they happen on a
    // repeated tick too.
    new_frame_ = false;
    uint32_t boxes = GrabBoxes();
    EXPECT_EQ(K::UpdateSequence218Or219(g(), f), 1u);
    // Facing 1 moves toward lower x: 100.0 - 5.0 = 95.0.
    EXPECT_EQ(Body(f).position[0], c.active ? 95 * U : 100 * U);
    EXPECT_EQ(GrabBoxes() - boxes, c.active ? 1u : 0u);
    if (c.active) {
      const GrabBoxRecord& r = LastGrabBox();
      EXPECT_EQ(r.grabberReaction, 220);
      EXPECT_EQ(r.grabbedReaction, 26);
      EXPECT_EQ(r.holdOffset[0], 32);
      EXPECT_EQ(r.holdOffset[1], 0);
      EXPECT_EQ(r.holdOffset[2], 0);
    }
  }
  // The end of the sequence ends the action.
  GuestAddr f = Kind02();
  finished_ = true;
  EXPECT_EQ(K::UpdateSequence218Or219(g(), f), 0u);
  // The calls were not cleared after the loop, so a count of one also shows that none of the cases
  // above ended the action.
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind02StrikeTest, InputWord2CancelsTheStrikeOnlyUnderTheOption) {
  action_ = 218;
  // Frame 4 is inside the active window, so without a cancel this tick would register a box.
  frame_ = 4;
  GuestAddr f = Kind02();
  F(f).input.pad.pressed = 0x200;
  EXPECT_EQ(K::UpdateSequence218Or219(g(), f), 1u);
  EXPECT_EQ(CountOf(K::kSlotStrikeCancel), 0u);
  RuleOption(true);
  uint32_t boxes = GrabBoxes();
  EXPECT_EQ(K::UpdateSequence218Or219(g(), f), 0u);
  EXPECT_EQ(CountOf(K::kSlotStrikeCancel), 1u);
  // The cancel returns before the box is registered, so a cancelled strike leaves nothing behind
  // to grab with.
  EXPECT_EQ(GrabBoxes(), boxes);
}

TEST_F(Kind02StrikeTest, TheForwardersPassEveryRegisterOn) {
  for (uint8_t kind : {2, 54}) {
    GuestAddr f = Kind02();
    Body(f).kind = kind;
    slot_calls_.clear();
    // The forwarders take the raw register context, so the object goes in r3 and the arguments in
    // r4 and r5 by hand.
    g().ctx.r3.u64 = f;
    g().ctx.r4.u64 = 0x1234;
    g().ctx.r5.u64 = 0x5678;
    K::ForwardSlot73Or74(g().ctx, g().base);
    uint32_t slot = kind == 54 ? kind_slot::kCommonHandlerB : kind_slot::kCommonHandlerA;
    ASSERT_EQ(CountOf(slot), 1u) << int(kind);
    EXPECT_EQ(CallsOf(slot)[0].r4, 0x1234u);
    EXPECT_EQ(CallsOf(slot)[0].r5, 0x5678u);
    // Only r3 is loaded again, since a call returns its result there. The r4 check below therefore
    // also needs the first forwarder to have left r4 intact.
    g().ctx.r3.u64 = f;
    K::ForwardSlot269(g().ctx, g().base);
    ASSERT_EQ(CountOf(269), 1u);
    EXPECT_EQ(CallsOf(269)[0].r4, 0x1234u);
    EXPECT_EQ(K::IsNotKind54(g(), f), kind == 54 ? 0u : 1u);
  }
  EXPECT_EQ(K::GetValue36(g(), Kind02()), 36u);
}

TEST_F(Kind02StrikeTest, RecordAStartsBitOneFirstThenBitZeroOnce) {
  GuestAddr f = Kind02();
  GuestAddr a = rex::AddrOf(f, &K::seqTimer3);
  // Each start uses up the countdown, so the record has to be armed again before every call.
  auto arm = [&](uint8_t bits) {
    Arm(rex::AddrOf(a, &SequenceTimer::output), 5);
    g().ref<SequenceTimer>(a).buttonFlags = bits;
  };
  open_gates_ = {3};
  arm(3);
  EXPECT_EQ(K::TriggerArmedFollowUps(g(), f), 1u);
  arm(3);
  EXPECT_EQ(K::TriggerArmedFollowUps(g(), f), 1u);
  // With both bits set, the first call picks 272 and marks it used, so the second falls through to
  // 271. The two marks together make the flag word 3.
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{272, 271}));
  EXPECT_EQ(F(f).flagWord, 0x3u);
  // Both used: the record is reset and the routine goes on (to 0).
  arm(3);
  slot_calls_.clear();
  EXPECT_EQ(K::TriggerArmedFollowUps(g(), f), 0u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(g().ref<SequenceTimer>(a).output.count, 0);
  // Gate closed: the record stays armed.
  open_gates_ = {};
  arm(1);
  EXPECT_EQ(K::TriggerArmedFollowUps(g(), f), 0u);
  // Both used flags are still set here, yet the count stays at 5: the gate is tested before
  // anything may reset the record.
  EXPECT_EQ(g().ref<SequenceTimer>(a).output.count, 5);
}

TEST_F(Kind02StrikeTest, RecordBWaitsForNoDirectionUnlessTheOption) {
  GuestAddr f = Kind02();
  GuestAddr b = rex::AddrOf(f, &K::seqRecord3);
  // A reference into guest memory, so each check reads the count as the last call left it.
  auto& count = g().ref<MultiPressRecord>(b).output.count;
  open_gates_ = {4};
  Arm(rex::AddrOf(b, &MultiPressRecord::output), 5);
  F(f).input.pad.held = Fighter::kInputLeft;
  EXPECT_EQ(K::TriggerArmedFollowUps(g(), f), 0u);
  EXPECT_EQ(count, 5);  // left armed
  // Left is still held, so the option alone makes the difference between waiting and starting 273.
  RuleOption(true);
  EXPECT_EQ(K::TriggerArmedFollowUps(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{273});
  EXPECT_EQ(count, 0);
  // This record has its own used flag, apart from the two that record A sets.
  EXPECT_EQ(F(f).flagWord, 0x4u);
  // Flag 2 set: the record is cleared and nothing starts.
  Arm(rex::AddrOf(b, &MultiPressRecord::output), 5);
  slot_calls_.clear();
  EXPECT_EQ(K::TriggerArmedFollowUps(g(), f), 0u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(count, 0);
}

TEST_F(Kind02StrikeTest, OnlyKind7SelectsItsPages) {
  // Kind 2 runs the same call as the counter-case: its pages must stay at 3 and 5, where kind 7
  // gets 16 and 17.
  for (uint8_t kind : {7, 2}) {
    GuestAddr f = Kind02();
    Body(f).kind = kind;
    F(f).sprite.base.page = 3;
    F(f).sprite.base.altPage[1] = 5;
    K::SelectKind7Page(g(), f);
    EXPECT_EQ(F(f).sprite.base.page, kind == 7 ? 16 : 3) << int(kind);
    EXPECT_EQ(F(f).sprite.base.altPage[1], kind == 7 ? 17 : 5) << int(kind);
  }
}

}  // namespace
}  // namespace qf::test
