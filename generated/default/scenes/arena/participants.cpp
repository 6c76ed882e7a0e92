// The arena participants: one fighter per used player slot of the game state, on the start grid
// around the view's centre, with its pad, attached display, team colour and experience.
#include <array>
#include <cstdint>
#include <utility>

#include "core/handles/handle.h"
#include "core/input/input_listener.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "scenes/arena/arena_scenes.h"
#include "world/actions/command_dispatch.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

using rex::ppc::AddW;

namespace {

// Turns the game state's slot entries into fighters on the arena's start grid. One pass over the
// slots fills a shared spawn record, creates the fighter, sets its gauges and stats, starts its
// first action, and then binds a pad, display, colour and experience. The game mode decides
// whether start points are shuffled, which stats setup runs and who gets a pad; an online session
// replaces the pad rules with the member count. A slot whose spawn fails is skipped.
constexpr int32_t kShuffleSwaps = 100;
constexpr uint32_t kOfflinePadSlots = 4;
constexpr uint8_t kParticipantFlags = 255;  // every box list on
constexpr uint8_t kParticipantMark = 192;
constexpr uint32_t kOpeningAction = 1;
constexpr uint32_t kTeamColours = 9;  // SceneWork's colour entries

}  // namespace

void SpawnParticipantFighter(Guest g, GuestAddr /*scene*/) {
  // One record in guest stack memory serves all the slots. It is cleared once, and the loop
  // rewrites the same fields before each spawn.
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  const GuestAddr rec = frame.addr();
  ClearSpawnRecord(g, rec);
  std::array<uint32_t, kParticipantSlots> order{};
  for (uint32_t i = 0; i < kParticipantSlots; ++i) order[i] = i;

  const GameState& start = GameStateView(g);
  const uint8_t mode = start.gameMode;
  // A startShuffle of zero is what turns the shuffle on, and only in mode 1. Otherwise order stays
  // 0, 1, 2 and so on.
  if (mode == 1 && start.startShuffle == 0) {
    int32_t used = 0;
    for (uint32_t k = 0; k < kParticipantSlots; ++k) used += start.slotEntries[k] >= 0 ? 1 : 0;
    for (int32_t n = 0; n < kShuffleSwaps; ++n) {
      const int32_t a = RandomBelow(g, used);
      const int32_t b = RandomBelow(g, used);
      // With no used slot, used is 0 and this test rejects every draw. Otherwise swaps stay within
      // the first used entries, so three fighters trade points 0 to 2 and never move to a later
      // one.
      if (a < 0 || b < 0 || a >= used || b >= used) continue;
      std::swap(order[size_t(a)], order[size_t(b)]);
    }
  }

  const PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  const int32_t centre = ArenaViewCentre(view.scrollLeft, view.scrollRight);
  const bool online = SessionServiceIsState6(g) != 0;
  const GuestAddr setup = GetPlayerSetup(g);

  size_t next = 0;
  for (uint32_t k = 0; k < kParticipantSlots; ++k) {
    const GameState& gs = GameStateView(g);
    const int8_t kind = gs.slotEntries[k];
    if (kind < 0) continue;
    // Advances for used slots only, so slots 0, 2 and 5 take the first three entries of order. It
    // also advances before the spawn, so a failed one leaves its start point empty.
    const uint32_t o = order[next++];
    const int8_t controller = int8_t(gs.slotBytesA[k]);
    const uint8_t team = gs.slotBytesB[k];
    {
      SpawnRecord& r = g.ref<SpawnRecord>(rec);
      r.flags = SpawnRecord::kFlagKeepTeam;
      // Widened through a signed type, so a controller byte of 255 is stored as 0xFFFF rather than
      // 0x00FF.
      r.controller = uint16_t(int16_t(controller));
      r.level = gs.slotRecords[k].level;  // the slot's spawn option byte
      r.spawnValue = int16_t(uint16_t(gs.slotHalfwords[k]));
      r.team = team;
    }
    const ArenaStartPoint& p = kArenaStartGrid[o];
    const GuestAddr f = SpawnFighter(g, rec, uint32_t(uint8_t(kind)), k, AddW(centre, p.dx), p.z);
    if (!f) continue;  // nothing of this slot is written through an absent fighter
    {
      GameObject& o8 = g.ref<GameObject>(f);
      o8.small.boxLists = kParticipantFlags;
      o8.actor.gaugeAMax = -1;
      // Adding 255 and cutting to a byte is k - 1 with wrap: slot 3 gets 2, and slot 0 gets 255.
      o8.actor.neighbourSlot = uint8_t(k + 255);
      o8.actor.gaugeBMax = -1;
    }
    if (mode == 1) {
      Fighter::SetupStatsFromStatRecord(g, f);
    } else {
      Fighter::SetupStatsEven(g, f);
    }
    {
      ActorRecord& a = g.ref<GameObject>(f).actor;
      a.secondRange = 1;  // the fall (view-tracking) byte
      a.arenaMark = kParticipantMark;
    }
    BeginAction(g, f);
    rex::CallVirtual(g, f, Fighter::kSlotStartAction, kOpeningAction);
    g.ref<GameObject>(f).actor.command = 1;

    bool bind = false;
    int32_t pad_slot = int32_t(k);  // whose PlayerSetup pad; online the slot is the pad
    if (online) {
      // Online, the first slots up to the member count are bound, whatever the game mode or the
      // controller byte.
      bind = k < GetSessionMemberCount(g);
    } else if (k < kOfflinePadSlots) {
      if (mode == 2) {
        // In mode 2 only slot 0 gets a pad, which leaves the fighter in slot 1 to its controller.
        bind = k == 0;
        pad_slot = 0;
      } else {
        // In mode 1 a connected pad is not enough; the slot's controller byte must also be 0.
        // Offline slots from 4 upwards skip these tests and stay unbound.
        bind = PlayerSetup::HasPad(g, setup, int32_t(k)) != 0 && (mode != 1 || controller == 0);
      }
    }
    if (bind) {
      const GuestAddr listener = f + uint32_t(offsetof(Fighter, input));
      InputListener::FetchPadState(g, listener);
      const int32_t pad = online ? int32_t(k) : PlayerSetup::GetPad(g, setup, pad_slot);
      g.ref<InputListener>(listener).memberIndex = int8_t(pad);
    }

    // Facing follows the start point and not the slot, so it still fits after a shuffle: odd
    // points give 1, even points 0.
    g.ref<GameObject>(f).body.facing = uint8_t(o & 1);
    if (mode == 2 || mode == 3) {
      CreateAttachedDisplayKind0(g, f);
    } else {
      CreateAttachedDisplayKind1(g, f);
    }
    // The team indexes the colour table directly, so this bound keeps the read inside its nine
    // entries. A team beyond it keeps the glow colour it had and is logged.
    if (team < kTeamColours) {
      const SceneWork& colours = g.ref<SceneWork>(GlobalRecordAddress(GlobalRecord::kSceneWork));
      auto& c = g.ref<Fighter>(f).sprite.glowColour;
      for (uint32_t i = 0; i < 4; ++i) c[i] = float(colours.vectors[team][i]);
    } else {
      REX_LOG_ONCE(rex::SceneLog(), warn, "participant team {} has no colour entry (0 to {})", team,
                   kTeamColours - 1);
    }
    ActorRecord& a = g.ref<GameObject>(f).actor;
    const int32_t level = a.level;
    // Experience is 16 times the square of level - 1: level 1 gives 0 and level 5 gives 256. Level
    // 0 needs its own case, as the formula would give it 16.
    a.experience = level == 0 ? 0 : 16 * (level - 1) * (level - 1);
  }
}

}  // namespace qf
