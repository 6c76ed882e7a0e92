// The button decisions of a fighter on the ground and in the air: the effect, gesture and special
// rules, then the attacks of the control scheme the rule option selects (with chain bits under
// it), and the box registered in box list 5 with some attacks.
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "rex/ppc/numeric.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_input/fighter_input.h"
#include "world/fighter_input/fighter_input_slots.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighters/fighter.h"

namespace qf {

using rex::ppc::Fixed16;
namespace {

using namespace fighter_input;
namespace slot = input_slot;

constexpr int32_t kAirGestureHeight = Fixed16(-20);  // at or above it
constexpr uint8_t kEffectMode = 0;

// Keeps the low 16 bits of the answer and reads them as signed, so 0x0000FFFF becomes -1.
int16_t Half(Guest g, GuestAddr fighter, uint32_t query) {
  return int16_t(rex::CallVirtual<uint32_t>(g, fighter, query));
}

// The query slots' x, y, z, asked z first.
struct Shorts {
  int16_t x, y, z;
};
// The queries are virtual calls, so their order can matter. Separate statements fix it at z, y, x,
// whereas C++ leaves the order of calls inside one argument list open.
Shorts AskZyx(Guest g, GuestAddr fighter, uint32_t x, uint32_t y, uint32_t z) {
  Shorts s;
  s.z = Half(g, fighter, z);
  s.y = Half(g, fighter, y);
  s.x = Half(g, fighter, x);
  return s;
}

// Box list 5 from the box queries. Variant A takes the offset and size as the queries answer;
// variant B centres the box's height on half the size query.
void RegisterBox(Guest g, GuestAddr fighter, bool centred) {
  rex::GuestStackFrame frame(g, 24);
  // The 24 bytes split into three areas of 8, each taking one triple of shorts (6 bytes). They
  // belong to this local frame.
  GuestAddr offset = frame.addr(), size = offset + 8, third = offset + 16;
  if (centred) {
    // With a size query of 40 and an offset query of -50, s is 20, d is -70 and h is 35, so the
    // box gets y offset -35 and y size 35. The sign of d is dropped, so the stored offset comes
    // from -h.
    int32_t s = Half(g, fighter, slot::kBoxSizeY) >> 1;
    int32_t d = Half(g, fighter, slot::kBoxOffsetY) - s;
    int16_t h = int16_t((d < 0 ? -d : d) >> 1);
    int16_t oz = Half(g, fighter, slot::kBoxOffsetZ);
    int16_t ox = Half(g, fighter, slot::kBoxOffsetX);
    Set3Shorts(g, offset, ox, int16_t(-h), oz);
    int16_t sz = Half(g, fighter, slot::kBoxSizeZ);
    int16_t sx = Half(g, fighter, slot::kBoxSizeX);
    Set3Shorts(g, size, sx, h, sz);
  } else {
    Shorts o = AskZyx(g, fighter, slot::kBoxOffsetX, slot::kBoxOffsetY, slot::kBoxOffsetZ);
    Set3Shorts(g, offset, o.x, o.y, o.z);
    Shorts s = AskZyx(g, fighter, slot::kBoxSizeX, slot::kBoxSizeY, slot::kBoxSizeZ);
    Set3Shorts(g, size, s.x, s.y, s.z);
  }
  uint8_t a = uint8_t(Half(g, fighter, slot::kBoxA));
  uint8_t b = uint8_t(Half(g, fighter, slot::kBoxB));
  Shorts t = AskZyx(g, fighter, slot::kBoxThirdX, slot::kBoxThirdY, slot::kBoxThirdZ);
  Set3Shorts(g, third, t.x, t.y, t.z);
  RegisterFighterBoxList5(g, fighter, offset, size, a, b, third);
}

bool EffectRule(Guest g, GuestAddr fighter) {
  const GameState& gs = GameStateView(g);
  if (gs.gameMode != kEffectMode) return false;
  if (!SlotFighter(g, 0)) return false;
  Fighter& f = g.ref<Fighter>(fighter);
  // The per-slot byte exists for the 32 fighter slots; any other slot has none.
  uint8_t s = f.object.actor.slot;
  // The range test must stay first: it keeps slotEntries from being indexed with a slot of 32 or
  // more. An entry of 0 or below refuses the effect.
  if (s >= GameState::kFighterSlots || gs.slotEntries[s] <= 0) return false;
  if (!(Buttons(f) & kEffectButton)) return false;
  rex::CallVirtual(g, fighter, slot::kEffect);
  // Minus scaleY times 2^14, so a scale of 4 gives -65536, which is -1.0 in 16.16. The unsigned
  // arithmetic keeps the shift and negation defined for negative scales. scaleY is read after the
  // effect slot has run.
  int32_t vy = int32_t(0u - (uint32_t(int32_t(f.object.body.scaleY)) << 14));
  CreateEffectC31(g, fighter, 0, vy, 0, 0);
  return true;
}

bool GestureRule(Guest g, GuestAddr fighter) {
  if (!Ask(g, fighter, slot::kGestureAllowed) || Action(g, fighter) == kActionRun) return false;
  // Member 1 sets facing 0 and member 2 sets facing 1. If both have counted, member 1 wins and
  // member 2 is left as it is. The latch is reset and the facing set before the start slot runs,
  // so that slot sees the new facing.
  for (uint32_t i : {1u, 2u}) {
    if (g.ref<Fighter>(fighter).sequences[i].output.count > 0) {
      LatchRecordInit(g, SequenceMember(fighter, i));
      g.ref<Fighter>(fighter).object.body.facing = uint8_t(i - 1);
      Start(g, fighter, GameRuleFlagActive(g) ? slot::kGestureRuled : slot::kGesture);
      return true;
    }
  }
  return false;
}

bool SpecialRule(Guest g, GuestAddr fighter) {
  if (!Ask(g, fighter, slot::kSpecialAllowed) || Action(g, fighter) == kActionSpecialBlocked) {
    return false;
  }
  const Fighter& f = g.ref<Fighter>(fighter);
  // With the rule flag active the special needs its button; otherwise it needs the recorded chord.
  // The chord's words are cleared after a start in either case.
  bool trigger =
      GameRuleFlagActive(g) ? (Buttons(f) & kSpecialButton) != 0 : f.chord.output.count > 0;
  if (!trigger) return false;
  rex::CallVirtual(g, fighter, slot::kSpecial);
  ClearSequenceWords(g, AddrOf(fighter, &Fighter::chord));
  return true;
}

// Compares the whole direction value, so left with down, or left and right together, does not
// count as sideways.
bool Sideways(uint32_t d) {
  return d == Fighter::kInputLeft || d == Fighter::kInputRight;
}

// The attacks of the rule-option scheme: the first button of P among 0x100, 0x200, 0x400.
uint32_t ChainedAttack(Guest g, GuestAddr fighter, uint32_t p, std::array<uint32_t, 3> slots) {
  // The tests run in order and the first match returns, so 0x300 starts slots[0] only.
  // StartChained also records the chain bit that TryChain later checks.
  if (p & kButton1) return StartChained(g, fighter, slots[0]);
  if (p & kButton2) return StartChained(g, fighter, slots[1]);
  if (p & kButton3) return StartChained(g, fighter, slots[2]);
  return 0;
}

uint32_t RuledGroundAttack(Guest g, GuestAddr fighter) {
  const Fighter& f = g.ref<Fighter>(fighter);
  uint32_t d = Held(f) & kDirections, p = Buttons(f);
  // Tests the down bit alone, so the diagonals with down take these attacks too, and the box code
  // below is not reached with down held.
  if (d & Fighter::kInputDown) return ChainedAttack(g, fighter, p, {104, 105, 106});
  if (Ask(g, fighter, slot::kBoxAllowed) && Sideways(d) && (p & (kButton2 | kButton3)) &&
      f.object.actor.trackedEndTimer <= 0) {
    // The box is registered before the attack's slot is called, the reverse of the order in
    // PlainGroundAttack.
    RegisterBox(g, fighter, true);
  }
  return ChainedAttack(g, fighter, p, {101, 102, 103});
}

uint32_t PlainGroundAttack(Guest g, GuestAddr fighter) {
  const Fighter& f = g.ref<Fighter>(fighter);
  uint32_t d = Held(f) & kDirections, p = Buttons(f);
  uint32_t first, second;
  // The cases go from exact to loose: nothing held, purely left or right, purely down, then down
  // with something else. What remains, such as left and right together, starts no attack.
  if (d == 0) {
    first = 73, second = 74;
  } else if (Sideways(d)) {
    first = 75, second = 76;
  } else if (d == Fighter::kInputDown) {
    first = 77, second = 78;
  } else if (d & Fighter::kInputDown) {
    first = 79, second = 80;
  } else {
    return 0;
  }
  if (p & kButton1) return Start(g, fighter, first);
  if (!(p & kButton2)) return 0;
  Start(g, fighter, second);
  // Slot 76 is chosen only for button 2 with a sideways direction, so no other plain attack
  // registers a box. The fighter is asked after the attack has started, and so answers for that
  // attack.
  if (second == 76 && Ask(g, fighter, slot::kBoxAllowed)) RegisterBox(g, fighter, false);
  return 1;
}

}  // namespace

uint32_t Fighter::ChooseGroundActionFromInput(Guest g, GuestAddr fighter) {
  // The order is the priority: the first rule that starts something returns true and the || skips
  // the later ones. The attacks are reached only when all three decline, and their answer is 0 if
  // nothing started.
  if (EffectRule(g, fighter) || GestureRule(g, fighter) || SpecialRule(g, fighter)) return 1;
  return GameRuleFlagActive(g) ? RuledGroundAttack(g, fighter) : PlainGroundAttack(g, fighter);
}

uint32_t Fighter::ChooseAirActionFromInput(Guest g, GuestAddr fighter) {
  // This comes before both control schemes and reads the held word, not the pressed one, so a
  // button kept down still triggers it.
  if (Ask(g, fighter, slot::kAirButtonAllowed) &&
      (Held(g.ref<Fighter>(fighter)) & kReactionButton)) {
    return Start(g, fighter, slot::kAirReaction);
  }
  const Fighter& f = g.ref<Fighter>(fighter);
  if (GameRuleFlagActive(g)) {
    if (f.countdown1864 <= 0 && int32_t(f.object.body.position[1]) <= kAirGestureHeight) {
      // Members 3 and 4 give facing 0 and 1, with 3 winning a tie. Here the slot runs before the
      // latch is reset, unlike on the ground, so the slot can still see the gesture's count.
      for (uint32_t i : {3u, 4u}) {
        if (g.ref<Fighter>(fighter).sequences[i].output.count > 0) {
          g.ref<Fighter>(fighter).object.body.facing = uint8_t(i - 3);
          rex::CallVirtual(g, fighter, slot::kAirGesture);
          LatchRecordInit(g, SequenceMember(fighter, i));
          return 1;
        }
      }
    }
    // Also reached when the countdown, the height or the lack of a gesture rules out the air
    // gesture, so the buttons still work then.
    return ChainedAttack(g, fighter, Buttons(f), {107, 108, 109});
  }
  uint32_t p = Buttons(f);
  // Down may be combined with a side. With down held, 0x300 starts 83, since button 1 is tested
  // first.
  if (Held(f) & kDirections & Fighter::kInputDown) {
    if (p & kButton1) return Start(g, fighter, 83);
    if (p & kButton2) return Start(g, fighter, 84);
  }
  if (p & kButton1) return Start(g, fighter, 81);
  if (p & kButton2) return Start(g, fighter, 82);
  return 0;
}

}  // namespace qf
