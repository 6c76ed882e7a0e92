/*
 * Builds two kinds of short-lived line effect and runs the jagged one frame by frame. A creator
 * allocates the object, lets its constructor clear it and set up the display member and colour,
 * and only then stores the end points in the body's velocity and acceleration words. For
 * EffectC49, Update turns those points into a list of world positions, and Draw projects that list
 * into the display's screen points, so Update has to run before Draw has anything to show.
 * SpawnEffectsAcrossObject uses the same creator to cover a target with vertical bolts.
 */
#include "world/effects_c/lightning_bolts.h"
#include "quillfang_pch.h"

#include <cstdlib>
#include <cstring>

#include "core/containers/guest_containers.h"
#include "core/drawing/draw_lists.h"
#include "core/graphics/graphics_object.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_object.h"
#include "world/display/effect_display_members.h"
#include "world/display/vector12.h"
#include "world/fighter_services/vector_presets.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

// Both layouts keep the display at the same offset, which lets the two constructors share the
// colour offsets below; the assert breaks the build if they drift apart.
constexpr uint32_t kDisplay = offsetof(EffectC49, display);
static_assert(kEffectC50Display == kDisplay);
constexpr uint32_t kColourMode1 = kDisplay + offsetof(GraphicsObject, colourA);  // +428
constexpr uint32_t kColourOther = kDisplay + offsetof(GraphicsObject, colourB);  // +444
constexpr uint32_t kBoltSize = sizeof(EffectC49);
constexpr uint32_t kLineSize = kEffectC50Size;
// How far outside the play area's edges a target may stand and still be struck (64.0).
constexpr int32_t kStrikeMargin = Fixed16(64);
constexpr uint32_t kAcrossSpread = 6;

// The sum is taken unsigned because signed overflow is undefined in C++; it wraps at 32 bits
// instead.
int32_t Add(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) + uint32_t(b));
}
int32_t Sub(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) - uint32_t(b));
}
// Subtracts in 64 bits and caps the result at INT32_MAX, so two points at opposite ends of the
// range compare as far apart rather than wrapping to a small or negative distance.
int32_t Distance(int32_t a, int32_t b) {
  return int32_t(std::abs(int64_t(a) - int64_t(b)) > INT32_MAX ? INT32_MAX
                                                               : std::abs(int64_t(a) - int64_t(b)));
}

// The start shared by both constructors: the base, the class table, scales 256, two frames.
void StartBolt(Guest g, GuestAddr object, uint32_t size, GuestAddr table) {
  std::memset(g.host(object), 0, size);  // the heap hands out used memory
  EffectObject::Construct(g, object);
  // Written after the base constructor so that this class's table is the one left in the object.
  g.ref<GameObject>(object).base.vtable = table;
}
void FinishStart(Guest g, GuestAddr object) {
  BodyRecord& o = EffectObject::Body(g, object);
  o.scaleX = 256;
  o.scaleY = 256;
  o.actionTimer = EffectC49::kFrames;
}

}  // namespace

GuestAddr EffectC49::Construct(Guest g, GuestAddr object, uint32_t kind, int32_t index) {
  StartBolt(g, object, kBoltSize, kVTable);
  DisplayObject57::Construct(g, object + kDisplay);
  EffectC49& e = g.ref<EffectC49>(object);
  // Three zero pointers are the empty list: Draw's loop from first to last then runs no turns.
  e.path.items.first = 0;
  e.path.items.last = 0;
  e.path.items.end = 0;
  if (DisplayModeIs1(g)) {
    SetVec3FromPalette(g, object, kind, index, object + kColourMode1);
  } else {
    SetVec3Preset(g, object, kind, object + kColourOther);
  }
  FinishStart(g, object);
  return object;
}

GuestAddr ConstructEffectC50(Guest g, GuestAddr object, uint32_t kind, int32_t index) {
  StartBolt(g, object, kLineSize, EffectC50::kVTable);
  DisplayObject58::Construct(g, object + kDisplay);
  if (DisplayModeIs1(g)) {
    SetVec3FromPalette(g, object, kind, index, object + kColourMode1);
  } else {
    // The kind's preset is written and then covered by the neutral colour.
    SetVec3Preset(g, object, kind, object + kColourMode1);
    float one = g.f32(addr::kCoordHigh);
    Set3Floats(g, object + kColourMode1, one, one, one);
  }
  FinishStart(g, object);
  return object;
}

void EffectC49::Destruct(Guest g, GuestAddr object) {
  // The list's storage goes first, then the display, then the base, the reverse of the order in
  // which they were set up.
  VectorFreeStorage(g, AddrOf(object, &EffectC49::path));
  DestroyThreeArrayDisplayMember(g, object + kDisplay);
  GameObject::Destruct(g, object);
}

void DestroyEffectC50(Guest g, GuestAddr object) {
  VectorFreeStorage(g, object + kDisplay + DisplayObject58::kDots);
  GraphicsObject::Destruct(g, object + kDisplay);
  GameObject::Destruct(g, object);
}

void EffectC49::Update(Guest g, GuestAddr object) {
  BodyRecord& o = EffectObject::Body(g, object);
  // The count drops before the test: 2 becomes 1 and the path is traced, then 1 becomes 0 and the
  // object is marked finished without a new path.
  o.actionTimer = int16_t(o.actionTimer - 1);
  if (o.actionTimer <= 0) {
    g.ref<GameObject>(object).finished = 1;
    return;
  }
  GuestAddr path = AddrOf(object, &EffectC49::path);
  ClearArray(g, path);
  const uint8_t spread = g.ref<GameObject>(object).actor.byte242;  // the step spread

  rex::GuestStackFrame frame(g, kVector12ElementSize);
  // Vector12PushBack takes a guest address, so each point is staged in guest stack memory rather
  // than in the host array p.
  GuestAddr point = frame.addr();
  int32_t p[3], d[3], e[3];
  bool up[3];
  for (int i = 0; i < 3; ++i) p[i] = o.velocity[i];  // the start point
  // Shifts the random draw down by kDrift so that the starting drift can point either way on each
  // axis.
  for (int i = 0; i < 3; ++i) d[i] = RandomBelow(g, 2 * kDrift) - kDrift;
  for (int i = 0; i < 3; ++i) up[i] = d[i] > 0;  // the first drift's signs hold for the walk
  // Steps left until the next recorded point. A draw of 5 records on the fifth step; 0 and 1 both
  // record on the very next one.
  int32_t k = RandomBelow(g, spread);
  for (uint32_t step = 0;; ++step) {
    // Tested before the move, so at most kMaxSteps moves are made and the loop is certain to end.
    if (step == kMaxSteps) {
      REX_LOG_ONCE(rex::WorldLog(), warn,
                   "a bolt's walk did not reach its end in {} steps; it keeps the points it has",
                   kMaxSteps);
      break;
    }
    for (int i = 0; i < 3; ++i) e[i] = o.acceleration[i];
    int32_t dist = IntFromMath2(g, IntFromMath2(g, Distance(p[0], e[0]), Distance(p[1], e[1])),
                                Distance(p[2], e[2]));
    // The overshoot is a quarter of the remaining distance, so it shrinks as the walk closes in.
    // With an end at 100.0, a distance of 80.0 and an upward sign, the axis is steered towards
    // 120.0.
    int32_t q = dist / 4;
    for (int i = 0; i < 3; ++i) {
      int32_t r = up[i] ? Add(e[i], q) : Sub(e[i], q);  // a point past the end
      // The point moves with the old drift first; the steering below takes effect on the next
      // step.
      p[i] = Add(p[i], d[i]);
      if (p[i] < r) {
        // The limit is checked before the half-unit change, so a drift of 5.75 can still become
        // 6.25, but it stays within 6.5 of zero in both directions.
        if (d[i] < kDrift) d[i] += kSteer;
      } else if (d[i] > -kDrift) {
        d[i] -= kSteer;
      }
    }
    // All three axes must be inside the box at once. Both this exit and the next come before the
    // push, so neither the arriving point nor one outside the bounds is recorded.
    if (Distance(p[0], e[0]) < kArrived && Distance(p[1], e[1]) < kArrived &&
        Distance(p[2], e[2]) < kArrived)
      break;
    if (p[1] < kTop || p[1] > 0 || p[2] > kFar || p[2] < kNear) break;
    if (--k <= 0) {
      k = RandomBelow(g, spread);
      for (int i = 0; i < 3; ++i) g.set_u32(point + 4u * uint32_t(i), uint32_t(p[i]));
      Vector12PushBack(g, path, point);
    }
  }
}

// Rebuilds the screen points from the path on each call. The body's position serves as scratch
// space for the projection, so its earlier value is lost whenever the path holds a point.
void EffectC49::Draw(Guest g, GuestAddr object) {
  GuestAddr display = object + kDisplay;
  GuestAddr points = object + kPoints;
  ClearArray(g, points);
  rex::GuestStackFrame frame(g, sizeof(Vec2));
  GuestAddr v = frame.addr();
  SetVec2Default(g, v);
  BodyRecord& o = EffectObject::Body(g, object);
  const ElementArray& path = g.ref<EffectC49>(object).path;
  for (GuestAddr at = path.items.first; at < path.items.last; at += kVector12ElementSize) {
    // Each point projected as the object's own position; the last one stays there.
    for (int i = 0; i < 3; ++i) o.position[i] = g.s32(at + 4u * uint32_t(i));
    ComputeObjectViewPosition(g, object, v, 0, 0);
    Vec2ArrayPushBack(g, points, v);
  }
  // Runs after the loop, so it works from the last path point left in the position.
  ComputeObjectViewPositionB(g, object, AddrOf(display, &DisplayObject::scale));
  g.ref<GraphicsObject>(display).sortKey = Sub(o.velocity[2], o.drawLayer);
  // The vertices are built from the points and scale set above, so this must follow them and
  // precede the registration.
  rex::CallVirtual<void>(g, display, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, display);
}

GuestAddr CreateEffectC49(Guest g, int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1,
                          int32_t z1, uint32_t spread, uint32_t kind, int32_t index) {
  GuestAddr e = crt::OperatorNew(g, kBoltSize);
  if (!e) return 0;
  // The constructor zeroes the whole object, so the points and the spread can only be stored after
  // it.
  EffectC49::Construct(g, e, kind, index);
  BodyRecord& o = EffectObject::Body(g, e);
  o.velocity[0] = x0;
  o.velocity[1] = y0;
  o.velocity[2] = z0;
  o.acceleration[0] = x1;
  o.acceleration[1] = y1;
  o.acceleration[2] = z1;
  // Only the low eight bits survive: a spread of 256 would be stored as 0.
  g.ref<GameObject>(e).actor.byte242 = uint8_t(spread);
  return e;
}

GuestAddr CreateEffectC50(Guest g, int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1,
                          int32_t z1, uint32_t kind, int32_t index) {
  GuestAddr e = crt::OperatorNew(g, kLineSize);
  if (!e) return 0;
  ConstructEffectC50(g, e, kind, index);
  BodyRecord& o = EffectObject::Body(g, e);
  o.velocity[0] = x0;
  o.velocity[1] = y0 > 0 ? 0 : y0;
  o.velocity[2] = z0;
  o.acceleration[0] = x1;
  o.acceleration[1] = y1 > 0 ? 0 : y1;
  o.acceleration[2] = z1;
  return e;
}

GuestAddr SpawnEffectsAcrossObject(Guest g, GuestAddr target, uint32_t kind, int32_t count) {
  if (!target) return 0;
  const GameObject& t = g.ref<GameObject>(target);
  GuestAddr record = t.actor.descriptor;
  if (!record) return 0;
  const PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
  int32_t x = t.body.position[0];
  if (x < Sub(w.edgeLeft, kStrikeMargin) || x > Add(w.edgeRight, kStrikeMargin)) return 0;
  const FighterKindRecord& k = g.ref<FighterKindRecord>(record);
  // Y grows downwards, so the top is the position minus the height.
  int32_t top = Sub(t.body.position[1], k.height);
  int32_t ground = EffectBody::Of(t.body).floorHeight().get();
  int32_t z = t.body.position[2];
  GuestAddr last = 0;
  // Counts down through zero: a count of 2 makes bolts with indices 3, 2 and 1, and a negative
  // count makes none.
  for (int32_t i = count; i >= 0; --i) {
    int32_t width = k.width;
    // Starts at the left edge and adds a random part of the width. For x 100.0 and width 40.0, a
    // draw of 10.0 gives 90.0.
    int32_t at = Add(Sub(x, width / 2), RandomBelow(g, width));
    last = CreateEffectC49(g, at, top, z, at, ground, z, kAcrossSpread, kind, i + 1);
  }
  return last;
}

}  // namespace qf
