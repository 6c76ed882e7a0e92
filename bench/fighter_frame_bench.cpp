// The fighter's base update and two view projections for 32 fighters whose hooks do nothing and
// whose animation enters a frame with motion at every update, against as many calls through the
// fighters' virtual tables as those updates make (thirteen per fighter at one step per update: four
// hooks, six per step, the sprite step, the last hook and the frame boxes' animation number): what
// the update's own work costs on top of the calls it cannot avoid. Then the frame's boxes, colour
// step and sprite draw of 32 fighters, three box slots of four elements in each of the four lists,
// against their four virtual calls and the copy of each of their 48 records into its list.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_guest.h"
#include "bench/ratios.h"
#include "core/sprites/sprite_object.h"
#include "platform/crt/crt.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighters/fighter.h"
#include "world/collision/box_records.h"
#include "world/fighters/fighter_animation.h"

namespace {

using qf::bench::kStandInAddress;

constexpr uint32_t kFighters = 32;
constexpr uint32_t kCallsPerUpdate = 13;
constexpr uint32_t kBoxSlots = 3;
constexpr uint32_t kElements = 4;  // per list of a slot

// Every hook answers 1: a new frame is entered at every step.
__attribute__((noinline)) void AnswerOne(rex::PPCContext& ctx, uint8_t*) {
  benchmark::DoNotOptimize(ctx.r3.u64);
  ctx.r3.u64 = 1;
}

struct Fighters : qf::bench::BenchGuest {
  static constexpr uint32_t kStackBytes = 64 * 1024;
  std::vector<uint32_t> fighters;
  uint32_t out = 0;
  uint32_t record = 0;  // a record the floor copies into each list
  uint32_t stack = 0;

  Fighters() {
    qf::crt::ResetCrtState();
    rt.RegisterFunction(kStandInAddress, &AnswerOne);
    rt.RegisterFunction(qf::SpriteObjectStepAnimationAddress, &AnswerOne);
    uint32_t table = rt.heap().Alloc(4 * 256);
    for (uint32_t slot = 0; slot < 256; ++slot) g.set_u32(table + 4 * slot, kStandInAddress);
    uint32_t frames = rt.heap().Alloc(sizeof(qf::FighterFrameRecord));
    for (uint32_t i = 0; i < sizeof(qf::FighterFrameRecord); ++i) g.set_u8(frames + i, 0);
    g.ref<qf::FighterFrameRecord>(frames).forwardStep = 1;
    uint32_t array = rt.heap().Alloc(2 * sizeof(qf::AnimationEntry));
    for (uint32_t i = 0; i < 2; ++i) {
      g.ref<qf::AnimationEntry>(array + 8 * i).frames = frames;
      g.ref<qf::AnimationEntry>(array + 8 * i).word4 = 0;
    }
    // Shape sets 1 .. 3 (entries 3 + i) hold four elements a list with a hit attribute block;
    // the update's frame names them from its three slots.
    uint32_t sets = rt.heap().Alloc(4 * 6);
    for (uint32_t i = 0; i < 6; ++i) g.set_u32(sets + 4 * i, 0);
    uint32_t block = rt.heap().Alloc(sizeof(qf::HitAttributes));
    for (uint32_t i = 0; i < sizeof(qf::HitAttributes); ++i) g.set_u8(block + i, 1);
    uint32_t elements = rt.heap().Alloc(sizeof(qf::FrameBox) * kElements);
    for (uint32_t k = 0; k < kElements; ++k) {
      auto& e = g.ref<qf::FrameBox>(elements + sizeof(qf::FrameBox) * k);
      e.kindByte = 3;
      e.size[0] = e.size[1] = e.size[2] = 8;
      e.offset[0] = int16_t(k), e.offset[1] = 0, e.offset[2] = 0;
    }
    for (uint32_t i = 0; i < kBoxSlots; ++i) {
      uint32_t set = rt.heap().Alloc(sizeof(qf::BoxShapeSet));
      auto& v = g.ref<qf::BoxShapeSet>(set);
      v.attributes = block;
      v.word4 = 0;
      for (auto& l : v.lists) l = {elements, kElements};
      g.set_u32(sets + 4 * (3 + i), set);
      g.ref<qf::FighterFrameRecord>(frames).shapeSets[i] = 1;
    }
    uint32_t holder = rt.heap().Alloc(sizeof(qf::FrameBoxTable));
    g.ref<qf::FrameBoxTable>(holder) = {array, sets};
    record = rt.heap().Alloc(sizeof(qf::HitBoxRecord));
    for (uint32_t i = 0; i < sizeof(qf::HitBoxRecord); ++i) g.set_u8(record + i, 0);
    stack = rt.heap().Alloc(kStackBytes);
    ctx.r1.u64 = stack + kStackBytes - 256;
    for (uint32_t i = 0; i < kFighters; ++i) {
      uint32_t f = rt.heap().Alloc(sizeof(qf::Fighter));
      for (uint32_t b = 0; b < sizeof(qf::Fighter); ++b) g.set_u8(f + b, 0);
      g.set_u32(f, table);
      auto& v = g.ref<qf::Fighter>(f);
      v.animations = holder;
      v.object.body.scale = 256;
      v.object.body.scaleFactorX = 256;
      v.object.body.scaleFactorY = 256;
      v.object.body.position[2] = 16 << 16;
      v.object.body.scaleX = 256;
      v.object.body.scaleY = 256;
      v.object.small.boxLists = 0;  // the boxes' own benchmark enables the four lists
      v.sprite.base.vtable = table;
      v.tintFade.table = 0;
      fighters.push_back(f);
    }
    out = rt.heap().Alloc(16);
  }
};

void BM_FighterFrameAndProjections32(benchmark::State& state) {
  Fighters w;
  for (auto _ : state) {
    qf::ClearAllBoxLists(w.g);
    for (uint32_t f : w.fighters) {
      qf::Fighter::FrameUpdate(w.g, f);
      qf::ComputeObjectViewPosition(w.g, f, w.out, 0, 0);
      qf::ComputeObjectViewPositionB(w.g, f, w.out + 8);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_FighterFrameAndProjections32)->Unit(benchmark::kMicrosecond);

// The floor: the updates' calls alone, through the fighters' tables and the indirect-call table.
void BM_FighterFrameCalls416(benchmark::State& state) {
  Fighters w;
  for (auto _ : state) {
    for (uint32_t f : w.fighters) {
      for (uint32_t k = 0; k < kCallsPerUpdate; ++k) rex::CallVirtual<uint32_t>(w.g, f, 7 + k);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_FighterFrameCalls416)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("Fighter frame update and two projections, 32 fighters / their 416 virtual calls",
               "BM_FighterFrameAndProjections32", "BM_FighterFrameCalls416");

void BM_FighterBoxesFadeDraw32(benchmark::State& state) {
  Fighters w;
  for (uint32_t f : w.fighters) w.g.ref<qf::Fighter>(f).object.small.boxLists = 0x78;
  for (auto _ : state) {
    qf::ClearAllBoxLists(w.g);
    for (uint32_t f : w.fighters) {
      qf::Fighter::RegisterFrameBoxes(w.g, f);
      qf::Fighter::StepColourFade(w.g, f);
      qf::Fighter::PrepareSpriteDraw(w.g, f);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_FighterBoxesFadeDraw32)->Unit(benchmark::kMicrosecond);

// The floor: per fighter the animation number, the sprite's slot 6 and the draw lists' two pass
// questions through the tables, and a copy of each of the 48 records into its list.
void BM_FighterBoxesFadeDrawFloor32(benchmark::State& state) {
  Fighters w;
  for (auto _ : state) {
    qf::ClearAllBoxLists(w.g);
    for (uint32_t f : w.fighters) {
      for (uint32_t k = 0; k < 4; ++k) rex::CallVirtual<uint32_t>(w.g, f, 244 + k);
      for (uint32_t n = 0; n < kBoxSlots * kElements; ++n) {
        for (size_t list = 1; list <= 4; ++list) qf::AppendToBoxList(w.g, list, w.record);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kFighters);
}
BENCHMARK(BM_FighterBoxesFadeDrawFloor32)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("Fighter boxes, colour step and draw, 32 fighters / their calls and record copies",
               "BM_FighterBoxesFadeDraw32", "BM_FighterBoxesFadeDrawFloor32");

}  // namespace
