// The fixture of the message window and stage banner tests: the text drawing fixture (a font, the
// game's function entries) with the draw lists built, the countdown, quad sprite and picture quad
// tables, the voice bank that records the sounds played, the window's and banner's image constants
// seeded, and player slot 0 on pad 0.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/composition/composition_area.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/frame_begin.h"
#include "core/drawing/graphics_area.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/initialisers/initialisers.h"
#include "core/main_loop/frame_globals.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/sprites/quad_sprite.h"
#include "core/system/platform_services.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/std_vector.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "tests/core/support/session_services.h"
#include "tests/core/support/text_draw_fixture.h"
#include "tests/scenes/support/picture_files.h"
#include "tests/support/class_table_words.h"
#include "world/fighters/fighter_progress.h"

namespace qf::test {

class StageTest : public SessionServices<TextDrawTest> {
 protected:
  // Image constants as the tests assume them.
  static constexpr float kCentreX = 640, kCentreY = 360, kBaseY = 500, kLeftX = 100;
  static constexpr float kPhaseEnd = 8, kStagger = 3, kMarkerRatio = 0.75f, kFadeRate = 0.1f;
  static constexpr float kBackdropAlpha = 0.6f, kExtraSpacing = 4, kTextScale = 0.8f;
  static constexpr float kDimStep = 0.25f, kBannerSpacing = 1.5f, kGrey = 0.5f;
  // The portrait's mouth-frame texture window: u from (n * step + 0.5) / 4 to ((n + 1) * step -
  // 0.5) / 4 outside display mode 1.
  static constexpr float kFrameDivisor = 4, kFrameStep = 1.5f, kFrameStepMode1 = 3;
  static constexpr float kFrameBottom0 = 0.25f;

  StageTest() {
    image().U32(addr::kDefaultCallbackTable, CountdownTickAddress);
    // The quad sprites' image tables and the picture quad's (the portrait binds its picture
    // and lays itself out through the quad's own rows): the class pass below answers them with
    // the classes' rows.
    std::map<rex::GuestAddr, rex::GuestAddr> quad_words;
    PlantClassTableWords(image(), kQuadSpriteClasses, quad_words, kFirstFixtureClassSlotWord);
    constexpr const rex::ClassTable* kPictureQuad[] = {&kGraphicsObjectQuadClass};
    PlantClassTableWords(image(), kPictureQuad, quad_words, kFirstFixtureClassSlotWord);
    InitDrawLayerLists(g());
    InitDrawPassLists(g());
    InstallVoiceBank();
    // The class tables' slot 0 words, which the class pass binds.
    image().U32(MessageWindow::kVTable, NextFakeAddress());
    image().U32(StageBanner::kVTable, NextFakeAddress());
    BindClasses();

    image().F32(addr::kScreenCentreX, kCentreX);
    image().F32(addr::kScreenCentreY, kCentreY);
    image().F32(kMessageBaseLineY, kBaseY);
    image().F32(kMessageLeftX, kLeftX);
    image().F32(addr::kValueColumnMargin, kPhaseEnd);
    image().F32(kMarkerPhaseStagger, kStagger);
    image().F32(addr::kOne, kMarkerRatio);
    image().F32(kStatRateFactor, kFadeRate);
    image().F32(addr::kStateC, kBackdropAlpha);
    image().F32(comp::kBlurRectNear, kExtraSpacing);
    image().F32(kMessageTextScale, kTextScale);
    image().F32(kPortraitFrameDivisor, kFrameDivisor);
    image().F32(kPortraitFrameStep, kFrameStep);
    image().F32(addr::kStatusBoxExtraWidth, kFrameStepMode1);
    image().F32(kBannerDimStep, kDimStep);
    image().F32(kBannerLineSpacing, kBannerSpacing);
    image().F32(addr::kFloat82000D9C, kGrey);
    image().Floats(kPaletteVec4Red, {1.0f, 0.2f, 0.1f, 0.9f});
    image().Floats(kTextColour, {1, 1, 1, 1});

    OnePlayer();
    d3d::Recording().Clear();
  }

  // --- The message window ----------------------------------------------------------------------

  // A window built in a block full of junk, bound to `block`, its backdrop off unless asked.
  rex::GuestAddr NewWindow(rex::GuestAddr block, bool backdrop = false) {
    rex::GuestAddr w = Alloc(sizeof(MessageWindow));
    for (uint32_t i = 0; i < sizeof(MessageWindow); ++i) g().set_u8(w + i, 0xA5);
    EXPECT_EQ(MessageWindow::Construct(g(), w), w);
    MessageWindow::BindText(g(), w, block, 0, 0);
    W(w).useBackdrop = backdrop ? 1 : 0;
    return w;
  }
  MessageWindow& W(rex::GuestAddr w) { return g().ref<MessageWindow>(w); }
  int16_t State(rex::GuestAddr w) { return W(w).state.current; }
  void Push(rex::GuestAddr w, uint32_t id) { MessageWindow::PushMessage(g(), w, id); }
  void Frames(rex::GuestAddr w, int n) {
    for (int i = 0; i < n; ++i) MessageWindow::Update(g(), w);
  }
  std::u16string Visible(rex::GuestAddr w, uint32_t k) {
    return stl::WString::Read(g(), rex::AddrOf(w, &MessageWindow::visibleLines) + 28 * k);
  }
  std::u16string Full(rex::GuestAddr w, uint32_t k) {
    return stl::WString::Read(g(), rex::AddrOf(w, &MessageWindow::fullLines) + 28 * k);
  }
  // A text block: message i + 1 is texts[i] (its units, 0xFFFF added at the end).
  rex::GuestAddr Block(std::initializer_list<std::vector<uint16_t>> texts) {
    uint32_t entries = uint32_t(texts.size()) + 1, size = 4 * entries;
    for (const auto& t : texts) size += 2 * uint32_t(t.size() + 1);
    rex::GuestAddr block = Alloc(size);
    uint32_t at = 4 * entries, id = 1;
    for (const auto& t : texts) {
      g().set_u32(block + 4 * id++, at);
      for (uint16_t u : t) {
        g().set_u16(block + at, u);
        at += 2;
      }
      g().set_u16(block + at, 0xFFFF);
      at += 2;
    }
    return block;
  }
  // The units of a text, for Block.
  static std::vector<uint16_t> Units(std::u16string_view s,
                                     std::initializer_list<uint16_t> before = {}) {
    std::vector<uint16_t> out(before);
    out.insert(out.end(), s.begin(), s.end());
    return out;
  }
  static std::vector<uint16_t> Join(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }

  // --- Drawing ---------------------------------------------------------------------------------

  std::vector<uint32_t> Layer(uint32_t layer) {
    std::vector<uint32_t> out;
    rex::GuestAddr list = gfx::kDrawLayerLists + 12 * layer;
    rex::GuestAddr s = g().u32(list);
    for (rex::GuestAddr n = s ? g().u32(s) : 0; n && n != s && out.size() < 1000; n = g().u32(n)) {
      out.push_back(g().u32(n + 8));
    }
    return out;
  }
  void ClearLayers() {
    for (uint32_t l = 0; l < 16; ++l) ListClearAndFree(g(), gfx::kDrawLayerLists + 12 * l);
  }
  // The queued strings of a text object without their shadow and outline copies.
  struct Queued {
    std::u16string text;
    float x, y, alpha;
  };
  std::vector<Queued> Strings(rex::GuestAddr text) {
    std::vector<Queued> out;
    for (rex::GuestAddr n = T(text).nodesBegin; n < T(text).nodesEnd; n += sizeof(TextNode)) {
      const TextNode& node = g().ref<TextNode>(n);
      if (node.offsetX != 0.0f || node.offsetY != 0.0f) continue;
      out.push_back(
          {stl::WString::Read(g(), n + kTextNodeText), node.anchorX, node.anchorY, node.colour[3]});
    }
    return out;
  }

  // --- Pads and the game state -----------------------------------------------------------------

  // Player slot 0 on pad 0 and no other slot on a pad.
  void OnePlayer() {
    rex::GuestAddr setup = GetPlayerSetup(g());
    for (int32_t s = 0; s < 12; ++s) PlayerSetup::ClearPad(g(), setup, s);
    PlayerSetup::SetPad(g(), setup, 0, 0);
  }
  GameState& GS() { return GameStateView(g()); }

  // The newly pressed word of every pad as the window's listeners hold it.
  void Press(rex::GuestAddr w, uint32_t pressed) {
    for (uint32_t k = 0; k < kMessageListeners; ++k) W(w).listeners[k].pad.pressed = pressed;
  }
};

}  // namespace qf::test
