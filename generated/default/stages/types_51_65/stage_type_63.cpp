// Stage type 63's class: its construction, phase 0's wait on the opponent's gauge, phase 1's colour
// blend, event 1's construction, and the scene colour set.
#include "stages/types_51_65/stage_type_63.h"

#include <array>
#include <cstring>

#include "core/maths/vector_setters.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/event_cast.h"
#include "stages/shape/opponent_stage.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

static_assert(StageType63Task1::kWatched.size() == std::size(StageType63Task1{}.results));
static_assert(StageType63Task1::kWatched.size() == std::size(StageType63Task2{}.results));
static_assert(StageType63Task3::kWatched.size() == std::size(StageType63Task3{}.results));

// Event 1's view: 640.0 wide around 1280.0, PlayWork's range 512.0 .. 2048.0.
constexpr EventViewRow kEvent1View{
    .centre = Fixed16(1280), .scrollLeft = Fixed16(512), .scrollRight = Fixed16(2048), .wait = 16};

be<uint32_t>& FadeScript(Guest g, GuestAddr stage) {
  return StageView(g, stage).scene.layerFadeScripts[StageType63::kFadeScriptLayer];
}

}  // namespace

// Phase 0: the second background layer's word cleared on entry; afterwards the wait for the
// opponent's gauge and the files.
void StageType63::ClearSecondLayer(Guest g, GuestAddr stage) {
  StageView(g, stage).scene.layerGraphics[1].base.layer = 0;
}

uint32_t StageType63::WornDownThenFiles(Guest g, GuestAddr stage) {
  return WaitForWornDownThenFiles(g, stage, StageType63::kOpponentSlot, StageType63::kWornDownPart);
}

// Phase 1's wait once event 2 has ended: while slot 7 holds a fighter; then the blend countdown,
// one less each frame (not below 0), the colour set blended at the step x the countdown and the
// blend's fade script, until the countdown is 0.
uint32_t StageType63::BlendOnceTheOpponentHasGone(Guest g, GuestAddr stage) {
  if (SlotFighter(g, StageType63::kOpponentSlot) != 0) return 1;
  be<int32_t>& w = StageView(g, stage).slotCommandBlock.tickCountdown;
  w = rex::ppc::SubW(w, 1);
  if (w < 0) w = 0;
  const float t = rex::ppc::MulS(g.f32(StageType63::kBlendStep), float(int32_t(w)));
  BlendStageType63Colours(g, t);
  FadeScript(g, stage) = StageType63::kBlendFadeScript;
  return w > 0 ? 1 : 0;
}

void SwitchStageType63Colours(Guest g) {
  const GuestAddr work = GetSceneWork(g);
  auto to = [&](uint32_t k) { return float(g.ref<be<float>>(kStageType63Colours[k].to)); };
  for (uint32_t k = 0; k < kStageType63Colours.size(); k += 3) {
    Set3Floats(g, work + kStageType63Colours[k].offset, to(k), to(k + 1), to(k + 2));
  }
}

void BlendStageType63Colours(Guest g, float t) {
  ShiftSceneColours(g, kStageType63Colours, t);
}

void SetStageType63PartyColour(Guest g, float v) {
  for (uint32_t slot : {0u, 1u, 2u, 6u}) opponent::SetColourFactor(g, slot, v);
}

GuestAddr StageType63::Construct(Guest g, GuestAddr stage) {
  std::memset(g.host(stage), 0, sizeof(StageType63));
  ConstructStageType(g, stage, kStageType63Class);
  g.ref<StageType63>(stage).spare203960 = 0;
  return stage;
}

GuestAddr StageType63Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType63Task1>(g, task, stage, kStageType63Task1Class, 1, true);
  SetUpEventView(g, task, kEvent1View);
  SetStageType63PartyColour(g, g.f32(addr::kCoordLow));
  return task;
}

}  // namespace qf
