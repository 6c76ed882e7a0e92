// The play runs: the built game played from the scene switch on, frame after frame, on the play
// image and the play data. Each row is one run: the scene, its fighters by kind and who controls
// them, the frames it may take, what must happen, and every address its guest calls may reach that
// nothing answers, each with its reason. Every later fighter kind, stage type and scene adds rows.
#include <algorithm>
#include <cctype>
#include <compare>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "core/handles/handle.h"
#include "core/input/input_listener.h"
#include "core/lists/list_node.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/records/save_blocks.h"
#include "core/scenes/scene.h"
#include "core/sound/cue_slot.h"
#include "core/sound/effect_requests.h"
#include "core/sound/sound.h"
#include "core/sprites/sprite_object_a.h"
#include "core/system/user_signin.h"
#include "game_classes.h"
#include "rex/ppc/class_table.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/arena/option_driven_controller.h"
#include "scenes/extras/scene13.h"
#include "scenes/fighter_setup/scene5or6.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/lobbies/scene15or16.h"
#include "scenes/lobbies/scene17.h"
#include "scenes/lobbies/scene18or19.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "scenes/profile_names/scene14.h"
#include "scenes/scene_steps/scene_steps.h"
#include "scenes/stage/stage.h"
#include "tests/play/play_run_draws.h"
#include "tests/play/play_run_records.h"
#include "tests/play/play_run_sounds.h"
#include "tests/play/support/play_game.h"
#include "tests/play/support/play_partner_controllers.h"
#include "ui/panels/online_panels.h"
#include "ui/widgets/widget.h"
#include "world/collision/box_owner.h"
#include "world/collision/box_records.h"
#include "world/display/display_object.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

// What a row's fighters must do to one another: nothing in particular; land blows on at least two
// sides (the hit routine takes gauge A from fighters of each); knock at least one out by a blow
// (the blow takes a fighter's gauge A below 0); or both.
enum class Fight { kNotChecked, kHitsOnBothSides, kKnockOut, kBothSidesAndKnockOut };

// What the hit routine dealt to one side's fighters (their team byte): the full hits landed on
// them, the gauge A those took, the knock-outs they caused, and the guarded hits with the gauge A
// they took.
struct Dealt {
  int blows = 0;
  int taken = 0;
  int knockOuts = 0;
  int guarded = 0;
  // The gauge A the guarded hits took.
  int guardTaken = 0;
  // Blows counted on a fighter in the frame that ends with its guarded hit (one dealer's attack
  // lands once: a blow in that frame is the guard's effects asking the fighter's shown frame).
  int blowsWithGuards = 0;
  bool operator==(const Dealt&) const = default;
};
// The blows of a run, counted where the hit routine deals them while the fight is on; apart from
// them those it deals while an arena scene runs its event (the intro, and the ending, whose poses
// come after the match: a stage's scripted events strike within its fight), and the falls of
// gauge A that no blow made (a script's write, a spawn's gauge set after the fighter appears, a
// shared gauge that follows another fighter's).
struct Blows {
  std::map<uint8_t, Dealt> dealtBySide;
  Dealt duringEvents;
  int writes = 0;
  int writtenLost = 0;
  int writtenKnockOuts = 0;
  // The rises of gauge A to its maximum that no blow made (training's watches, a script's or a
  // spawn's write), and those of them from 0 or below (a knocked-down fighter's, once it gets up).
  int refills = 0;
  int refillsAfterKnockOuts = 0;
  // The full hits whose dealer is a fighter, by the dealer's kind and the action it struck in.
  std::map<std::pair<int, int32_t>, int> strikes;
  int KnockOuts() const {
    int n = 0;
    for (const auto& [side, d] : dealtBySide) n += d.knockOuts;
    return n;
  }
  int SidesStruck() const {
    int n = 0;
    for (const auto& [side, d] : dealtBySide) n += d.blows > 0 && d.taken > 0;
    return n;
  }
  bool operator==(const Blows&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Blows& b) {
  os << "dealt by side:";
  if (b.dealtBySide.empty()) os << " none";
  for (const auto& [side, d] : b.dealtBySide) {
    os << " to side " << int(side) << " " << d.blows << " blows, " << d.taken << " gauge A, "
       << d.knockOuts << " knock-outs, guarded " << d.guarded << " (" << d.guardTaken
       << " gauge A);";
  }
  os << " outside the match: " << b.duringEvents.blows << " blows, " << b.duringEvents.taken
     << " gauge A, " << b.duringEvents.knockOuts << " knock-outs;";
  return os << " written apart: " << b.writes << " falls, " << b.writtenLost << " gauge A, "
            << b.writtenKnockOuts << " knock-outs; refilled: " << b.refills << ", "
            << b.refillsAfterKnockOuts << " from 0 or below";
}

// The hit routine's own marks, read from outside it. A full hit makes the dealer the receiver's
// contact partner, writes the receiver's reaction code and then calls its object slot 10 once its
// gauge A is final, before it takes the receiver's bit out of the dealer's hit mask (the dealer's
// attack strikes each fighter once). Slot 10 is also a fighter's shown frame, which its attached
// displays, the effects that copy its sprite and the stage scripts ask for: a guarded hit makes
// the dealer the partner too and spawns its effects once the bit is out, with a guard reaction
// code (64 to 67). So a call of slot 10 is a full hit's while the code is set and no guard's and
// the partner's mask still holds the receiver's bit; a partner the hit leaves empty (a dealer of
// kind code 85) leaves only the older test: the first call with a code after the fighter's update
// (slot 2, which runs before the collision pass of its frame, and whose animation steps clear the
// code), or after a hit that changed the gauge. The gauge the update leaves, or the last hit left,
// is what the next hit takes from. The counter listens on those two slots of every fighter class's
// table, each hook calling the table's own routine first.
constexpr int16_t kStageScene = 8;
constexpr uint8_t kFirstGuardCode = 64, kLastGuardCode = 67;
constexpr bool IsGuardCode(uint8_t code) {
  return code >= kFirstGuardCode && code <= kLastGuardCode;
}
class BlowCounter {
 public:
  // `arena`: the run plays an arena scene, whose events (the intro, the ending) are no fight.
  BlowCounter(Guest g, bool arena) : g_(g), arena_(arena) {
    current_ = this;
    for (const rex::ClassTable* t : GameClassTables()) {
      const std::string_view name = t->name;
      const bool fighter =
          name == "Fighter" || (name.size() == 13 && name.starts_with("FighterKind") &&
                                std::isdigit(uint8_t(name[11])) && std::isdigit(uint8_t(name[12])));
      const GuestAddr table = fighter ? rex::ClassTableAddress(g, *t) : 0;
      if (!table) continue;
      Listen(table, GameObject::kSlotUpdate,
             rex::HostRoutineAddress(&rex::GuestEntry<&AfterUpdate>), updates_);
      Listen(table, GameObject::kSlotOnHit, rex::HostRoutineAddress(&rex::GuestEntry<&OnHit>),
             hits_);
    }
  }
  ~BlowCounter() { current_ = nullptr; }
  BlowCounter(const BlowCounter&) = delete;
  BlowCounter& operator=(const BlowCounter&) = delete;

  // At the end of each frame: the guarded hits and the falls no blow made.
  void EndFrame(Blows& blows) {
    std::map<GuestAddr, Seen> now;
    for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) {
      const GuestAddr f = SlotFighter(g_, slot);
      if (f == 0) continue;
      const ActorRecord& a = g_.ref<GameObject>(f).actor;
      const Seen seen{a.gaugeA, a.gaugeAMax, a.freezeTimer, a.reactionCode};
      now[f] = seen;
      const auto before = ended_.find(f);
      if (before == ended_.end()) continue;
      const Seen& was = before->second;
      const bool guard = IsGuardCode(seen.code);
      const bool guarded = guard && armedForGuard_.erase(f);
      // A level-up raises gauge A by the rise of its maximum; the frame's blows take theirs.
      const int kept = was.gauge + std::max(seen.max - was.max, 0) - dealtThisFrame_[f];
      const int fall = kept - seen.gauge;
      if (seen.gauge > kept && seen.gauge == seen.max) {
        ++blows.refills;
        blows.refillsAfterKnockOuts += kept <= 0;
      }
      if (guarded) {
        Dealt& side = blows.dealtBySide[a.teamB];
        ++side.guarded;
        side.guardTaken += std::max(fall, 0);
        side.blowsWithGuards += blowsThisFrame_[f];
      } else if (fall > 0) {
        ++blows.writes;
        blows.writtenLost += fall;
        if (was.gauge >= 0 && seen.gauge < 0 && !knockedOutThisFrame_.contains(f))
          ++blows.writtenKnockOuts;
      }
    }
    for (auto& [f, d] : dealt_) {
      Dealt& side = f.duringEvent ? blows.duringEvents : blows.dealtBySide[f.side];
      side.blows += d.blows;
      side.taken += d.taken;
      side.knockOuts += d.knockOuts;
    }
    for (const auto& [key, n] : strikes_) blows.strikes[key] += n;
    strikes_.clear();
    dealt_.clear();
    dealtThisFrame_.clear();
    blowsThisFrame_.clear();
    knockedOutThisFrame_.clear();
    ended_ = std::move(now);
    for (const auto& [f, seen] : ended_) {
      lastGauge_[f] = seen.gauge;
      lastMax_[f] = seen.max;
    }
  }

 private:
  struct Seen {
    int16_t gauge;
    int16_t max;
    int16_t freeze;
    uint8_t code;
  };
  struct Struck {
    GuestAddr fighter;
    uint8_t side;
    bool duringEvent;
    auto operator<=>(const Struck&) const = default;
  };

  using Hooks = std::unordered_map<GuestAddr, GuestAddr>;
  void Listen(GuestAddr table, uint32_t slot, GuestAddr hook, Hooks& originals) {
    const GuestAddr word = table + 4 * slot;
    originals[table] = g_.u32(word);
    g_.set_u32(word, hook);
  }
  static void CallOriginal(Guest g, GuestAddr object, const Hooks& originals) {
    // A table's empty word (0) is called as the game would call it: the runtime answers it.
    const auto it = originals.find(g.u32(object));
    if (it != originals.end()) rex::CallGuest<void>(g, it->second, object);
  }
  static void AfterUpdate(Guest g, GuestAddr object) {
    CallOriginal(g, object, current_->updates_);
    current_->lastGauge_[object] = g.ref<GameObject>(object).actor.gaugeA;
    current_->lastMax_[object] = g.ref<GameObject>(object).actor.gaugeAMax;
    current_->armed_.insert(object);
    current_->armedForGuard_.insert(object);
  }
  static void OnHit(Guest g, GuestAddr object) {
    BlowCounter& c = *current_;
    const ActorRecord& a = g.ref<GameObject>(object).actor;
    const int16_t now = a.gaugeA;
    const auto last = c.lastGauge_.find(object);
    // A level-up since (the receiver's own blow earlier in the pass) raised gauge A by the rise of
    // its maximum before this hit took its share.
    const auto last_max = c.lastMax_.find(object);
    const int rise = last_max == c.lastMax_.end() ? 0 : std::max(a.gaugeAMax - last_max->second, 0);
    const int before = last == c.lastGauge_.end() ? now : last->second + rise;
    const bool armed = c.armed_.erase(object) != 0;
    bool hit = a.reactionCode != 0 && !IsGuardCode(a.reactionCode);
    if (hit) {
      const GuestAddr partner = ResolveOwnerHandle(g, object, ActorRecord::kContactPartner);
      hit = partner ? (g.ref<GameObject>(partner).actor.hitMask & (1u << (a.slotCopy & 31))) != 0
                    : armed || before != now;
    }
    if (!hit) {
      CallOriginal(g, object, c.hits_);
      return;
    }
    const GuestAddr dealer = ResolveOwnerHandle(g, object, ActorRecord::kContactPartner);
    if (dealer && c.updates_.contains(g.u32(dealer))) {
      const int32_t action = rex::CallVirtual<int32_t>(g, dealer, GameObject::kSlotCurrentAction);
      ++c.strikes_[{g.ref<GameObject>(dealer).body.kind, action}];
    }
    Dealt& d = c.dealt_[{object, a.teamB, c.arena_ && GameStateView(g).stageEvent != 0}];
    ++d.blows;
    d.taken += std::max(before - now, 0);
    c.dealtThisFrame_[object] += before - now;
    ++c.blowsThisFrame_[object];
    if (before >= 0 && now < 0) {
      ++d.knockOuts;
      c.knockedOutThisFrame_.insert(object);
    }
    c.lastGauge_[object] = now;
    c.lastMax_[object] = a.gaugeAMax;
    CallOriginal(g, object, c.hits_);
  }

  static inline BlowCounter* current_ = nullptr;
  Guest g_;
  bool arena_;
  Hooks updates_, hits_;
  std::unordered_map<GuestAddr, int16_t> lastGauge_, lastMax_;
  std::map<GuestAddr, Seen> ended_;
  std::map<Struck, Dealt> dealt_;
  std::map<GuestAddr, int> dealtThisFrame_, blowsThisFrame_;
  std::map<std::pair<int, int32_t>, int> strikes_;
  std::set<GuestAddr> knockedOutThisFrame_;
  std::set<GuestAddr> armed_, armedForGuard_;
};

// Where the fighters go. The arena's bounds are the scroll limits a scene or stage sets
// (PlayWork's first range, the one the bounds keeping holds a fighter in once it has been inside);
// a stage that sets none (types 0, 6, 15 and 30 leave PlayWork's range empty) is bounded by the
// range most stage events set, 0 .. 28672.0, and any other scene that has fighters in play with no
// range set fails its row. A fighter may stand beyond them, as the spawns bring opponents on from
// outside and the scripts walk fighters off, but not far. And a fighter that no pad drives walks or
// runs (actions 22 and 23) for a stretch and then does something else: one that nothing steers any
// more (a walk a script left it in, a run no step ends) keeps on. Each frame after the seating,
// the farthest a fighter stands outside the bounds, and the longest stretch each slot's fighter
// stays in one moving action.
constexpr int32_t kWalkAction = 22, kRunAction = 23;
// The scenes place the seated fighters in their first frames.
constexpr int kSeatingFrames = 10;
// Whole units beyond the scroll limits; the frames of one walk or run (25 seconds).
constexpr int32_t kFarOutside = 1024;
constexpr int kLongestMove = 1500;
// The range most stage events set (whole units).
constexpr int32_t kStageRangeLeft = 0, kStageRangeRight = 28672;
struct Roaming {
  // The farthest a fighter stood outside the scroll limits (whole units), and where it was then.
  int32_t farthestOutside = 0;
  std::string farthestWho;
  // The frames with a fighter in play and no bounds to hold it to.
  int unbounded = 0;
  // Each slot's longest stretch of frames in one moving action, with where it ended.
  std::map<uint32_t, int> longestMove;
  std::map<uint32_t, std::string> longestWho;
  bool operator==(const Roaming&) const = default;
};
// One fighter in one frame, as the watch sees it.
struct Whereabouts {
  uint32_t slot;
  GuestAddr fighter;
  int kind;
  int32_t x;  // whole units
  int32_t action;
  bool pad;  // its moves come from a pad
};
// The arena's bounds in whole units; left >= right: none.
struct Bounds {
  int32_t left, right;
};
// The fighters' stretches in a moving action, frame after frame.
class RoamingTrack {
 public:
  // One frame's fighters against the bounds.
  void See(int frame, Bounds bounds, const std::vector<Whereabouts>& seen, Roaming& out) {
    std::map<GuestAddr, Stretch> now;
    if (!seen.empty() && bounds.left >= bounds.right) ++out.unbounded;
    for (const Whereabouts& w : seen) {
      const auto who = [&] {
        return "slot " + std::to_string(w.slot) + " (kind " + std::to_string(w.kind) + ", action " +
               std::to_string(w.action) + ") at frame " + std::to_string(frame) + ", x " +
               std::to_string(w.x);
      };
      if (bounds.left < bounds.right) {
        const int32_t outside = std::max({bounds.left - w.x, w.x - bounds.right, 0});
        if (outside > out.farthestOutside) {
          out.farthestOutside = outside;
          out.farthestWho = who();
        }
      }
      if (w.pad || (w.action != kWalkAction && w.action != kRunAction)) continue;
      const auto was = stretches_.find(w.fighter);
      Stretch s{w.action, 1};
      if (was != stretches_.end() && was->second.action == w.action)
        s.frames = was->second.frames + 1;
      now[w.fighter] = s;
      if (s.frames > out.longestMove[w.slot]) {
        out.longestMove[w.slot] = s.frames;
        out.longestWho[w.slot] = who();
      }
    }
    stretches_ = std::move(now);
  }

 private:
  struct Stretch {
    int32_t action;
    int frames;
  };
  std::map<GuestAddr, Stretch> stretches_;
};
class RoamingWatch {
 public:
  // `stage`: the run plays a stage, bounded by the stage range while it sets no scroll limits.
  RoamingWatch(Guest g, bool stage) : g_(g), stage_(stage) {}
  void EndFrame(int frame, Roaming& out) {
    if (frame <= kSeatingFrames) return;
    const PlayWork& work = g_.ref<PlayWork>(GetPlayWork(g_));
    Bounds bounds{work.scrollLeft >> 16, work.scrollRight >> 16};
    if (bounds.left >= bounds.right && stage_) bounds = {kStageRangeLeft, kStageRangeRight};
    std::vector<Whereabouts> seen;
    for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) {
      const GuestAddr f = SlotFighter(g_, slot);
      if (f == 0) continue;
      const Fighter& fighter = g_.ref<Fighter>(f);
      seen.push_back({slot, f, int(fighter.object.body.kind), fighter.object.body.position[0] >> 16,
                      rex::CallVirtual<int32_t>(g_, f, GameObject::kSlotCurrentAction),
                      HandleGet(g_, rex::AddrOf(f, &GameObject::controlLink)) == 0 &&
                          fighter.input.source == kListenerSourcePad});
    }
    track_.See(frame, bounds, seen, out);
  }

 private:
  Guest g_;
  bool stage_;
  RoamingTrack track_;
};

// A fighter a row lists as left in its walk or run for longer than kLongestMove, and why.
struct LeftMoving {
  uint32_t slot;
  const char* reason;
};

// What the bounds and move checks find wrong with where a run's fighters went, given the fighters
// its row lists as left moving: one line a fault.
std::vector<std::string> RoamingFaults(const Roaming& r, const std::vector<LeftMoving>& listed) {
  std::vector<std::string> faults;
  if (r.farthestOutside > kFarOutside) {
    faults.push_back("a fighter leaves the arena's bounds by " + std::to_string(r.farthestOutside) +
                     ": " + r.farthestWho);
  }
  if (r.unbounded > 0) {
    faults.push_back("no scroll limits bound its fighters in " + std::to_string(r.unbounded) +
                     " frames");
  }
  for (const auto& [slot, frames] : r.longestMove) {
    const bool is_listed = std::ranges::any_of(
        listed, [&, slot = slot](const LeftMoving& l) { return l.slot == slot; });
    if (!is_listed && frames > kLongestMove) {
      faults.push_back("a fighter walks or runs on for " + std::to_string(frames) + " frames (" +
                       r.longestWho.at(slot) + ")");
    }
  }
  for (const LeftMoving& l : listed) {
    const auto moved = r.longestMove.find(l.slot);
    if (moved == r.longestMove.end() || moved->second <= kLongestMove) {
      faults.push_back("lists slot " + std::to_string(l.slot) + " as left moving (" + l.reason +
                       "), which it no longer is");
    }
  }
  return faults;
}

// Player 1's pad holding `buttons` (the controller state's bits) for `frames` frames from frame
// `from` of the run (counted from 0, the frame of the scene switch); a hold that `chases` holds,
// each frame, the buttons of player 1's fight instead (ChaseButtons, `buttons` while it has no
// opponent).
struct PadHold {
  int from;
  int frames;
  uint16_t buttons;
  bool chases = false;
};

// The platform's button bit of the right shoulder, which the play image's button configuration
// binds to the lane button (its group-A choice 3).
constexpr uint16_t kPadRightShoulder = 0x0200;
// The pad's cross.
constexpr uint16_t kPadRight = 0x8, kPadLeft = 0x4;
// The stages seat player 1's fighter in slot 1.
constexpr uint32_t kStagePlayer1Slot = 1;
// An opponent further than this in depth stands on another lane.
constexpr int32_t kOtherLaneDepth = rex::ppc::Fixed16(16);
// The command of a fighter in a lane change or a hop (both move it across the lanes).
constexpr uint8_t kLaneChangeCommand = 18;
// Player 1 fights as a player does, looking at the field each frame: it holds the direction
// towards its nearest opponent in x (the fighters' own search, FindNearestOpponent) and, while
// that opponent stands on another lane, the lane button; with no opponent in play, `otherwise`.
// While the opponent is itself changing lanes player 1 waits for it to land: following a fighter
// that follows player 1 would have the two change lanes past one another for ever.
uint16_t ChaseButtons(Guest g, uint16_t otherwise) {
  const GuestAddr own = SlotFighter(g, kStagePlayer1Slot);
  if (own == 0) return otherwise;
  const GuestAddr foe = FindNearestOpponent(g, own);
  if (foe == 0) return otherwise;
  const auto& at = g.ref<GameObject>(own).body.position;
  const auto& to = g.ref<GameObject>(foe).body.position;
  const int32_t dx = to[0] - at[0];
  const int32_t dz = to[2] - at[2];
  uint16_t buttons = dx > 0 ? kPadRight : dx < 0 ? kPadLeft : 0;
  const bool foe_moves_across = g.ref<Fighter>(foe).object.actor.command == kLaneChangeCommand;
  if ((dz > kOtherLaneDepth || dz < -kOtherLaneDepth) && !foe_moves_across) {
    buttons |= kPadRightShoulder;
  }
  return buttons;
}

struct PlayRun {
  const char* name;
  int16_t scene;
  std::vector<Participant> fighters;
  int frames;
  // The scene the game switches on to once the run's scene ends; 0 when the run is listed as
  // stopping before its end (`stops` says where and why).
  int16_t nextScene;
  // Where a listed stop holds the scene: its phase, and why.
  int16_t stopPhase;
  const char* stops;
  // The participants whose fighters are in play in the scene's last frame.
  size_t inPlay;
  // The game mode the run plays in (GameState +940), and the slot whose fighter the scene's
  // option-driven controller drives in it (-1: none).
  uint8_t gameMode = 0;
  int optionDrivenSlot = -1;
  // The stage type scene 8 makes (GameState +945); -1 for the other scenes.
  int16_t stageType = -1;
  // The run's presses on player 1's pad; without any, no pad is plugged in.
  std::vector<PadHold> presses = {};
  // Player 1 plays on that pad from the start, as the title screen leaves it (for a run that
  // starts past the title).
  bool player1Pad = false;
  // For a stage row: the stage type scene 8 plays at the end, and the state its event task's
  // script holds in at a listed stop (kNoEventTask: no event runs); -1: not checked. A row whose
  // stage ends ends with its scene asking for scene 8 again (nextScene 8): its end stage type is
  // then the route's next one, which that scene will play.
  int16_t endStageType = -1;
  int16_t stopEventState = -1;
  // The run plays on the save of a player who has unlocked everything.
  bool unlocked = false;
  // Phases of the run's scene that the run must pass through on its way (its sub-menus).
  std::vector<int16_t> through = {};
  // The rules' time option (the active profile's level selector) as the options menu sets it;
  // -1 leaves the profile's own.
  int timeOption = -1;
  // Two of the training partner's options as the save holds them when the scene starts (the
  // pause menu's option page sets them): its control option (Settings +109; 3 hands it to its
  // kind's controller) and whether it answers hits (+110); -1 leaves the save's own (0).
  int stanceOption = -1;
  int reactionOptionA = -1;
  // The parameter the partner's kind record gives its controller in the record's controller word
  // (the high byte), which scene 10 reads once the partner's control option hands it to the
  // computer: for controller 8's family 0 is the walk-in and 1 the waiting pose; -1 leaves the
  // record's own word (parameter 0).
  int partnerParameter = -1;
  // Whether the console offers its one storage device.
  bool storageDevice = true;
  // For an arena scene's row: states of the scene's Hud that its menu must pass through, in this
  // order (other states may come between them).
  std::vector<int16_t> hudPath = {};
  // What the row's fighters must do to one another (kNotChecked: the row does not look).
  Fight fight = Fight::kNotChecked;
  // The side whose fighters guard blows (-1: none is checked). The profile's chip option is off
  // and the play data's blows are not heavy, so a guarded hit takes no gauge A.
  int guardingSide = -1;
  // Training's watches refill gauge A (scene 10): the row sees it rise to its maximum.
  bool refills = false;
  // And they refill a knocked-down fighter as it gets up: the row sees a rise from 0 or below.
  bool refillsAtTheGetUp = false;
  // The fighters the row leaves in a walk or run for longer than kLongestMove, each with why.
  std::vector<LeftMoving> leftMoving = {};
  // The attacks the row's fighters must strike with: (kind, action) as the `[ strikes ]` line
  // counts them.
  std::vector<std::pair<int, int32_t>> strikesWith = {};
};

constexpr int16_t kNoEventTask = -2;

// `count` taps of `buttons`, each held for 2 frames, from frame `from` on, one every `every`.
std::vector<PadHold> TapsEvery(int from, int count, int every, uint16_t buttons) {
  std::vector<PadHold> out;
  for (int k = 0; k < count; ++k)
    out.push_back({.from = from + k * every, .frames = 2, .buttons = buttons});
  return out;
}
struct Tap {
  int frame;
  uint16_t buttons;
};
// One press of two frames at each frame given.
std::vector<PadHold> Taps(std::initializer_list<Tap> taps) {
  std::vector<PadHold> out;
  for (const Tap& t : taps) out.push_back({.from = t.frame, .frames = 2, .buttons = t.buttons});
  return out;
}
std::vector<PadHold> Holds(std::initializer_list<std::vector<PadHold>> parts) {
  std::vector<PadHold> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// What the view shows of the fighters in play: the frames of the run's scene with fighters in
// play, and those of them in which none stands inside the view (PlayWork's view edges, which the
// view tracking writes every frame; an edge counts as inside). Fighters walk in from beyond the
// view's edges and scripts pan the view away from them for a while, but a row whose view shows
// none of them in most such frames draws nobody: the view is held where its fighters are not (a
// stage that sets no scroll limits). And the frames with fighters in play in which the view's
// middle (between its edges) moved since the frame before: a view that no longer follows its
// fighters moves in fewer frames than its record holds, however it zooms (survival's arena and some
// stages hold their view still).
struct InView {
  int inPlay = 0;
  int showingNobody = 0;
  int viewMoved = 0;
  // Twice the view's middle at the frame before, once a frame has been seen.
  std::optional<int64_t> middle;
  bool operator==(const InView&) const = default;
};
void CountWhatTheViewShows(Guest g, InView& out) {
  bool in_play = false, shown = false;
  for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) {
    if (const GuestAddr f = SlotFighter(g, slot)) {
      in_play = true;
      shown |= IsOwnOutsideView(g, f, true) == 0;
    }
  }
  const PlayWork& work = g.ref<PlayWork>(GetPlayWork(g));
  const int64_t middle = int64_t(work.edgeLeft) + work.edgeRight;
  out.inPlay += in_play;
  out.showingNobody += in_play && !shown;
  out.viewMoved += in_play && out.middle && *out.middle != middle;
  out.middle = middle;
}
// More than three quarters of the frames with fighters in play showing none of them fail a row.
std::vector<std::string> InViewFaults(const InView& v) {
  if (4 * v.showingNobody <= 3 * v.inPlay) return {};
  return {"the view shows none of the fighters in play in " + std::to_string(v.showingNobody) +
          " of " + std::to_string(v.inPlay) + " frames"};
}

// What a run did, compared between two runs of one row.
struct Outcome {
  int frames = 0;
  int16_t scene = 0;
  uint32_t exit_code = 0;
  int16_t phase = -1;
  std::vector<rex::GuestAddr> unanswered;
  // The empty slots a call went through, by class name and slot.
  std::set<std::pair<std::string, uint32_t>> emptySlots;
  // Where each participant's fighter stands at the end (x, y, z of its body), in slot order.
  std::vector<int32_t> positions;
  // The class table of each participant's controller in the last frame of the run's scene (its
  // teardown destroys the controllers), in slot order (0: none).
  std::vector<GuestAddr> controllers;
  // In scene 8: the stage type, and its event task's state (kNoEventTask: none).
  int16_t stageType = -1;
  int16_t eventState = -1;
  // The phases the run's scene passed through, each once, in the order first reached.
  std::vector<int16_t> phases;
  // For a row with a Hud path: the states of the scene's Hud at the end of each frame, each
  // change once.
  std::vector<int16_t> hudStates;
  // The objects and controllers still listed in the registry once the run is over; after a
  // scene's teardown, none.
  size_t leftOver = 0;
  // The fighter slots whose handle still reads a fighter once the run is over; after a scene's
  // teardown, none.
  size_t slotsLeft = 0;
  // The boxes still in the collision box lists once the run is over; after a scene's teardown,
  // none (each frame's pass empties them, and no object is left to register any).
  size_t boxesLeft = 0;
  // Objects the registry had to unlink itself because their class's destructor left them listed
  // (a class whose table holds no destructor): none.
  size_t unlinkedByTheRegistry = 0;
  // The most objects the registry listed at the end of any frame of the run.
  size_t mostListed = 0;
  // What the hit routine dealt each side, and the falls of gauge A it did not make.
  Blows blows;
  // Where the fighters went.
  Roaming roaming;
  // What the frames drew of what was in play.
  Draws draws;
  // What the view showed of the fighters in play.
  InView inView;
  // What the run asked to be heard.
  Sounds sounds;
  bool operator==(const Outcome&) const = default;
};

// The nodes of a registry list (bounded: a list that loops counts as left over whole).
size_t ListedNodes(Guest g, GuestAddr first) {
  size_t n = 0;
  for (GuestAddr node = first; node && n < 100000; node = g.ref<ListNode>(node).next) ++n;
  return n;
}

size_t ListedObjects(Guest g) {
  const auto& registry = g.ref<ObjectRegistryBlock>(kObjectRegistryBlock);
  return registry.allObjects ? ListedNodes(g, g.ref<PlainListHead>(registry.allObjects).first) : 0;
}

size_t RegistryLeftOver(Guest g) {
  const auto& registry = g.ref<ObjectRegistryBlock>(kObjectRegistryBlock);
  size_t n = ListedObjects(g);
  if (registry.controllers) n += ListedNodes(g, g.ref<PlainListHead>(registry.controllers).first);
  return n;
}

// Where each seated participant's fighter stands (x, y, z of its body), in slot order.
std::vector<int32_t> SlotPositions(Guest g, size_t seated) {
  std::vector<int32_t> out;
  for (uint32_t k = 0; k < seated; ++k) {
    if (const GuestAddr f = SlotFighter(g, k)) {
      for (const auto& p : g.ref<GameObject>(f).body.position) out.push_back(p);
    }
  }
  return out;
}

// The class table of each seated participant's controller, in slot order (0: none).
std::vector<GuestAddr> SlotControllers(Guest g, size_t seated) {
  std::vector<GuestAddr> out;
  for (uint32_t k = 0; k < seated; ++k) {
    if (const GuestAddr f = SlotFighter(g, k)) {
      const GuestAddr c = HandleGet(g, rex::AddrOf(f, &GameObject::controlLink));
      out.push_back(c ? GuestAddr(g.ref<FighterController>(c).base.vtable) : 0);
    }
  }
  return out;
}

// The run's scene has ended and asked for a new scene of its own id, which the next frame makes.
bool SwitchedToItself(const PlayRun& run, PlayGame& game) {
  return game.SwitchAsked() && game.AskedScene() == run.scene;
}

// `watchDraws`: the frames' draws are watched (out.draws), and every call of the stretches starting
// at the frames `listed` is listed.
Outcome Play(const PlayRun& run, PlayGame& game, bool watchDraws = true,
             const std::set<int>& listed = {}) {
  game.Start();
  SoundWatch sounds(game);
  game.Seat(run.fighters);
  GameStateView(game.g()).gameMode = run.gameMode;
  if (run.stageType >= 0) GameStateView(game.g()).stageType = uint8_t(run.stageType);
  if (run.player1Pad) game.BindPlayer1Pad();
  if (run.unlocked) game.UnlockEverything();
  if (run.timeOption >= 0) GameStateView(game.g()).profile.levelSelector = uint8_t(run.timeOption);
  Settings& options = game.g().ref<Settings>(GetSettings(game.g()));
  if (run.stanceOption >= 0) options.stanceOption = uint8_t(run.stanceOption);
  if (run.reactionOptionA >= 0) options.reactionOptionA = uint8_t(run.reactionOptionA);
  if (run.partnerParameter >= 0 && run.fighters.size() > 1) {
    const Participant& partner = run.fighters[1];
    if (const GuestAddr record = game.g().u32(kFighterKindRecordTable + 4 * partner.kind)) {
      game.g().ref<FighterKindRecord>(record).controllerWord =
          ControllerWord(partner.controller, uint32_t(run.partnerParameter));
    }
  }
  if (!run.storageDevice) game.RemoveStorageDevice();
  game.SwitchTo(run.scene);
  Outcome out;
  BlowCounter counter(game.g(), run.scene != kStageScene);
  RoamingWatch roaming(game.g(), run.scene == kStageScene);
  std::optional<DrawWatch> draws;
  if (watchDraws) draws.emplace(game, listed);
  // The switch happens in the first frame's transition.
  do {
    if (!run.presses.empty()) {
      uint16_t buttons = 0;
      for (const PadHold& p : run.presses) {
        if (out.frames < p.from || out.frames >= p.from + p.frames) continue;
        buttons |= p.chases ? ChaseButtons(game.g(), p.buttons) : p.buttons;
      }
      game.HoldPad(buttons);
    }
    game.Frame();
    ++out.frames;
    if (game.SceneId() == run.scene) {
      if (GuestAddr scene = GetCurrentScene(game.g())) {
        // The fighters in play in the scene's last frame (a scene that ends tears them down on its
        // way out, with no current scene).
        out.positions = SlotPositions(game.g(), run.fighters.size());
        out.controllers = SlotControllers(game.g(), run.fighters.size());
        if (!run.hudPath.empty()) {
          const int16_t state = game.g().ref<GamePlayScene>(scene).hud.state.current;
          if (out.hudStates.empty() || out.hudStates.back() != state) {
            out.hudStates.push_back(state);
          }
        }
        CountWhatTheViewShows(game.g(), out.inView);
        const int16_t phase = game.g().ref<LatchedScene>(scene).state.current;
        if (std::find(out.phases.begin(), out.phases.end(), phase) == out.phases.end()) {
          out.phases.push_back(phase);
        }
      }
    }
    out.mostListed = std::max(out.mostListed, ListedObjects(game.g()));
    counter.EndFrame(out.blows);
    roaming.EndFrame(out.frames, out.roaming);
    if (draws) draws->EndFrame(out.frames, out.draws);
  } while (out.frames < run.frames && game.SceneId() == run.scene && !SwitchedToItself(run, game));
  if (draws) draws->Finish(out.draws);
  out.sounds = sounds.sounds();
  // A scene that asks for its own id again has ended too (a stage that ends goes on with the
  // route's next stage type in a new scene 8).
  out.scene = game.SceneId();
  if (out.scene == 8 && SwitchedToItself(run, game)) {
    out.stageType = GameStateView(game.g()).stageType;
  }
  if (GuestAddr scene = GetCurrentScene(game.g())) {
    out.phase = game.g().ref<LatchedScene>(scene).state.current;
    if (out.scene == 8) {
      out.stageType = GameStateView(game.g()).stageType;
      const GuestAddr task = game.g().ref<Stage>(scene).eventTask;
      out.eventState = task ? game.g().ref<StageTask>(task).step.current.get() : kNoEventTask;
    }
  }
  out.exit_code = HandleGetResult(game.g(), kCurrentSceneHandle);
  out.leftOver = RegistryLeftOver(game.g());
  for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) {
    out.slotsLeft += SlotFighter(game.g(), slot) != 0;
  }
  out.unlinkedByTheRegistry = game.logs().Count(kUnlinkedByTheRegistry);
  for (size_t list = 1; list <= kBoxLists.size(); ++list) {
    out.boxesLeft += BoxListCount(game.g(), list);
  }
  for (rex::GuestAddr a : game.UnansweredAddresses()) out.unanswered.push_back(a);
  for (const PlayGame::TableSlot& e : game.EmptySlotsReached()) {
    out.emptySlots.emplace(PlayGame::ClassNameOfTable(e.table), e.slot);
  }
  return out;
}

void PrintTo(const PlayRun& run, std::ostream* os) {
  *os << run.name;
}

// A run's fighters, their attacks and the effects they make at most, at the end of any frame: every
// effect ends by its own rules (its life, its animation, its owner), so the registry's list stays
// short; an effect class whose table holds no update piles up, one more object every few frames.
constexpr size_t kMostListed = 128;

// The figures of a run that its record holds, one line each.
PlayRecord RecordOf(const Outcome& out) {
  PlayRecord r;
  const auto add = [&r](std::string figure, auto value) {
    if constexpr (std::is_convertible_v<decltype(value), std::string>) {
      r.emplace_back(std::move(figure), std::string(value));
    } else {
      r.emplace_back(std::move(figure), std::to_string(value));
    }
  };
  add("frames", out.frames);
  add("most objects listed", out.mostListed);
  const auto dealt = [&](const std::string& who, const Dealt& d, bool guards) {
    add(who + " blows", d.blows);
    add(who + " gauge A", d.taken);
    add(who + " knock-outs", d.knockOuts);
    if (!guards) return;
    add(who + " guarded", d.guarded);
    add(who + " guarded gauge A", d.guardTaken);
    add(who + " blows in the frame of a guard", d.blowsWithGuards);
  };
  for (const auto& [side, d] : out.blows.dealtBySide) {
    dealt("to side " + std::to_string(side), d, true);
  }
  dealt("outside the match", out.blows.duringEvents, false);
  add("written apart falls", out.blows.writes);
  add("written apart gauge A", out.blows.writtenLost);
  add("written apart knock-outs", out.blows.writtenKnockOuts);
  add("refilled", out.blows.refills);
  add("refilled from 0 or below", out.blows.refillsAfterKnockOuts);
  for (const auto& [by, n] : out.blows.strikes) {
    add("strikes by kind " + std::to_string(by.first) + " action " + std::to_string(by.second), n);
  }
  const Draws& d = out.draws;
  add("frames the scene's draw leaves undrawn", d.sceneUndrawnFrames);
  add("fighter frames drawn", d.fighterFrames - d.fighterFramesUndrawn);
  add("fighter frames undrawn", d.fighterFramesUndrawn);
  add("fighter frames without a cell", d.fighterFramesWithoutCell);
  add("status plate frames drawn", d.plateFrames - d.plateFramesUndrawn);
  add("status plate frames undrawn", d.plateFramesUndrawn);
  add("fighter frames drawn empty", d.fighterFramesEmpty);
  add("fighter frames drawn off the screen", d.fighterFramesOffScreen);
  add("status plate frames drawn empty", d.plateFramesEmpty);
  add("status plate frames drawn off the screen", d.plateFramesOffScreen);
  add("effect frames drawn", d.effectFrames - d.effectFramesUndrawn);
  add("effect frames undrawn", d.effectFramesUndrawn);
  add("frames with fighters in play", out.inView.inPlay);
  add("frames showing none of the fighters", out.inView.showingNobody);
  add("frames the view's middle moves with fighters in play", out.inView.viewMoved);
  for (const auto& [what, n] : out.sounds.requests) add(Sounds::Figure(what.first, what.second), n);
  if (out.sounds.otherNames > 0) add("sound requests by other names", out.sounds.otherNames);
  for (const auto& [name, slot] : out.emptySlots) {
    const char* reason = EmptySlotReason(name, slot);
    add("empty slot " + std::to_string(slot) + " of " + name, reason ? reason : "no family");
  }
  // What the frames drew, a line a stretch, last: the longest part of a record.
  for (const DrawStretch& s : d.stretches) add(s.Name(), s.Figure());
  return r;
}

// Where the listings of a row's stretches go: the folder QF_PLAY_LISTINGS names, else the build's.
std::filesystem::path ListingsFolder() {
  const char* folder = std::getenv("QF_PLAY_LISTINGS");
  return folder != nullptr && *folder != 0 ? std::filesystem::path(folder)
                                           : std::filesystem::path(QF_PLAY_LISTINGS_DIR);
}

// The folder QF_PLAY_RECORD_LISTINGS names: the listings of the tree that wrote the records.
std::filesystem::path RecordListingsFolder() {
  const char* folder = std::getenv("QF_PLAY_RECORD_LISTINGS");
  return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::path();
}

// The stretches QF_PLAY_LIST_FRAMES asks to be listed whether or not they moved, by their first
// frames ("61,121").
std::set<int> AskedListings() {
  std::set<int> out;
  const char* frames = std::getenv("QF_PLAY_LIST_FRAMES");
  for (std::string_view rest = frames ? frames : ""; !rest.empty();) {
    const size_t comma = rest.find(',');
    const std::string part(rest.substr(0, comma));
    if (!part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
          return std::isdigit(static_cast<unsigned char>(c));
        })) {
      out.insert(std::stoi(part));
    }
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return out;
}

class PlayRuns : public ::testing::TestWithParam<PlayRun> {};

TEST_P(PlayRuns, RunsToItsEndOrItsListedStop) {
  const PlayRun& run = GetParam();
  Outcome first;
  std::optional<PlayRecord> recorded;
  PlayRecord record;
  {
    PlayGame game;
    first = Play(run, game);
    // A run reaches no address that nothing answers. The empty class-table slots it calls through
    // are in its record, each with its family's reason.
    for (rex::GuestAddr a : first.unanswered) {
      ADD_FAILURE() << run.name << ": reached 0x" << std::hex << a << ", which nothing answers";
    }
    for (const auto& [name, slot] : first.emptySlots) {
      EXPECT_NE(EmptySlotReason(name, slot), nullptr)
          << run.name << ": called slot " << slot << " of " << name
          << ", whose word reads 0, and no family of the empty slots' reasons names the class";
    }
    // The run's figures against its record, or the record written from them.
    record = RecordOf(first);
    const std::string path = PlayRecordPath(run.name);
    if (WritingPlayRecords()) {
      EXPECT_TRUE(WritePlayRecord(path, record)) << run.name << ": cannot write " << path;
    } else if ((recorded = ReadPlayRecord(path))) {
      for (const std::string& difference : PlayRecordDifferences(*recorded, record)) {
        ADD_FAILURE() << run.name << ": " << difference;
      }
    } else {
      ADD_FAILURE() << run.name << ": no record at " << path
                    << " (QF_PLAY_WRITE_RECORDS=1 has the runs write their records)";
    }
    // What is in play is drawn.
    const Draws& drawn = first.draws;
    EXPECT_EQ(drawn.fighterFramesUndrawn, 0)
        << run.name << ": fighters in play left undrawn in " << drawn.fighterFramesUndrawn
        << " frames, the first " << drawn.firstUndrawn;
    EXPECT_EQ(drawn.plateFramesUndrawn, 0)
        << run.name << ": status plates shown left undrawn in " << drawn.plateFramesUndrawn
        << " frames, the first " << drawn.firstUndrawn;
    // And drawn where they are: a fighter the view shows, and a plate, somewhere on the screen.
    // (On the play image every fighter and plate is drawn empty: see the docs. The frames drawn
    // empty are a figure of the record.)
    EXPECT_EQ(drawn.fighterFramesOffScreen, 0)
        << run.name << ": fighters the view shows drawn off the screen in "
        << drawn.fighterFramesOffScreen << " frames, the first " << drawn.firstMisplaced;
    EXPECT_EQ(drawn.plateFramesOffScreen, 0)
        << run.name << ": status plates drawn off the screen in " << drawn.plateFramesOffScreen
        << " frames, the first " << drawn.firstMisplaced;
    // A drawable destroyed after it registered leaves the lists: the dispatch reaches no freed
    // block.
    EXPECT_EQ(drawn.freedEntries, 0)
        << run.name << ": the draw dispatch reaches " << drawn.freedEntries
        << " entries in freed blocks, the first " << drawn.firstFreed;
    if (run.nextScene != 0) {
      EXPECT_EQ(first.scene, run.nextScene) << run.name << " after " << first.frames << " frames";
      EXPECT_EQ(first.leftOver, 0u) << run.name << ": registry entries after the teardown";
      EXPECT_EQ(first.slotsLeft, 0u) << run.name << ": fighters that outlive the teardown";
      EXPECT_EQ(first.boxesLeft, 0u) << run.name << ": collision boxes after the teardown";
    } else {
      EXPECT_EQ(first.scene, run.scene) << run.name << ": listed as stopping: " << run.stops;
      EXPECT_EQ(first.frames, run.frames) << run.name;
      EXPECT_EQ(first.phase, run.stopPhase) << run.name << ": " << run.stops;
      if (run.stopEventState != -1) {
        EXPECT_EQ(first.eventState, run.stopEventState) << run.name << ": " << run.stops;
      }
    }
    if (run.endStageType >= 0) {
      EXPECT_EQ(first.stageType, run.endStageType) << run.name;
    }
    for (int16_t phase : run.through) {
      EXPECT_NE(std::find(first.phases.begin(), first.phases.end(), phase), first.phases.end())
          << run.name << ": never reached phase " << phase;
    }
    auto state = first.hudStates.begin();
    for (int16_t step : run.hudPath) {
      state = std::find(state, first.hudStates.end(), step);
      EXPECT_NE(state, first.hudStates.end())
          << run.name << ": the Hud's menu never reached " << step << " on its path";
      if (state == first.hudStates.end()) break;
    }
    std::cout << "[ blows    ] " << run.name << " (" << first.frames << " frames, at most "
              << first.mostListed << " objects): " << first.blows << "\n";
    std::cout << "[ strikes  ] " << run.name << ":";
    if (first.blows.strikes.empty()) std::cout << " none";
    for (const auto& [by, n] : first.blows.strikes) {
      std::cout << " kind " << by.first << " action " << by.second << " " << n << ";";
    }
    std::cout << "\n";
    if (run.fight == Fight::kHitsOnBothSides || run.fight == Fight::kBothSidesAndKnockOut) {
      EXPECT_GE(first.blows.SidesStruck(), 2)
          << run.name << ": the hit routine deals no blows to two sides: " << first.blows;
    }
    if (run.fight == Fight::kKnockOut || run.fight == Fight::kBothSidesAndKnockOut) {
      EXPECT_GE(first.blows.KnockOuts(), 1)
          << run.name << ": no blow knocks anybody out: " << first.blows;
    }
    if (run.guardingSide >= 0) {
      const auto side = first.blows.dealtBySide.find(uint8_t(run.guardingSide));
      const Dealt guarding = side == first.blows.dealtBySide.end() ? Dealt{} : side->second;
      EXPECT_GT(guarding.guarded, 0) << run.name << ": no blow is guarded: " << first.blows;
      EXPECT_EQ(guarding.guardTaken, 0)
          << run.name << ": guarded hits take gauge A: " << first.blows;
      EXPECT_EQ(guarding.blowsWithGuards, 0)
          << run.name << ": guarded hits counted as blows: " << first.blows;
    }
    if (run.refills) {
      EXPECT_GT(first.blows.refills, 0)
          << run.name << ": the watches refill nobody: " << first.blows;
    }
    if (run.refillsAtTheGetUp) {
      EXPECT_GT(first.blows.refillsAfterKnockOuts, 0)
          << run.name << ": the watches refill nobody who gets up: " << first.blows;
    }
    for (const auto& [kind, action] : run.strikesWith) {
      const auto struck = first.blows.strikes.find({kind, action});
      EXPECT_TRUE(struck != first.blows.strikes.end() && struck->second > 0)
          << run.name << ": kind " << kind << " strikes nobody with action " << action;
    }
    for (const std::string& fault : RoamingFaults(first.roaming, run.leftMoving)) {
      ADD_FAILURE() << run.name << ": " << fault;
    }
    for (const std::string& fault : InViewFaults(first.inView)) {
      ADD_FAILURE() << run.name << ": " << fault;
    }
    EXPECT_EQ(first.unlinkedByTheRegistry, 0u)
        << run.name << ": objects whose class's destructor left them listed (see the log)";
    EXPECT_EQ(first.positions.size(), 3 * run.inPlay)
        << run.name << ": fighters in play after " << first.frames << " frames";
    EXPECT_LE(first.mostListed, kMostListed)
        << run.name << ": objects the registry listed at once (effects that never end pile up)";
    if (run.optionDrivenSlot >= 0) {
      ASSERT_LT(size_t(run.optionDrivenSlot), first.controllers.size()) << run.name;
      EXPECT_EQ(first.controllers[size_t(run.optionDrivenSlot)],
                rex::ClassTableAddress(game.g(), kOptionDrivenControllerClass))
          << run.name << ": the partner's controller is the option-driven one";
    }
  }
  PlayGame again;
  // The second play watches no draws (its record is the first's), unless the draws of a stretch
  // differ from the record: then it lists every call of those stretches. And the same outcome.
  // (And those QF_PLAY_LIST_FRAMES asks for, listed into their files and reported as such.)
  const std::set<int> moved = recorded ? MovedDrawStretches(*recorded, record) : std::set<int>{};
  std::set<int> listed = AskedListings();
  listed.insert(moved.begin(), moved.end());
  Outcome second = Play(run, again, !listed.empty(), listed);
  if (!listed.empty()) {
    EXPECT_EQ(second.draws.stretches, first.draws.stretches) << run.name << ": the same draws";
    if (recorded) {
      for (const std::string& report : MovedDrawReports(run.name, *recorded, second.draws,
                                                        ListingsFolder(), RecordListingsFolder())) {
        ADD_FAILURE() << report;
      }
    }
    for (const DrawStretch& s : second.draws.stretches) {
      const auto calls = second.draws.listings.find(s.firstFrame);
      if (moved.contains(s.firstFrame) || calls == second.draws.listings.end()) continue;
      std::cout << "[ listing  ] " << run.name << ": the " << s.Name() << " are listed in "
                << WriteDrawListing(ListingsFolder(), run.name, s, calls->second) << "\n";
    }
  }
  second.draws = first.draws;
  EXPECT_EQ(second, first) << run.name << ": the same run twice";
}

// The main menu opens on the title screen (the play data holds no title images: the quads stay
// unbound) and waits there for a press; the runs press none, so after 4800 frames it gives up and
// hands over to the logo scene.
constexpr const char* kTitleWaitsForAPress =
    "the title screen waits for a press on a pad, and the run presses none";
constexpr int16_t kMainMenuTitleState = Scene3::kTitleState;
constexpr int kTitleGivesUpFrames = 5000;
// Player 1's A on the title takes the pad for player 1 (signed in offline) and opens the save-data
// panel: the console's one storage device is chosen, it holds no save, so a new one is written,
// and the main menu opens (its opening takes 12 frames); the first entry, a match in the lobby of
// scene 17, is under the cursor.
constexpr uint16_t kPadA = 0x1000, kPadB = 0x2000, kPadDown = 0x2, kPadStart = 0x10;
constexpr PadHold kTakeTheTitle{.from = 200, .frames = 4, .buttons = kPadA};
constexpr int kMainMenuOpen = 240;
// The logo scene of a run's switch is the run's second: pages 1 and 2, 316 frames each without a
// press, then the wait for sound and pack, which are ready by then.
constexpr int kLogoFrames = 1200;
// After the intro and the ready wait (every fighter back in its ready action, 16, once its opening
// action has ended), the match plays (phase 8 of scene 9, 7 of scene 11) until the clock runs out
// or one side is left. On the play image a fighter does what its input words say (the neutral
// command, 1, is the play image's own: the input choices of a standing fighter, the walk and the
// starts they call). Each computer player's think looks up the nearest opponent and walks toward
// it before its class's decisions choose an attack (the slots of the decisions that no table of
// the image names are chosen here, beside their classes). The frame boxes read the animation
// through fighter slot 244 (the play image's own: the sprite's current animation), so the attacks'
// striking frames land: hits on both sides, and a knock-out once one side is worn down, which in
// most pairs takes more than two minutes. So the scene 9 rows whose fighters fight play three
// minutes (the rules' third time option), the others two (the second): a knock-out leaves one
// side, whose victory is shown, or the clock runs out and the judging follows (a draw, or the best
// gauge A wins); then the fade out to the selection.
// The rules' time option for a two-minute match (7,200 frames), and the frames a run of it takes
// with the intro before it, and the judging, a victory shown and the fade out after it.
constexpr int kTwoMinutes = 1;
constexpr int kMatchFrames = 10000;
// The rules' third time option, a three-minute match (10,800 frames), and the frames its runs take:
// the fights' computer players step to another lane now and then as they walk (their decisions'
// random depth steps), so an opponent is often out of reach for a while, and most pairs take
// longer than two minutes to wear one side down.
constexpr int kThreeMinutes = 2;
constexpr int kThreeMinuteFrames = 14000;
// Scene 9 ends by handing over to the fighter selection.
constexpr int16_t kAfterMatchScene = 7;
// The arena scenes end early through the Hud's menu, on player 1's pad (bound as the title leaves
// it). START in the match pauses it and opens the top menu, whose list takes presses 14 frames
// later; down moves its cursor an entry at a time and A takes the entry under it. Two entries end
// the match, each behind a question (its page opens in 12 frames with the first answer, yes,
// under the cursor; a back press, START among them, first moves the cursor to no and then goes
// back to the top menu): the question of Hud state 28 gives the menu's result 3 and that of state
// 27 result 2. Scenes 9 and 10 leave with exit code 2 on result 3 (offline the fighter selection,
// scene 7, follows) and 3 on result 2 (the main menu, scene 3, whose system flow builds the online
// panels); scene 11 ends on result 2 alone, with exit code 2 while no opponent has been destroyed,
// and the main menu follows. Meanwhile the fighters fight as in scene 9. Scene 10 is a training
// match: slot 1's partner plays by the Settings' options (the option-driven controller), which
// press its stance's direction bits and answer hits but press no attack, unless the partner's
// control option is at 3, the computer: then its kind's own controller (the controller word of
// its kind record) drives it, from the match's start when the save holds 3, or from the moment
// the partner's option page is stepped to it (the page hands the fighter over). In training the
// scene's two player watches refill a fighter's gauge A once it has rested 60 frames, and a
// knocked-down one's (lying in action 101 at 0: each of its frame updates lifts gauge A back to 0)
// as it gets up (107); most pairs stand between their attacks long enough that the refills come
// before either is worn down. The match ends only through the menu.
// The entries' places in the top menu by game mode (scene 9 plays in mode 1, 10 in mode 2, 11 in
// mode 3); the first entry, 0, resumes the match.
constexpr int kMode1Question27 = 6;
constexpr int kMode2Question28 = 6, kMode2Question27 = 7;
constexpr int kMode3Question27 = 5;
constexpr int kResumeEntry = 0;
// A pause well into the match (the intro and the ready wait are over by frame 200).
constexpr int kPauseFrame = 300;
// The training rows pause late, after the fighters have traded blows for some thousands of frames
// (their computer players' random depth steps take them a lane apart now and then, until they
// follow one another there) and the watches have refilled them many times.
constexpr int kTrainingPause = 9000;
// Survival's pause comes later, once its first enemies have walked in and fought a while.
constexpr int kSurvivalPause = 600;
constexpr int kSurvivalFrames = kSurvivalPause + 500;
constexpr int kSurvivalDefeatFrames = 3000;
// START at `from`, the cursor down to `entry` and A on it: the frames the presses take are
// MenuFrames(entry).
constexpr int MenuFrames(int entry) {
  return 50 + 10 * entry;
}
std::vector<PadHold> TakeMenuEntry(int from, int entry) {
  return Holds({TapsEvery(from, 1, 10, kPadStart), TapsEvery(from + 30, entry, 10, kPadDown),
                TapsEvery(from + MenuFrames(entry) - 10, 1, 10, kPadA)});
}
// The question answered with `answer` (0 yes, 1 no) once its page has opened after the entry.
std::vector<PadHold> Answer(int from, int answer) {
  return Holds({TapsEvery(from + 20, answer, 10, kPadDown),
                TapsEvery(from + 30 + 10 * answer, 1, 10, kPadA)});
}
// Pause, take the question at `entry` and answer yes: the menu gives its result.
std::vector<PadHold> EndThroughTheHud(int from, int entry) {
  return Holds({TakeMenuEntry(from, entry), Answer(from + MenuFrames(entry), 0)});
}
// Where the scenes go after an early end: exit code 2 (result 3) and 3 (result 2).
constexpr int16_t kAfterQuestion28 = 7, kAfterQuestion27 = 3;
// The frames a run through the menu may take (the scene's fade out is 8 frames).
constexpr int kHudRunFrames = 800;
constexpr int kTrainingFrames = kTrainingPause + kHudRunFrames - kPauseFrame;
// A pair that pauses later still.
constexpr int kLongTrainingPause = 10000;
constexpr int kLongTrainingFrames = kLongTrainingPause + kHudRunFrames - kPauseFrame;
// The Hud's states on the way: play (the menu closed), the fade that closes the menu, the top
// menu, the two questions and the results they give.
constexpr int16_t kHudPlay = 1, kHudClosing = 4, kHudTopMenu = 5, kHudQuestion27 = 27,
                  kHudQuestion28 = 28, kHudResult2 = 31, kHudResult3 = 32;
// Training's list of the two fighters' pages, and the partner's option page.
constexpr int16_t kHudFighterPages = 7, kHudPartnerOptions = 9;
// The phases the arena scenes quit from and leave by: scene 9's match and fade out, scene 11's
// play and exit fade.
constexpr int16_t kScene9MatchPhase = 8, kScene9FadeOutPhase = 12;
constexpr int16_t kScene11PlayPhase = 7, kScene11ExitFadePhase = 10;
// The fighter choice screen fades in and lets player 1's panel choose from frame 9: right steps
// to the next picture (a slide of a few frames), A confirms it, the screen fades out and the
// stage (scene 8) follows.
constexpr int kChoiceOpen = 60;
// The stage (scene 8) loads its files, fades in, shows its title and plays its first event; most
// events wait until the opponents they bring on are gone or worn down. Every fighter chooses its
// moves from its input words under the neutral command (1, the fighters' slot 18, the play image's
// own), and the stages' computer players write them from their decisions once the stage has loaded
// their kinds' files (the one-shot actions end as their animations play through). Player 1's A,
// its first attack, closes the stages' messages (its fighter reads no pad while an event runs); a
// row that fights (FightFrom) walks player 1 towards its opponents and strikes them.
constexpr int16_t kStagePlayPhase = 5;
// The stages of types 0 to 19 that hold before their result, each seating player 1 as a real stage
// does (slot 0 is the stage's own kind-0 fighter), with player 1's A every half second for their
// messages.
// Stage type 1's first event brings the party on, plays its one-shot actions through and ends;
// phase 1 then waits for slots 8 to 31 to be empty. Its kind-49 leader (slot 8) stands on the
// second lane (z 96.0); player 1 follows the nearest of them to its lane (the lane button), and
// the party and player 1 fight them until the field is clear (about 3,240 frames): the stage ends
// naming stage type 2.
// Stage type 2's first event walks the party in from the left (the unplayed leader, the kind-1
// partner of slot 2 under its controller, by command 5's input word), shows the dialogue when
// the leader meets the kind-10 guide, brings the kind-44 fighter into slot 7 (10,000 of gauge A)
// and hands play over. Phase 1 waits for that fighter to lose a twentieth of its gauge A: the
// leader trades blows with it, a few points each, and player 1's fighter walks up to them and
// follows it from lane to lane and strikes it, until it has lost that much. Event 2 runs from
// about frame 12,540: command 17's box attack
// strikes role 2's fighter (slot 3), whose gauge A command 18 then pins at half, the view moves on
// to 1120.0, and the kind-0 fighter the event brings into slot 0 (the stage loads its kind's file)
// comes down, plays its action 12 through, hops to the kind-44 fighter's depth (command 29) and
// stands (about frame 13,920).
constexpr int kType02Frames = 15000;
constexpr const char* kType02WaitsForTheMeeting =
    "stage type 2's event 2 holds in state 14, which waits for slot 7 to be empty: its command 31 "
    "leaves the kind-44 fighter at gauge A 0 for a blow to knock out, and command 30 gives the "
    "kind-0 fighter that command 29 has lifted to its depth order 101 through fighter slot 119; "
    "what order 101 makes kind 0 do (the blow, from 414.0 away) the image alone holds, so the "
    "fighter stands, and the event keeps the players' pads still";
// Stage type 3's event 2 spawns its kind-20 three (slots 16 to 18, controller kind 9 in state 16)
// at x 0 and leaves it to command 4 to place them beside the view's centre; but the event task runs
// after the fighters' update pass, so the three take their first update, and their controller its
// first state step, at x 0, and every walk-across handler of controller kind 8's family sends a
// fighter more than 128.0 (kind 20's: 256.0) left of the view's left edge off at once.
constexpr const char* kType03WaitsForTheFieldOrTheView =
    "stage type 3's event 2 holds in state 3, which waits for fighter 16 to be idle: the kind-20 "
    "three its state 1 spawns at x 0 (slots 16 to 18, controller kind 9 in state 16) take their "
    "first update there, before command 4 places them, and their walk's leave test finds them "
    "more than 256.0 left of the view and sends them off, so slot 16 is empty by the time the "
    "event looks; which handler the image's table of controller kind 9 gives state 16, and what "
    "it does with a fighter not yet placed, the image alone holds";
constexpr int kType03Frames = 1200;
constexpr int kType04Frames = 3500, kType13Frames = 9000, kType59Frames = 1600;
// Stage type 4 has no event: its area task opens the play data's areas, and its phase waits for
// the view's centre to pass 6144.0. Player 1 walks right (its pad held towards it), the view
// follows the points its bounds keeping pushes (the fighters' last hook, slot 15), and the stage
// ends (about 3,340 frames) naming stage type 6 (slot 0's fighter stands on the second lane).
// Stage type 6's first event walks the party in (slot 0's kind-0 companion too, by its input
// word), walks its kind-36 herd off to the left and drops its kind-33 fighter into slot 7, which
// lands and is handed to its controller, and the event ends; the phase then waits for that
// controller to see its fighter worn down to a quarter of its gauge A. Player 1 walks up to it
// and fights, and it strikes back under its controller (the kind-17 computer player's
// decisions): both sides lose gauge A until player 1's fighter is knocked out (about 3,530
// frames): the stage is lost.
constexpr int kType10FightUntil = 1930, kType10WalkOnFrom = 2300;
// Stage type 10's event 8 brings its kind-19 fighter (slot 7, on the players' side) and three
// kind-15 guards on (slots 8 to 10, controller kind 8 from its walk-in, whose walk across never
// engages and turns away from each opponent it passes) and ends. Player 1's blows push two guards
// along before it to the right, the view follows them all, and they stay in it; their walk
// (action 65, which the play image plays with its attack's frames, the first striking frame
// opening the hit) strikes player 1 at each pass, and player 1 is knocked out (about 3,170
// frames): the stage is lost.
// Stage type 14's first event walks its kind-14 fighter (slot 7) in by its input word, hops it to
// its place (slot 116, the play image's hop), turns it and hands it to the stage's controller; the
// area task stands at its area's first wait for an event meanwhile and at the second once the
// event is over and the field is clear, so phase 0 gives way to event 2, which hands slot 7 to
// controller kind 37 and ends; phase 1 then waits for slot 7 to be worn down to an eighth of its
// gauge A. Player 1's first press (A with the lane button) begins in event 2's last frames, where
// its class's reset reads the listener as the base's does, so A is spent there and the lane button
// alone is new once play is handed over: player 1 changes lane first, then follows it to its lane
// and fights it, and it strikes back until player 1's fighter is knocked out (about 12,450 frames):
// the stage is lost.
constexpr int kType14Frames = 13000;
// The rows that hold later into their stage than the others' first 600 frames.
constexpr int kLongHoldFrames = 1500;
// Stage type 0's opening closes its messages on presses (each press the script gives a fighter is
// read once), walks the party to the centre, sends the unplayed principals (slots 2 to 5) off to
// the left (the move to a place, slot 117) and hands over; no player's fighter is seated in slots
// 1 and 2, so the battle gives way to event 3, whose fighters walk off the same way, and the stage
// ends (about 1,120 frames) naming stage type 1.
// Stage type 9's first event runs its kind-15 three (slots 9 to 11) out in their own action 65
// under command 1 and parks them downed beyond the right edge (gauge A -1, reaction code 14 with
// the script's strength): code 14, of the knock-out range, launches them as the knock-out does,
// they land knocked down and go. The event then brings its kind-9 foe into slot 7, and the phase
// holds its gauge A at an eighth once it is worn down that far.
// Player 1 and the stage's kind-0 fighter of slot 0 trade blows with the foe, following it from
// lane to lane, a few points a blow of the foe's; no blow lands on a fighter lying on the floor,
// so neither is kept down, and the foe wears player 1's fighter down first and knocks it out
// (about 9,270 frames): the stage is lost. The run's other three knock-outs are the event's writes
// of gauge A -1 to its three, reported apart.
// Stage type 21's opening brings its kind-8 newcomer on and hands play over to event 8, whose
// script runs through its rise of slots 1 and 2, the kind-50 four (the stage loads their kind's
// file, so the actions its commands restart play through), the guide's leave (its state 23 holds
// the kind-10 guide's guard until the newcomer's blow, the script's press of command 62, drives it
// past the view's edge) and the banner of the parting, whose first choice (the play image's: stage
// type 30) takes the event's way on; the event ends (about 7,000 frames) and the closing phase
// waits for the newcomer (slot 8, 740 of gauge A, under its computer player) to be knocked down,
// while the leader's gauge A is kept full. Player 1 fights it from there, and it strikes back until
// player 1's fighter is knocked out (about 15,500 frames): the stage is lost.
constexpr int kType21Frames = 22000, kType21FightFrom = 8000;
constexpr int kType27Frames = 16000;
constexpr int kType29Frames = 12000;
// Stage type 52's event walks the party in to the centre and shows its message, whose pages
// player 1's presses close; the stage then ends (about 930 frames) naming stage type 53.
// Types 54 and 58 bring the kind-52 opponent on: the first event walks the party in to the centre,
// closes its message on presses and hands the opponent (slot 7) to play; the stage then waits for
// it to be worn down (type 54: to an eighth of its gauge A; type 58: until it is gone). Player 1
// fights it, following it from lane to lane, and it strikes back: both sides lose gauge A until
// player 1's fighter is knocked out (type 54 about 5,810 frames, type 58 about 5,550): the stage
// is lost. In type 58 the hand-over's range holds slot 0's fighter beside them, still in play at
// the end.
constexpr const char* kType48WaitsForTheWalk =
    "stage type 48's event walks the party right by its input words (slot 0's kind-0 fighter under "
    "its controller among them) until the view reaches 960.0, brings the kind-52 fighter into "
    "slot 7, closes its message on a press, shows the banner and takes the route's variant: slot "
    "8's kind-10 fighter comes on, poses and turns (the stage loads the kinds' files) and the "
    "event waits in state 9 for slot 7's fighter to be gone; its command 12 strikes only once the "
    "fighter stands idle, and it stays in action 1, where command 6 put it, after command 11's "
    "pose 1 (slot 119): what a pose makes a class do the image alone holds";
// Stage type 62's first event walks the party in to the centre and shows its message, which
// player 1's presses close; slot 7's attack objects raise dust and debris on the floor (EffectB20
// and EffectB03), which play their animation through and end. The event hands its kind-10
// opponent (slot 7, 960 of gauge A) over inside a range around the centre; player 1 follows it
// from lane to lane, and the fight drifts to the range's left end, where slot 0's fighter and
// player 2's, which stands without a pad, are struck too: both sides lose gauge A until player
// 1's fighter is knocked out (about 3,750 frames): the stage is lost.
constexpr int kType62Frames = 7000;
// Stage type 15's second event lines its fighters up once player 1 has knocked out the three
// kind-44 fighters of its first event (slot 0's fighter is knocked out on the way), and its state 1
// waits for slot 7's line-up (its command 8) to finish: slot 7 holds no fighter, and a slot
// command for an absent fighter stays pending.
constexpr const char* kType15WaitsForSlot7 =
    "stage type 15's second event waits (its state 1) for slot 7's line-up, and slot 7 holds no "
    "fighter: its command stays pending";
// Stage type 17's first event ends; phase 0 then waits, past the area task's second area, for
// slots 8 to 31 to be empty: player 1 follows its kind-15 five and kind-20 three from lane to lane
// and knocks them out (the stage loads their kinds' files, and those of the kinds its second event
// brings on), and the second event begins (about 9,000 frames).
constexpr const char* kType17WaitsForTheKnockDown =
    "stage type 17's second event drops its kind-24 fighter into slot 7, presses it right with "
    "button 0x200 (its command 21) and waits (its state 9) for slot 18's kind-10 guide to be "
    "knocked down (action 114): the drop leaves the fighter standing under command 0, whose step "
    "(the play image's: the scripts' walks) reads no input words, so the press starts nothing; "
    "which routine the image's command 0 runs for a fighter standing under it, the image alone "
    "holds";
constexpr int kType17Frames = 14000;
constexpr int16_t kType17KnockDownState = 9;
// Stage type 19's first event walks the party in (slots 0 to 2 by their input words) and ends;
// its field is then cleared: its kind-15 fighters run off, and its four kind-22 fliers (slots 14
// to 17) come down to player 1 and to slot 0's kind-0 companion, which strike them (player 1
// stands and presses A) until all four are knocked out. The second event
// brings its kind-10 duellist into slot 7, which plays its action 3 through (the stage loads its
// kind's file) and is handed to play; player 1 walks towards it, follows it from lane to lane, and
// they trade blows; no blow lands on a fighter lying on the floor, and the duellist knocks player
// 1's fighter out (about 10,410 frames) before it is worn down: the stage is lost.
constexpr int kType19Frames = 18000, kType19DuelFrom = 10800;
// Stage type 13's phase 0 opens the play range to the right and waits for the view's centre to
// reach 1024.0 before its first event; player 1 walks towards it from where it was placed (x
// 64.0), striking on the half-second presses, and the view follows (about 3,100 frames); the first
// event ends about 4,330 frames in.
// Stage type 13's first event brings its group on (the stage loads their kinds' files), walks each
// in (command 8: the hop to its place, slot 116, then the turn) and the party to its places (the
// move to a place, slot 117), walks slot 8's kind-28 fighter in to slot 0's (command 10, by its
// input word) and ends; phase 1 then waits for that fighter to be worn down to an eighth of its
// gauge A. Player 1 walks on (its pad held right, A on the half-second presses), and the group
// strikes it until its fighter is knocked out (about 6,000 frames): the stage is lost.
// The stage's message window takes a page's advance from the pads of the players who have one (A,
// B or BACK newly pressed, once the page is typed); the stage rows whose events show messages
// press A on player 1's pad, bound as the title leaves it, at frames the window has completed the
// page by (the play data's texts are typed at a character a frame).
constexpr PadHold PressA(int frame) {
  return {.from = frame, .frames = 4, .buttons = kPadA};
}
// Stage type 18 brings its kind-10 opponent into slot 7 and shows message 40, which a press
// closes; the event then waits for the view to reach the opponent and the fighters of slots 0 to 5
// to stand idle (the busy check answers -1 while no player is seated in slot 1 or 2, so the row
// seats player 1), shows message 41 (a press) and ends; phase 0 then holds until the opponent is
// worn down to an eighth of its gauge A.
// Player 1 fights it, following it from lane to lane, and it strikes back under its controller:
// both sides lose gauge A, and with no blow landing on a fighter lying on the floor the opponent
// knocks player 1's fighter out before it is worn down that far (about 4,970 frames): the stage is
// lost before its special event (event 8, which plays through as type 21's does).
constexpr int kType18Frames = 20000;
// Stage type 24 brings its kind-10 opponent into slot 7 and shows message 40, which a press
// closes; the event moves the opponent to its place on the first lane (the move to a place, slot
// 117) and ends, and phase 0 holds until the opponent is worn down to an eighth of its gauge A.
// Player 1 and slot 6's companion fight it, following it from lane to lane, and it strikes back
// under its controller until it is worn down that far (about 6,550 frames). The second event
// brings its group on (kind 14 in slot 13, kind 23 in slots 9 to 12; the stage loads their kinds'
// files, so their actions play their frames through, as its command 13's appearing waits): its
// command 13 stands a kind-23 fighter at gauge A 0 in slot 9, 80.0 right of the kind-10 opponent,
// which stays where it is while its commands 9 and 15 run (its controller's think is not read
// while an event runs); command 15 stands it idle and presses its button 0x200 as it
// finishes, the kind-23 fighter is knocked out, and the event plays on to its end. The fight goes
// on until player 1's fighter is knocked out (about 8,990 frames): the stage is lost, and no
// fighter of the row is in play at its end.
// Stage type 51 has no event driver of its own (its class answers only its constructor, its
// getters and its destructor; the event-driver slot, 4, keeps the game-play scene's music fade):
// the stage's default task works through its waves (the play data's, with nobody in them), and
// nothing of the class writes the stage's result.
constexpr const char* kType51HasNoDriver =
    "stage type 51 works through its waves, and it has no event driver that could end the stage "
    "(its event slot keeps the game-play scene's music fade)";
// Stage type 59 works through its waves and then waits for the view's centre to reach 2304.0;
// player 1 walks towards it, the view follows, and the stage ends (about 1,420 frames) naming
// stage type 60.
// Stage type 61 works through its four waves; its first event closes its messages on presses once
// the players stand, its kind-51 fighter (slot 8) plays its opening action through (the stage
// loads its kind's file) and the event ends, and phase 1 then waits for that fighter to be gone.
// Stage type 61 works through its waves and its first event ends; phase 1 then waits for its
// kind-51 fighter (slot 8, 820 of gauge A, at the level the stage spawns it at) to be gone. It
// turns on the stage's kind-0 fighter of slot 0 and on player 1, which walks up to it and fights,
// and knocks player 1's fighter out (about 6,120 frames): the stage is lost.
// Stage type 56's opening brings the kind-14 fighter into slot 7, walks everyone in and shows
// message 1, which a press closes; the fighter is handed to play, and phase 0 holds until it is
// worn down to a quarter of its gauge A.
// Player 1 fights it, and it strikes back under its controller: both sides lose gauge A until
// player 1's fighter is knocked out (about 5,270 frames): the stage is lost, and no fighter of the
// row is in play at its end.
// Stage type 20's first event brings the duellists on and shows messages 1, then 2 and 4, each
// closed by a press; then it releases slot 8's duellist into its action 3, hands it back once it
// stands idle and ends. The duel then runs until one duellist is down to an eighth of its gauge A.
// Player 1 walks into it and fights: slot 8's kind-10 duellist and the kind-27 and kind-29 fighters
// beside it strike back, and both sides lose gauge A until player 1's fighter is knocked out
// (about 4,740 frames): the stage is lost, and the game goes back to the main menu.
constexpr int kType20Frames = 6000;
// The scene the game goes on to once the players have lost a stage.
constexpr int16_t kAfterLostStage = 3;
// Stage type 37's scene walks its kind-8 fighter in (command byte 0 and 1.0 per tick), brings the
// party in and the kind-11 fighter into slot 7, and shows messages 1 to 4, which presses close
// (player 1's A every half second while they show); then slot 7 strikes (its action 66), and the
// strike lands once that action shows its frame 5, which releases slot 8's fall: the scene strikes
// slot 8's fighter down (gauge A 0) with an attack object at its feet, and waits in its state 6
// for the fighter to go. The attack object's hit (code 23, from behind) knocks it out and
// launches it; it lands knocked down in action 114 under command 17, and once that has played
// through it goes. The closing banner (kind 11) takes its first ending, and the stage ends (about
// 1,410 frames) naming stage type 47.
constexpr int kType37Frames = 1500;
// Stage type 46's event waits for the stage's fade, walks the party in under effects while the
// view narrows and shows message 1, which a press closes; its kind-10 guide then comes down
// through its scripted effect (the effect's own 408 frames) to hover, message 2 follows (closed by
// a press), then the banner; the stage ends and names stage type 47.
constexpr int kType46Frames = 1500;
// Stage type 30's first event narrows the view while the party fades in and shows message 1,
// which a press closes; the stage then ends and names stage type 31.
constexpr int kType30Frames = 900;
// Stage type 31's first event walks the party in (action 2) and hands play over; the second event
// then waits for slots 0 to 5 to stand idle (below). After that its group would come on, the
// banner (kind 8, which has no choices) be shown, and in state 4 the event take the next stage
// type, 32, which is none of the three it ends toward (38, 41, 46).
constexpr const char* kType31WaitsForItsEnding =
    "stage type 31's first event walks slots 0 and 1 in (command 6) and leaves both in action 1, a "
    "stand the movement choice walks forward from as from action 16; it gives only slot 1 the hop "
    "(command 3), which lands in action 16, and hands play over; the second event then waits in "
    "its state 0 for the fighters of slots 0 to 5 to stand in action 16, and slot 0's stays in "
    "action 1 under the neutral command (command 1): the play data's areas bring no opponent, and "
    "its computer player, in state 17, writes input only through its slot 4, the step with the "
    "nearest party fighter, which no table of the image names (it stays empty)";
// Stage type 64's ceremony brings its fighters of slots 0 to 5 on (the stage loads the principals'
// files, so their action 3 plays through) and shows messages 1 and 2, each closed by a press; the
// kind-55 fighter grows in, message 3 (closed by a press) follows, and slot 0's fighter walks up
// to it (command 15: action 22 and its input word held right) and strikes it; each principal in
// turn steps beside it and strikes, and the kind-55 fighter's sparks (EffectB04, EffectB05) play
// through and end.
constexpr const char* kType64WaitsForSlot0 =
    "stage type 64's ceremony strikes its kind-55 fighter down to gauge A 0 and brings the kind-10 "
    "fighter into slot 7; its state 26 then waits for role 1's fighter (slot 2) to end command "
    "17, which gives it pose 103 (slot 119) and waits for it to leave its idle action: what a "
    "pose makes a class do the image alone holds";
constexpr int kType64Frames = 2000;
// The fighter selection screen loads (the play data has no container: nothing is bound), builds
// its grid and banner, fades in and opens the rules page (Active from frame 24), which A accepts.
// After the 12 frames of the intro every pad's panel chooses its fighter on the grid (the d-pad
// moves its cursor) until START says it is done; in game mode 0 the panels then share out their
// stat points until START again, and the ready banner takes START to start the match.
constexpr PadHold kAcceptTheRules{.from = 40, .frames = 2, .buttons = kPadA};
constexpr int kSelectionOpen = 80;
// The fighter setup screen requests the stage type's files, fades in, writes the save and waits in
// its setup state (from frame 13) until every player's panel is ready. Scene 6 makes both players'
// panels: player 1's shares out its stat points, player 2's starts choosing a fighter. The run
// seats no second pad, and a panel whose player has none keeps its listener's first pad, so both
// panels read player 1's pad: the first A makes player 1's panel ready and confirms player 2's
// fighter, the second makes player 2's ready, and the stage (scene 8) follows. Scene 5 makes a
// panel only for a player who has chosen a fighter, and the play's game state holds none: its
// setup has no panel to wait for, so it ends at once with exit code 1 and the stage follows. Its
// system flow builds the dialog pages as the main menu's does.
constexpr int kSetupOpen = 60;
// The menu screens' buttons on player 1's pad, held for one press each.
constexpr uint16_t kPadX = 0x4000, kPadUp = 0x0001;
// The profile name screen's new profile: its template page, then the keyboard, which answers
// with the default name at once; the new profile's sheet opens in the rename page. The play
// data's template enables no character, so back opens the notice that the profile enables none
// of the unlocked ones, and the sheet keeps the profile until one is enabled.
constexpr const char* kNewProfileSheetHolds =
    "the new profile enables no character: back on its sheet opens the notice, and the run "
    "enables none";
constexpr int16_t kRenamePageState = Scene14::kRenameListPage;
// Long enough for the intro's panel (135 frames) to have run its course several times over.
constexpr int kStopFrames = 600;

// The stage rows that wait for the players' fighters. The stage's entry gives slot 0 its own kind-0
// fighter (under controller kind 1) and the stage spawns players 1 and 2 in slots 1 and 2 on their
// pads, whatever the participant's controller byte; these rows seat them so and press A on player
// 1's pad every half second, as a player reading the stage's messages does (a press closes a page
// once it is typed).
constexpr Participant kPad01{1, 0}, kPad02{2, 0}, kPad03{3, 0}, kPad04{4, 0}, kPad05{5, 0};
std::vector<PadHold> PressAEveryHalfSecond(int until) {
  std::vector<PadHold> presses;
  for (int frame = 90; frame < until; frame += 30) presses.push_back(PressA(frame));
  return presses;
}
// The frame by which the stages below have handed play to the players.
constexpr int kStagePlayFrom = 250;
// The frames of the stage rows whose opponents are worn down in a fight.
constexpr int kWearDownFrames = 6000;
// The frames of the stage rows whose fights take longer: their opponents step to another lane now
// and then as they walk (their decisions' random depth steps), and player 1 follows them there.
constexpr int kLongWearDownFrames = 12000;
// Player 1 fights as a player does once the stage hands it play: from frame `from` on it holds
// the direction towards its nearest opponent and the lane button while that opponent stands on
// another lane (ChaseButtons; `towards` while no opponent is in play) and presses the first attack
// (A) every 20 frames, beside the half-second presses of A that close the stage's messages.
std::vector<PadHold> FightFrom(int from, int until, uint16_t towards) {
  constexpr int kAttackEvery = 20;
  return Holds({PressAEveryHalfSecond(until),
                {{.from = from, .frames = until - from, .buttons = towards, .chases = true}},
                TapsEvery(from, (until - from) / kAttackEvery, kAttackEvery, kPadA)});
}
// Player 1 fights and guards: as FightFrom, and between its attacks it taps the reaction button
// (B), which takes the standing guard stance: while the button is held the stance's second action
// (41), then the stance itself (action 40) for as long as its animation plays; a blow that lands
// on it there is guarded.
std::vector<PadHold> FightAndGuardFrom(int from, int until, uint16_t towards) {
  constexpr int kGuardEvery = 20, kGuardAfter = 10;
  return Holds({FightFrom(from, until, towards),
                TapsEvery(from + kGuardAfter, (until - from) / kGuardEvery, kGuardEvery, kPadB)});
}
// Player 1 walks on as a player does who wants the view to follow: from frame `from` on it holds
// the direction on the pad's cross, beside the half-second presses of A that close the stage's
// messages.
std::vector<PadHold> WalkOnFrom(int from, int until, uint16_t towards) {
  return Holds(
      {PressAEveryHalfSecond(until), {{.from = from, .frames = until - from, .buttons = towards}}});
}
// The fighters' walks that the stage commands at a speed (actions 2, 22 and 23) go on under the
// neutral command (1) until the script stops them; those that it asks for through the input word
// walk as long as it writes the word: the play image's reset of the control state before each
// fighter's step (slot 189) keeps a word the script wrote for its step to read while the event
// runs, for a fighter linked to its controller too while its slot command is under way (set
// aside, and read in place of its think's).
// Stage type 12's volleys are shots (AttackObject02) from the kind-15 throwers of slots 16 to 18,
// which strike with the hit box of the image's frame data of pack block 2 (0x8213E668) as they
// come down on their targets: the kind-23 guards they are aimed at (slots 13 to 15, gauge A 0) are
// knocked out by the first hit, launched, and land knocked down in action 114 under command 17,
// whose step goes once it has played through; a guard the shots miss stands. The throwers come on
// 128.0 left of the view under controller kind 8 in its walk-in, walking right at 3.0, whose walk
// across turns a walker's back on an opponent within 128.0 (48.0 in depth) and lets it leave more
// than 128.0 past the view's edge; a walker moves along its facing, as every move step moves a
// fighter by its speed. The party, which starts behind them, overtakes them on its way to its
// places (command 6: fighter slot 116, which the play image answers with its hop to a point, 8.0
// a frame) before they have reached the view: slots 17 and 18 turn their backs on the party
// member that passes them, walk back over the leave line some 30.0 behind them and are gone
// before the volley, so their four launches are passed over; slot 16, on the far lane, walks on
// until the guards turn it back, and by its last launch it faces away from its target (a shot
// flies along its thrower's facing). The event runs all the while, so the players' fighters read
// no pad (their input step leaves their listeners and their input words as they were) and cannot
// strike the guards themselves.
constexpr const char* kType12WaitsForItsWave =
    "stage type 12's first event throws its volleys once the players stand, then waits for its "
    "three kind-23 guards (slots 13 to 15) to be gone; slot 16's first shot knocks slot 15's out, "
    "which goes once its knock-down has played through, but slots 13 and 14 are not struck and "
    "stand with their gauge A at 0: the party's walk to its places (fighter slot 116) overtakes "
    "the throwers of slots 17 and 18 (controller kind 8's walk-in) before they reach the view, "
    "their walk turns their backs on it and they leave past its left edge before the volley, "
    "so the launches from them are passed over, and slot 16's last shot, at slot 14, flies away "
    "from it along its thrower's facing, turned back by the guards; how fast the image's walk to "
    "a place goes, and so whether the party passes the throwers at all, the image alone holds "
    "(the play image hops the party there); the event keeps the players' pads still";
// Stage type 15's first event places the players and its three kind-44 fighters (slots 9 to 11,
// one on each lane, under controller kind 30) and ends; phase 0 then waits for slots 8 to 31 to be
// empty. Its area list holds the view on them from the start (0 to 28672.0, the range its closing
// sets), so the three find the party in view and come on: they knock slot 0's fighter out, and
// player 1 knocks all three out (within about 6,500 frames), which brings on the second event.
// Stage type 16's second event opens the range further right, brings its group on, walks the
// party to its places around the view's centre (the move to a place, slot 117; slot 0's fighter
// hops to the first lane), closes its messages on presses and ends; phase 1 then waits for its
// kind-26 fighter (slot 7, under controller kind 31) to be gone. It stands on the second lane, held
// at the view's left edge, and follows player 1 from lane to lane; player 1 follows it there once
// it stands on its lane, and they trade blows; no blow lands on a fighter lying on the floor, and
// player 1 wears it down and knocks it out, and the stage ends (about 8,380 frames) naming stage
// type 17.
// Stage type 23's first event waits for the players to stand, closes its message on a press and
// ends once its kind-10 opponent (slot 7) has played its action 3 through (the stage loads its
// kind's file beside the party's). Phase 0 then waits for the opponent to be worn down to a quarter
// of its gauge A, or for the players to run past 832.0, where the stage sends them off to the exit.
// Player 1 walks up to the opponent, follows it from lane to lane and strikes it, and it strikes
// back under its controller (kind 14): both lose gauge A a few points a blow, and phase 0's wait
// is met (about 8,870 frames): the stage ends naming stage type 24.
// Stage type 25's first event sends its three kind-15 fighters off once the players stand: slot
// 10's runs off to the right and is reaped, and the event ends. Slots 8 and 9's burst (action 3,
// which plays through now that the stage loads their kind's file) and rush the players (action
// 88), then are left to their controller (kind 8) and run off too, before any blow. Phase 0 then
// waits, with the field clear, for the files it loads in the background (its kind-54 boss's) to
// have been unpacked, adopts them and brings the boss on (slot 7, 460 of gauge A, under the
// stage's controller built on kind 2's computer player). Player 1 fights it, following it from
// lane to lane, and it strikes back: both sides lose gauge A until player 1's fighter is knocked
// out (about 7,990 frames): the stage is lost.
// Stage type 26's first event brings its group on and sends its kind-12 fighter (slot 14) off,
// which is reaped once it has walked off; messages 40 to 43 follow, closed by presses, and the
// kind-29 leader (slot 9) is handed to play. Phase 0 then holds until the leader is worn down to
// an eighth of its gauge A.
// Player 1 fights the kind-29 fighter of slot 12 and the leader, following them to their lanes,
// and they strike back until player 1's fighter is knocked out (about 3,110 frames): the stage is
// lost, with one seated fighter in play in the scene's last frame.
// Stage type 27's opening places the players and its three kind-44 fighters (slots 8 to 10, one
// on each lane, under controller kind 30) and ends once they stand; the stage then waits for them
// to be gone. Its area task holds the view on the play data's first area, so the three walk up to
// player 1 and slot 0's fighter together and drive them to the range's left end; player 1 fights
// them, following each to its lane, and both sides lose gauge A; no blow lands on a fighter lying
// on the floor, and the three knock player 1's fighter out (about 3,420 frames) before they are
// gone: the stage is lost. The row seats player 1
// alone: a seated player 2 without a pad would stand where the opening placed it, on the second
// lane. Stage type 36's scene loads its kind-8 and kind-10 fighters' files, walks its party in and
// closes its messages on presses; its kind-8 fighter (slot 7) turns away toward the view's left
// edge and stands idle at 768.0, and slot 8's kind-10 fighter, facing it from 1040.0, is given
// order 104 (its slot 119), the play image's kind-10 dash: it dashes past slot 7, which is thrown
// (gauge A -1, reaction 13: the launch from behind) and lands knocked down, and slot 8 stands and
// turns back. The scene lays slot 7 down again (action 114 under command 17, gauge A 0), and once
// its knock-down has played through it goes; messages 3 and 4 and the banner (kind 10) follow,
// and the stage ends (about 910 frames) naming stage type 37. Nobody fights in this scene: no blow
// lands, and the throw is the scene's own write, so the row checks no fight.
constexpr int kType36Frames = 1000;
// Stage type 60's show loads its fighters' files, walks the party in and closes its messages on
// presses; its kind-10 fighter (slot 9) is given order 104 (its slot 119) until it leaves its
// stand, the play image's kind-10 dash, and once it stands again it is turned toward the view's
// right edge; the show plays on, and the stage ends (about 1,480 frames) naming stage type 65.
constexpr int kType60Frames = 1800;
// Stage type 63's first event walks its kind-51 opponent (slot 7, 760 of gauge A) in, which
// strikes as it arrives (the stage loads its kind's file, the one fighter file it loads beside
// the party's), and ends once it stands (about 890 frames). Player 1 fights it, following it from
// lane to lane, and it strikes back under its controller (kind 41): the stage's kind-0 fighter of
// slot 0 is knocked out, and both sides lose gauge A until player 1's fighter is knocked out
// (about 5,580 frames; a blow on the opponent lying in its floor landing, action 101, would hop it
// up again, but the lying fighter offers no vulnerable box): the stage is lost, and no fighter of
// the seated ones is left in play.
constexpr int kType63Frames = 26000;
// Stage type 65's opening closes its message on a press and ends once the party stands; phase 0
// then waits for its kind-56 fighter (slot 7, 960 of gauge A) to be gone, while an effect rain
// (EffectB03) falls and ends piece by piece. It and player 1 trade blows until player 1's fighter
// is knocked out (about 6,480 frames): the stage is lost, with one of the seated fighters in play
// in the scene's last frame.
constexpr int kType65Frames = 9000;
// Types 34, 40, 43 and 45, and 50 show a banner whose choice (the first, on player 1's A) is the
// next stage type they take their route by. Type 34's event walks the party in until slot 0's
// fighter takes the view to 1136.0, closes messages 1 to 3 on presses and takes route 44 at its
// banner; its kind-10 fighter (slot 7) is reaped once it is marked finished, message 30 follows
// (closed by a press), and the party is sent off to the left and finished: the stage ends (about
// 864 frames) and names stage type 44. Both fighters are reaped before the scene's last frame.
constexpr int kType34Frames = 1000;
// In types 40, 43 and 45 the party's walk-in (action 23 under command 0, the plain move on the play
// image) is not stopped by the script: the party walks on to the right while the event goes on.
// Their kind-10 fighter (slot 7) is struck down by an attack object at its feet (its hit, code
// 22, launches it) and lands knocked down (action 114); then the kind-11 fighter of slot 8 runs
// its growing effect sequence (about 300 frames) and is marked finished and reaped. Their banner
// (kind 12 in type 40, 13 in types 43 and 45) takes route 53, its first choice, and the stage ends
// (about 1,340 to 1,370 frames) naming stage type 53.
constexpr int kType43Frames = 1500;
// Type 50's opening (its fighters' files loaded) walks the party in until slot 0's fighter takes
// the view to 1152.0, closes its messages on presses and takes route 57 at its banner; its kind-10
// fighter comes into slot 9 beyond the view's right edge, strikes slot 7 down and is given order
// 104 (its slot 119) until it leaves its stand, the play image's kind-10 dash, and once it stands
// again it is turned; the scene plays on to its stage result, and the stage ends (about 1,290
// frames) naming stage type 57.
constexpr int kType50Frames = 1500;
constexpr int kType40Frames = 1500;

// In training (game mode 2) the top menu's entry 2 opens a list of the two fighters' pages, and its
// second item the partner's option page, whose first row, under the cursor, is the partner's
// control option. Pause, open that page, step the option right from the fresh save's 0 to 3 (the
// computer) and close the menu with START: the match plays on with the partner under its kind's
// controller.
constexpr int kMode2FighterPages = 2;
std::vector<PadHold> HandThePartnerToTheComputer(int from) {
  const int page = from + MenuFrames(kMode2FighterPages);
  return Holds({TakeMenuEntry(from, kMode2FighterPages),
                Taps({{page + 30, kPadDown}, {page + 50, kPadA}}),
                TapsEvery(page + 80, 3, 10, kPadRight), Taps({{page + 120, kPadStart}})});
}

// Computer-controlled participants: each built kind with the controller kind of its class (its own
// computer player's, or none), and the kinds under another controller kind.
constexpr Participant Own(uint8_t kind) {
  return {kind, KindControllerOf(kind)};
}
constexpr Participant k01 = Own(1), k01As15{1, 15}, k02 = Own(2), k03 = Own(3), k04 = Own(4),
                      k05 = Own(5), k06 = Own(6), k07 = Own(7), k16 = Own(16), k17 = Own(17),
                      k18 = Own(18), k30 = Own(30), k47 = Own(47), k02As45{2, 45}, k47As44{47, 44};
// A kind-3 partner whose controller the scene makes (a controller kind from 47 on).
constexpr Participant kPartner03{3, 47};
// Kind 30 under controller kind 13, which builds controller 12's class again.
constexpr Participant k30As13{30, 13};
// The stage character of kind 15 with its own controller (state 0: the walk-in), and kind 49.
constexpr Participant k15 = Own(15), k49 = Own(49);
// Kinds 0 and 24 under controller kind 1, and kind 0 under kind 22 (controller 1's class with its
// own table).
constexpr Participant k00 = Own(0), k24 = Own(24), k00As22{0, 22};
// Kind 13 (kind 1's class with its own table) under controller kind 2, kind 1's computer player.
constexpr Participant k13 = Own(13);
// Kind 14 under controller kind 37, kind 46 under 35, and kind 54 (kind 2's class with its own
// start) under kind 2's controller.
constexpr Participant k14 = Own(14), k46 = Own(46), k54 = Own(54);
// The supporting cast: kinds 19 to 21 under controller kinds of the kind-8 family, 35 and 36 under
// controller kinds 7 and 6, 40 under controller kind 25, and 39, 41, 42 and 43 without one.
constexpr Participant k19 = Own(19), k20 = Own(20), k21 = Own(21), k35 = Own(35), k36 = Own(36),
                      k39 = Own(39), k40 = Own(40), k41 = Own(41), k42 = Own(42), k43 = Own(43);
// Kind 10 under controller 14, kind 44 under controller 30 (state 0: normal play).
constexpr Participant k10 = Own(10), k44 = Own(44);
// Kind 27 under controller kind 18, and under kind 46 (controller 18's class with its table
// stored again).
constexpr Participant k27 = Own(27), k27As46{27, 46};
constexpr Participant k23 = Own(23), k25 = Own(25);
// Kind 26 under controller kind 31.
constexpr Participant k26 = Own(26);
// Kind 33 under controller kind 17 and kind 45 under controller kind 32.
constexpr Participant k33 = Own(33), k45 = Own(45);
// Kinds 9 and 56 (one class) under controller kind 34.
constexpr Participant k09 = Own(9), k56 = Own(56);
// Kind 29 under its controller kind 42.
constexpr Participant k29 = Own(29);
// Kind 31 (kind 30's body under its own table) under kind 30's controller kind 12, and kind 28
// (kind 27's body with members of its own) under kind 27's controller kind 18.
constexpr Participant k31 = Own(31), k28 = Own(28);
// Kind 8 under its controller kind 24.
constexpr Participant k08 = Own(8);
// Kind 51 under its controller kind 41, and kind 53 (kind 47's body under its own table) under
// kind 47's controller kind 36.
constexpr Participant k51 = Own(51), k53 = Own(53);
// The flying creatures under their own controllers (kind 37 under 10, kind 22 under 21), the
// growing attacker (kind 38 under 11), the destructible fixture of kind 55 and the plain classes
// of kinds 34, 32, 12 and 50 without a controller.
constexpr Participant k37 = Own(37), k38 = Own(38), k22 = Own(22), k55 = Own(55), k34 = Own(34),
                      k32 = Own(32), k12 = Own(12), k50 = Own(50);
// Kind 48 under its controller kind 38, and kind 53 under controller kind 44, as kind 52's
// transformation brings it.
constexpr Participant k48 = Own(48), k53As44{53, 44};
// Kind 52 under its controller kind 43, and kind 11 (the egg that hatches into kind 52) without a
// controller.
constexpr Participant k52 = Own(52), k11 = Own(11);

// Stage type 26's event 1 gives its group (slots 10 to 12) command 22, the intermediate stages'
// gathering move to a place (slot 117: Fighter::ApproachPoint, which starts a run under command 0
// while the place is far and ends it once the fighter stands there), and ends once its message
// window is idle (StageType26Task1::Step's state 4 writes event number 0), whether or not the group
// stands at its places. Slot 10 is still on its way then, in its run; the event's task is gone, so
// no slot command calls the approach again, and command 0's step keeps it running to the end of
// the row, held at the scroll limits.
constexpr const char* kType26GroupRunsOn =
    "stage type 26's event 1 ends while slot 10's move to its place (command 22) is under way: "
    "the run Fighter::ApproachPoint started is ended by no later call";
// Kind 15's own ground attack, its start row's action (type 0's battle strikes with it).
constexpr int kKind15 = 15;
constexpr int32_t kKind15Attack = 64;
// Kind 20's class is built on kind 15's, and its armed input starts that attack.
constexpr int kKind20 = 20;
// clang-format off
const PlayRun kPlayRuns[] = {
    // Kinds 2 and 3 trade blows (the row's `[ blows ]` line counts them) until one is knocked out; the
    // other's victory is shown, and the scene fades out to the selection.
    {.name = "Scene9Pair02And03", .scene = 9, .fighters = {k02, k03}, .frames = kThreeMinuteFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // Kinds 30 and 47 walk toward each other and trade blows (some 165 blows) until kind 47 is
    // knocked out (about 9,980 frames) and lies in its fall; the other's victory is shown.
    {.name = "Scene9Pair30And47", .scene = 9, .fighters = {k30, k47}, .frames = kThreeMinuteFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // The four stand through the intro (their computer players do not drive them while its event
    // runs), then trade blows (hits on all four sides), following one another from lane to lane,
    // until three are knocked out (about 6,790 frames): one side is left, its victory is shown, and
    // the three knocked out lie in play to the scene's last frame.
    {.name = "Scene9Four06To17", .scene = 9, .fighters = {k06, k07, k16, k17},
     .frames = kThreeMinuteFrames, .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 4, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // The four stand through the intro, then trade blows (hits on every side), following one
    // another from lane to lane, until three are knocked out (about 9,680 frames): one side is
    // left, and its victory is shown.
    {.name = "Scene9Four18To03", .scene = 9, .fighters = {k18, k30, k47, k03},
     .frames = kThreeMinuteFrames, .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 4, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // The three trade blows, following one another from lane to lane, until two are knocked out
    // (about 8,770 frames): one is left, and its victory is shown.
    {.name = "Scene9Three01And15And02", .scene = 9, .fighters = {k01, k01As15, k02},
     .frames = kThreeMinuteFrames, .nextScene = kAfterMatchScene, .stopPhase = 0,
     .stops = "", .inPlay = 3, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // Kinds 13 and 1 walk up to one another and trade blows (some 150 hits) until the clock runs
    // out, and the judging follows.
    {.name = "Scene9Pair13And01", .scene = 9, .fighters = {k13, k01}, .frames = kThreeMinuteFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kHitsOnBothSides},
    // The question of state 27 answered yes in the match: result 2, exit code 3, the title
    // instead of the selection that a judged match leads to. The fight begins once both stand
    // after the intro, and kind 3 lands the first blows on kind 2 before the pause.
    {.name = "Scene9QuitThroughTheHud", .scene = 9, .fighters = {k02, k03},
     .frames = kHudRunFrames, .nextScene = kAfterQuestion27, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .presses = EndThroughTheHud(kPauseFrame, kMode1Question27), .player1Pad = true,
     .through = {kScene9MatchPhase, kScene9FadeOutPhase},
     .hudPath = {kHudTopMenu, kHudQuestion27, kHudResult2}},
    // The partner, kind 2, starts under the option-driven controller of a fresh save's options,
    // and kind 13 walks up to it and lands its first blows; then the pause menu's partner page
    // hands it to the computer (its kind's controller, kind 3), and the two trade blows, refilled
    // by the watches, until the question of state 28 is answered yes: result 3, exit code 2, the
    // fighter selection.
    {.name = "Scene10Pair13And02", .scene = 10, .fighters = {k13, k02}, .frames = kTrainingFrames,
     .nextScene = kAfterQuestion28, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .presses = Holds({HandThePartnerToTheComputer(kPauseFrame),
                       EndThroughTheHud(kTrainingPause, kMode2Question28 - kMode2FighterPages)}),
     .player1Pad = true,
     .hudPath = {kHudTopMenu, kHudFighterPages, kHudPartnerOptions, kHudClosing, kHudPlay,
                 kHudTopMenu, kHudQuestion28, kHudResult3},
     .fight = Fight::kHitsOnBothSides, .refills = true},
    // Kind 15's walk-in (action 65 under the neutral command) carries it on along its facing and
    // out of the match: its controller (kind 8, the walk across) turns it away from kind 49 as it
    // passes close by, during the intro, and it walks off past the view's edge before the match
    // starts. One side is left, and the match ends before its clock with no blow landed.
    {.name = "Scene9Pair15And49", .scene = 9, .fighters = {k15, k49}, .frames = kMatchFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 1, .timeOption = kTwoMinutes},
    // Kinds 19 to 21 are stage characters: their controllers (kinds 20, 9 and 19, on kind 8's
    // state step) start in state 0, the walk-in, and walk across the view (3.0 a frame) and leave
    // it before kind 35 reaches them, so kind 35 is left alone in play, nobody lands a blow, and
    // the match ends with the three gone.
    {.name = "Scene9Four19To21And35", .scene = 9, .fighters = {k19, k20, k21, k35},
     .frames = kMatchFrames, .nextScene = kAfterMatchScene, .stopPhase = 0,
     .stops = "", .inPlay = 1, .timeOption = kTwoMinutes},
    // Kinds 36 and 40 walk toward the opponents nearest them and strike them: kinds 39 and 41,
    // plain classes without a controller, which never strike back, and each other, until three are
    // knocked out (about 11,030 frames): one side is left, and the three lie in play to the end.
    {.name = "Scene9Four36To41", .scene = 9, .fighters = {k36, k39, k40, k41},
     .frames = kThreeMinuteFrames, .nextScene = kAfterMatchScene, .stopPhase = 0,
     .stops = "", .inPlay = 4, .timeOption = kThreeMinutes,
     .fight = Fight::kKnockOut},
    // Kinds 42 and 43 are plain classes without a controller: nothing writes their input words,
    // so neither moves nor strikes, and the judging follows the clock.
    {.name = "Scene9Pair42And43", .scene = 9, .fighters = {k42, k43}, .frames = kMatchFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kTwoMinutes},
    // Kinds 10 and 44 walk toward each other and trade blows (hits on both sides) until one is
    // knocked out.
    {.name = "Scene9Pair10And44", .scene = 9, .fighters = {k10, k44}, .frames = kThreeMinuteFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // Kinds 14 and 46 walk toward each other and trade blows (hits on both sides) until one is
    // knocked out.
    {.name = "Scene9Pair14And46", .scene = 9, .fighters = {k14, k46}, .frames = kThreeMinuteFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // The save hands the partner in slot 1 (kind 14) to the computer: its kind's controller (kind
    // 37) drives it from the start, and it trades blows with kind 54, both refilled by the watches,
    // until the question of state 27 is answered yes: result 2, exit code 3, the title.
    {.name = "Scene10Pair54And14", .scene = 10, .fighters = {k54, k14}, .frames = kTrainingFrames,
     .nextScene = kAfterQuestion27, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .presses = EndThroughTheHud(kTrainingPause, kMode2Question27), .player1Pad = true,
     .stanceOption = 3, .hudPath = {kHudTopMenu, kHudQuestion27, kHudResult2},
     .fight = Fight::kHitsOnBothSides, .refills = true},
    // Each walks toward the other from 160.0 apart, and they trade blows until one is knocked out.
    {.name = "Scene9Pair27And27As46", .scene = 9, .fighters = {k27, k27As46},
     .frames = kThreeMinuteFrames, .nextScene = kAfterMatchScene, .stopPhase = 0,
     .stops = "", .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // Kinds 23 and 25 walk toward each other and trade blows (hits on both sides, some 150) until
    // one is knocked out.
    {.name = "Scene9Pair23And25", .scene = 9, .fighters = {k23, k25}, .frames = kThreeMinuteFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // Kinds 26 and 46 walk toward each other and trade blows (hits on both sides) until one is
    // knocked out.
    {.name = "Scene9Pair26And46", .scene = 9, .fighters = {k26, k46}, .frames = kThreeMinuteFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // Kinds 33 and 45 walk toward each other and trade blows (hits on both sides) until one is
    // knocked out.
    {.name = "Scene9Pair33And45", .scene = 9, .fighters = {k33, k45}, .frames = kThreeMinuteFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // Kinds 31 and 28 trade blows until one is knocked out.
    {.name = "Scene9Pair31And28", .scene = 9, .fighters = {k31, k28}, .frames = kThreeMinuteFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // Kinds 8 and 3 trade blows until one is knocked out.
    {.name = "Scene9Pair08And03", .scene = 9, .fighters = {k08, k03}, .frames = kThreeMinuteFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // Kind 53 jumps toward kind 51 before the match starts and takes its opening pose in the air;
    // it falls once the pose is over, and the two trade blows until one is knocked out.
    {.name = "Scene9Pair51And53", .scene = 9, .fighters = {k51, k53}, .frames = kThreeMinuteFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // Kinds 48 and 53 trade blows until one is knocked out.
    {.name = "Scene9Pair48And53As44", .scene = 9, .fighters = {k48, k53As44},
     .frames = kThreeMinuteFrames, .nextScene = kAfterMatchScene, .stopPhase = 0,
     .stops = "", .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // Kind 52 strikes the egg of kind 11, which has no controller and never strikes back: hits on
    // one side only, until the egg is knocked out.
    {.name = "Scene9Pair52And11", .scene = 9, .fighters = {k52, k11}, .frames = kThreeMinuteFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kKnockOut},
    // Kinds 9 and 56 (one class under controller kind 34) trade blows (some 180 hits) until one is
    // knocked out.
    {.name = "Scene9Pair09And56", .scene = 9, .fighters = {k09, k56}, .frames = kThreeMinuteFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // Kind 37 stands through the intro (its take-off waits while the intro's event runs) and then
    // flies after kind 38 as its controller steers, hovering half kind 38's height above its feet;
    // its controller's close-range request (bit 0x200 of the second input word) is read by
    // FighterKind37::OnCloseRangeInput, which overrides a base slot no table of the image names,
    // and its flight (command 35, FlyFrame in slot 32) calls no input choice: what calls that
    // routine in flight the image alone holds. Kind 38's strikes do not reach it: no blow lands,
    // and the judging follows.
    {.name = "Scene9Pair37And38", .scene = 9, .fighters = {k37, k38}, .frames = kMatchFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kTwoMinutes},
    // Kind 55 is a fixture without a controller, which never strikes. Kind 22 leaves the neutral
    // command for its flight (command 35) and flies after it as its computer player steers, but
    // the creature's one attack is the catch of a downed fighter of a capturable species (action
    // 114), and its homing starts on a press whose reader, FighterKind22::OnButtonInput, has no
    // known slot (the image's table holds it): no blow lands.
    {.name = "Scene9Pair22And55", .scene = 9, .fighters = {k22, k55}, .frames = kMatchFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kTwoMinutes},
    // Kinds 34, 32, 12 and 50 are plain classes without a controller: nothing writes their input
    // words, so none moves or strikes, and the judging follows the clock.
    {.name = "Scene9Four34To50", .scene = 9, .fighters = {k34, k32, k12, k50},
     .frames = kMatchFrames, .nextScene = kAfterMatchScene, .stopPhase = 0,
     .stops = "", .inPlay = 4, .timeOption = kTwoMinutes},
    // Kinds 29 and 3 trade blows until one is knocked out.
    {.name = "Scene9Pair29And03", .scene = 9, .fighters = {k29, k03}, .frames = kThreeMinuteFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // The resume entry closes the menu and the match plays on; the second pause ends it through
    // the question of state 28. The save hands the partner (kind 2) to its kind's controller
    // (kind 3), and it trades blows with kind 9, both refilled by the watches.
    {.name = "Scene10Pair09And02", .scene = 10, .fighters = {k09, k02}, .frames = kTrainingFrames,
     .nextScene = kAfterQuestion28, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .presses = Holds({TakeMenuEntry(kPauseFrame, kResumeEntry),
                       EndThroughTheHud(kTrainingPause, kMode2Question28)}),
     .player1Pad = true, .stanceOption = 3,
     .hudPath = {kHudTopMenu, kHudClosing, kHudPlay, kHudTopMenu, kHudQuestion28, kHudResult3},
     .fight = Fight::kHitsOnBothSides, .refills = true},
    // Kinds 4 and 3 walk up to one another and trade blows (hits on both sides, some 175) until
    // one is knocked out.
    {.name = "Scene9Pair04And03", .scene = 9, .fighters = {k04, k03}, .frames = kThreeMinuteFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // The three trade blows, following one another from lane to lane, until two are knocked out
    // (about 7,680 frames): one is left, and its victory is shown.
    {.name = "Scene9Three30As13And06And03", .scene = 9, .fighters = {k30As13, k06, k03},
     .frames = kThreeMinuteFrames, .nextScene = kAfterMatchScene, .stopPhase = 0,
     .stops = "", .inPlay = 3, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // Kinds 2 and 47 walk up to one another and trade blows (some 180 hits) until one is knocked
    // out (about 11,030 frames); the other's victory is shown, with the knocked-out one lying in
    // play beside it.
    {.name = "Scene9Pair02As45And47As44", .scene = 9, .fighters = {k02As45, k47As44},
     .frames = kThreeMinuteFrames, .nextScene = kAfterMatchScene, .stopPhase = 0,
     .stops = "", .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // Kind 4 walks up to kind 5 and they trade blows (some 125 hits) until one is knocked out.
    {.name = "Scene9Pair05And04", .scene = 9, .fighters = {k05, k04}, .frames = kThreeMinuteFrames,
     .nextScene = kAfterMatchScene, .stopPhase = 0, .stops = "",
     .inPlay = 2, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // The three trade blows, following one another from lane to lane; one is knocked out, and the
    // two left wear one another down until the clock runs out (about 11,720 frames): the judging
    // follows.
    {.name = "Scene9Three00And24And00As22", .scene = 9, .fighters = {k00, k24, k00As22},
     .frames = kThreeMinuteFrames, .nextScene = kAfterMatchScene, .stopPhase = 0,
     .stops = "", .inPlay = 3, .timeOption = kThreeMinutes,
     .fight = Fight::kBothSidesAndKnockOut},
    // No to the question of state 28 goes back to the top menu, its cursor where it was; one
    // entry further down, yes to the question of state 27. Before the pause, kind 0 and its
    // partner, kind 24, which the save hands to its kind's controller (kind 1), trade blows, and
    // this row pauses later than the others.
    {.name = "Scene10Pair00And24", .scene = 10, .fighters = {k00, k24}, .frames = kLongTrainingFrames,
     .nextScene = kAfterQuestion27, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .presses = Holds({TakeMenuEntry(kLongTrainingPause, kMode2Question28),
                       Answer(kLongTrainingPause + MenuFrames(kMode2Question28), 1),
                       Taps({{kLongTrainingPause + 180, kPadDown}, {kLongTrainingPause + 200, kPadA}}),
                       Answer(kLongTrainingPause + 210, 0)}),
     .player1Pad = true, .stanceOption = 3,
     .hudPath = {kHudQuestion28, kHudTopMenu, kHudQuestion27, kHudResult2},
     .fight = Fight::kHitsOnBothSides, .refills = true},
    // START is a back press on a question: the first moves its cursor to no, the second goes
    // back to the top menu, where START closes the menu and the match plays on. The second pause
    // opens the top menu again with its cursor where it was, and one entry further down is the
    // question of state 27. Kind 2 and its partner, kind 47, which the save hands to its kind's
    // controller (kind 36), trade blows between the two pauses.
    {.name = "Scene10Pair02And47", .scene = 10, .fighters = {k02, k47}, .frames = kTrainingFrames,
     .nextScene = kAfterQuestion27, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .presses = Holds({TakeMenuEntry(kPauseFrame, kMode2Question28),
                       Taps({{kPauseFrame + 130, kPadStart}, {kPauseFrame + 150, kPadStart},
                             {kPauseFrame + 180, kPadStart}}),
                       EndThroughTheHud(kTrainingPause, kMode2Question27 - kMode2Question28)}),
     .player1Pad = true, .stanceOption = 3,
     .hudPath = {kHudQuestion28, kHudTopMenu, kHudClosing, kHudPlay, kHudTopMenu,
                 kHudQuestion27, kHudResult2},
     .fight = Fight::kHitsOnBothSides, .refills = true},
    // Game mode 2: the partner in slot 1 asks the scene for its controller (controller kinds from
    // 47 on), and scene 10 gives it the option-driven one, which plays by the Settings' options.
    // Its stance presses no attack; the save's option that answers hits (reaction option A, read
    // while the rule flag is clear) presses button 0x100 through the partner's reactions, and it
    // strikes nobody: the blows are kind 2's alone, and the watches refill the partner.
    {.name = "Scene10OptionDrivenPartner", .scene = 10, .fighters = {k02, kPartner03},
     .frames = kTrainingFrames, .nextScene = kAfterQuestion28, .stopPhase = 0, .stops = "",
     .inPlay = 2, .gameMode = 2,
     .optionDrivenSlot = 1, .presses = EndThroughTheHud(kTrainingPause, kMode2Question28),
     .player1Pad = true, .reactionOptionA = 1, .hudPath = {kHudQuestion28, kHudResult3},
     .refills = true},
    // Game mode 2, as the game plays training: a knock-out's frame updates lift gauge A back to
    // 0. The save hands the partner (kind 14) to its kind's controller (kind 37), and it and kind
    // 45 (under controller kind 32) wear one another down between their rests to knock-outs on
    // both sides; a knocked-out fighter lies in action 101 and gets up (107), and its watch
    // refills it there.
    {.name = "Scene10Pair45And14", .scene = 10, .fighters = {k45, k14}, .frames = kTrainingFrames,
     .nextScene = kAfterQuestion28, .stopPhase = 0, .stops = "",
     .inPlay = 2, .gameMode = 2,
     .presses = EndThroughTheHud(kTrainingPause, kMode2Question28), .player1Pad = true,
     .stanceOption = 3, .hudPath = {kHudQuestion28, kHudResult3},
     .fight = Fight::kBothSidesAndKnockOut, .refills = true, .refillsAtTheGetUp = true},
    // Kind 20's record gives its controller (kind 9) parameter 1, the waiting pose, and the save
    // hands the partner to the computer: kind 20 waits in its pose until kind 46 (under controller
    // kind 35) steps within 160.0 of it, then jumps at it and duels. Standing 80.0 to 128.0 from
    // kind 46, its think now and then arms code 100 (kind 15's class arms the special that turns
    // it to the armed side), and its ground follow-up plays the armed input: action 64 under
    // command 2, which strikes kind 46 (the first time about frame 6,870, before the pause). The
    // two trade blows, refilled by the watches, until the question of state 28 is answered yes.
    {.name = "Scene10Pair46And20Waiting", .scene = 10, .fighters = {k46, k20},
     .frames = kTrainingFrames, .nextScene = kAfterQuestion28, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .presses = EndThroughTheHud(kTrainingPause, kMode2Question28), .player1Pad = true,
     .stanceOption = 3, .partnerParameter = int(kWaitingParameter),
     .hudPath = {kHudQuestion28, kHudResult3},
     .fight = Fight::kHitsOnBothSides, .refills = true,
     .strikesWith = {{kKind20, kKind15Attack}}},
    // Survival ends on the player's defeat or the question of state 27, answered yes in the
    // play: no opponent was destroyed, exit code 2, the title. The spawn groups bring their
    // enemies in beyond the view's edges (the play image's kind lists, each kind under the
    // controller its kind record's word names), they walk up to the player's fighter (kind 3
    // under its computer player, which walks toward the enemies inside the scroll limits of
    // survival's arena) and both sides land blows before the pause.
    {.name = "Scene11Player03", .scene = 11, .fighters = {k03}, .frames = kSurvivalFrames,
     .nextScene = kAfterQuestion27, .stopPhase = 0, .stops = "",
     .inPlay = 1,
     .presses = EndThroughTheHud(kSurvivalPause, kMode3Question27), .player1Pad = true,
     .through = {kScene11PlayPhase, kScene11ExitFadePhase},
     .hudPath = {kHudTopMenu, kHudQuestion27, kHudResult2}, .fight = Fight::kHitsOnBothSides},
    // Left to fight on, the player's fighter strikes back at the enemies in view but is worn down
    // by those that keep coming and knocked out (about 1,470 frames): survival ends on the defeat,
    // and the title follows.
    {.name = "Scene11Player03Falls", .scene = 11, .fighters = {k03}, .frames = kSurvivalDefeatFrames,
     .nextScene = kAfterQuestion27, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .player1Pad = true, .through = {kScene11PlayPhase, kScene11ExitFadePhase},
     .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType00", .scene = 8, .fighters = {k00, kPad01}, .frames = kLongHoldFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 1,
     .stageType = 0, .presses = PressAEveryHalfSecond(kLongHoldFrames), .player1Pad = true,
     .endStageType = 1, .strikesWith = {{kKind15, kKind15Attack}}},
    {.name = "Scene8StageType01", .scene = 8, .fighters = {k00, kPad03}, .frames = kWearDownFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 1,
     .stageType = 1, .presses = FightFrom(kStagePlayFrom, kWearDownFrames, kPadLeft),
     .player1Pad = true, .endStageType = 2, .fight = Fight::kBothSidesAndKnockOut},
    // The same with player 1 guarding between its attacks (FightAndGuardFrom): some of the
    // blows on it land in its guard stance and are guarded, which take no gauge A; the field is
    // cleared later (about 4,200 frames).
    {.name = "Scene8StageType01Guards", .scene = 8, .fighters = {k00, kPad03}, .frames = kWearDownFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 1,
     .stageType = 1, .presses = FightAndGuardFrom(kStagePlayFrom, kWearDownFrames, kPadLeft),
     .player1Pad = true, .endStageType = 2, .fight = Fight::kBothSidesAndKnockOut,
     .guardingSide = 0},
    {.name = "Scene8StageType02", .scene = 8, .fighters = {k00, kPad04}, .frames = kType02Frames,
     .nextScene = 0, .stopPhase = kStagePlayPhase, .stops = kType02WaitsForTheMeeting,
     .inPlay = 2,
     .stageType = 2,
     .presses = FightFrom(kStagePlayFrom, kType02Frames, kPadRight),
     .player1Pad = true, .stopEventState = 14, .fight = Fight::kHitsOnBothSides},
    {.name = "Scene8StageType03", .scene = 8, .fighters = {k00, kPad04}, .frames = kType03Frames,
     .nextScene = 0, .stopPhase = kStagePlayPhase, .stops = kType03WaitsForTheFieldOrTheView,
     .inPlay = 2,
     .stageType = 3, .presses = PressAEveryHalfSecond(kType03Frames), .player1Pad = true,
     .stopEventState = 3},
    {.name = "Scene8StageType04", .scene = 8, .fighters = {k00, kPad05}, .frames = kType04Frames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 4, .presses = {{.from = kStagePlayFrom, .frames = kType04Frames, .buttons = kPadRight}}, .player1Pad = true,
     .endStageType = 6},
    {.name = "Scene8StageType05", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0, .stageType = 5, .endStageType = 6},
    {.name = "Scene8StageType06", .scene = 8, .fighters = {k00, kPad01}, .frames = kWearDownFrames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 1,
     .stageType = 6, .presses = FightFrom(kStagePlayFrom, kWearDownFrames, kPadRight), .player1Pad = true,
     .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType07", .scene = 8, .fighters = {k00, kPad04}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 7, .presses = PressAEveryHalfSecond(kStopFrames), .player1Pad = true,
     .endStageType = 8},
    {.name = "Scene8StageType08", .scene = 8, .fighters = {k00, kPad03}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 8, .presses = PressAEveryHalfSecond(kStopFrames), .player1Pad = true,
     .endStageType = 9},
    {.name = "Scene8StageType09", .scene = 8, .fighters = {k00, kPad04}, .frames = kLongWearDownFrames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 1,
     .stageType = 9, .presses = FightFrom(kStagePlayFrom, kLongWearDownFrames, 0), .player1Pad = true,
     .fight = Fight::kHitsOnBothSides},
    {.name = "Scene8StageType10", .scene = 8, .fighters = {k00, kPad05}, .frames = kWearDownFrames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 10, .presses = Holds({FightFrom(kStagePlayFrom, kType10FightUntil, kPadRight),
                       PressAEveryHalfSecond(kType10WalkOnFrom),
                       {{.from = kType10WalkOnFrom,
                         .frames = kWearDownFrames - kType10WalkOnFrom,
                         .buttons = kPadRight}}}),
     .player1Pad = true, .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType12", .scene = 8, .fighters = {k00, kPad01}, .frames = kStopFrames,
     .nextScene = 0, .stopPhase = kStagePlayPhase, .stops = kType12WaitsForItsWave,
     .inPlay = 2,
     .stageType = 12, .stopEventState = 3, .fight = Fight::kKnockOut},
    {.name = "Scene8StageType13", .scene = 8, .fighters = {k00, kPad01}, .frames = kType13Frames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 1,
     .stageType = 13, .presses = WalkOnFrom(kStagePlayFrom, kType13Frames, kPadRight), .player1Pad = true,
     .fight = Fight::kKnockOut},
    {.name = "Scene8StageType14", .scene = 8, .fighters = {k00, kPad01}, .frames = kType14Frames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 1,
     .stageType = 14, .presses = FightFrom(kStagePlayFrom, kType14Frames, kPadRight), .player1Pad = true,
     .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType15", .scene = 8, .fighters = {k00, kPad02}, .frames = kLongWearDownFrames,
     .nextScene = 0, .stopPhase = kStagePlayPhase, .stops = kType15WaitsForSlot7,
     .inPlay = 1,
     .stageType = 15, .presses = FightFrom(kStagePlayFrom, kLongWearDownFrames, kPadRight),
     .player1Pad = true, .stopEventState = 1, .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType16", .scene = 8, .fighters = {k00, kPad03}, .frames = kLongWearDownFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 16, .presses = FightFrom(kStagePlayFrom, kLongWearDownFrames, kPadRight), .player1Pad = true, .endStageType = 17,
     .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType17", .scene = 8, .fighters = {k00, kPad03}, .frames = kType17Frames,
     .nextScene = 0, .stopPhase = kStagePlayPhase, .stops = kType17WaitsForTheKnockDown,
     .inPlay = 2,
     .stageType = 17, .presses = FightFrom(kStagePlayFrom, kType17Frames, kPadRight), .player1Pad = true,
     .stopEventState = kType17KnockDownState, .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType19", .scene = 8, .fighters = {k00, kPad03}, .frames = kType19Frames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 1,
     .stageType = 19,
     .presses = Holds({FightFrom(kStagePlayFrom, kType19DuelFrom, 0),
                       FightFrom(kType19DuelFrom, kType19Frames, kPadRight)}),
     .player1Pad = true, .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType21", .scene = 8, .fighters = {k00, kPad04}, .frames = kType21Frames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 1,
     .stageType = 21,
     .presses = Holds({PressAEveryHalfSecond(kType21FightFrom),
                       FightFrom(kType21FightFrom, kType21Frames, kPadLeft)}),
     .player1Pad = true, .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType22", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 22, .endStageType = 23},
    {.name = "Scene8StageType32", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 32, .endStageType = 33},
    {.name = "Scene8StageType33", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 33, .endStageType = 34},
    {.name = "Scene8StageType27", .scene = 8, .fighters = {k00, kPad03}, .frames = kType27Frames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 27, .presses = FightFrom(kStagePlayFrom, kType27Frames, kPadRight),
     .player1Pad = true, .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType28", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 28, .endStageType = 29},
    {.name = "Scene8StageType20", .scene = 8, .fighters = {k00, kPad03}, .frames = kType20Frames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 1,
     .stageType = 20,
     .presses = FightFrom(kStagePlayFrom, kType20Frames, kPadRight), .player1Pad = true,
     .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType25", .scene = 8, .fighters = {k00, kPad01, kPad02}, .frames = kLongWearDownFrames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 25, .presses = FightFrom(kStagePlayFrom, kLongWearDownFrames, kPadRight),
     .player1Pad = true, .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType11", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0, .stageType = 11, .endStageType = 12},
    {.name = "Scene8StageType51", .scene = 8, .fighters = {k00, kPad02}, .frames = kStopFrames,
     .nextScene = 0, .stopPhase = kStagePlayPhase, .stops = kType51HasNoDriver,
     .inPlay = 2,
     .stageType = 51, .stopEventState = kNoEventTask},
    {.name = "Scene8StageType53", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 53, .endStageType = 54},
    {.name = "Scene8StageType55", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 55, .endStageType = 56},
    {.name = "Scene8StageType57", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 57, .endStageType = 58},
    {.name = "Scene8StageType59", .scene = 8, .fighters = {k00, kPad04}, .frames = kType59Frames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 59, .presses = {{.from = kStagePlayFrom, .frames = kType59Frames, .buttons = kPadRight}}, .player1Pad = true,
     .endStageType = 60},
    {.name = "Scene8StageType52", .scene = 8, .fighters = {k00, kPad04}, .frames = kLongHoldFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 52, .presses = PressAEveryHalfSecond(kLongHoldFrames), .player1Pad = true,
     .endStageType = 53},
    {.name = "Scene8StageType54", .scene = 8, .fighters = {k00, kPad05}, .frames = kLongWearDownFrames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 54, .presses = FightFrom(kStagePlayFrom, kLongWearDownFrames, kPadLeft), .player1Pad = true, .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType58", .scene = 8, .fighters = {k00, kPad01}, .frames = kLongWearDownFrames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 1,
     .stageType = 58, .presses = FightFrom(kStagePlayFrom, kLongWearDownFrames, kPadRight), .player1Pad = true, .fight = Fight::kBothSidesAndKnockOut},
    // Player 1 guards between its attacks (FightAndGuardFrom): about a third of the blows on it are
    // guarded and take nothing, and the stage is lost later (about 7,930 frames, not 5,810), with
    // one fighter still in play.
    {.name = "Scene8StageType54Guards", .scene = 8, .fighters = {k00, kPad05}, .frames = kLongWearDownFrames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 1,
     .stageType = 54, .presses = FightAndGuardFrom(kStagePlayFrom, kLongWearDownFrames, kPadLeft), .player1Pad = true,
     .fight = Fight::kBothSidesAndKnockOut, .guardingSide = 0},
    {.name = "Scene8StageType56", .scene = 8, .fighters = {k00, kPad05}, .frames = kWearDownFrames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 56,
     .presses = FightFrom(kStagePlayFrom, kWearDownFrames, kPadRight), .player1Pad = true, .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType18", .scene = 8, .fighters = {k00, kPad02}, .frames = kType18Frames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 1,
     .stageType = 18, .presses = FightFrom(kStagePlayFrom, kType18Frames, kPadRight), .player1Pad = true,
     .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType23", .scene = 8, .fighters = {k00, kPad05}, .frames = kLongWearDownFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 23, .presses = FightFrom(kStagePlayFrom, kLongWearDownFrames, kPadRight), .player1Pad = true,
     .endStageType = 24, .fight = Fight::kHitsOnBothSides},
    {.name = "Scene8StageType24", .scene = 8, .fighters = {k00, kPad03}, .frames = kLongWearDownFrames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 24,
     .presses = FightFrom(kStagePlayFrom, kLongWearDownFrames, kPadRight), .player1Pad = true,
     .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType34", .scene = 8, .fighters = {k00, kPad03}, .frames = kType34Frames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 34, .presses = PressAEveryHalfSecond(kType34Frames), .player1Pad = true,
     .endStageType = 44},
    {.name = "Scene8StageType36", .scene = 8, .fighters = {k00, kPad04}, .frames = kType36Frames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 36, .presses = PressAEveryHalfSecond(kType36Frames), .player1Pad = true, .endStageType = 37},
    {.name = "Scene8StageType37", .scene = 8, .fighters = {k00, kPad03}, .frames = kType37Frames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 37, .presses = PressAEveryHalfSecond(kType37Frames), .player1Pad = true,
     .endStageType = 47, .fight = Fight::kKnockOut},
    {.name = "Scene8StageType40", .scene = 8, .fighters = {k00, kPad04}, .frames = kType40Frames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 40, .presses = PressAEveryHalfSecond(kType40Frames), .player1Pad = true, .endStageType = 53},
    {.name = "Scene8StageType48", .scene = 8, .fighters = {k00, kPad02}, .frames = kLongHoldFrames,
     .nextScene = 0, .stopPhase = kStagePlayPhase, .stops = kType48WaitsForTheWalk,
     .inPlay = 2,
     .stageType = 48, .presses = PressAEveryHalfSecond(kLongHoldFrames), .player1Pad = true,
     .stopEventState = 9},
    {.name = "Scene8StageType35", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 35, .endStageType = 36},
    {.name = "Scene8StageType39", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 39, .endStageType = 40},
    {.name = "Scene8StageType47", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 47, .endStageType = 48},
    {.name = "Scene8StageType38", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 38, .endStageType = 39},
    {.name = "Scene8StageType41", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 41, .endStageType = 42},
    {.name = "Scene8StageType42", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 42, .endStageType = 43},
    {.name = "Scene8StageType44", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 44, .endStageType = 45},
    {.name = "Scene8StageType49", .scene = 8, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 49, .endStageType = 50},
    {.name = "Scene8StageType50", .scene = 8, .fighters = {k00, kPad03}, .frames = kType50Frames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 50, .presses = PressAEveryHalfSecond(kType50Frames), .player1Pad = true, .endStageType = 57},
    {.name = "Scene8StageType43", .scene = 8, .fighters = {k00, kPad05}, .frames = kType43Frames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 43, .presses = PressAEveryHalfSecond(kType43Frames), .player1Pad = true, .endStageType = 53},
    {.name = "Scene8StageType45", .scene = 8, .fighters = {k00, kPad01}, .frames = kType43Frames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 45, .presses = PressAEveryHalfSecond(kType43Frames), .player1Pad = true, .endStageType = 53},
    {.name = "Scene8StageType46", .scene = 8, .fighters = {}, .frames = kType46Frames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 46,
     .presses = {PressA(509), PressA(1349)}, .player1Pad = true,
     .endStageType = 47},
    {.name = "Scene8StageType62", .scene = 8, .fighters = {k00, kPad02, kPad03}, .frames = kType62Frames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 62,
     .presses = FightFrom(kStagePlayFrom, kType62Frames, kPadRight),
     .player1Pad = true, .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType64", .scene = 8, .fighters = {k00, kPad03}, .frames = kType64Frames,
     .nextScene = 0, .stopPhase = kStagePlayPhase, .stops = kType64WaitsForSlot0,
     .inPlay = 2,
     .stageType = 64,
     .presses = PressAEveryHalfSecond(kType64Frames), .player1Pad = true,
     .stopEventState = 26},
    {.name = "Scene8StageType61", .scene = 8, .fighters = {k00, kPad01, kPad03}, .frames = kLongWearDownFrames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 61, .presses = FightFrom(kStagePlayFrom, kLongWearDownFrames, kPadRight), .player1Pad = true,
     .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType65", .scene = 8, .fighters = {k00, kPad02, kPad05}, .frames = kType65Frames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 1,
     .stageType = 65, .presses = FightFrom(kStagePlayFrom, kType65Frames, kPadLeft), .player1Pad = true, .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType60", .scene = 8, .fighters = {k00, kPad05}, .frames = kType60Frames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 2,
     .stageType = 60, .presses = PressAEveryHalfSecond(kType60Frames), .player1Pad = true, .endStageType = 65},
    {.name = "Scene8StageType63", .scene = 8, .fighters = {k00, kPad01}, .frames = kType63Frames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 63, .presses = FightFrom(kStagePlayFrom, kType63Frames, kPadLeft),
     .player1Pad = true, .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene2LogoToMainMenu", .scene = 2, .fighters = {}, .frames = kLogoFrames,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0},
    {.name = "Scene3MainMenu", .scene = 3, .fighters = {}, .frames = kStopFrames,
     .nextScene = 0, .stopPhase = kMainMenuTitleState, .stops = kTitleWaitsForAPress,
     .inPlay = 0},
    {.name = "Scene3TitleTakesAPress", .scene = 3, .fighters = {}, .frames = kStopFrames,
     .nextScene = 17, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = {kTakeTheTitle, {.from = kMainMenuOpen, .frames = 2, .buttons = kPadA}}},
    // Down twice to the third entry, whose match of two (game mode 2) opens the fighter selection.
    {.name = "Scene3MainMenuToTheSelection", .scene = 3, .fighters = {}, .frames = kStopFrames,
     .nextScene = 7, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = {kTakeTheTitle, {.from = kMainMenuOpen, .frames = 2, .buttons = kPadDown},
                 {.from = kMainMenuOpen + 10, .frames = 2, .buttons = kPadDown},
                 {.from = kMainMenuOpen + 20, .frames = 2, .buttons = kPadA}}},
    // Without a storage device the selector is cancelled and the save-data panel asks whether to
    // go on without one; the box (no system dialog is shown here) answers its first button, yes:
    // the game goes on without saving, and the main menu's third entry opens the selection.
    {.name = "Scene3WithoutAStorageDevice", .scene = 3, .fighters = {}, .frames = kStopFrames,
     .nextScene = 7, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Holds({{kTakeTheTitle}, TapsEvery(kMainMenuOpen, 2, 10, kPadDown),
                       TapsEvery(kMainMenuOpen + 20, 1, 0, kPadA)}),
     .storageDevice = false},
    // Down to the tenth entry, the settings menu, opened with A and left with B; B on the main menu
    // and on the title then leave for the logo screen.
    {.name = "Scene3SettingsMenuAndBack", .scene = 3, .fighters = {}, .frames = kStopFrames,
     .nextScene = 2, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Holds({{kTakeTheTitle}, TapsEvery(kMainMenuOpen, 9, 4, kPadDown),
                       TapsEvery(kMainMenuOpen + 40, 1, 0, kPadA), TapsEvery(kMainMenuOpen + 80, 3, 40, kPadB)})},
    // B on the main menu goes back to the title, and B on the title leaves for the logo screen.
    {.name = "Scene3MainMenuBackToTheLogo", .scene = 3, .fighters = {}, .frames = kStopFrames,
     .nextScene = 2, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = {kTakeTheTitle, {.from = kMainMenuOpen, .frames = 2, .buttons = kPadB},
                 {.from = kMainMenuOpen + 30, .frames = 2, .buttons = kPadB}}},
    {.name = "Scene3TitleGivesUpToLogo", .scene = 3, .fighters = {}, .frames = kTitleGivesUpFrames,
     .nextScene = 2, .stopPhase = 0, .stops = "",
     .inPlay = 0},
    {.name = "Scene4FighterChoice", .scene = 4, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = {{.from = kChoiceOpen, .frames = 2, .buttons = kPadRight},
                 {.from = kChoiceOpen + 40, .frames = 2, .buttons = kPadA}},
     .player1Pad = true},
    // B backs player 1 out of the choice, and the screen goes back to the lobby of scene 17.
    {.name = "Scene4BackToTheLobby", .scene = 4, .fighters = {}, .frames = kStopFrames,
     .nextScene = 17, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = {{.from = kChoiceOpen, .frames = 2, .buttons = kPadB}},
     .player1Pad = true},
    {.name = "Scene5FighterSetupToStage", .scene = 5, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0},
    {.name = "Scene6FighterSetup", .scene = 6, .fighters = {}, .frames = kStopFrames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = {{.from = kSetupOpen, .frames = 2, .buttons = kPadA},
                 {.from = kSetupOpen + 40, .frames = 2, .buttons = kPadA}},
     .player1Pad = true},
    {.name = "Scene7FighterSelection", .scene = 7, .fighters = {}, .frames = kStopFrames,
     .nextScene = 9, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = {kAcceptTheRules, {.from = kSelectionOpen, .frames = 2, .buttons = kPadRight},
                 {.from = kSelectionOpen + 20, .frames = 2, .buttons = kPadStart},
                 {.from = kSelectionOpen + 40, .frames = 2, .buttons = kPadStart},
                 {.from = kSelectionOpen + 60, .frames = 2, .buttons = kPadStart}},
     .player1Pad = true},
    // In game mode 2 the rules page is the match's option list; after the fighters, the banner
    // takes START and the match of scene 10 follows.
    {.name = "Scene7SelectionMode2", .scene = 7, .fighters = {}, .frames = kStopFrames,
     .nextScene = 10, .stopPhase = 0, .stops = "",
     .inPlay = 0, .gameMode = 2,
     .presses = {kAcceptTheRules, {.from = kSelectionOpen, .frames = 2, .buttons = kPadStart},
                 {.from = kSelectionOpen + 20, .frames = 2, .buttons = kPadStart}},
     .player1Pad = true},
    // B on the rules page leaves the screen, back to the title.
    {.name = "Scene7RulesPageBackToTheTitle", .scene = 7, .fighters = {}, .frames = kStopFrames,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = {{.from = kAcceptTheRules.from, .frames = 2, .buttons = kPadB}},
     .player1Pad = true},
    // The presentation of selector 0 plays its 3,000 frames after the fade-in (no picture file in
    // the play data: its pictures stay empty) and the screen goes back to the title.
    {.name = "Scene12Presentation", .scene = 12, .fighters = {}, .frames = 3600,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0},
    // Offline the result screen skips the boards; the play's last result is in no table and not
    // in the local top ten, so both panels fall through to the fade and the title follows.
    {.name = "Scene20LeaderboardResult", .scene = 20, .fighters = {}, .frames = kStopFrames,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0},
    // In game mode 3 the screen fades in straight to the players' choosing (one panel); the run
    // seats no pad, so every present pad is done at once: the panel's choices are resolved, the
    // match starts (result 1) and the game switches on to scene 11.
    {.name = "Scene7SelectFightersMode3", .scene = 7, .fighters = {}, .frames = kStopFrames,
     .nextScene = 11, .stopPhase = 0, .stops = "",
     .inPlay = 0, .gameMode = 3},
    // The extras screen fades in to its top menu; B backs out to the title (whose system flow
    // builds the online panels).
    {.name = "Scene13Extras", .scene = 13, .fighters = {}, .frames = kStopFrames,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadB}}), .player1Pad = true},
    // The sound test: A opens it, A plays the track, B goes back to the top menu.
    {.name = "Scene13SoundTest", .scene = 13, .fighters = {}, .frames = kStopFrames,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadA}, {80, kPadA}, {120, kPadB}, {160, kPadB}}), .player1Pad = true,
     .through = {Scene13::kSoundTest}},
    // Without unlocks the cursor steps over the greyed viewer, gallery and presentations to the
    // movie, whose file the play data does not hold: the movie closes at once and the top menu
    // opens again.
    {.name = "Scene13Movie", .scene = 13, .fighters = {}, .frames = kStopFrames,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadDown}, {50, kPadDown}, {60, kPadDown}, {70, kPadDown},
                      {100, kPadA}, {160, kPadB}}), .player1Pad = true,
     .through = {Scene13::kMovie}},
    // With everything unlocked: the kind viewer opens on the viewer archive, which the file
    // loader has brought in, turns a page and goes back; the gallery shows its pictures (its
    // archive is not in the play data) and goes back.
    {.name = "Scene13KindViewer", .scene = 13, .fighters = {}, .frames = kStopFrames,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadDown}, {80, kPadA}, {120, kPadA}, {150, kPadRight}, {190, kPadB},
                      {230, kPadB}, {270, kPadB}}), .player1Pad = true,
     .unlocked = true, .through = {Scene13::kViewerMenu, Scene13::kKindViewer}},
    // Kind 0's sound list (two effects in the play image): X opens it from the viewer, A plays
    // the chosen sound and keeps the list open, B goes back to the viewer and out.
    {.name = "Scene13KindSoundList", .scene = 13, .fighters = {}, .frames = kStopFrames,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadDown}, {80, kPadA}, {120, kPadA}, {160, kPadX}, {200, kPadA},
                      {240, kPadB}, {280, kPadB}, {320, kPadB}, {360, kPadB}}),
     .player1Pad = true, .unlocked = true,
     .through = {Scene13::kKindViewer, Scene13::kKindSoundList}},
    {.name = "Scene13Gallery", .scene = 13, .fighters = {}, .frames = kStopFrames,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadDown}, {50, kPadDown}, {80, kPadA}, {120, kPadA}, {160, kPadB},
                      {200, kPadB}, {240, kPadB}}), .player1Pad = true,
     .unlocked = true,
     .through = {Scene13::kGalleryMenu, Scene13::kGallery}},
    // A presentation chosen from the list: exit code 2, and scene 12 plays it.
    {.name = "Scene13PresentationToScene12", .scene = 13, .fighters = {}, .frames = kStopFrames,
     .nextScene = 12, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadDown}, {50, kPadDown}, {60, kPadDown}, {80, kPadA}, {120, kPadA}}), .player1Pad = true,
     .unlocked = true,
     .through = {Scene13::kPresentationMenu}},
    // The profile name screen's menu: B leaves, and the lobby of scene 15 follows.
    {.name = "Scene14ProfileNames", .scene = 14, .fighters = {}, .frames = kStopFrames,
     .nextScene = 15, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadB}}), .player1Pad = true},
    {.name = "Scene14NewProfileSheetHolds", .scene = 14, .fighters = {}, .frames = kStopFrames,
     .nextScene = 0, .stopPhase = kRenamePageState, .stops = kNewProfileSheetHolds,
     .inPlay = 0,
     .presses = Taps({{40, kPadA}, {80, kPadA}, {140, kPadB}, {200, kPadB}, {260, kPadB}}), .player1Pad = true,
     .through = {Scene14::kNewProfilePage, Scene14::kNewNameKeyboard, Scene14::kStoreName}},
    // With everything unlocked, up on the sheet wraps to the last character, X enables it, and
    // back leaves the sheet, the rename page and the screen.
    {.name = "Scene14NewProfile", .scene = 14, .fighters = {}, .frames = kStopFrames,
     .nextScene = 15, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadA}, {80, kPadA}, {130, kPadUp}, {150, kPadX}, {170, kPadB},
                      {230, kPadB}, {290, kPadB}}), .player1Pad = true,
     .unlocked = true,
     .through = {Scene14::kNewProfilePage, Scene14::kStoreName, Scene14::kRenameListPage}},
    // The lobby of scenes 15 and 16: B on its first menu goes back to the main menu.
    {.name = "Scene15Lobby", .scene = 15, .fighters = {}, .frames = kStopFrames,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadB}}), .player1Pad = true},
    {.name = "Scene16Lobby", .scene = 16, .fighters = {}, .frames = kStopFrames,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadB}}), .player1Pad = true},
    // The session item: the join panels take START, the session menu opens, and its search
    // needs a user signed in online: the notice, A back to the session menu, B back twice.
    {.name = "Scene15LobbyOfflineNotice", .scene = 15, .fighters = {}, .frames = kStopFrames,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadDown}, {60, kPadA}, {100, kPadStart}, {140, kPadA}, {200, kPadA},
                      {260, kPadB}, {320, kPadB}}), .player1Pad = true,
     .through = {Scene15Or16::kJoinPanels, Scene15Or16::kSessionMenu, Scene15Or16::kNotSignedIn}},
    // The session menu's settings: their profile item opens the profile pages, and B goes back
    // from the pages, the settings, the session menu and the first menu.
    {.name = "Scene15LobbyProfilePicker", .scene = 15, .fighters = {}, .frames = kStopFrames,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadDown}, {60, kPadA}, {100, kPadStart}, {140, kPadDown},
                      {150, kPadDown}, {160, kPadDown}, {180, kPadA}, {220, kPadDown},
                      {240, kPadA}, {300, kPadB}, {360, kPadB}, {420, kPadB}, {480, kPadB}}), .player1Pad = true,
     .through = {Scene15Or16::kSettingsMenu, Scene15Or16::kProfilePicker}},
    // The first item: START on the join panels goes on to the player list (scene 7).
    {.name = "Scene15LobbyToPlayerList", .scene = 15, .fighters = {}, .frames = kStopFrames,
     .nextScene = 7, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{60, kPadA}, {100, kPadStart}}), .player1Pad = true,
     .through = {Scene15Or16::kJoinPanels}},
    // The third item leaves for the profile name screen (scene 14).
    {.name = "Scene15LobbyToTextEntry", .scene = 15, .fighters = {}, .frames = kStopFrames,
     .nextScene = 14, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadDown}, {50, kPadDown}, {70, kPadA}}), .player1Pad = true},
    // The lobby of scene 17: B on its lobby menu goes back to the main menu.
    {.name = "Scene17Lobby", .scene = 17, .fighters = {}, .frames = kStopFrames,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadB}}), .player1Pad = true},
    // The lobby menu opens on its second item, a game: with no run saved, the way out to the
    // fighter choice (scene 4).
    {.name = "Scene17LobbyToFighterChoice", .scene = 17, .fighters = {}, .frames = kStopFrames,
     .nextScene = 4, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadA}}), .player1Pad = true},
    // Its connect item needs a user signed in online: the sign-in notice, A back, B out.
    {.name = "Scene17LobbyOfflineNotice", .scene = 17, .fighters = {}, .frames = kStopFrames,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadDown}, {50, kPadDown}, {60, kPadDown}, {70, kPadDown}, {80, kPadDown},
                      {90, kPadDown}, {120, kPadA}, {180, kPadA}, {240, kPadB}}), .player1Pad = true,
     .through = {Scene17::kSignInNotice}},
    // The lobby of scenes 18 and 19: every item of its top menu needs a user signed in online,
    // so A brings the notice; A goes back to the top menu and B out to the main menu.
    {.name = "Scene18Lobby", .scene = 18, .fighters = {}, .frames = kStopFrames,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadA}, {100, kPadA}, {160, kPadB}}), .player1Pad = true,
     .through = {Scene18Or19::kNotSignedIn}},
    {.name = "Scene19Lobby", .scene = 19, .fighters = {}, .frames = kStopFrames,
     .nextScene = 3, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .presses = Taps({{40, kPadA}, {100, kPadA}, {160, kPadB}}), .player1Pad = true,
     .through = {Scene18Or19::kNotSignedIn}},
    {.name = "Scene8StageType26", .scene = 8, .fighters = {k00, kPad02}, .frames = kLongWearDownFrames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 1,
     .stageType = 26, .presses = FightFrom(kStagePlayFrom, kLongWearDownFrames, kPadRight), .player1Pad = true,
     .fight = Fight::kBothSidesAndKnockOut, .leftMoving = {{10, kType26GroupRunsOn}}},
    // Stage type 29's play reaches area 3; its event brings its fighters on and, once the players
    // stand, closes its messages on presses. In state 5 slot 7's kind-10 fighter runs (action 23 at
    // 4.0 under command 0, command 30 of the script) up to slot 14's kind-12 fighter and takes it
    // along, which then waits for slot 7's command to be done; slot 7 hops on to its place (slot 116)
    // and stands, and the newcomer of slot 8 comes on. Event 8 then plays on past its state 23,
    // whose kind-10 guide the newcomer's blow (the script's press of command 62) drives beyond the
    // view's right edge, and
    // the fight goes on until player 1's fighter is knocked out (about 8,340 frames): the stage is
    // lost.
    {.name = "Scene8StageType29", .scene = 8, .fighters = {k00, kPad04}, .frames = kType29Frames,
     .nextScene = kAfterLostStage, .stopPhase = 0, .stops = "",
     .inPlay = 1,
     .stageType = 29, .presses = FightFrom(kStagePlayFrom, kType29Frames, kPadRight), .player1Pad = true,
     .fight = Fight::kBothSidesAndKnockOut},
    {.name = "Scene8StageType30", .scene = 8, .fighters = {}, .frames = kType30Frames,
     .nextScene = 8, .stopPhase = 0, .stops = "",
     .inPlay = 0,
     .stageType = 30,
     .presses = {PressA(509)}, .player1Pad = true,
     .endStageType = 31},
    {.name = "Scene8StageType31", .scene = 8, .fighters = {k00, kPad05}, .frames = kStopFrames,
     .nextScene = 0, .stopPhase = kStagePlayPhase, .stops = kType31WaitsForItsEnding,
     .inPlay = 2,
     .stageType = 31, .presses = PressAEveryHalfSecond(kStopFrames), .player1Pad = true,
     .stopEventState = 0},
};
// clang-format on

TEST(PlayRunChecks, AViewThatShowsNoneOfTheFightersInMostFramesFailsItsRow) {
  EXPECT_TRUE(InViewFaults({.inPlay = 0, .showingNobody = 0}).empty());
  EXPECT_TRUE(InViewFaults({.inPlay = 400, .showingNobody = 300}).empty()) << "three quarters";
  EXPECT_EQ(
      InViewFaults({.inPlay = 400, .showingNobody = 301}),
      std::vector<std::string>{"the view shows none of the fighters in play in 301 of 400 frames"});
}

// The bounds and move checks themselves, on a planted walk: one fighter at `x` in `action` for
// `frames` frames after the seating, against `bounds`.
TEST(PlayRunChecks, AWalkOffFarPastTheBoundsOrOnForTooLongFailsItsRow) {
  constexpr Bounds kLimits{100, 900}, kNone{0, 0};
  const std::vector<LeftMoving> kListed{{3, "listed"}};
  struct Case {
    const char* what;
    Bounds bounds;
    int32_t x;
    int32_t action;
    int frames;
    std::vector<LeftMoving> listed;
    std::vector<std::string> faults;  // the start of each line the checks give
  } cases[] = {
      {"standing 1024 past the right limit", kLimits, 900 + 1024, 16, 1, {}, {}},
      {"standing 1025 past the right limit",
       kLimits,
       900 + 1025,
       16,
       1,
       {},
       {"a fighter leaves the arena's bounds by 1025"}},
      {"standing 1025 before the left limit",
       kLimits,
       100 - 1025,
       16,
       1,
       {},
       {"a fighter leaves the arena's bounds by 1025"}},
      {"a walk of 1500 frames", kLimits, 500, kWalkAction, kLongestMove, {}, {}},
      {"a walk of 1501 frames",
       kLimits,
       500,
       kWalkAction,
       kLongestMove + 1,
       {},
       {"a fighter walks or runs on for 1501 frames"}},
      {"a run of 1501 frames, listed", kLimits, 500, kRunAction, kLongestMove + 1, kListed, {}},
      {"a listing the run no longer needs",
       kLimits,
       500,
       kWalkAction,
       kLongestMove,
       kListed,
       {"lists slot 3 as left moving"}},
      {"the walk-off of both, 1025 out for 1501 frames",
       kLimits,
       900 + 1025,
       kWalkAction,
       kLongestMove + 1,
       {},
       {"a fighter leaves the arena's bounds by 1025", "a fighter walks or runs on for 1501"}},
      {"no limits set", kNone, 500, 16, 2, {}, {"no scroll limits bound its fighters in 2 frames"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Roaming roaming;
    RoamingTrack track;
    for (int frame = kSeatingFrames + 1; frame <= kSeatingFrames + c.frames; ++frame) {
      track.See(frame, c.bounds, {{3, 0x40000000, 15, c.x, c.action, false}}, roaming);
    }
    const std::vector<std::string> faults = RoamingFaults(roaming, c.listed);
    ASSERT_EQ(faults.size(), c.faults.size()) << ::testing::PrintToString(faults);
    for (size_t k = 0; k < faults.size(); ++k) {
      EXPECT_TRUE(faults[k].starts_with(c.faults[k])) << faults[k];
    }
  }
}

// The draw check on planted draws that draw nothing: the full sprite's (the fighters' sprites) and
// the display object's (the status plates'). A short stage row with fighters and plates shown
// fails on each.
void DrawNothing(rex::PPCContext&, uint8_t*) {}
TEST(PlayRunChecks, FightersOrPlatesLeftUndrawnFailTheirRow) {
  const auto row = std::ranges::find_if(
      kPlayRuns, [](const PlayRun& r) { return std::string_view(r.name) == "Scene8StageType08"; });
  ASSERT_NE(row, std::end(kPlayRuns));
  {
    PlayGame game;
    const Draws drawn = Play(*row, game).draws;
    ASSERT_GT(drawn.fighterFrames, 0);
    ASSERT_GT(drawn.plateFrames, 0);
    EXPECT_EQ(drawn.fighterFramesUndrawn + drawn.plateFramesUndrawn, 0);
  }
  struct Case {
    const char* what;
    // A class whose table's draw word is the routine's.
    const char* className;
    uint32_t slot;
    int Draws::*undrawn;
  } cases[] = {
      {"the full sprite draws nothing", "SpriteObjectA", SpriteObjectA::kSlotDraw,
       &Draws::fighterFramesUndrawn},
      {"the display object draws nothing", "DisplayObject61", GraphicsObject::kSlotDraw,
       &Draws::plateFramesUndrawn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayGame game;
    // Every class table's word for the routine names the planted one instead.
    GuestAddr word = 0;
    for (const rex::ClassTable* t : GameClassTables()) {
      if (std::string_view(t->name) == c.className) {
        word = game.g().u32(rex::ClassTableAddress(game.g(), *t) + 4 * c.slot);
      }
    }
    ASSERT_NE(word, 0u);
    const GuestAddr planted = rex::HostRoutineAddress(&DrawNothing);
    for (const rex::ClassTable* t : GameClassTables()) {
      const GuestAddr table = rex::ClassTableAddress(game.g(), *t);
      uint32_t slots = t->slots;
      for (const rex::SlotRow& r : t->rows) slots = std::max(slots, r.slot + 1);
      for (uint32_t k = 0; table && k < slots; ++k) {
        if (game.g().u32(table + 4 * k) == word) game.g().set_u32(table + 4 * k, planted);
      }
    }
    const Draws drawn = Play(*row, game).draws;
    EXPECT_GT(drawn.*c.undrawn, 0);
  }
}

// The sound watch counts each request by what it asks for and its id, once, and only a request
// that asks a bank: the cooldown holds back an effect asked for again at once, and the mute byte
// every effect.
TEST(PlayRunChecks, TheSoundWatchCountsEachRequestByItsId) {
  PlayGame game;
  game.Start();
  SoundWatch watch(game);
  Guest g = game.g();
  TriggerSoundEffect(g, 831, 0);
  TriggerSoundEffect(g, 831, 0);
  TriggerSoundEffect(g, 813, 0);
  PlaySoundEffectById(g, 664, 0);
  RequestSoundById(g, 329, 0);
  RequestMusicTrack(g, 8, 2170);
  GameStateView(g).effectsMuted = 1;
  TriggerSoundEffect(g, 966, 0);
  const std::map<std::pair<SoundKind, int>, int> expected{{{SoundKind::kEffect, 664}, 1},
                                                          {{SoundKind::kEffect, 813}, 1},
                                                          {{SoundKind::kEffect, 831}, 1},
                                                          {{SoundKind::kVoice, 329}, 1},
                                                          {{SoundKind::kMusic, 8}, 1}};
  EXPECT_EQ(watch.sounds().requests, expected);
  EXPECT_EQ(watch.sounds().otherNames, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, PlayRuns, ::testing::ValuesIn(kPlayRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qf::test
