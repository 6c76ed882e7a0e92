// The persistent blocks of the game: the progress record, the options record and the profile table
// with its 524-byte profile records. They are plain big-endian byte images in guest memory and the
// save image copies them byte for byte, so these views are the save file's layout as well.
//
// Only big-endian field types here (no guest runtime), so that the save-image checker and its fuzz
// target can read a save file through the same views. The routines declared beside the views take
// the calling guest thread and are defined in the records module.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace rex {
struct Guest;
using GuestAddr = uint32_t;
}  // namespace rex

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

inline constexpr uint32_t kFighterKinds = 57;  // kinds 0..56
inline constexpr uint32_t kKindIds = 45;       // ids 0..44 of the kind bit set
inline constexpr uint32_t kPlayerSlots = 12;

// ---- Profile records -------------------------------------------------------------------------

// One fighter kind's entry of a profile record.
// The profile dialog edits value_a and value_b as the lower and upper level bounds (0 to 200),
// state as the rate index (0 to 5) and the two halfwords as the move masks.
struct KindEntry {
  uint8_t valueA;          // 45 after a preset
  uint8_t valueB;          // 55 after a preset
  uint8_t state;           // tested against 2; an index of the word table LookupWordByByte2 reads
  uint8_t flags;           // bit 0: the kind is enabled
  be<uint16_t> halfwordA;  // 0xFFFF: none
  be<uint16_t> halfwordB;  // 0xFFFF: none

  static constexpr uint8_t kEnabled = 1;
  static constexpr uint16_t kNone = 0xFFFF;
};
static_assert(sizeof(KindEntry) == 8);

struct ProfileRecord {
  uint8_t option0;
  uint8_t option1;
  uint8_t groupMode;  // 2..5 rebuild the group positions
  uint8_t option3;
  uint8_t rate;           // an index of the word table B: the damage factor (also "option 4")
  uint8_t levelSelector;  // an index of the byte table MapRecordByte5ThroughTable reads
  uint8_t option6;
  uint8_t slotBytes[kPlayerSlots];
  uint8_t groupPositions[kPlayerSlots];
  uint8_t flags;          // bit 0 in use, bit 1 collidable objects, bit 2 started
  be<uint16_t> flagWord;  // 0xFFFF; a started record clears 0x01D0
  be<uint16_t> name[17];  // UTF-16, not terminated
  KindEntry kinds[kFighterKinds];

  static constexpr uint8_t kInUse = 1;
  static constexpr uint8_t kCollidable = 2;
  // Bits of flag_word (GameState +1178 in the game state's copy) that the fighters read.
  static constexpr uint16_t kOptionGaugeARegen = 0x0008;
  static constexpr uint16_t kOptionDepthFlight = 0x0010;
  static constexpr uint16_t kOptionAction9 = 0x0020;      // action 9 from gauge B
  static constexpr uint16_t kOptionNoFlagTest = 0x0040;   // Fighter::TestFlag1860 answers 0
  static constexpr uint16_t kOptionAction25Alt = 0x0080;  // a kind's own action 25
  static constexpr uint16_t kOptionDownBoxes = 0x0100;    // boxes of a defeated fighter lying
  static constexpr uint16_t kOptionRepelBurst = 0x0200;
  static constexpr uint16_t kOptionReactionSpecial = 0x0400;
  static constexpr uint32_t kNameUnits = 17;

  QF_STATIC_ROUTINE(0x82496150, GuestAddr, GetKindEntry, GuestAddr record, uint32_t kind);
  QF_STATIC_ROUTINE(0x824961B0, GuestAddr, GetKindEntryById, GuestAddr record, uint32_t id);
};
static_assert(offsetof(ProfileRecord, slotBytes) == 7);
static_assert(offsetof(ProfileRecord, groupPositions) == 19);
static_assert(offsetof(ProfileRecord, flags) == 31);
static_assert(offsetof(ProfileRecord, flagWord) == 32);
static_assert(offsetof(ProfileRecord, name) == 34);
static_assert(offsetof(ProfileRecord, kinds) == 68);
static_assert(sizeof(ProfileRecord) == 524);

struct ProfileTable {
  static constexpr uint32_t kRecords = 90;
  ProfileRecord records[kRecords];

  // Removes record `index` by moving the records above it down, up to the first free one.
  QF_STATIC_ROUTINE(0x824983A8, void, RemoveAt, GuestAddr table, int32_t index);
};
static_assert(sizeof(ProfileTable) == 47160);

// ---- Options -----------------------------------------------------------------------------------

// A player's controller configuration. Its choices index the binding-word table (0..9).
struct ControllerConfig {
  uint8_t pad;
  uint8_t outputFlag;
  uint8_t choicesA[8];
  uint8_t choicesB[10];

  static constexpr uint8_t kChoices = 10;

  QF_STATIC_ROUTINE(0x82496338, void, SetOutputFlag, GuestAddr config, uint8_t flag);
};
static_assert(sizeof(ControllerConfig) == 20);

// Seven bytes per player slot: {45, slot, slot, 0, 0, 0, 0} by default. `PlayerSetup` keeps twelve
// of the same shape and calls them name entries.
// A player slot's last fighter selection, kept per game mode (the fighter selection screen's
// panels read it when built and write it when destroyed).
struct SlotEntry {
  uint8_t fighterId;      // 0..44, 45 random, 46 none
  uint8_t furtherChoice;  // 0..11, 12 random
  uint8_t colourChoice;   // 0..11, 12 random
  int8_t levelOffset;     // +3
  uint8_t statMode;       // 0..2
  uint8_t takePart;
  uint8_t variantToggle;  // +6
};
static_assert(offsetof(SlotEntry, levelOffset) == 3);
static_assert(offsetof(SlotEntry, variantToggle) == 6);
static_assert(sizeof(SlotEntry) == 7);

struct Settings {
  SlotEntry slots[kPlayerSlots];
  // +84..+124, read by the option pages.
  // The profile dialog's page (signed) and cursor of the session player list, the text-entry
  // scene and the online lobbies (+219/+220, named after the host state that reads them).
  int8_t playerListProfilePage;  // +84
  uint8_t playerListProfileCursor;
  // +86 and +87: the arena option (0..21, 22 random) and the second match option outside an
  // online session; a run's scene takes them over.
  uint8_t arenaOption;
  uint8_t matchOption;
  SlotEntry mode2Choices[2];     // +88: game mode 2's two slot choice records
  uint8_t playerListOptions[5];  // +102..+106: scene 7's options menu, rows 0 to 4
  uint8_t costOptionSlot0;       // +107: 2 waives gauge costs in game mode 2 for slot 0's fighter
  uint8_t costOptionOthers;      // +108: the same for every other slot
  // +109..+113: the pause menu's options of the slot-1 fighter (the partner of scene 10), which
  // its option-driven controller reads (the menu's control, option, ruled option and two switches).
  uint8_t stanceOption;         // +109: 0..3; 3 = the partner's kind's own controller drives it
  uint8_t reactionOptionA;      // +110: 0..1, edited and read while the rule flag is clear
  uint8_t reactionOptionB;      // +111: 0..5 (read signed), edited and read while it is set
  uint8_t extraOption;          // +112: 0 or 1
  uint8_t recoveryOption;       // +113: 0 or 1
  int8_t textEntryProfilePage;  // +114
  uint8_t textEntryProfileCursor;
  SlotEntry mode3Choice;  // +116: game mode 3's one slot choice record
  uint8_t optionSwitchA;  // +123: an on/off switch of the game options menu (row 0)
  uint8_t optionSwitchB;  // +124: the same (row 1)
  uint8_t scaleOption;    // 0 scales to 0, 1 to a quarter, else whole
  int8_t pictureOption;   // source of the graphics-state picture factor
  uint8_t displayMode;    // 0, 1 or 2
  int8_t soundLevels[3];  // sound categories 1, 2 and 3
  ControllerConfig controllers[4];
  uint8_t runDifficulty;  // +211: a run's difficulty (also a hosted match's)
  uint8_t runCollidable;  // +212: a run's collidable-objects option (also a hosted match's)
  // The online options the find and host states read.
  uint8_t slotsMode;         // +213: 2 keeps one slot private when hosting
  uint8_t slotsModeB;        // +214
  uint8_t matchFilterA;      // +215: search filter (3: no pair 6)
  uint8_t matchFilterB;      // +216
  uint8_t anyRegion;         // +217: 1 searches every region
  uint8_t lobbyGameStarted;  // +218: scene 17 left for a game (code 2); its next visit reads it
  int8_t profileSource;      // +219: a preset below 2, else a saved profile
  uint8_t profileIndex;      // +220
  uint8_t totalSlots;        // +221
  uint8_t secondSlots;       // +222
  uint8_t option223;
  uint8_t openJoin;        // +224: 0 lets others join a running match
  uint8_t noConfirmation;  // +225: 1 joins a pick without asking
  uint8_t options226[3];   // +226..+228

  QF_STATIC_ROUTINE(0x824965A8, uint32_t, GetDisplayMode, GuestAddr settings);
  QF_STATIC_ROUTINE(0x82496598, uint32_t, GetByte126, GuestAddr settings);
  QF_STATIC_ROUTINE(0x8249A7F8, void, SetByte126, GuestAddr settings, uint8_t value);
  QF_STATIC_ROUTINE(0x82498048, float, GetByte126Factor, GuestAddr settings);
  QF_STATIC_ROUTINE(0x824982B0, void, ResetSoundLevels, GuestAddr settings);
  QF_STATIC_ROUTINE(0x824981A8, void, ApplySoundLevels, GuestAddr settings);
  // SetSoundLevel1..3: the level byte of category C and its sound category.
  template <uint32_t C>
  static void SetSoundLevel(Guest g, GuestAddr settings, int32_t level);
};
static_assert(offsetof(Settings, playerListProfilePage) == 84);
static_assert(offsetof(Settings, textEntryProfilePage) == 114);
static_assert(offsetof(Settings, optionSwitchA) == 123);
static_assert(offsetof(Settings, arenaOption) == 86);
static_assert(offsetof(Settings, mode2Choices) == 88);
static_assert(offsetof(Settings, mode3Choice) == 116);
static_assert(offsetof(Settings, playerListOptions) == 102);
static_assert(offsetof(Settings, costOptionSlot0) == 107);
static_assert(offsetof(Settings, stanceOption) == 109);
static_assert(offsetof(Settings, recoveryOption) == 113);
static_assert(offsetof(Settings, optionSwitchA) == 123);
static_assert(offsetof(Settings, optionSwitchB) == 124);
static_assert(offsetof(Settings, scaleOption) == 125);
static_assert(offsetof(Settings, pictureOption) == 126);
static_assert(offsetof(Settings, displayMode) == 127);
static_assert(offsetof(Settings, soundLevels) == 128);
static_assert(offsetof(Settings, controllers) == 131);
static_assert(offsetof(Settings, runDifficulty) == 211);
static_assert(offsetof(Settings, slotsMode) == 213 && offsetof(Settings, profileSource) == 219);
static_assert(offsetof(Settings, noConfirmation) == 225);
static_assert(sizeof(Settings) == 229);

// ---- Progress ----------------------------------------------------------------------------------

// A fighter slot's carry-over record (`GameState` keeps 24, the progress tail three).
struct SlotRecord {
  be<uint32_t> experience;
  be<uint16_t> gaugeA;     // +4: the current value carried to the next stage
  be<uint16_t> gaugeAMax;  // +6: its maximum; also the marker: 0 = nothing carried yet
  be<uint16_t> gaugeB;     // +8
  be<uint16_t> gaugeBMax;  // +10: also gauge B's marker
  be<uint16_t> counter;    // +12: the fighter's carried counter (+214)
  uint8_t level;
  uint8_t stats[6];   // +15: base stats, bytes 14..19 of the kind's record
  uint8_t bonusA[6];  // +21: bonus stats added to the base stats
  uint8_t bonusB[6];  // +27
  uint8_t spare[3];
};
static_assert(offsetof(SlotRecord, counter) == 12);
static_assert(offsetof(SlotRecord, level) == 14);
static_assert(offsetof(SlotRecord, gaugeBMax) == 10);
static_assert(offsetof(SlotRecord, bonusA) == 21);
static_assert(offsetof(SlotRecord, bonusB) == 27);
static_assert(sizeof(SlotRecord) == 36);

// Ten {score, id} entries in descending score order; id -1 marks an empty entry.
struct TopTenTable {
  struct Entry {
    be<uint32_t> score;
    be<int32_t> id;  // the ranking panels' time (1/60 s): the record's play time
  };
  static constexpr uint32_t kEntries = 10;
  static constexpr int32_t kEmpty = -1;
  Entry entries[kEntries];

  QF_STATIC_ROUTINE(0x82496250, void, Clear, GuestAddr table);
  QF_STATIC_ROUTINE(0x824962B0, int32_t, Insert, GuestAddr table, uint32_t score, int32_t id);
};
static_assert(sizeof(TopTenTable) == 80);

struct ProgressEntry {
  be<uint16_t> a;
  be<uint16_t> b;
  be<uint32_t> c;
};
static_assert(sizeof(ProgressEntry) == 8);

// The run state kept for a resumed run; each field mirrors a `GameState` field. The session flow
// sends the whole block to the other console as the match setup.
struct ProgressTail {
  uint8_t difficulty;     // GameState +941 (the session flow's "match G")
  uint8_t collidable;     // bit 1 of GameState +1177 (the session flow's "match H")
  uint8_t runByte;        // GameState +942 (the session flow's match code)
  uint8_t stageType;      // next stage type of the resume point, from GameState +943; 0: none saved
  be<uint32_t> words[8];  // GameState +952..+983
  SlotRecord records[3];  // GameState +0, +36, +72
  uint8_t slotEntries[3];  // GameState +984..+986 (fighter kinds; bit 7 set: no entry)
  uint8_t slotBytesA[3];   // GameState +1016..+1018
  uint8_t slotBytesB[3];   // GameState +1048..+1050
  uint8_t pad;
  be<uint16_t> slotHalfwords[3];  // GameState +1080..+1084
};
static_assert(offsetof(ProgressTail, stageType) == 3);
static_assert(offsetof(ProgressTail, words) == 4);
static_assert(offsetof(ProgressTail, records) == 36);
static_assert(offsetof(ProgressTail, slotEntries) == 144);
static_assert(offsetof(ProgressTail, slotHalfwords) == 154);
static_assert(sizeof(ProgressTail) == 160);

struct ProgressData {
  be<uint32_t> kindBits[2];  // bit n for kind id n
  be<uint32_t> bitsA;        // bits 0..29 tested
  be<uint32_t> flags12;
  be<uint32_t> bitsB;       // bits 0..6 tested
  be<uint32_t> unlockBits;  // the extras lists' unlock bits (from GameState +1944)
  be<uint32_t> flags24;
  ProgressEntry entriesA[45];
  ProgressEntry entriesB[16];
  TopTenTable scores[45];
  ProgressTail tail;

  static constexpr uint32_t kScoreTables = 45;
};
static_assert(offsetof(ProgressData, entriesA) == 28);
static_assert(offsetof(ProgressData, entriesB) == 388);
static_assert(offsetof(ProgressData, scores) == 516);
static_assert(offsetof(ProgressData, tail) == 4116);
static_assert(sizeof(ProgressData) == 4276);

// Bit n of a bit set of big-endian words: bit n mod 32 of word n / 32, bit 0 the least significant.
inline bool TestBit(const be<uint32_t>* words, uint32_t n) {
  return (words[n / 32] >> (n % 32)) & 1;
}

}  // namespace qf
