// The global records at fixed guest addresses and their getters: each getter takes no argument and
// answers its record's address, no test, no allocation. The getters are one shape over the rows
// below (getter address, record address, size in bytes). Main thread only, as the records are.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;
using rex::GuestPtr;

// Code finds a row by its index, through GlobalRecord, so a row's place in the table matters. The
// two name strings are labels; only the record name of the SystemSwitches row is compared below.
struct GlobalRecordRow {
  std::string_view getter;
  std::string_view record;
  GuestAddr getterAddress;
  // First byte of the record in guest memory. Some records touch: PlayerSetup at 0x829CBBA8 runs
  // 1088 (0x440) bytes and ends at 0x829CBFE8, where GameState starts, so a write past one
  // record's end lands in its neighbour.
  GuestAddr address;
  // Bytes of the record itself, without the gap up to the next one: Settings ends at 0x829CAAED,
  // three bytes before ProgressData.
  uint32_t size;
};

// clang-format off
inline constexpr auto kGlobalRecordRows = std::to_array<GlobalRecordRow>({
    {.getter = "GetPlayerSetup", .record = "PlayerSetup", .getterAddress = 0x82495DA0, .address = 0x829CBBA8, .size = 1088},
    {.getter = "GetProgressData", .record = "ProgressData", .getterAddress = 0x82495DB0, .address = 0x829CAAF0, .size = 4276},
    {.getter = "GetSettings", .record = "Settings", .getterAddress = 0x82495DC0, .address = 0x829CAA08, .size = 229},
    {.getter = "GetProfileTable", .record = "ProfileTable", .getterAddress = 0x82495DD0, .address = 0x829BF1D0, .size = 47160},
    {.getter = "GetSaveImage", .record = "SaveImage", .getterAddress = 0x82495DE0, .address = 0x829B27F0, .size = 51676},
    {.getter = "GetGameState", .record = "GameState", .getterAddress = 0x82495DF0, .address = 0x829CBFE8, .size = 1972},
    {.getter = "GetScaleRecord", .record = "ScaleRecord", .getterAddress = 0x82495E00, .address = 0x829B27CC, .size = 32},
    {.getter = "GetPlayWork", .record = "PlayWork", .getterAddress = 0x82495E10, .address = 0x829B2498, .size = 820},
    {.getter = "GetPlayCounters", .record = "PlayCounters", .getterAddress = 0x82495E20, .address = 0x829B2478, .size = 16},
    {.getter = "GetResourcePack", .record = "ResourcePackHandle", .getterAddress = 0x82495E30, .address = 0x829CC79C, .size = 60},
    {.getter = "GetSceneWork", .record = "SceneWork", .getterAddress = 0x82495E40, .address = 0x829CC7D8, .size = 144},
    {.getter = "GetSystemSwitches", .record = "SystemSwitches", .getterAddress = 0x82495E50, .address = 0x82913D0C, .size = 25},
});
// clang-format on

// Rows in the order above.
enum class GlobalRecord : size_t {
  kPlayerSetup,
  kProgressData,
  kSettings,
  kProfileTable,
  kSaveImage,
  kGameState,
  kScaleRecord,
  kPlayWork,
  // Covers only the middle of three adjacent 16-byte countdown records; the two beside it have no
  // row and are reached through kCountdownRecords.
  kPlayCounters,
  kResourcePackHandle,
  kSceneWork,
  kSystemSwitches,
};

static_assert(kGlobalRecordRows.size() == 12);
// 90 * 524 is 47160, a size no other row has, so this ties the enumerator to its row.
static_assert(kGlobalRecordRows[size_t(GlobalRecord::kProfileTable)].size == 90 * 524);
// The last enumerator must name the last row, which shows that both lists have the same length.
static_assert(kGlobalRecordRows[size_t(GlobalRecord::kSystemSwitches)].record == "SystemSwitches");

// The enumerator is the index and is not range-tested, so r has to be one of the named values.
constexpr GuestAddr GlobalRecordAddress(GlobalRecord r) {
  return kGlobalRecordRows[size_t(r)].address;
}
// Usable in static_assert: play_work.h compares sizeof(PlayWork) with its row's 820, so a changed
// struct layout stops the build.
constexpr uint32_t GlobalRecordSize(GlobalRecord r) {
  return kGlobalRecordRows[size_t(r)].size;
}

// The record is chosen at compile time, so each instantiation is its own function with a constant
// answer; g is not read.
template <GlobalRecord R>
GuestAddr GetGlobalRecord(Guest g) {
  return GlobalRecordAddress(R);
}

// Function pointers, so GetPlayerSetup(g) is written like a plain call.
inline constexpr auto GetPlayerSetup = &GetGlobalRecord<GlobalRecord::kPlayerSetup>;
inline constexpr auto GetProgressData = &GetGlobalRecord<GlobalRecord::kProgressData>;
inline constexpr auto GetSettings = &GetGlobalRecord<GlobalRecord::kSettings>;
inline constexpr auto GetProfileTable = &GetGlobalRecord<GlobalRecord::kProfileTable>;
inline constexpr auto GetSaveImage = &GetGlobalRecord<GlobalRecord::kSaveImage>;
inline constexpr auto GetGameState = &GetGlobalRecord<GlobalRecord::kGameState>;
inline constexpr auto GetScaleRecord = &GetGlobalRecord<GlobalRecord::kScaleRecord>;
inline constexpr auto GetPlayWork = &GetGlobalRecord<GlobalRecord::kPlayWork>;
inline constexpr auto GetPlayCounters = &GetGlobalRecord<GlobalRecord::kPlayCounters>;
inline constexpr auto GetResourcePack = &GetGlobalRecord<GlobalRecord::kResourcePackHandle>;
inline constexpr auto GetSceneWork = &GetGlobalRecord<GlobalRecord::kSceneWork>;
inline constexpr auto GetSystemSwitches = &GetGlobalRecord<GlobalRecord::kSystemSwitches>;

}  // namespace qf
