// The fighter kinds' own sounds and kind table: rows over the kind byte (+84), one shape each.
// Kinds without a row take the default row (the sounds) or 0 (the table). Main thread only.
#include "quillfang_pch.h"

#include <array>

#include "core/records/game_state.h"
#include "world/actions/kind_sounds.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"

namespace qf {
namespace {

// The first match wins, and the header's assertion keeps kinds unique, so row order does not
// matter. The default row's 0xFF is never compared.
const KindSoundRow& RowOf(uint8_t kind) {
  for (const KindSoundRow& r : kKindSoundRows) {
    if (r.kind == kind) return r;
  }
  return kDefaultKindSoundRow;
}

bool FrameEvent(Guest g, GuestAddr f, uint32_t n) {
  return rex::CallVirtual<uint8_t>(g, f, Fighter::kSlotFrameEvent, n) != 0;
}
int32_t Gate(Guest g, GuestAddr f) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotMotionGate);
}
bool NewFrame(Guest g, GuestAddr f) {
  return rex::CallVirtual<uint8_t>(g, f, Fighter::kSlotNewFrameB) != 0;
}
void Play(Guest g, int16_t id) {
  TriggerSoundEffect(g, id, 0);
}

void PlayFrameRow(Guest g, GuestAddr f, KindFrameTest test, int16_t id) {
  switch (test) {
    case KindFrameTest::kNone:
      return;
    case KindFrameTest::kEvent0:
      if (FrameEvent(g, f, 0)) Play(g, id);
      return;
    case KindFrameTest::kEvent0Else4:
      // Event 4 is asked only when event 0 answers zero, so both on one frame still give one
      // sound.
      if (FrameEvent(g, f, 0) || FrameEvent(g, f, 4)) Play(g, id);
      return;
    case KindFrameTest::kEvent0And1:
      // Two separate tests: kind 19 can play 1028 and 1029 in the same call.
      if (FrameEvent(g, f, 0)) Play(g, id);
      if (FrameEvent(g, f, 1)) Play(g, int16_t(id + 1));
      return;
    case KindFrameTest::kEvent0NoStageEventThenDefault:
      if (FrameEvent(g, f, 0) && GameStateView(g).stageEvent == 0) Play(g, id);
      // Runs whether or not the first sound played. The recursion ends after one level because the
      // default row's test is kGateEven; giving that row this same test would never return.
      PlayFrameRow(g, f, kDefaultKindSoundRow.frame, kDefaultKindSoundRow.frameId);
      return;
    case KindFrameTest::kGateOneOrFive: {
      int32_t v = Gate(g, f);
      // Slot 249 is asked only once the gate has passed.
      if ((v == 1 || v == 5) && NewFrame(g, f)) Play(g, id);
      return;
    }
    case KindFrameTest::kGateEven:
      if ((Gate(g, f) & 1) == 0 && NewFrame(g, f)) Play(g, id);
      return;
  }
}

}  // namespace

void Fighter::PlayKindFrameSound(Guest g, GuestAddr fighter) {
  const KindSoundRow& r = RowOf(g.ref<Fighter>(fighter).object.body.kind);
  PlayFrameRow(g, fighter, r.frame, r.frameId);
}

// Uses the shot half of the row and is independent of the frame half, so one kind may have either
// sound without the other.
void Fighter::PlayKindSound(Guest g, GuestAddr fighter) {
  const KindSoundRow& r = RowOf(g.ref<Fighter>(fighter).object.body.kind);
  switch (r.shot) {
    case KindShotTest::kNone:
      return;
    case KindShotTest::kAlways:
      Play(g, r.shotId);
      return;
    case KindShotTest::kGateZeroAndNoNewFrame:
      if (Gate(g, fighter) == 0 && !NewFrame(g, fighter)) Play(g, r.shotId);
      return;
  }
}

uint32_t Fighter::GetKindTableValue(Guest g, GuestAddr fighter) {
  uint8_t kind = g.ref<Fighter>(fighter).object.body.kind;
  // Kinds from 57 up are stopped before the index. Their 0 looks the same as a zero entry, such as
  // kind 6's.
  return kind < kKindTableValues.size() ? kKindTableValues[kind] : 0;
}

}  // namespace qf
