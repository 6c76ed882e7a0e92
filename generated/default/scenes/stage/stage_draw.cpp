// The stage's drawing: the frame's draw from phase 3 on, the skip prompt's overlay and the
// online-session status text on its panel (the stage's class table, in stage.h, reaches them).
#include "core/drawing/draw_lists.h"
#include "core/drawing/fader.h"
#include "core/flow/dialog_text.h"
#include "core/flow/system_flow.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/session/session_service.h"
#include "core/sprites/quad_sprite.h"
#include "core/system/system_dialogs.h"
#include "core/text/text_object.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "scenes/hud/hud.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage.h"
#include "scenes/stage/stage_banner.h"
#include "world/display/display_object.h"
#include "world/display/display_placement.h"
#include "world/display/number_layouts.h"
#include "world/display/transition_panel.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

// Hands the stage's visible parts to the drawing lists, the gameplay scene first and the stage's
// own layers after it. Draw reads state that the phase routines and tasks have set and requests no
// phase itself. DrawNoticeOverlay and DrawSessionText are separate entries, and each leaves early
// when its state does not ask for it. The text object stageText is shared: DrawSessionText writes
// its line there, and Draw registers its quads. A sprite's vertices are rebuilt first and the
// sprite is registered after that.
constexpr int16_t kDrawPhase = 3;

// The status text's position, pulse curve and panel margins are image floats pooled with other
// roles: x addr::kFloat8200B64C, y addr::kStatusBoxExtraWidth; the pulse's upper bound P1
// kMirrorShrink, fall rate P2 kSessionPulseFallRate, lower bound P3 addr::kLevelWeight, rise rate
// P4 kBannerLabelGapMode1, floor P5 addr::kFloat82000D98; the panel's x margin M1
// addr::kFloat820011E4 and size margin M2 addr::kFixedPitchWide.
float F(Guest g, GuestAddr a) {
  return g.f32(a);
}

}  // namespace

void Stage::Draw(Guest g, GuestAddr s) {
  // Tests the current phase, so a phase that is only pending does not open the drawing yet.
  if (StageView(g, s).scene.phase.current < kDrawPhase) return;
  GamePlayScene::DrawScene(g, s);
  MessageWindow::Draw(g, AddrOf(s, &Stage::messageWindow));
  StageBanner::Draw(g, AddrOf(s, &Stage::banner));
  if (GuestAddr task = StageView(g, s).eventTask)
    rex::CallVirtual<void>(g, task, StageTask::kSlotDraw);
  if (GuestAddr intro = StageView(g, s).intro) StageTitleCard::Draw(g, intro);
  // Calls kSlotDrawHookC and the two slots after it with no test, so the three must stay
  // consecutive in the class table.
  for (uint32_t hook = kSlotDrawHookC; hook < kSlotDrawHookC + 3; ++hook) {
    rex::CallVirtual<void>(g, s, hook);
  }
  RegisterQuadListIfAny(g, AddrOf(s, &Stage::stageText));
  FaderSubmitQuad(g, AddrOf(s, &Stage::stageFader));
  // The game-over phases change this quad's level from frame to frame, so its vertices are rebuilt
  // before each registration.
  if (StageView(g, s).gameOverFlag) {
    GuestAddr picture = AddrOf(s, &Stage::overlayQuad);
    rex::CallVirtual<void>(g, picture, GraphicsObject::kSlotUpdateVertices);
    RegisterDrawable(g, picture);
  }
  if (StageView(g, s).noticeDisplay.visible) {
    GuestAddr notice = AddrOf(s, &Stage::noticeDisplay);
    rex::CallVirtual<void>(g, notice, GraphicsObject::kSlotUpdateVertices);
    RegisterDrawable(g, notice);
  }
  rex::CallVirtual<void>(g, AddrOf(s, &Stage::systemFlow), SystemFlow::kSlotDialogBuilder);
}

void Stage::DrawNoticeOverlay(Guest g, GuestAddr s) {
  if (StageView(g, s).skipPrompt.mode == 0) return;
  GuestAddr prompt = AddrOf(s, &Stage::skipPrompt);
  rex::CallVirtual<void>(g, prompt, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, prompt);
}

void Stage::DrawSessionText(Guest g, GuestAddr s) {
  if (Hud::IsInPlayState(g, AddrOf(AddrOf(s, &Stage::scene), &GamePlayScene::hud))) return;
  // The existence test comes first, and short-circuiting keeps the other two queries from running
  // without a service.
  if (!SessionServiceExists(g) || SessionServiceIsState6(g) || !SessionServiceSlot11IsOne(g))
    return;
  if (int32_t(SessionServiceGetMemberCount(g)) < 2) return;
  const float x = F(g, addr::kFloat8200B64C), y = F(g, addr::kStatusBoxExtraWidth);
  const float c1 = F(g, addr::kCoordHigh), floor = F(g, addr::kFloat82000D98);
  const float r = GetProgressRatio(g, AddrOf(s, &Stage::noticeTimer));
  float a = c1;
  // The fourth colour component follows the timer ratio r. At r = c1 and at r = 0 the matching
  // branch has t = 0, and the blend is (c1 - t) * floor + t; between the two bounds it stays at
  // c1. With c1 = 1, t = 0 gives the floor and t = 1 gives 1.
  if (r > F(g, kMirrorShrink)) {
    const float t = MulS(SubS(c1, r), F(g, kSessionPulseFallRate));
    a = FmaddS(SubS(c1, t), floor, t);
  } else if (r < F(g, addr::kLevelWeight)) {
    const float t = MulS(r, F(g, kBannerLabelGapMode1));
    a = FmaddS(SubS(c1, t), floor, t);
  }
  // A t above 1 would lift the blend past c1, hence the cut.
  if (a > c1) a = c1;
  const float c5 = F(g, addr::kHalf);
  dialog::Vec2Record position(g);
  dialog::Vec4Record colour(g);
  Set4Floats(g, colour.addr(), c5, c1, c5, a);
  const GuestAddr text = AddrOf(s, &Stage::stageText);
  const GuestAddr line = dialog::Text<4, 79>(g, 0);
  TextObjectDrawString(g, text, position.Set(x, y), colour.addr(), line, 5);
  // Measured from the same line that was drawn, so the panel follows the length of the text.
  const float w = GetTextWidth(g, text, line);
  const float h = MulS(FontGetLineHeight(g, text), StageView(g, s).stageText.scaleY);
  QuadRectangle& panel = StageView(g, s).screenQuad.rectangle;
  panel.position.x = AddS(x, F(g, addr::kFloat820011E4));
  panel.position.y = y;
  panel.size.x = AddS(w, F(g, addr::kFixedPitchWide));
  panel.size.y = AddS(h, F(g, addr::kFixedPitchWide));
  GuestAddr quad = AddrOf(s, &Stage::screenQuad);
  // The rectangle has to be complete by now, or the panel would be built with the values of an
  // earlier call.
  rex::CallVirtual<void>(g, quad, kQuadSpriteSlotBuildVertices);
  RegisterDrawable(g, quad);
}

}  // namespace qf
