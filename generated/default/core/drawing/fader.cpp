/*
 * Runs timed colour fades and submits the result as a screen-sized quad. A fade request only
 * records start, target, frame count and a pending latch state; the next FaderUpdate commits that
 * state and moves the colour. FaderSubmitQuad then copies the colour into the quad and registers
 * it for the frame, so update comes before submit if the frame is to show the new colour. The
 * Screen functions do the same for the faders in a guest table, skipping entries that are 0.
 */
#include "quillfang_pch.h"

#include "core/drawing/fader.h"

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/shared/step_until_done.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

// Byte offsets, because the helpers below take guest addresses rather than host references.
constexpr uint32_t kColour = offsetof(Fader, colour), kStart = offsetof(Fader, start),
                   kTarget = offsetof(Fader, target), kLatch = offsetof(Fader, latch),
                   kCountdown = offsetof(Fader, countdown), kQuad = offsetof(Fader, quad);
constexpr uint32_t kQuadColour = kQuad + offsetof(QuadSpriteHeader, colour);

float Low(Guest g) {
  return g.f32(addr::kCoordLow);
}
float High(Guest g) {
  return g.f32(addr::kCoordHigh);
}

// Copies the four floats as raw words, so their bits arrive unchanged.
void CopyColour(Guest g, GuestAddr to, GuestAddr from) {
  for (uint32_t i = 0; i < 16; i += 4) g.set_u32(to + i, g.u32(from + i));
}

// Count and total start equal, so the first ratio of a fade is 1. The slot's other fields stay as
// they are.
void StartCountdown(Guest g, GuestAddr fader, int32_t frames) {
  auto& slot = g.ref<Fader>(fader).countdown;
  slot.count = frames;
  slot.total = frames;
}

// The fader of a screen-fader index, or 0 (refused with a log line) for an index outside the
// table or a fader that could not be made.
GuestAddr ScreenFader(Guest g, uint32_t index) {
  // The index is unsigned, so a negative one passed in wraps to a large value and is refused too.
  if (index >= gfx::kScreenFaderCount) {
    REX_LOG_ONCE(rex::DrawLog(), warn,
                 "screen fader {} does not exist (there are two); the request is ignored", index);
    return 0;
  }
  return g.u32(gfx::kScreenFaderTable + 4 * index);
}

}  // namespace

GuestAddr FaderInit(Guest g, GuestAddr fader) {
  StateLatchInit(g, fader + kLatch, kFaderFresh);
  TimedCallbackSlot::Init(g, fader + kCountdown);
  QuadSpriteA::Construct(g, fader + kQuad);
  g.ref<Fader>(fader).idle = 1;
  float lo = Low(g), hi = High(g);
  Set4Floats(g, fader + kColour, lo, lo, lo, hi);
  CopyColour(g, fader + kStart, fader + kColour);
  CopyColour(g, fader + kTarget, fader + kColour);
  {
    // The position vector lives in guest stack memory, since Place takes its address; the scope
    // gives the frame back straight afterwards.
    rex::GuestStackFrame frame(g, 8);
    SetVec2Default(g, frame.addr());
    QuadSpriteA::Place(g, fader + kQuad, frame.addr(), g.f32(addr::kScreenWidth),
                       g.f32(addr::kScreenHeight));
  }
  // Layer 13 is not among the layers DrawDispatch sorts, so the sort key has no effect until the
  // quad is moved to one that is.
  g.ref<Fader>(fader).quad.header.layer = 13;
  return fader;
}

uint32_t FaderStateStep(Guest g, GuestAddr fader) {
  StateLatchCommit(g, fader + kLatch);
  Fader& f = g.ref<Fader>(fader);
  switch (f.latch.current) {
    case kFaderFresh:
      f.latch.pending = kFaderSettled;
      return 0;
    case kFaderFading:
      if (f.countdown.count <= 0) {
        // Copying the target lands the fade on its exact values. Returning 0 then runs another
        // step, which enters the settled state within the same update.
        CopyColour(g, fader + kColour, fader + kTarget);
        f.latch.pending = kFaderSettled;
        return 0;
      }
      // The ratio is the share still to run, falling from 1 towards 0, hence target before start
      // in the arguments.
      LerpVec4(g, fader + kColour, fader + kTarget, fader + kStart,
               GetProgressRatio(g, fader + kCountdown));
      return 1;
    case kFaderSettled:
      // Idle is raised on entry to the settled state, not on every settled update.
      if (f.latch.changed) f.idle = 1;
      return 1;
    default:
      return 1;
  }
}

// The step runs before the tick, so the first update of a fade still sees the full count and shows
// the start colour.
void FaderUpdate(Guest g, GuestAddr fader) {
  StepUntilDone(rex::DrawLog(), "a fader's states", [&] { return FaderStateStep(g, fader) != 0; });
  TimedCallbackSlot::Invoke(g, fader + kCountdown);
}

void FaderSubmitQuad(Guest g, GuestAddr fader) {
  // Written as a negated comparison, so a NaN alpha is also skipped.
  if (!(g.ref<Fader>(fader).colour[3] > Low(g))) return;
  // The colour has to be in the quad before its vertices are built. Dispatch empties the lists, so
  // a visible fader must be submitted again every frame.
  CopyColour(g, fader + kQuadColour, fader + kColour);
  rex::CallVirtual(g, fader + kQuad, kQuadSpriteSlotBuildVertices);
  RegisterDrawable(g, fader + kQuad);
}

void FaderFadeToClear(Guest g, GuestAddr fader, int32_t frames) {
  Fader& f = g.ref<Fader>(fader);
  // A fader that is already clear settles at once, even when frames were asked for.
  if (frames != 0 && f.colour[3] > Low(g)) {
    CopyColour(g, fader + kStart, fader + kColour);
    CopyColour(g, fader + kTarget, fader + kColour);
    // Only the target's alpha differs from the start, so the hue holds while the quad fades out.
    f.target[3] = Low(g);
    f.idle = 0;
    StartCountdown(g, fader, frames);
    f.latch.pending = kFaderFading;
  } else {
    f.colour[3] = Low(g);
    f.idle = 1;
    // Replacing a pending or running fade with the settled state keeps the next update from
    // overwriting this alpha.
    f.latch.pending = kFaderSettled;
  }
}

void FaderFadeToColour(Guest g, GuestAddr fader, int32_t frames, float red, float green, float blue,
                       float alpha) {
  Fader& f = g.ref<Fader>(fader);
  if (frames == 0) {
    Set4Floats(g, fader + kColour, red, green, blue, alpha);
    f.idle = 1;
    f.latch.pending = kFaderSettled;
    return;
  }
  // A timed fade switches the hue at once and moves only the alpha.
  Set3Floats(g, fader + kColour, red, green, blue);
  // Taken after the new hue is set, so start and target differ in alpha alone. The alpha is the
  // current one, so a request made halfway through another fade continues from there without a
  // jump.
  CopyColour(g, fader + kStart, fader + kColour);
  Set4Floats(g, fader + kTarget, red, green, blue, alpha);
  f.idle = 0;
  StartCountdown(g, fader, frames);
  f.latch.pending = kFaderFading;
}

void FaderSetDrawLayer(Guest g, GuestAddr fader, uint32_t layer) {
  g.ref<Fader>(fader).quad.header.layer = layer;
}
void FaderSetSortKey(Guest g, GuestAddr fader, int32_t key) {
  g.ref<Fader>(fader).quad.header.sortKey = key;
}

// Gives the remaining share, not the elapsed one: count 3 of total 4 yields 0.75.
float GetProgressRatio(Guest g, GuestAddr slot) {
  const auto& s = g.ref<TimedCallbackSlot>(slot);
  if (s.total == 0) return Low(g);
  return rex::ppc::DivS(float(s.count.get()), float(s.total.get()));
}

void ScreenFadersCreate(Guest g) {
  for (uint32_t i = 0; i < gfx::kScreenFaderCount; ++i) {
    GuestAddr fader = crt::OperatorNew(g, sizeof(Fader));
    if (fader) FaderInit(g, fader);
    // A failed allocation stores 0, which makes later updates, submits and requests skip this
    // fader.
    g.set_u32(gfx::kScreenFaderTable + 4 * i, fader);
  }
  // Fader 0 starts clear and settled in layer 11, which is sorted by key; the other keeps the
  // colour and layer from FaderInit.
  if (GuestAddr f0 = g.u32(gfx::kScreenFaderTable)) {
    Fader& f = g.ref<Fader>(f0);
    f.idle = 1;
    f.latch.pending = kFaderSettled;
    f.colour[3] = Low(g);
    f.quad.header.layer = 11;
    f.quad.header.sortKey = 0;
  }
}

void ScreenFadersUpdate(Guest g) {
  for (uint32_t i = 0; i < gfx::kScreenFaderCount; ++i) {
    if (GuestAddr f = ScreenFader(g, i)) FaderUpdate(g, f);
  }
}

void ScreenFadersSubmit(Guest g) {
  for (uint32_t i = 0; i < gfx::kScreenFaderCount; ++i) {
    if (GuestAddr f = ScreenFader(g, i)) FaderSubmitQuad(g, f);
  }
}

void ScreenFadeToClear(Guest g, int32_t frames, uint32_t index) {
  if (GuestAddr f = ScreenFader(g, index)) FaderFadeToClear(g, f, frames);
}

void ScreenFadeToColour(Guest g, int32_t frames, uint32_t index, float red, float green, float blue,
                        float alpha) {
  if (GuestAddr f = ScreenFader(g, index)) FaderFadeToColour(g, f, frames, red, green, blue, alpha);
}

void ScreenFadeToColourDefault(Guest g, int32_t frames, uint32_t index, float alpha) {
  float lo = Low(g);
  ScreenFadeToColour(g, frames, index, lo, lo, lo, alpha);
}

void ScreenFadeToInitialColour(Guest g, int32_t frames, uint32_t index, float alpha) {
  float hi = High(g);
  ScreenFadeToColour(g, frames, index, hi, hi, hi, alpha);
}

uint8_t ScreenFaderIsIdle(Guest g, uint32_t index) {
  GuestAddr f = ScreenFader(g, index);
  // A missing fader reads as idle, so a caller waiting for the fade to end is not held up.
  return f ? g.ref<Fader>(f).idle : 1;
}

}  // namespace qf
