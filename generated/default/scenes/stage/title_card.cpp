// The stage title card's construction and per-frame run.
#include "core/composition/composition_area.h"
#include "core/system/platform_services.h"
#include "platform/guest_addresses.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage.h"

namespace qf {

void StageTitleCard::Construct(Guest g, GuestAddr c, GuestAddr stage) {
  g.ref<StageTitleCard>(c).vtable = kStageTitleCardTable;
  TextObjectConstruct(g, c + offsetof(StageTitleCard, text));
  StateLatchInit(g, c + offsetof(StageTitleCard, state), 0);
  TimedCallbackSlot& timer = g.ref<StageTitleCard>(c).timer;
  timer.table = addr::kDefaultCallbackTable;
  timer.count = 0;
  timer.total = 0;
  timer.floor = 0;
  for (uint32_t i = 0; i < 8; ++i) {
    SetVec2Default(g, c + uint32_t(offsetof(StageTitleCard, scales) + sizeof(Vec2) * i));
  }
  uint32_t language = GetLanguageIndex(g);
  StageTitleCard& card = g.ref<StageTitleCard>(c);
  card.stage = stage;
  card.text.layer = kTextLayer;
  card.text.font = language < 2 ? 2u : 3u;
  card.text.shadow = 1;
  card.text.outline = 1;
  float shadow = g.f32(comp::kBlurRectNear);
  card.text.shadow_x = shadow;
  card.text.shadow_y = shadow;
  float one = g.f32(addr::kCoordHigh);
  for (Vec2& v : card.scales) {
    v.x = one;
    v.y = one;
  }
  card.word288 = 0;
  card.visible = 1;
}

void StageTitleCard::Run(Guest g, GuestAddr c) {
  StepUntilDone([&] { return Step(g, c) != 0; }, "the stage title card");
  TimedCallbackSlot::Invoke(g, c + offsetof(StageTitleCard, timer));
}

}  // namespace qf
