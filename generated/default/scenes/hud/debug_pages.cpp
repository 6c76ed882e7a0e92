#include "quillfang_pch.h"

#include <array>
#include <atomic>
#include <span>

#include "core/drawing/fader.h"
#include "core/image_constants.h"
#include "platform/guest_addresses.h"
#include "scenes/hud/debug_page_classes.h"
#include "scenes/hud/debug_page_tools.h"
#include "scenes/hud/hud.h"
#include "scenes/hud/hud_page_draws.h"
#include "ui/elements/element_tables.h"

namespace qf {

namespace {

// Pad bits of the developer pages.
constexpr uint32_t kBackwardBit = 0x40000;   // LT
constexpr uint32_t kForwardBit = 0x80000;    // RT
constexpr uint32_t kLastPageBit = 0x100000;  // left stick click
constexpr int16_t kTopMenuState = 5;
constexpr int16_t kLastPageState = 44;
constexpr int32_t kFirstPageState = 33;

GuestAddr OwnerOf(Guest g, GuestAddr page) {
  return g.ref<DebugPage>(page).owner;
}

const InputListener* OperatingListener(Guest g, GuestAddr page) {
  const Hud& hud = g.ref<Hud>(OwnerOf(g, page));
  if (hud.ownerPad < 0 || hud.ownerPad >= int8_t(Hud::kPads)) return nullptr;
  return &hud.padListeners[hud.ownerPad];
}

void Request(Guest g, GuestAddr page, int16_t state) {
  g.ref<Hud>(OwnerOf(g, page)).state.pending = state;
}

// Every page class answers the entry and the three gates alike; each adds its update (slot 5)
// and draw (slot 6) where they are built, page 2 also its mark reset. Slots without a row answer as
// routines not built.
constexpr ui::SlotRow kCommonRows[] = {
    {DebugPage::kSlotEnter, &rex::GuestEntry<&DebugPage::EnterClearFade>},
    {DebugPage::kSlotGateA, &rex::GuestEntry<&DebugPage::CheckReturnToMenu>},
    {DebugPage::kSlotGateB, &rex::GuestEntry<&DebugPage::StepPageCycle>},
    {DebugPage::kSlotGateC, &rex::GuestEntry<&DebugPage::CheckJumpToLastPage>},
};
template <auto Fn>
constexpr ui::SlotRow Update() {
  return {DebugPage::kSlotUpdate, &rex::GuestEntry<Fn>};
}
template <auto Fn>
constexpr ui::SlotRow Draw() {
  return {DebugPage::kSlotDraw, &rex::GuestEntry<Fn>};
}
template <class... Own>
constexpr std::array<ui::SlotRow, 4 + sizeof...(Own)> Rows(Own... own) {
  return {kCommonRows[0], kCommonRows[1], kCommonRows[2], kCommonRows[3], own...};
}

constexpr auto kCollisionRows =
    Rows(Update<&DebugCollisionPage::Update>(), Draw<&DebugCollisionPage::Draw>());
constexpr auto kDisplaySwitchRows =
    Rows(Update<&DebugDisplaySwitchPage::Update>(), Draw<&DebugDisplaySwitchPage::Draw>());
constexpr auto kSwitchRows =
    Rows(Update<&DebugSwitchPage::Update>(), Draw<&DebugSwitchPage::Draw>(),
         ui::SlotRow{DebugSwitchPage::kSlotClearMarkA,
                     &rex::GuestEntry<&DebugSwitchPage::ClearMarkA>});
constexpr auto kFighterEditRows =
    Rows(Update<&DebugFighterEditPage::Update>(), Draw<&DebugFighterEditPage::Draw>());
constexpr auto kFighterStatusRows =
    Rows(Update<&DebugFighterStatusPage::Update>(), Draw<&DrawFighterStatusPage>());
constexpr auto kGraphicsRows =
    Rows(Update<&DebugGraphicsPage::Update>(), Draw<&DebugGraphicsPage::Draw>());
constexpr auto kScaleRows = Rows(Update<&DebugScalePage::Update>(), Draw<&DebugScalePage::Draw>());
// The scene values page is drawn in the text view: its own entry (first, as the table's cache
// checks its first row).
constexpr ui::SlotRow kSceneWorkRows[] = {
    {DebugPage::kSlotEnter, &rex::GuestEntry<&HudPage::EnterWithTextMode>},
    kCommonRows[1],
    kCommonRows[2],
    kCommonRows[3],
    Update<&DebugSceneWorkPage::Update>(),
    Draw<&DebugSceneWorkPage::Draw>()};
constexpr auto kProfileRows =
    Rows(Update<&DebugProfilePage::Update>(), Draw<&DebugProfilePage::Draw>());
constexpr auto kSoundRows = Rows(Update<&DebugSoundPage::Update>(), Draw<&DebugSoundPage::Draw>());
constexpr auto kSceneValueRows = Rows();
constexpr auto kGameFlagsRows =
    Rows(Update<&GameFlagsPage::Update>(), Draw<&GameFlagsPage::Draw>());

// The class map: page k's rows (the page order of DebugPages).
constexpr std::span<const ui::SlotRow> kPageRows[kDebugPageCount] = {
    kCollisionRows, kDisplaySwitchRows, kSwitchRows,    kFighterEditRows,
    kFighterStatusRows, kGraphicsRows,  kScaleRows,     kSceneWorkRows,
    kProfileRows,   kSoundRows,         kSceneValueRows, kGameFlagsRows};

}  // namespace

GuestAddr DebugPageTable(Guest g, uint32_t k) {
  static std::array<std::atomic<GuestAddr>, kDebugPageCount> caches{};
  if (k >= kDebugPageCount) return 0;
  return ui::OwnClassTable(g, caches[k], DebugPage::kTableSlots, kPageRows[k]);
}

uint32_t DebugPage::PressedBits(Guest g, GuestAddr page) {
  const InputListener* l = OperatingListener(g, page);
  return l ? uint32_t(l->pad.pressed) : 0u;
}

uint32_t DebugPage::HeldBits(Guest g, GuestAddr page) {
  const InputListener* l = OperatingListener(g, page);
  return l ? uint32_t(l->pad.held) : 0u;
}

void DebugPage::EnterClearFade(Guest g, GuestAddr) {
  ScreenFadeToClear(g, 0, 0);
}

void DebugPage::EnterWithRepeat(Guest g, GuestAddr page) {
  ScreenFadeToClear(g, 0, 0);
  const Hud& hud = g.ref<Hud>(OwnerOf(g, page));
  if (hud.ownerPad < 0 || hud.ownerPad >= int8_t(Hud::kPads)) return;
  GuestAddr listener = OwnerOf(g, page) + offsetof(Hud, padListeners) +
                       uint32_t(hud.ownerPad) * uint32_t(sizeof(InputListener));
  InputListener::BindActions(g, listener, kHudStartBit, 16, 2);
}

uint32_t DebugPage::CheckReturnToMenu(Guest g, GuestAddr page) {
  if ((PressedBits(g, page) & kHudStartBit) == 0) return 1;
  Request(g, page, kTopMenuState);
  return 0;
}

uint32_t DebugPage::CheckJumpToLastPage(Guest g, GuestAddr page) {
  if ((PressedBits(g, page) & kLastPageBit) == 0) return 1;
  Request(g, page, kLastPageState);
  return 0;
}

uint32_t DebugPage::StepPageCycle(Guest g, GuestAddr page) {
  uint32_t bits = PressedBits(g, page);
  int32_t s = g.ref<Hud>(OwnerOf(g, page)).state.current;
  int32_t i;
  if (bits & kForwardBit) {
    i = s - (kFirstPageState - 1);
    if (i < 0 || i > int32_t(kDebugPageCycleEntries) - 1) i = 0;
  } else if (bits & kBackwardBit) {
    i = s - (kFirstPageState + 1);
    if (i < 0) i = int32_t(kDebugPageCycleEntries) - 1;
    // Past the table's end (states above 44) there is no entry: the first one.
    if (i > int32_t(kDebugPageCycleEntries) - 1) i = 0;
  } else {
    return 1;
  }
  Request(g, page, g.s16(kDebugPageCycle + 2 * uint32_t(i)));
  return 0;
}

void DebugSwitchPage::ClearMarkA(Guest g, GuestAddr page) {
  g.ref<DebugSwitchPage>(page).markA = 0;
}

}  // namespace qf
