/*
 * Fills in the values of five developer pages. Each Draw hands DrawPageLines a layout and a
 * callback that receives a line number and the guest address of a text, and puts that line's value
 * there. The values come straight from guest records such as the system switches, the game state
 * and the scene work. A line whose source is absent, or whose value has no text, returns early and
 * adds nothing. The line numbers tested here must stay in step with the label groups, whose sizes
 * are checked at compile time.
 */
#include "quillfang_pch.h"

#include "core/composition/composition_context.h"
#include "core/drawing/graphics_init.h"
#include "core/main_loop/frame_globals.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/profile_records.h"
#include "core/scenes/scene.h"
#include "core/text/string_format.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/hud/debug_page_classes.h"
#include "scenes/hud/debug_page_texts.h"
#include "scenes/hud/debug_page_tools.h"
#include "scenes/hud/hud.h"
#include "scenes/hud/hud_page_draws.h"
#include "scenes/hud/page_lines.h"

namespace qf {

namespace {

using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;
using Text = stl::WString;

constexpr PageLayout kSwitchLayout{DebugSwitchPage::kLines, 4.5f, 320.0f, 760.0f, 0, kNoGroups,
                                   PageText::kSwitchLabels};
constexpr PageLayout kGraphicsLayout{DebugGraphicsPage::kLines, 12.0f, 280.0f, 720.0f, 0xEFFA, 19,
                                     PageText::kGraphicsLabels};
constexpr PageLayout kSceneWorkLayout{DebugSceneWorkPage::kLines, 13.5f, 320.0f, 760.0f, 0x6DB6, 18,
                                      PageText::kSceneWorkLabels};
constexpr PageLayout kScaleLayout{DebugScalePage::kLines, 2.5f, 320.0f, 760.0f, 0, kNoGroups,
                                  PageText::kScaleLabels};
constexpr PageLayout kProfileLayout{DebugProfilePage::kLines, 7.5f, 320.0f, 760.0f, 0, kNoGroups,
                                    PageText::kProfileLabels};

// A line added without its label stops the build here; at run time the label lookup would merely
// answer 0 for an index past the group's end.
static_assert(std::size(page_texts::kSwitchLabels) == size_t(DebugSwitchPage::kLines));
static_assert(std::size(page_texts::kGraphicsLabels) == size_t(DebugGraphicsPage::kLines));
static_assert(std::size(page_texts::kSceneWorkLabels) == size_t(DebugSceneWorkPage::kLines));
static_assert(std::size(page_texts::kScaleLabels) == size_t(DebugScalePage::kLines));
static_assert(std::size(page_texts::kProfileLabels) == size_t(DebugProfilePage::kLines));

// The graphics page's reference values of lines 5 to 13 (lines 5 and 8 share one, 10 and 11
// another).
constexpr float kGraphicsReferenceA = 1.0f, kGraphicsReferenceB = 4.0f;
constexpr float kGraphicsReferences[9] = {kGraphicsReferenceA, 2.0f, 8.0f,
                                          kGraphicsReferenceA, 0.5f, kGraphicsReferenceB,
                                          kGraphicsReferenceB, 1.0f, 1.0f};

// The nine floats of the auxiliary object that lines 5 to 13 show (its 19th to 27th words).
constexpr be<float> CompositionParams::*kAuxFloats[9] = {
    &CompositionParams::prefilterX,      &CompositionParams::compositeX,
    &CompositionParams::compositeY,      &CompositionParams::prefilterY,
    &CompositionParams::secondaryAmount, &CompositionParams::secondaryW,
    &CompositionParams::secondaryZ,      &CompositionParams::compositeW,
    &CompositionParams::compositeC1};
// Counted from one, the 19th word starts at byte 72 and the 27th at byte 104; a member inserted
// before or between them breaks the build instead of shifting what the lines show.
static_assert(offsetof(CompositionContext, params) + offsetof(CompositionParams, prefilterX) ==
              4 * 18);
static_assert(offsetof(CompositionContext, params) + offsetof(CompositionParams, compositeC1) ==
              4 * 26);
static_assert(offsetof(CompositionContext, secondaryGaussian) == 4 * 30);

// The scene-work vectors shown by each group of three lines.
constexpr uint32_t kSceneWorkVectors[7] = {3, 0, 1, 2, 4, 5, 6};

// Answers a guest address, not a host literal, because the formatter reads its format from guest
// memory.
GuestAddr Format(Guest g, uint32_t which) {
  return DebugPageText(g, PageText::kShared, which);
}
void OnOff(Guest g, GuestAddr s, bool on) {
  Text::AppendText(g, s, on ? kPageSetText : kPageClearText);
}
// Widened to double because that is what a %f conversion takes.
void Float(Guest g, GuestAddr s, float v) {
  FormatWideString(g, s, Format(g, kFloatFormat), double(v));
}

}  // namespace

void DebugSwitchPage::Draw(Guest g, GuestAddr page) {
  DrawPageLines(g, page, kSwitchLayout, [&](int32_t line, GuestAddr s) {
    const SystemSwitches& sw = g.ref<SystemSwitches>(GetSystemSwitches(g));
    const DebugSwitchPage& p = g.ref<DebugSwitchPage>(page);
    switch (line) {
      case 4:
        return OnOff(g, s, sw.refillGaugeA != 0);
      case 5:
        return OnOff(g, s, sw.refillGaugeB != 0);
      case 6:
      case 8:
        // These two lines are actions, not switches: the mark shows only after Update has carried
        // the action out, and goes again once the cursor moves or a gate closes.
        if ((line == 6 ? p.markA : p.markB) != 0) {
          Text::AppendText(g, s, Format(g, kMarkText));
        }
        return;
      case 7:
        return OnOff(g, s, sw.switchByteC != 0);
      default:
        return OnOff(g, s, (uint32_t(sw.debugSwitches) >> line) & 1u);
    }
  });
}

// Shows three layer bits, then one integer and one float.
void DebugScalePage::Draw(Guest g, GuestAddr page) {
  DrawPageLines(g, page, kScaleLayout, [&](int32_t line, GuestAddr s) {
    if (line < 3) {
      uint32_t bits = g.ref<SystemSwitches>(GetSystemSwitches(g)).displaySwitches;
      return OnOff(g, s, (bits >> (5 + line)) & 1u);
    }
    if (line == 3) {
      // The cast to a signed half before widening keeps negative depths: a stored 0xFFFF prints as
      // -1, not 65535.
      int16_t depth = int16_t(g.ref<ScaleRecord>(GetScaleRecord(g)).stripStartDepth.get());
      return FormatWideString(g, s, Format(g, kIntegerFormat), int32_t(depth));
    }
    // Outside gameplay there is no scene to read, so the line gets no value.
    if (GuestAddr scene = GetCurrentGamePlayScene(g)) {
      Float(g, s, g.ref<GamePlayScene>(scene).layerProjection.stripSpan);
    }
  });
}

// Most lines only choose a text address and share the formatting call at the end; the rate line
// formats a number and returns before it.
void DebugProfilePage::Draw(Guest g, GuestAddr page) {
  DrawPageLines(g, page, kProfileLayout, [&](int32_t line, GuestAddr s) {
    const GameState& state = GameStateView(g);
    const ProfileRecord& r = state.profile;
    GuestAddr text = 0;
    if (line <= 12) {
      bool on = line == 0   ? (r.flags & 0x02) != 0
                : line == 1 ? (r.flags & 0x04) != 0
                            : ((uint32_t(r.flagWord) >> (line - 2)) & 1u) != 0;
      text = on ? kPageSetText : kPageClearText;
    } else if (line == 13) {
      GuestAddr record = AddrOf(GetGameState(g), &GameState::profile);
      float rate = float(int32_t(LookupWordTableBByByte4(g, record)));
      return Float(g, s, MulS(rate, kProfileRateScale));
    } else {
      // The choice is a signed byte of the game state; outside the page's table it shows nothing.
      int32_t choice = state.difficulty;
      // Without this check a value such as -1 would make the text lookup answer 0, and that
      // address would go to the %s format.
      if (choice < 0 || choice >= int32_t(kProfileChoiceCount)) return;
      text = DebugPageText(g, PageText::kProfileChoices, uint32_t(choice));
    }
    FormatWideString(g, s, Format(g, kTextFormat), text);
  });
}

void DebugGraphicsPage::Draw(Guest g, GuestAddr page) {
  DrawPageLines(g, page, kGraphicsLayout, [&](int32_t line, GuestAddr s) {
    const GraphicsStateBlock& b = g.ref<GraphicsStateBlock>(GetGraphicsState(g));
    GuestAddr aux = GetGraphicsAuxPointer(g);
    if (line < 3) return Float(g, s, b.adjust[line]);
    if (line == 3) return Float(g, s, b.rampStart[3]);
    if (line == 4) return Float(g, s, b.rampEnd[3]);
    if (line <= 14) {
      if (!aux) return;  // no auxiliary object: nothing to show
      const CompositionContext& c = g.ref<CompositionContext>(aux);
      if (line == 14) return OnOff(g, s, c.secondaryGaussian != 0u);
      FormatWideString(g, s, Format(g, kFloatPairFormat),
                       double(float(c.params.*kAuxFloats[line - 5])),
                       double(kGraphicsReferences[line - 5]));
      return;
    }
    // The cases follow the order of the labels, not that of the flags' names.
    switch (line) {
      case 15:
        return OnOff(g, s, GetScreenFlagB(g) != 0);
      case 16:
        return OnOff(g, s, GetScreenFlag0(g) != 0);
      case 17:
        return OnOff(g, s, GetScreenFlagA(g) != 0);
      case 18:
        return OnOff(g, s, GetScreenFlagC(g) != 0);
      default:
        return OnOff(g, s, GetFrameGlobalsByteA(g) != 0);
    }
  });
}

void DebugSceneWorkPage::Draw(Guest g, GuestAddr page) {
  DrawPageLines(g, page, kSceneWorkLayout, [&](int32_t line, GuestAddr s) {
    const SceneWork& w = g.ref<SceneWork>(GetSceneWork(g));
    Float(g, s, w.vectors[kSceneWorkVectors[line / 3]][line % 3]);
  });
}

}  // namespace qf
