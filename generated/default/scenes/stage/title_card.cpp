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
float F(Guest g, GuestAddr a) {
  return g.f32(a);
}

}  // namespace

// Leaves the card visible, in state 0 and with no parts revealed. The stage calls Run each pass to
// move the states and scale the parts, while Draw only reads the results. The eight scale vectors
// start at the same value and serve as both size and opacity of their parts.
void StageTitleCard::Construct(Guest g, GuestAddr c, GuestAddr stage) {
  g.ref<StageTitleCard>(c).vtable = StageTitleCard::kVTable;
  TextObjectConstruct(g, AddrOf(c, &StageTitleCard::text));
  StateLatchInit(g, AddrOf(c, &StageTitleCard::state), 0);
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
  // Languages 0 and 1 use font 2 and the others font 3. Draw splits the languages at the same
  // point for its letter spacing, so the two tests must agree.
  card.text.font = language < 2 ? 2u : 3u;
  card.text.shadow = 1;
  card.text.outline = 1;
  float shadow = g.f32(comp::kBlurRectNear);
  card.text.shadowX = shadow;
  card.text.shadowY = shadow;
  float one = g.f32(addr::kCoordHigh);
  for (Vec2& v : card.scales) {
    v.x = one;
    v.y = one;
  }
  card.word288 = 0;
  card.visible = 1;
}

// Returning 0 makes Run step again in the same frame, and 1 ends the frame's work. State 0 chooses
// between the intro and its end, state 1 waits, state 2 reveals one part per entry, and state 3
// hides the card. A type without an intro goes from 0 through 3 to kFinished within a single Run.
uint32_t StageTitleCard::Step(Guest g, GuestAddr c) {
  constexpr int32_t kLeadIn = 96, kPartGap = 2, kLastPart = 16;
  constexpr uint32_t kParts = 8;
  StateLatchCommit(g, AddrOf(c, &StageTitleCard::state));
  StageTitleCard& card = g.ref<StageTitleCard>(c);
  const bool entered = card.state.changed != 0;
  auto request = [&](int16_t state) {
    card.state.pending = state;
    return 0u;
  };
  auto wait = [&](int32_t frames) {
    card.timer.count = frames;
    card.timer.total = frames;
  };
  switch (card.state.current) {
    case 0: {
      // A stage type past the table reads as one without an intro.
      const uint8_t type = GameStateView(g).stageType;
      const bool shown = type < kStageTypes && g.u8(kStageIntroShown + type) != 0;
      return request(shown ? 1 : 3);
    }
    case 1:
      if (entered) wait(kLeadIn);
      if (card.timer.count <= 0) return request(2);
      return 1;
    case 2: {
      if (entered) {
        // The count grows only on entry to the state. The first seven entries wait 2 frames each;
        // the eighth reaches kParts and waits 16.
        int32_t shown = int32_t(card.word288) + 1;
        if (shown >= int32_t(kParts)) {
          shown = int32_t(kParts);
          wait(kLastPart);
        } else {
          wait(kPartGap);
        }
        card.word288 = uint32_t(shown);
      }
      const int32_t shown = int32_t(card.word288);
      if (card.timer.count > 0) {
        if (shown < 1) return 1;
        const float a = F(g, kIntroFactorA), b = F(g, kIntroFactorB),
                    f3 = F(g, display_build::kHalfScale);
        // Every part revealed so far is multiplied again on each waiting frame, so the factors
        // compound and earlier parts have changed more than later ones. The last part has factors
        // of its own.
        for (uint32_t k = 0; k < uint32_t(shown) && k < kParts; ++k) {
          Vec2& v = card.scales[k];
          const bool last = k == kParts - 1;
          v.x = MulS(v.x, last ? f3 : a);
          v.y = MulS(v.y, last ? a : b);
        }
        return 1;
      }
      if (shown == int32_t(kParts)) return request(3);
      card.state.first = 1;  // state 2 anew: the next part
      return 0;
    }
    case 3:
      // Draw returns early from now on, and kFinished is the state the stage's skip prompt waits
      // for.
      card.visible = 0;
      return request(kFinished);
    default:
      return 1;
  }
}

void StageTitleCard::Run(Guest g, GuestAddr c) {
  StepUntilDone(rex::SceneLog(), "the stage title card", [&] { return Step(g, c) != 0; });
  // The timer is invoked after the steps, so a wait set in this frame is in place before the timer
  // first runs.
  TimedCallbackSlot::Invoke(g, AddrOf(c, &StageTitleCard::timer));
}

void StageTitleCard::Draw(Guest g, GuestAddr c) {
  StageTitleCard& card = g.ref<StageTitleCard>(c);
  if (!card.visible) return;
  const GuestAddr text = AddrOf(c, &StageTitleCard::text);
  // A stage type outside the table (R42) reads as no stage: number 0, no name.
  const uint8_t type = GameStateView(g).stageType;
  const uint32_t number = type < kStageTypes ? g.u8(kStageDifficultyTable + type) : 0;

  dialog::Vec4Record colour(g);
  colour.SetAll(F(g, addr::kCoordHigh));
  dialog::Vec2Record position(g);
  SetVec2Default(g, position.addr());

  const GuestAddr font = TextObjectGetFont(g, text);
  // Without a font the width is 0 and the parts fall on one another, but no font record is read
  // through a null address.
  const float w = font ? float(g.ref<FontRecord>(font).cellHeight) : 0.0f;
  const bool narrow = GetLanguageIndex(g) < 2;
  const float half = F(g, addr::kHalf);
  const float a = narrow ? MulS(w, half) : MulS(F(g, kMirrorShrink), w);
  const float e = SubS(MulS(MulS(F(g, kBannerLabelGapMode1), a), half), F(g, addr::kScreenCentreX));
  const float gw = narrow ? a : MulS(F(g, addr::kKernelFactor), a);
  const float h = MulS(half, a);
  // For languages 0 and 1 gw equals a, so h cancels the gw term. Apart from rounding, x is then
  // the screen's centre less half of the gap factor times a. The other languages shift by half the
  // difference between a and gw.
  float x = SubS(h, AddS(MulS(gw, half), e));
  const float y = F(g, kTitleCardHeadingY);

  // One part: the text object's scale from the part's vector, the opacity from one of its
  // components, then the text queued centred at (px, py).
  auto draw_part = [&](uint32_t part, bool alpha_from_y, float px, float py, GuestAddr s) {
    const Vec2 v = card.scales[part];
    card.text.scaleX = float(v.x);
    card.text.scaleY = float(v.y);
    // The letters and digits take their opacity from x, the name from y, following the component
    // each is asked to fade with.
    g.ref<Vec4>(colour.addr()).a = alpha_from_y ? float(v.y) : float(v.x);
    TextObjectDrawString(g, text, position.Set(px, py), colour.addr(), s, 6);
  };

  rex::GuestStackFrame unit(g, 4);
  for (uint32_t i = 0; i < kTitleCardLetters; ++i) {
    // The text call takes a string, so each letter is copied out with a zero after it.
    g.set_u16(unit.addr(), g.u16(kTitleCardHeading + 2 * i));
    g.set_u16(unit.addr() + 2, 0);
    draw_part(i, false, x, y, unit.addr());
    x = AddS(x, a);
  }
  // Half an advance more separates the heading from the number.
  x = AddS(x, h);

  uint32_t n = number;
  for (uint32_t k = 0; k < 2; ++k) {
    // Takes the leading digit first. For 12, d is 1 and n becomes 2, then d is 2 and the loop
    // ends. For 7 the first pass prints 7 and stops, so no leading zero appears; for 20 the second
    // pass prints 0.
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
  // Done once, after every part has queued its text.
  RegisterQuadListIfAny(g, text);
}

}  // namespace qf
