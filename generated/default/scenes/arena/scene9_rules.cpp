// Scene 9's battle rules of every simulation step (survivors, score rules, whether a human plays),
// the results: the standings, the formation and the result walks, the no-winner and victory
// phases, the last phase; the destructor body and the arena file's path.
#include <algorithm>
#include <array>
#include <vector>

#include "core/handles/handle.h"
#include "core/input/input_listener.h"
#include "core/main_loop/display_flags.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/save_blocks.h"
#include "core/sound/sound.h"
#include "core/sprites/quad_sprite.h"
#include "core/timing/state_latch.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/crt/std_vector.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/hud/hud.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage.h"
#include "world/actions/command_dispatch.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/player_displays.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/transform_record.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

constexpr int16_t kVictoryPhase = 11, kFadeOutPhase = 12;
constexpr uint32_t kNeutralAction = 16, kFallenAction = 114, kDownAction = 101;
constexpr uint32_t kFallSequence = 101;
constexpr uint8_t kFallCommand = 3;
constexpr int16_t kFallenDrawLayer = -18;
constexpr uint32_t kIdleAction = 1, kVictoryAction = 88, kDefeatAction = 115;
constexpr uint8_t kPoseCommand = 1;
constexpr int32_t kStandingsCountdown = 90;
// Bounds the waiting steps of PhaseStandings, so an effect or a walk that does not end cannot hold
// the scene in that phase.
constexpr uint32_t kStandingsFrameLimit = 1800;
constexpr int32_t kVictoryCountdown = 600, kFastForwardVictoryCountdown = 120;
constexpr uint32_t kLeaveButtons = 0x803000;  // A, B, BACK
constexpr int32_t kVictoryTrack = 20;
constexpr uint32_t kDefaultExitCode = 3;
// The arena file's folder by display mode and its extension (texts pooled with the stage's).
constexpr uint32_t kFolderMode1Length = 6, kFolderLength = 3, kExtensionLength = 4;

using rex::ppc::AddW;
using rex::ppc::Fixed16;

// Used in both directions: PrepareFighters lets a revived winner stand this far outside the view
// edges, and ChooseTopWinners keeps the formation centre this far inside the scroll limits.
constexpr int32_t kViewMargin = Fixed16(220);
constexpr int32_t kRowDepth = Fixed16(24);
constexpr int32_t kSecondGroupDepth = Fixed16(96), kThirdGroupDepth = Fixed16(192);
constexpr int32_t kMarkerX = Fixed16(92), kMarkerY = Fixed16(240), kMarkerStepY = Fixed16(36);
constexpr int16_t kMarkerOrderStep = 4;

// The column offsets of a row of four, and of a front row of one, two or three top winners.
constexpr std::array<int32_t, 4> kColumnOffsets = {Fixed16(-55), Fixed16(55), Fixed16(-165),
                                                   Fixed16(165)};
struct FrontRowOffsets {
  uint32_t winners;
  std::array<int32_t, 3> offsets;
};
// Entries past the winner count are filler and are not read. A count without a row here, such as
// four, falls back to kColumnOffsets.
constexpr auto kFrontRows = std::to_array<FrontRowOffsets>({
    {1, {0, 0, 0}},
    {2, {Fixed16(-55), Fixed16(55), Fixed16(55)}},
    {3, {0, Fixed16(-110), Fixed16(110)}},
});
constexpr uint32_t kColumns = uint32_t(kColumnOffsets.size());

// The walk states of the result walks.
constexpr int16_t kWalkCheck = 0, kWalkStand = 1, kWalkGo = 2, kWalkArrive = 3, kWalkTurn = 4,
                  kWalkSettle = 5, kWalkDone = 6;

bool ScoreRules(Guest g) {
  return GetByteIfGameModeOne(g, GameStateProfile()) != 0;
}
uint32_t ActionOf(Guest g, GuestAddr f) {
  return rex::CallVirtual<uint32_t>(g, f, Fighter::kSlotActionNumber);
}
// The fighter of a used participant slot, 0 when none.
GuestAddr UsedSlotFighter(Guest g, uint32_t k) {
  return IsArenaParticipant(g, k) ? SlotFighter(g, k) : 0;
}
// A team wins by being in teamList, which TrackSurvivors maintains under the elimination rules.
bool OnWinningTeam(Guest g, GuestAddr scene, GuestAddr f) {
  return Scene9::IsTeamListed(g, scene, g.ref<Fighter>(f).object.actor.teamB) != 0;
}
GuestAddr Member(GuestAddr scene, size_t offset) {
  return scene + uint32_t(offset);
}
// Drops the elements but keeps the storage, so the next Append can reuse it.
void ClearVector(Guest g, GuestAddr vector) {
  stl::Vector& v = g.ref<stl::Vector>(vector);
  v.last = uint32_t(v.first);
}
bool VectorHolds(Guest g, GuestAddr vector, uint32_t value) {
  const stl::Vector v = g.ref<stl::Vector>(vector);
  for (GuestAddr e = v.first; e < v.last; e += 4) {
    if (g.u32(e) == value) return true;
  }
  return false;
}
// Copies the words to the host, so the caller can iterate without holding references into guest
// memory.
std::vector<uint32_t> VectorWords(Guest g, GuestAddr vector) {
  std::vector<uint32_t> out;
  const stl::Vector v = g.ref<stl::Vector>(vector);
  for (GuestAddr e = v.first; e < v.last; e += 4) out.push_back(g.u32(e));
  return out;
}
void Append(Guest g, GuestAddr vector, uint32_t value, const char* what) {
  if (!stl::VectorAppendWord(g, vector, value)) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "scene 9: no memory to grow the {}; {} dropped", what,
                 value);
  }
}
// Zeroing the header after the delete makes a second call do nothing.
void FreeVector(Guest g, GuestAddr vector) {
  stl::Vector& v = g.ref<stl::Vector>(vector);
  if (const GuestAddr storage = v.first) {
    crt::OperatorDelete(g, storage);
    g.ref<stl::Vector>(vector) = {};
  }
}

// The Hud's result 3 (2) leaves with exit code 2 (3) through the fade-out.
bool LeftThroughHud(Guest g, GuestAddr scene) {
  Scene9& s = Scene9View(g, scene);
  const uint32_t result = s.base.hud.result;
  if (result != 2 && result != 3) return false;
  s.base.base.exitCode = result == 3 ? 2 : 3;
  s.base.phase.pending = kFadeOutPhase;
  return true;
}

// Standings records on the host: rank, slot, value, fall time.
struct Standing {
  int32_t rank, slot, value, fallTime;
};
StandingsRecord ToGuest(const Standing& h) {
  StandingsRecord r;
  r.rank = h.rank;
  r.slot = h.slot;
  r.value = h.value;
  r.fallTime = h.fallTime;
  return r;
}

// Score rules order by score, highest first. Otherwise the elimination time decides, smallest
// first, with gaugeA breaking ties. A fighter never eliminated has time -1 and so comes ahead of
// every recorded time.
void RankStandings(Guest g, GuestAddr scene, bool score) {
  std::vector<Standing> list;
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    const GuestAddr f = SlotFighter(g, k);
    if (!f) continue;
    const ActorRecord& a = g.ref<Fighter>(f).object.actor;
    const int32_t value = score ? int32_t(a.score) : int32_t(int16_t(a.gaugeA));
    const int32_t fall = score ? -1 : int32_t(Scene9View(g, scene).eliminationTime[k]);
    list.push_back({-1, int32_t(k), value, fall});
  }
  // The sort is stable, so fighters that compare equal stay in slot order.
  std::stable_sort(list.begin(), list.end(), [&](const Standing& a, const Standing& b) {
    return score ? a.value > b.value : CompareStandingsByElimination(ToGuest(a), ToGuest(b)) != 0;
  });
  for (size_t i = 0; i < list.size(); ++i) {
    if (i == 0) {
      list[i].rank = 0;
    } else {
      const Standing& p = list[i - 1];
      const Standing& c = list[i];
      const bool worse =
          score ? p.value > c.value
                : p.fallTime < c.fallTime || (p.fallTime == c.fallTime && p.value > c.value);
      // Ties share a rank and the next lower entry takes its list position: scores of 50, 50 and
      // 30 get ranks 0, 0 and 2.
      list[i].rank = worse ? int32_t(i) : p.rank;
    }
    // Only as many entries as there are fighters are written. The rest keep their slot of -1,
    // which ends the list for BeginVictory.
    Scene9View(g, scene).standings[i] = ToGuest(list[i]);
  }
}

// Controllers detached, winners revived and pulled into view, the formation centre.
void PrepareFighters(Guest g, GuestAddr scene, bool score) {
  bool first = true;
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    const GuestAddr f = SlotFighter(g, k);
    if (!f) continue;
    GameObject::ClearControlLink(g, f);
    ActorRecord& a = g.ref<Fighter>(f).object.actor;
    // Refilled for every fighter present, losers included, because the team check comes after it.
    a.gaugeC = int16_t(a.gaugeCMax);
    if (!OnWinningTeam(g, scene, f)) continue;
    if (int16_t(g.ref<Fighter>(f).object.actor.gaugeA) < 0) {
      if (!score) {
        // A knocked-out winner may lie far away, so it is first brought to within the margin of
        // the view edges. The sums are 64-bit because adding the margin to an edge could overflow
        // 32 bits.
        const PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
        const int64_t lo = int64_t(int32_t(w.edgeLeft)) - kViewMargin;
        const int64_t hi = int64_t(int32_t(w.edgeRight)) + kViewMargin;
        auto& x = g.ref<Fighter>(f).object.body.position[0];
        const int64_t now = int32_t(x);
        if (now < lo) {
          x = int32_t(lo);
        } else if (now > hi) {
          x = int32_t(hi);
        }
      }
      // Any non-negative gauge counts as standing for the later steps. Without this the winner
      // would miss ChooseTopWinners when bestKey is 0, and its walk would end in kWalkCheck.
      g.ref<Fighter>(f).object.actor.gaugeA = 1;
      if (ActionOf(g, f) == kDownAction) Fighter::Recover(g, f);
    }
    const int32_t x = g.ref<Fighter>(f).object.body.position[0];
    Scene9& s = Scene9View(g, scene);
    // Each winner is averaged with the result so far, so later slots weigh more: x values of 0,
    // 100 and 200 give 0, then 50, then 125. The 64-bit sum avoids overflow before the halving.
    s.formationCentreX = first ? x : int32_t((int64_t(int32_t(s.formationCentreX)) + x) / 2);
    first = false;
  }
}

// Collects the winning slots whose key reaches bestKey, then clamps the formation centre. It needs
// PrepareFighters to have run, which lifts negative gauges and computes that centre.
void ChooseTopWinners(Guest g, GuestAddr scene, bool score) {
  const GuestAddr top = Member(scene, offsetof(Scene9, topWinners));
  ClearVector(g, top);
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    const GuestAddr f = SlotFighter(g, k);
    if (!f || !OnWinningTeam(g, scene, f)) continue;
    const ActorRecord& a = g.ref<Fighter>(f).object.actor;
    const int32_t key = score ? int32_t(a.score) : int32_t(int16_t(a.gaugeA));
    if (key < int32_t(Scene9View(g, scene).bestKey)) continue;
    if (!VectorHolds(g, top, k)) Append(g, top, k, "top winners");
    // Overwritten by each qualifying slot, so it ends as the kind of the last one. BeginVictory
    // uses it only with fewer than two top winners, where that choice is not ambiguous.
    Scene9View(g, scene).winnerKind = g.ref<Fighter>(f).object.body.kind;
  }
  const PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
  Scene9& s = Scene9View(g, scene);
  // The outermost column lies 165 units from the centre, so a centre kept 220 units inside the
  // limits leaves 55 units beside the outermost fighter.
  const int64_t right = int64_t(int32_t(w.scrollRight)) - kViewMargin;
  const int64_t left = int64_t(int32_t(w.scrollLeft)) + kViewMargin;
  const int64_t centre = int32_t(s.formationCentreX);
  if (centre > right) {
    s.formationCentreX = int32_t(right);
  } else if (centre < left) {
    s.formationCentreX = int32_t(left);
  }
}

// Places the slots in columns from row depth `z`; `offsets` overrides the row-of-four columns.
void PlaceGroup(Guest g, GuestAddr scene, const std::vector<uint32_t>& slots, int32_t z,
                const int32_t* offsets) {
  uint32_t column = 0;
  for (uint32_t k : slots) {
    // A skipped slot does not use up a column, so the row closes up without a gap.
    if (k >= kParticipantSlots || !SlotFighter(g, k)) continue;
    Scene9& s = Scene9View(g, scene);
    // The override holds only three offsets. PlaceFormation passes it only when the list size
    // matches the row's winner count, which keeps the column below three.
    const int32_t offset = offsets ? offsets[column] : kColumnOffsets[column];
    s.targetX[k] = AddW(s.formationCentreX, offset);
    s.targetZ[k] = z;
    // After four fighters a new row starts 24 units deeper: of five slots placed from depth 0, the
    // fifth gets column 0 at depth 24.
    if (++column == kColumns) {
      column = 0;
      z += kRowDepth;
    }
  }
}

// Builds three groups: top winners at depth 0, the other winners from 96 and the remaining
// fighters from 192. Four rows of 24 fit into each gap of 96 before the next group begins.
void PlaceFormation(Guest g, GuestAddr scene, bool score) {
  const std::vector<uint32_t> top = VectorWords(g, Member(scene, offsetof(Scene9, topWinners)));
  const int32_t* front = nullptr;
  for (const FrontRowOffsets& r : kFrontRows) {
    if (r.winners == top.size()) front = r.offsets.data();
  }
  PlaceGroup(g, scene, top, 0, front);
  std::vector<uint32_t> second, third;
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    const GuestAddr f = SlotFighter(g, k);
    if (!f) continue;
    if (OnWinningTeam(g, scene, f)) {
      // Losers with a negative gauge get no place under the elimination rules. StepWalk ends their
      // walks without reading a target.
      if (std::find(top.begin(), top.end(), k) == top.end()) second.push_back(k);
    } else if (score || int16_t(g.ref<Fighter>(f).object.actor.gaugeA) >= 0) {
      third.push_back(k);
    }
  }
  PlaceGroup(g, scene, second, kSecondGroupDepth, nullptr);
  PlaceGroup(g, scene, third, kThirdGroupDepth, nullptr);
}

void BeginStandings(Guest g, GuestAddr scene) {
  HandleRelease(g, Member(scene, offsetof(Scene9, phaseEffect)), CreateEffectC29(g));
  GameStateView(g).stageEvent = 3;
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    StateLatchInit(g, Member(scene, offsetof(Scene9, walkStates) + sizeof(StateLatch) * k), 0);
  }
  const bool score = ScoreRules(g);
  // The order of these four calls matters. Ranking must see the gauges before PrepareFighters
  // raises a fallen winner's to 1. Choosing the top winners needs those raised gauges and the
  // computed centre, and placing needs both the chosen list and the clamped centre.
  RankStandings(g, scene, score);
  PrepareFighters(g, scene, score);
  ChooseTopWinners(g, scene, score);
  PlaceFormation(g, scene, score);
  const PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
  Scene9& s = Scene9View(g, scene);
  s.blendStartX = int32_t(w.centreX);
  s.blendActive = 1;
  s.walksActive = 1;
  s.base.sceneTimer.count = kStandingsCountdown;
  s.base.sceneTimer.total = kStandingsCountdown;
  s.standingsFrames = 0;
}

// One run of slot k's walk machine: true to run it again at once, false to wait.
bool StepWalk(Guest g, GuestAddr scene, uint32_t k, bool score) {
  const GuestAddr latch = Member(scene, offsetof(Scene9, walkStates) + sizeof(StateLatch) * k);
  const GuestAddr f = SlotFighter(g, k);
  // Makes the state requested by the previous run current, so each run handles exactly one state.
  StateLatchCommit(g, latch);
  StateLatch& st = g.ref<StateLatch>(latch);
  // Records the next state and returns true, so StepResultWalks runs the machine again within the
  // same step.
  auto go = [&](int16_t next) {
    g.ref<StateLatch>(latch).pending = next;
    return true;
  };
  const int16_t state = st.current;
  // A slot whose fighter is gone ends its walk (marked done, so it holds nobody up).
  if (!f && state != kWalkDone) return go(kWalkDone);
  switch (state) {
    case kWalkCheck: {
      const bool winner = OnWinningTeam(g, scene, f);
      // While time is left on the clock, only the winning team walks. Once it has run out, the
      // other fighters line up as well, provided they passed the gauge test or score rules apply.
      if (!winner && int32_t(Scene9View(g, scene).matchClock.count) > 0) return go(kWalkDone);
      if (score || int16_t(g.ref<Fighter>(f).object.actor.gaugeA) >= 0) return go(kWalkStand);
      return go(kWalkDone);
    }
    case kWalkStand:
      if (!score && int16_t(g.ref<Fighter>(f).object.actor.gaugeA) < 0) return go(kWalkDone);
      if (ActionOf(g, f) == kDownAction) Fighter::Recover(g, f);
      // A fighter still busy with another action holds the walk here. The test is repeated on the
      // next step.
      return ActionOf(g, f) == kNeutralAction ? go(kWalkGo) : false;
    case kWalkGo:
      // A return of 0 is taken as having arrived. Any other value repeats the call with the same
      // target on the next step.
      return Fighter::WalkToward(g, f, Scene9View(g, scene).targetX[k],
                                 Scene9View(g, scene).targetZ[k]) == 0
                 ? go(kWalkArrive)
                 : false;
    case kWalkArrive:
      return ActionOf(g, f) == kNeutralAction ? go(kWalkTurn) : false;
    case kWalkTurn:
      // Every fighter turns by the same x, the formation centre. kWalkSettle then waits for the
      // neutral action before the walk counts as done.
      Fighter::TurnToX(g, f, Scene9View(g, scene).formationCentreX);
      return go(kWalkSettle);
    case kWalkSettle:
      return ActionOf(g, f) == kNeutralAction ? go(kWalkDone) : false;
    case kWalkDone:
      // The latch's spare field serves as the done flag that AllWalksDone reads. This state
      // requests no successor, so later runs only set the flag again.
      st.spare = 1;
      return false;
    default:
      return false;
  }
}

// Empty slots count too. They pass because StepWalk sends a slot without a fighter straight to
// kWalkDone.
bool AllWalksDone(Guest g, GuestAddr scene) {
  for (const StateLatch& w : Scene9View(g, scene).walkStates) {
    if (!w.spare) return false;
  }
  return true;
}

void StartPose(Guest g, GuestAddr f, uint32_t action) {
  BeginAction(g, f);
  rex::CallVirtual(g, f, Fighter::kSlotStartAction, action);
  // Written after the start-action call, so this value stands whatever that call stored in the
  // field.
  g.ref<Fighter>(f).object.actor.command = kPoseCommand;
}

void BeginVictory(Guest g, GuestAddr scene) {
  Hud::Hide(g, Member(scene, offsetof(GamePlayScene, hud)), 1);
  uint32_t winners = 0;
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    const GuestAddr f = SlotFighter(g, k);
    if (!f) continue;
    const bool winner = OnWinningTeam(g, scene, f);
    // Counted before the neutral check, so a winner too busy to pose still affects the choice of
    // message below.
    if (winner) ++winners;
    if (ActionOf(g, f) != kNeutralAction) continue;
    if (winner) {
      StartPose(g, f, kVictoryAction);
    } else if (int16_t(g.ref<Fighter>(f).object.actor.gaugeA) >= 0) {
      StartPose(g, f, kDefeatAction);
    }
  }
  Scene9& s = Scene9View(g, scene);
  const int32_t countdown = s.fastForwardUsed ? kFastForwardVictoryCountdown : kVictoryCountdown;
  s.base.sceneTimer.count = countdown;
  s.base.sceneTimer.total = countdown;
  const size_t top = VectorWords(g, Member(scene, offsetof(Scene9, topWinners))).size();
  if (top < 2) {
    const GuestAddr window = Member(scene, offsetof(Scene9, messageWindow));
    // Each kind owns four consecutive ids, two for a lone winner and two for several, and a random
    // draw picks within the pair. Kind 5 gives 21 or 22 for one winner and 23 or 24 for more.
    const uint32_t id = 4 * uint32_t(Scene9View(g, scene).winnerKind) + (winners < 2 ? 1 : 3) +
                        uint32_t(RandomBelow(g, 2));
    MessageWindow::PushMessage(g, window, id);
    Scene9& after = Scene9View(g, scene);
    // After a fast-forward the window takes no input and holds its page. PhaseVictory enables
    // input again when it leaves.
    if (after.fastForwardUsed) {
      g.ref<MessageWindow>(window).inputEnabled = 0;
      g.ref<MessageWindow>(window).holdPage = 1;
    }
    after.overlayVisible = 1;
    after.overlayFadeIn = 1;
  }
  // Rank markers, one per ranked fighter still present, down the left of the screen.
  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  const GuestAddr record = frame.addr();
  InitTransformRecordMember(g, record);
  TransformRecord& r = g.ref<TransformRecord>(record);
  r.position[0] = kMarkerX;
  r.position[1] = kMarkerY;
  r.halves108[3] = 0;
  for (uint32_t i = 0; i < kParticipantSlots; ++i) {
    const StandingsRecord st = Scene9View(g, scene).standings[i];
    const int32_t slot = st.slot;
    if (slot < 0) break;
    const GuestAddr f = slot < int32_t(kParticipantSlots) ? SlotFighter(g, uint32_t(slot)) : 0;
    // Skipped before the position advances, so a missing fighter leaves no gap in the column.
    if (!f) continue;
    g.ref<TransformRecord>(record).param104 = uint32_t(int32_t(st.rank));
    CreateEffectC51(g, f, record);
    TransformRecord& now = g.ref<TransformRecord>(record);
    // The record is reused for every marker: the first sits at y 240 with order 0, the second at
    // 276 with order 4, and so on.
    now.halves108[3] = int16_t(int16_t(now.halves108[3]) + kMarkerOrderStep);
    now.position[1] = int32_t(now.position[1]) + kMarkerStepY;
  }
  Scene9& s2 = Scene9View(g, scene);
  s2.blendActive = 0;
  s2.walksActive = 0;
  PlayMusicTrack(g, kVictoryTrack, 0);
}

}  // namespace

// --- Rules of every step ------------------------------------------------------------------------

void Scene9::TrackSurvivors(Guest g, GuestAddr scene) {
  // With the clock at zero nothing is updated, so the team list and the elimination times keep
  // what the last step with time left gave them.
  if (ScoreRules(g) || int32_t(Scene9View(g, scene).matchClock.count) <= 0) return;
  Scene9View(g, scene).bestKey = 0;
  const GuestAddr teams = Member(scene, offsetof(Scene9, teamList));
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    const GuestAddr f = UsedSlotFighter(g, k);
    if (!f) continue;
    const uint32_t team = g.ref<Fighter>(f).object.actor.teamB;
    // The list is replaced, not extended, so it holds only the unlisted team met last. With team 1
    // listed, standing fighters of teams 1 and 1 change nothing, while teams 1 and 2 leave team 2
    // listed and add one to aliveSides. The count goes up per replacement, not per fighter.
    if (!g.ref<Fighter>(f).down && !IsTeamListed(g, scene, team)) {
      ClearVector(g, teams);
      Append(g, teams, team, "team list");
      Scene9View(g, scene).aliveSides = int32_t(Scene9View(g, scene).aliveSides) + 1;
    }
    if (int16_t(g.ref<Fighter>(f).object.actor.gaugeA) >= 0) continue;
    // Any negative gauge becomes exactly -1, so the size of the final blow does not affect the
    // tie-break in the standings.
    g.ref<Fighter>(f).object.actor.gaugeA = -1;
    Scene9& s = Scene9View(g, scene);
    // Only the first step below zero is recorded. Later steps find a non-negative time and leave
    // it.
    if (int32_t(s.eliminationTime[k]) < 0) s.eliminationTime[k] = int32_t(s.matchClock.count);
    // The elimination is recorded at once, but the fall sequence has to wait until the fighter
    // reaches the fallen action.
    if (ActionOf(g, f) != kFallenAction) continue;
    BeginAction(g, f);
    rex::CallVirtual(g, f, Fighter::kSlotStartAction, kFallSequence);
    g.ref<Fighter>(f).object.actor.command = kFallCommand;
    g.ref<Fighter>(f).object.body.drawLayer = kFallenDrawLayer;
  }
}

void Scene9::ScoreModeStep(Guest g, GuestAddr scene) {
  if (GetByteIfGameModeOne(g, GameStateProfile()) != 1) return;
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    const GuestAddr f = UsedSlotFighter(g, k);
    if (!f) continue;
    // Counts every used slot with a fighter, whatever its team or state, because under score rules
    // a fallen fighter is refilled and returns to play.
    Scene9View(g, scene).aliveSides = int32_t(Scene9View(g, scene).aliveSides) + 1;
    if (ActionOf(g, f) != kFallenAction) continue;
    ActorRecord& a = g.ref<Fighter>(f).object.actor;
    a.gaugeA = int16_t(a.gaugeAMax);
    a.gaugeB = int16_t(a.gaugeBMax);
    a.gaugeC = int16_t(a.gaugeCMax);
    Fighter::Recover(g, f);
  }
}

uint32_t Scene9::IsHumanInPlay(Guest g, GuestAddr) {
  const bool score = ScoreRules(g);
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    const GuestAddr f = UsedSlotFighter(g, k);
    // A fighter whose control link resolves to an object is not counted as human. A fighter that
    // is down still counts under score rules, since ScoreModeStep brings it back.
    if (!f || HandleGet(g, f + uint32_t(offsetof(GameObject, controlLink)))) continue;
    if (score || !g.ref<Fighter>(f).down) return 1;
  }
  return 0;
}

// Returns 1 when a ranks ahead of b. Equal records give 0 both ways, as the sort requires. A time
// of -1 beats 300, and at equal times a value of 5 beats 3.
uint32_t CompareStandingsByElimination(const StandingsRecord& a, const StandingsRecord& b) {
  const int32_t fa = a.fallTime, fb = b.fallTime;
  if (fa != fb) return fa < fb ? 1 : 0;
  return int32_t(a.value) > int32_t(b.value) ? 1 : 0;
}

// --- Results ------------------------------------------------------------------------------------

uint32_t Scene9::PhaseStandings(Guest g, GuestAddr scene) {
  // The setup runs only on the phase's first step. Here and in the next two phases, 0 is returned
  // once a following phase has been requested and 1 while waiting.
  if (Scene9View(g, scene).base.phase.changed) BeginStandings(g, scene);
  if (LeftThroughHud(g, scene)) return 0;
  // The phase ends only when the effect is gone, every walk is done and the countdown has run out.
  const bool waiting = HandleGet(g, Member(scene, offsetof(Scene9, phaseEffect))) != 0 ||
                       !AllWalksDone(g, scene) ||
                       int32_t(Scene9View(g, scene).base.sceneTimer.count) > 0;
  if (waiting) {
    Scene9& s = Scene9View(g, scene);
    s.standingsFrames = uint32_t(s.standingsFrames) + 1;
    // The counter starts at 0 and is raised before the test, so the 1801st waiting step moves on
    // to the victory phase regardless.
    if (uint32_t(s.standingsFrames) <= kStandingsFrameLimit) return 1;
  }
  Scene9View(g, scene).base.phase.pending = kVictoryPhase;
  return 0;
}

void Scene9::StepResultWalks(Guest g, GuestAddr scene) {
  // While either flag is set the walks stand still, but PhaseStandings goes on counting its
  // waiting steps.
  if (DisplayFlagsAnyOf0And3(g)) return;
  const bool score = ScoreRules(g);
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    // Each state moves forward only, so a slot settles within seven runs.
    for (int run = 0; run < 8 && StepWalk(g, scene, k, score); ++run) {
    }
  }
}

uint32_t Scene9::PhaseNoWinner(Guest g, GuestAddr scene) {
  const GuestAddr effect = Member(scene, offsetof(Scene9, phaseEffect));
  if (Scene9View(g, scene).base.phase.changed) {
    HandleRelease(g, effect, CreateEffectC30(g));
    GameStateView(g).stageEvent = 2;
  }
  if (LeftThroughHud(g, scene)) return 0;
  if (HandleGet(g, effect)) {
    for (uint32_t k = 0; k < kParticipantSlots; ++k) {
      const GuestAddr f = SlotFighter(g, k);
      // Runs on each step while the effect lives, so a fighter that becomes neutral later still
      // gets the idle pose.
      if (f && ActionOf(g, f) == kNeutralAction) StartPose(g, f, kIdleAction);
    }
    return 1;
  }
  Scene9View(g, scene).base.phase.pending = kFadeOutPhase;
  return 0;
}

uint32_t Scene9::PhaseVictory(Guest g, GuestAddr scene) {
  if (Scene9View(g, scene).base.phase.changed) BeginVictory(g, scene);
  const GuestAddr window = Member(scene, offsetof(Scene9, messageWindow));
  const size_t top = VectorWords(g, Member(scene, offsetof(Scene9, topWinners))).size();
  if (top < 2) {
    // With fewer than two top winners the message window sets the pace: the phase ends when the
    // window is idle or the countdown runs out, whichever comes first.
    if (int32_t(Scene9View(g, scene).base.sceneTimer.count) > 0 &&
        !MessageWindow::IsIdle(g, window)) {
      return 1;
    }
    // Undoes the input lock that BeginVictory sets after a fast-forward, then asks the window to
    // advance.
    g.ref<MessageWindow>(window).inputEnabled = 1;
    g.ref<MessageWindow>(window).advanceRequested = 1;
    Scene9View(g, scene).overlayFadeOut = 1;
    Scene9View(g, scene).base.phase.pending = kFadeOutPhase;
    return 0;
  }
  bool leave = false;
  // With several top winners no message was pushed, so a button press or the countdown ends the
  // phase. After a fast-forward the buttons are ignored and only the shorter countdown of 120
  // applies.
  if (!Scene9View(g, scene).fastForwardUsed && (GatherPlayerPadBits(g, scene) & kLeaveButtons)) {
    leave = true;
  }
  if (int32_t(Scene9View(g, scene).base.sceneTimer.count) <= 0) leave = true;
  if (!leave) return 1;
  Scene9View(g, scene).base.phase.pending = kFadeOutPhase;
  return 0;
}

uint32_t Scene9::PhaseFinish(Guest g, GuestAddr scene) {
  const uint32_t result = Scene::SettleExitCode(g, scene, kDefaultExitCode);
  SoundStopAll(g, 1);
  Scene::HandResultToHolder(g, scene, result, "scene 9");
  return 1;
}

// --- Teardown and file path ---------------------------------------------------------------------

void Scene9::Destruct(Guest g, GuestAddr scene) {
  // Puts Scene9's own table back, as a C++ destructor does, so virtual calls during the teardown
  // do not reach a derived class.
  Scene9View(g, scene).base.base.base.vtable = Scene9::kVTable;
  PlayerSetup::RestorePads(g, GetPlayerSetup(g));
  // Members are destroyed in reverse order of construction, with the base class last. The
  // decrement inside the condition lets the unsigned index reach 0 and still end the loop.
  for (uint32_t k = kParticipantSlots; k-- > 0;) {
    InputListener::Destruct(
        g, Member(scene, offsetof(Scene9, sceneListeners) + sizeof(InputListener) * k));
  }
  GraphicsObject::Destruct(g, Member(scene, offsetof(Scene9, skipPrompt)));
  FreeVector(g, Member(scene, offsetof(Scene9, loadList)));
  QuadSprite::Destruct(g, Member(scene, offsetof(Scene9, overlay)));
  FreeVector(g, Member(scene, offsetof(Scene9, topWinners)));
  FreeVector(g, Member(scene, offsetof(Scene9, teamList)));
  MessageWindow::Destruct(g, Member(scene, offsetof(Scene9, messageWindow)));
  Handle::Destruct(g, Member(scene, offsetof(Scene9, phaseEffect)));
  GamePlayScene::Destruct(g, scene);
}

// Replaces the text of out, which must already be a constructed string, with folder, name and
// extension.
void BuildDisplayModePath(Guest g, GuestAddr out, GuestAddr name) {
  stl::String::Assign(g, out, 0, 0);
  if (Settings::GetDisplayMode(g, GetSettings(g)) == 1) {
    // The append takes an explicit length, so the length constants must change together with the
    // prefix texts.
    stl::String::Append(g, out, kStageFilePrefixMode1, kFolderMode1Length);
  } else {
    stl::String::Append(g, out, kStageFilePrefix, kFolderLength);
  }
  stl::String::AppendText(g, out, name);
  stl::String::Append(g, out, kStageFileExtension, kExtensionLength);
}

}  // namespace qf
