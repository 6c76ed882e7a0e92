// The kind-52 class: its controller's construction, the reset, the special-move start, the
// forwarders and constant, the four starts, the steered flight, the jump's landing, the two-stage
// attack and the transformation into a kind-53 fighter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "core/handles/handle.h"
#include "fighters/kind47/fighter_kind47.h"
#include "fighters/kind47/fighter_kind53.h"
#include "fighters/kind52/fighter_kind52.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/attacks/attack_tables.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using rex::ppc::Fixed16;
using K = FighterKind52;
// One unit in 16.16 fixed point, 0x10000. Raw words in the tables below read the same way: 0x28000
// is 2.5 and -0x4000 is -0.25.
constexpr int32_t U = Fixed16(1);
// Y grows downwards, so a fighter placed at y 150 stands 50 units above this floor, and a negative
// y velocity rises.
constexpr int32_t kFloor = 200 * U;

class Kind52Test : public KindFighterTest {
 protected:
  Kind52Test() {
    HearSoundEffects();
    ObjectRegistry::Init(g(), 2);
  }
  // A zeroed block with the kinds' table and an empty handle, the members as these tests need
  // them.
  GuestAddr Kind52(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(K));
    HandleConstructEmpty(g(), AddrOf(f, &K::handle));
    Body(f).kind = 52;
    Body(f).facing = facing;
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    // The steps read the floor's height from this word. The landing test expects the fighter to be
    // put exactly on it.
    Body(f).familyWord = uint32_t(kFloor);
    Place(f, 100 * U, 150 * U, 10 * U);
    return f;
  }
  // Takes a byte offset rather than a member, so one loop can walk several timers listed with
  // offsetof.
  SequenceTimer& Timer(GuestAddr f, uint32_t offset) { return g().ref<SequenceTimer>(f + offset); }
  // Runs a state-machine step in `state`, entering it when `entry`.
  uint32_t Step(uint32_t (*step)(Guest, GuestAddr), GuestAddr f, int16_t state, bool entry) {
    // A step sees an entry as a current state that differs from the pending one. Entering state 2
    // sets current 1 and pending 2; staying in it sets both to 2, and the entry work is skipped.
    F(f).actionState.current = entry ? int16_t(state - 1) : state;
    F(f).actionState.pending = state;
    F(f).actionState.first = 0;
    return step(g(), f);
  }
  // Counts the live objects registered under attack class 8. The tests compare it before and after
  // a step, since only the difference shows what that step made.
  size_t Blades() { return Registered(rex::ClassTableAddress(g(), DeclaredAttackClass(8))).size(); }
  GuestAddr Held(GuestAddr f) { return HandleGet(g(), AddrOf(f, &GameObject::actor)); }
};

TEST_F(Kind52Test, TheControllerIsTheBaseWithItsTable) {
  // The block starts full of junk, so both a missing table word and a write past the controller's
  // size would show.
  GuestAddr c = JunkBlock(sizeof(ControllerKind43));
  EXPECT_EQ(ControllerKind43::Construct(g(), c), c);
  EXPECT_EQ(g().u32(c), 0x8228D0ACu);
  ExpectJunkTailUntouched(c, sizeof(ControllerKind43));
}

TEST_F(Kind52Test, TheResetClearsTheTimersAndReinitialisesThePressRecords) {
  GuestAddr f = Kind52();
  const uint32_t timers[] = {offsetof(K, specialTimer0), offsetof(K, specialTimer1),
                             offsetof(K, specialTimer3), offsetof(K, specialTimer2),
                             offsetof(K, groupTimer7),   offsetof(K, groupTimer6)};
  // Nonzero counts go in first; on a zeroed block the checks after the reset would pass even if it
  // did nothing.
  for (uint32_t t : timers) Timer(f, t).output.count = 9;
  for (MultiPressRecord* r : {&g().ref<K>(f).specialRecordL, &g().ref<K>(f).specialRecordR}) {
    r->output.count = 5;
    r->pressed = 0x33;
  }
  K::ResetMembers(g(), f);
  for (uint32_t t : timers) EXPECT_EQ(Timer(f, t).output.count, 0) << t;
  for (const MultiPressRecord* r : {&g().ref<K>(f).specialRecordL, &g().ref<K>(f).specialRecordR}) {
    EXPECT_EQ(r->output.count, 0);
  }
}

TEST_F(Kind52Test, TheSpecialMoveStartsOneArmedReadyGroup7BeforeGroup6) {
  struct Case {
    const char* name;
    std::set<uint32_t> ready;
    int32_t armed7, armed6;
    uint32_t slot;  // 0: none
  };
  // Group 7 answers through slot 272 and group 6 through slot 273. Being ready is not enough: the
  // timer's count must also be above zero, so 0 and -1 both let group 6 have its turn. In "6 not
  // ready" group 7 is ready but unarmed and group 6 is armed but not ready, so neither starts.
  const Case cases[] = {
      {"7", {6, 7}, 9, 9, 272},           {"7 unarmed", {6, 7}, 0, 9, 273},
      {"7 negative", {7, 6}, -1, 9, 273}, {"6 not ready", {7}, 0, 9, 0},
      {"none armed", {6, 7}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open_gates_ = c.ready;
    GuestAddr f = Kind52();
    Timer(f, offsetof(K, groupTimer7)).output.count = c.armed7;
    Timer(f, offsetof(K, groupTimer6)).output.count = c.armed6;
    slot_calls_.clear();
    EXPECT_EQ(K::TryStartSpecialMoveB(g(), f), c.slot ? 1u : 0u);
    EXPECT_EQ(CountOf(272), c.slot == 272 ? 1u : 0u);
    EXPECT_EQ(CountOf(273), c.slot == 273 ? 1u : 0u);
    // Only the timer whose move started is used up. When both hold 9 and group 7 wins, it drops to
    // 0 and group 6 keeps its 9 for a later try; a refused start leaves both counts alone.
    EXPECT_EQ(Timer(f, offsetof(K, groupTimer7)).output.count, c.slot == 272 ? 0 : c.armed7);
    EXPECT_EQ(Timer(f, offsetof(K, groupTimer6)).output.count, c.slot == 273 ? 0 : c.armed6);
  }
}

TEST_F(Kind52Test, TheForwardersPassEveryRegisterAndTheConstantTouchesNothing) {
  GuestAddr f = Kind52();
  for (auto [forward, slot] : {std::pair{&K::ForwardToSlot77, 77u}, {&K::ForwardToSlot74, 74u}}) {
    std::vector<uint32_t> seen;
    GuestAddr fake = NextFakeAddress();
    Fake(fake, [&seen](Guest g) {
      // The fake notes the three argument registers and answers a value of its own, so the test
      // sees both that the arguments arrive unchanged and that the answer comes back through the
      // forwarder.
      seen = {g.ctx.r3.u32, g.ctx.r4.u32, g.ctx.r5.u32};
      g.ctx.r3.u64 = 0x4321;
    });
    // Table entries are four bytes wide, so slot 77 lies 308 bytes into the table.
    g().set_u32(vtable_ + 4 * slot, fake);
    ctx().r3.u64 = f;
    ctx().r4.u64 = 0x1111;
    ctx().r5.u64 = 0x2222;
    forward(ctx(), base());
    EXPECT_EQ(ctx().r3.u32, 0x4321u);
    EXPECT_EQ(seen, (std::vector<uint32_t>{f, 0x1111, 0x2222})) << slot;
  }
  // The word is -5.0 as signed 16.16. The object address is 0 because the routine has no need of
  // one.
  EXPECT_EQ(RunAt(0x8255CF00, 0), 0xFFFB0000u);
}

TEST_F(Kind52Test, TheStartsSetTheirActionWords) {
  // The value SetMidAction leaves behind. A row that expects it says the start does not touch that
  // word, while a row that expects 0 says the start clears it.
  constexpr int32_t M = kMidAction;
  struct Case {
    const char* name;
    GuestAddr address;
    bool ruled;
    bool before, after;
    int32_t sequence;
    uint8_t command;
    int32_t vx, vy, ax, ay, w44, push;
  };
  // The rule option changes the float's command from 21 to 43, its x speed from 2.5 to 3.125 and
  // its y acceleration from 0x1400 to 0x2000; its sequence and its rise of 2.0 stay the same.
  const Case cases[] = {
      {"float", 0x8255B6C0, false, true, true, 161, 21, 0x28000, -2 * U, 0, 0x1400, 0, M},
      {"float ruled", 0x8255B6C0, true, true, true, 161, 43, 0x32000, -2 * U, 0, 0x2000, 0, M},
      {"jump", 0x8255B950, false, true, false, 216, 36, 5 * U, -6 * U, -0x4000, 0x4000, 0, M},
      {"powered A", 0x8255BBB0, false, false, false, 222, 41, 0, 0, 0, 0, 0, 0},
      {"powered B", 0x8255BCA8, false, false, false, 223, 42, 0, 0, 0, 0, 144 * U, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RuleOption(c.ruled);
    GuestAddr f = Kind52();
    SetMidAction(f);
    F(f).object.actor.jumpAllowance = 3;
    Body(f).actionTimer = 9;
    // The two powered starts refuse on an empty gauge B, so it is filled here for every row.
    F(f).object.actor.gaugeB = 1000;
    F(f).object.actor.gaugeBMax = 1000;
    slot_calls_.clear();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(c.before, c.sequence, c.after);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).acceleration[0], c.ax);
    EXPECT_EQ(Body(f).acceleration[1], c.ay);
    EXPECT_EQ(Body(f).acceleration[2], c.w44);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, c.push);
    // Among these starts only the float spends the jump allowance, taking it from 3 to 0, and only
    // the jump restarts the action timer.
    EXPECT_EQ(F(f).object.actor.jumpAllowance, c.address == 0x8255B6C0 ? 0 : 3);
    EXPECT_EQ(Body(f).actionTimer, c.address == 0x8255B950 ? 0 : 9);
  }
  RuleOption(false);
  // Refused with gauge B empty; nothing changes.
  for (auto [address, gauge] : {std::pair{GuestAddr{0x8255BBB0}, int16_t(0)},
                                std::pair{GuestAddr{0x8255BCA8}, int16_t(0)}}) {
    GuestAddr f = Kind52();
    SetMidAction(f);
    F(f).object.actor.gaugeB = gauge;
    F(f).object.actor.command = 7;
    Body(f).drawLayer = 99;
    slot_calls_.clear();
    EXPECT_EQ(RunAt(address, f), 0u);
    EXPECT_EQ(F(f).object.actor.command, 7);
    EXPECT_EQ(Body(f).drawLayer, 99);
    // The velocity still holds its mid-action value, so the gauge is tested before the start
    // clears anything.
    EXPECT_EQ(Body(f).velocity[0], kMidAction);
    EXPECT_TRUE(SlotOrder().empty());
  }
}

TEST_F(Kind52Test, TheSteeredFlightTestsItsBoundBeforeEachStep) {
  struct Case {
    const char* name;
    int32_t vy;
    uint32_t held;
    int32_t after;
  };
  // One step is 0.5 and the bound is 4.0. Because the bound is tested before the step is added,
  // -3.75 may still go to -4.25, past the bound, and is then held there. A speed of exactly 4.0
  // already counts as at the bound. Bit 0x01 steers up and 0x02 down.
  const Case cases[] = {
      {"up from -3.75", -0x3C000, 0x01, -0x44000},
      {"up from -4.25", -0x44000, 0x01, -0x44000},
      {"both bits cancel", U, 0x03, U},
      {"down from 3.75", 0x3C000, 0x02, 0x44000},
      {"down at 4.0", 4 * U, 0x02, 4 * U},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuestAddr f = Kind52(1);
    frame_ = 2;
    // The flight uses this word as a plain step number, not as a fixed-point acceleration. With 2
    // here, step 2 is the only one that moves; steps 1 and 3 are tried further down.
    Body(f).acceleration[2] = 2;  // the last steering step
    Body(f).velocity[0] = U;
    Body(f).velocity[1] = c.vy;
    F(f).input.pad.held = c.held;
    EXPECT_EQ(K::StepSteeredFlight(g(), f), 1u);
    EXPECT_EQ(Body(f).velocity[1], c.after);
    // Facing 1 looks towards -x, so a speed of 1.0 takes x from 100 to 99. Y moves by the speed
    // after steering, not by the one the frame began with.
    EXPECT_EQ(Body(f).position[0], 99 * U);
    EXPECT_EQ(Body(f).position[1], 150 * U + c.after);
  }
  // Before step 2 and past +44 nothing moves; at the end it lands or leaves by its height.
  for (int32_t frame : {1, 3}) {
    GuestAddr f = Kind52();
    frame_ = frame;
    Body(f).acceleration[2] = 2;
    Body(f).velocity[0] = U;
    K::StepSteeredFlight(g(), f);
    EXPECT_EQ(Body(f).position[0], 100 * U) << frame;
  }
  finished_ = true;
  GuestAddr f = Kind52();
  slot_calls_.clear();
  EXPECT_EQ(K::StepSteeredFlight(g(), f), 0u);
  // The fighter is still at y 150, above the floor at 200, so the action ends by the airborne
  // slot.
  EXPECT_EQ(CountOf(kind_slot::kFinishActionAirborne), 1u);
}

TEST_F(Kind52Test, TheJumpMovesFromStep5AndLandsOnce) {
  std::vector<int32_t> trios;
  Fake(SpawnEffectB01TrioAddress, [&](Guest g) { trios.push_back(int32_t(g.ctx.r3.u32)); });
  GuestAddr f = Kind52();
  Body(f).velocity[0] = 2 * U;
  // Fast enough to cross the floor in a single step: 150 + 60 is past 200, so the fighter must be
  // put back on the floor, not left at 210.
  Body(f).velocity[1] = 60 * U;
  frame_ = 4;
  EXPECT_EQ(K::StepJumpLanding(g(), f), 1u);
  EXPECT_EQ(Body(f).position[1], 150 * U);
  frame_ = 5;
  may_land_ = true;
  QuietCooldowns();
  size_t played = Played().size();
  EXPECT_EQ(K::StepJumpLanding(g(), f), 1u);  // falling: gravity 0.1875, x still
  EXPECT_EQ(Body(f).position[1], kFloor);
  EXPECT_EQ(Body(f).position[0], 100 * U);
  EXPECT_EQ(F(f).object.actor.byte242, 1);
  EXPECT_EQ(trios, std::vector<int32_t>{100 * U});
  EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{28});
  // Never again in the same action; the end hands over through slot 53.
  Body(f).position[1] = 150 * U;
  // The fighter has been lifted back to 150 by hand with its speed untouched. If the landing could
  // run twice it would drop again and repeat the effect and the sound.
  K::StepJumpLanding(g(), f);
  EXPECT_EQ(Body(f).position[1], 150 * U);
  finished_ = true;
  EXPECT_EQ(K::StepJumpLanding(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind52Test, TheTwoHitsSitBehindAndInFront) {
  GuestAddr f = Kind52(1);
  F(f).object.actor.stats[2] = 2;
  F(f).object.actor.slotCopy = 6;
  F(f).object.actor.team = 1;
  // The step answers 0 when it moves on to another state and 1 when it stays. Entering state 0
  // hands over to state 1 at once.
  EXPECT_EQ(Step(&K::StepTwoStageAttack, f, 0, true), 0u);
  EXPECT_EQ(F(f).actionState.pending, 1);
  EXPECT_EQ(CountOf(kind_slot::kStepAnimation), 1u);
  size_t blades = Blades();
  frame_ = 0;
  EXPECT_EQ(Step(&K::StepTwoStageAttack, f, 1, true), 1u);
  EXPECT_EQ(Blades(), blades);
  frame_ = 1;
  QuietCooldowns();
  size_t played = Played().size();
  EXPECT_EQ(Step(&K::StepTwoStageAttack, f, 1, false), 0u);
  EXPECT_EQ(F(f).actionState.pending, 2);
  EXPECT_EQ(Blades(), blades + 1);
  // The block as the blade took it: 8.0 behind at scale 1.0 facing -x, 106.0 up.
  const TransformRecord& t = F(f).spawnParams;
  // Facing -x, behind means a larger x: 100 + 8 = 108, and 106 up from 150 is y 44. The reference
  // looks into the fighter's own block, which the second hit fills again, so the later checks read
  // new values through it.
  EXPECT_EQ(t.position[0], 100 * U + 0x80000);
  EXPECT_EQ(t.position[1], 150 * U - 106 * U);
  EXPECT_EQ(t.extent, 256 + 32);
  EXPECT_EQ(t.halves108[0], 16);
  EXPECT_EQ(t.param64, 0);
  ASSERT_FALSE(PlayedIds(played).empty());
  EXPECT_EQ(PlayedIds(played)[0], 32);
  GuestAddr held = Held(f);
  ASSERT_NE(held, 0u);
  EXPECT_EQ(g().ref<GameObject>(held).actor.slotCopy, 6);
  EXPECT_EQ(g().ref<GameObject>(held).actor.team, 1);
  // The held object gets the fighter's team in both team members, so it starts with the two in
  // agreement.
  EXPECT_EQ(g().ref<GameObject>(held).actor.teamB, 1);
  EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 1u);
  frame_ = 4;
  EXPECT_EQ(Step(&K::StepTwoStageAttack, f, 2, true), 0u);
  EXPECT_EQ(Blades(), blades + 2);
  // The second hit lies on the other side, at x 68 and y 74.
  EXPECT_EQ(t.position[0], 100 * U - Fixed16(32));  // in front
  EXPECT_EQ(t.position[1], 150 * U - 76 * U);
  EXPECT_EQ(t.halves108[0], 32);
  EXPECT_EQ(t.param64, 256);
  ASSERT_EQ(CountOf(kind_slot::kSignalAttack), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kSignalAttack)[0].r4, 40u);
}

TEST_F(Kind52Test, AFailedHeldObjectEmptiesTheHandleAndTheStateStillAdvances) {
  GuestAddr f = Kind52();
  // The handle first points at another object; with an empty one the test could not tell whether
  // the failure cleared it.
  HandleRelease(g(), AddrOf(f, &GameObject::actor), NewKind(sizeof(GameObject)));
  frame_ = 1;
  // Memory fails only around the step itself, so the fixture's own blocks are made normally.
  heap().FailAll(true);
  EXPECT_EQ(Step(&K::StepTwoStageAttack, f, 1, false), 0u);
  heap().FailAll(false);
  EXPECT_EQ(Held(f), 0u);
  // Waiting for an object that never came would leave the fighter stuck in state 1.
  EXPECT_EQ(F(f).actionState.pending, 2);
}

TEST_F(Kind52Test, TheSparksComeEveryEighthFrameUpToTheirLimits) {
  GuestAddr f = Kind52(1);
  // Neither hit falls on this animation step, so no blade mixes into the count of new objects.
  frame_ = 2;
  std::vector<GuestAddr> before = Objects();
  Step(&K::StepTwoStageAttack, f, 2, true);
  for (int i = 0; i < 20; ++i) Step(&K::StepTwoStageAttack, f, 2, false);
  EXPECT_EQ(MadeSince(before).size(), 2u);  // sparks only
  EXPECT_EQ(Body(f).actionTimer, 21);       // the counter counts on
  before = Objects();
  Step(&K::StepTwoStageAttack, f, 3, true);
  // With the entry this makes 41 runs, which hold at least five multiples of eight. Only four
  // sparks come, so it is the limit that stops them and not the end of the loop.
  for (int i = 0; i < 40; ++i) Step(&K::StepTwoStageAttack, f, 3, false);
  EXPECT_EQ(MadeSince(before).size(), 4u);
  // The end by the gauge's sign; a state above 3 does nothing.
  F(f).object.actor.gaugeB = -1;
  finished_ = true;
  slot_calls_.clear();
  EXPECT_EQ(Step(&K::StepTwoStageAttack, f, 3, false), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndActionNegative), 1u);
  slot_calls_.clear();
  before = Objects();
  EXPECT_EQ(Step(&K::StepTwoStageAttack, f, 4, false), 1u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_TRUE(MadeSince(before).empty());
}

TEST_F(Kind52Test, TheTransformationRisesSparksAndBurstsFromOneBlock) {
  GuestAddr f = Kind52();
  frame_ = 1;
  // Each pair costs two draws, one for its chance and one for its colour, so the two bolts of a
  // pair share a colour. Two pairs make four bolts from four draws.
  ScriptDraws({0, 0x80000000u, 0, 0});  // both chances: two pairs
  std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::StepTransformIntoKind53(g(), f), 1u);
  // The rise is 0.25 in one run, from 150 to 149.75.
  EXPECT_EQ(Body(f).position[1], 150 * U - 0x4000);
  EXPECT_EQ(MadeOf(before, EffectC49::kVTable).size(), 4u);
  EXPECT_EQ(DrawsMade(), 4u);  // one colour index for each pair
  // Step 0's first tick sounds 617.
  frame_ = 0;
  new_frame_ = true;
  QuietCooldowns();
  size_t played = Played().size();
  ScriptDraws({});
  K::StepTransformIntoKind53(g(), f);
  EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{617});
  // Step 3's first tick: the burst. The aura is held by the handle; the pillar is made; the
  // block ends as the blast's, over what the earlier set-ups left in it.
  frame_ = 3;
  QuietCooldowns();
  played = Played().size();
  before = Objects();
  K::StepTransformIntoKind53(g(), f);
  std::vector<int32_t> sounds = PlayedIds(played);
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds[0], 38);
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), 618), sounds.end());
  EXPECT_EQ(MadeOf(before, EffectC13::kVTable).size(), 1u);
  GuestAddr aura = HandleGet(g(), AddrOf(f, &K::handle));
  EXPECT_NE(aura, 0u);
  const TransformRecord& t = F(f).spawnParams;
  // The aura, the pillar and the blast are set up in the same block without clearing it between
  // them, so it ends as a mixture. Changing the order of the set-ups, or clearing the block, would
  // change what the later ones inherit.
  EXPECT_EQ(t.offset[0], 0);
  EXPECT_EQ(t.offset[1], Fixed16(-77));
  EXPECT_EQ(t.offset[2], 10 * U);  // the pillar's z
  EXPECT_EQ(t.halves108[0], 80);
  EXPECT_EQ(t.halves108[1], 4);
  EXPECT_EQ(t.halves108[2], 120);
  EXPECT_EQ(t.drawLayer, -20);
  EXPECT_EQ(t.extent, 1024);
  EXPECT_EQ(t.colour.a, 1.0f);  // the aura's
}

TEST_F(Kind52Test, TheEndHandsOverToAKind53FighterOnTheFloor) {
  GuestAddr f = Kind52(1);
  F(f).object.actor.slot = 5;
  F(f).object.actor.level = 7;
  GuestAddr aura = NewKind(sizeof(GameObject));
  // Points the handle at a stand-alone object, so the test can see the ending step reach the aura
  // through it and set its command to 1.
  HandleRelease(g(), AddrOf(f, &K::handle), aura);
  finished_ = true;
  std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::StepTransformIntoKind53(g(), f), 1u);
  EXPECT_EQ(g().ref<GameObject>(aura).actor.command, 1);
  EXPECT_EQ(F(f).object.finished, 1);
  std::vector<GuestAddr> made = MadeOf(before, FighterKind53::kVTable);
  ASSERT_EQ(made.size(), 1u);
  const GameObject& n = g().ref<GameObject>(made[0]);
  EXPECT_EQ(n.body.position[0], 100 * U);
  // The successor does not take over the height: the old fighter ends at y 150 and the new one
  // begins on the floor at 200. X, facing, level and slot do carry over.
  EXPECT_EQ(n.body.position[1], kFloor);
  EXPECT_EQ(n.body.facing, 1);
  EXPECT_EQ(n.actor.command, 1);
  EXPECT_EQ(n.actor.level, 7);
  EXPECT_EQ(n.actor.slot, 5);
  GuestAddr controller = HandleGet(g(), AddrOf(made[0], &GameObject::controlLink));
  ASSERT_NE(controller, 0u);
  EXPECT_EQ(g().u32(controller), 0x82011E08u);  // controller kind 44's table
  // No memory for the successor: none comes, and the fighter is finished all the same.
  GuestAddr g2 = Kind52();
  before = Objects();
  // This second fighter's handle is still empty, so the run also covers an ending with no aura to
  // signal.
  heap().FailAll(true);
  EXPECT_EQ(K::StepTransformIntoKind53(g(), g2), 1u);
  heap().FailAll(false);
  EXPECT_TRUE(MadeOf(before, FighterKind53::kVTable).empty());
  EXPECT_EQ(F(g2).object.finished, 1);
}

}  // namespace
}  // namespace qf::test
