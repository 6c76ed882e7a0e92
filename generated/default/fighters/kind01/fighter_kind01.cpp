/*
 * Builds, sets up and resets a fighter whose added members are described by one table, and routes
 * its commands by another. Construct, Reset and ConfigureTimers each run the base's step first and
 * then hand the same member table to a shared helper, so one row drives all three. The dispatch
 * and forwarding routines work on the raw register context.
 */
#include "quillfang_pch.h"

#include "fighters/kind01/fighter_kind01.h"

#include <cstring>

#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "world/actions/fixed_starts.h"
#include "world/fighters/fighter_init.h"

namespace qf {

namespace {

using K = FighterKind01;

// The class's own commands to their handlers; 54 answers 1 without a call.
constexpr CommandRoute kKind01Routes[] = {
    {35, K::kSlotCommand35}, {36, K::kSlotCommand36},        {37, K::kSlotCommand37},
    {38, K::kSlotCommand38}, {39, K::kSlotCommand39},        {40, K::kSlotCommand40},
    {41, K::kSlotCommand41}, {42, K::kSlotCommand42},        {43, K::kSlotCommand43},
    {44, K::kSlotCommand44}, {45, K::kSlotCommand45},        {47, K::kSlotCommand47},
    {48, K::kSlotCommand48}, {54, CommandRoute::kAnswerOne},
};
static_assert(std::size(kKind01Routes) == 14);
// Gives each handler slot one bit, 257 as bit 0 up to 269 as bit 12, so thirteen distinct slots
// add up to 0x1FFF.
static_assert([] {
  // Slots 257 to 269, each once.
  uint32_t seen = 0;
  for (const CommandRoute& r : kKind01Routes) {
    if (r.slot == CommandRoute::kAnswerOne) continue;
    // Checked before the shift, which keeps the shift count within 0 to 12.
    if (r.slot < kind_slot::kFirstOwn || r.slot > kind_slot::kFirstOwn + 12) return false;
    uint32_t bit = 1u << (r.slot - kind_slot::kFirstOwn);
    if (seen & bit) return false;
    seen |= bit;
  }
  return seen == 0x1FFF;
}());

}  // namespace

GuestAddr FighterKind01::Construct(Guest g, GuestAddr fighter) {
  // Clears the whole object, base included, so it has to come before the base construction or it
  // would wipe what that wrote.
  std::memset(g.host(fighter), 0, sizeof(FighterKind01));
  Fighter::Construct(g, fighter);
  g.set_u32(fighter, kVTable);
  ConstructKindMembers(g, fighter, kKind01Members);
  return fighter;
}

void FighterKind01::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  f.object.actor.descriptor = kKindRecord;
  f.animations = kAnimationTable;
  f.object.body.scale = kScale;
  InitFighterBase(g, fighter);
}

void FighterKind01::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind01Routes);
}

void FighterKind01::Reset(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  ResetKindMemberRows(g, fighter, kKind01Members);
}

void FighterKind01::ConfigureTimers(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetKindMemberKinds(g, fighter, kKind01Members);
}

void FighterKind01::StartSequence170(PPCContext& ctx, uint8_t* base) {
  rex::GuestEntry<&FixedStart<kFixedStartRows, kStartAction170Row>::Run>(ctx, base);
}

void FighterKind01::ForwardSlot74Or76(PPCContext& ctx, uint8_t* base) {
  // Takes the kind from the object, since kind 13 is built on this class and its fighters can
  // arrive here too.
  uint8_t kind = Guest{ctx, base}.ref<Fighter>(ctx.r3.u32).object.body.kind;
  ForwardToSlot(ctx, base, kind == kKind ? kind_slot::kCommonHandlerB : kind_slot::kCommonHandlerD);
}

}  // namespace qf
