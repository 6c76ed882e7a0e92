// The central game-state record, read and written from nearly every part of the game, and the two
// small records the game-play scene resets with it: the scale record and the system switches. Their
// fields are a memory format shared with the game image: offsets, widths and byte order are fixed.
// Main thread only.
#pragma once

#include <cstdint>

#include "core/handles/handle.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

// Image data the game-state routines read.
inline constexpr GuestAddr kFighterKindRecordTable = 0x82913350;  // words: kind -> data record
inline constexpr GuestAddr kScaleRecordSceneFloat = 0x8201802C;

struct GameState {
  static constexpr uint32_t kSlotRecords = 24;
  static constexpr uint32_t kFighterSlots = 32;
  static constexpr uint8_t kNoEntry = 255;
  static constexpr uint32_t kDefeatCountingOff = UINT32_MAX;
  static constexpr uint32_t kPlayTimeLimit = 215999940;  // 3,599,999 seconds of 60 frames

  SlotRecord slot_records[kSlotRecords];
  uint8_t stat_records[12][6];
  be<uint32_t> stage_frames;
  uint8_t game_mode;
  int8_t difficulty;
  uint8_t run_byte;
  uint8_t stage_type;       // 1..65; 0 selects the fallback stage class
  uint8_t next_stage_type;  // set to the stage type + 1 by the stage scene's entry
  // The three game-flow bytes before the event number; the diagnostic overlay prints them as
  // flowByteA (945), flowByteB (946) and flowByteC (947), after the event number in reverse order.
  int8_t script_byte_945;
  uint8_t scene_byte;  // 7 at every scene start
  uint8_t script_byte_947;
  uint8_t stage_event;    // the running stage event, 0 = none
  uint8_t effects_muted;  // sound-effect triggers do nothing while set
  uint8_t random_select;  // generator of RandomBelow
  uint8_t start_shuffle;  // +951: 0 shuffles the arena start grid in game mode 1
  be<uint32_t> words[8];               // the word at 964 (words[3]) holds flag bits
  int8_t slot_entries[kFighterSlots];  // fighter kind of slot n; 255 (bit 7 set): no entry
  uint8_t slot_bytes_a[kFighterSlots];
  uint8_t slot_bytes_b[kFighterSlots];
  be<uint16_t> slot_halfwords[kFighterSlots];
  uint8_t byte_1144;
  uint8_t byte_1145;
  ProfileRecord profile;  // the profile in play
  uint8_t unused_1670[2];
  Handle slot_handles[kFighterSlots];
  be<uint32_t> defeat_count;   // kDefeatCountingOff: counting off
  be<uint32_t> play_time;      // frames
  be<uint32_t> flag_words[4];  // flag n: bit n & 31 of word n >> 5
  be<uint32_t> arena_clock;    // frames of the arena scenes' clock (the clock effect shows it)
  be<uint32_t> tallies[4];     // A, B, C, D: 0..99,999

  QF_STATIC_ROUTINE(0x8249AD90, void, ResetForScene, GuestAddr gs);
  QF_STATIC_ROUTINE(0x82496BB0, void, FillRecord36FromTable, GuestAddr gs, uint32_t slot,
                    uint32_t entry);
  QF_STATIC_ROUTINE(0x82496C50, uint32_t, MatchPairByte, GuestAddr gs, int32_t value);
  QF_STATIC_ROUTINE(0x82496C88, uint32_t, CountSetPlayerChoices);
  QF_STATIC_ROUTINE(0x82496CC0, uint32_t, AddDefeatCount, GuestAddr gs);
  QF_STATIC_ROUTINE(0x82496CF0, void, StepPlayTime, GuestAddr gs);
  // SetTallyA..SetTallyD: tally T stored, then stored again clamped to 0..99,999.
  template <uint32_t T>
  static void SetTally(Guest g, GuestAddr gs, int32_t value);
  QF_STATIC_ROUTINE(0x824970B8, void, SetDefaultSlot0Record, GuestAddr gs);
  QF_STATIC_ROUTINE(0x82497070, void, DestroySlotHandles, GuestAddr gs);
};
static_assert(offsetof(GameState, stat_records) == 864);
static_assert(offsetof(GameState, stage_frames) == 936);
static_assert(offsetof(GameState, game_mode) == 940);
static_assert(offsetof(GameState, stage_event) == 948);
static_assert(offsetof(GameState, words) == 952);
static_assert(offsetof(GameState, slot_entries) == 984);
static_assert(offsetof(GameState, slot_bytes_a) == 1016);
static_assert(offsetof(GameState, slot_bytes_b) == 1048);
static_assert(offsetof(GameState, slot_halfwords) == 1080);
static_assert(offsetof(GameState, byte_1144) == 1144);
static_assert(offsetof(GameState, profile) == 1146);
static_assert(offsetof(GameState, slot_handles) == 1672);
static_assert(offsetof(GameState, defeat_count) == 1928);
static_assert(offsetof(GameState, flag_words) == 1936);
static_assert(offsetof(GameState, arena_clock) == 1952);
static_assert(offsetof(GameState, tallies) == 1956);
static_assert(sizeof(GameState) == GlobalRecordSize(GlobalRecord::kGameState));

struct ScaleRecord {
  be<uint16_t> divisor_base;
  be<int16_t> view_x;              // +2
  be<int16_t> view_y;              // +4
  be<int16_t> view_z;              // +6
  be<int16_t> screen_base_y;       // +8: the screen row of depth 0
  be<uint16_t> stage_value_b;      // +10
  be<uint16_t> strip_start_depth;  // +12: the depth the ground strips start from
  be<uint16_t> layer1_depth;       // +14: background layer 2's depth (its depth record's)
  be<uint16_t> layer0_depth;       // +16: background layer 1's depth
  be<int16_t> low_bound;           // high half of a 16.16 word
  be<int16_t> high_bound;
  uint8_t pad[2];
  be<uint32_t> half_width;  // 16.16
  be<float> ratio;

  QF_STATIC_ROUTINE(0x82496D10, void, Reset, GuestAddr record);
};
static_assert(offsetof(ScaleRecord, low_bound) == 18);
static_assert(offsetof(ScaleRecord, half_width) == 24);
static_assert(offsetof(ScaleRecord, ratio) == 28);
static_assert(sizeof(ScaleRecord) == GlobalRecordSize(GlobalRecord::kScaleRecord));

// 25 bytes among the initialised data of the image; the view ends at +24 (the compiler would round
// a struct of it to 28, which no routine touches). The developer pages' names: word_0 is
// collisionSwitches (the box view's switches), word_8 debugSwitches, refill_gauge_a, refill_gauge_b
// and byte_14 switch bytes A to C, collision_enabled collisionOn, bytes_22[1] and [2] switch bytes
// D and E. GameState's run_byte is their continueCount (the credits byte).
struct SystemSwitches {
  be<uint32_t> word_0;
  be<uint32_t> display_switches;  // 992 at start; bits 0x20, 0x40, 0x80 show background layers 1..3
  be<uint32_t> word_8;
  uint8_t refill_gauge_a;  // while set, a fighter's gauge A is refilled each step outside events
  uint8_t refill_gauge_b;  // the same for gauge B (while gauge A is above 0)
  uint8_t byte_14;
  uint8_t stage_override;  // set: the next stage set-up takes the stage of the record in word_16
  be<uint32_t> word_16;
  uint8_t byte_20;
  uint8_t collision_enabled;  // the collision passes run while it is set
  uint8_t bytes_22[3];
};
static_assert(offsetof(SystemSwitches, stage_override) == 15);
static_assert(offsetof(SystemSwitches, word_16) == 16);
static_assert(offsetof(SystemSwitches, collision_enabled) == 21);
static_assert(offsetof(SystemSwitches, bytes_22) + 3 ==
              GlobalRecordSize(GlobalRecord::kSystemSwitches));

QF_ROUTINE(0x8249AB28, void, InitGameState, GuestAddr gs);
QF_ROUTINE(0x8249A180, GuestAddr, InitGameStateSlotHandles, GuestAddr gs);
// Live slots among first..last (both included, signed); 0 when last < first.
QF_ROUTINE(0x8249AE18, uint32_t, CountLiveSlots, GuestAddr gs, int32_t first, int32_t last);
// 0 while a stage event runs, else bit 1 of the profile's flags; `profile` is the game state's own.
QF_ROUTINE(0x82497118, uint32_t, IsObjectCollidable, GuestAddr profile);

inline GameState& GameStateView(Guest g) {
  return g.ref<GameState>(GlobalRecordAddress(GlobalRecord::kGameState));
}
// The game state's own profile record.
inline constexpr GuestAddr GameStateProfile() {
  return GlobalRecordAddress(GlobalRecord::kGameState) + offsetof(GameState, profile);
}
// The handle of fighter slot `slot` in the game state's slot table.
inline constexpr GuestAddr GameStateSlotHandle(uint32_t slot) {
  return GlobalRecordAddress(GlobalRecord::kGameState) + offsetof(GameState, slot_handles) +
         sizeof(Handle) * slot;
}
// The fighter that the game state's handle of fighter slot `slot` gives; 0 for none.
inline GuestAddr SlotFighter(Guest g, uint32_t slot) {
  return HandleGet(g, GameStateSlotHandle(slot));
}
// The profile rule flag as the fighters ask it: IsObjectCollidable on the game state's profile.
inline bool GameRuleFlagActive(Guest g) {
  return IsObjectCollidable(g, GameStateProfile()) != 0;
}
// The rule flag as the routines that test the profile's flags byte themselves read it: bit 1 of
// GameState +1177, whether or not a stage event runs.
inline bool GameRuleFlagBit(Guest g) {
  return (GameStateView(g).profile.flags & ProfileRecord::kCollidable) != 0;
}

}  // namespace qf
