#include "quillfang_pch.h"

#include "fighters/kind02/fighter_kind02.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

namespace {

using rex::ppc::Fixed16;

// 16.16 distances.
constexpr int32_t kDepthLimit = Fixed16(16);
constexpr int32_t kClose = Fixed16(48);
constexpr int32_t kShort = Fixed16(56);
constexpr int32_t kNear = Fixed16(64);
constexpr int32_t kMid = Fixed16(96);
constexpr int32_t kFar = Fixed16(128);

constexpr int32_t kSpecialCost = 32;
constexpr int32_t kChanceRange = 16;
constexpr uint32_t kHeldWord2 = 4096;  // while the fighter's action is 52

bool Gauge(Guest g, GuestAddr controller) {
  return FighterController::HasGaugeBFor(g, controller, kSpecialCost,
                                         g.f32(FighterKind02::kGaugeRatio)) != 0;
}

// Steps 5 to 7: the cases of the two heights.
void DecideByHeight(Guest g, GuestAddr c, const Duel& d) {
  if (d.own_standing && d.opponent_air) {
    if (Available(g, c, 2) && d.dx < kNear && d.dy < kMid) return Special(g, c, d, 102);
  }
  if (d.own_above) {
    if (Available(g, c, 4) && d.dx < kClose && d.dy < Fixed16(80) && Chance(g, kChanceRange)) {
      return Special(g, c, d, 202);
    }
    if (d.dx < kClose && d.dy < Fixed16(80)) return Press(g, c, d, 2, 256);
    if (d.dx < kMid && d.dy < kMid) return Press(g, c, d, 2, 512);
    if (d.dx < kFar && d.dy < kFar) {
      if (Chance(g, kChanceRange)) return Special(g, c, d, 4);
    } else if (d.dx > kFar && d.dy > kFar && Chance(g, kChanceRange)) {
      return Special(g, c, d, 4);
    }
  }
  if (d.own_air && d.opponent_air && d.own_below) {
    if (Available(g, c, 4) && d.dx < kClose && d.dy < Fixed16(80) && Chance(g, kChanceRange)) {
      return Special(g, c, d, 202);
    }
    if (d.dx < kClose && d.dy < Fixed16(80)) return Press(g, c, d, 0, 256);
    if (d.dx < kMid && d.dy < kMid) return Press(g, c, d, 0, 512);
  }
}

}  // namespace

GuestAddr ControllerKind03::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

void ControllerKind03::Think(Guest g, GuestAddr controller) {
  ThinkByOption<&ControllerKind03::Decide, ControllerKind03::DecideAlt>(g, controller);
}

void ControllerKind03::Decide(Guest g, GuestAddr c) {
  Duel d;
  if (!ResolveDuel(g, c, d)) return;
  if (!FighterController::RollDifficultyChance(g, c)) return;
  Fighter& f = g.ref<Fighter>(d.own);
  if (Slot(g, d.own, kind_slot::kCurrentAction) == 52) f.input.pad.pressed = kHeldWord2;
  if (d.dz > kDepthLimit) {
    if (Available(g, c, 6) && d.dx < kFar && Chance(g, kChanceRange) && Gauge(g, c)) {
      Special(g, c, d, 300);
    }
    return;
  }
  if (d.own_standing && d.opponent_standing) {
    if (d.dx > kFar && d.dx < Fixed16(160) && Chance(g, 15)) {
      f.input.pad.held = d.toward + 1;
      return;
    }
    if (RandomBelow(g, 2) != 0) {
      if (d.dx < kShort) return Press(g, c, d, d.toward, 512);
      if (d.dx < kNear) return Press(g, c, d, 0, 256);
      if (d.dx < Fixed16(80)) return Press(g, c, d, d.toward, 256);
      if (d.dx < kMid) return Press(g, c, d, d.toward, 512);
      if (d.dx < kFar) return Press(g, c, d, 0, 512);
      if (Available(g, c, 0) && d.dx < Fixed16(384) && Chance(g, kChanceRange)) {
        return Special(g, c, d, 101);
      }
    } else {
      if (d.dx < kNear) return Press(g, c, d, 2, 256);
      if (d.dx < kMid) return Press(g, c, d, 2, 512);
      if (d.dx < kFar) return Press(g, c, d, d.toward + 2, 512);
      if (Available(g, c, 0) && d.dx < Fixed16(256) && Chance(g, kChanceRange)) {
        return Special(g, c, d, 100);
      }
    }
  }
  DecideByHeight(g, c, d);
}

}  // namespace qf
