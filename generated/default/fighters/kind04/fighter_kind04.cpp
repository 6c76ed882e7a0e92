/*
 * Builds, resets and configures one kind of fighter and routes its own commands. Construct, Reset
 * and ConfigureTimers all work from kKind04Members, so a row added there reaches all three. Each
 * runs the Fighter step first and handles the kind's own members after it.
 */
#include "quillfang_pch.h"

#include "fighters/kind04/fighter_kind04.h"

#include <cstring>

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "world/fighters/fighter_init.h"

namespace qf {

namespace {

using K = FighterKind04;

// The class's own commands to their handlers.
constexpr CommandRoute kKind04Routes[] = {
    {35, K::kSlotCommand35}, {36, K::kSlotCommand36}, {37, K::kSlotCommand37},
    {38, K::kSlotCommand38}, {39, K::kSlotCommand39}, {40, K::kSlotCommand40},
    {41, K::kSlotCommand41}, {42, K::kSlotCommand42}, {43, K::kSlotCommand43},
    {44, K::kSlotCommand44}, {45, K::kSlotCommand45}, {46, K::kSlotCommand46},
    {47, K::kSlotCommand47}, {48, K::kSlotCommand48}, {49, K::kSlotCommand49},
};
static_assert(std::size(kKind04Routes) == 15);
static_assert([] {
  // Commands 35 .. 49 in order, to slots 257 .. 271, each once.
  uint32_t seen = 0;
  uint8_t command = 35;
  for (const CommandRoute& r : kKind04Routes) {
    if (r.command != command++) return false;
    if (r.slot < kind_slot::kFirstOwn || r.slot > kind_slot::kFirstOwn + 14) return false;
    // One bit per slot marks it as used: command 35 goes to slot 271, which sets bit 14, and
    // fifteen different slots fill 0x7FFF.
    uint32_t bit = 1u << (r.slot - kind_slot::kFirstOwn);
    if (seen & bit) return false;
    seen |= bit;
  }
  return seen == 0x7FFF;
}());

}  // namespace

GuestAddr FighterKind04::Construct(Guest g, GuestAddr fighter) {
  // Clearing comes first, as it would wipe whatever was already built in the block.
  std::memset(g.host(fighter), 0, sizeof(FighterKind04));
  Fighter::Construct(g, fighter);
  g.set_u32(fighter, kVTable);
  for (uint32_t i = 0; i < kShots; ++i) {
    HandleConstructEmpty(g, AddrOf(fighter, &FighterKind04::shots) + i * sizeof(Handle));
  }
  ConstructKindMembers(g, fighter, kKind04Members);
  return fighter;
}

void FighterKind04::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  // The record, table and scale are set before InitFighterBase so that it finds this kind's values
  // in place.
  f.object.actor.descriptor = kKindRecord;
  f.animations = kAnimationTable;
  f.object.body.scale = kScale;
  InitFighterBase(g, fighter);
}

void FighterKind04::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind04Routes);
}

void FighterKind04::Reset(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  ResetKindMemberRows(g, fighter, kKind04Members);
}

void FighterKind04::ConfigureTimers(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetKindMemberKinds(g, fighter, kKind04Members);
}

}  // namespace qf
