// A frame of 300 sprite effects with display members through the registry's passes, as the stage
// runs them: each effect's update is SpriteEffectObject::UpdateFrameSynced with a display-driven
// step (AnimateOnceStepA: the display's table animator, then the done test) and the frame sync,
// its draw DrawSpriteDisplayEffect in display mode 0. Against the floor: for each effect its
// eighteen slot calls (the registry's three; slots 16 and 18 of the update, 17 and the display's
// 13 in the sync; the draw's seven fetches of slot 17, slots 19 and 20, the display's slot 9 and
// the sprite's slot 6) made to stand-ins, the display step, the two projections and
// RegisterDrawable alone. The class slots that only answer (display member, flips, frame) and the
// members' own slots 6 and 9 are stand-ins in both. The layer list is emptied after each frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_guest.h"
#include "bench/ratios.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/image_constants.h"
#include "core/initialisers/sprite_cell.h"
#include "core/records/play_work.h"
#include "core/sprites/sprite_object.h"
#include "platform/crt/crt.h"
#include "rex/ppc/guest_ptr.h"
#include "world/display/display_object.h"
#include "world/display/frame_animators.h"
#include "world/effects/effect_object.h"
#include "world/effects/effect_steps.h"
#include "world/fighter_services/view_projection.h"
#include "world/objects/object_registry.h"

namespace {

using namespace qf;
using qf::bench::kStandInAddress;

constexpr uint32_t kEffects = 300;
constexpr uint32_t kLayer = 5;
constexpr uint32_t kEffectSize = 1200;
constexpr GuestAddr kDisplayAnswer = kStandInAddress + 0x10;
constexpr GuestAddr kFrameAnswer = kStandInAddress + 0x20;
constexpr uint16_t kFrames = 64;
constexpr int16_t kDuration = 30000;  // no display animation ends during a run
constexpr uint32_t kSlotCalls = 18;   // of one effect in one frame

__attribute__((noinline)) void AnswerZero(rex::PPCContext& ctx, uint8_t*) {
  ctx.r3.u64 = 0;
}
void AnswerDisplay(rex::PPCContext& ctx, uint8_t*) {
  ctx.r3.u64 = uint32_t(ctx.r3.u32 + SpriteEffectObject::kDisplayMember);
}
void AnswerFrame(rex::PPCContext& ctx, uint8_t* base) {
  ctx.r3.u64 =
      rex::LoadU32(base, rex::AddrOf(ctx.r3.u32 + kAnimatorAt208, &DisplayAnimator::frame));
}

struct Effects : bench::BenchGuest {
  std::vector<GuestAddr> effects;
  GuestAddr floor_table = 0;

  Effects() {
    crt::ResetCrtState();
    rt.RegisterFunction(kStandInAddress, &AnswerZero);
    rt.RegisterFunction(kDisplayAnswer, &AnswerDisplay);
    rt.RegisterFunction(kFrameAnswer, &AnswerFrame);
    rex::StoreF32(g.base, addr::kFloat82000E7C, 1.0f);
    rex::StoreF32(g.base, kDepthScale, 1.0f);
    auto& scale = g.ref<ScaleRecord>(GetScaleRecord(g));
    scale.ratio = 1.0f;
    scale.halfWidth = 0x10000;
    InitDrawLayerLists(g);
    InitDrawPassLists(g);
    ObjectRegistry::Init(g, 2);

    // The display animator's table: animation 0 of 64 long frames.
    GuestAddr frames = rt.heap().Alloc(sizeof(AnimationFrame) * kFrames);
    for (uint32_t f = 0; f < kFrames; ++f) {
      g.ref<AnimationFrame>(frames + sizeof(AnimationFrame) * f).duration = kDuration;
    }
    g.ref<AnimationTableEntry>(kTableAnimators[0].table) = {frames, kFrames};
    // The sprites' animation: 8 frames of one step, no cell, in a loaded pack (loaded files sit in
    // page-aligned blocks).
    GuestAddr pack = rt.heap().Alloc(4096, 4096);
    g.ref<SpritePack::Animation>(pack) = {0, 8};
    for (uint32_t f = 0; f < 8; ++f) {
      g.ref<SpritePack::Frame>(pack + 4 + 4 * f) = {-1, 1};
    }

    GuestAddr table =
        Table(23, {{GameObject::kSlotUpdate, SpriteEffectObject::UpdateFrameSyncedAddress},
                   {GameObject::kSlotDraw, DrawSpriteDisplayEffectAddress},
                   {EffectObject::kSlotStep, AnimateOnceStepAAddress},
                   {EffectObject::kSlotDisplayMember, kDisplayAnswer},
                   {EffectObject::kSlotFrameSync, SpriteEffectObject::SyncSpriteFrameAddress}});
    GuestAddr member_table = Table(14, {{DisplayObject::kSlotGetFrame, kFrameAnswer}});
    floor_table = Table(5, {});
    for (uint32_t i = 0; i < kEffects; ++i) {
      GuestAddr o = EffectObject::Construct(g, crt::OperatorNew(g, kEffectSize));
      g.set_u32(o, table);
      BodyRecord& b = g.ref<GameObject>(o).body;
      b.position[0] = int32_t((i % 20) * 60 - 600) << 16;
      b.position[1] = int32_t((i / 20) * 30 - 200) << 16;
      b.position[2] = int32_t(i) << 12;
      SpriteObject::Construct(g, o + 388);
      auto& s = g.ref<SpriteObject>(o + 388);
      s.vtable = member_table;
      s.pack = pack;
      s.animations = pack;
      s.frames = pack + 4;
      s.animation = 0;
      GuestAddr d = o + SpriteEffectObject::kDisplayMember;
      DisplayObject::Construct(g, d);
      g.set_u32(d, member_table);
      g.ref<DisplayObject>(d).base.layer = kLayer;
      g.ref<DisplayAnimator>(d + kAnimatorAt208) = {0, 0, kDuration};
      effects.push_back(o);
    }
  }

  GuestAddr Table(uint32_t slots, std::initializer_list<std::pair<uint32_t, GuestAddr>> named) {
    GuestAddr t = rt.heap().Alloc(4 * slots);
    for (uint32_t s = 0; s < slots; ++s) g.set_u32(t + 4 * s, kStandInAddress);
    for (const auto& [slot, at] : named) g.set_u32(t + 4 * slot, at);
    return t;
  }
  void EmptyLayer() { ListClearAndFree(g, gfx::kDrawLayerLists + 12 * kLayer); }
};

// Each timed frame is a function of its own, so that an instruction count (callgrind's
// --toggle-collect) takes the frame alone.
[[gnu::noinline]] void EffectFrame(Effects& e) {
  ObjectRegistry::UpdatePass(e.g);
  ObjectRegistry::PassB(e.g);
  ObjectRegistry::ReapPass(e.g);
  ObjectRegistry::DrawPass(e.g);
  e.EmptyLayer();
}

void BM_EffectFrame300(benchmark::State& state) {
  Effects e;
  for (auto _ : state) EffectFrame(e);
  state.SetItemsProcessed(state.iterations() * kEffects);
}
BENCHMARK(BM_EffectFrame300)->Unit(benchmark::kMicrosecond);

[[gnu::noinline]] void EffectFloorFrame(Effects& e) {
  for (GuestAddr o : e.effects) {
    GuestAddr d = o + SpriteEffectObject::kDisplayMember;
    for (uint32_t call = 0; call < kSlotCalls; ++call) {
      rex::CallVirtual<void>(e.g, o, GameObject::kSlotUpdate);
    }
    StepFrameAnimationA(e.g, d);
    ComputeObjectViewPosition(e.g, o, rex::AddrOf(d, &DisplayObject::position), 0, 0);
    ComputeObjectViewPositionB(e.g, o, rex::AddrOf(d, &DisplayObject::scale));
    RegisterDrawable(e.g, d);
  }
  e.EmptyLayer();
}

void BM_EffectFrameFloor300(benchmark::State& state) {
  Effects e;
  for (GuestAddr o : e.effects) e.g.set_u32(o, e.floor_table);
  for (auto _ : state) EffectFloorFrame(e);
  state.SetItemsProcessed(state.iterations() * kEffects);
}
BENCHMARK(BM_EffectFrameFloor300)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO(
    "300 sprite effects, a frame of registry passes / their slot calls, display step, "
    "projections and registration",
    "BM_EffectFrame300", "BM_EffectFrameFloor300");

}  // namespace
