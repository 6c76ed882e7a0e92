/*
 * Plays a computer-controlled fighter by writing button words into that fighter's own pad. Think
 * picks Decide or DecideAlt, and both run the same decision tree with a different row of button
 * words. The tree resolves the duel, passes a difficulty roll, then looks at depth, at both
 * fighters standing, at an airborne opponent and last at height. The first choice that returns
 * ends the tick, so the order of the tests is the priority.
 */
#include "quillfang_pch.h"

#include "fighters/kind03/fighter_kind03.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

namespace {

using rex::ppc::Fixed16;

// 16.16 distances.
constexpr int32_t kDepthLimit = Fixed16(16);
constexpr int32_t kNear = Fixed16(64);
constexpr int32_t kMid = Fixed16(96);
constexpr int32_t kFar = Fixed16(128);

constexpr int32_t kChanceRange = 16;
constexpr uint32_t kHeldWord2 = 4096;  // while the fighter's action is 52

// The second input word of the three places where the twin differs: step 4.3's two toward
// writes, step 5.2 and step 6.1's second window.
struct DecideRow {
  uint32_t towardPress;
  uint32_t lowPress;
  uint32_t abovePress;
};
constexpr DecideRow kDecide = {512, 512, 512};
constexpr DecideRow kDecideAlt = {1024, 1024, 1024};

// A gauge-paid special: the gate, the distance test, then the gauge, and only then the draw.
bool GaugeSpecial(Guest g, GuestAddr c, const Duel& d, uint32_t gate, bool near, int32_t cost,
                  int32_t code) {
  // The cheap tests return early, so a special that is out of range or unaffordable uses up no
  // random draw.
  if (!Available(g, c, gate) || !near) return false;
  float ratio = FighterKind03::SpecialRatio(cost);
  if (FighterController::HasGaugeBFor(g, c, cost, ratio) == 0) return false;
  if (!Chance(g, kChanceRange)) return false;
  Special(g, c, d, code);
  return true;
}

// The two words stored whole, without turning.
void Store(const Duel& d, Guest g, uint32_t word, uint32_t word2) {
  // Both words are replaced, so a kHeldWord2 press written earlier in the tick for action 52 is
  // lost when a height case applies.
  Fighter& f = g.ref<Fighter>(d.own);
  f.input.pad.held = word;
  f.input.pad.pressed = word2;
}

// Step 6: the vertical cases, written without a turn.
void DecideByHeight(Guest g, const Duel& d, const DecideRow& row) {
  // The inner window is tested first and the wider one takes the rest: dx 80 with dy 100 misses
  // the 64 by 96 window and falls into the 96 by 128 one.
  if (d.ownAbove) {
    if (d.dx < kNear && d.dy < kMid) return Store(d, g, 0, 256);
    if (d.dx < kMid && d.dy < kFar) return Store(d, g, 0, row.abovePress);
  }
  if (d.ownAir && d.opponentAir && d.ownBelow) {
    if (d.dx < kNear && d.dy < kMid) return Store(d, g, 0, 256);
    if (d.dx < kMid && d.dy < kFar) return Store(d, g, 0, 512);
  }
}

void DecideWith(Guest g, GuestAddr c, const DecideRow& row) {
  Duel d;
  // Without a resolved duel, or after a failed difficulty roll, the pad is left as it was.
  if (!ResolveDuel(g, c, d)) return;
  if (!FighterController::RollDifficultyChance(g, c)) return;
  if (Slot(g, d.own, kind_slot::kCurrentAction) == 52) {
    g.ref<Fighter>(d.own).input.pad.pressed = kHeldWord2;
  }
  // With the fighters too far apart in depth, three specials are tried from the dearest to the
  // cheapest: 128, 96, then 32. The final return holds whether or not one fired, so the standing
  // and height cases are never reached from here.
  if (d.dz > kDepthLimit) {
    if (GaugeSpecial(g, c, d, 8, d.dx < kNear, 128, 303)) return;
    if (GaugeSpecial(g, c, d, 7, d.dx < kFar, 96, 302)) return;
    GaugeSpecial(g, c, d, 5, d.dx < Fixed16(256), 32, 300);
    return;
  }
  if (d.ownStanding && d.opponentStanding) {
    // Between 128 and 160 apart, one draw in 15 sets just the held word and leaves the pressed
    // word unchanged.
    if (d.dx > kFar && d.dx < Fixed16(160) && RandomBelow(g, 15) == 0) {
      g.ref<Fighter>(d.own).input.pad.held = d.toward + 1;
      return;
    }
    // A coin toss between two lists. The bands rise in distance, so an upper bound is enough for
    // each test: dx 60 fails the 56 test and takes the 64 one. If nothing in the chosen list
    // returns, control goes on to the cases below.
    if (RandomBelow(g, 2) != 0) {
      if (d.dx < Fixed16(56)) return Press(g, c, d, d.toward, row.towardPress);
      if (d.dx < kNear) return Press(g, c, d, 0, 256);
      if (d.dx < Fixed16(80)) return Press(g, c, d, d.toward, 256);
      if (d.dx < kMid) return Press(g, c, d, 0, 512);
      if (d.dx < kFar) return Press(g, c, d, d.toward, row.towardPress);
      if (GaugeSpecial(g, c, d, 10, d.dx < Fixed16(512), 256, 305)) return;
    } else {
      if (Available(g, c, 1) && d.dx < kNear) return Special(g, c, d, 103);
      if (d.dx < Fixed16(80)) return Press(g, c, d, 2, 256);
      if (d.dx < kMid) return Press(g, c, d, d.toward + 2, 512);
    }
  }
  if (d.ownStanding && d.opponentAir) {
    // The gauge special has first call, then the close press, and the two specials behind gate 0
    // come last with the narrower window ahead of the wider.
    if (GaugeSpecial(g, c, d, 9, d.dx < kNear, 192, 304)) return;
    if (d.dx < Fixed16(32) && d.dy < kMid) return Press(g, c, d, 2, row.lowPress);
    if (Available(g, c, 0)) {
      if (d.dx < kMid && d.dy < kMid) return Special(g, c, d, 105);
      if (d.dx < kFar && d.dy < kFar) return Special(g, c, d, 106);
    }
  }
  DecideByHeight(g, d, row);
}

}  // namespace

GuestAddr ControllerKind04::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

void ControllerKind04::Think(Guest g, GuestAddr controller) {
  ThinkByOption<&ControllerKind04::Decide, ControllerKind04::DecideAlt>(g, controller);
}

void ControllerKind04::Decide(Guest g, GuestAddr controller) {
  DecideWith(g, controller, kDecide);
}

void ControllerKind04::DecideAlt(Guest g, GuestAddr controller) {
  DecideWith(g, controller, kDecideAlt);
}

}  // namespace qf
