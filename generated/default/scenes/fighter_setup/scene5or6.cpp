// The fighter setup scene's object: its members, construction and teardown, the per-frame update
// with its connection check, the draw, and the fighter-cursor rules its panels share.
#include "scenes/fighter_setup/scene5or6.h"

#include <algorithm>
#include <cstring>

#include "core/drawing/draw_lists.h"
#include "core/drawing/frame_begin.h"
#include "core/files/file_loading.h"
#include "core/files/memory_kinds.h"
#include "core/flow/flow_state_steps.h"
#include "core/image_constants.h"
#include "core/input/player_slots.h"
#include "core/maths/vector_setters.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "core/system/leaderboards.h"
#include "core/system/platform_services.h"
#include "core/system/system_dialogs.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/fighter_select/fighter_choice.h"
#include "scenes/scene_steps/scene_steps.h"
#include "ui/panels/message_boxes.h"

namespace qf {

namespace {

using rex::AddrOf;

constexpr int32_t kLastItem = 4;
constexpr int32_t kPresenceOnePlayer = 3, kPresenceTwoPlayers = 4;

Scene5Or6& View(Guest g, GuestAddr scene) {
  return g.ref<Scene5Or6>(scene);
}

// The pair places of two panels: player 1 left, player 2 right.
void PlaceAsPair(Guest g, GuestAddr panel, uint32_t layout, GuestAddr x) {
  FighterSetupPanel& p = g.ref<FighterSetupPanel>(panel);
  p.position.x = g.f32(x);
  p.position.y = g.f32(kSetupPanelY);
  p.layout = layout;
}

// The hosted session's context 8 from the resume point's next stage type, and the run byte as
// session property 0x10000016.
void PublishSessionStage(Guest g) {
  if (!SessionServiceExists(g) || SessionServiceIsState6(g)) return;
  const int32_t type = int8_t(ProgressDataView(g).tail.stageType);
  // The byte comes from the save: outside the table's 66 types it names no row.
  if (type >= 0 && type < kStageTypes) {
    // The table's byte is signed and one above the context value: a byte of 3 publishes 2, and a
    // byte of 0 would publish -1 as 0xFFFFFFFF.
    SetSessionContext8(g,
                       uint32_t(int32_t(int8_t(g.u8(kStageDifficultyTable + uint32_t(type)))) - 1));
  } else {
    REX_LOG_ONCE(rex::SceneLog(), warn,
                 "scene 5/6: the saved next stage type {} is outside 0..{}; no session context 8",
                 type, kStageTypes - 1);
  }
  // Runs even when the stage type was out of range, so the property is set independently of
  // context 8. The byte is sign-extended, so 0xFF goes out as -1.
  SessionServiceSetIntProperty16(g, uint32_t(int32_t(int8_t(GameStateView(g).runByte))));
}

}  // namespace

void Scene5Or6::SetPresenceForPlayers(Guest g) {
  // Outside state 6 the users come from the pads in the player setup, and every slot is set; in
  // state 6 they come from the session members, and only those that are ready are set.
  if (!SessionServiceIsState6(g)) {
    const GuestAddr setup = GetPlayerSetup(g);
    for (int32_t slot = 0; slot < int32_t(kPanels); ++slot) {
      SetPresenceForUser(g, PlayerSetup::GetPad(g, setup, slot), kPresenceTwoPlayers);
    }
    return;
  }
  for (uint32_t member = 0; member < kPanels; ++member) {
    if (SessionServiceMemberReady(g, int32_t(member))) {
      SetPresenceForUser(g, int32_t(GetLocalPlayerUserWord(g, member)), kPresenceTwoPlayers);
    }
  }
}

// The scene owns the panel through panels[player], and Destruct frees it. panelCount is left to
// the caller. When allocation fails the slot is untouched and 0 comes back, so callers must test
// the result.
GuestAddr Scene5Or6::NewPanel(Guest g, GuestAddr scene, uint32_t player) {
  const GuestAddr panel = crt::OperatorNew(g, sizeof(FighterSetupPanel));
  if (!panel) {
    rex::SceneLog().error("scene 5/6: no memory for player {}'s panel; the player has none",
                          player + 1);
    return 0;
  }
  FighterSetupPanel::Construct(g, panel, scene, player);
  View(g, scene).panels[player] = panel;
  return panel;
}

GuestAddr Scene5Or6::Create(Guest g, uint32_t is6) {
  const GuestAddr scene = crt::OperatorNew(g, sizeof(Scene5Or6));
  return scene ? Construct(g, scene, is6) : 0;
}

GuestAddr Scene5Or6::Construct(Guest g, GuestAddr scene, uint32_t is6) {
  // The block comes from a heap of used memory: what the steps leave alone reads 0.
  std::memset(g.host(scene), 0, sizeof(Scene5Or6));
  Scene::Construct(g, scene);
  View(g, scene).base.base.vtable = Scene5Or6::kVTable;
  StateLatchInit(g, AddrOf(scene, &Scene5Or6::state), kRequestFiles);
  TimedCallbackSlot::Init(g, AddrOf(scene, &Scene5Or6::countdown));
  SystemFlow::Construct(g, AddrOf(scene, &Scene5Or6::flow));
  InitDialogRequest(g, AddrOf(scene, &Scene5Or6::request));
  const GuestAddr background = AddrOf(scene, &Scene5Or6::background);
  GraphicsObjectQuad::Construct(g, background);
  // Paired with RestorePads in Destruct, which puts the saved pads back when the scene ends.
  PlayerSetup::SavePads(g, GetPlayerSetup(g));
  Scene5Or6& s = View(g, scene);
  s.clearedWord = 0;
  s.connectionCheck = 1;
  s.layoutFile = 0;
  s.panels[0] = 0;
  s.panels[1] = 0;

  StopwatchStart(g);
  View(g, scene).layoutFile = LoadFileSync(g, kSetupLayoutFileName, 0, kMemoryKindGpu);
  SetUpMenuBackground(g, background);
  StopwatchStop(g);
  InitScenePulseAndScreen(g, GetPlayerSetup(g));
  View(g, scene).panelCount = 0;
  View(g, scene).joinAllowed = 1;

  for (uint32_t i = 0; i < kPanels; ++i) {
    // Scene 6 asks for both panels. Scene 5 asks for one only where the slot entry is not
    // negative: with slotEntries[1] at 0 and slotEntries[2] at -1 just player 1 gets a panel, the
    // count stays 1 and joining stays allowed.
    if (!is6 && GameStateView(g).slotEntries[1 + i] < 0) continue;
    const GuestAddr panel = NewPanel(g, scene, i);
    if (!panel) continue;
    FighterSetupPanel::RefreshPad(g, panel);
    View(g, scene).panelCount = View(g, scene).panelCount + 1;
  }

  // Failed allocations are not counted, so a count above 1 means both pointers are set and can be
  // used without a test.
  if (View(g, scene).panelCount > 1) {
    const GuestAddr first = View(g, scene).panels[0], second = View(g, scene).panels[1];
    PlaceAsPair(g, first, FighterSetupPanel::kLeftOfTwo, kSetupLeftX);
    PlaceAsPair(g, second, FighterSetupPanel::kRightOfTwo, kSetupRightX);
    if (is6) {
      FighterSetupPanel& p = g.ref<FighterSetupPanel>(second);
      // stepFirst is 0, so player 2 keeps its fighter unless player 1 has the same one: with both
      // on 0 it moves to 1, while with player 1 on 0 and player 2 on 3 nothing changes.
      p.cursor = MoveCursorAvoidingOther(g, scene, 1, p.cursor, 1, 0);
      FighterSetupPanel::RefreshPad(g, second);
      // The request is committed at once, so the panel is already choosing when it is first
      // updated and drawn, instead of entering that state through its own machine.
      g.ref<FighterSetupPanel>(second).state.pending = FighterSetupPanel::kChoose;
      StateLatchCommit(g, AddrOf(second, &FighterSetupPanel::state));
    }
    View(g, scene).joinAllowed = 0;
  }

  PublishSessionStage(g);
  if (View(g, scene).joinAllowed) {
    SetPresenceForActiveUser(g, kPresenceOnePlayer);
  } else {
    SetPresenceForPlayers(g);
  }
  return scene;
}

void Scene5Or6::Destruct(Guest g, GuestAddr scene) {
  // Puts this class's table back first, as a C++ destructor does, so virtual calls during the
  // teardown reach this class.
  View(g, scene).base.base.vtable = Scene5Or6::kVTable;
  for (uint32_t i = 0; i < kPanels; ++i) {
    const GuestAddr panel = View(g, scene).panels[i];
    if (!panel) continue;
    // The argument 1 asks the deleting destructor to free the block as well, matching OperatorNew
    // in NewPanel. The panels go first because each holds the scene's address as its owner.
    rex::CallVirtual<GuestAddr>(g, panel, GraphicsObject::kSlotDeletingDestructor, 1u);
    View(g, scene).panels[i] = 0;
  }
  DeferFreeGpuBlock(g, AddrOf(scene, &Scene5Or6::layoutFile));
  PlayerSetup::RestorePads(g, GetPlayerSetup(g));
  GraphicsObject::Destruct(g, AddrOf(scene, &Scene5Or6::background));
  SystemFlow::Destruct(g, AddrOf(scene, &Scene5Or6::flow));
  Scene::Destruct(g, scene);
}

namespace {

// Loss of the network connection or of the sign-in during states 1 to 8: state 6 while a session
// is up (exit code 3), else state 9 (exit code 4).
void CheckConnection(Guest g, GuestAddr scene) {
  Scene5Or6& s = View(g, scene);
  const int16_t state = s.state.current;
  // State 6 lies inside this range and is still checked, while state 9 lies outside it, so this
  // check cannot change the exit code of a fade-out already under way.
  if (state < Scene5Or6::kSessionWait || state > Scene5Or6::kResumeAfterDialog) return;
  if (!s.connectionCheck) return;
  if (!SessionServiceQuery26State(g) && !IsSyncFailed(g)) return;
  const bool session_layer = GetCachedSlot11IsOne(g) != 0;
  // The reason is 0 only when the session layer is on and the session state is not 0; otherwise it
  // is 1. When the call below answers 0, neither the state nor the exit code changes.
  const int32_t reason = !session_layer || SessionServiceGetState(g) == 0 ? 1 : 0;
  if (!CheckOnlineConnectionAndWarn(g, reason)) return;
  if (session_layer && SessionServiceGetState(g) != 0) {
    SetLocalMembersSlot18(g, 0);
    SessionServiceSlot11Then(g);
    View(g, scene).base.exitCode = Scene5Or6::kToScene5;
    View(g, scene).state.pending = Scene5Or6::kWaitSession;
  } else {
    View(g, scene).base.exitCode = Scene5Or6::kToScene3;
    View(g, scene).state.pending = Scene5Or6::kFadeOut;
  }
  if (SessionServiceIsState6(g)) ResetSessionMembership(g);
  ResetSessionMembershipAndResume(g);
}

}  // namespace

void Scene5Or6::Update(Guest g, GuestAddr scene) {
  // Comes before the state machine, so a lost connection is already requested as a new state when
  // RunState runs in the same frame.
  CheckConnection(g, scene);
  // The machine's pass always answers 1: it runs once a frame.
  RunState(g, scene);
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene5Or6::flow), SystemFlow::kSlotUpdate);
  TimedCallbackSlot::Invoke(g, AddrOf(scene, &Scene5Or6::countdown));
}

void Scene5Or6::Draw(Guest g, GuestAddr scene) {
  AdvanceScenePulse(g, GetPlayerSetup(g));
  const GuestAddr background = AddrOf(scene, &Scene5Or6::background);
  rex::CallVirtual<void>(g, background, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, background);
  for (uint32_t i = 0; i < kPanels; ++i) {
    const GuestAddr panel = View(g, scene).panels[i];
    if (!panel) continue;
    rex::CallVirtual<void>(g, panel, FighterSetupPanel::kSlotDrawPanel);
    RegisterDrawable(g, panel);
  }
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene5Or6::flow), SystemFlow::kSlotDialogBuilder);
}

int32_t Scene5Or6::StepFighterCursor(Guest g, GuestAddr, int32_t cursor, uint32_t direction) {
  const bool fifth = (uint32_t(GameStateView(g).flagWords[0]) & kFifthChoiceUnlockBit) != 0;
  // Clamping makes an out-of-range cursor usable: -1 counts as 0 and 7 as 4 before the step.
  int32_t c = std::clamp(cursor, 0, kLastItem);
  if (direction == 0) {
    c = c - 1;
    if (c < 0) c = kLastItem;
    // With the fifth fighter locked, stepping back from 0 wraps to 4 and then drops to 3.
    if (c == kLastItem && !fifth) c = kLastItem - 1;
  } else {
    c = c + 1;
    // Locked, a step from 3 reaches 4, is pushed to 5 and wraps to 0 on the next line; unlocked, 3
    // gives 4 and 4 gives 0.
    if (c == kLastItem && !fifth) c = kLastItem + 1;
    if (c > kLastItem) c = 0;
  }
  return c;
}

int32_t Scene5Or6::MoveCursorAvoidingOther(Guest g, GuestAddr scene, uint32_t player,
                                           int32_t cursor, uint32_t direction, uint32_t stepFirst) {
  int32_t c = cursor;
  if (stepFirst) c = StepFighterCursor(g, scene, c, direction);
  for (uint32_t i = 0; i < kPanels; ++i) {
    if (i == player) continue;
    const GuestAddr other = View(g, scene).panels[i];
    if (other && g.ref<FighterSetupPanel>(other).cursor == c) {
      // One extra step is enough: there is a single other panel, and at least four items are in
      // the ring, so the next item is free. With cursor 1, direction 1 and the other panel on 2,
      // the first step gives 2 and this one gives 3.
      c = StepFighterCursor(g, scene, c, direction);
    }
  }
  return c;
}

}  // namespace qf
