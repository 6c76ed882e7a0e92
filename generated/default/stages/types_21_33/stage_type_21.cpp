// Stage type 21's class: event 1's script. The script's fighter of slot 8 is faded only while it is
// there: a spawn that found no memory, or a fighter gone before the fade is over, is passed over
// and the script goes on counting.
#include "stages/types_21_33/stage_type_21.h"

#include <array>
#include <initializer_list>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/shape/event_cast.h"
#include "stages/shape/intermediate_frame.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

using rex::ppc::MulS;
using rex::ppc::SubS;

namespace {

static_assert(StageType21::kPhases.size() == 9 &&
              StageType21::kPhases.back().phase == IntermediateStage::kClosingIdleState);

static_assert(StageType21Task1::kWatched.size() == std::size(StageType21Task1{}.results));

// The opening's fighters.
constexpr uint32_t kGuideKind = 10, kPartyKind = 1;
constexpr uint8_t kGuideLevel = 1, kPartyLevel = 35;
constexpr uint16_t kPartyController = 2;
constexpr int32_t kPartyDepth = Fixed16(96);
constexpr int32_t kNewcomerOffset = Fixed16(256);  // 256.0 right of the view's right edge

// The script's counts and widths.
constexpr int32_t kMessageWait = 48;
constexpr int32_t kFadeFrames = 256;  // the newcomer's countdown (also its B word)
constexpr int32_t kFadeInFrom = 127;  // the fade-in runs from this count down
constexpr int32_t kMusicFadeTicks = 112;
constexpr int32_t kHandOverWait = 128;
constexpr int32_t kEntryHalfWidth = Fixed16(64);
constexpr int32_t kTargetHalfWidth = Fixed16(160);
constexpr int32_t kMusicTrack = 2;
constexpr uint32_t kFirstMessage = 40, kSecondMessage = 41;

// The float the script fades on the newcomer runs between the image's 0.0 (addr::kCoordLow) and
// 1.0 (addr::kCoordHigh) by the image float addr::kFloat82014150 per tick (the computed cells'
// scale as well).

namespace cmd {
constexpr int32_t kEnter = 3, kStand = 4, kGather = 8, kNewcomerEnter = 3, kNewcomerWait = 5,
                  kNewcomerOn = 6;
}  // namespace cmd

static_assert(StageType21::kHandOverEvent == kHandOverEvent);

void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t command) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, command);
}

}  // namespace

uint32_t StageType21Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType21Task1> s(g, task);
  SlotCommandBlock& block = StageView(g, s.stage).slotCommandBlock;
  const int32_t p0 = StageTask::GetPrincipalSlot0(g, task);
  switch (s.state) {
    case 0:
      SpawnStageFighter(g, kGuideKind, int32_t(StageType21::kGuideSlot), 0, 0, kGuideLevel, 0);
      // A principal slot word that names no fighter slot is no slot to fill.
      if (p0 >= 0 && uint32_t(p0) < kStageFighterSlots && !SlotFighter(g, uint32_t(p0))) {
        SpawnStageFighter(g, kPartyKind, p0, 0, kPartyDepth, kPartyLevel, kPartyController);
      }
      Give(g, s.stage, {int32_t(StageType21::kGuideSlot), 2, 1, p0, 0}, cmd::kEnter);
      s.n = 0;
      s.Next();
      break;
    case 1:
      if (StageView(g, s.stage).stageFader.idle == 0) break;
      Give(g, s.stage, {2, 1, p0, 0}, cmd::kStand);
      s.n = kMessageWait;
      s.Next();
      break;
    case 2:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      if (!s.AboveZero()) break;
      s.Push({kFirstMessage, kSecondMessage});
      s.Next();
      break;
    case 3: {
      if (!s.WindowIdle()) break;
      SpawnNewcomer(g, rex::ppc::AddW(s.view.edgeRight, kNewcomerOffset));
      SetSlotCommand(g, s.stage, int32_t(StageType21::kNewcomerSlot), cmd::kNewcomerEnter);
      Give(g, s.stage, {int32_t(StageType21::kGuideSlot), 2, 1, p0, 0}, cmd::kGather);
      s.n = kFadeFrames;
      SetSlotParameter(g, s.stage, int32_t(StageType21::kNewcomerSlot), kFadeFrames);
      s.w.currentHalfWidth = kEntryHalfWidth;
      block.commandCounter = kMusicFadeTicks;
      s.w.targetHalfWidth = kTargetHalfWidth;
      s.Next();
      break;
    }
    case 4: {
      // The music fades on its own count beside the newcomer's.
      if (block.commandCounter > 0) {
        block.commandCounter = block.commandCounter - 1;
        SetMusicLevel(g,
                      MulS(float(int32_t(block.commandCounter)), g.f32(kStageMusicLevelPerPass)));
      }
      const int32_t n = s.n;
      if (n <= kFadeInFrom) {
        SetNewcomerFade(g, SlotFighter(g, StageType21::kNewcomerSlot),
                        SubS(g.f32(addr::kCoordHigh), MulS(float(n), g.f32(addr::kFloat82014150))));
      }
      SetSlotCommand(g, s.stage, int32_t(StageType21::kNewcomerSlot), cmd::kNewcomerWait);
      if (!s.AboveZero()) break;
      RequestMusicTrack(g, kMusicTrack, 0);
      SetSlotCommand(g, s.stage, int32_t(StageType21::kNewcomerSlot), cmd::kNewcomerOn);
      s.n = kHandOverWait;
      s.Next();
      break;
    }
    case 5:
      if (!s.AboveZero()) break;
      SetNewcomerFade(g, SlotFighter(g, StageType21::kNewcomerSlot), g.f32(addr::kCoordHigh));
      GameStateView(g).stageEvent = StageType21::kHandOverEvent;
      s.Next();
      break;
    default:
      break;  // 6: the script rests
  }
  return 1;
}

}  // namespace qf
