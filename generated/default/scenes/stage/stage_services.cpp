// The services the stage types' event tasks call: the stage's members they reach, the stage's
// per-slot value operation, the scroll window's capture and snap, the busy-fighter and player
// queries, and the screen shake.
#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage.h"
#include "world/collision/box_owner.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::MulW;
using rex::ppc::SubW;
namespace {

ScrollWindow& WindowOf(Guest g, GuestAddr task) {
  return g.ref<Stage>(StageOfTask(g, task)).slotCommandBlock.scroll;
}

// PlayWork's two-entry bound list from the window's current values, and the two words after it
// cleared.
void WriteBounds(Guest g, const ScrollWindow& w) {
  // The edges are centre minus and plus half-width, so a centre of 100 with a half-width of 40
  // gives 60 and 140. PlayWork holds a copy, so whoever changes the window's current values must
  // call this again.
  PlayWork& p = g.ref<PlayWork>(GetPlayWork(g));
  p.count = 2;
  p.x[0] = SubW(w.currentCentre, w.currentHalfWidth);
  p.x[1] = AddW(w.currentCentre, w.currentHalfWidth);
  p.h[0] = 0;
  p.h[1] = 0;
}

}  // namespace

GuestAddr StageTask::GetSlotCommandBlock(Guest g, GuestAddr task) {
  return AddrOf(StageOfTask(g, task), &Stage::slotCommandBlock);
}

GuestAddr StageTask::GetStageBanner(Guest g, GuestAddr task) {
  return AddrOf(StageOfTask(g, task), &Stage::banner);
}

// Works on the raw registers: r3 arrives as the task and is swapped for its stage before the
// forward, while the other argument registers are left as the caller set them.
void StageTask::SetStageSlotValue(PPCContext& ctx, uint8_t* base) {
  Guest g{ctx, base};
  ctx.r3.u64 = StageOfTask(g, ctx.r3.u32);
  ForwardToSlot(ctx, base, Stage::kSlotSetSlotValue);
}

void StageTask::CaptureScrollParticipants(Guest g, GuestAddr task) {
  const int32_t c = g.ref<PlayWork>(GetPlayWork(g)).centreX;
  SlotCommandBlock& block = g.ref<SlotCommandBlock>(GetSlotCommandBlock(g, task));
  ScrollWindow& w = block.scroll;
  w.targetCentre = c;
  w.currentCentre = c;
  w.centreSpeed = kCentreSpeed;
  w.halfWidthSpeed = kHalfWidthSpeed;
  // Both extremes start at the view's centre, so with no marked fighter the half-width comes out
  // as 0.
  int32_t lo = c, hi = c;
  for (uint32_t slot = 0; slot < kStageFighterSlots; ++slot) {
    GuestAddr f = SlotFighter(g, slot);
    if (!f) continue;
    ActorRecord& a = g.ref<GameObject>(f).actor;
    if (!a.secondRange) continue;
    int32_t x = g.ref<GameObject>(f).body.position[0];
    if (x < lo) {
      lo = x;
    } else if (x > hi) {
      hi = x;
    }
    // A zero byte marks a free entry, which is why slot + 1 is stored: slot 0 has to differ from
    // free. With no free entry the fighter is not listed, yet its position still counts.
    for (uint8_t& entry : block.participants) {
      if (entry == 0) {
        entry = uint8_t(slot + 1);
        break;
      }
    }
    // Clearing the mark makes a later capture pass over this fighter unless it is set again.
    a.secondRange = 0;
  }
  const int32_t half = rex::ppc::DivS32(SubW(hi, lo), 2);
  w.targetHalfWidth = half;
  w.currentHalfWidth = half;
  WriteBounds(g, w);
}

// Jumps straight to the targets instead of moving at the window's speeds; view centre, current
// values and bound list change together so that they agree.
void StageTask::SnapScrollWindow(Guest g, GuestAddr task) {
  ScrollWindow& w = WindowOf(g, task);
  g.ref<PlayWork>(GetPlayWork(g)).centreX = w.targetCentre;
  w.currentCentre = w.targetCentre;
  w.currentHalfWidth = w.targetHalfWidth;
  WriteBounds(g, w);
}

uint32_t StageTask::ReturnTrue(Guest, GuestAddr) {
  return 1;
}

int32_t FindFirstBusyFighterSlot0To5(Guest g) {
  constexpr int32_t kIdleAction = 16;
  struct Probe {
    uint32_t slot;
    int32_t code;
  };
  // Order decides the answer: with slots 0 and 4 both busy the result is 4. Slot 0 reports 6
  // because 0 already means that nobody is busy.
  static constexpr Probe kOrder[] = {{3, 3}, {4, 4}, {5, 5}, {0, 6}, {1, 1}, {2, 2}};
  for (const Probe& p : kOrder) {
    GuestAddr f = SlotFighter(g, p.slot);
    if (f && CurrentAction(g, f) != kIdleAction) return p.code;
  }
  const GameState& gs = GameStateView(g);
  return gs.slotEntries[1] < 0 && gs.slotEntries[2] < 0 ? -1 : 0;
}

// Slot 1 wins when both entries match.
uint32_t FindPlayerUsingCharacter(Guest g, int32_t character) {
  const GameState& gs = GameStateView(g);
  if (gs.slotEntries[1] == character) return 1;
  if (gs.slotEntries[2] == character) return 2;
  return 0;
}

void StartScreenShake(Guest g, int32_t amplitude, int16_t frames) {
  if (frames == 0) return;
  TriggerSoundEffect(g, amplitude < 5 ? 25 : amplitude <= 15 ? 26 : 27, 0);
  CountdownRecord& r = g.ref<CountdownRecord>(GetPlayCounters(g));
  r.endSound = 1;  // the shake runs
  // Amplitude 4 over 8 frames gives 131072 and a decay of 16384 per frame.
  const int32_t word = MulW(amplitude, 32768);
  r.amplitude = word;
  r.countdown = frames;
  r.decay = frames > 0 ? rex::ppc::DivS32(word, frames) : 0;
}

}  // namespace qf
