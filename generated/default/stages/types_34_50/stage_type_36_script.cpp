// Stage type 36's scene script (StageType36Task1::Step). Each call commits the step latch, acts on
// the current state and answers 1; a state that is done requests the next one. A state's waits
// are tested in order and its countdown runs only on ticks on which the waits before it hold.
#include <initializer_list>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_34_50/stage_type_36.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

constexpr int32_t kSpawnX = Fixed16(768);
constexpr int32_t kViewStep = Fixed16(128);  // each move of the view to the left
constexpr int32_t kSlowCentre = Fixed16(2);  // per run
constexpr uint8_t kSlot7Team = 18;
constexpr uint8_t kSpawnLevel = 40;
constexpr uint32_t kBanner = 10;
constexpr int8_t kStageResult = -1;  // 255

namespace cmd {
constexpr int32_t kTurn = 2, kPose = 4, kAction4 = 5, kPlace = 6, kWalkIn = 7, kFace = 8, kMeet = 9,
                  kThrow = 10, kRoleMessage = 11;
}  // namespace cmd

// The closing messages by variant (GameState +944); other variants show none.
struct VariantMessage {
  int8_t variant;
  uint32_t id;
};
constexpr VariantMessage kClosingMessages[] = {{47, 6}, {49, 7}, {51, 8}};

// The two fighters: kind 8 in slot 7 on team 18 (kept), then kind 10 in slot 8 on its kind's
// team; both at level 40 without a controller.
void SpawnPair(Guest g) {
  SpawnTeamFighter(g, StageType36::kSlot7Kind, 7, kSpawnX, 0, kSpawnLevel, kSlot7Team, 0);
  SpawnStageFighter(g, StageType36::kSlot8Kind, 8, kSpawnX, 0, kSpawnLevel, 0);
}

}  // namespace

uint32_t StageType36Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType36Task1> s(g, task);
  const GuestAddr stage = s.stage;
  Stage& st = StageView(g, stage);
  switch (s.state) {
    case 0:
      SpawnPair(g);
      SetSlotCommands(g, stage, {8, 7, 2, 1, 0}, cmd::kPlace);
      s.n = 48;
      s.Next();
      break;
    case 1:
      if (st.stageFader.idle == 0 || !s.AboveZero()) break;
      SetSlotCommands(g, stage, {2, 1, 0}, cmd::kWalkIn);
      s.w.targetCentre = rex::ppc::SubW(s.w.targetCentre, kViewStep);
      s.n = 32;
      s.Next();
      break;
    case 2:
      if (FindFirstBusyFighterSlot0To5(g) != 0 || !s.AboveZero()) break;
      SetSlotParameter(g, stage, 7, s.view.edgeLeft);
      SetSlotCommand(g, stage, 7, cmd::kTurn);
      s.Push({1, 2});
      s.Next();
      break;
    case 3:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 7, cmd::kMeet);
      SetSlotCommand(g, stage, 8, cmd::kFace);
      SetSlotParameter(g, stage, 0, 48);
      SetSlotParameter(g, stage, 2, 32);
      SetSlotParameter(g, stage, 1, 32);
      SetSlotCommands(g, stage, {2, 1, 0}, cmd::kPose);
      s.n = 128;
      s.Next();
      break;
    case 4:
      if (s.Result(kSlot7) != 1 || !s.AboveZero()) break;
      s.Push({3});
      s.Next();
      break;
    case 5:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 7, cmd::kThrow);
      s.Next();
      break;
    case 6:
      if (s.Result(kSlot7) >= 0) break;
      SetSlotParameter(g, stage, 8, s.view.edgeLeft);
      SetSlotCommand(g, stage, 8, cmd::kTurn);
      s.w.targetCentre = rex::ppc::SubW(s.w.targetCentre, kViewStep);
      s.w.centreSpeed = kSlowCentre;
      s.Next();
      break;
    case 7:
      if (s.w.targetCentre != s.w.currentCentre) break;
      SetSlotParameter(g, stage, 8, 0);
      SetSlotCommand(g, stage, 8, cmd::kAction4);
      s.n = 64;
      s.Next();
      break;
    case 8:
      if (!s.AboveZero()) break;
      s.Push({4});
      s.Next();
      break;
    case 9:
      if (!s.WindowIdle()) break;
      SetSlotCommands(g, stage, {2, 1}, cmd::kRoleMessage);
      s.Next();
      break;
    case 10:
      if (!s.WindowIdle()) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), kBanner);
      s.Next();
      break;
    case 11: {
      if (st.banner.state.current != StageBanner::kIdle) break;
      const int8_t variant = int8_t(GameStateView(g).nextStageType);
      RequestResourceSetFiles(g, variant);
      for (const VariantMessage& m : kClosingMessages) {
        if (m.variant == variant) s.Push({m.id});
      }
      s.n = 48;
      s.Next();
      break;
    }
    case 12:
      if (!s.WindowIdle() || !s.AboveZero()) break;
      GameStateView(g).scriptByte945 = kStageResult;
      s.Next();
      break;
    default:
      break;  // 13 and above rest
  }
  return 1;
}

}  // namespace qf
