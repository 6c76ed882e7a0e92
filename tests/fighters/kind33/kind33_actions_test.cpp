// The kind-33 class's construction, init, reset and move request, its squashes, its per-frame
// scale by action and cue stop, its starts, the spray and the single shot, the hover and the pull.
#include <gtest/gtest.h>

#include <vector>

#include "core/image_constants.h"
#include "core/sound/cue_slot.h"
#include "fighters/kind33/controller_kind17.h"
#include "fighters/kind33/fighter_kind33.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/kind33/kind33_fixture.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind33;

// Gives each test a kind-33 fighter in a known state and drives the class's routines on it
// directly, one call per tick. The inputs are set between calls: the fixture's action_, frame_,
// new_frame_ and finished_, and the fighter's own timer, counter and phase. The results are read
// from the fighter's fields, the recorded slot calls, the sounds played and the objects made.
// Those records grow over a whole test, so a test clears slot_calls_ or notes the sounds and
// objects so far before the call it checks.
class Kind33ActionsTest : public Kind33Test {
 protected:
  // Expected positions below count from this place, x 500.0 and y 200.0. The three scales start at
  // 256, so Init's 512 shows as a change.
  GuestAddr Fighter33() {
    GuestAddr f = Kind33();
    Body(f).familyWord = Fixed16(200);
    Place(f, Fixed16(500), Fixed16(200), 0);
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    return f;
  }
  void SetCount(GuestAddr f, int32_t c) { F(f).stepCounter.count = c; }
};

// The blocks start as junk, so a zero found after Construct was written by it. The tail checks
// catch a constructor that writes past the size of its class.
TEST_F(Kind33ActionsTest, ConstructionInJunkTheInitTheResetAndTheRequest) {
  GuestAddr f = JunkBlock(sizeof(FighterKind33));
  EXPECT_EQ(K::Construct(g(), f), f);
  EXPECT_EQ(g().u32(f), 0x82212FE0u);
  EXPECT_EQ(g().u32(f + 1900), 0x82089A90u);
  EXPECT_EQ(g().u32(f + 2036), 0x820A9218u);
  for (uint32_t at = 1896; at < 1900; ++at) EXPECT_EQ(g().u8(f + at), 0u) << at;
  EXPECT_EQ(g().ref<CueSlot>(f + 1884).cue, 0u);
  ExpectJunkTailUntouched(f, sizeof(FighterKind33));
  GuestAddr c = JunkBlock(sizeof(ControllerKind17));
  EXPECT_EQ(ControllerKind17::Construct(g(), c), c);
  EXPECT_EQ(g().u32(c), 0x82212FACu);
  ExpectJunkTailUntouched(c, sizeof(ControllerKind17));

  // The float has to be in the image before Init runs, since Init copies it into the fighter at
  // offset 1856.
  image().F32(0x82000E58, 1.5f);
  GuestAddr k = Fighter33();
  K::Init(g(), k);
  EXPECT_EQ(F(k).object.actor.descriptor, 0x82016620u);
  EXPECT_EQ(F(k).animations, 0x8221CEB8u);
  EXPECT_EQ(Body(k).scale, 512);
  EXPECT_EQ(g().f32(k + 1856), 1.5f);
  image().F32(addr::kDialogHighlightRed, 0.75f);
  EXPECT_EQ(rex::CallGuest<float>(g(), 0x82547870, k), 0.75f);

  struct Case {
    int32_t code;
    int32_t a, b;
    uint8_t bits;
  };
  // ResetMembers runs before each request because the members keep their counts: without it the 9
  // that code 101 leaves in member A would still be there for code 102, which expects 0. Code 103
  // arms neither member, so it has no timer whose flags could be checked.
  for (const Case& r : {Case{100, 9, 0, 1}, {101, 9, 0, 2}, {102, 0, 9, 2}, {103, 0, 0, 0}}) {
    SCOPED_TRACE(r.code);
    K::ResetMembers(g(), k);
    K::RequestMove(g(), k, r.code, 1);
    EXPECT_EQ(View(k).memberA.output.count, r.a);
    EXPECT_EQ(View(k).memberB.output.count, r.b);
    if (r.a || r.b) {
      const SequenceTimer& t = r.a ? View(k).memberA : View(k).memberB;
      EXPECT_EQ(t.buttonFlags & 3, r.bits);
      EXPECT_EQ(t.outputSide, 1);
    }
  }
}

// The sine entries are planted by hand with values just beside multiples of the divisor, where
// truncating and flooring differ: -129 / 128 gives -1 and a scale of 255, while a shift right by 7
// would give -2 and 254.
TEST_F(Kind33ActionsTest, TheSquashesTruncateAndReadTheirPhases) {
  // Slow: entries 256 and 768 at phase 0, divided by 128.
  SetSine(256, -129);
  // 127 is one short of the divisor, so the quotient is 0 and the y scale stays 256.
  SetSine(768, 127);
  GuestAddr f = Fighter33();
  K::StepSquashStretchSlow(g(), f);
  EXPECT_EQ(Body(f).scaleFactorX, 255);
  EXPECT_EQ(Body(f).scaleFactorY, 256);
  EXPECT_EQ(Body(f).acceleration[2], 8);
  // Fast on frame 0 (divisor 128): entries 960 and 448; the phase is stored unwrapped, and the
  // next call reads entry 0. Later frames divide by 1024.
  SetSine(960, -128);
  // The values also tell the divisors apart. By 128, entry 960 gives -1 and entry 448 gives 1100 /
  // 128 = 8; by 1024 they would give 0 and 1.
  SetSine(448, 1100);
  Body(f).acceleration[2] = 960;
  frame_ = 0;
  K::StepSquashStretchFast(g(), f);
  EXPECT_EQ(Body(f).scaleFactorX, 255);
  EXPECT_EQ(Body(f).scaleFactorY, 256 + 8);
  EXPECT_EQ(Body(f).acceleration[2], 1024);
  // The stored phase is now 1024, which wraps to entry 0 only for the table read. 2050 / 1024 = 2
  // makes the x scale 258, and the phase goes on to 1088.
  SetSine(0, 2050);
  frame_ = 1;
  K::StepSquashStretchFast(g(), f);
  EXPECT_EQ(Body(f).scaleFactorX, 256 + 2);
  EXPECT_EQ(Body(f).acceleration[2], 1088);
}

// There are two separate phases, the pulse phase and acceleration[2]. In each row one call
// advances at most one of them, and the other has to stay 0; action 106 moves neither.
TEST_F(Kind33ActionsTest, TheFrameScalesByActionGroupAndStopsTheCueOutsideThePull) {
  struct Case {
    int32_t action;
    uint16_t phase76;  // after one call from 0
    int32_t phase44;   // after one call from 0
  };
  const Case cases[] = {
      {16, 32, 0}, {22, 32, 0},  {23, 64, 0},  {28, 64, 0}, {38, 64, 0},  {50, 64, 0},
      {99, 64, 0}, {104, 64, 0}, {88, 64, 0},  {24, 32, 0}, {5, 32, 0},   {121, 64, 0},
      {25, 0, 64}, {26, 0, 32},  {101, 0, 16}, {107, 0, 8}, {112, 0, 64}, {106, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    GuestAddr f = Fighter33();
    action_ = c.action;
    K::StepCommandsAndScale(g(), f);
    EXPECT_EQ(uint16_t(int16_t(PulsePhase(Body(f)))), c.phase76);
    EXPECT_EQ(Body(f).acceleration[2], c.phase44);
  }
  // The pulse sizes: 22 by 8 (d 2048), 23 by 16 (d 1024), 24 by 32 (d 512).
  for (auto [action, d] : {std::pair{22, 2048}, {23, 1024}, {24, 512}}) {
    // Phase 256 is a quarter turn, where the fixture's table holds its peak of 4096. The x scale
    // is therefore 258 for action 22, 260 for 23 and 264 for 24.
    GuestAddr f = Fighter33();
    PulsePhase(Body(f)) = 256;
    action_ = action;
    K::StepCommandsAndScale(g(), f);
    EXPECT_EQ(Body(f).scaleFactorX, 256 + Sine(256) / d) << action;
  }
  // 114 lowers the y scale down to 0.
  GuestAddr f = Fighter33();
  action_ = 114;
  Body(f).scaleFactorY = 1;
  K::StepCommandsAndScale(g(), f);
  EXPECT_EQ(Body(f).scaleFactorY, 0);
  // The second call starts from 0 and has to stay there, which shows a floor and not just a step
  // that happened to land on 0.
  K::StepCommandsAndScale(g(), f);
  EXPECT_EQ(Body(f).scaleFactorY, 0);
  // The cue: kept in 220 and 221, stopped in any other action (the flag stays). A stand-in cue
  // whose every slot answers 0.
  GuestAddr table = Alloc(4 * 32);
  // Stopping a cue calls through the table in its first word. Filling all 32 slots with callable
  // fakes keeps the test independent of which slot is used.
  for (uint32_t slot = 0; slot < 32; ++slot) {
    GuestAddr fake = NextFakeAddress();
    Fake(fake, [](Guest g) { g.ctx.r3.u64 = 0; });
    g().set_u32(table + 4 * slot, fake);
  }
  GuestAddr cue = Alloc(16);
  g().set_u32(cue, table);
  // Action 16 has to come last: action_ keeps that value for the check after the loop.
  for (int32_t action : {220, 221, 16}) {
    action_ = action;
    View(f).cueStarted = 1;
    View(f).cue.cue = cue;
    K::StepCommandsAndScale(g(), f);
    EXPECT_EQ(View(f).cue.cue, action == 16 ? 0u : cue) << action;
    EXPECT_EQ(View(f).cueStarted, 1);
  }
  // The action is still 16, but with the flag at 0 the cue is left in place. Stopping it takes
  // both a set flag and an action other than 220 and 221.
  View(f).cueStarted = 0;
  View(f).cue.cue = cue;
  K::StepCommandsAndScale(g(), f);
  EXPECT_EQ(View(f).cue.cue, cue);
}

// The timer is set to 7 beforehand, so a 7 in the table means that the start leaves it alone. The
// two starts of action 216 differ in the timer they write, 64 or 192. The counter gets a count of
// 5 and a limit of 9 so that clearing both can be seen. The starts with hooks keep the push
// velocity and the others zero it, while velocity[0] is cleared by all five.
TEST_F(Kind33ActionsTest, TheStartsRunTheirRows) {
  HearSoundEffects();
  struct Case {
    GuestAddr address;
    int32_t action;
    bool hooks;
    uint8_t command;
    int16_t timer;
    int32_t sound;
  };
  const Case cases[] = {
      {0x825483A0, 160, true, 35, 7, 327},   {0x82548458, 161, true, 36, 7, -1},
      {0x82548508, 216, false, 37, 64, -1},  {0x82548590, 216, false, 37, 192, -1},
      {0x82548618, 220, false, 38, 192, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    QuietCooldowns();
    GuestAddr f = Fighter33();
    SetMidAction(f);
    Body(f).actionTimer = 7;
    F(f).stepCounter.count = 5;
    F(f).stepCounter.limit = 9;
    slot_calls_.clear();
    size_t played = Played().size();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(c.hooks, c.action, c.hooks);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(Body(f).actionTimer, c.timer);
    EXPECT_EQ(F(f).stepCounter.count, 0);
    EXPECT_EQ(F(f).stepCounter.limit, 0);
    EXPECT_EQ(Body(f).velocity[0], 0);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, c.hooks ? kMidAction : 0);
    EXPECT_EQ(PlayedIds(played),
              c.sound < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.sound});
  }
}

TEST_F(Kind33ActionsTest, TheSprayShootsEveryFourthFrom24AndEndsAt64) {
  ObjectRegistry::Init(g(), 2);
  struct Case {
    int32_t count;
    int32_t phaseBefore, phaseAfter;
    bool shot;
    uint32_t result;
  };
  // The phase starts at 100 in each row, so the steps can be read off: 16 at count 15, 38 at count
  // 16 and 64 from 24 on. Count 24 first sets the phase to 768, giving 832 where a plain step
  // would give 164. Count 64 still shoots in the same call that ends the action.
  const Case cases[] = {
      {15, 100, 116, false, 1}, {16, 100, 138, false, 1}, {24, 100, 768 + 64, true, 1},
      {25, 100, 164, false, 1}, {27, 100, 164, false, 1}, {28, 100, 164, true, 1},
      {64, 100, 164, true, 0},
  };
  HearSoundEffects();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    GuestAddr f = Fighter33();
    SetCount(f, c.count);
    Body(f).acceleration[2] = c.phaseBefore;
    Body(f).velocity[0] = Fixed16(1);
    auto before = Objects();
    slot_calls_.clear();
    QuietCooldowns();
    size_t heard = Played().size();
    EXPECT_EQ(K::StepSprayShots(g(), f), c.result);
    EXPECT_EQ(PlayedIds(heard), c.shot ? std::vector<int32_t>{29} : std::vector<int32_t>{});
    EXPECT_EQ(Body(f).acceleration[2], c.phaseAfter);
    EXPECT_EQ(MadeSince(before).size(), c.shot ? 1u : 0u);
    EXPECT_EQ(CountOf(kind_slot::kAttackEventB), c.shot ? 1u : 0u);
    // The velocity of 1.0 is applied in each row, including the one that ends the action.
    EXPECT_EQ(Body(f).position[0], Fixed16(501));
    EXPECT_EQ(CountOf(kind_slot::kEndAction), c.result ? 0u : 1u);
  }
}

TEST_F(Kind33ActionsTest, TheSingleShotFiresOnlyFromAnAlignedSpin) {
  ObjectRegistry::Init(g(), 2);
  HearSoundEffects();
  GuestAddr f = Fighter33();
  // On the first tick of frame 1 the phase is set to 0 before the step of 64 is added, so 300
  // becomes 64 and the fourth call reaches 256 exactly.
  frame_ = 1;
  new_frame_ = true;
  Body(f).acceleration[2] = 300;
  auto before = Objects();
  std::vector<int32_t> phases;
  for (int i = 0; i < 4; ++i) {
    K::StepSingleShot(g(), f);
    // Later calls are no longer the first tick of the frame. Were this left true, the phase would
    // restart at each call and never reach 256.
    new_frame_ = false;
    phases.push_back(Body(f).acceleration[2]);
  }
  EXPECT_EQ(phases, (std::vector<int32_t>{64, 128, 192, 256}));
  // The spin's sound on frame 1's first tick, the shot's as the spin reaches 256.
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{478, 29}));
  EXPECT_EQ(MadeSince(before).size(), 1u);
  EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 1u);
  // Without the reset the phase stays off the multiples of 64: no shot in a whole turn.
  GuestAddr h = Fighter33();
  Body(h).acceleration[2] = 100;
  before = Objects();
  // 16 steps of 64 make one turn of 1024. Starting from 100 the phase is always 36 past a multiple
  // of 64, so it never equals 256.
  for (int i = 0; i < 16; ++i) K::StepSingleShot(g(), h);
  EXPECT_TRUE(MadeSince(before).empty());
  // The action ends once the count reaches 80.
  SetCount(h, 80);
  slot_calls_.clear();
  EXPECT_EQ(K::StepSingleShot(g(), h), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind33ActionsTest, TheHoverSteersAndSettles) {
  struct Steer {
    uint32_t input;
    int32_t vx, after;
  };
  // Each step is 0.25, and the limit of 6.0 is tested before the step, so the speed can end just
  // beyond it. The two sides differ at the limit itself: -6.0 still gains a step to -6.25, while
  // +6.0 gains none. With both directions held the speed stays as it is.
  const Steer steers[] = {
      {0x0C, 0x10000, 0x10000},   {0x0C, -0x60000, -0x60000}, {0x04, -0x60000, -0x64000},
      {0x04, -0x60001, -0x60001}, {0x08, 0x60000, 0x60000},   {0x08, 0x5FFFF, 0x63FFF},
  };
  action_ = 217;
  for (const Steer& s : steers) {
    SCOPED_TRACE(testing::Message() << s.input << " " << s.vx);
    GuestAddr f = Fighter33();
    F(f).input.pad.held = s.input;
    Body(f).velocity[0] = s.vx;
    Body(f).facing = 1;
    Body(f).actionTimer = 3;
    EXPECT_EQ(K::StepHover(g(), f), 1u);
    EXPECT_EQ(Body(f).velocity[0], s.after);
    EXPECT_EQ(Body(f).position[0], Fixed16(500) + s.after);  // not mirrored
    EXPECT_EQ(Body(f).actionTimer, 2);
  }
  // The countdown below 0 hands over to 218.
  GuestAddr f = Fighter33();
  Body(f).actionTimer = -1;
  slot_calls_.clear();
  K::StepHover(g(), f);
  ASSERT_EQ(CallsOf(kind_slot::kStartSequence).size(), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kStartSequence)[0].r4, 218u);
  // Settling: below 1.0 and not negative the speed eases by 0.25 toward 0; anything else stops.
  action_ = 218;
  // A speed below one step of 0.25 is kept, as 0x1800 shows, while exactly 0x4000 goes to 0.
  for (auto [vx, after] :
       {std::pair{0x1800, 0x1800}, {0x8000, 0x4000}, {0x4000, 0}, {-0x100, 0}, {0x20000, 0}}) {
    SCOPED_TRACE(vx);
    GuestAddr h = Fighter33();
    Body(h).velocity[0] = vx;
    EXPECT_EQ(K::StepHover(g(), h), 1u);
    EXPECT_EQ(Body(h).velocity[0], after);
    // The move uses the speed from before the easing: 0x8000 moves the fighter by 0.5 although
    // 0x4000 is left. In action 217 the move uses the speed already steered.
    EXPECT_EQ(Body(h).position[0], Fixed16(500) + vx);
  }
}

TEST_F(Kind33ActionsTest, ThePullDrawsOtherTeamsInsideTheZoneAndEndsPastZero) {
  ObjectRegistry::Init(g(), 2);
  action_ = 221;
  GuestAddr f = Fighter33();
  Body(f).facing = 0;  // the zone is 0 .. 768.0 right of the fighter
  F(f).object.actor.team = 0;
  struct Other {
    int32_t dx, dy;
    uint8_t team;
    int32_t moved;
  };
  // The rows walk the edges of the zone: x 767.0 and y 127.0 are inside, while x 768.0, y 128.0
  // and x 0 are outside. A fighter inside moves 4.0 toward the puller. The puller's own team 0 and
  // team 255 are left alone.
  const Other others[] = {
      {100, 0, 1, -4},  {767, 127, 1, -4}, {768, 0, 1, 0},   {0, 0, 1, 0},
      {100, 128, 1, 0}, {100, 0, 0, 0},    {100, 0, 255, 0}, {-100, 0, 1, 0},
  };
  std::vector<GuestAddr> fighters;
  PlaceInSlot(0, f);
  for (size_t i = 0; i < std::size(others); ++i) {
    GuestAddr o = Fighter33();
    Place(o, Fixed16(500 + others[i].dx), Fixed16(200 - others[i].dy), 0);
    F(o).object.actor.team = others[i].team;
    PlaceInSlot(uint32_t(i + 1), o);
    fighters.push_back(o);
  }
  // A timer of 0 is the last value that lets the action go on: this call stores -1 and still
  // returns 1, and the next call finds it negative and ends.
  Body(f).actionTimer = 0;
  auto before = Objects();
  EXPECT_EQ(K::StepPull(g(), f), 1u);
  EXPECT_EQ(Body(f).actionTimer, -1);
  EXPECT_EQ(MadeSince(before).size(), 1u) << "particles on a multiple of 4";
  for (size_t i = 0; i < std::size(others); ++i) {
    EXPECT_EQ(Body(fighters[i]).position[0], Fixed16(500 + others[i].dx + others[i].moved)) << i;
  }
  EXPECT_EQ(Body(f).position[0], Fixed16(500));
  // The second update pulls again without particles and ends; the flag is cleared.
  View(f).cueStarted = 1;
  before = Objects();
  slot_calls_.clear();
  EXPECT_EQ(K::StepPull(g(), f), 0u);
  EXPECT_TRUE(MadeSince(before).empty());
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
  EXPECT_EQ(View(f).cueStarted, 0);
  // Two pulls of 4.0 add up to 8.0, so the call that ends the action pulls as well.
  EXPECT_EQ(Body(fighters[0]).position[0], Fixed16(500 + 100 - 8));
  // Facing -x the zone lies left: 768.0 left is outside, 100.0 left is pulled toward +x.
  Body(f).facing = 1;
  Body(f).actionTimer = 3;
  Place(fighters[0], Fixed16(500 - 768), Fixed16(200), 0);
  Place(fighters[1], Fixed16(400), Fixed16(200), 0);
  K::StepPull(g(), f);
  EXPECT_EQ(Body(fighters[0]).position[0], Fixed16(500 - 768));
  EXPECT_EQ(Body(fighters[1]).position[0], Fixed16(404));
}

// StepPull serves both actions: in 220 it only winds up, and the pull belongs to 221. The cue has
// to be held in the fighter's own slot, with the flag set, because StepCommandsAndScale looks
// there when it stops the cue in another action.
TEST_F(Kind33ActionsTest, TheWindUpStartsTheCueOnFrame0AndHandsOverTo221) {
  HearSoundEffects();
  action_ = 220;
  GuestAddr f = Fighter33();
  frame_ = 0;
  new_frame_ = true;
  EXPECT_EQ(K::StepPull(g(), f), 1u);
  EXPECT_EQ(View(f).cueStarted, 1);
  ASSERT_FALSE(Played().empty());
  EXPECT_EQ(Played().back().id, 476);
  EXPECT_EQ(Played().back().holder, rex::AddrOf(f, &K::cue));
  EXPECT_EQ(Body(f).acceleration[2], 32);
  finished_ = true;
  slot_calls_.clear();
  K::StepPull(g(), f);
  ASSERT_EQ(CallsOf(kind_slot::kStartSequence).size(), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kStartSequence)[0].r4, 221u);
}

}  // namespace
}  // namespace qf::test
