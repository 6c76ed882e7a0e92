// The stage object: its construction on the game-play scene, its destruction, and the intro and
// script task it owns as plain storage.
#include "scenes/stage/stage.h"

#include "core/drawing/fader.h"
#include "core/flow/system_flow.h"
#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/save_blocks.h"
#include "core/sound/cue_slot.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "world/display/display_construction.h"

namespace qf {

namespace {

// The message window's backdrop shares this layer with sort key -10, so the cover's key of -9 is
// what keeps the two in a fixed order; change either key only with the other in view.
constexpr uint32_t kFaderLayer = 7;
constexpr int32_t kFaderSortKey = -9;
constexpr uint32_t kStageTextLayer = 12;
constexpr uint32_t kGameOverLayer = 11;
constexpr uint32_t kOverlayBlock = 88;  // of the main pack: the game-over picture
constexpr uint32_t kScreenQuadLayer = 12;
// Must not exceed the word count of either GameState's flagWords or ProgressData's kindBits, since
// the constructor indexes both with it; 2 words of 32 bits give the 64 flags.
constexpr uint32_t kProgressWords = 2;  // the choice flag words, 64 flags

// A new, idle script task of `stage`, or 0 without memory.
GuestAddr NewScriptTask(Guest g, GuestAddr stage) {
  GuestAddr t = crt::OperatorNew(g, kStageScriptTaskSize);
  if (!t) return 0;
  // Zeroing leaves `records` at 0, which makes the task do nothing until Start hands it a script.
  crt::Memset(g, t, 0, kStageScriptTaskSize);
  StageScriptTask& task = g.ref<StageScriptTask>(t);
  task.vtable = StageScriptTask::kVTable;
  task.stage = stage;
  // State 0 is kWaitHold, so a started script first waits for PlayWork's hold word to be released.
  StateLatchInit(g, AddrOf(t, &StageScriptTask::state), 0);
  return t;
}

// The title card for `stage`, or 0 without memory; the constructor runs only on storage that was
// really obtained.
GuestAddr NewIntro(Guest g, GuestAddr stage) {
  GuestAddr card = crt::OperatorNew(g, sizeof(StageTitleCard));
  if (card) StageTitleCard::Construct(g, card, stage);
  return card;
}

}  // namespace

// The quad must already be constructed, because the texture call goes through its class table.
void SetUpGameOverPicture(Guest g, GuestAddr quad) {
  rex::CallVirtual<void>(g, quad, GraphicsObject::kSlotCreateTexturesFromImageFile,
                         MainPackBlock(g, GetResourcePack(g), kOverlayBlock));
  GraphicsObjectQuad& q = g.ref<GraphicsObjectQuad>(quad);
  q.scale.x = g.f32(addr::kHalf);
  q.scale.y = g.f32(addr::kHalf);
  q.base.layer = kGameOverLayer;
  q.position.x = g.f32(addr::kScreenCentreX);
  q.position.y = g.f32(addr::kScreenCentreY);
  q.base.colourA[3] = g.f32(addr::kCoordLow);  // the level the game-over phases raise
}

GuestAddr Stage::Construct(Guest g, GuestAddr s) {
  // Has to come before every constructor below: it wipes all 203,960 bytes, class tables included.
  // Padding and fields that nothing below sets therefore start at 0.
  crt::Memset(g, s, 0, sizeof(Stage));
  GamePlayScene::Construct(g, s);
  // Stored after the base constructor, so that the stage's table is the one that stands when the
  // members are built.
  StageView(g, s).scene.base.base.vtable = Stage::kVTable;
  StateLatchInit(g, AddrOf(s, &Stage::stepLatch), 0);
  TimedCallbackSlot::Init(g, AddrOf(s, &Stage::stepTimer));

  // The members are built in rising offset order, and Destruct takes them down in the reverse
  // order; a new member needs its place in both lists.
  MessageWindow::Construct(g, AddrOf(s, &Stage::messageWindow));
  StageBanner::Construct(g, AddrOf(s, &Stage::banner));
  FaderInit(g, AddrOf(s, &Stage::stageFader));
  TextObjectConstruct(g, AddrOf(s, &Stage::stageText));
  SlotCommandBlock::Clear(g, AddrOf(s, &Stage::slotCommandBlock));
  GraphicsObjectQuad::Construct(g, AddrOf(s, &Stage::overlayQuad));
  DisplayObject55::Construct(g, AddrOf(s, &Stage::noticeDisplay));
  ConstructDisplayClass<51>(g, AddrOf(s, &Stage::skipPrompt));
  ConstructDisplayClass<52>(g, AddrOf(s, &Stage::idleDisplay));
  SystemFlow::Construct(g, AddrOf(s, &Stage::systemFlow));
  InitDialogRequest(g, AddrOf(s, &Stage::dialogRequest));
  TimedCallbackSlot::Init(g, AddrOf(s, &Stage::noticeTimer));
  CueSlotInit(g, AddrOf(s, &Stage::noticeCue));
  QuadSpriteB::Construct(g, AddrOf(s, &Stage::screenQuad));

  // Paired with RestorePads in Destruct, so the saved pads span the stage's lifetime.
  PlayerSetup::SavePads(g, GetPlayerSetup(g));

  Stage& st = StageView(g, s);
  for (auto& slot : st.principalSlots) slot = 0;
  st.clearState = 0;
  st.exitFadeAlternate = 0;
  st.exitFadeCue = 0;
  for (int k = 0; k < 2; ++k) {
    st.recoveryState[k] = 0;
    st.recoveryTimer[k] = 0;
  }
  st.gameOverFlag = 0;
  st.eventSeen = 0;
  st.skipPromptTimer = 0;
  st.fastForwardFrames = 0;
  st.joinInAllowed = 0;

  // Without memory the stage lives on without the object: the update and the draw skip it.
  GuestAddr intro = NewIntro(g, s);
  if (!intro) REX_LOG_ONCE(rex::SceneLog(), warn, "stage intro not allocated: the stage has none");
  StageView(g, s).intro = intro;
  GuestAddr task = NewScriptTask(g, s);
  if (!task) REX_LOG_ONCE(rex::SceneLog(), warn, "stage script task not allocated: no script runs");
  StageView(g, s).scriptTask = task;
  StageView(g, s).eventTask = 0;

  const float low = g.f32(addr::kCoordLow);
  const float high = g.f32(addr::kCoordHigh);
  GuestAddr fader = AddrOf(s, &Stage::stageFader);
  FaderSetDrawLayer(g, fader, kFaderLayer);
  FaderSetSortKey(g, fader, kFaderSortKey);
  // A fade of 0 frames to opaque black: the cover is closed at once instead of closing over time.
  FaderFadeToColour(g, fader, 0, low, low, low, high);

  TextObject& text = StageView(g, s).stageText;
  text.layer = kStageTextLayer;
  text.shadow = 1;  // both draw-mode bytes
  text.outline = 1;
  text.shadowX = g.f32(addr::kKernelFactor);
  text.shadowY = g.f32(addr::kKernelFactor);

  SetUpGameOverPicture(g, AddrOf(s, &Stage::overlayQuad));

  // The panel: layer 12, the rectangle at (0, 0) of size (1, 1), opaque black over clear edges.
  QuadSpriteB& panel = StageView(g, s).screenQuad;
  panel.header.layer = kScreenQuadLayer;
  panel.rectangle.position.x = low;
  panel.rectangle.position.y = low;
  panel.rectangle.size.x = high;
  panel.rectangle.size.y = high;
  {
    // The colour setters take a guest address, so the four floats need guest memory; the frame's
    // scope bounds that scratch space.
    rex::GuestStackFrame frame(g, sizeof(Vec4));
    GuestAddr panel_at = AddrOf(s, &Stage::screenQuad);
    Set4Floats(g, frame.addr(), low, low, low, high);
    QuadSpriteB::SetColour(g, panel_at, frame.addr());
    Set4Floats(g, frame.addr(), low, low, low, low);
    QuadSpriteB::SetTopColour(g, panel_at, frame.addr());
    QuadSpriteB::SetBottomColour(g, panel_at, frame.addr());
  }
  StageView(g, s).screenQuad.rectangle.scale.x = high;
  StageView(g, s).screenQuad.rectangle.scale.y = g.f32(addr::kHalf);

  const GameState& gs = GameStateView(g);
  // Counts the players with a chosen entry, a negative entry meaning none. Entries 5 and -1 give
  // 1, so joining stays allowed; 5 and 0 give 2, because 0 is a valid entry, and joining is
  // refused. With no entry at all the result is also 1.
  uint32_t chosen = uint32_t(gs.slotEntries[1] >= 0) + uint32_t(gs.slotEntries[2] >= 0);
  StageView(g, s).joinInAllowed = chosen == 2 ? 0 : 1;

  const ProgressData& progress = g.ref<ProgressData>(GetProgressData(g));
  GameState& state = GameStateView(g);
  // Replaces the game state's flag words with those of the saved progress, so whatever they held
  // before this stage is lost here.
  for (uint32_t k = 0; k < kProgressWords; ++k) state.flagWords[k] = progress.kindBits[k];
  return s;
}

// Puts the stage's own table back first, so virtual calls on the stage during the teardown resolve
// to this class and not to a derived stage type.
void Stage::Destruct(Guest g, GuestAddr s) {
  StageView(g, s).scene.base.base.vtable = Stage::kVTable;
  if (GuestAddr intro = StageView(g, s).intro) {
    // The card's text is a member inside the card's storage, so it must be destroyed before that
    // storage is freed.
    TextObjectDestruct(g, AddrOf(intro, &StageTitleCard::text));
    crt::OperatorDelete(g, intro);
    StageView(g, s).intro = 0;
  }
  // Either address may be 0: the script task when its allocation failed, the event task when no
  // event is running.
  for (GuestAddr task :
       {GuestAddr(StageView(g, s).scriptTask), GuestAddr(StageView(g, s).eventTask)}) {
    if (task) crt::OperatorDelete(g, task);  // plain storage: no task destructor runs
  }
  StageView(g, s).scriptTask = 0;
  StageView(g, s).eventTask = 0;
  PlayerSetup::RestorePads(g, GetPlayerSetup(g));

  QuadSprite::Destruct(g, AddrOf(s, &Stage::screenQuad));
  CueStopAndRelease(g, AddrOf(s, &Stage::noticeCue));
  SystemFlow::Destruct(g, AddrOf(s, &Stage::systemFlow));
  GraphicsObject::Destruct(g, AddrOf(s, &Stage::idleDisplay));
  GraphicsObject::Destruct(g, AddrOf(s, &Stage::skipPrompt));
  // The notice display holds a quad of its own, which is destroyed before the display that
  // contains it.
  QuadSprite::Destruct(g, AddrOf(AddrOf(s, &Stage::noticeDisplay), &DisplayObject55::backdrop));
  GraphicsObject::Destruct(g, AddrOf(s, &Stage::noticeDisplay));
  GraphicsObject::Destruct(g, AddrOf(s, &Stage::overlayQuad));
  TextObjectDestruct(g, AddrOf(s, &Stage::stageText));
  QuadSprite::Destruct(g, AddrOf(AddrOf(s, &Stage::stageFader), &Fader::quad));
  StageBanner::Destruct(g, AddrOf(s, &Stage::banner));
  MessageWindow::Destruct(g, AddrOf(s, &Stage::messageWindow));
  // The base goes last because the members above lie behind it in the same object and are built on
  // top of it.
  GamePlayScene::Destruct(g, s);
}

// The answer is the address passed in, even when bit 0 of `flags` had the storage freed; a caller
// that set the bit must not read through it. Flags of 2 destroy the stage but leave its storage,
// flags of 3 free it too.
GuestAddr Stage::DeletingDestructor(Guest g, GuestAddr s, uint32_t flags) {
  Destruct(g, s);
  if (flags & 1) crt::OperatorDelete(g, s);
  return s;
}

}  // namespace qf
