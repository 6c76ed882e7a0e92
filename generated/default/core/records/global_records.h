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

struct GlobalRecordRow {
  std::string_view getter;
  std::string_view record;
  GuestAddr getter_address;
  GuestAddr address;
  uint32_t size;
};

inline constexpr auto kGlobalRecordRows = std::to_array<GlobalRecordRow>({
    {"GetPlayerSetup", "PlayerSetup", 0x82495DA0, 0x829CBBA8, 1088},
    {"GetProgressData", "ProgressData", 0x82495DB0, 0x829CAAF0, 4276},
    {"GetSettings", "Settings", 0x82495DC0, 0x829CAA08, 229},
    {"GetProfileTable", "ProfileTable", 0x82495DD0, 0x829BF1D0, 47160},
    {"GetSaveImage", "SaveImage", 0x82495DE0, 0x829B27F0, 51676},
    {"GetGameState", "GameState", 0x82495DF0, 0x829CBFE8, 1972},
    {"GetScaleRecord", "ScaleRecord", 0x82495E00, 0x829B27CC, 32},
    {"GetPlayWork", "PlayWork", 0x82495E10, 0x829B2498, 820},
    {"GetPlayCounters", "PlayCounters", 0x82495E20, 0x829B2478, 16},
    {"GetResourcePack", "ResourcePackHandle", 0x82495E30, 0x829CC79C, 60},
    {"GetSceneWork", "SceneWork", 0x82495E40, 0x829CC7D8, 144},
    {"GetSystemSwitches", "SystemSwitches", 0x82495E50, 0x82913D0C, 25},
});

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
  kPlayCounters,
  kResourcePackHandle,
  kSceneWork,
  kSystemSwitches,
};

static_assert(kGlobalRecordRows.size() == 12);
static_assert(kGlobalRecordRows[size_t(GlobalRecord::kProfileTable)].size == 90 * 524);
static_assert(kGlobalRecordRows[size_t(GlobalRecord::kSystemSwitches)].record == "SystemSwitches");

constexpr GuestAddr GlobalRecordAddress(GlobalRecord r) {
  return kGlobalRecordRows[size_t(r)].address;
}
constexpr uint32_t GlobalRecordSize(GlobalRecord r) {
  return kGlobalRecordRows[size_t(r)].size;
}

template <GlobalRecord R>
GuestAddr GetGlobalRecord(Guest g) {
  return GlobalRecordAddress(R);
}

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
