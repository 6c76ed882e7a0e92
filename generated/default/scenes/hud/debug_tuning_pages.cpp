/*
 * Updates three debug pages that edit graphics, display scale and sound settings. Each update asks
 * GatesPass first, moves the cursor from the pressed bits, and then picks a slider, a toggle or a
 * wrapping step by the cursor's line. The edits go straight into the live records, so no separate
 * apply step exists, though the scale page calls the scene's late update after a projection value
 * has changed. When the gate fails the first two pages shade the screen, while the sound page just
 * returns.
 */
#include "quillfang_pch.h"

#include "core/composition/composition_context.h"
#include "core/drawing/fader.h"
#include "core/drawing/graphics_init.h"
#include "core/flow/system_flow.h"
#include "core/main_loop/frame_globals.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/scenes/scene.h"
#include "core/shared/shared_bodies.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/hud/debug_page_classes.h"
#include "scenes/hud/debug_page_edit.h"
#include "scenes/hud/debug_page_tools.h"
#include "scenes/hud/hud.h"

namespace qf {

namespace {

using namespace debug_page;

constexpr uint32_t kAButton = 0x1000;
constexpr int32_t kMostStripDepth = 999;
constexpr uint32_t kTracedValues = 15;  // lines 0 to 14

// Where a slider of lines 5 to 13 takes its step and its upper bound (the lower bound is the rest
// level): an image constant, or one of the page's own limits.
enum class Bound : uint8_t {
  kFine,
  kFull,
  kTuneScale,
  kLimitA,
  kLimitB,
  kLimitC,
  kLimitD,
  kLimitE
};
// The member pointer lets one code path edit any of these fields. The lower bound has no entry
// because all nine sliders share kCoordLow.
struct AuxSlider {
  be<float> CompositionParams::*field;
  Bound step;
  Bound high;
};
constexpr AuxSlider kAuxSliders[9] = {
    {&CompositionParams::prefilterX, Bound::kFine, Bound::kFull},
    {&CompositionParams::compositeX, Bound::kFine, Bound::kLimitA},
    {&CompositionParams::compositeY, Bound::kFine, Bound::kTuneScale},
    {&CompositionParams::prefilterY, Bound::kFine, Bound::kFull},
    {&CompositionParams::secondaryAmount, Bound::kFine, Bound::kLimitB},
    {&CompositionParams::secondaryW, Bound::kFull, Bound::kLimitC},
    {&CompositionParams::secondaryZ, Bound::kFull, Bound::kLimitC},
    {&CompositionParams::compositeW, Bound::kFine, Bound::kLimitD},
    {&CompositionParams::compositeC1, Bound::kFine, Bound::kLimitE},
};

float BoundValue(Guest g, Bound b) {
  switch (b) {
    case Bound::kFine:
      return g.f32(addr::kSpanFullFactor);
    case Bound::kFull:
      return g.f32(addr::kCoordHigh);
    case Bound::kTuneScale:
      return g.f32(addr::kOverlayPanelMarginY);
    case Bound::kLimitA:
      return kGraphicsLimitA;
    case Bound::kLimitB:
      return kGraphicsLimitB;
    case Bound::kLimitC:
      return kGraphicsLimitC;
    case Bound::kLimitD:
      return kGraphicsLimitD;
    case Bound::kLimitE:
      return kGraphicsLimitE;
  }
  // Reached only with a value outside the enumeration, since each enumerator returns above.
  return 0.0f;
}

// A page whose gate failed shades the screen at once.
void Shade(Guest g) {
  ScreenFadeToColourDefault(g, 0, 0, kShadeFactor);
}

template <auto Get, auto Set>
void ToggleFlag(Guest g) {
  // Any non-zero reading becomes 0 and only zero becomes 1, so the stored flag is normalised by
  // the first toggle.
  Set(g, uint8_t(Get(g) == 0 ? 1 : 0));
}

int32_t CursorOf(Guest g, GuestAddr page) {
  return g.ref<DebugPage>(page).cursor;
}

}  // namespace

void DebugGraphicsPage::Update(Guest g, GuestAddr page) {
  if (!GatesPass(g, page)) {
    Shade(g);
    SetTextFontFlags(g, 0);
    return;
  }
  uint32_t pressed = DebugPage::PressedBits(g, page);
  // When MoveCursor reports true the update ends here, so one press cannot both move the cursor
  // and edit the new line; the A trace is skipped as well.
  if (MoveCursor(g, page, pressed, kLines)) return;
  int32_t line = CursorOf(g, page);
  GuestAddr state = GetGraphicsState(g);
  GuestAddr aux = GetGraphicsAuxPointer(g);
  bool leftRight = (pressed & kLeftRightBits) != 0;
  if (line >= 0 && line <= 2) {
    HudPage::AdjustUnitFloat(
        g, page, state + uint32_t(offsetof(GraphicsStateBlock, adjust)) + 4 * uint32_t(line));
  } else if (line == 3 || line == 4) {
    uint32_t field =
        line == 3 ? offsetof(GraphicsStateBlock, rampStart) : offsetof(GraphicsStateBlock, rampEnd);
    HudPage::AdjustUnitFloat(g, page, state + field + 12);  // the fourth component
  } else if (line >= 5 && line <= 13) {
    if (aux) {
      const AuxSlider& row = kAuxSliders[line - 5];
      auto& field = g.ref<CompositionContext>(aux).params.*row.field;
      // The slider works on a guest address, so the field goes through a scratch slot on the guest
      // stack and is copied back. Without Left or Right the same value returns. Note the argument
      // order: the upper bound goes before the step, the reverse of their order in the row.
      rex::GuestStackFrame frame(g, 8);
      g.set_f32(frame.addr(), field);
      HudPage::AdjustFloatInRange(g, page, frame.addr(), g.f32(addr::kCoordLow),
                                  BoundValue(g, row.high), BoundValue(g, row.step));
      field = g.f32(frame.addr());
    }
  } else if (line == 14) {
    if (aux && leftRight) {
      auto& word = g.ref<CompositionContext>(aux).secondaryGaussian;
      word = word == 0u ? 1u : 0u;
    }
  } else if (leftRight) {
    switch (line) {
      case 15:
        ToggleFlag<GetScreenFlagB, SetScreenFlagB>(g);
        break;
      case 16:
        ToggleFlag<GetScreenFlag0, SetScreenFlag0>(g);
        break;
      case 17:
        ToggleFlag<GetScreenFlagA, SetScreenFlagA>(g);
        break;
      case 18:
        ToggleFlag<GetScreenFlagC, SetScreenFlagC>(g);
        break;
      case 19:
        ToggleFlag<GetFrameGlobalsByteA, SetFrameGlobalsByteA>(g);
        break;
      default:
        break;
    }
  }
  if (pressed & kAButton) {
    // The parameter trace: a separator, the values of lines 0 to 14, the separator again after
    // lines 2, 4 and 14, each handed to the shared empty operation.
    EmptyFunction(g);
    for (uint32_t i = 0; i < kTracedValues; ++i) {
      EmptyFunction(g);
      if (i == 2 || i == 4 || i == 14) EmptyFunction(g);
    }
  }
}

void DebugScalePage::Update(Guest g, GuestAddr page) {
  if (!GatesPass(g, page)) return Shade(g);
  uint32_t pressed = DebugPage::PressedBits(g, page);
  // The result is not used here, so a cursor move does not end the update: Left or Right in the
  // same call acts on the line the cursor has just reached.
  MoveCursor(g, page, pressed, kLines);
  if ((pressed & kLeftRightBits) == 0) return;
  int32_t line = CursorOf(g, page), dir = Direction(pressed);
  GuestAddr scene = GetCurrentGamePlayScene(g);
  if (line >= 0 && line <= 2) {
    auto& bits = g.ref<SystemSwitches>(GetSystemSwitches(g)).displaySwitches;
    bits = uint32_t(bits) ^ (0x20u << line);
  } else if (line == 3) {
    auto& depth = g.ref<ScaleRecord>(GetScaleRecord(g)).stripStartDepth;
    // Read as signed so that a step below zero shows as negative. The depth wraps instead of
    // clamping: one above 999 gives 0, and one below 0 gives 999.
    int32_t v = int32_t(int16_t(depth.get())) + dir;
    if (v > kMostStripDepth) {
      v = 0;
    } else if (v < 0) {
      v = kMostStripDepth;
    }
    depth = uint16_t(v);
    // The scene's late update takes the changed projection value.
    if (scene) rex::CallVirtual(g, scene, GamePlayScene::kSlotLateUpdate);
  } else if (line == 4 && scene) {
    auto& span = g.ref<GamePlayScene>(scene).layerProjection.stripSpan;
    float tuneScale = g.f32(addr::kOverlayPanelMarginY), rest = g.f32(addr::kCoordLow);
    float v = rex::ppc::AddS(span, rex::ppc::MulS(float(dir), g.f32(addr::kSpanFullFactor)));
    if (v > tuneScale) {
      v = rest;
    } else if (v < rest) {
      v = tuneScale;
    }
    span = v;
    rex::CallVirtual(g, scene, GamePlayScene::kSlotLateUpdate);
  }
}

void DebugSoundPage::Update(Guest g, GuestAddr page) {
  if (!GatesPass(g, page)) return;
  auto& p = g.ref<DebugSoundPage>(page);
  uint32_t pressed = DebugPage::PressedBits(g, page);
  if (MoveCursor(g, page, pressed, kLines)) p.stopMark = 0;
  int32_t line = p.cursor;
  float rest = g.f32(addr::kCoordLow);
  if (line == 0) {
    if ((pressed & kLeftRightBits) == 0) return;
    // An exact comparison: a category precisely at the rest level goes to full, and any other
    // level, however small, goes to rest.
    float level = GetSoundCategoryLevel(g, 1) == rest ? g.f32(addr::kCoordHigh) : rest;
    SetSoundCategoryLevelA(g, 0, 1, level);
  } else if (line >= 1 && line <= 3) {
    // The line number doubles as the sound category. This runs on calls without a press too;
    // StepUnitLevel then hands the level back unchanged and the same level is set again.
    float level = HudPage::StepUnitLevel(g, page, GetSoundCategoryLevel(g, line));
    SetSoundCategoryLevelA(g, 0, line, level);
  } else if (line == 4 && (pressed & kAButton)) {
    // Without a game-play scene there is no track to stop, and nothing is marked.
    GuestAddr scene = GetCurrentGamePlayScene(g);
    if (!scene) return;
    GamePlayScene::StopActiveTrackCue(g, scene);
    p.stopMark = 1;
  }
}

}  // namespace qf
