// The decaying slide, the fade-out and the hold inside the play area's horizontal ranges.
#include "quillfang_pch.h"

#include "core/clamps/word_clamps.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter.h"
#include "world/motion/motion_steps.h"

namespace qf {
namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

constexpr int32_t kSlideFloor = Fixed16(0.25);
constexpr int32_t kBoundsMargin = Fixed16(16);
constexpr int32_t kLookAhead = Fixed16(64);
constexpr uint8_t kHeldFirst = 0x80;
constexpr uint8_t kHeldSecond = 0x40;
constexpr uint8_t kEdgeBits = 0x03;
constexpr uint8_t kEdgeLarger = 1;
constexpr uint8_t kEdgeSmaller = 2;

// Pulls x into [left, right] (right first, then left with x read again) and records the edge.
void Clamp(BodyRecord& b, uint8_t& flags, int32_t left, int32_t right) {
  // Touching an edge already counts as reaching it. Should the range be inverted, left wins: with
  // left 120 and right 100, an x of 110 goes to 100 and then to 120. Both edge bits are cleared
  // before one is set, so they never stand together.
  if (b.position[0] >= right) {
    b.position[0] = right;
    flags = uint8_t((flags & ~kEdgeBits) | kEdgeLarger);
  }
  if (b.position[0] <= left) {
    b.position[0] = left;
    flags = uint8_t((flags & ~kEdgeBits) | kEdgeSmaller);
  }
}

bool StrictlyInside(int32_t x, int32_t left, int32_t right) {
  return x < right && x > left;
}

}  // namespace

uint32_t Fighter::StepDecayingSlide(Guest g, GuestAddr fighter) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // Each frame keeps 15/16 of the speed: 1.0 becomes 0.9375. The product is taken first and wraps
  // for speeds beyond about 2184.
  int32_t v = rex::ppc::MulW(15, b.velocity[0]) / 16;
  // The floor keeps the slide moving until the timer ends it; it also turns a negative speed into
  // +0.25.
  b.velocity[0] = v >= kSlideFloor ? v : kSlideFloor;
  MoveAlongFacing(g, fighter, b.velocity[0]);
  // Counted after the move, so a timer of 1 still gives one step of movement before the hand-over.
  b.actionTimer = int16_t(b.actionTimer - 1);
  if (b.actionTimer > 0) return 1;
  rex::CallVirtual(g, fighter, kSlotStepOver);
  return 0;
}

uint32_t Fighter::StepFadeOut(Guest g, GuestAddr fighter) {
  RunStepHook(g, fighter);
  Fighter& f = g.ref<Fighter>(fighter);
  int16_t n = int16_t(f.object.body.actionTimer - 1);
  f.object.body.actionTimer = n;
  // The end is told through the finished flag, as the answer is 1 either way. The last frame
  // leaves the colour as it was: a timer of 3 gives 2 steps, then 1, then finished.
  if (n <= 0) {
    f.object.finished = 1;
  } else {
    f.vector1776.a = rex::ppc::MulS(float(n), g.f32(kFadeOutColourStep));
  }
  return 1;
}

void Fighter::KeepWithinPlayBounds(Guest g, GuestAddr fighter, uint8_t publish) {
  constexpr size_t kY = offsetof(Fighter, object) + offsetof(GameObject, body) +
                        offsetof(BodyRecord, position) + sizeof(int32_t);
  // This comes before the exemption test, so exempt fighters have their y clamped too.
  if (GameRuleFlagActive(g)) ClampWordAboveFloor(g, 0, fighter + uint32_t(kY));
  Fighter& f = g.ref<Fighter>(fighter);
  ActorRecord& a = f.object.actor;
  if (a.areaExempt != 0) return;
  BodyRecord& b = f.object.body;
  GuestAddr work_addr = GlobalRecordAddress(GlobalRecord::kPlayWork);
  const PlayWork& work = g.ref<PlayWork>(work_addr);
  uint8_t flags = a.areaFlags;
  int32_t left = AddW(work.scrollLeft, kBoundsMargin);
  int32_t right = SubW(work.scrollRight, kBoundsMargin);
  // A fighter is held only after it has once been strictly inside, so one entering from off the
  // edge is not pulled in. From then on the edge bits are cleared each frame and show current
  // contact only.
  if (flags & kHeldFirst) {
    flags &= uint8_t(~kEdgeBits);
    Clamp(b, flags, left, right);
  } else if (StrictlyInside(b.position[0], left, right)) {
    flags |= kHeldFirst;
  }
  a.areaFlags = flags;
  if (a.secondRange == 0) return;
  int32_t left2 = AddW(work.edgeLeft, kBoundsMargin);
  int32_t right2 = SubW(work.edgeRight, kBoundsMargin);
  if (!(flags & kHeldSecond)) {
    // The second range latches the same way, but tests the x already clamped by the first. Nothing
    // is published on the frame it latches.
    if (StrictlyInside(b.position[0], left2, right2)) a.areaFlags = flags | kHeldSecond;
    return;
  }
  // The edge bits are not cleared here, so contact with the first range survives unless this clamp
  // records its own.
  Clamp(b, flags, left2, right2);
  a.areaFlags = flags;
  if (publish == 0) return;
  PushScaledEntry(g, work_addr, b.position[0], b.position[1], b.position[2]);
  // The second entry lies 64.0 ahead by facing, kept within the second range: facing 0 at x 200.0
  // with right2 at 240.0, 264.0 is cut to 240.0.
  int32_t ahead = b.facing != 0 ? SubW(b.position[0], kLookAhead) : AddW(b.position[0], kLookAhead);
  if (right2 < ahead) {
    ahead = right2;
  } else if (ahead < left2) {
    ahead = left2;
  }
  PushScaledEntry(g, work_addr, ahead, b.position[1], b.position[2]);
}

}  // namespace qf
