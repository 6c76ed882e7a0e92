// Stage type 37's scene script (StageType37Task1::Step). Each call commits the step latch, acts on
// the current state and answers 1; a state that is done requests the next one. States 0 to 10 run
// in order; state 10 picks the ending by the variant: 11 and 12 (slot 7 dissolves, result 255),
// 13 to 15 (the closing fade, result 254) or 16 (result 255); all rest in 17. A wait on a fighter
// that is not there does not hold; a fade or write through one is passed over.
#include <initializer_list>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/sprites/sprite_object_a.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_34_50/stage_type_37.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

constexpr int32_t kSpawnX = Fixed16(768);
constexpr int32_t kSlot8Arrives = Fixed16(32);  // right of the centre
constexpr int32_t kSlot8Mark = Fixed16(48);     // where command 4 stops slot 8's walk
constexpr int32_t kPartyFade = 256;
constexpr int32_t kFadeFrom = 127;  // the party's fade runs while T is at most this
constexpr int32_t kSlot7Fade = 63;
constexpr uint32_t kBanner = 11;
constexpr int8_t kResult255 = -1;
constexpr int8_t kResult254 = -2;

namespace cmd {
constexpr int32_t kTurn = 2, kEnter = 3, kStance = 6, kFinish = 7, kStrike = 8, kStruck = 9,
                  kVanish = 10, kRoleMessages = 11, kDissolve = 12;
}  // namespace cmd

// The endings by variant (GameState +944): the message and the state they go on to.
struct EndingRow {
  int8_t variant;
  uint32_t message;
  int16_t next;
};
constexpr EndingRow kEndings[] = {{47, 7, 11}, {49, 8, 13}, {51, 9, 16}};

constexpr uint32_t kParty[] = {0, 1, 2, 6};

void SetFade(Guest g, GuestAddr f, float v) {
  if (f) g.ref<Fighter>(f).vector1776.a = v;
}
void SetPartyFade(Guest g, float v) {
  for (uint32_t slot : kParty) SetFade(g, SlotFighter(g, slot), v);
}
// C0 - T x C1 in one rounding.
float FadeAt(Guest g, int32_t t, GuestAddr step) {
  return -rex::ppc::FmsubS(float(t), g.f32(step), g.f32(addr::kCoordHigh));
}

bool FaderIdle(Guest g, GuestAddr stage) {
  return StageView(g, stage).stageFader.idle != 0;
}

}  // namespace

uint32_t StageType37Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType37Task1> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0:
      SpawnStageFighter(g, StageType37::kSlot8Kind, 8, kSpawnX, 0, 0, 0);
      SetSlotCommand(g, stage, 8, cmd::kEnter);
      SetSlotParameter(g, stage, 8, kSlot8Mark);
      s.Next();
      break;
    case 1: {
      if (!FaderIdle(g, stage)) break;
      const GuestAddr f = SlotFighter(g, 8);
      if (!f ||
          g.ref<GameObject>(f).body.position[0] < rex::ppc::AddW(s.w.targetCentre, kSlot8Arrives)) {
        break;
      }
      SetSlotCommands(g, stage, {2, 1, 0}, cmd::kEnter);
      s.n = kPartyFade;
      for (int32_t slot : {2, 1, 0}) SetSlotParameter(g, stage, slot, kPartyFade);
      TriggerSoundEffect(g, 576, 0);
      s.Next();
      break;
    }
    case 2:
      if (s.n <= kFadeFrom) SetPartyFade(g, FadeAt(g, s.n, addr::kFloat82014150));
      if (!s.AboveZero()) break;
      SetSlotCommands(g, stage, {2, 1, 0}, cmd::kStance);
      s.Push({1, 2});
      s.Next();
      break;
    case 3: {
      if (!s.WindowIdle()) break;
      SetPartyFade(g, g.f32(addr::kCoordHigh));
      const GuestAddr f = SpawnStageFighter(g, StageType37::kSlot7Kind, 7, kSpawnX, 0, 0, 0);
      SetFade(g, f, g.f32(addr::kCoordLow));
      SetSlotCommand(g, stage, 7, cmd::kEnter);
      TriggerSoundEffect(g, 583, 0);
      SetSlotParameter(g, stage, 8, s.view.scrollRight);
      SetSlotCommand(g, stage, 8, cmd::kTurn);
      s.n = kSlot7Fade;
      s.Next();
      break;
    }
    case 4:
      SetFade(g, SlotFighter(g, 7), FadeAt(g, s.n, kSpriteSizeFactor));
      if (!s.AboveZero()) break;
      SetSlotCommand(g, stage, 7, cmd::kStance);
      s.Push({3, 4});
      s.Next();
      break;
    case 5:
      if (!s.WindowIdle()) break;
      SetFade(g, SlotFighter(g, 7), g.f32(addr::kCoordHigh));
      SetSlotCommand(g, stage, 7, cmd::kStrike);
      SetSlotParameter(g, stage, 8, 0);
      SetSlotCommand(g, stage, 8, cmd::kStruck);
      s.Next();
      break;
    case 6:
      if (s.Result(kSlot8) >= 0) break;
      s.Push({5});
      s.Next();
      break;
    case 7:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, stage, 7, 0);
      SetSlotCommand(g, stage, 7, cmd::kVanish);
      s.n = 32;
      s.Next();
      break;
    case 8:
      if (s.Result(kSlot7) != 1 || !s.WindowIdle() || !FaderIdle(g, stage)) break;
      if (!s.AboveZero()) break;
      SetSlotCommands(g, stage, {2, 1}, cmd::kRoleMessages);
      s.Next();
      break;
    case 9:
      if (!s.WindowIdle()) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), kBanner);
      s.Next();
      break;
    case 10: {
      if (StageView(g, stage).banner.state.current != StageBanner::kIdle) break;
      const int8_t variant = int8_t(GameStateView(g).nextStageType);
      RequestResourceSetFiles(g, variant);
      const EndingRow* ending = nullptr;
      for (const EndingRow& e : kEndings) {
        if (e.variant == variant) ending = &e;
      }
      if (!ending) {
        REX_LOG_ONCE(rex::StageLog(), warn,
                     "stage type 37: variant {} has no ending; the scene waits in state 10",
                     int(variant));
        break;
      }
      s.Push({ending->message});
      s.Goto(ending->next);
      break;
    }
    case 11:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, stage, 7, 0);
      SetSlotCommand(g, stage, 7, cmd::kDissolve);
      TriggerSoundEffect(g, 586, 0);
      s.n = 48;
      s.Next();
      break;
    case 12:
      if (s.Result(kSlot7) >= 0 || !s.AboveZero()) break;
      GameStateView(g).scriptByte945 = kResult255;
      s.Goto(kFinished);
      break;
    case 13:
    case 14:
    case 15:
      if (!s.CloseWithFade(13)) break;
      SetSlotCommands(g, stage, {2, 1}, cmd::kFinish);
      GameStateView(g).scriptByte945 = kResult254;
      s.Goto(kFinished);
      break;
    case 16:
      if (!s.WindowIdle()) break;
      GameStateView(g).scriptByte945 = kResult255;
      s.Goto(kFinished);
      break;
    default:
      break;  // 17 and above rest
  }
  return 1;
}

}  // namespace qf
