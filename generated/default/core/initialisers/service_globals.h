// Initialisers of the frame, draw-list, input, sound, session, scene and record globals and the
// exit routines that release what they own. Rows alike (colours, packed colours, point runs,
// timers, matrices, latches, derived floats) are descriptions run by one shape; the rest are
// routines of their own. Every address below is one routine.
#pragma once

#include <array>

#include "core/drawing/graphics_area.h"
#include "core/initialisers/table_initialiser.h"
#include "core/input/input_globals.h"
#include "core/main_loop/frame_globals.h"
#include "core/main_loop/frame_profiler.h"
#include "core/scenes/scene.h"
#include "core/system/platform_request.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/routine.h"

namespace qf {

// The colour table the hit and attack objects and the front-end scenes read by index: twelve
// Vec4 (r, g, b, a).
inline constexpr GuestAddr kColourTable = 0x829CC868;
inline constexpr uint32_t kColourTableCount = 12;

// --- Routines of their own ------------------------------------------------------------------
// The text colour's Vec4 has an empty constructor: the frame-globals start-up gives it its value.
QF_ROUTINE(0x828ECCC8, void, InitTextColour);
// The graphics state record: its two Vec4 members' empty constructors, the default Vec2 at +76,
// then every field through the block's reset.
QF_ROUTINE(0x828ECDD8, void, InitGraphicsState);
// The font bundle's words +0 to +24 cleared (+28 is the image's); registers its release.
QF_ROUTINE(0x828ED420, void, InitFontBundle);
QF_ROUTINE(0x829048F8, void, ReleaseFontBundle);
// The twelve pad records, all five words of each 0.
QF_ROUTINE(0x828ED458, void, InitPadRecords);
// The sound bank map, empty with its head node; registers its release.
QF_ROUTINE(0x828ED540, void, InitSoundBankMap);
// Every element and then the head node freed; the map keeps the freed head's address.
QF_ROUTINE(0x82904B18, void, ReleaseSoundBankMap);
// The two music fade slots: the default callback table, the three words 0.
QF_ROUTINE(0x828ED5A0, void, InitMusicFadeRecords);
QF_ROUTINE(0x828ED5E8, void, InitSpriteJitterGenerator);
// The award list's sentinel (16 bytes), linked to itself; registers its release. The count word is
// left to the image.
QF_ROUTINE(0x828ED608, void, InitAwardPendingList);
// Every node and then the sentinel freed; the head keeps the freed sentinel's address.
QF_ROUTINE(0x82904B60, void, ReleaseAwardPendingList);
// The twelve session player names empty; registers their release (the last first).
QF_ROUTINE(0x828ED748, void, InitSessionPlayerNames);
QF_ROUTINE(0x82904BF8, void, ReleaseSessionPlayerNames);
// The thirty-six session request slots free; registers the exit routine, which has nothing to do.
QF_ROUTINE(0x828ED7C0, void, InitSessionRequestSlots);
QF_ROUTINE(0x82904BF0, void, ReleaseSessionRequestSlots);
QF_ROUTINE(0x82904908, void, DestroySoundFolder);
// The resource-pack record cleared (its vector emptied, not freed); registers its release.
QF_ROUTINE(0x82900860, void, InitResourcePackRecord);
QF_ROUTINE(0x82904D20, void, ReleaseResourcePackRecord);
// SceneWork's nine Vec4: their empty constructors, then the scene work's start values.
QF_ROUTINE(0x82900910, void, InitSceneWorkRecord);

namespace init::service_globals {

// --- Derived floats ------------------------------------------------------------------------
inline constexpr std::array<DerivedFloat, 2> kDerivedFloats{{
    {.initialiser = 0x828ECC20,
     .target = 0x8297B180,
     .form = Derived::kDiv,
     .operands = {0x82000958, 0x82000958}},
    {.initialiser = 0x828ECC38,
     .target = 0x8297B184,
     .form = Derived::kDiv,
     .operands = {0x82000954, 0x82000958}},
}};

// --- Rows alike -----------------------------------------------------------------------------
inline constexpr TableInitialiser<ProfilerSections> kFrameProfilers{
    0x828ECC58, {{kProfilerSections, sizeof(ProfilerSection), 3}}};
inline constexpr TableInitialiser<ProfilerSections> kMembershipTimerInit{
    0x828ED4A0, {{kMembershipTimer, kTimerRecordSize, 1}}};
inline constexpr TableInitialiser<ProfilerSections> kMemberTimersInit{
    0x828ED4B0, {{kMemberTimers, kTimerRecordSize, 12}}};
static_assert(kTimerRecordSize == sizeof(ProfilerSection));

inline constexpr TableInitialiser<DefaultVec2s> kTextOriginInit{0x828ECCA8, {{kTextOrigin, 8, 1}}};
inline constexpr TableInitialiser<DefaultVec2s> kTextScaleInit{0x828ECCB8, {{kTextScale, 8, 1}}};

inline constexpr TableInitialiser<IdentityMatrix> kIdentityMatrixInit{0x828ECD68,
                                                                      {gfx::kIdentityMatrix}};
inline constexpr TableInitialiser<IdentityMatrix> kProjectionMatrixInit{0x828ECD78,
                                                                        {gfx::kProjectionMatrix}};
inline constexpr TableInitialiser<IdentityMatrix> kViewMatrixInit{0x828ECD88, {gfx::kViewMatrix}};

// The float palette (white, black, red, green, blue, yellow, magenta, cyan; red and magenta have
// initialisers of their own): addr::kCoordHigh (1.0) where the packed palette has 255,
// addr::kCoordLow (0.0) where it has 0.
inline constexpr TableInitialiser<Vec4Table<1>> kPaletteWhite{
    0x828ECF18,
    {{{{0x8297C058, {addr::kCoordHigh, addr::kCoordHigh, addr::kCoordHigh, addr::kCoordHigh}}}}}};
inline constexpr TableInitialiser<Vec4Table<1>> kPaletteBlack{
    0x828ECF38,
    {{{{0x8297C068, {addr::kCoordLow, addr::kCoordLow, addr::kCoordLow, addr::kCoordHigh}}}}}};
inline constexpr TableInitialiser<Vec4Table<1>> kPaletteGreen{
    0x828ECF88,
    {{{{0x8297C088, {addr::kCoordLow, addr::kCoordHigh, addr::kCoordLow, addr::kCoordHigh}}}}}};
inline constexpr TableInitialiser<Vec4Table<1>> kPaletteBlue{
    0x828ECFB0,
    {{{{0x8297C098, {addr::kCoordLow, addr::kCoordLow, addr::kCoordHigh, addr::kCoordHigh}}}}}};
inline constexpr TableInitialiser<Vec4Table<1>> kPaletteYellow{
    0x828ECFD8,
    {{{{0x8297C0A8, {addr::kCoordHigh, addr::kCoordHigh, addr::kCoordLow, addr::kCoordHigh}}}}}};
inline constexpr TableInitialiser<Vec4Table<1>> kPaletteCyan{
    0x828ED028,
    {{{{0x8297C0C8, {addr::kCoordLow, addr::kCoordHigh, addr::kCoordHigh, addr::kCoordHigh}}}}}};

inline constexpr std::array<TableInitialiser<PackedColourBytes>, 7> kPackedPalette{{
    {0x828ED050, {0x8297C0D8, 255, 255, 255, 255}},
    {0x828ED070, {0x8297C0DC, 0, 0, 0, 255}},
    {0x828ED090, {0x8297C0E0, 255, 0, 0, 255}},
    {0x828ED0D0, {0x8297C0E8, 0, 0, 255, 255}},
    {0x828ED0F0, {0x8297C0EC, 255, 255, 0, 255}},
    {0x828ED110, {0x8297C0F0, 255, 0, 255, 255}},
    {0x828ED130, {0x8297C0F4, 0, 255, 255, 255}},
}};

// Point grid levels 0, 1, 3, 4 and 5 (2 and 6 are the filter kernels' own initialisers): n x n
// entries of 16 bytes, back to back from 0x8297C0F8 to 0x8297EB68.
inline constexpr std::array<TableInitialiser<DefaultVec2s>, 5> kPointGrids{{
    {0x828ED150, {{0x8297C0F8, 16, 9}}},
    {0x828ED1A0, {{0x8297C188, 16, 25}}},
    {0x828ED240, {{0x8297C628, 16, 81}}},
    {0x828ED290, {{0x8297CB38, 16, 121}}},
    {0x828ED2E0, {{0x8297D2C8, 16, 169}}},
}};
constexpr bool GridsBackToBack() {
  constexpr std::array<GuestAddr, 7> first = {0x8297C0F8, 0x8297C188, 0x8297C318, 0x8297C628,
                                              0x8297CB38, 0x8297D2C8, 0x8297DD58};
  for (uint32_t level = 0; level < 7; ++level) {
    uint32_t side = 3 + 2 * level;
    GuestAddr end = level < 6 ? first[level + 1] : gfx::kCameraUp;
    if (first[level] + 16 * side * side != end) return false;
  }
  for (const auto& grid : kPointGrids) {
    bool found = false;
    for (uint32_t level = 0; level < 7; ++level) {
      uint32_t side = 3 + 2 * level;
      found |= grid.data.run.first == first[level] && grid.data.run.count == side * side;
    }
    if (!found) return false;
  }
  return true;
}
static_assert(GridsBackToBack());

inline constexpr std::array<TableInitialiser<LatchStart>, 3> kLatches{{
    {0x828ED490, {kSessionMembershipLatch, 0}},
    {0x828ED858, {kPlatformLatch, 0}},
    {0x82900738, {kSceneSwitchLatch, 0}},
}};

// The colour table; every alpha is the unit float.
inline constexpr TableInitialiser<Vec4Table<12>> kColourTableInit{
    0x82900950,
    {{{
        {0x829CC868, {0x820183A0, addr::kCoordLow, addr::kCoordLow, addr::kCoordHigh}},
        {0x829CC878, {0x82018398, addr::kCoordLow, 0x8201839C, addr::kCoordHigh}},
        {0x829CC888, {0x820183A0, 0x82018394, addr::kCoordLow, addr::kCoordHigh}},
        {0x829CC898, {addr::kCoordLow, 0x8201838C, 0x82018390, addr::kCoordHigh}},
        {0x829CC8A8, {0x820183A0, addr::kCoordLow, 0x8201839C, addr::kCoordHigh}},
        {0x829CC8B8, {0x82018384, 0x820183A0, 0x82018388, addr::kCoordHigh}},
        {0x829CC8C8, {0x820183A0, 0x82018380, addr::kCoordLow, addr::kCoordHigh}},
        {0x829CC8D8, {0x82018378, addr::kCoordLow, 0x8201837C, addr::kCoordHigh}},
        {0x829CC8E8, {0x820183A0, 0x82018370, 0x82018374, addr::kCoordHigh}},
        {0x829CC8F8, {0x8201836C, 0x82018388, addr::kCoordLow, addr::kCoordHigh}},
        {0x829CC908, {0x82018388, 0x820183A0, 0x820183A0, addr::kCoordHigh}},
        {0x829CC918, {0x82018368, 0x82018368, 0x82018368, addr::kCoordHigh}},
    }}}};
constexpr bool ColourTableInOrder() {
  for (uint32_t i = 0; i < kColourTableCount; ++i) {
    if (kColourTableInit.data.vec4s[i].target != kColourTable + 16 * i) return false;
  }
  return true;
}
static_assert(ColourTableInOrder());

// --- Named routines -------------------------------------------------------------------------

inline constexpr auto kNamedEntries = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(InitTextColour),
    QF_ROUTINE_ENTRY(InitGraphicsState),
    QF_ROUTINE_ENTRY(InitFontBundle),
    QF_ROUTINE_ENTRY(InitPadRecords),
    QF_ROUTINE_ENTRY(InitSoundBankMap),
    QF_ROUTINE_ENTRY(InitMusicFadeRecords),
    QF_ROUTINE_ENTRY(InitSpriteJitterGenerator),
    QF_ROUTINE_ENTRY(InitAwardPendingList),
    QF_ROUTINE_ENTRY(InitSessionPlayerNames),
    QF_ROUTINE_ENTRY(InitSessionRequestSlots),
    QF_ROUTINE_ENTRY(InitResourcePackRecord),
    QF_ROUTINE_ENTRY(InitSceneWorkRecord),
    QF_ROUTINE_ENTRY(ReleaseFontBundle),
    QF_ROUTINE_ENTRY(DestroySoundFolder),
    QF_ROUTINE_ENTRY(ReleaseSoundBankMap),
    QF_ROUTINE_ENTRY(ReleaseAwardPendingList),
    QF_ROUTINE_ENTRY(ReleaseSessionRequestSlots),
    QF_ROUTINE_ENTRY(ReleaseSessionPlayerNames),
    QF_ROUTINE_ENTRY(ReleaseResourcePackRecord),
});

inline constexpr auto kEntries = rex::JoinFunctionLists(
    kNamedEntries, rex::RowEntries<DerivedFloatRow, kDerivedFloats>(),
    TableEntries<kFrameProfilers, kMembershipTimerInit, kMemberTimersInit, kTextOriginInit,
                 kTextScaleInit, kIdentityMatrixInit, kProjectionMatrixInit, kViewMatrixInit,
                 kPaletteWhite, kPaletteBlack, kPaletteGreen, kPaletteBlue, kPaletteYellow,
                 kPaletteCyan, kColourTableInit>(),
    rex::RowEntries<TableRow, kPackedPalette>(), rex::RowEntries<TableRow, kPointGrids>(),
    rex::RowEntries<TableRow, kLatches>());

}  // namespace init::service_globals
}  // namespace qf
