/*
 * Runs the moving strike of actions 218 and 219 and holds the small routines in which the kind
 * byte changes the answer. The strike goes through its sound, cancel test, movement, hit box and
 * effect in that order on an active tick. TriggerArmedFollowUps reads seqTimer3 and seqRecord3, so
 * it depends on RequestInputSequence having armed them and StepSequences having advanced them.
 */
#include "quillfang_pch.h"

#include <array>

#include "core/input/sequence_records.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/sprites/sprite_object.h"
#include "core/sprites/sprite_object_a.h"
#include "fighters/kind02/fighter_kind02.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighter_services/sound_trigger.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

using K = FighterKind02;
using Row = KindStartRow;

// Kind 54 inherits kind 2's rows, so shared routines tell the two apart by the body's kind byte.
constexpr uint8_t kDerivedKind = 54;
constexpr uint8_t kAlternateKind = 7;

// Record A by its button bits, each start once until its flag is cleared (bit 1's first); record
// B only with no direction held unless the profile option holds, once until flag 2 is cleared.
// clang-format off
constexpr auto kArmedWindows = std::to_array<WindowRow>({
    {.gate = 3, .member = offsetof(K, seqTimer3), .startBit1 = K::kSlotStartDive, .startBit0 = K::kSlotStartAction185, .flagBit1 = 1, .flagBit0 = 0,
     .passUnstarted = true},
    {.gate = 4, .member = offsetof(K, seqRecord3), .startNone = K::kSlotStartFastDive, .record = WindowRow::kPressRecord, .flagNone = 2,
     .passUnstarted = true, .stillUnlessRuled = true},
});
// clang-format on
static_assert(K::kSlotStartAction185 == 271 && K::kSlotStartDive == 272 &&
              K::kSlotStartFastDive == 273);

}  // namespace

// Returns 0 once the action has ended or been cancelled, and 1 while it runs. Action 218 is active
// on frames 3 to 8 and action 219 on frames 3 to 20; outside those frames the fighter neither
// moves nor registers a box here.
uint32_t FighterKind02::UpdateSequence218Or219(Guest g, GuestAddr fighter) {
  constexpr int32_t kFirstTickSound = 285, kEvenFrameSound = 328;
  constexpr uint32_t kCancelButtons = 0x300;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (CurrentAnimationFrame(g, fighter) == 0 && SlotByte(g, fighter, kind_slot::kIsNewFrame) &&
      g.ref<Fighter>(fighter).object.body.kind != kDerivedKind) {
    TriggerSoundEffect(g, kFirstTickSound, 0);
  }
  int32_t frame = CurrentAnimationFrame(g, fighter);
  if (frame <= 2) return 1;
  int32_t action = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
  bool active = (action == 218 && CurrentAnimationFrame(g, fighter) < 9) ||
                (action == 219 && CurrentAnimationFrame(g, fighter) < 21);
  if (!active) return 1;
  // Tested ahead of the sound, the movement and the box, so a cancelled tick does none of them.
  // Either of the two button bits is enough, but the rule flag must be on.
  if (GameRuleFlagActive(g) && (g.ref<Fighter>(fighter).input.pad.pressed & kCancelButtons) != 0) {
    Slot(g, fighter, kSlotStrikeCancel);
    return 0;
  }
  // For action 218 this sounds on frames 4, 6 and 8, once per frame however many ticks a frame
  // lasts.
  if (CurrentAnimationFrame(g, fighter) % 2 == 0 && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    TriggerSoundEffect(g, kEvenFrameSound, 0);
  }
  MoveForward(g, fighter, g.ref<Fighter>(fighter).object.body.velocity[0]);
  {
    // Three three-halfword records: the box's offset, its size and its push vector.
    rex::GuestStackFrame frame_records(g, 3 * 8);
    // Three halfwords need six bytes, but the records are spaced eight apart, hence the 24-byte
    // stack frame.
    GuestAddr offset = frame_records.addr(0), size = frame_records.addr(8);
    GuestAddr vector = frame_records.addr(16);
    Set3Shorts(g, offset, 16, -16, 0);
    Set3Shorts(g, size, 16, 16, 8);
    Set3Shorts(g, vector, 32, 0, 0);
    RegisterFighterBoxList5(g, fighter, offset, size, 220, 26, vector);
  }
  // Created once per animation frame, whereas the box above is registered again on each active
  // tick.
  if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) CreateEffectC39(g, fighter, 0, 0, 0, -20, 8);
  return 1;
}

// The fighter's address is taken from r3, the first argument register in the PowerPC calling
// convention.
void FighterKind02::ForwardSlot73Or74(PPCContext& ctx, uint8_t* base) {
  uint8_t kind = Guest{ctx, base}.ref<Fighter>(ctx.r3.u32).object.body.kind;
  ForwardToSlot(ctx, base,
                kind == kDerivedKind ? kind_slot::kCommonHandlerB : kind_slot::kCommonHandlerA);
}

void FighterKind02::ForwardSlot269(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, kSlotStartAction164);
}

uint32_t FighterKind02::IsNotKind54(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).object.body.kind == kDerivedKind ? 0 : 1;
}

uint32_t FighterKind02::GetValue36(Guest, GuestAddr) {
  return 36;
}

uint32_t FighterKind02::TriggerArmedFollowUps(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kArmedWindows) ? 1 : 0;
}

void FighterKind02::SelectKind7Page(Guest g, GuestAddr fighter) {
  constexpr int32_t kFirstPage = 16, kSecondPage = 17;
  Fighter& f = g.ref<Fighter>(fighter);
  if (f.object.body.kind != kAlternateKind) return;
  // Stored before the two sprite calls so that the palette refresh runs with the second page
  // already set.
  f.sprite.base.altPage[1] = kSecondPage;
  GuestAddr sprite = AddrOf(fighter, &Fighter::sprite);
  SpriteObjectSelectPage(g, sprite, kFirstPage);
  SpriteObjectA::RefreshAltPalette2(g, sprite);
}

}  // namespace qf
