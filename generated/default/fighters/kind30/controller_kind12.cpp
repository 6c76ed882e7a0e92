#include "quillfang_pch.h"

#include "fighters/kind30/fighter_kind30.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

namespace {

using rex::ppc::Fixed16;

constexpr int32_t kChanceRange = 64;
constexpr int32_t kGaugeCost = 64;

bool Gauge(Guest g, GuestAddr c) {
  return FighterController::HasGaugeBFor(g, c, kGaugeCost, g.f32(FighterKind30::kGaugeRatio)) != 0;
}

// Step 4 with both fighters standing: true when it decided.
bool DecideStanding(Guest g, GuestAddr c, const Duel& d) {
  if (RandomBelow(g, 2) != 0) {
    if (d.dx < Fixed16(48)) return Press(g, c, d, d.toward, 512), true;
    if (d.dx < Fixed16(64)) return Press(g, c, d, 0, 256), true;
    if (d.dx < Fixed16(80)) return Press(g, c, d, d.toward, 256), true;
    if (d.dx < Fixed16(96)) return Press(g, c, d, d.toward, 512), true;
    if (Available(g, c, 1)) {
      if (d.dx < Fixed16(128)) return Special(g, c, d, 102), true;
      if (d.dx < Fixed16(160) && Chance(g, kChanceRange)) return Special(g, c, d, 102), true;
      if (d.dx < Fixed16(320) && Chance(g, kChanceRange)) return Special(g, c, d, 103), true;
    }
    if (Available(g, c, 3) && FighterController::IsFighterOutsideView(g, c) == 0 &&
        Chance(g, kChanceRange) && Gauge(g, c)) {
      return Special(g, c, d, 106), true;
    }
    return false;
  }
  if (d.dx < Fixed16(48)) return Press(g, c, d, 2, 256), true;
  if (d.dx < Fixed16(64)) return Press(g, c, d, 2, 512), true;
  if (Available(g, c, 2)) {
    if (d.dx < Fixed16(160) && Chance(g, kChanceRange)) return Special(g, c, d, 104), true;
    if (d.dx < Fixed16(320) && Chance(g, kChanceRange)) return Special(g, c, d, 105), true;
  }
  return false;
}

}  // namespace

GuestAddr ControllerKind12::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

void ControllerKind12::Think(Guest g, GuestAddr controller) {
  ThinkByOption<&ControllerKind12::Decide, ControllerKind12::DecideB>(g, controller);
}

void ControllerKind12::Decide(Guest g, GuestAddr c) {
  Duel d;
  if (!ResolveDuel(g, c, d)) return;
  if (!FighterController::RollDifficultyChance(g, c)) return;
  bool standing = d.own_standing && d.opponent_standing;
  if (standing && Chance(g, kChanceRange) && Available(g, c, 0)) {
    if (d.dx < Fixed16(256)) return Special(g, c, d, 100);
    if (d.dx < Fixed16(512)) return Special(g, c, d, 101);
  }
  if (d.dz > Fixed16(16)) return;
  if (standing && DecideStanding(g, c, d)) return;
  if (d.own_standing && d.opponent_air && d.dx < Fixed16(48) && d.dy < Fixed16(96))
    return Press(g, c, d, 0, 512);
  if (d.own_above) {
    if (d.dx < Fixed16(48) && d.dy < Fixed16(96)) return Press(g, c, d, 0, 256);
    if (d.dx < Fixed16(112) && d.dy < Fixed16(128)) return Press(g, c, d, 2, 512);
  }
  if (d.own_air && d.opponent_air && d.own_below && d.dx < Fixed16(48) && d.dy < Fixed16(80)) {
    Press(g, c, d, 2, 256);
  }
}

}  // namespace qf
