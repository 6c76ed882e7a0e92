// The attack objects' shared sprite update and frame boxes of 200 attacks whose class hooks do
// nothing, each frame naming three box slots with two entries in each of lists 1 to 3, against the
// update's two calls through the attacks' tables and the copy of each of the 18 records into its
// list: what the update and the box walk cost on top of the calls and copies they cannot avoid.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_guest.h"
#include "bench/ratios.h"
#include "core/drawing/draw_lists.h"
#include "core/handles/handle.h"
#include "core/random/random_generator.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "platform/crt/crt.h"
#include "rex/ppc/guest_ptr.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_draws.h"
#include "world/attacks/attack_methods.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/shot_steps.h"
#include "world/collision/box_records.h"
#include "world/display/display_object.h"
#include "world/display/trail_displays.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/element_arrays.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighters/fighter_animation.h"

namespace {

using qf::bench::kStandInAddress;

constexpr uint32_t kAttacks = 200;
constexpr uint32_t kBoxSlots = 3;
constexpr uint32_t kEntries = 2;         // per list of a slot
constexpr uint32_t kLists = 3;           // lists 1 .. 3
constexpr uint32_t kCallsPerUpdate = 2;  // class logic, after-callback hook

__attribute__((noinline)) void AnswerZero(rex::PPCContext& ctx, uint8_t*) {
  benchmark::DoNotOptimize(ctx.r3.u64);
  ctx.r3.u64 = 0;
}

// A zeroed block of the guest heap.
uint32_t ZeroedBlock(qf::bench::BenchGuest& w, uint32_t bytes) {
  uint32_t a = w.rt.heap().Alloc(bytes);
  for (uint32_t i = 0; i < bytes; ++i) w.g.set_u8(a + i, 0);
  return a;
}

// Both random generators with their image table, as the start-up's seeding leaves them: a draw is
// one call of RandomGeneratorNext, not the resolver's answer for an empty table.
void PlantRandomGenerators(qf::bench::BenchGuest& w) {
  uint32_t table = w.rt.heap().Alloc(4);
  w.g.set_u32(table, qf::RandomGeneratorNextAddress);
  for (uint32_t gen : {qf::kPrimaryRandomGenerator, qf::kSecondaryRandomGenerator}) {
    w.g.ref<qf::RandomGenerator>(gen).vtable = table;
  }
}

// What the beam benches share: the stand-ins (a class table of 32 slots answering at once, the
// spark spawner), the random generators and a stack of `stack_bytes`; answers the table.
uint32_t BeamWorld(qf::bench::BenchGuest& w, uint32_t stack_bytes) {
  qf::crt::ResetCrtState();
  w.rt.RegisterFunction(kStandInAddress, &AnswerZero);
  w.rt.RegisterFunction(qf::SpawnEffectB05FromEmitterAddress, &AnswerZero);
  PlantRandomGenerators(w);
  uint32_t table = w.rt.heap().Alloc(4 * 32);
  for (uint32_t slot = 0; slot < 32; ++slot) w.g.set_u32(table + 4 * slot, kStandInAddress);
  uint32_t stack = w.rt.heap().Alloc(stack_bytes);
  w.ctx.r1.u64 = stack + stack_bytes - 256;
  return table;
}

struct Attacks : qf::bench::BenchGuest {
  static constexpr uint32_t kStackBytes = 64 * 1024;
  std::vector<uint32_t> attacks;
  uint32_t data = 0;
  uint32_t record = 0;  // a record the floor copies into each list
  uint32_t stack = 0;

  uint32_t Zeroed(uint32_t bytes) { return ZeroedBlock(*this, bytes); }

  Attacks() {
    qf::crt::ResetCrtState();
    rt.RegisterFunction(kStandInAddress, &AnswerZero);
    uint32_t table = rt.heap().Alloc(4 * 32);
    for (uint32_t slot = 0; slot < 32; ++slot) g.set_u32(table + 4 * slot, kStandInAddress);

    // One frame whose three slots name box id 1 (shape entries 3, 4, 5), each shape two entries
    // in lists 1 .. 3 and an attribute block that lets list 1 register.
    uint32_t frames = Zeroed(sizeof(qf::FighterFrameRecord));
    uint32_t animations = Zeroed(sizeof(qf::AnimationEntry));
    g.ref<qf::AnimationEntry>(animations).frames = frames;
    uint32_t shapes = Zeroed(4 * 6);
    uint32_t block = Zeroed(sizeof(qf::HitAttributes));
    for (uint32_t i = 0; i < sizeof(qf::HitAttributes); ++i) g.set_u8(block + i, 1);
    uint32_t entries = Zeroed(sizeof(qf::FrameBox) * kEntries);
    for (uint32_t k = 0; k < kEntries; ++k) {
      auto& e = g.ref<qf::FrameBox>(entries + sizeof(qf::FrameBox) * k);
      e.kindByte = 3;
      e.size[0] = e.size[1] = e.size[2] = 8;
      e.offset[0] = int16_t(k);
    }
    for (uint32_t i = 0; i < kBoxSlots; ++i) {
      uint32_t shape = Zeroed(sizeof(qf::BoxShapeSet));
      auto& s = g.ref<qf::BoxShapeSet>(shape);
      s.attributes = block;
      for (uint32_t l = 0; l < kLists; ++l) s.lists[l] = {entries, kEntries};
      g.set_u32(shapes + 4 * (3 + i), shape);
      g.ref<qf::FighterFrameRecord>(frames).shapeSets[i] = 1;
      g.ref<qf::FighterFrameRecord>(frames).slotOffsets[i][0] = int16_t(8 * i);
    }
    data = Zeroed(sizeof(qf::FrameBoxTable));
    g.ref<qf::FrameBoxTable>(data) = {animations, shapes};
    record = Zeroed(sizeof(qf::HitBoxRecord));
    stack = rt.heap().Alloc(kStackBytes);
    ctx.r1.u64 = stack + kStackBytes - 256;

    for (uint32_t i = 0; i < kAttacks; ++i) {
      uint32_t a = Zeroed(sizeof(qf::SpriteAttackObject));
      auto& v = g.ref<qf::SpriteAttackObject>(a);
      v.attack.object.base.vtable = table;
      auto& b = v.attack.object.body;
      b.scale = b.scaleX = b.scaleY = b.scaleFactorX = b.scaleFactorY = 256;
      b.position[0] = int32_t(i) << 16;
      b.position[2] = 16 << 16;
      v.attack.object.small.boxLists = 0x70;                      // lists 1 .. 3
      v.attack.callback.table = qf::addr::kDefaultCallbackTable;  // count 0: no tick
      v.sprite.base.finished = 1;  // a held sprite: its step returns at once
      attacks.push_back(a);
    }
  }
};

// Each timed frame is a function of its own, so that an instruction count (callgrind's
// --toggle-collect) takes the frame alone.
[[gnu::noinline]] void UpdateFrame(Attacks& w) {
  qf::ClearAllBoxLists(w.g);
  for (uint32_t a : w.attacks) {
    qf::UpdateSpriteAttackObject(w.g, a);
    qf::AttackObject::RegisterFrameBoxes(w.g, a, w.data, 0, 0, -1, -1);
  }
}

void BM_AttackUpdateAndBoxes200(benchmark::State& state) {
  Attacks w;
  for (auto _ : state) UpdateFrame(w);
  state.SetItemsProcessed(state.iterations() * kAttacks);
}
BENCHMARK(BM_AttackUpdateAndBoxes200)->Unit(benchmark::kMicrosecond);

// The floor: per attack the update's two calls through its table and a copy of each of its 18
// records into its list.
[[gnu::noinline]] void UpdateFloorFrame(Attacks& w) {
  qf::ClearAllBoxLists(w.g);
  for (uint32_t a : w.attacks) {
    for (uint32_t k = 0; k < kCallsPerUpdate; ++k) rex::CallVirtual<uint32_t>(w.g, a, 16 + 2 * k);
    for (uint32_t n = 0; n < kBoxSlots * kEntries; ++n) {
      for (size_t list = 1; list <= kLists; ++list) qf::AppendToBoxList(w.g, list, w.record);
    }
  }
}

void BM_AttackUpdateAndBoxesFloor200(benchmark::State& state) {
  Attacks w;
  for (auto _ : state) UpdateFloorFrame(w);
  state.SetItemsProcessed(state.iterations() * kAttacks);
}
BENCHMARK(BM_AttackUpdateAndBoxesFloor200)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("Attack sprite update and frame boxes, 200 attacks / their calls and record copies",
               "BM_AttackUpdateAndBoxes200", "BM_AttackUpdateAndBoxesFloor200");

// The two-member draw of 500 sprite attack objects with a display member at +948, whose members'
// tables answer at once, against what it cannot avoid: per attack the sprite's slot 6 and the
// display's slot 9 through their tables and one RegisterDrawable. Both empty the lists with one
// DrawDispatch a frame.
constexpr uint32_t kDrawnAttacks = 500;
constexpr uint32_t kDrawnSize = 1172;  // the SpriteAttackObject classes with a display member

struct DrawnAttacks : qf::bench::BenchGuest {
  static constexpr uint32_t kStackBytes = 64 * 1024;
  std::vector<uint32_t> attacks;

  DrawnAttacks() {
    qf::crt::ResetCrtState();
    rt.RegisterFunction(kStandInAddress, &AnswerZero);
    uint32_t table = rt.heap().Alloc(4 * 16);
    for (uint32_t slot = 0; slot < 16; ++slot) g.set_u32(table + 4 * slot, kStandInAddress);
    uint32_t stack = rt.heap().Alloc(kStackBytes);
    ctx.r1.u64 = stack + kStackBytes - 256;
    // A view that projects to ordinary numbers.
    auto& scale = g.ref<qf::ScaleRecord>(qf::GlobalRecordAddress(qf::GlobalRecord::kScaleRecord));
    scale.halfWidth = 512 << 16;
    scale.ratio = 300.0f;
    for (uint32_t i = 0; i < kDrawnAttacks; ++i) {
      uint32_t a = rt.heap().Alloc(kDrawnSize);
      for (uint32_t k = 0; k < kDrawnSize; ++k) g.set_u8(a + k, 0);
      auto& b = g.ref<qf::GameObject>(a).body;
      b.scale = b.scaleX = b.scaleY = b.scaleFactorX = b.scaleFactorY = 256;
      b.position[0] = int32_t(i) << 16;
      b.position[2] = 16 << 16;
      b.facing = uint8_t(i & 1);
      g.set_u32(rex::AddrOf(a, &qf::SpriteAttackObject::sprite), table);
      g.set_u32(a + qf::AttackObject36::kDisplayMember, table);
      attacks.push_back(a);
    }
    qf::InitDrawLayerLists(g);
    qf::InitDrawPassLists(g);
  }
};

void BM_AttackDraw500(benchmark::State& state) {
  DrawnAttacks w;
  for (auto _ : state) {
    for (uint32_t a : w.attacks) qf::DrawAttackSpriteAndDisplay948(w.g, a);
    qf::DrawDispatch(w.g);
  }
  state.SetItemsProcessed(state.iterations() * kDrawnAttacks);
}
BENCHMARK(BM_AttackDraw500)->Unit(benchmark::kMicrosecond);

void BM_AttackDrawFloor500(benchmark::State& state) {
  DrawnAttacks w;
  for (auto _ : state) {
    for (uint32_t a : w.attacks) {
      uint32_t sprite = rex::AddrOf(a, &qf::SpriteAttackObject::sprite);
      uint32_t display = a + qf::AttackObject36::kDisplayMember;
      rex::CallVirtual<void>(w.g, display, qf::GraphicsObject::kSlotUpdateVertices);
      rex::CallVirtual<void>(w.g, sprite, qf::kAttackSpritePrepareSlot);
      qf::RegisterDrawable(w.g, display);
    }
    qf::DrawDispatch(w.g);
  }
  state.SetItemsProcessed(state.iterations() * kDrawnAttacks);
}
BENCHMARK(BM_AttackDrawFloor500)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("Attack two-member draw, 500 attacks / their members' prepares and registrations",
               "BM_AttackDraw500", "BM_AttackDrawFloor500");

}  // namespace

// One frame of AttackObject07's beam held by its owner: 48 points, each one box in lists 1 and 2,
// 24 sparks (their spawner answering at once), against the 96 direct box registrations of the same
// triples. Both empty the box lists each frame.
struct BeamFrame : qf::bench::BenchGuest {
  static constexpr uint32_t kStackBytes = 64 * 1024;
  uint32_t beam = 0;

  BeamFrame() {
    uint32_t table = BeamWorld(*this, kStackBytes);
    uint32_t owner = rt.heap().Alloc(sizeof(qf::GameObject));
    for (uint32_t k = 0; k < sizeof(qf::GameObject); ++k) g.set_u8(owner + k, 0);
    g.ref<qf::GameObject>(owner).base.vtable = table;
    beam = rt.heap().Alloc(sizeof(qf::AttackObject09));
    for (uint32_t k = 0; k < sizeof(qf::AttackObject09); ++k) g.set_u8(beam + k, 0);
    auto& b = g.ref<qf::AttackObject09>(beam);
    b.attack.object.base.vtable = table;
    qf::HandleInit(g, rex::AddrOf(beam, &qf::AttackObject::owner));
    qf::HandleRelease(g, rex::AddrOf(beam, &qf::AttackObject::owner), owner);
    auto& body = qf::AttackBody::Of(b.attack.object.body);
    body.scale = body.scaleFactorX = body.scaleFactorY = 256;
    body.groundLine() = 0x7FFFFFFF;  // the ground out of reach: all 48 points
    b.cueUsed = 1;
    b.boxSize = {8, 8, 8};
    b.attributes.power = 5;
  }
  void Reset() {
    auto& b = g.ref<qf::AttackObject09>(beam);
    b.attack.object.body.actionTimer = 100;  // life above 8: sparks on every other point
    b.steps.count = 20;
  }
};

void BM_BeamFrame(benchmark::State& state) {
  BeamFrame w;
  for (auto _ : state) {
    w.Reset();
    qf::ClearAllBoxLists(w.g);
    qf::AttackObject07::Update(w.g, w.beam);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BeamFrame)->Unit(benchmark::kMicrosecond);

// The 48 box pairs of a beam of the box classes' layout (AttackObject07's, 09's and 11's triples
// lie where the box classes keep theirs).
static void RegisterBeamBoxes(rex::Guest g, uint32_t beam) {
  static_assert(offsetof(qf::AttackObject09, boxOffset) ==
                offsetof(qf::BoxAttackObject, boxOffset));
  uint32_t offsets = rex::AddrOf(beam, &qf::BoxAttackObject::boxOffset);
  uint32_t sizes = rex::AddrOf(beam, &qf::BoxAttackObject::boxSize);
  uint32_t attributes = rex::AddrOf(beam, &qf::BoxAttackObject::attributes);
  for (uint32_t i = 0; i < 48; ++i) {
    qf::RegisterBoxList1Record(g, beam, offsets, sizes, attributes);
    qf::RegisterBoxList2Record(g, beam, offsets, sizes, attributes);
  }
}

void BM_BeamFrameFloor(benchmark::State& state) {
  BeamFrame w;
  for (auto _ : state) {
    w.Reset();
    qf::ClearAllBoxLists(w.g);
    RegisterBeamBoxes(w.g, w.beam);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BeamFrameFloor)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("Beam frame of AttackObject07, 48 points / their 96 box registrations",
               "BM_BeamFrame", "BM_BeamFrameFloor");

// One frame of 200 AttackObject05 shots in flight: the sprite update with the shot's step (life,
// motion, end tests, scales, the re-arm test and the frame's 18 boxes) and the two-member draw,
// against per shot one call through its table, the frame's boxes and one RegisterDrawable. Both
// empty the box and draw lists each frame.
namespace {

constexpr uint32_t kShots = 200;
constexpr uint32_t kStepAddress = kStandInAddress + 0x10;

struct ShotFrame : Attacks {
  std::vector<uint32_t> shots;
  uint32_t shot_data = 0;  // the frame of `data` as the shots' graphic
  ShotFrame() {
    const qf::ShotLayout& l = qf::kAttackObject05Layout;
    const auto& boxes = g.ref<qf::FrameBoxTable>(data);
    uint32_t animations = Zeroed(sizeof(qf::AnimationEntry) * uint32_t(l.animation + 1));
    g.ref<qf::AnimationEntry>(animations + sizeof(qf::AnimationEntry) * uint32_t(l.animation))
        .frames = g.ref<qf::AnimationEntry>(boxes.animations).frames;
    shot_data = Zeroed(sizeof(qf::FrameBoxTable));
    g.ref<qf::FrameBoxTable>(shot_data) = {animations, boxes.shapeSets};
    rt.RegisterFunction(kStepAddress, &rex::GuestEntry<&qf::AttackObject05Step>);
    uint32_t table = rt.heap().Alloc(4 * 32);
    for (uint32_t slot = 0; slot < 32; ++slot) g.set_u32(table + 4 * slot, kStandInAddress);
    g.set_u32(table + 4 * qf::AttackObject::kSlotClassLogic, kStepAddress);
    auto& scale = g.ref<qf::ScaleRecord>(qf::GlobalRecordAddress(qf::GlobalRecord::kScaleRecord));
    scale.halfWidth = 512 << 16;
    scale.ratio = 300.0f;
    for (uint32_t i = 0; i < kShots; ++i) {
      uint32_t a = Zeroed(1172);
      auto& v = g.ref<qf::SpriteAttackObject>(a);
      v.attack.object.base.vtable = table;
      auto& b = qf::AttackBody::Of(v.attack.object.body);
      b.scale = b.scaleX = b.scaleY = b.scaleFactorX = b.scaleFactorY = 256;
      b.position[0] = int32_t(i) << 16;
      b.position[2] = 16 << 16;
      b.velocity[0] = 1 << 16;
      b.groundLine() = 0x7FFFFFFF;  // the floor out of reach
      v.attack.object.small.boxLists = 0x70;
      v.attack.callback.table = qf::addr::kDefaultCallbackTable;
      v.sprite.base.finished = 1;
      g.set_u32(rex::AddrOf(a, &qf::SpriteAttackObject::sprite), table);
      g.set_u32(a + l.display, table);
      g.set_u32(a + l.frameData, shot_data);
      shots.push_back(a);
    }
    qf::InitDrawLayerLists(g);
    qf::InitDrawPassLists(g);
  }
  // Life enough for the frame, the shots back at their start.
  void Reset() {
    for (uint32_t i = 0; i < kShots; ++i) {
      auto& b = qf::AttackObject::Body(g, shots[i]);
      b.life() = 1000;
      b.position[0] = int32_t(i) << 16;
    }
  }
};

void BM_ShotFrame200(benchmark::State& state) {
  ShotFrame w;
  for (auto _ : state) {
    w.Reset();
    qf::ClearAllBoxLists(w.g);
    for (uint32_t a : w.shots) {
      qf::UpdateSpriteAttackObject(w.g, a);
      qf::DrawAttackSpriteAndDisplay948(w.g, a);
    }
    qf::DrawDispatch(w.g);
  }
  state.SetItemsProcessed(state.iterations() * kShots);
}
BENCHMARK(BM_ShotFrame200)->Unit(benchmark::kMicrosecond);

void BM_ShotFrameFloor200(benchmark::State& state) {
  ShotFrame w;
  const qf::ShotLayout& l = qf::kAttackObject05Layout;
  for (auto _ : state) {
    w.Reset();
    qf::ClearAllBoxLists(w.g);
    for (uint32_t a : w.shots) {
      rex::CallVirtual<uint32_t>(w.g, a, 18);
      qf::AttackObject::RegisterFrameBoxes(w.g, a, w.data, 0, 0, -1, -1);
      qf::RegisterDrawable(w.g, a + l.display);
    }
    qf::DrawDispatch(w.g);
  }
  state.SetItemsProcessed(state.iterations() * kShots);
}
BENCHMARK(BM_ShotFrameFloor200)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO(
    "AttackObject05 frame, 200 shots (update, step, draw) / their calls, boxes and registrations",
    "BM_ShotFrame200", "BM_ShotFrameFloor200");

}  // namespace

// One frame of the segmented beam (AttackObject11: 48 segments to a ground out of reach, a box in
// lists 1 and 2 at each, 24 sparks through a spawner that answers at once) and one draw of a
// ground strip of 72 rows (the ground patches' draw outside display mode 1, every row a screen unit
// lower than the last), against what they cannot avoid: the 96 box registrations of the beam's
// triples, the strip's 144 view projections (both ends of each row) and its one registration.
// Both empty the box lists and the draw lists each frame.
namespace {

struct StayingFrame : qf::bench::BenchGuest {
  static constexpr uint32_t kStackBytes = 64 * 1024;
  static constexpr uint32_t kRows = 72;
  uint32_t beam = 0, strip = 0, out = 0;

  uint32_t Zeroed(uint32_t bytes) { return ZeroedBlock(*this, bytes); }

  StayingFrame() {
    uint32_t table = BeamWorld(*this, kStackBytes);
    out = Zeroed(16);
    // A view that projects to ordinary numbers, the rows a unit of depth apart well apart on the
    // screen.
    g.set_f32(qf::addr::kScreenCentreX, 320.0f);
    g.set_f32(qf::addr::kScreenCentreY, 240.0f);
    g.set_f32(qf::addr::kFloat82000E7C, 1.0f);
    g.set_f32(qf::kDepthScale, 0.001f);
    g.set_f32(qf::kSpanSlope, 0.25f);
    g.set_f32(qf::kSpanFullFactor, 0.5f);
    auto& scale = g.ref<qf::ScaleRecord>(qf::GlobalRecordAddress(qf::GlobalRecord::kScaleRecord));
    scale.halfWidth = 64 << 16;
    scale.ratio = 300.0f;

    uint32_t owner = Zeroed(sizeof(qf::GameObject));
    g.ref<qf::GameObject>(owner).base.vtable = table;  // slot 7: action 0, no reaction
    beam = Zeroed(sizeof(qf::AttackObject11));
    auto& b = g.ref<qf::AttackObject11>(beam);
    b.box.attack.object.base.vtable = table;
    qf::HandleInit(g, rex::AddrOf(beam, &qf::AttackObject::owner));
    qf::HandleRelease(g, rex::AddrOf(beam, &qf::AttackObject::owner), owner);
    auto& body = qf::AttackBody::Of(b.box.attack.object.body);
    body.scale = body.scaleFactorX = body.scaleFactorY = 256;
    body.groundLine() = 0x7FFFFFFF;  // the ground out of reach: all 48 segments
    b.box.boxSize = {8, 8, 8};
    b.box.attributes.power = 5;

    strip = Zeroed(sizeof(qf::AttackObject39));
    auto& p = g.ref<qf::AttackObject39>(strip);
    p.attack.object.base.vtable = table;
    g.set_u32(rex::AddrOf(strip, &qf::AttackObject39::display), table);
    g.set_u32(rex::AddrOf(strip, &qf::AttackObject39::sprite), table);
    auto& sb = p.attack.object.body;
    sb.scale = sb.scaleX = sb.scaleY = 256;
    sb.position[1] = 200 << 16;
    sb.position[2] = 40 << 16;
    qf::InitDrawLayerLists(g);
    qf::InitDrawPassLists(g);
  }
  void Reset() {
    auto& b = g.ref<qf::AttackObject11>(beam);
    b.box.attack.object.body.actionTimer = 100;  // life above 8: sparks on every other segment
    b.steps.count = 21;                          // odd: no hum, the hits re-armed
  }
  // The rows the last draw laid.
  uint32_t Rows() {
    const auto& a = g.ref<qf::ElementArray>(rex::AddrOf(strip, &qf::AttackObject39::display) +
                                            qf::DisplayObject59::kSamples);
    return (a.items.last - a.items.first) / uint32_t(sizeof(qf::StripRow));
  }
};

void BM_BeamAndStripFrame(benchmark::State& state) {
  StayingFrame w;
  for (auto _ : state) {
    w.Reset();
    qf::ClearAllBoxLists(w.g);
    qf::AttackObject11::Step(w.g, w.beam);
    qf::AttackObject39::Draw(w.g, w.strip);
    qf::DrawDispatch(w.g);
  }
  state.counters["boxes"] = double(qf::BoxListCount(w.g, 1) + qf::BoxListCount(w.g, 2));
  state.counters["rows"] = double(w.Rows());
  if (w.Rows() != StayingFrame::kRows) state.SkipWithError("the strip did not lay all 72 rows");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BeamAndStripFrame)->Unit(benchmark::kMicrosecond);

void BM_BeamAndStripFrameFloor(benchmark::State& state) {
  StayingFrame w;
  uint32_t display = rex::AddrOf(w.strip, &qf::AttackObject39::display);
  for (auto _ : state) {
    w.Reset();
    qf::ClearAllBoxLists(w.g);
    RegisterBeamBoxes(w.g, w.beam);
    for (uint32_t i = 0; i < 2 * StayingFrame::kRows; ++i) {
      qf::ComputeObjectViewPosition(w.g, w.strip, w.out, 0, 0);
    }
    qf::RegisterDrawable(w.g, display);
    qf::DrawDispatch(w.g);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BeamAndStripFrameFloor)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("Segmented beam frame and 72-row ground strip / 96 boxes, 144 projections",
               "BM_BeamAndStripFrame", "BM_BeamAndStripFrameFloor");

}  // namespace
