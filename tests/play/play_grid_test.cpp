// Every fighter kind against every kind in training: scene 10 in game mode 2, as the game plays
// training, with the first kind in slot 0 under its own computer player and the second as the
// partner in slot 1, handed to the computer by the saved control option (3), so that scene 10 gives
// it the controller its kind's record names. Each pairing must land a blow, and keep its fighters
// inside the view, unless a kind's listing below says why not. The CI runs a sample in which every
// kind meets several others on both sides; the whole grid (2,209 pairings) runs under the ctest
// configuration and label "grid" (docs/play-runs.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// A kind that leaves the view, with why: its fighter is not held to the view.
struct Exception {
  uint8_t kind;
  const char* why;
};
constexpr Exception kLeavesTheView[] = {
    {15,
     "its computer player (controller kind 8) starts in its walk-in, which carries it on "
     "along its facing and out of the view"},
    {19,
     "its computer player (controller kind 20, of controller 8's family) starts it walking "
     "across the view and off it"},
    {20,
     "its computer player (controller kind 9, of controller 8's family) starts it walking "
     "across the view and off it"},
    {21,
     "its computer player (controller kind 19, of controller 8's family) starts it walking "
     "across the view and off it"},
};
// A kind whose computer player never closes the distance to its opponent, with why: two of them
// land no blow on one another.
constexpr Exception kKeepsItsDistance[] = {
    {5, "controller kind 40 presses its attacks only within their reach and never walks there"},
    {6, "controller kind 5's melee think spaces itself from its opponent"},
    {38, "controller kind 11 grows in place"},
    {48, "controller kind 38's choices keep their distance"},
    {49, "controller kind 39's choices keep their distance"},
};
// A kind that strikes nobody and that most kinds cannot reach, with why: its pairings need no
// blow.
constexpr Exception kStrikesNobody[] = {
    {22,
     "it keeps its flight (controller kind 21), and its one attack catches a downed fighter "
     "only"},
    {37,
     "it keeps its flight (controller kind 10), and no routine of its flight reads its "
     "close-range request"},
};
// A fighter outside the view for this many frames in a row has left it (the view follows a
// fighter knocked or dashing past its edge within a few frames).
constexpr int kLeftTheViewFrames = 60;

const Exception* Find(std::span<const Exception> list, uint8_t kind) {
  for (const Exception& e : list) {
    if (e.kind == kind) return &e;
  }
  return nullptr;
}

struct Pairing {
  uint8_t first;   // slot 0, under its own computer player
  uint8_t second;  // slot 1, the partner under the controller its record names
};
void PrintTo(const Pairing& p, std::ostream* os) {
  *os << int(p.first) << " against " << int(p.second);
}
std::string Name(const testing::TestParamInfo<Pairing>& info) {
  return "Kind" + std::to_string(info.param.first) + "Against" + std::to_string(info.param.second);
}

// What a pairing showed: the blows (falls of gauge A; training's watches only refill) and, by
// slot, the longest run of frames its fighter stood outside the view and whether it went from
// play while outside it.
struct Seen {
  int frames = 0;
  int blows = 0;
  int longestOutside[2] = {0, 0};
  bool goneOutside[2] = {false, false};
  bool LeftTheView(uint32_t slot) const {
    return longestOutside[slot] >= kLeftTheViewFrames || goneOutside[slot];
  }
};

Seen PlayPairing(const Pairing& p, std::span<const KindController> controllers) {
  PlayGame game;
  game.Start();
  const rex::Guest g = game.g();
  // The records name the controllers of `controllers` alone (the planted faults leave some out).
  for (const KindController& k : kKindControllers) {
    if (const rex::GuestAddr record = g.u32(kFighterKindRecordTable + 4 * k.kind)) {
      const bool kept = std::any_of(controllers.begin(), controllers.end(),
                                    [&](const KindController& c) { return c.kind == k.kind; });
      if (!kept) g.ref<FighterKindRecord>(record).controllerWord = 0;
    }
  }
  const Participant seated[] = {{p.first, KindControllerOf(p.first)},
                                {p.second, KindControllerOf(p.second)}};
  game.Seat(seated);
  GameStateView(g).gameMode = kTrainingMode;
  g.ref<Settings>(GetSettings(g)).stanceOption = kPartnerToTheComputer;
  game.SwitchTo(kTrainingScene);
  Seen seen;
  int16_t gauge[2] = {0, 0};
  bool was[2] = {false, false};
  int outside[2] = {0, 0};
  for (; seen.frames < kPairingFrames; ++seen.frames) {
    game.Frame();
    if (game.SceneId() != kTrainingScene) break;
    for (uint32_t slot = 0; slot < 2; ++slot) {
      const rex::GuestAddr f = SlotFighter(g, slot);
      if (!f) {
        seen.goneOutside[slot] |= was[slot] && outside[slot] > 0;
        was[slot] = false;
        continue;
      }
      const int16_t now = g.ref<GameObject>(f).actor.gaugeA;
      seen.blows += was[slot] && now < gauge[slot];
      gauge[slot] = now;
      was[slot] = true;
      outside[slot] = IsOwnOutsideView(g, f, true) != 0 ? outside[slot] + 1 : 0;
      seen.longestOutside[slot] = std::max(seen.longestOutside[slot], outside[slot]);
    }
  }
  return seen;
}

// What is wrong with what a pairing showed, by the listings.
struct Listings {
  std::span<const Exception> leaving = kLeavesTheView;
  std::span<const Exception> keeping = kKeepsItsDistance;
  std::span<const Exception> striking = kStrikesNobody;
};
std::vector<std::string> Faults(const Pairing& p, const Seen& seen, const Listings& l = {}) {
  std::vector<std::string> out;
  if (seen.frames < kPairingFrames) {
    out.push_back("training ended after " + std::to_string(seen.frames) + " frames");
  }
  const uint8_t kinds[2] = {p.first, p.second};
  bool gone = false, striker = true;
  for (uint32_t slot = 0; slot < 2; ++slot) {
    if (seen.LeftTheView(slot)) {
      if (Find(l.leaving, kinds[slot])) {
        gone = true;  // a listed kind that has left meets nobody
      } else {
        out.push_back("kind " + std::to_string(kinds[slot]) + " in slot " + std::to_string(slot) +
                      " leaves the view");
      }
    }
    striker &= !Find(l.striking, kinds[slot]);
  }
  const bool apart = Find(l.keeping, p.first) && Find(l.keeping, p.second);
  if (seen.blows == 0 && !apart && !gone && striker) out.push_back("nobody strikes");
  if (seen.blows > 0 && apart) out.push_back("blows land, but both kinds keep their distance");
  return out;
}

class PlayGrid : public testing::TestWithParam<Pairing> {};

TEST_P(PlayGrid, LandsABlowAndKeepsItsFightersInView) {
  const Pairing p = GetParam();
  const Seen seen = PlayPairing(p, kKindControllers);
  std::cout << "[ pairing  ] " << int(p.first) << " against " << int(p.second) << ": " << seen.blows
            << " blows; outside the view at most " << seen.longestOutside[0] << " and "
            << seen.longestOutside[1] << " frames in a row\n";
  for (const std::string& fault : Faults(p, seen)) {
    ADD_FAILURE() << int(p.first) << " against " << int(p.second) << ": " << fault;
  }
}

std::vector<Pairing> Whole() {
  std::vector<Pairing> out;
  for (const KindController& a : kKindControllers) {
    for (const KindController& b : kKindControllers) out.push_back({a.kind, b.kind});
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
      out.push_back({kKindControllers[i].kind, kKindControllers[(i + step) % n].kind});
    }
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Sample, PlayGrid, testing::ValuesIn(Sample()), Name);
INSTANTIATE_TEST_SUITE_P(Whole, PlayGrid, testing::ValuesIn(Whole()), Name);

// The planted faults: a partner whose record names no controller stands, and against a kind that
// keeps its distance nobody strikes; a kind that leaves the view, unlisted, fails; a pairing of
// two kinds listed as keeping their distance that lands blows fails the listing.
TEST(PlayGridChecks, APlantedFaultFailsItsPairing) {
  const Pairing kind5_and_10{5, 10};
  std::vector<KindController> without_10;
  for (const KindController& k : kKindControllers) {
    if (k.kind != 10) without_10.push_back(k);
  }
  EXPECT_EQ(Faults(kind5_and_10, PlayPairing(kind5_and_10, without_10)),
            std::vector<std::string>{"nobody strikes"});
  const Seen fought = PlayPairing(kind5_and_10, kKindControllers);
  EXPECT_TRUE(Faults(kind5_and_10, fought).empty());
  const Exception both[] = {{5, "planted"}, {10, "planted"}};
  EXPECT_EQ(Faults(kind5_and_10, fought, {.keeping = both}),
            std::vector<std::string>{"blows land, but both kinds keep their distance"});

  const Pairing kind15_and_2{15, 2};
  const Seen walked_off = PlayPairing(kind15_and_2, kKindControllers);
  EXPECT_TRUE(walked_off.LeftTheView(0)) << "kind 15's walk-in leaves the view";
  EXPECT_TRUE(Faults(kind15_and_2, walked_off).empty());
  EXPECT_EQ(Faults(kind15_and_2, walked_off, {.leaving = {}}),
            std::vector<std::string>{"kind 15 in slot 0 leaves the view"});
}

}  // namespace
}  // namespace qf::test
