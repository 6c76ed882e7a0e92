// Every fighter kind against every kind in training: scene 10 in game mode 2, as the game plays
// training, with the first kind in slot 0 under its own computer player and the second as the
// partner in slot 1, handed to the computer by the saved control option (3), so that scene 10 gives
// it the controller its kind's record names, seated 144.0 apart. Each fighter must deal its own
// blows and stay inside the view, unless a kind's listing below excuses its side and says why. The
// kinds whose controller opens by its parameter play each pairing from both openings. The CI runs
// a sample in which every kind meets several others on both sides; the whole grid (2,569
// pairings) runs under the ctest configuration and label "grid" (docs/play-runs.md).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/guest.h"
#include "tests/play/support/play_game.h"
#include "tests/play/support/play_partner_controllers.h"
#include "world/collision/box_owner.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/game_object.h"

namespace qf::test {
namespace {

constexpr int16_t kTrainingScene = 10;
constexpr uint8_t kTrainingMode = 2;
// The control option that hands the partner to its kind's own computer player.
constexpr uint8_t kPartnerToTheComputer = 3;
// The frames each pairing plays: long enough for every computer player that closes the distance
// to land its blows.
constexpr int kPairingFrames = 3000;

// How the kinds of controller 8's family open (their controller's parameter): 0 with the walk-in,
// 1 from the waiting pose. The grid plays each pairing that holds one of them both ways.
enum class Opening : uint8_t { kEither, kWalkIn, kWaiting };

// A listed kind, with why; `opening` limits the listing to the pairings that open so.
struct Exception {
  uint8_t kind;
  const char* why;
  Opening opening = Opening::kEither;
};
// A kind that leaves the view: its fighter is not held to the view, and once it has left neither
// side of its pairing needs a blow.
constexpr Exception kLeavesTheView[] = {
    {15,
     "its computer player (controller kind 8) opens with its walk-in, which carries it on along "
     "its facing and out of the view",
     Opening::kWalkIn},
    {19,
     "its computer player (controller kind 20, of controller 8's family) opens by walking it "
     "across the view and off it",
     Opening::kWalkIn},
    {20,
     "its computer player (controller kind 9, of controller 8's family) opens by walking it "
     "across the view and off it",
     Opening::kWalkIn},
    {20,
     "from the waiting pose it stands where it engaged: its think (FighterKind20Controller::Think) "
     "moves toward its target only by the press of direction and up from 128.0 to 160.0, and the "
     "view follows an opponent that runs off farther",
     Opening::kWaiting},
    {21,
     "its computer player (controller kind 19, of controller 8's family) walks it across the view "
     "and off it from either opening: both of its starts (actions 16 and 12) lead to the walk "
     "across"},
};
// A kind whose computer player never closes the distance the grid seats it at: a pairing of two of
// them needs no blow, and fails the listing when blows land.
constexpr Exception kKeepsItsDistance[] = {
    {19,
     "from the waiting pose its engaged think (controller kind 20's) presses a button toward its "
     "target from 128.0 to 160.0, which the play image's neutral command answers with an attack "
     "in place, and steps in only from 160.0 to 192.0; its long-range specials (100 and 101, up "
     "to 512.0) only turn it toward its target: kind 15's class arms its armed input for 100 "
     "alone, and its think asks for 104 in these pairings",
     Opening::kWaiting},
    {38,
     "controller kind 11 never walks: it writes the input words only to press a button, within "
     "128.0 of its target"},
};
// A kind that strikes nobody: its own side needs no blow, and fails the listing when it lands one.
constexpr Exception kStrikesNobody[] = {
    {22,
     "controller kind 21 presses its one button (0x200, the homing that catches a downed "
     "fighter) only while a capturable fighter exists, and the button's reader "
     "(FighterKind22::OnButtonInput) has no known slot"},
};
// A kind that seldom strikes: its own side needs no blow.
constexpr Exception kSeldomStrikes[] = {
    {37,
     "its flight (command 35, FighterKind37::FlyFrame) reads only the direction bits, and the "
     "reader of its close-range request (FighterKind37::OnCloseRangeInput) has no known slot: it "
     "strikes only from the ground, under the neutral command between a reaction and its "
     "take-off, where the ground button choice reads the request"},
};
// A flying kind whose flight keeps it out of the reach of some kinds: their side of a pairing
// against it needs no blow.
struct OutOfReach {
  uint8_t kind;
  const char* why;
  std::span<const uint8_t> of;
};
constexpr uint8_t kCannotReach22[] = {8, 14, 19, 26, 35, 38, 47};
constexpr uint8_t kCannotReach37[] = {1,  2,  4,  5,  7,  9,  10, 13, 14, 16, 17, 18, 25,
                                      26, 29, 38, 45, 46, 47, 48, 49, 51, 52, 53, 54, 56};
constexpr OutOfReach kOutOfReach[] = {
    {22,
     "controller kind 21 steers it at points up to 192.0 above its target, where these kinds land "
     "no blow on it",
     kCannotReach22},
    {37,
     "controller kind 10 flies it about its target at half the target's height above the "
     "target's feet, where these kinds land no blow on it",
     kCannotReach37},
};
// A kind that deals no blow against one opponent, with why: its side of that pairing needs none.
// `line` is the reason the pairing's line prints.
struct Outmatched {
  uint8_t kind, by;
  const char* line;
  const char* why;
  Opening opening = Opening::kEither;
};
constexpr Outmatched kOutmatched[] = {
    {6, 19, "kind 19 outreaches kind 6",
     "kind 19's ground attack strikes it from farther (up to 129.0) than its own reaches and "
     "pushes it back with each blow, and its melee think (controller kind 5) steps in from none "
     "of the distances it is pushed to (from 64.0 to 80.0 it presses button 0x400, which the "
     "ground button choice reads only under the rule option; from 80.0 to 128.0 only a 1-in-64 "
     "special)",
     Opening::kWaiting},
    {6, 20, "kind 20 outreaches kind 6",
     "kind 20's ground attack strikes it from farther than its own reaches and pushes it back "
     "with each blow, and its melee think (controller kind 5) steps in from none of the distances "
     "it is pushed to (from 64.0 to 80.0 it presses button 0x400, which the ground button choice "
     "reads only under the rule option; from 80.0 to 128.0 only a 1-in-64 special)",
     Opening::kWaiting},
    {19, 37, "gate 2 lets special 104 replace the press that strikes kind 37",
     "kind 37 flies about it within its reach: against an airborne target within 64.0 (and "
     "128.0 in height) its think (FighterKind19Controller::ThinkA) asks for special 104 in place "
     "of the press that strikes there, which only turns it toward its target (kind 15's class "
     "arms nothing for 104)",
     Opening::kWaiting},
};
// A fighter outside the view for this many frames in a row has left it (the view follows a
// fighter knocked or dashing past its edge within a few frames).
constexpr int kLeftTheViewFrames = 60;

constexpr bool Opens(Opening listed, bool waiting) {
  return listed == Opening::kEither || (listed == Opening::kWaiting) == waiting;
}
const Exception* Find(std::span<const Exception> list, uint8_t kind, bool waiting) {
  for (const Exception& e : list) {
    if (e.kind == kind && Opens(e.opening, waiting)) return &e;
  }
  return nullptr;
}

struct Pairing {
  uint8_t first;   // slot 0, under its own computer player
  uint8_t second;  // slot 1, the partner under the controller its record names
  // The kinds whose controller's parameter chooses their opening start from the waiting pose, not
  // the walk-in.
  bool waiting = false;
};
void PrintTo(const Pairing& p, std::ostream* os) {
  *os << int(p.first) << " against " << int(p.second) << (p.waiting ? ", waiting" : "");
}
std::string Name(const testing::TestParamInfo<Pairing>& info) {
  return "Kind" + std::to_string(info.param.first) + "Against" + std::to_string(info.param.second) +
         (info.param.waiting ? "Waiting" : "");
}

// Where the grid seats its two fighters: this far apart about the midpoint of the scene's own
// seats, slot 0 on the left. The scene's seats stand 160.0 apart, on the exclusive bound of the
// step toward the opponent (a press of direction and up, one frame in 15, for 128.0 < dx < 160.0)
// that most computer players' move choices take only there: from the seats none of them ever
// stepped in, and a bound, not a choice, decided whether they met. 144.0 is inside that band and
// on no bound of the controllers' move choices.
constexpr int32_t kSeatDistance = 144 << 16;

// The kinds whose controller's parameter chooses their opening (controller 8's family: 0 the
// walk-in, 1 the waiting pose, which engages a target that comes within reach).
constexpr bool OpensByParameter(uint8_t kind) {
  const uint8_t c = KindControllerOf(kind);
  return c == 8 || c == 9 || c == 19 || c == 20;
}

// The fighter that dealt the blow `receiver` took last: the dealer the hit pass recorded as the
// receiver's contact partner, or the fighter an attack object of that dealer started from (0 when
// the dealer is gone).
rex::GuestAddr BlowSource(rex::Guest g, rex::GuestAddr receiver) {
  const rex::GuestAddr dealer = ResolveOwnerHandle(g, receiver, ActorRecord::kContactPartner);
  if (!dealer) return 0;
  const rex::GuestAddr root = ResolveOwnerHandle(g, dealer, ActorRecord::kRootOwner);
  return root ? root : dealer;
}

// Counts each side's blows, frame by frame: a fall of a fighter's gauge A is a blow of the fighter
// its source names (a rise, training's refill of a rested fighter, is none).
struct BlowCount {
  int16_t gauge[2] = {0, 0};
  bool was[2] = {false, false};
  int blows[2] = {0, 0};  // dealt by the fighter of each slot
  int unclaimed = 0;      // falls whose source is neither fighter
  void Observe(rex::Guest g) {
    const rex::GuestAddr f[2] = {SlotFighter(g, 0), SlotFighter(g, 1)};
    for (uint32_t slot = 0; slot < 2; ++slot) {
      if (!f[slot]) {
        was[slot] = false;
        continue;
      }
      const int16_t now = g.ref<GameObject>(f[slot]).actor.gaugeA;
      if (was[slot] && now < gauge[slot]) {
        const rex::GuestAddr source = BlowSource(g, f[slot]);
        const uint32_t other = 1 - slot;
        if (source && source == f[other]) {
          ++blows[other];
        } else {
          ++unclaimed;
        }
      }
      gauge[slot] = now;
      was[slot] = true;
    }
  }
};

// What a pairing showed: by slot, the blows its fighter dealt (and the falls of gauge A that
// neither fighter dealt), the longest run of frames it stood outside the view and whether it went
// from play while outside it.
struct Seen {
  int frames = 0;
  BlowCount count;
  int longestOutside[2] = {0, 0};
  bool goneOutside[2] = {false, false};
  bool LeftTheView(uint32_t slot) const {
    return longestOutside[slot] >= kLeftTheViewFrames || goneOutside[slot];
  }
};

// Training with the pairing's two kinds seated, up to the scene switch; the records name the
// controllers of `controllers` alone (the planted faults leave some out).
void StartTraining(PlayGame& game, const Pairing& p, std::span<const KindController> controllers) {
  game.Start();
  const rex::Guest g = game.g();
  for (const KindController& k : kKindControllers) {
    if (const rex::GuestAddr record = g.u32(kFighterKindRecordTable + 4 * k.kind)) {
      const bool kept = std::any_of(controllers.begin(), controllers.end(),
                                    [&](const KindController& c) { return c.kind == k.kind; });
      auto& word = g.ref<FighterKindRecord>(record).controllerWord;
      if (!kept) {
        word = 0;
      } else if (p.waiting && k.kind == p.second && OpensByParameter(k.kind)) {
        word = ControllerWord(k.controller, kWaitingParameter);
      }
    }
  }
  const Participant seated[] = {{p.first, KindControllerOf(p.first)},
                                {p.second, KindControllerOf(p.second)}};
  game.Seat(seated);
  GameStateView(g).gameMode = kTrainingMode;
  g.ref<Settings>(GetSettings(g)).stanceOption = kPartnerToTheComputer;
  game.SwitchTo(kTrainingScene);
}

// Plays frames until the scene has brought both fighters in, and seats them: the grid's distance
// apart, and the first fighter's opening chosen by the pairing (the partner's comes from its
// record's word). False when training ended first.
bool SeatOnArrival(PlayGame& game, const Pairing& p, Seen& seen) {
  const rex::Guest g = game.g();
  for (; seen.frames < kPairingFrames; ++seen.frames) {
    game.Frame();
    if (game.SceneId() != kTrainingScene) return false;
    const rex::GuestAddr f[2] = {SlotFighter(g, 0), SlotFighter(g, 1)};
    if (!f[0] || !f[1]) continue;
    auto& a = g.ref<GameObject>(f[0]).body.position[0];
    auto& b = g.ref<GameObject>(f[1]).body.position[0];
    const int32_t mid = int32_t((int64_t(a) + int64_t(b)) / 2);
    a = mid - kSeatDistance / 2;
    b = mid + kSeatDistance / 2;
    if (p.waiting && OpensByParameter(p.first)) {
      ControllerFactory(g, f[0], ControllerWord(KindControllerOf(p.first), kWaitingParameter));
    }
    seen.count.Observe(g);
    ++seen.frames;
    return true;
  }
  return false;
}

Seen PlayPairing(const Pairing& p, std::span<const KindController> controllers) {
  PlayGame game;
  StartTraining(game, p, controllers);
  const rex::Guest g = game.g();
  Seen seen;
  int outside[2] = {0, 0};
  bool was[2] = {false, false};
  if (SeatOnArrival(game, p, seen)) {
    was[0] = was[1] = true;
    for (; seen.frames < kPairingFrames; ++seen.frames) {
      game.Frame();
      if (game.SceneId() != kTrainingScene) break;
      seen.count.Observe(g);
      for (uint32_t slot = 0; slot < 2; ++slot) {
        const rex::GuestAddr f = SlotFighter(g, slot);
        if (!f) {
          seen.goneOutside[slot] |= was[slot] && outside[slot] > 0;
          was[slot] = false;
          continue;
        }
        was[slot] = true;
        outside[slot] = IsOwnOutsideView(g, f, true) != 0 ? outside[slot] + 1 : 0;
        seen.longestOutside[slot] = std::max(seen.longestOutside[slot], outside[slot]);
      }
    }
  }
  return seen;
}

// What is wrong with what a pairing showed, by the listings.
struct Listings {
  std::span<const Exception> leaving = kLeavesTheView;
  std::span<const Exception> keeping = kKeepsItsDistance;
  std::span<const Exception> striking = kStrikesNobody;
  std::span<const Exception> seldom = kSeldomStrikes;
  std::span<const OutOfReach> unreached = kOutOfReach;
  std::span<const Outmatched> outmatched = kOutmatched;
};
std::string KindName(uint8_t kind) {
  return "kind " + std::to_string(kind);
}
// Why the fighter of `slot` need deal no blow, by the listed kind that excuses it; empty when
// nothing does.
std::string Excuse(const Pairing& p, const Seen& seen, uint32_t slot, const Listings& l = {}) {
  const uint32_t them = 1 - slot;
  const uint8_t kinds[2] = {p.first, p.second};
  const uint8_t own = kinds[slot], other = kinds[them];
  const auto listed = [&](std::span<const Exception> list, uint8_t kind) {
    return Find(list, kind, p.waiting) != nullptr;
  };
  if (seen.LeftTheView(slot) && listed(l.leaving, own)) return KindName(own) + " has left the view";
  if (seen.LeftTheView(them) && listed(l.leaving, other)) {
    return "its opponent, " + KindName(other) + ", has left the view";
  }
  if (listed(l.keeping, own) && listed(l.keeping, other)) {
    return KindName(own) + " and " + KindName(other) + " keep their distance";
  }
  if (listed(l.striking, own)) return KindName(own) + " strikes nobody";
  if (listed(l.seldom, own)) return KindName(own) + " seldom strikes";
  for (const OutOfReach& o : l.unreached) {
    if (o.kind == other && std::ranges::find(o.of, own) != o.of.end()) {
      return "its opponent, " + KindName(other) + ", is out of its reach";
    }
  }
  for (const Outmatched& o : l.outmatched) {
    if (o.kind == own && o.by == other && Opens(o.opening, p.waiting)) {
      return o.line;
    }
  }
  return {};
}
std::string InSlot(uint8_t kind, uint32_t slot) {
  return KindName(kind) + " in slot " + std::to_string(slot);
}
std::vector<std::string> Faults(const Pairing& p, const Seen& seen, const Listings& l = {}) {
  std::vector<std::string> out;
  if (seen.frames < kPairingFrames) {
    out.push_back("training ended after " + std::to_string(seen.frames) + " frames");
  }
  // Every fall of gauge A in a pairing is the blow of one of its two fighters: a fall whose
  // recorded dealer is neither (the receiver itself, a third object, nobody) is a fault of its own,
  // whatever the listings excuse.
  if (seen.count.unclaimed > 0) {
    out.push_back(std::to_string(seen.count.unclaimed) +
                  " blows land whose dealer is neither fighter");
  }
  const uint8_t kinds[2] = {p.first, p.second};
  for (uint32_t slot = 0; slot < 2; ++slot) {
    if (seen.LeftTheView(slot) && !Find(l.leaving, kinds[slot], p.waiting)) {
      out.push_back(InSlot(kinds[slot], slot) + " leaves the view");
    }
  }
  for (uint32_t slot = 0; slot < 2; ++slot) {
    if (seen.count.blows[slot] == 0 && Excuse(p, seen, slot, l).empty()) {
      out.push_back(InSlot(kinds[slot], slot) + " strikes nobody");
    }
    if (seen.count.blows[slot] > 0 && Find(l.striking, kinds[slot], p.waiting)) {
      out.push_back(InSlot(kinds[slot], slot) + " lands blows, but is listed as striking nobody");
    }
  }
  if (Find(l.keeping, p.first, p.waiting) && Find(l.keeping, p.second, p.waiting) &&
      seen.count.blows[0] + seen.count.blows[1] > 0) {
    out.push_back("blows land, but both kinds keep their distance");
  }
  return out;
}

class PlayGrid : public testing::TestWithParam<Pairing> {};

TEST_P(PlayGrid, EachSideLandsItsBlowsAndKeepsInView) {
  const Pairing p = GetParam();
  const Seen seen = PlayPairing(p, kKindControllers);
  std::cout << "[ pairing  ] " << testing::PrintToString(p) << ": " << seen.count.blows[0]
            << " and " << seen.count.blows[1] << " blows dealt, " << seen.count.unclaimed
            << " unclaimed; outside the view at most " << seen.longestOutside[0] << " and "
            << seen.longestOutside[1] << " frames in a row";
  for (uint32_t slot = 0; slot < 2; ++slot) {
    if (seen.count.blows[slot] == 0) {
      const std::string why = Excuse(p, seen, slot);
      std::cout << "; slot " << slot << " excused: " << (why.empty() ? "no" : why);
    }
  }
  std::cout << "\n";
  for (const std::string& fault : Faults(p, seen)) {
    ADD_FAILURE() << testing::PrintToString(p) << ": " << fault;
  }
}

// The pairing of `first` against `second`, and its play from the waiting pose where either kind
// opens by its controller's parameter.
void AddPairing(std::vector<Pairing>& out, uint8_t first, uint8_t second) {
  out.push_back({first, second});
  if (OpensByParameter(first) || OpensByParameter(second)) out.push_back({first, second, true});
}

std::vector<Pairing> Whole() {
  std::vector<Pairing> out;
  for (const KindController& a : kKindControllers) {
    for (const KindController& b : kKindControllers) AddPairing(out, a.kind, b.kind);
  }
  return out;
}
// Each kind against the kinds 1, 11 and 23 places after it in the list, and so as the partner of
// the kinds as far before it: three others on each side, 141 pairings.
std::vector<Pairing> Sample() {
  std::vector<Pairing> out;
  const size_t n = std::size(kKindControllers);
  for (size_t i = 0; i < n; ++i) {
    for (size_t step : {1, 11, 23}) {
      AddPairing(out, kKindControllers[i].kind, kKindControllers[(i + step) % n].kind);
    }
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Sample, PlayGrid, testing::ValuesIn(Sample()), Name);
INSTANTIATE_TEST_SUITE_P(Whole, PlayGrid, testing::ValuesIn(Whole()), Name);

// A partner whose record names no controller stands: its side strikes nobody, however its
// opponent strikes it.
TEST(PlayGridChecks, APartnerWithoutItsControllerStrikesNobody) {
  for (const Pairing& p : {Pairing{5, 10}, Pairing{5, 30}, Pairing{5, 44}}) {
    std::vector<KindController> kept;
    for (const KindController& k : kKindControllers) {
      if (k.kind != p.second) kept.push_back(k);
    }
    const Seen seen = PlayPairing(p, kept);
    EXPECT_GT(seen.count.blows[0], 0) << testing::PrintToString(p);
    EXPECT_EQ(Faults(p, seen), std::vector<std::string>{InSlot(p.second, 1) + " strikes nobody"})
        << testing::PrintToString(p);
  }
}

// A blow is the fall of a fighter's gauge A, its dealer's by the contact the hit pass records (an
// attack object's, the fighter's it started from); a rested fighter's refill raises the gauge and
// is nobody's blow.
TEST(PlayGridChecks, ABlowIsItsDealersAndARefillIsNobodys) {
  // Kind 38 never walks, and its partner, without a controller, stands: nobody strikes.
  const Pairing p{38, 38};
  PlayGame game;
  StartTraining(game, p, {});
  Seen seen;
  ASSERT_TRUE(SeatOnArrival(game, p, seen));
  BlowCount& count = seen.count;
  const rex::Guest g = game.g();
  const rex::GuestAddr first = SlotFighter(g, 0), second = SlotFighter(g, 1);
  ActorRecord& hit = g.ref<GameObject>(second).actor;
  // The first fighter's blow: the second's gauge falls, the first its recorded contact.
  HandleRelease(g, OwnerHandle(second, ActorRecord::kContactPartner), first);
  hit.gaugeA = int16_t(hit.gaugeAMax / 2);
  count.Observe(g);
  EXPECT_EQ(count.blows[0], 1);
  EXPECT_EQ(count.blows[1], 0);
  for (int frame = 0; frame < 300 && hit.gaugeA != hit.gaugeAMax; ++frame) {
    game.Frame();
    count.Observe(g);
  }
  ASSERT_EQ(hit.gaugeA, hit.gaugeAMax) << "training refills a rested fighter";
  EXPECT_EQ(count.blows[0], 1);
  EXPECT_EQ(count.blows[1], 0);
  EXPECT_EQ(count.unclaimed, 0);
  // An attack object's blow is the blow of the fighter it started from (its root owner): the
  // first fighter's gauge falls, its contact an object started from the second.
  const uint32_t size = uint32_t(sizeof(GameObject));
  const rex::GuestAddr attack = game.heap().Alloc(size);
  ASSERT_NE(attack, 0u);
  for (uint32_t at = 0; at < size; at += 4) g.set_u32(attack + at, 0);
  HandleRelease(g, OwnerHandle(attack, ActorRecord::kRootOwner), second);
  HandleRelease(g, OwnerHandle(first, ActorRecord::kContactPartner), attack);
  ActorRecord& struck = g.ref<GameObject>(first).actor;
  struck.gaugeA = int16_t(struck.gaugeA - 1);
  count.Observe(g);
  EXPECT_EQ(count.blows[0], 1);
  EXPECT_EQ(count.blows[1], 1);
  EXPECT_EQ(count.unclaimed, 0);
  HandleRelease(g, OwnerHandle(first, ActorRecord::kContactPartner), 0);
  HandleRelease(g, OwnerHandle(attack, ActorRecord::kRootOwner), 0);
  game.heap().Free(attack);
}

// An outmatched side's line names its own pairing's reason.
TEST(PlayGridChecks, AnOutmatchedSidesLineSaysItsOwnReason) {
  const Seen none;
  EXPECT_EQ(Excuse({6, 19, true}, none, 0), "kind 19 outreaches kind 6");
  EXPECT_EQ(Excuse({19, 37, true}, none, 0),
            "gate 2 lets special 104 replace the press that strikes kind 37");
  EXPECT_EQ(Excuse({19, 37}, none, 0), "") << "listed from the waiting pose only";
}

// A listing that no longer holds fails: kinds listed as keeping their distance that land blows,
// a kind listed as striking nobody that strikes, a kind that leaves the view unlisted.
TEST(PlayGridChecks, AListingThatDoesNotHoldFails) {
  const Pairing kind5_and_10{5, 10};
  const Seen fought = PlayPairing(kind5_and_10, kKindControllers);
  EXPECT_TRUE(Faults(kind5_and_10, fought).empty());
  const Exception both[] = {{5, "planted"}, {10, "planted"}};
  EXPECT_EQ(Faults(kind5_and_10, fought, {.keeping = both}),
            std::vector<std::string>{"blows land, but both kinds keep their distance"});
  // A single blow whose dealer is neither fighter fails the pairing, whatever its listings excuse.
  Seen one_unclaimed = fought;
  one_unclaimed.count.unclaimed = 1;
  EXPECT_EQ(Faults(kind5_and_10, one_unclaimed),
            std::vector<std::string>{"1 blows land whose dealer is neither fighter"});
  const Exception ten[] = {{10, "planted"}};
  EXPECT_EQ(Faults(kind5_and_10, fought, {.striking = ten}),
            std::vector<std::string>{"kind 10 in slot 1 lands blows, but is listed as striking "
                                     "nobody"});

  const Pairing kind15_and_2{15, 2};
  const Seen walked_off = PlayPairing(kind15_and_2, kKindControllers);
  EXPECT_TRUE(walked_off.LeftTheView(0)) << "kind 15's walk-in leaves the view";
  EXPECT_TRUE(Faults(kind15_and_2, walked_off).empty());
  EXPECT_THAT(Faults(kind15_and_2, walked_off, {.leaving = {}}),
              testing::Contains("kind 15 in slot 0 leaves the view"));
  // From the waiting pose it engages, and is held to the view.
  const Pairing waiting{15, 2, true};
  const Seen engaged = PlayPairing(waiting, kKindControllers);
  EXPECT_FALSE(engaged.LeftTheView(0));
  EXPECT_GT(engaged.count.blows[0], 0);
}

}  // namespace
}  // namespace qf::test
