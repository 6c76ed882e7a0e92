/*
 * Runs a fighter class through construction, set-up, per-frame update and destruction in guest
 * memory, and adds the construct and think entry of a computer controller. Fighter and controller
 * are guest addresses whose first word is the class table, and handlers are called through that
 * table by slot number. Init sits in the table that Construct stores, so construction comes first.
 * Each frame the command dispatch repeats until it answers non-zero, and the aura and sound steps
 * then work from the state the handlers left.
 */
#include "quillfang_pch.h"

#include "fighters/kind47/fighter_kind47.h"

#include <array>

#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/shared/deleting_destructor.h"
#include "core/shared/step_until_done.h"
#include "core/sprites/sprite_object.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "rex/runtime.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {

namespace {

using K = FighterKind47;

constexpr int32_t kRefillAction = 226;

// The kind's data record and table: image data at no known address, laid out zeroed once per run.
constexpr rex::DataBlock kKind47RecordBlock{.name = "Kind47Records",
                                            .bytes = 2 * sizeof(FighterKindRecord)};

constexpr int32_t kAuraPeriod = 4;

// The command dispatch until a handler answers non-zero; a dispatch or class handler that nothing
// answers ends the frame, as does a dispatch that never settles.
void RunDispatch(Guest g, GuestAddr fighter) {
  StepUntilDone(rex::GameLog(), "kind-47 command dispatch", [&] {
    // Read afresh on each pass, since the handler run in the last pass may have changed the
    // command.
    GuestAddr table = g.u32(fighter);
    GuestAddr word = g.u32(table + 4 * kind_slot::kDispatchCommand);
    uint32_t handler = K::HandlerSlot(g.ref<Fighter>(fighter).object.actor.command);
    // When the dispatch itself is answered but the command's class handler is not, word becomes
    // the handler's, so the check below stops before the call and logs that address.
    if (handler != 0 && rex::Answered(word) && !rex::Answered(g.u32(table + 4 * handler))) {
      word = g.u32(table + 4 * handler);
    }
    if (!rex::Answered(word)) {
      REX_LOG_ONCE(rex::GameLog(), warn,
                   "kind-47 command dispatch at {:08X} is not built; the frame's action stops",
                   word);
      // True ends the loop as if the dispatch had settled, so Update still goes on to its aura and
      // cue steps.
      return true;
    }
    // Only the low byte counts as the answer. Zero, a handler's sign that its action ended, runs
    // the dispatch again within the same frame.
    return uint8_t(Slot(g, fighter, kind_slot::kDispatchCommand)) != 0;
  });
}

}  // namespace

uint32_t FighterKind47::HandlerSlot(uint8_t command) {
  constexpr uint8_t kFirstCommand = 36;
  // The handlers' slots of commands 36 to 50.
  constexpr std::array<uint32_t, 15> kHandlerSlots = {
      kSlotHandler36, kSlotHandler37,    kSlotHandler38,    kSlotHandler39, kSlotHandler40,
      kSlotHandler41, kSlotHandler42,    kSlotHandler43,    kSlotHandler44, kSlotHandler45,
      kSlotHandler46, kSlotHandleLaunch, kSlotHandleFlight, kSlotHandler49, kSlotHandleRush};
  // Unsigned, so commands below 36 wrap to a huge index and fail the same bound as those above 50:
  // 35 gives 0xFFFFFFFF, 50 gives 14 (the last entry), 51 gives 15 and so slot 0.
  uint32_t index = uint32_t(command) - kFirstCommand;
  return index < kHandlerSlots.size() ? kHandlerSlots[index] : 0;
}

namespace {

// One aura particle at a random angle and height around the fighter, falling slowly.
void EmitAuraParticle(Guest g, GuestAddr fighter) {
  constexpr int32_t kParticleFall = 2048;  // 1/32
  constexpr int32_t kParticleExtent = 32;
  constexpr int32_t kParticleVariant = 5;
  constexpr int16_t kParticleValue = 64;
  // Separate statements fix the order of the random draws; as arguments of one call their order
  // would be open.
  int32_t a = RandomBelow(g, 1023);
  int32_t s = int16_t(SinFromTable(g, a));
  int32_t c = int16_t(CosFromTable(g, a));
  int32_t h = RandomBelow(g, 64) + 32;
  int32_t r = RandomBelow(g, 64) + 1;
  // Dividing by 16384 / r scales the sine and cosine by about r / 16384: with r = 64, d is 256 and
  // a sine of 8192 gives an offset of 32. The + 1 above keeps a draw of 0 from becoming a zero
  // divisor.
  int32_t d = rex::ppc::DivS32(16384, r);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  uint32_t e = uint32_t(b.scale.get());
  // Scale counts in 1/256, so the factor 256 brings the product to 16.16: offset 32 at scale 384
  // adds 3145728, which is 48.0. Unsigned arithmetic lets negative offsets and overflow wrap
  // without undefined behaviour.
  uint32_t x = uint32_t(b.position[0].get()) + uint32_t(rex::ppc::DivS32(s, d)) * e * 256u;
  uint32_t y = uint32_t(b.position[1].get()) - uint32_t(h) * e * 256u;
  uint32_t z = uint32_t(b.position[2].get()) - uint32_t(rex::ppc::DivS32(c, d)) * e * 256u;
  SpawnEffectB15At(g, int32_t(x), int32_t(y), int32_t(z), 0, kParticleFall, 0, kParticleExtent,
                   int32_t(b.drawLayer) + 1, kParticleVariant, kParticleValue);
}

}  // namespace

// The two records lie back to back in one block, the second starting one record size after the
// first. Both addresses are zero when the block has none.
Kind47Records GetKind47Records(Guest g) {
  constexpr uint32_t n = sizeof(FighterKindRecord);
  GuestAddr r = rex::DataBlockAddress(g, kKind47RecordBlock);
  if (!r) return {};
  return {r, r + n};
}

GuestAddr FighterKind47::Construct(Guest g, GuestAddr fighter) {
  Fighter::Construct(g, fighter);
  // Stored after the base's construct, so that this class's table is the one left in the object.
  g.set_u32(fighter, kVTable);
  HandleConstructEmpty(g, AddrOf(fighter, &K::effectHandle));
  CueSlotInit(g, AddrOf(fighter, &K::loopCue));
  ConstructTimer(g, AddrOf(fighter, &K::followUpWindowA), SequenceTimerVariantA::kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::sequenceB), SequenceTimerVariantB::kVTable);
  InitTripleCallbackRecord(g, AddrOf(fighter, &K::counterRecord), 256, 512, 0);
  ConstructTimer(g, AddrOf(fighter, &K::sequenceC), SequenceTimerVariantC::kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::followUpWindowB), SequenceTimerVariantB::kVTable);
  return fighter;
}

void FighterKind47::Init(Guest g, GuestAddr fighter) {
  Kind47Records r = GetKind47Records(g);
  // The view factor: the raw word of the float kinds 44 and 53 copy too.
  g.set_u32(AddrOf(fighter, &Fighter::viewScale), g.u32(kKindViewFactor));
  Fighter& f = g.ref<Fighter>(fighter);
  // Descriptor, scale and animations are stored ahead of InitFighterBase, so they are in place
  // while it runs.
  f.object.actor.descriptor = r.record;
  f.object.body.scale = kScale;
  f.animations = r.data;  // the second per-kind record
  InitFighterBase(g, fighter);
  if (Settings::GetDisplayMode(g, GetSettings(g)) == 1) {
    SetBlendAdditiveAt72(g, AddrOf(fighter, &Fighter::sprite));
  }
}

void FighterKind47::Update(Guest g, GuestAddr fighter) {
  RunDispatch(g, fighter);
  const Fighter& f = g.ref<Fighter>(fighter);
  // A gauge of exactly 0 still emits; only negative values stop the aura.
  if (f.object.actor.gaugeA >= 0 && f.object.actor.frameCounter % kAuraPeriod == 0) {
    EmitAuraParticle(g, fighter);
  }
  // Checked every frame rather than at the action's end, so the loop stops however action 226 was
  // left.
  if (int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) != kRefillAction) {
    CueStopAndRelease(g, AddrOf(fighter, &K::loopCue));
  }
}

uint32_t FighterKind47::DispatchCommand(Guest g, GuestAddr fighter) {
  uint32_t slot = HandlerSlot(g.ref<Fighter>(fighter).object.actor.command);
  // Calls the base routine directly; going through the dispatch slot would enter this override
  // again.
  if (slot == 0) return Fighter::DispatchCommand(g, fighter);
  return uint8_t(Slot(g, fighter, slot));
}

uint32_t FighterKind47::FrameControl(Guest g, GuestAddr fighter) {
  constexpr uint32_t kChargeGate = 3;
  constexpr uint32_t kChargeButton = 0x200;
  // The base's choice comes first: once it has started something, the charge is not considered.
  if (uint8_t(Fighter::ChooseGroundActionFromInput(g, fighter)) != 0) return 1;
  if (!GateOpen(g, fighter, kChargeGate)) return 0;
  const Fighter& f = g.ref<Fighter>(fighter);
  if (f.object.actor.gaugeB >= f.object.actor.gaugeBMax) return 0;
  // Tests the held buttons, not fresh presses, so a button already down starts the charge as soon
  // as the gate opens.
  if ((f.input.pad.held & kChargeButton) == 0) return 0;
  Slot(g, fighter, kSlotChargeFollowUp);
  return 1;
}

// Releases the cue and the handle before the base is torn down, in the reverse of the order
// Construct built them.
void FighterKind47::Destruct(Guest g, GuestAddr fighter) {
  CueStopAndReleaseB(g, AddrOf(fighter, &K::loopCue));
  Handle::Destruct(g, AddrOf(fighter, &K::effectHandle));
  Fighter::Destruct(g, fighter);
}

GuestAddr FighterKind47::DeletingDestructor(Guest g, GuestAddr fighter, uint32_t flags) {
  return DeleteThrough<&FighterKind47::Destruct>(g, fighter, flags);
}

int32_t FighterKind47::OptionStepValue(Guest g, GuestAddr) {
  return GameRuleFlagActive(g) ? -262144 : -524288;
}

int32_t FighterKind47::FixedValueA(Guest, GuestAddr) {
  return 0x6000;
}

// --- ControllerKind36 ---------------------------------------------------------------------------

GuestAddr ControllerKind36::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

uint32_t ControllerKind36::Think(Guest g, GuestAddr controller) {
  uint32_t slot = GameRuleFlagActive(g) ? kSlotDecideSecond : kSlotDecideFirst;
  // Called through the controller's table, where slot 7 holds ChooseMoveA and slot 8 ChooseMoveB.
  return rex::CallVirtual<uint32_t>(g, controller, slot);
}

}  // namespace qf
