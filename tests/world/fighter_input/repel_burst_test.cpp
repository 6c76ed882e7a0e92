/*
 * Tests TryRepelBurstFromInput, which on the right input pays from gauge B, pushes nearby
 * opponents away, can push the fighter itself near a scroll bound, and starts two displays, a
 * sound and a broadcast. The fixture plants the constants for the push formula and leaves a
 * fighter that can burst. Pushes are read back from knockbackVelocity and compared with Fade, a
 * separate copy of the formula.
 */
#include "world/fighter_input/repel_burst.h"

#include <cmath>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/play_work.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/support/object_frame_fixture.h"
#include "world/effects_c/owner_displays.h"

namespace qf::test {
namespace {

// Marks a velocity that was not written; a 0 could not be told from a push of zero.
constexpr int32_t kJunk = 0x5A5A5A5A;
// Fade operands on which a fused and an unfused multiply-add truncate apart (at t = 0x32A2).
constexpr float kA = 1.0f, kB = 1436549.12f, kC = 3.3f, kK1 = 1.0f / 2621440, kK2 = 1.0f / 1310720;

// The fade as the burst computes it, written out on its own: single-precision product, one fused
// multiply-add, truncation.
int32_t Fade(int32_t t, float k) {
  // The product of two floats is exact in double, so the cast back rounds it once. With kK1, t = 0
  // gives u = 0 and the result 1436549, while t = 2621440 gives u = 1, where d is 0 and the
  // remaining 3.3 truncates to 3.
  float u = float(double(float(t)) * double(k));
  float d = float(double(kA) - double(u));
  float e = float(double(u) * double(kC));
  return int32_t(std::fmaf(d, kB, e));
}
// The same with the product and the sum rounded apart.
int32_t UnfusedFade(int32_t t, float k) {
  float u = float(double(float(t)) * double(k));
  return int32_t(rex::ppc::MulAddS(float(double(kA) - double(u)), kB, float(double(u) * kC)));
}

class RepelBurstTest : public ObjectFrameTest {
 protected:
  RepelBurstTest() : ObjectFrameTest({Fighter::kSlotActionNumber, Fighter::kSlotBroadcast}) {
    HearSoundEffects();
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) { return f == f_ ? action_ : 0u; });
    image().F32(addr::kCoordHigh, kA);
    image().F32(addr::kCoordLow, kC);
    image().F32(kRepelFadeB, kB);
    image().F32(kRepelPushScale, kK1);
    image().F32(kRepelEdgeScale, kK2);
    image().F32(addr::kLevelWeight, 0.25f);
    image().F32(addr::kFloat82008814, 2.5f);
    image().F32(addr::kFloat8200F544, 0.75f);
    Options(ProfileRecord::kOptionRepelBurst);
    RuleOption(true);
    Mode(1);
    Work().scrollLeft = -0x10000000;
    Work().scrollRight = 0x10000000;
    f_ = NewFighter(0);
    PlaceInSlot(0, f_);
    Fighter& v = F(f_);
    v.object.body.position[0] = 1000 * kUnit;
    v.object.body.scale = 256;
    v.object.actor.gaugeB = v.object.actor.gaugeBMax = 100;
    // With scale 256 this gives the display offset the effect test expects: 256 * 2560 / 256 / 2 =
    // 1280.
    Kind(NewKindRecord(f_)).height = 256 * 10;
  }
  PlayWork& Work() { return g().ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork)); }
  // Ready to burst: window open, cooldown over, the buttons held, a paying action.
  void Arm() {
    Fighter& v = F(f_);
    // A burst closes the window and starts the cooldown, so Arm has to run before the next one. It
    // does not refill gauge B; the gate test does that itself.
    v.object.actor.repelWindow = 1;
    v.countdown1865 = 0;
    v.input.pad.held = 0x1000;
    v.input.pad.pressed = 0x200;
    v.object.actor.knockbackVelocity = uint32_t(kJunk);
    action_ = 40;
  }
  GuestAddr Other(uint32_t slot, int32_t dx, int32_t dy, uint8_t team = 2) {
    GuestAddr o = NewFighter(team);
    F(o).object.body.position[0] = F(f_).object.body.position[0] + dx;
    F(o).object.body.position[1] = F(f_).object.body.position[1] + dy;
    F(o).object.actor.knockbackVelocity = uint32_t(kJunk);
    PlaceInSlot(slot, o);
    return o;
  }
  int32_t Push(GuestAddr o) { return int32_t(F(o).object.actor.knockbackVelocity.get()); }

  GuestAddr f_;
  uint32_t action_ = 40;
};

TEST_F(RepelBurstTest, OpponentsArePushedAwayWithAFadeBeyond140) {
  ASSERT_NE(Fade(0x32A2, kK1), UnfusedFade(0x32A2, kK1)) << "the operands tell fused from unfused";
  struct Case {
    int32_t dx, dy;
    int32_t push;  // kJunk: not pushed
  };
  const int32_t reach = 180 * kUnit, full = 140 * kUnit;
  // The results fit a distance of |dx| plus half of |dy|: {100, 100} units gives 150, which is 10
  // beyond full strength, and {0, 2 * reach + 2} gives reach + 1, just outside. Reach itself is
  // still inside. The sign follows dx, and a dx of 0 pushes to the positive side.
  for (const Case& c :
       {Case{full, 0, 16 * kUnit}, Case{-full, 0, -16 * kUnit},
        Case{reach, 0, Fade(40 * kUnit, kK1)}, Case{reach + 1, 0, kJunk},
        Case{-(reach + 1), 0, kJunk}, Case{0, 100 * kUnit, 16 * kUnit},
        Case{100 * kUnit, 100 * kUnit, Fade(10 * kUnit, kK1)}, Case{0, 2 * reach + 2, kJunk},
        Case{-(full + 0x32A2), 0, -Fade(0x32A2, kK1)}}) {
    Arm();
    GuestAddr o = Other(1, c.dx, c.dy);
    EXPECT_EQ(Fighter::TryRepelBurstFromInput(g(), f_), 1u);
    EXPECT_EQ(Push(o), c.push) << c.dx << " " << c.dy;
    HandleRelease(g(), GameStateSlotHandle(1), 0);
  }
  // No team, the own team and an out fighter are left alone.
  Arm();
  // These three stand one unit away, so distance cannot be why they are spared. The result is
  // still 1: a burst does not need a target.
  GuestAddr none = Other(1, kUnit, 0, 255), mate = Other(2, kUnit, 0, 0), out = Other(3, kUnit, 0);
  F(out).object.actor.gaugeA = -1;
  EXPECT_EQ(Fighter::TryRepelBurstFromInput(g(), f_), 1u);
  for (GuestAddr o : {none, mate, out}) EXPECT_EQ(Push(o), kJunk);
}

TEST_F(RepelBurstTest, TheFighterIsPushedOffTheEdgeItsOpponentsPressItTowards) {
  const int32_t x = F(f_).object.body.position[0];
  struct Case {
    int32_t left, right;         // bounds relative to the fighter
    std::vector<int32_t> sides;  // opponents' dx
    int32_t push;
  };
  // An edge push needs an opponent noted on the side of that bound and a distance from 0 up to,
  // but not including, 180 units. A fighter past a bound has a negative distance: with the right
  // bound at -10 that side is skipped and the left bound, 160 away, is used. In the last case the
  // fighter is one unit past the left bound and gets no push.
  for (const Case& c : {Case{-500 * kUnit, 100 * kUnit, {kUnit}, -Fade(100 * kUnit, kK2)},
                        Case{-500 * kUnit, 180 * kUnit, {kUnit}, kJunk},
                        Case{-500 * kUnit, 0, {kUnit}, -Fade(0, kK2)},
                        Case{-100 * kUnit, 500 * kUnit, {-kUnit}, Fade(100 * kUnit, kK2)},
                        Case{-100 * kUnit, 500 * kUnit, {kUnit}, kJunk},
                        // Both sides noted, near the right bound: the right edge alone.
                        Case{-50 * kUnit, 50 * kUnit, {kUnit, -kUnit}, -Fade(50 * kUnit, kK2)},
                        // Beyond the right bound: the left test is still made.
                        Case{-160 * kUnit, -10 * kUnit, {kUnit, -kUnit}, Fade(160 * kUnit, kK2)},
                        Case{kUnit, 500 * kUnit, {-kUnit}, kJunk}}) {
    Work().scrollLeft = x + c.left;
    Work().scrollRight = x + c.right;
    Arm();
    for (size_t i = 0; i < c.sides.size(); ++i) Other(uint32_t(1 + i), c.sides[i], 0);
    EXPECT_EQ(Fighter::TryRepelBurstFromInput(g(), f_), 1u);
    EXPECT_EQ(Push(f_), c.push) << c.left << " " << c.right;
    for (uint32_t s = 1; s < 3; ++s) HandleRelease(g(), GameStateSlotHandle(s), 0);
  }
}

TEST_F(RepelBurstTest, PartsOfKind56ArePushedButNoteNoSide) {
  // Close enough for an edge push if one of the parts were noted as standing on the right.
  Work().scrollRight = F(f_).object.body.position[0] + 10 * kUnit;
  Arm();
  // At 500 units the boss is out of reach, so it is neither pushed nor noted itself.
  GuestAddr boss = Other(1, 500 * kUnit, 0);
  F(boss).object.body.kind = 56;
  std::vector<GuestAddr> parts;
  for (uint32_t h = 0; h < 4; ++h) {
    GuestAddr part = NewFighter(255);  // parts are not tested for team or gauge
    F(part).object.body.position[0] = F(f_).object.body.position[0] + int32_t(h) * 50 * kUnit;
    F(part).object.actor.gaugeA = -1;
    F(part).object.actor.knockbackVelocity = uint32_t(kJunk);
    // The parts are found through four handles, at indexes 5 to 8 from the start of the boss's
    // actor record, and are not placed in game state slots.
    HandleRelease(g(), rex::AddrOf(boss, &GameObject::actor) + (5 + h) * sizeof(Handle), part);
    parts.push_back(part);
  }
  EXPECT_EQ(Fighter::TryRepelBurstFromInput(g(), f_), 1u);
  EXPECT_EQ(Push(boss), kJunk);
  EXPECT_EQ(Push(parts[0]), 16 * kUnit);
  EXPECT_EQ(Push(parts[3]), Fade(10 * kUnit, kK1));
  EXPECT_EQ(Push(f_), kJunk) << "parts alone never push the fighter off an edge";
}

TEST_F(RepelBurstTest, TheBurstStartsItsEffectSoundAndBroadcast) {
  Arm();
  F(f_).object.body.velocity[0] = 77;
  // Taken before the burst, so that MadeSince can pick out the objects the burst created.
  std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(Fighter::TryRepelBurstFromInput(g(), f_), 1u);
  const Fighter& v = F(f_);
  EXPECT_EQ(v.object.actor.repelWindow, 0);
  EXPECT_EQ(v.countdown1865, 30);
  EXPECT_EQ(v.object.body.velocity[0], 0);
  EXPECT_EQ(v.object.body.drawLayer, 16);
  EXPECT_LT(v.object.actor.gaugeB, 100) << "paid";
  // The pair of owner displays, 1,280 (scale x height / 256 / 2) above the fighter.
  std::vector<GuestAddr> made = MadeSince(before);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(Obj(made[0]).base.vtable.get(), owner_display::kClasses[0].table);
  EXPECT_EQ(Obj(made[1]).base.vtable.get(), owner_display::kClasses[1].table);
  for (GuestAddr e : made) {
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(e, &OwnerDisplayEffect::owner)), f_);
    const BodyRecord& b = Obj(e).body;
    EXPECT_EQ(b.velocity[0], 0);
    // The velocity fields hold the offset from the owner here: the same -1280 separates the two
    // positions below.
    EXPECT_EQ(b.velocity[1], -1280);
    EXPECT_EQ(b.velocity[2], 0);
    EXPECT_EQ(b.position[0], v.object.body.position[0]);
    EXPECT_EQ(b.position[1], v.object.body.position[1] - 1280);
  }
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0].id, 1068);
  ASSERT_EQ(CallsOf(Fighter::kSlotBroadcast).size(), 1u);
  const SlotCall b = CallsOf(Fighter::kSlotBroadcast)[0];
  EXPECT_EQ(b.r6, 20u);
  // Both floats are the values the fixture planted in the image. They are exact in binary, so
  // comparing for equality is sound.
  EXPECT_EQ(b.f1, 2.5);
  EXPECT_EQ(b.f2, 0.75);
  // A second burst waits for the cooldown and a new window.
  F(f_).object.actor.repelWindow = 1;
  EXPECT_EQ(Fighter::TryRepelBurstFromInput(g(), f_), 0u);
  F(f_).countdown1865 = 0;
  F(f_).object.actor.repelWindow = 0;
  EXPECT_EQ(Fighter::TryRepelBurstFromInput(g(), f_), 0u);
}

TEST_F(RepelBurstTest, GatesAndTheActionComeBeforeThePayment) {
  GuestAddr o = Other(1, kUnit, 0);
  struct Case {
    const char* what;
    std::function<void()> setup;
    uint32_t result;
  };
  // Mode 0 refuses team 1 but lets team 0 through. Button 0x200 counts from frozenInput as well as
  // from the pressed word, so the frozen case bursts with nothing pressed.
  const Case cases[] = {
      {"paying action 60", [this] { action_ = 60; }, 1},
      {"paying action 117", [this] { action_ = 117; }, 1},
      {"other action", [this] { action_ = 46; }, 0},
      {"option off", [this] { Options(0); }, 0},
      {"rule option off", [this] { RuleOption(false); }, 0},
      {"out", [this] { F(f_).object.actor.gaugeA = -1; }, 0},
      {"no window", [this] { F(f_).object.actor.repelWindow = 0; }, 0},
      {"cooling", [this] { F(f_).countdown1865 = 1; }, 0},
      {"mode 0, team 1", [this] { Mode(0), F(f_).object.actor.teamB = 1; }, 0},
      {"mode 0, team 0", [this] { Mode(0); }, 1},
      {"no reaction button", [this] { F(f_).input.pad.held = 0; }, 0},
      {"no button 0x200", [this] { F(f_).input.pad.pressed = 0x100; }, 0},
      {"frozen 0x200", [this] { F(f_).input.pad.pressed = 0, F(f_).frozenInput = 0x200; }, 1},
      {"cannot pay", [this] { F(f_).object.actor.gaugeB = 0; }, 0},
  };
  for (const Case& c : cases) {
    // What an earlier setup changed is put back first, so that a case is decided by its own setup.
    Options(ProfileRecord::kOptionRepelBurst);
    RuleOption(true);
    Mode(1);
    Arm();
    F(f_).object.actor.gaugeA = 0;
    F(f_).object.actor.teamB = 0;
    F(f_).frozenInput = 0;
    F(f_).object.actor.gaugeB = 100;
    F(o).object.actor.knockbackVelocity = uint32_t(kJunk);
    c.setup();
    // Read after the setup, because the case that cannot pay sets the gauge to 0 itself.
    int16_t gauge = F(f_).object.actor.gaugeB;
    EXPECT_EQ(Fighter::TryRepelBurstFromInput(g(), f_), c.result) << c.what;
    EXPECT_EQ(Push(o) != kJunk, c.result == 1) << c.what;
    EXPECT_EQ(F(f_).object.actor.gaugeB < gauge, c.result == 1)
        << c.what << ": paid only on a burst";
  }
}

}  // namespace
}  // namespace qf::test
