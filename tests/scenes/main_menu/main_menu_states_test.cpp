/*
 * Drives the main menu scene's state machine one state at a time and checks where it goes, which
 * sounds and exit codes it leaves, and what it writes to the shared words. The fixture builds a
 * scene in guest memory; Enter plants a state in the scene's latch, Step or a bare RunState lets
 * the handlers act, and Choose, Back or Press play the player. The usual order is Enter, a Step
 * for the state's entry, then input, then another Step for the answer. Loops over cases reuse one
 * scene, so they reset the widget bytes, exit code and shared words that the next case would
 * otherwise inherit.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/composition/composition_area.h"
#include "core/drawing/fader.h"
#include "core/files/lz_unpack.h"
#include "core/files/named_buffer_cache.h"
#include "core/files/unpack_workers.h"
#include "core/image_constants.h"
#include "core/input/input_globals.h"
#include "core/input/player_slots.h"
#include "core/records/game_state.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "core/records/save_image.h"
#include "core/records/save_image_format.h"
#include "core/session/session_service.h"
#include "core/system/platform_request.h"
#include "core/system/platform_services.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "platform/net/xsession.h"
#include "platform/xam/xsystem_ui.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "tests/scenes/support/front_end_fixture.h"
#include "ui/panels/message_boxes.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using rex::GuestAddr;

// Bits of a pad's pressed word, so tests can combine them: kStart | kCancel is 0x402000.
constexpr uint32_t kConfirm = 0x1000, kCancel = 0x2000, kStart = 0x400000;

// Owns one scene per test. The scene lives in guest memory, so the fixture keeps its guest
// address, and the short accessors below turn that address into a reference at each use.
class MainMenuStates : public FrontEndTest {
 protected:
  // The maps, faders and voice bank are in place before the scene is created. The active pad word
  // starts as 0xFFFFFFFF, which matches no pad number, so the first pad taken counts as new. A
  // constructor cannot use gtest's ASSERT macros, so a failed creation is only recorded here and
  // the test body still runs.
  MainMenuStates() {
    for (int16_t map : {1, 12}) PlantMap(0, map, 12);
    PlantMap(1, 1, 12);
    ScreenFadersCreate(g());
    InstallVoiceBank();
    g().set_u32(kActivePadWord, uint32_t(-1));
    scene_ = Scene3::Create(g(), 9);
    EXPECT_NE(scene_, 0u);
  }
  ~MainMenuStates() override {
    // The service word is cleared before the scene is destroyed, so that the destructor does not
    // find the fake service a test may have installed.
    g().set_u32(kSessionService, 0);
    Scene3::DeletingDestructor(g(), scene_, 1);
  }

  Scene3& S() { return g().ref<Scene3>(scene_); }
  Widget& W(GuestAddr widget) { return g().ref<Widget>(widget); }
  GuestAddr At(uint32_t offset) { return scene_ + offset; }
  // Guest addresses are plain integers, so the quad's size has to be multiplied in by hand; q = 1
  // lies one whole quad after the first.
  GuestAddr TitleQuad(uint32_t q) {
    return rex::AddrOf(scene_, &Scene3::titleQuads) + uint32_t(sizeof(GraphicsObjectQuad)) * q;
  }
  PlayerSetup& PS() { return g().ref<PlayerSetup>(GetPlayerSetup(g())); }
  GameState& GS() { return GameStateView(g()); }
  int16_t State() { return S().state.current; }
  int16_t Pending() { return S().state.pending; }

  // Player slot 0 on `pad`, signed in or not (pad 0 is the console's local profile; the others
  // have no sign-in information and count as guests).
  void SlotZero(int32_t pad, bool signed_in) {
    PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 0, uint8_t(pad));
    // One bit per pad: pad 2 signed in gives 1 << 2 = 4. The pad >= 0 test comes first because a
    // shift by a negative count is undefined.
    g().set_u32(kSignedInMask, signed_in && pad >= 0 ? 1u << pad : 0u);
  }
  // The scene in `state` with `previous` before it, its entry due at the next commit.
  void Enter(int16_t state, int16_t previous = -1) {
    StateLatch& l = S().state;
    // Without a given previous state the one just below is used, so Enter(9) arrives from 8. Tests
    // of states that can be reached by several roads name the road themselves.
    l.current = previous >= 0 ? previous : int16_t(state - 1);
    l.pending = state;
    l.first = 0;
  }
  // The frame's state machine: runs until a handler ends the frame.
  void Step() {
    // A nonzero return ends the frame, and zero asks for another run within the same frame, so one
    // Step can pass through several states. The limit of 50 turns a cycle of states into a test
    // failure instead of a hang. Tests that must see what a single handler left pending call
    // RunState directly.
    for (int n = 0; n < 50; ++n) {
      if (Scene3::RunState(g(), scene_)) return;
    }
    ADD_FAILURE() << "the state machine did not settle";
  }
  void Frame() {
    // The faders and the title timer move before the handlers run, so the states see this frame's
    // values and not the last frame's.
    ScreenFadersUpdate(g());
    TimedCallbackSlot::Invoke(g(), AddrOf(scene_, &Scene3::titleTimer));
    Step();
  }
  // A widget's bytes as its own update leaves them when the player chose or backed out.
  void Choose(GuestAddr widget, int32_t index) {
    // The index goes with the accept byte, as the handlers read both. The byte stays set until
    // something clears it, which is why loops over cases end with ClearBytes.
    W(widget).selectedIndex = index;
    W(widget).closedByAccept = 1;
  }
  void Back(GuestAddr widget) { W(widget).closedByBack = 1; }
  // A choice of the widget's, or with -1 backing out of it.
  void ChooseOrBack(GuestAddr widget, int32_t choice) {
    if (choice < 0) {
      Back(widget);
    } else {
      Choose(widget, choice);
    }
  }
  void ClearBytes(GuestAddr widget) {
    // Undoes Choose and Back. A byte left set could answer the next case's menu before that case
    // has made its own choice.
    W(widget).closedByAccept = 0;
    W(widget).closedByBack = 0;
    W(widget).closedFlag = 0;
  }

  void SetPadConnected(uint32_t pad, bool connected) {
    // The status words are 4 bytes apart, one for each pad.
    g().set_u32(kPadStatusWords + 4 * pad, connected ? 1 : 0);
  }
  GuestAddr PutBytes(const std::vector<uint8_t>& bytes) {
    const GuestAddr a = Alloc(uint32_t(bytes.size()));
    std::memcpy(g().host(a), bytes.data(), bytes.size());
    return a;
  }
  GuestAddr CString(const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // The string's iterators stop before its terminator, so the zero that ends the guest string is
    // added here.
    bytes.push_back(0);
    return PutBytes(bytes);
  }
  // A session service that holds the 32-bit properties {id, value} (and no other).
  void SetSessionProperties(std::vector<std::pair<uint32_t, uint32_t>> properties) {
    // The list is replaced on each call, while the service is built only once. The fake reads the
    // list through this fixture, so a later call changes the answers without a new service.
    properties_ = std::move(properties);
    if (!service_) {
      // A table of 64 method addresses, 4 bytes each. Only the property getter is filled in, so
      // the scene may call no other method of this service.
      const GuestAddr table = Alloc(4 * 64);
      service_ = Alloc(8);
      g().set_u32(service_, table);
      property_ = Alloc(sizeof(SessionProperty));
      const GuestAddr get = NextFakeAddress();
      Fake(get, [this](rex::Guest t) {
        // By the PowerPC calling convention r4 holds the second argument, here the property id,
        // and r3 carries the result. Zero stands unless an id matches. If an id is listed twice
        // the last entry wins, and all answers share one record, so a value lasts only until the
        // next successful query.
        t.ctx.r3.u64 = 0;
        for (auto [id, value] : properties_) {
          if (id != t.ctx.r4.u32) continue;
          t.ref<SessionProperty>(property_).value = value;
          t.ctx.r3.u64 = property_;
        }
      });
      g().set_u32(table + 4 * xsession::kServiceGetProperty, get);
    }
    g().set_u32(kSessionService, service_);
  }

  GuestAddr scene_ = 0;
  GuestAddr service_ = 0, property_ = 0;
  std::vector<std::pair<uint32_t, uint32_t>> properties_;
};

// --- Opening ------------------------------------------------------------------------------------

class TitleImages : public MainMenuStates {
 protected:
  // Records 0 and 1 through the cache (sub-blocks 7 and 8), the others at once from sub-block k;
  // record 6's number is overridden by the language.
  TitleImages() {
    image().String(kTitleFileName, "title.bin");
    for (uint32_t k = 0; k < Scene3::kTitleImages; ++k) {
      // Each record takes 12 bytes: the cached flag at 0, the sub-block number at 4 and the name's
      // address at 8. Record 0 is cached with sub-block 7 and record 1 with 8, while record 5 is
      // read directly from sub-block 5.
      const GuestAddr r = kTitleImageTable + 12 * k;
      image().U8(r, k < 2 ? 1 : 0);
      image().U32(r + 4, k < 2 ? 7 + k : k);
      image().U32(r + 8, CString("title" + std::to_string(k)));
    }
    // Sub-block n (the directory's entry n + 1) unpacks to 64 bytes of mark 10 + n.
    std::vector<std::vector<uint8_t>> blocks{{}};
    // Nine blobs follow an empty first block, with marks from 10 to 18, so an image's mark tells
    // which blob it came from.
    for (uint8_t n = 0; n < 9; ++n) blocks.push_back(MarkedBlob(uint8_t(10 + n)));
    files().AddFile("title.bin", BlockFile(blocks));
  }
  uint8_t Mark(uint32_t k) {
    // The images start at the second word of blocks, hence 1 + k. A result of 0 means no image,
    // which cannot be confused with a mark because the marks used here start at 10.
    const GuestAddr image = S().blocks[1 + k];
    return image ? g().u8(image) : 0;
  }
  // The workers' part: every queued record unpacked.
  void WorkersFinish() {
    for (uint32_t i = 0; i < kNamedBufferCount; ++i) {
      NamedBufferRecord& r = g().ref<NamedBufferRecord>(NamedBufferRecordAt(i));
      // An unused record has no packed address, and a finished one must not be unpacked again.
      if (r.packed == 0 || r.done) continue;
      UnpackToMemory(g(), r.packed, r.data);
      r.done = 1;
    }
  }
  void UnpackToMemory(rex::Guest t, GuestAddr blob, GuestAddr out) {
    const GuestAddr image = UnpackToGpuMemory(t, blob);
    // The unpacker returns a new image of its own, so the bytes are copied to the place the record
    // names; 64 is the unpacked size of a marked blob.
    std::memcpy(t.host(out), t.host(image), 64);
  }
};

TEST_F(TitleImages, CachedAndDirectImagesAreTakenAndImageSixFollowsTheLanguage) {
  // Languages 2 to 5 take the sub-block of their own number, and 0, 1 and 6 share sub-block 1.
  // Language 3 must therefore give mark 10 + 3 = 13, where the number in record 6 itself would
  // give 16.
  struct Case {
    uint32_t language, block;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 1}};
  for (const Case& c : cases) {
    g().set_u32(kLanguageIndex, c.language);
    // Images of the previous language would otherwise satisfy the checks of this one.
    for (auto& word : S().blocks) word = 0;
    Enter(2);
    Step();
    EXPECT_EQ(State(), 2) << "waits for the workers";
    // The two kinds of image differ here: a direct one is present after the entry, while a cached
    // one stays 0 until the workers are done and a later step takes it.
    EXPECT_EQ(Mark(0), 0);
    EXPECT_EQ(Mark(6), 10 + c.block) << c.language;
    EXPECT_EQ(Mark(5), 15);
    WorkersFinish();
    Step();
    EXPECT_EQ(Mark(0), 17) << "cached, sub-block 7";
    EXPECT_EQ(Mark(1), 18);
    EXPECT_EQ(NamedBufferCacheCountFree(g()), kNamedBufferCount) << "the cache is released";
  }
}

TEST_F(TitleImages, NoFileReleasesTheCacheBindsNothingAndTheRoadGoesOn) {
  files().RemoveFile("title.bin");
  // A leftover record and a set busy byte make the later checks mean something: both must be gone
  // although there is no file to load.
  NamedBufferCacheLoad(g(), PutBytes(MarkedBlob(3)), -1,
                       CString("stale"));  // an earlier scene's record
  g().set_u8(kNamedBufferCacheBusy, 1);
  Enter(2);
  Step();
  EXPECT_EQ(S().blocks[0], 0u);
  EXPECT_EQ(NamedBufferCacheCountFree(g()), kNamedBufferCount);
  EXPECT_EQ(g().u8(kNamedBufferCacheBusy), 0);
  ScreenFadersUpdate(g());
  Step();  // on to the quads and the fade-in
  for (uint32_t q = 0; q < Scene3::kTitleQuads; ++q) {
    EXPECT_EQ(BoundWidth(TitleQuad(q)), 0) << "no picture from an image of 0";
  }
  EXPECT_GE(State(), 4);
}

TEST_F(TitleImages, ASubBlockOutsideTheFileIsNoImage) {
  std::vector<uint8_t> file = BlockFile({{}, MarkedBlob(10)});
  file[32 * 3 + 3] = 0xF0;  // sub-block 2's entry points past the end
  files().AddFile("title.bin", file);
  Enter(2);
  Step();
  EXPECT_EQ(Mark(2), 0);
  EXPECT_EQ(Mark(6), 10) << "sub-block 1 is in the file";
}

// --- Quads, fades, the opening dialog -----------------------------------------------------------

TEST_F(MainMenuStates, TheQuadsShowTheirImagesAndAMenuOpeningStartsDimmed) {
  // Widths start at 1, so a quad that shows image 0 is told apart from a quad with nothing bound,
  // whose width reads 0.
  for (uint32_t k = 0; k < Scene3::kTitleImages; ++k) S().blocks[1 + k] = PictureAt(k + 1);
  image().F32(addr::kScreenCentreX, 640.0f);
  // The expected places are sums of these numbers: 100.25 + 0.5 = 100.75 for offset 3 and 640 +
  // 0.5 = 640.5 for offset 4. All of them are exact in binary, so the checks can ask for equality.
  image().F32(0x820881B8, 0.5f);
  image().F32(0x820881B4, 100.25f);
  // Byte 12 is the fourth float of the colour, the one compared with colourA[3] below.
  image().F32(kTitleDimColour + 12, 0.25f);
  S().panelMode = 2;
  Enter(3);
  Scene3::RunState(g(), scene_);
  // Each quad shows its image: the picture of width k + 1 is image k.
  const int32_t expected[] = {0, 1, 2, 3, 4, 5, 7, 8, 2, 6};
  // Image 2 serves both quad 2 and quad 8, and the language's image 6 goes to the last quad, so
  // quads 6 and 7 take images 7 and 8.
  for (uint32_t q = 0; q < 10; ++q) {
    EXPECT_EQ(BoundWidth(TitleQuad(q)), expected[q] + 1) << q;
  }
  EXPECT_EQ(S().quadOffsets[3], 100.75f);
  EXPECT_EQ(S().quadOffsets[4], 640.5f);
  EXPECT_EQ(S().titleQuads[4].position.x, 640.5f);
  EXPECT_EQ(S().titleQuads[8].base.colourA[3], 0.25f);
  EXPECT_NE(S().titleQuads[9].base.colourA[3], 0.25f) << "the blinking quad keeps its colour";
  EXPECT_EQ(Pending(), 4);
}

TEST_F(MainMenuStates, AClearFaderEndsTheFadeInAtEntryAndTheSessionFlagShowsTheDialog) {
  for (uint8_t flag : {0, 1}) {
    // The fade is given three updates to finish before the state is entered, so the entry already
    // finds a clear screen.
    ScreenFadeToClear(g(), 0, 1);
    for (int n = 0; n < 3; ++n) ScreenFadersUpdate(g());
    S().sessionFlag = flag;
    S().stateAfterFade = 9;
    Enter(4);
    EXPECT_EQ(Scene3::RunState(g(), scene_), 0u) << "left in the entry call";
    EXPECT_EQ(Pending(), flag ? 5 : 9);
  }
}

TEST_F(MainMenuStates, TheOpeningDialogSendsASignedOutPlayerToTheTitle) {
  struct Case {
    bool signedIn;
    int16_t next;
  } cases[] = {{true, 9}, {false, 6}};
  // The scene is told to go to 9 after the fade in both cases. The answer keeps that for a
  // signed-in player and replaces it with 6 for a signed-out one.
  for (const Case& c : cases) {
    SlotZero(0, c.signedIn);
    S().sessionFlag = 1;
    S().stateAfterFade = 9;
    Enter(5);
    Step();
    EXPECT_EQ(State(), 5) << "waits for the answer";
    S().flow.flowResult = 2;
    Step();
    EXPECT_EQ(S().sessionFlag, 0);
    EXPECT_EQ(S().stateAfterFade, c.next);
    // A lower bound, since the same Step may already have carried the scene beyond that state.
    EXPECT_GE(State(), c.next);
  }
}

TEST_F(MainMenuStates, TheClosingFadeIsLongOnlyForTheDashboard) {
  // Exit code 12 must take 86 to 94 frames and code 3 only 6 to 11. The ranges leave room for a
  // frame or two at either end without letting the two lengths be mixed up.
  for (uint32_t code : {12u, 3u}) {
    S().base.exitCode = code;
    Enter(37);
    Step();
    int frames = 1;
    while (State() == 37 && frames < 200) {
      Frame();
      ++frames;
    }
    EXPECT_EQ(State(), 38) << code;
    EXPECT_GT(frames, code == 12 ? 85 : 5) << code;
    EXPECT_LT(frames, code == 12 ? 95 : 12) << code;
  }
}

// --- Title screen -------------------------------------------------------------------------------

TEST_F(MainMenuStates, TheFirstConfirmingPadIsTakenAndOnlyCancelsBeforeItCount) {
  struct Case {
    const char* name;
    uint32_t pads[4];
    int32_t taken;
  } cases[] = {
      {"confirm on 1 and 3", {0, kConfirm, 0, kConfirm}, 1},
      {"cancel 2, confirm 1", {0, kConfirm, kCancel, 0}, 1},
      {"cancel 0, confirm 1", {kCancel, kConfirm, 0, 0}, 1},
      {"cancel 2 alone", {0, 0, kCancel, 0}, -1},
  };
  // Whenever some pad confirms, exit code 0 is expected even if a lower or higher pad cancels in
  // the same frame. A cancel with no confirm sets code 1 and sends the scene to the closing states
  // from 37 on.
  for (const Case& c : cases) {
    S().base.exitCode = 0;
    Enter(6, 9);
    for (uint32_t p = 0; p < 4; ++p) Press(p, c.pads[p]);
    Step();
    if (c.taken >= 0) {
      EXPECT_EQ(PlayerSetup::GetPad(g(), GetPlayerSetup(g()), 0), c.taken) << c.name;
      EXPECT_EQ(S().listener.memberIndex, c.taken) << c.name;
      EXPECT_EQ(g().u32(kUiPadWord), uint32_t(c.taken)) << c.name;
      EXPECT_EQ(S().base.exitCode, 0u) << c.name << ": no cancel";
      EXPECT_EQ(Pending(), 7) << c.name << ": a guest pad signs in";
    } else {
      EXPECT_EQ(S().base.exitCode, 1u) << c.name;
      EXPECT_GE(State(), 37) << c.name;
    }
  }
}

TEST_F(MainMenuStates, WithoutAPressTheTitleGivesUpAfter4800Frames) {
  ReleaseAllPads();
  Enter(6, 9);
  Step();
  // The entry step is counted as frame 1, so a wait of 4800 frames shows as 4801. The bound of
  // 5000 ends the loop if the scene never gives up.
  int frames = 1;
  while (State() == 6 && frames < 5000) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 4801);
  EXPECT_EQ(S().base.exitCode, 1u);
}

TEST_F(MainMenuStates, ASignedInPressGoesToTheMenuOrTheNoticeByTheDeviceFlags) {
  struct Case {
    const char* name;
    int32_t activeBefore;
    uint32_t device;
    uint8_t chosen;
    int16_t next;
  } cases[] = {
      // A new active pad forgets the device and marks it chosen: the notice comes first.
      {"new active pad", 2, 5, 0, 8},
      {"same pad, device selected", 0, 5, 0, 9},
      {"same pad, chosen", 0, 0, 1, 8},
      {"same pad, neither", 0, 0, 0, 9},
  };
  // State 8 is expected when, after the press, no device is selected and the chosen byte is 1. In
  // the first case pad 0 replaces pad 2, which turns device 5 into 0 and the chosen byte from 0
  // into 1, hence 8; with the same pad device 5 stays and the road goes to 9.
  for (const Case& c : cases) {
    SlotZero(0, true);
    g().set_u32(kActivePadWord, uint32_t(c.activeBefore));
    g().set_u32(kStorageDeviceId, c.device);
    g().set_u8(kStorageDeviceChosen, c.chosen);
    Enter(6, 9);
    g().set_u32(kSignedInMask, 1);  // the title's entry cleared the pads, not the sign-in
    ReleaseAllPads();
    Press(0, kConfirm);
    Step();
    EXPECT_EQ(Pending(), c.next) << c.name;
    if (c.activeBefore != 0) {
      EXPECT_EQ(g().u32(kStorageDeviceId), 0u) << c.name;
      EXPECT_EQ(g().u8(kStorageDeviceChosen), 1) << c.name;
    }
  }
  EXPECT_EQ(Sounds().back(), 1u);
}

TEST_F(MainMenuStates, TheTitlesEntryClearsAllTwelvePads) {
  // Every slot gets a pad first, so the check below cannot pass merely because the slots were
  // empty from the start.
  for (int32_t slot = 0; slot < 12; ++slot) {
    PlayerSetup::SetPad(g(), GetPlayerSetup(g()), slot, uint8_t(slot % 4));
  }
  ReleaseAllPads();
  Enter(6, 9);
  Step();
  for (int32_t slot = 0; slot < 12; ++slot) {
    EXPECT_EQ(PlayerSetup::HasPad(g(), GetPlayerSetup(g()), slot), 0u) << slot;
  }
}

// --- Sign-in, notice, outro, sign-out message ---------------------------------------------------

TEST_F(MainMenuStates, TheSignInWaitsForTheSystemUiThenGoesOnOrBack) {
  for (bool signed_in : {true, false}) {
    SlotZero(0, signed_in);
    Enter(7, 6);
    Step();
    EXPECT_EQ(S().panelMode, 1u);
    Step();
    EXPECT_EQ(State(), 7) << "the sign-in UI is pending";
    // Nothing in the test closes the sign-in UI, so its end is played by clearing both flags by
    // hand.
    g().set_u8(kSignInUiRequested, 0);
    g().set_u8(kSystemUiVisible, 0);
    Step();
    EXPECT_EQ(Pending(), signed_in ? 8 : 6);
  }
}

TEST_F(MainMenuStates, TheNoticeLeadsToTheJoinWithAnInviteElseToTheMenu) {
  const GuestAddr panel = AddrOf(scene_, &Scene3::saveData);
  Enter(8, 6);
  Step();
  EXPECT_EQ(g().ref<SubStateMenuPanel>(panel).loadMode, 1);
  EXPECT_EQ(g().ref<SubStateMenuPanel>(panel).forceDeviceSelection, 0);
  Step();
  EXPECT_EQ(Pending(), 8);
  Choose(panel, 0);
  Step();
  EXPECT_EQ(Pending(), 9);
  // With an invite that is pending, fetched and from another console, the way out of the notice
  // changes from 9 to 32.
  g().set_u8(kInvitePending, 1);
  g().set_u8(kInviteFetched, 1);
  rex::StoreU64(g().base, kAcceptedInviteRecord + 8, 0x0009000012345678ull);  // another console
  Enter(8, 6);
  Step();
  Step();
  EXPECT_EQ(Pending(), 32);
}

TEST_F(MainMenuStates, TheOutroWaitsTwelveFramesOnlyWithThePairShown) {
  const GuestAddr on_screen = NextFakeAddress();
  uint32_t answer = 0;
  Fake(on_screen, [&](rex::Guest t) { t.ctx.r3.u64 = answer; });
  // Writes the fake into the sprite pair's own method table, so the scene's call reaches it. The
  // fake holds a reference to answer, so one installation serves both rounds of the loop.
  const GuestAddr table = g().u32(AddrOf(scene_, &Scene3::spritePair));
  g().set_u32(table + 4 * UiSpritePair::kSlotIsOffScreen, on_screen);
  for (uint32_t a : {0u, 1u}) {
    answer = a;
    Enter(32);
    Step();
    int frames = 0;
    while (State() == 32 && frames < 50) {
      Frame();
      ++frames;
    }
    // Answer 0 means the pair is still on screen, which costs 12 frames. Answer 1 lets the state
    // end within its first Step, so no further frame is counted.
    EXPECT_EQ(frames, a == 0 ? 12 : 0) << a;
    EXPECT_GE(State(), 33);
  }
}

TEST_F(MainMenuStates, TheSignOutBoxIsRetriedUntilTheSystemTakesIt) {
  // A host that keeps each box open: a second box is refused while the first is up.
  struct HoldingHost : xam::SystemUiHost {
    void ShowMessageBox(xam::MessageBoxRequest,
                        std::function<void(xam::MessageBoxAnswer)>) override {
      // The answer callback is dropped, so the box stays open until the system UI is reset.
      ++shown;
    }
    void ShowKeyboard(xam::KeyboardRequest, std::function<void(xam::KeyboardAnswer)>) override {}
    int shown = 0;
  } host;
  xam::SetSystemUiHost(&host);
  ShowLocalizedMessageBox(g());  // another box is up
  Enter(36, 9);
  Step();
  Step();
  EXPECT_EQ(State(), 36);
  // The refused box leaves the state in its entry, so each later step tries again until one is
  // taken.
  EXPECT_EQ(S().state.first, 1) << "the entry runs again";
  xam::ResetSystemUi();
  g().set_u8(kSystemUiVisible, 0);
  Step();
  // The two are the box opened at the start and the one taken after the reset; refused attempts
  // never reach the host.
  EXPECT_EQ(host.shown, 2);
  g().set_u8(kUserEventFlag, 1);
  Step();
  EXPECT_EQ(Pending(), 6);
  EXPECT_EQ(g().u8(kUserEventFlag), 0);
  // The host is a local object, so the system UI must let go of it before the test returns.
  xam::SetSystemUiHost(nullptr);
  xam::ResetSystemUi();
}

TEST_F(MainMenuStates, AnInviteOnTheTitleBindsItsUserAndGoesToTheJoin) {
  for (uint8_t chosen : {0, 1}) {
    // The invite's user is 2, already the active pad, so the storage choice is not reset. With no
    // device selected, a chosen byte of 1 leads to the notice (8) and 0 goes straight to the join
    // (32).
    g().set_u32(kActivePadWord, 2);
    g().set_u32(kStorageDeviceId, 0);
    Enter(6, 9);
    g().set_u8(kInvitePending, 1);
    g().set_u8(kInviteFetched, 1);
    g().set_u32(kInviteUser, 2);
    rex::StoreU64(g().base, kAcceptedInviteRecord + 8, 0x0009000012345678ull);  // another console
    g().set_u8(kStorageDeviceChosen, chosen);
    Step();
    EXPECT_EQ(PlayerSetup::GetPad(g(), GetPlayerSetup(g()), 0), 2);
    EXPECT_EQ(Pending(), chosen ? 8 : 32) << int(chosen) << ": the active pad stayed";
  }
}

// --- The main menu ------------------------------------------------------------------------------

TEST_F(MainMenuStates, EachMainMenuEntryHasItsSoundCodeAndState) {
  struct Case {
    int32_t index;
    uint32_t sound, code;
    int16_t next;
    bool menuClosed;
  } cases[] = {
      {0, 1, 2, 37, false}, {1, 1, 3, 37, false}, {2, 1, 4, 37, false},  {3, 1, 5, 37, false},
      {4, 1, 6, 37, false}, {5, 1, 7, 37, false}, {6, 69, 0, 9, true},   {7, 69, 0, 10, true},
      {8, 69, 0, 13, true}, {9, 69, 0, 14, true}, {10, 69, 0, 28, true},
  };
  const GuestAddr menu = AddrOf(scene_, &Scene3::mainMenu);
  // The 64-bit progress value is split over two flag words: the high half 3 goes to word 0 and the
  // low half 5 to word 1, and only for entries 2 and 3.
  rex::StoreU64(g().base, GetProgressData(g()), 0x0000000300000005ull);
  // Entries 0 to 5 leave the scene through state 37 with exit code index + 2 and do not close the
  // menu. Entries 6 to 10 keep code 0, close the menu and go to another screen.
  for (const Case& c : cases) {
    SlotZero(0, true);
    S().base.exitCode = 0;
    GS().flagWords[0] = 0;
    GS().flagWords[1] = 0;
    Enter(9, 10);
    Step();
    // Drops what the entry played, so the first sound in the list belongs to the choice.
    ClearSounds();
    Choose(menu, c.index);
    // Sets the pending state to a value that is not the closed one, so a close made by the handler
    // can be seen afterwards.
    W(menu).state.pending = -1;
    Scene3::RunState(g(), scene_);
    ASSERT_FALSE(Sounds().empty()) << c.index;
    EXPECT_EQ(Sounds().front(), c.sound) << c.index;
    EXPECT_EQ(S().base.exitCode, c.code) << c.index;
    EXPECT_EQ(Pending(), c.next) << c.index;
    EXPECT_EQ(W(menu).state.pending == kWidgetClosed, c.menuClosed) << c.index;
    const bool unlocks = c.index == 2 || c.index == 3;
    EXPECT_EQ(GS().flagWords[0], unlocks ? 3u : 0u) << c.index;
    EXPECT_EQ(GS().flagWords[1], unlocks ? 5u : 0u) << c.index;
    ClearBytes(menu);
  }
}

TEST_F(MainMenuStates, EveryArrivalAtTheMenuSavesAndACancelLeavesTheMenuOpen) {
  const GuestAddr menu = AddrOf(scene_, &Scene3::mainMenu);
  SlotZero(0, true);
  const GuestAddr image = GetSaveImage(g());
  g().set_u32(kSaveFileNames, CString("save"));
  for (int16_t from : {4, 10, 14}) {
    g().set_u8(image + kSaveBlocks[0].offset, 0xAB);  // the image differs from the live blocks
    // A selected device and an empty request slot are restored for each arrival, so the save
    // request found below was made in this round.
    g().set_u32(kStorageDeviceId, 5);
    g().set_u32(kPlatformRequestKind, kRequestNone);
    Enter(9, from);
    Step();
    EXPECT_EQ(g().u32(kPlatformRequestKind), uint32_t(kRequestContentSave)) << from;
  }
  W(menu).state.pending = -1;
  Back(menu);
  ClearSounds();
  Step();
  EXPECT_EQ(Pending(), 6);
  EXPECT_EQ(Sounds().front(), 333u);
  EXPECT_NE(W(menu).state.pending, kWidgetClosed);
}

TEST_F(MainMenuStates, TheQuitConfirmationLeavesForTheDashboardOrGoesBack) {
  const GuestAddr menu = AddrOf(scene_, &Scene3::noticeChoice);
  SlotZero(0, true);
  // Index 0 confirms and leaves with code 12 through the closing states; index 1 returns to the
  // menu (9) with the code untouched.
  for (int32_t index : {0, 1}) {
    S().base.exitCode = 0;
    Enter(28, 9);
    Step();
    Choose(menu, index);
    Step();
    EXPECT_EQ(S().base.exitCode, index == 0 ? 12u : 0u);
    EXPECT_EQ(index == 0 ? State() >= 37 : Pending() == 9, true) << index;
    ClearBytes(menu);
  }
}

TEST_F(MainMenuStates, TheListPanelsNoticeShowsMessageBThenReturnsToTheTwoChoiceMenu) {
  SlotZero(0, true);
  const GuestAddr panel = AddrOf(scene_, &Scene3::leaderboard);
  Enter(12, 10);
  Step();
  Back(panel);
  g().ref<LeaderboardPanel>(panel).closing = 1;
  Step();
  EXPECT_EQ(State(), 10);
  EXPECT_EQ(S().state.previous, 12);
  // Message B is reached from 10 and not directly from 12. It therefore remembers 10 as the state
  // it interrupted, and its answer returns there.
  EXPECT_EQ(Pending(), 30);
  Step();  // message B opens; its answer returns to the state it interrupted
  Choose(AddrOf(scene_, &Scene3::messageMenuA), 0);
  Step();
  EXPECT_EQ(Pending(), 10);
}

TEST_F(MainMenuStates, TwoChoiceItemOneNeedsAnOnlineUser) {
  SlotZero(0, true);
  const GuestAddr menu = AddrOf(scene_, &Scene3::twoChoice);
  Enter(10, 9);
  Step();
  Choose(menu, 1);
  Scene3::RunState(g(), scene_);
  EXPECT_EQ(Pending(), 30) << "the local profile is not online";
}

TEST_F(MainMenuStates, EachAnswerOfTheTwoChoiceMenuHasItsSound) {
  SlotZero(0, true);
  const GuestAddr menu = AddrOf(scene_, &Scene3::twoChoice);
  struct Case {
    int32_t choice;  // -1: backed out
    uint32_t sound;
    int16_t next;
  } cases[] = {{0, 69, 11}, {1, 69, 30}, {-1, 333, Scene3::kMainMenuState}};
  // Item 1 plays the accept sound 69 although it ends in the message (30); only backing out plays
  // 333.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    Enter(10, 9);
    Step();
    ClearSounds();
    ChooseOrBack(menu, c.choice);
    Scene3::RunState(g(), scene_);
    ASSERT_FALSE(Sounds().empty());
    EXPECT_EQ(Sounds().front(), c.sound);
    EXPECT_EQ(Pending(), c.next);
    ClearBytes(menu);
  }
}

// --- Settings -----------------------------------------------------------------------------------

TEST_F(MainMenuStates, TheSettingsMenusRouteByIndexAndCancel) {
  struct Case {
    int16_t state;
    uint32_t menu;
    int32_t index;  // -1: cancel
    int16_t next;
  } cases[] = {
      {14, offsetof(Scene3, settingsMenu), 0, 15},
      {14, offsetof(Scene3, settingsMenu), 3, 27},
      {14, offsetof(Scene3, settingsMenu), -1, 9},
      {15, offsetof(Scene3, settingsPanelsMenu), 2, 18},
      {15, offsetof(Scene3, settingsPanelsMenu), -1, 14},
      {20, offsetof(Scene3, padMenusMenu), 1, 22},
      {20, offsetof(Scene3, padMenusMenu), 2, 20},
      {23, offsetof(Scene3, valuePanelsMenu), 2, 26},
      {23, offsetof(Scene3, valuePanelsMenu), -1, 14},
  };
  SlotZero(0, true);
  for (const Case& c : cases) {
    Enter(c.state, 9);
    Step();
    ClearSounds();
    if (c.index < 0) {
      Back(At(c.menu));
    } else {
      Choose(At(c.menu), c.index);
    }
    // The return value is checked as well. A choice that moves on gives 0, so the next state
    // starts in the same frame, while a cancel, or a choice that stays put such as index 2 in
    // state 20, gives 1 and ends the frame.
    const uint32_t done = Scene3::RunState(g(), scene_);
    ASSERT_FALSE(Sounds().empty()) << c.state << " " << c.index;
    EXPECT_EQ(Sounds().front(), c.index < 0 ? 333u : 69u) << c.state << " " << c.index;
    EXPECT_EQ(Pending(), c.next) << c.state << " " << c.index;
    EXPECT_EQ(done, c.next == c.state || c.index < 0 ? 1u : 0u) << c.state << " " << c.index;
    ClearBytes(At(c.menu));
  }
}

TEST_F(MainMenuStates, SettingsPanelsLeaveOnlyThroughCancel) {
  SlotZero(0, true);
  const GuestAddr panel = AddrOf(scene_, &Scene3::decorated);
  Enter(17, 15);
  Step();
  // An accept byte on this panel must change nothing: the state stays 17 until the back byte is
  // set too.
  Choose(panel, 0);
  Step();
  EXPECT_EQ(Pending(), 17);
  Back(panel);
  ClearSounds();
  Step();
  EXPECT_EQ(Pending(), 15);
  // The whole list is compared, so a second sound played on the way out would fail the test as
  // well.
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
}

// The panels that keep the common leave: the back sound (333) as they return to their parent.
TEST_F(MainMenuStates, PanelsLeaveWithTheBackSound) {
  struct Case {
    int16_t state;
    uint32_t panel;
    int16_t parent;
  } cases[] = {
      {11, offsetof(Scene3, localRanking), 10},
      {16, offsetof(Scene3, slotPanel4), 15},
      {24, offsetof(Scene3, gameOptions), 23},
      {25, offsetof(Scene3, levelSettings), 23},
  };
  SlotZero(0, true);
  for (const Case& c : cases) {
    Enter(c.state, c.parent);
    Step();
    Back(At(c.panel));
    ClearSounds();
    Step();
    EXPECT_EQ(Pending(), c.parent) << c.state;
    EXPECT_EQ(Sounds(), std::vector<uint32_t>{333}) << c.state;
    ClearBytes(At(c.panel));
  }
}

TEST_F(MainMenuStates, ThePerPadMenusAreCentredOnTheConnectedPads) {
  image().F32(addr::kScreenCentreX, 640.0f);
  image().F32(comp::kBlurRectNear, 12.3f);
  image().F32(addr::kHalf, 0.5f);
  SlotZero(0, true);
  for (uint32_t n = 1; n <= 4; ++n) {
    for (uint32_t p = 0; p < 4; ++p) SetPadConnected(p, p < n);
    for (uint32_t k = 0; k < 4; ++k)
      W(AddrOf(scene_, &Scene3::padMenusA) + k * sizeof(OptionListMap6Panel)).width = 200.1f;
    Enter(21, 20);
    Step();
    // One menu's width plus the gap: 200.1 + 12.3 = 212.4. The expected places are compared for
    // equality, so they are computed in single precision with one rounding per operation, and in a
    // fixed order.
    const float step = rex::ppc::AddS(200.1f, 12.3f);
    const float t = rex::ppc::MulS(step, 0.5f);
    // The row is centred on 640 by starting (n - 1) half steps to its left. For three pads that is
    // 640 - 2 * 106.2 = 427.6, followed by 640 and 852.4; a single pad's menu sits at 640.
    float x = std::fmaf(-float(n - 1), t, 640.0f);
    for (uint32_t k = 0; k < 4; ++k) {
      const Widget& w = W(AddrOf(scene_, &Scene3::padMenusA) + k * sizeof(OptionListMap6Panel));
      if (k < n) {
        EXPECT_EQ(w.position.x, x) << n << " " << k;
        x = rex::ppc::AddS(x, step);
      } else {
        EXPECT_EQ(w.state.pending, kWidgetClosed) << n << " " << k;
      }
    }
  }
}

TEST_F(MainMenuStates, StartClosesOnlyOpenPerPadMenusAndAllDoneReturnsTo20) {
  SlotZero(0, true);
  auto menu = [&](uint32_t k) {
    return AddrOf(scene_, &Scene3::padMenusB) + k * uint32_t(sizeof(OptionListMap7Panel));
  };
  // START in either set of per-pad menus: only a menu in state 3 is closed; one opening (1, 2),
  // closing (4), idle or closed keeps its state.
  struct Set {
    int16_t state;
    GuestAddr first;
    uint32_t stride;
  };
  const Set sets[] = {
      {21, AddrOf(scene_, &Scene3::padMenusA), uint32_t(sizeof(OptionListMap6Panel))},
      {22, AddrOf(scene_, &Scene3::padMenusB), uint32_t(sizeof(OptionListMap7Panel))}};
  const std::array<std::array<int16_t, 4>, 2> rounds = {{{1, 2, 3, 4}, {0, 3, 5, 3}}};
  for (const Set& set : sets) {
    for (const auto& states : rounds) {
      SCOPED_TRACE(testing::Message()
                   << set.state << ": " << states[0] << states[1] << states[2] << states[3]);
      Enter(set.state, 20);
      // The entry has to run before the states are planted, since it opens the menus and would
      // overwrite them.
      Step();
      for (uint32_t k = 0; k < 4; ++k) {
        Widget& w = W(set.first + k * set.stride);
        w.state.current = states[k];
        w.state.pending = states[k];
      }
      S().listener.pad.pressed = kStart;
      Step();
      // The scene is reused for the next round, where a START still held down would end the state
      // too early.
      S().listener.pad.pressed = 0;
      EXPECT_EQ(Pending(), 20);
      for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(W(set.first + k * set.stride).state.pending,
                  states[k] == kWidgetActive ? int16_t{kWidgetClosed} : states[k])
            << k;
      }
    }
  }

  Enter(22, 20);
  Step();
  // Three menus are finished through closedFlag and the last through its back byte. Both count as
  // done, and the scene returns to 20 only when all four are.
  for (uint32_t k = 0; k < 3; ++k) W(menu(k)).closedFlag = 1;
  Step();
  EXPECT_EQ(Pending(), 22) << "menu 3 is not finished";
  Back(menu(3));
  Step();
  EXPECT_EQ(Pending(), 20);
}

TEST_F(MainMenuStates, ASignOutInASettingsScreenSendsToTheTitle) {
  SlotZero(0, false);
  for (int16_t state : {14, 16, 21, 24, 26, 27}) {
    Enter(state, 9);
    // The first step runs the screen's entry and the second lets it notice the missing sign-in.
    // The two bounds admit only states 6 and 7.
    Step();
    Step();
    EXPECT_GE(State(), 6) << state;
    EXPECT_LE(State(), 6 + 1) << state;
  }
}

// --- Player join and session start --------------------------------------------------------------

class PlayerJoin : public MainMenuStates {
 protected:
  GuestAddr Panel(uint32_t k) {
    return AddrOf(scene_, &Scene3::joinPanels) + k * uint32_t(sizeof(JoinPanel));
  }
  // Pads joined on panels: panel k's player slot holds pad k.
  void Joined(std::initializer_list<uint32_t> pads) {
    // Slots of pads that are not named keep what they held.
    for (uint32_t k : pads) PlayerSetup::SetPad(g(), GetPlayerSetup(g()), int32_t(k), uint8_t(k));
  }
  void JoinOpen() {
    Enter(33, 32);
    Step();
    // START is ignored until the first panel is active, so the panel is put in that state directly
    // instead of waiting for its opening.
    W(Panel(0)).state.current = int16_t(kWidgetActive);
    W(Panel(0)).state.pending = int16_t(kWidgetActive);
  }
};

TEST_F(PlayerJoin, StartNumbersTheJoinedPadsAndWithoutAnOnlineUserShowsMessageB) {
  JoinOpen();
  Joined({0, 2});
  S().listener.pad.pressed = kStart | kCancel;  // start wins
  ClearSounds();
  Step();
  ASSERT_FALSE(Sounds().empty());
  EXPECT_EQ(Sounds().front(), 69u);
  EXPECT_EQ(g().u32(kLocalPlayerSlots + 0), 0u);
  // The joined pads are packed without gaps: pad 2 sat in player slot 2 but becomes the second
  // local player, one 4-byte word after pad 0.
  EXPECT_EQ(g().u32(kLocalPlayerSlots + 4), 2u);
  EXPECT_EQ(Pending(), 30);
  for (int32_t slot = 1; slot < 12; ++slot) {
    EXPECT_EQ(PlayerSetup::HasPad(g(), GetPlayerSetup(g()), slot), 0u) << slot;
  }
}

TEST_F(PlayerJoin, StartBeforeTheFirstPanelIsOpenIsIgnored) {
  Enter(33, 32);
  Step();
  S().listener.pad.pressed = kStart;
  Step();
  EXPECT_EQ(Pending(), 33);
}

TEST_F(PlayerJoin, TheDialogsAnswerEndsTheSceneWithTheSessionsProperties) {
  struct Case {
    uint32_t second, code;
    bool properties;
  } cases[] = {{1, 10, true}, {0, 9, true}, {0, 9, false}};
  // The dialog's second value picks the exit code, 1 giving 10 and 0 giving 9. Properties 18 and
  // 19 replace the two flag words; when the service does not hold them, the words keep 0x11 and
  // 0x22.
  for (const Case& c : cases) {
    GS().flagWords[0] = 0x11;
    GS().flagWords[1] = 0x22;
    if (c.properties) {
      SetSessionProperties(
          {{kPropertyInt0A, 77}, {kPropertyInt18, 0x100}, {kPropertyInt19, 0x200}});
    } else {
      // A service with an empty list is still installed, so each query is answered with 0.
      SetSessionProperties({});
    }
    S().base.exitCode = 0;
    Enter(34, 33);
    Step();
    EXPECT_EQ(S().panelMode, 3u);
    S().flow.flowResult = 1;
    S().flow.flowArgA = c.second;
    Step();
    EXPECT_EQ(S().base.exitCode, c.code);
    EXPECT_EQ(GS().flagWords[0], c.properties ? 0x100u : 0x11u);
    EXPECT_EQ(GS().flagWords[1], c.properties ? 0x200u : 0x22u);
    EXPECT_GE(State(), 37);
  }
  Enter(34, 33);
  Step();
  // Result 2, unlike 1, does not end the scene but sends it back to the title (6).
  S().flow.flowResult = 2;
  Step();
  EXPECT_EQ(Pending(), 6);
}

}  // namespace
}  // namespace qf::test
