// The special event's script: one state's work per pass, states 0 to 30 in one table. The timer T
// is the block's tick countdown, the music countdown U its command counter. A state whose fighter
// is missing waits where it tests the fighter and skips only the work on it.
#include <array>
#include <initializer_list>
#include <span>

#include "core/graphics/graphics_object.h"
#include "core/records/game_state.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/intermediate_stage/event8_task.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

namespace k = special_event;
using Task = IntermediateStageSpecialEventTask;
using rex::ppc::MulS;

constexpr int32_t kRamp = 256;           // the fades' and the colour ramp's length in passes
constexpr int32_t kIdleAction = 16;      // slot 7's answer while a fighter stands idle
constexpr int32_t kDone = 1;             // a slot command's answer once it has finished
constexpr uint8_t kCueKeepingType = 18;  // the type that plays cue 492 after the pictures

// Short forms for the state functions. SetA writes slot commands and SetB their parameters. A
// parameter can also serve as storage: slot 15's holds the view's centre between states, read back
// with GetB.
struct Script : EventScript<Task> {
  using EventScript<Task>::EventScript;

  be<int32_t>& U() { return StageView(g, stage).slotCommandBlock.commandCounter; }
  int32_t P0() { return StageTask::GetPrincipalSlot0(g, task); }
  // Returns 0 for an empty slot and also for a number out of range, negative ones included,
  // because the comparison is unsigned.
  GuestAddr F(int32_t slot) {
    return uint32_t(slot) < GameState::kFighterSlots ? SlotFighter(g, uint32_t(slot)) : 0;
  }
  static int32_t X(Guest g, GuestAddr f) { return g.ref<GameObject>(f).body.position[0]; }
  void SetA(std::initializer_list<int32_t> slots, int32_t command) {
    for (int32_t s : slots) SetSlotCommand(g, stage, s, command);
  }
  void SetB(std::initializer_list<int32_t> slots, int32_t value) {
    for (int32_t s : slots) SetSlotParameter(g, stage, s, value);
  }
  int32_t GetB(int32_t slot) { return SlotParameterOf(g, stage, uint32_t(slot)); }
  // B[slot] = x of the fighter in `from`; nothing while that slot is empty.
  void SetBToX(int32_t slot, int32_t from) {
    if (const GuestAddr f = F(from)) SetB({slot}, X(g, f));
  }
  bool Done(uint32_t result) const { return Result(result) == kDone; }
  // Results: +48 slot 0, then +72 slot 7, +76 slot 8, +80 slot 12, +84 slot 11, +88 slot 10.
  static constexpr uint32_t kSlot0 = 0, kSlot7 = 6, kSlot8 = 7, kSlot12 = 8, kSlot11 = 9,
                            kSlot10 = 10;
  bool Slots11And12Done() const { return Done(kSlot12) && Done(kSlot11); }
  bool Settled() const { return w.currentCentre == w.targetCentre; }
  // T - 1 stored; true once it is 0 or below.
  bool CountDown() { return AboveZero(); }

  void Sound(int32_t id) { TriggerSoundEffect(g, id, 0); }
  void Cue(int32_t id) { GamePlayScene::PlayCueOnActiveTrack(g, stage, id); }
  void Track(int32_t track) { RequestMusicTrack(g, track, 0); }
  float C0() { return g.ref<be<float>>(addr::kCoordLow); }
  float C1() { return g.ref<be<float>>(addr::kCoordHigh); }
  float Fade() { return SpecialEventFade(g, n); }
  // The level is the remaining count times a step read from guest memory, so a falling count
  // lowers the music evenly and a count of 0 silences it.
  void MusicAt(int32_t level_count, GuestAddr step) {
    SetMusicLevel(g, MulS(float(level_count), g.ref<be<float>>(step)));
  }

  // The selected member's fade value (its colour's fourth float).
  void MemberFade(float v) {
    if (t.selected < Task::kMembers) t.members[t.selected].base.colourA[3] = v;
  }
  // Slots 12 and 11's fighters take the value as their visibility.
  void FighterFade(float v) {
    for (int32_t s : {12, 11}) {
      if (const GuestAddr f = F(s)) g.ref<Fighter>(f).vector1776.a = v;
    }
  }
  void CueLevel(float v) { GamePlayScene::SetActiveTrackCueLevel(g, stage, v); }
  // The party's shadows off (0) or back (1).
  void Shadows(uint8_t on) {
    for (int32_t s : {1, 2, 7, 8, P0(), 6}) {
      if (const GuestAddr f = F(s)) g.ref<Fighter>(f).sprite.shadow = on;
    }
  }
  // The script ends: what the task holds is released before the stage frees it.
  void Finish() {
    for (uint32_t m = 0; m < Task::kMembers; ++m) {
      // The 224 is the distance between two members in guest memory and has to equal the size of
      // one member.
      GraphicsObject::Destruct(g, rex::AddrOf(task, &Task::members) + m * 224);
    }
    Goto(Task::kFinished);
  }
};

using StateWork = void (*)(Script& s);

// The rising-timer fade of states 11 and 14: T up, the member, the fighters and the cue level;
// true once T has reached 256.
bool RisingFade(Script& s) {
  s.n = rex::ppc::AddW(s.n, 1);
  const float v = s.Fade();
  s.MemberFade(v);
  s.FighterFade(v);
  s.CueLevel(v);
  return s.n >= kRamp;
}

// The falling-timer fade of states 12 and 15, member `member` with cue `cue` at 255; true once T
// has come down to 0.
bool FallingFade(Script& s, uint32_t member, int32_t cue) {
  s.n = rex::ppc::SubW(s.n, 1);
  // A T still above 256 only counts down. Entered at 256, the first call gives 255 and so plays
  // the cue at once; the 256th call gives 0 and ends the fade.
  if (s.n > kRamp) return false;
  if (s.n == kRamp - 1) s.Cue(cue);
  s.t.selected = member;
  s.MemberFade(s.Fade());
  return s.n <= 0;
}

// The closing messages of states 25 and 28 by branch byte; other values push none.
struct BranchMessages {
  uint8_t branch;
  std::array<uint32_t, 2> ids;
  uint8_t count;
};
// The count tells how many ids are real. Only branch 37 has two here; the 0 in the other rows is
// filler and is never pushed.
constexpr auto kBannerMessages = std::to_array<BranchMessages>({
    {30, {24, 0}, 1},
    {31, {28, 0}, 1},
    {32, {31, 0}, 1},
    {35, {34, 0}, 1},
    {37, {36, 37}, 2},
});
constexpr auto kPartingMessages = std::to_array<BranchMessages>({
    {30, {25, 0}, 1},
    {31, {29, 0}, 1},
    {32, {32, 0}, 1},
    {35, {35, 0}, 1},
    {37, {38, 0}, 1},
});
void PushByBranch(Script& s, std::span<const BranchMessages> rows) {
  const uint8_t b = GameStateView(s.g).nextStageType;
  for (const BranchMessages& row : rows) {
    if (row.branch != b) continue;
    for (uint32_t i = 0; i < row.count; ++i) s.Push({row.ids[i]});
  }
}

// State 29's ways on: to 30 (the view handed back first) or straight to the end.
struct BranchWay {
  uint8_t branch;
  int16_t next;
};
constexpr auto kWaysOn = std::to_array<BranchWay>({
    {30, 30},
    {31, 30},
    {32, 30},
    {35, 31},
    {37, 31},
});

// State 29 would come back to the warning on every pass it waits; the flag lets it through once.
rex::OnceFlag g_branch_without_way;

// --- States 0 to 19 -----------------------------------------------------------------------------

void State0(Script& s) {
  s.SetA({2, 1}, 35);
  // Slot 8 is sent with the principal's x as its parameter. If the principal's slot is empty the
  // old parameter stays, and command 2 is given all the same.
  s.SetBToX(8, s.P0());
  s.SetA({8}, 2);
  s.Next();
}
void State1(Script& s) {
  if (!s.WindowIdle()) return;
  // The centre is saved before it is replaced by the midpoint of slots 0 and 8; state 4 puts it
  // back. Fighters at 100 and 300 give a centre of 200.
  s.SetB({15}, s.w.targetCentre);
  const GuestAddr f0 = s.F(0), f8 = s.F(8);
  if (f0 && f8) s.w.targetCentre = rex::ppc::AddW(Script::X(s.g, f0), Script::X(s.g, f8)) / 2;
  s.Next();
}
void State2(Script& s) {
  if (!s.Settled()) return;
  s.SetB({0}, 0);
  s.SetA({0}, 36);
  s.SetA({2, 1, s.P0()}, 39);
  s.Next();
}
void State3(Script& s) {
  const GuestAddr f0 = s.F(0), f8 = s.F(8);
  if (!f0 || !f8) return;
  // The subtraction is done in 64 bits so that neither it nor the change of sign can overflow. The
  // scene goes on once the two are 128 units apart or less.
  const int64_t apart = int64_t(Script::X(s.g, f8)) - Script::X(s.g, f0);
  if ((apart < 0 ? -apart : apart) > Fixed16(128)) return;
  s.SetB({8}, 48);
  s.SetA({8}, 37);
  s.SetB({0}, -80);
  s.SetA({0}, 38);
  s.Sound(392);
  s.Sound(494);
  s.Next();
}
void State4(Script& s) {
  if (s.Result(Script::kSlot0) != 9) return;
  s.Push({9});
  // Slot 8's x is passed along from slot 2 to slot 1 to the principal, so all three get the same
  // target. The order matters, as each copy reads the one before.
  s.SetBToX(2, 8);
  s.SetB({1}, s.GetB(2));
  s.SetB({s.P0()}, s.GetB(1));
  s.SetA({2, 1, s.P0()}, 2);
  s.w.targetCentre = s.GetB(15);
  s.Next();
}
void State5(Script& s) {
  if (!s.WindowIdle() || !s.Settled()) return;
  s.SetA({0}, 1);
  s.Push({10, 11, 12});
  s.Next();
}
void State6(Script& s) {
  if (!s.WindowIdle()) return;
  s.SetB({s.P0()}, 0);
  s.SetA({s.P0()}, 40);
  s.SetB({8}, 0);
  s.SetA({8}, 41);
  // This count is the music fade of the next state, which starts it only after slot 8 has finished
  // command 41.
  s.n = 128;
  s.Sound(526);
  s.Next();
}
void State7(Script& s) {
  if (!s.Done(Script::kSlot8)) return;
  if (s.n > 0) {
    s.MusicAt(s.n, addr::kFloat82014150);
    if (!s.CountDown()) return;
  }
  s.SetA({7, 2, 1, s.P0()}, 4);
  s.w.targetHalfWidth = 0;
  s.w.halfWidthSpeed = Fixed16(1);
  // State 8 counts upwards and tests for passes 1 and 20, so it needs to start from 0.
  s.n = 0;
  s.Next();
}
void State8(Script& s) {
  s.n = rex::ppc::AddW(s.n, 1);
  if (s.n == 1) {
    s.Sound(698);
  } else if (s.n == 20) {
    s.Sound(551);
  }
  RunSpecialEventColourRamp(s.g, s.stage, s.Fade(), false);
  if (s.n < kRamp) return;
  s.SetA({7, 2, 1, s.P0(), 6}, 43);
  s.Sound(528);
  {
    // One cleared record serves four kind-50 fighters, all placed at the view's target centre in
    // slots 12 down to 9.
    rex::GuestStackFrame frame(s.g, sizeof(SpawnRecord));
    const GuestAddr record = frame.addr();
    ClearSpawnRecord(s.g, record);
    SpawnRecord& r = s.g.ref<SpawnRecord>(record);
    r.flags = 0;
    r.level = 1;
    r.controller = 0;
    for (uint32_t slot : {12u, 11u, 10u, 9u}) {
      SpawnFighter(s.g, record, 50, slot, s.w.targetCentre, 0);
    }
  }
  s.SetA({9, 10, 11, 12}, 45);
  s.Track(4);
  s.n = kRamp;
  s.Shadows(0);
  s.Next();
}
void State9(Script& s) {
  for (int32_t slot : {1, 2}) {
    const GuestAddr f = s.F(slot);
    // Returning here also holds the timer, so the fade starts only when slots 1 and 2 stand idle.
    // An empty slot does not hold it up.
    if (f && CurrentAction(s.g, f) != kIdleAction) return;
  }
  // T enters at 256 and is tested before it is lowered, so 252 is met on the fifth counted pass.
  if (s.n == 252) s.Cue(529);
  s.n = rex::ppc::SubW(s.n, 1);
  s.t.show = 1;
  s.t.selected = 0;
  s.MemberFade(s.Fade());
  if (s.n > 0) return;
  s.Push({13});
  s.SetB({12}, 1);
  s.SetB({11}, 2);
  s.SetA({11, 12}, 47);
  s.Next();
}
void State10(Script& s) {
  if (!s.Slots11And12Done() || !s.WindowIdle()) return;
  s.Push({14});
  s.SetB({11}, 4);
  s.SetA({12}, 49);
  s.SetA({11}, 46);
  s.Sound(530);
  s.Next();
}
void State11(Script& s) {
  if (!s.Slots11And12Done() || !s.WindowIdle()) return;
  // T is 0 only before the first RisingFade call, which makes this sound play once.
  if (s.n == 0) s.Sound(531);
  if (!RisingFade(s)) return;
  s.SetA({11, 12}, 45);
  s.Next();
}
void State12(Script& s) {
  if (!FallingFade(s, 1, 532)) return;
  s.Push({15, 16});
  s.SetB({12}, 0);
  s.SetB({11}, 128);
  s.SetA({12}, 51);
  s.SetA({11}, 52);
  // The rising fade left these two at its last value; they are set afresh here for the next
  // picture.
  s.FighterFade(s.C1());
  s.Next();
}
void State13(Script& s) {
  if (!s.Slots11And12Done() || !s.WindowIdle()) return;
  s.SetB({12}, 6);
  s.SetB({11}, 8);
  s.SetA({12}, 46);
  s.SetA({11}, 47);
  // A second countdown is needed because state 14 lowers the music while T drives the rising fade.
  s.U() = 112;
  s.Sound(533);
  s.Next();
}
void State14(Script& s) {
  if (!s.Slots11And12Done()) return;
  if (s.U() > 0) {
    // The music count is lowered before use, so it goes from 111 to 0. It is done long before the
    // 256 passes of the fade are, and track 22 is requested after that.
    s.U() = rex::ppc::SubW(s.U(), 1);
    s.MusicAt(s.U(), kStageMusicLevelPerPass);
  }
  if (!RisingFade(s)) return;
  s.SetA({12}, 45);
  s.Track(22);
  s.Next();
}
void State15(Script& s) {
  if (!FallingFade(s, 2, 534)) return;
  s.Push({17});
  s.SetB({12}, 0);
  s.SetB({11}, 1);
  s.SetB({10}, 0);
  s.SetA({11, 12}, 53);
  s.SetA({10}, 54);
  s.FighterFade(s.C1());
  s.Next();
}
void State16(Script& s) {
  if (!s.Done(Script::kSlot10) || !s.WindowIdle()) return;
  s.SetB({11, 12}, 10);
  s.SetA({11, 12}, 46);
  s.SetA({10}, 55);
  s.n = 64;
  s.Sound(536);
  s.Next();
}
void State17(Script& s) {
  // This countdown leaves T at 0, and state 18 does not touch it. State 19 relies on that for its
  // rise to 256.
  if (!s.Done(Script::kSlot10) || !s.CountDown()) return;
  s.Push({18});
  s.SetB({9}, 128);
  s.SetA({9}, 56);
  s.SetB({8}, 0);
  s.SetA({8}, 59);
  s.Next();
}
void State18(Script& s) {
  if (!s.Done(Script::kSlot8) || !s.WindowIdle()) return;
  s.SetA({8}, 60);
  s.Sound(537);
  s.Next();
}
void State19(Script& s) {
  if (!s.Done(Script::kSlot8)) return;
  s.n = rex::ppc::AddW(s.n, 1);
  const float v = s.Fade();
  s.MemberFade(v);
  s.CueLevel(v);
  if (s.n < kRamp) return;
  s.SetA({8, 7, 2, 1, s.P0(), 6}, 61);
  s.SetB({9, 10, 11, 12}, 4);
  s.SetA({9, 10, 11, 12}, 69);
  s.U() = 112;
  // One less than the full ramp, because state 20 knows its first ramp pass by exactly this value.
  s.n = kRamp - 1;
  s.t.show = 0;
  s.Shadows(1);
  // The test is on the current stage type, not on the branch byte used for the messages.
  if (GameStateView(s.g).stageType == kCueKeepingType) {
    s.Cue(492);
    GamePlayScene::SetActiveTrackCueLevel(s.g, s.stage, s.C0());
  } else {
    GamePlayScene::StopActiveTrackCue(s.g, s.stage);
  }
  s.Sound(528);
  s.Next();
}

// --- States 20 to 30 ----------------------------------------------------------------------------

void State20(Script& s) {
  if (s.U() > 0) {
    s.U() = rex::ppc::SubW(s.U(), 1);
    s.MusicAt(s.U(), kStageMusicLevelPerPass);
    // On the pass where the count reaches 0 the state does not return but goes straight on to test
    // slot 8.
    if (s.U() > 0) return;
  }
  const GuestAddr f8 = s.F(8);
  if (!f8 || CurrentAction(s.g, f8) != kIdleAction) return;
  float level;
  // True on one pass only, as CountDown below lowers T to 254 in the same pass; track 2 is thus
  // requested once.
  if (s.n == kRamp - 1) {
    RequestMusicTrack(s.g, 2, uint32_t(IntTimesConstantK(s.g, 1350)));
    level = s.C0();
  } else {
    level = s.Fade();
  }
  SetMusicLevel(s.g, level);
  RunSpecialEventColourRamp(s.g, s.stage, s.Fade(), true);
  if (!s.CountDown()) return;
  s.n = 64;
  s.Next();
}
void State21(Script& s) {
  if (!s.CountDown()) return;
  s.Push({19, 20, 21, 22});
  // Stored now for command 2, which state 22 gives when message 21 comes up.
  s.SetBToX(8, 7);
  s.Next();
}
void State22(Script& s) {
  const GuestAddr window = StageTask::GetMessageWindow(s.g, s.task);
  // This stands before the idle test because message 21 is the third of four and the window is
  // still busy then. The command is rewritten on each pass the message shows.
  if (s.g.ref<MessageWindow>(window).currentId == 21) s.SetA({8}, 2);
  if (!s.WindowIdle()) return;
  s.SetB({8}, 16);
  s.SetA({8}, 62);
  s.SetB({7}, 0);
  s.SetA({7}, 63);
  s.n = 64;
  s.Next();
}
void State23(Script& s) {
  // Slot 7 must be empty and slot 8 done before the 64 passes begin to count.
  if (s.Result(Script::kSlot7) >= 0 || !s.Done(Script::kSlot8) || !s.CountDown()) return;
  s.Push({23});
  s.n = 112;
  s.Next();
}
void State24(Script& s) {
  if (!s.WindowIdle()) return;
  if (s.n > 0) {
    s.MusicAt(s.n, kStageMusicLevelPerPass);
    if (!s.CountDown()) return;
  }
  s.SetA({0}, 9);
  StageBanner::Show(s.g, StageTask::GetStageBanner(s.g, s.task), 6);
  s.Next();
}
void State25(Script& s) {
  const GuestAddr banner = StageTask::GetStageBanner(s.g, s.task);
  // Waits for the banner to reach 6, the value state 24 passed to Show, before files for the next
  // stage are requested.
  if (s.g.ref<StageBanner>(banner).state.current != 6) return;
  RequestResourceSetFiles(s.g, GameStateView(s.g).nextStageType);
  s.Track(10);
  PushByBranch(s, kBannerMessages);
  s.Next();
}
void State26(Script& s) {
  if (!s.WindowIdle()) return;
  // Slot 15's parameter is used again, now for state 28, which needs the centre from before the
  // move to slot 0.
  s.SetB({15}, s.w.targetCentre);
  if (const GuestAddr f0 = s.F(0)) s.w.targetCentre = Script::X(s.g, f0);
  s.n = 48;
  s.Next();
}
void State27(Script& s) {
  if (!s.Settled() || !s.CountDown()) return;
  s.SetA({0}, 64);
  s.Next();
}
void State28(Script& s) {
  if (!s.Done(Script::kSlot0)) return;
  s.SetA({2, 1, s.P0()}, 65);
  PushByBranch(s, kPartingMessages);
  // Both values are read before the centre is overwritten. With the centre at 300 and 500 saved,
  // the half width becomes 100 and the centre 400, so the view spans both points.
  const int32_t centre = s.w.targetCentre, saved = s.GetB(15);
  s.w.targetHalfWidth = rex::ppc::SubW(saved, centre) / 2;
  s.w.targetCentre = rex::ppc::AddW(centre, saved) / 2;
  s.w.centreSpeed = Fixed16(2);
  s.Next();
}
void State29(Script& s) {
  if (!s.WindowIdle() || !s.Settled()) return;
  // Loaded for state 30. Branches 35 and 37 do not use it: they finish here and so skip EndEvent
  // and the work on slot 8.
  s.n = 32;
  const uint8_t b = GameStateView(s.g).nextStageType;
  for (const BranchWay& way : kWaysOn) {
    if (way.branch != b) continue;
    if (way.next == Task::kFinished) {
      s.Finish();
    } else {
      s.Goto(way.next);
    }
    return;
  }
  // No way on for this branch: the event stays here.
  if (g_branch_without_way.First()) {
    rex::StageLog().warn("special event: branch {} has no way on from state 29; it waits", b);
  }
}
void State30(Script& s) {
  if (!s.CountDown()) return;
  s.EndEvent();
  // An empty slot 8 skips only this block; the task is still finished below.
  if (const GuestAddr f8 = s.F(8)) {
    CreateAttachedDisplayKind0(s.g, f8);
    GameObject& o = s.g.ref<GameObject>(f8);
    o.actor.secondRange = 1;  // its scroll-participation byte
    switch (GameStateView(s.g).stageType) {
      case 21:
      case 24:
      case 26:
      case 29:
        o.actor.areaFlags = 0;
        break;
      default:
        break;
    }
  }
  s.Finish();
}

// The position in the table is the state number, so the order must be kept. The assertion below
// checks only how many entries there are.
constexpr auto kStates = std::to_array<StateWork>({
    State0,  State1,  State2,  State3,  State4,  State5,  State6,  State7,
    State8,  State9,  State10, State11, State12, State13, State14, State15,
    State16, State17, State18, State19, State20, State21, State22, State23,
    State24, State25, State26, State27, State28, State29, State30,
});
static_assert(kStates.size() == Task::kLastState + 1);

}  // namespace

uint32_t IntermediateStageSpecialEventTask::Step(Guest g, GuestAddr task) {
  Script s(g, task);
  // As an unsigned number a negative state lies beyond the table, so it does nothing, just like
  // the finished state.
  const uint16_t state = uint16_t(s.state);
  if (state < kStates.size()) kStates[state](s);
  return 1;
}

}  // namespace qf
