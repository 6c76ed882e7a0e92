/*
 * Builds and tears down the base part that every fighter kind shares, in place in guest memory.
 * Construct runs the GameObject constructor, stores the base virtual table, builds the members,
 * registers the object and then sets the plain fields. Destruct puts the base table back, takes
 * down the input listener, sprite and handles, and leaves the GameObject for last. The small
 * forwarders pass a call on to another slot of the same fighter.
 */
#include "quillfang_pch.h"

#include "world/fighters/fighter.h"

#include "core/drawing/frame_begin.h"
#include "core/records/game_state.h"
#include "platform/guest_addresses.h"
#include "world/objects/object_registry.h"

namespace qf {
namespace {

// The sequence records' (mask, presses) pairs: the first watches 0x1000; the right and left bits
// of the input word follow, twice.
struct SequenceArgs {
  uint32_t mask;
  uint32_t presses;
};
// Entries 1 and 2 are the pair that the controllers' long walks prime by index, so their order
// must match the indices used there.
constexpr SequenceArgs kSequenceArgs[Fighter::kSequenceRecords] = {{4096, 2},
                                                                   {Fighter::kInputRight, 2},
                                                                   {Fighter::kInputLeft, 2},
                                                                   {Fighter::kInputRight, 2},
                                                                   {Fighter::kInputLeft, 2}};

// The full sprite's resource nodes that the owner releases before the sprite's own destructor,
// in the order the fighter releases them.
constexpr uint32_t kSpriteNodesReleased[] = {
    offsetof(SpriteObjectA, altPalette) + 2 * sizeof(ResourceNode),
    offsetof(SpriteObjectA, altPalette) + sizeof(ResourceNode),
    offsetof(SpriteObjectA, altPalette),
    offsetof(SpriteObjectA, effectTexture),
    offsetof(SpriteObjectA, tintPalette),
};
static_assert(Fighter::kSequenceRecords == 5);
// Ties the release list to fixed places in the fighter: the sprite starts at 464, so this node
// sits 480 bytes into it. A change of layout stops the build here.
static_assert(offsetof(Fighter, sprite) + kSpriteNodesReleased[0] == 944);
static_assert(offsetof(Fighter, sprite) + kSpriteNodesReleased[3] == 788);
static_assert(offsetof(Fighter, sprite) + kSpriteNodesReleased[4] == 724);

}  // namespace

GuestAddr Fighter::Construct(Guest g, GuestAddr fighter) {
  GameObject::Construct(g, fighter);
  Fighter& f = g.ref<Fighter>(fighter);
  // Stored after the GameObject constructor so that this table is the one left in place until the
  // kind stores its own.
  f.object.base.vtable = Fighter::kVTable;
  HandleConstructEmpty(g, AddrOf(fighter, &Fighter::handle384));
  HandleConstructEmpty(g, AddrOf(fighter, &Fighter::handle392));
  StateLatchInit(g, AddrOf(fighter, &Fighter::actionState), 0);

  TimedCallbackSlot::Init(g, AddrOf(fighter, &Fighter::stepCallback));
  for (ClampedCounter* c : {&f.stepCounter, &f.updateCounterA, &f.updateCounterB}) {
    c->count = 0;
    c->unused4 = 0;
    c->limit = 0;
  }

  SpriteObject::Construct(g, AddrOf(fighter, &Fighter::sprite));
  InitTransformRecordMember(g, AddrOf(fighter, &Fighter::spawnParams));
  InputListener::Construct(g, AddrOf(fighter, &Fighter::input));
  for (uint32_t i = 0; i < kSequenceRecords; ++i) {
    SequenceInit(g, AddrOf(fighter, &Fighter::sequences) + i * sizeof(MultiPressRecord),
                 kSequenceArgs[i].mask, kSequenceArgs[i].presses);
  }
  InitTripleCallbackRecord(g, AddrOf(fighter, &Fighter::chord), 4096, 256, 1);

  TimedCallbackSlot::Init(g, AddrOf(fighter, &Fighter::tintFade));
  f.half380 = 0;
  ClearByteAt(g, AddrOf(fighter, &Fighter::frameFlags));

  GameObject::InitRecord308(g, AddrOf(fighter, &GameObject::small));
  GameObject::InitRecord8(g, AddrOf(fighter, &GameObject::body));
  GameObject::InitRecord88(g, AddrOf(fighter, &GameObject::actor));
  // The registry knows the object from here on, while the fields below still lack their first
  // values; nothing may read them through it before this routine returns.
  RegisterObjectLast(g, fighter, kCategoryFightersAndEffects);
  f.animations = 0;

  InputListener::Reset(g, AddrOf(fighter, &Fighter::input));
  f.bufferedInput = 0;
  // Set after the reset, so the 1 stands whatever the reset leaves there.
  f.input.mapped = 1;
  f.frozenInput = 0;

  float one = g.f32(addr::kCoordHigh);
  float zero = g.f32(addr::kCoordLow);
  // All four floats start at 1.0, so the fighter begins fully visible, while both ends of the
  // colour fade start at 0.0.
  Set4Floats(g, AddrOf(fighter, &Fighter::vector1776), one, one, one, one);
  Set4Floats(g, AddrOf(fighter, &Fighter::tintA), zero, zero, zero, zero);
  Set4Floats(g, AddrOf(fighter, &Fighter::tintB), zero, zero, zero, zero);
  // The single floats are copied as the image's words.
  f.greyLevel = g.ref<be<float>>(addr::kCoordLow);
  f.greyOverride = 0;
  f.darkeningFactor = g.ref<be<float>>(addr::kCoordHigh);
  f.down = 0;
  f.viewScale = g.ref<be<float>>(addr::kCoordHigh);

  f.flagWord = 0;
  f.countdown1864 = f.countdown1865 = 0;
  f.countdown1866 = 0;
  f.frameFlagByte = f.jumpForcedEnd = f.actionByte1870 = 0;
  f.chainBits = 0;
  f.restartPending3 = f.restartPending2 = 0;
  // Starts at 1 because 0 would silence the frames the fighter enters.
  f.frameSounds = 1;
  f.stepsThisUpdate = 0;
  return fighter;
}

void Fighter::Destruct(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  // The kind's own part is already gone, so a virtual call made during the teardown must reach the
  // base routines, not the kind's.
  f.object.base.vtable = Fighter::kVTable;
  GuestAddr gs = GlobalRecordAddress(GlobalRecord::kGameState);
  // Done before any teardown, while the slot is still valid to read. Slot 0 is not counted.
  if (g.ref<GameState>(gs).gameMode == 3 && f.object.actor.slot != 0) {
    GameState::AddDefeatCount(g, gs);
  }
  InputListener::Destruct(g, AddrOf(fighter, &Fighter::input));
  GuestAddr sprite = AddrOf(fighter, &Fighter::sprite);
  for (uint32_t node : kSpriteNodesReleased) ReleaseResourceNodeThunk(g, sprite + node);
  SpriteObject::Destruct(g, sprite);
  // The handles go in the reverse of the order Construct made them.
  Handle::Destruct(g, AddrOf(fighter, &Fighter::handle392));
  Handle::Destruct(g, AddrOf(fighter, &Fighter::handle384));
  // Comes last because the members above live in the object that this call takes apart.
  GameObject::Destruct(g, fighter);
}

// The slot is looked up in the table of the object in r3 at the time of the call, so a kind that
// overrides the slot gets its own version.
void Fighter::ForwardSlot122(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, kSlotRunSpeed);
}
void Fighter::ForwardSlot157(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, kSlot157);
}
void Fighter::ForwardSlot160(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, kSlot160);
}
void Fighter::ForwardSlot167(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, kSlot167);
}

// Reads the same image word that Construct copies into viewScale and darkeningFactor; the fighter
// itself is not read.
float Fighter::GetDefaultFloat(Guest g, GuestAddr) {
  return g.f32(addr::kCoordHigh);
}

void ClearByteAt(Guest g, GuestAddr address) {
  g.set_u8(address, 0);
}

QF_PLACEHOLDER(void, Fighter::Recover, Guest, GuestAddr)
QF_PLACEHOLDER(uint32_t, Fighter::WalkToward, Guest, GuestAddr, int32_t, int32_t)
QF_PLACEHOLDER(void, Fighter::TurnToX, Guest, GuestAddr, int32_t)

}  // namespace qf
