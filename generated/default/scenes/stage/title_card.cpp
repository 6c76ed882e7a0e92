// The stage title card's construction, per-frame run and draw.
#include "core/composition/composition_area.h"
#include "core/flow/dialog_text.h"
#include "core/flow/flow_state_steps.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/system/platform_services.h"
#include "core/text/font_table.h"
#include "core/text/string_format.h"
#include "core/text/string_routines.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage.h"
#include "world/display/display_placement.h"
#include "world/display/number_layouts.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

// The card's float constants, pooled with other roles: the half, the advance factor of the
// languages from 2 on (kMirrorShrink), the start offset factor (kBannerLabelGapMode1), the
// screen's centre x, the heading width factor of the languages from 2 on (kKernelFactor) and the
// name's y (kScaleRecordSceneFloat).
float F(Guest g, GuestAddr a) { return g.f32(a); }

}  // namespace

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


void StageTitleCard::Draw(Guest g, GuestAddr c) {
  StageTitleCard& card = g.ref<StageTitleCard>(c);
  if (!card.visible) return;
  const GuestAddr text = c + offsetof(StageTitleCard, text);
  // A stage type outside the table (R42) reads as no stage: number 0, no name.
  const uint8_t type = GameStateView(g).stage_type;
  const uint32_t number = type < kStageTypes ? g.u8(kStageDifficultyTable + type) : 0;

  dialog::Vec4Record colour(g);
  colour.SetAll(F(g, addr::kCoordHigh));
  dialog::Vec2Record position(g);
  SetVec2Default(g, position.addr());

  const GuestAddr font = TextObjectGetFont(g, text);
  const float w = font ? float(g.ref<FontRecord>(font).cell_height) : 0.0f;
  const bool narrow = GetLanguageIndex(g) < 2;
  const float half = F(g, addr::kHalf);
  const float a = narrow ? MulS(w, half) : MulS(F(g, kMirrorShrink), w);
  const float e = SubS(MulS(MulS(F(g, kBannerLabelGapMode1), a), half), F(g, addr::kScreenCentreX));
  const float gw = narrow ? a : MulS(F(g, addr::kKernelFactor), a);
  const float h = MulS(half, a);
  float x = SubS(h, AddS(MulS(gw, half), e));
  const float y = F(g, kTitleCardHeadingY);

  // One part: the text object's scale from the part's vector, the opacity from one of its
  // components, then the text queued centred at (px, py).
  auto draw_part = [&](uint32_t part, bool alpha_from_y, float px, float py, GuestAddr s) {
    const Vec2 v = card.scales[part];
    card.text.scale_x = float(v.x);
    card.text.scale_y = float(v.y);
    g.ref<Vec4>(colour.addr()).a = alpha_from_y ? float(v.y) : float(v.x);
    TextObjectDrawString(g, text, position.Set(px, py), colour.addr(), s, 6);
  };

  rex::GuestStackFrame unit(g, 4);
  for (uint32_t i = 0; i < kTitleCardLetters; ++i) {
    g.set_u16(unit.addr(), g.u16(kTitleCardHeading + 2 * i));
    g.set_u16(unit.addr() + 2, 0);
    draw_part(i, false, x, y, unit.addr());
    x = AddS(x, a);
  }
  x = AddS(x, h);

  uint32_t n = number;
  for (uint32_t k = 0; k < 2; ++k) {
    const uint32_t d = n > 9 ? n / 10 : n;
    dialog::LocalWString digits(g);
    FormatWideString(g, digits.addr(), kGroupedNumberFormat, d);
    draw_part(kTitleCardLetters + k, false, x, y, digits.data());
    x = AddS(x, a);
    if (n < 10) break;
    n -= 10 * d;
  }

  // Stage number 0 has no name: the id would be -1.
  if (number != 0) {
    draw_part(kTitleCardLetters + 2, true, F(g, addr::kScreenCentreX), F(g, kScaleRecordSceneFloat),
              dialog::Text<2, 2>(g, int32_t(number) - 1));
  }
  RegisterQuadListIfAny(g, text);
}

}  // namespace qf
