// The fixture of the fighter setup screen's tests (scenes 5 and 6): the front-end fixture with the
// screen faders, the voice bank, the layout file (block 1 an image header, blocks 2 to 6 the
// portraits), the layout floats at values that keep the arithmetic exact, the fighter id table
// and both class tables bound, and a session service whose state, slot 11 and member count the
// test sets and whose context requests it records.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/drawing/fader.h"
#include "core/image_constants.h"
#include "core/initialisers/initialisers.h"
#include "core/records/game_state.h"
#include "core/records/player_setup.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "core/sprites/sprite_object_a.h"
#include "core/text/overlays.h"
#include "core/text/string_routines.h"
#include "platform/crt/crt.h"
#include "platform/net/xsession.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/fighter_select/fighter_choice.h"
#include "scenes/fighter_setup/scene5or6.h"
#include "tests/scenes/support/front_end_fixture.h"
#include "world/display/display_construction.h"
#include "world/display/display_effect_constants.h"
#include "world/display/display_placement.h"

namespace qf::test {

class FighterSetupTest : public FrontEndTest {
 protected:
  static constexpr float kSingleX = 320, kLeftX = 160, kRightX = 480, kPanelY = 400;
  static constexpr float kNeighbourOffset = 100, kNeighbourScale = 0.5f, kNeighbourGrey = 0.25f;
  static constexpr float kRowHeight = 8, kPipsLeft = 48, kRowsTop = 16, kPointsLineY = 64;
  static constexpr float kLayoutShift = 12;  // also the u origin of points spent before
  static constexpr float kPipWidth = 4;      // also the base pips' u origin and the labels' shift
  static constexpr float kRaisedPipWidth = 6;
  static constexpr float kBonusU = 20, kSpentNowU = 28;
  static constexpr float kUScale = 0.015625f, kVScale = 0.03125f;
  static constexpr uint32_t kFighterIdBase = 20;

  FighterSetupTest() {
    ScreenFadersCreate(g());
    InstallVoiceBank();
    image().String(kSetupLayoutFileName, "setup.bin");
    image().F32(kSetupSingleX, kSingleX);
    image().F32(kSetupLeftX, kLeftX);
    image().F32(kSetupRightX, kRightX);
    image().F32(kSetupPanelY, kPanelY);
    image().F32(kSetupNeighbourOffset, kNeighbourOffset);
    image().F32(kSetupNeighbourScale, kNeighbourScale);
    image().F32(kSetupNeighbourGrey, kNeighbourGrey);
    image().F32(kSetupRowHeight, kRowHeight);
    image().F32(kSetupPipsLeft, kPipsLeft);
    image().F32(kSetupRowsTop, kRowsTop);
    image().F32(kSetupPointsLineY, kPointsLineY);
    image().F32(addr::kFixedPitchWide, kLayoutShift);
    image().F32(addr::kFloat820011E4, kPipWidth);
    image().F32(kGlowCoefficientB, kRaisedPipWidth);
    image().F32(display_effects::kSparkSpacing, kBonusU);
    image().F32(display_build::kStageY, kSpentNowU);
    image().F32(addr::kHalf, 0.5f);
    image().F32(kSpriteSizeFactor, kUScale);
    image().F32(addr::kSpanFullFactor, kVScale);
    image().F32(display_build::kHalfScale, 2.0f);
    image().F32(addr::kMirrorShrink, 0.5f);
    for (uint32_t k = 0; k < FighterSetupPanel::kPortraits; ++k) {
      image().U32(kChoiceEntryTable + 4 * k, kFighterIdBase + k);
    }
    image().Floats(kFullColour, {1, 1, 1, 1});
    image().Floats(kPaletteVec4Red, {1, 0, 0, 1});
    image().WideString(kSetupPointsFormat, u"%d");
    image().WideString(kGroupedNumberFormat, u"%d");
    PlantMap(4, 29);
    // Each class's image table: a word of its own per slot, answered by the class pass.
    for (uint32_t slot : {0u, 1u, 2u})
      image().U32(Scene5Or6::kVTable + 4 * slot, NextFakeAddress());
    for (uint32_t slot : {0u, 5u, 9u, 10u}) {
      image().U32(FighterSetupPanel::kVTable + 4 * slot, NextFakeAddress());
    }
    BindClasses();
    PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 0, 0);
    // Player 1 has chosen fighter id 2 (item 0), player 2 none.
    GS().slotEntries[1] = 2;
    GS().slotEntries[2] = -1;
  }
  ~FighterSetupTest() override {
    HandleRelease(g(), kCurrentSceneHandle, 0);
    for (GuestAddr s : scenes_) Scene5Or6::DeletingDestructor(g(), s, 1);
  }

  // Block 1 an image header the texture maker takes, blocks 2 to 6 a picture each, block k
  // k - 1 texels wide.
  void PlantLayout() {
    std::vector<std::vector<uint8_t>> blocks(7, std::vector<uint8_t>(128, 0));
    const uint8_t header[12] = {0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 4};  // type 0, 4 x 4
    std::memcpy(blocks[1].data(), header, sizeof header);
    blocks[1][27] = 32;  // pixels right after the header
    for (uint32_t k = 2; k <= 6; ++k) blocks[k] = PictureFile(k - 1);
    files().AddFile("setup.bin", BlockFile(blocks));
  }
  // A scene made in a block full of junk, as the heap hands out used memory.
  GuestAddr NewScene(bool is6) {
    const GuestAddr scene = crt::OperatorNew(g(), sizeof(Scene5Or6));
    EXPECT_NE(scene, 0u);
    std::memset(g().host(scene), 0xA5, sizeof(Scene5Or6));
    Scene5Or6::Construct(g(), scene, is6 ? 1 : 0);
    scenes_.push_back(scene);
    return scene;
  }
  Scene5Or6& S(GuestAddr scene) { return g().ref<Scene5Or6>(scene); }
  GuestAddr PanelAt(GuestAddr scene, uint32_t i) { return S(scene).panels[i]; }
  FighterSetupPanel& P(GuestAddr scene, uint32_t i) {
    return g().ref<FighterSetupPanel>(PanelAt(scene, i));
  }
  SlotRecord& Rec(uint32_t player) { return GS().slotRecords[1 + player]; }
  GameState& GS() { return GameStateView(g()); }
  void SetItemFour(bool on) { GS().flagWords[0] = on ? kFifthChoiceUnlockBit : 0; }
  void SetRaisedMaxima(bool on) {
    GS().profile.flags = on ? ProfileRecord::kCollidable : uint8_t(0);
  }

  // The latch as if `state` had just been requested from the state before it.
  static void Enter(StateLatch& l, int16_t state) {
    l.current = int16_t(state - 1);
    l.pending = state;
    l.first = 0;
  }
  void Frame(GuestAddr scene) {
    ScreenFadersUpdate(g());
    Scene5Or6::Update(g(), scene);
  }
  void PanelPress(GuestAddr panel, uint32_t bits) {
    g().ref<FighterSetupPanel>(panel).listener.pad.pressed = bits;
  }
  void Connect(uint32_t pad, bool on = true) { g().set_u32(kPadStatusWords + 4 * pad, on ? 1 : 0); }

  // A session service in `state` whose slot 11 answers `slot11` and slot 13 `members`; its
  // context requests (slot 21) land in contexts_ as {id, value}.
  void Service(int32_t state, uint32_t slot11 = 0, int32_t members = 0) {
    state_ = state;
    slot11_ = slot11;
    members_ = members;
    if (!service_) {
      const GuestAddr table = Alloc(4 * xsession::kServiceSlots);
      service_ = Alloc(8);
      g().set_u32(service_, table);
      auto answer = [&](uint32_t slot, auto fn) {
        const GuestAddr a = NextFakeAddress();
        Fake(a, fn);
        g().set_u32(table + 4 * slot, a);
      };
      answer(xsession::kServiceState,
             [this](rex::Guest t) { t.ctx.r3.u64 = uint64_t(int64_t(state_)); });
      answer(xsession::kServiceQuery11, [this](rex::Guest t) { t.ctx.r3.u64 = slot11_; });
      answer(xsession::kServiceMemberCount,
             [this](rex::Guest t) { t.ctx.r3.u64 = uint64_t(int64_t(members_)); });
      answer(xsession::kServiceSetContext, [this](rex::Guest t) {
        const auto& e = t.ref<SessionContextEntry>(t.ctx.r4.u32);
        contexts_.push_back({e.id, e.value});
        t.ctx.r3.u64 = 0;
      });
    }
    g().set_u32(kSessionService, service_);
  }
  void EndSession() { g().set_u32(kSessionService, 0); }

  std::vector<GuestAddr> scenes_;
  std::vector<std::pair<uint32_t, uint32_t>> contexts_;

 private:
  GuestAddr service_ = 0;
  int32_t state_ = 0;
  uint32_t slot11_ = 0;
  int32_t members_ = 0;
};

}  // namespace qf::test
