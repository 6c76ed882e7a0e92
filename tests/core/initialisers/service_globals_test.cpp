// The start state of the frame, draw-list, input, sound, session, scene and record globals, and
// the exit routines that release them. Expected values are written out from the globals' tables,
// apart from the code's descriptions.
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "core/containers/guest_containers.h"
#include "core/drawing/draw_lists.h"
#include "core/initialisers/service_globals.h"
#include "core/main_loop/standard_exception.h"
#include "core/records/global_records.h"
#include "platform/crt/crt.h"
#include "platform/crt/crt_exit.h"
#include "platform/guest_addresses.h"
#include "platform/xapi/system_time.h"
#include "tests/core/support/initialiser_fixture.h"

namespace qf::test {
namespace {

// Adds to the initialiser fixture a reset runtime library state, a record of process ends and
// floats that tell where they were copied from. A fatal stop is only noted in ends_, so the code
// that raised it gets control back and a test can look at what it left behind. The clean-up sits
// in the destructor because that also runs when an ASSERT leaves a test early.
class ServiceGlobals : public InitialiserTest {
 protected:
  ServiceGlobals() {
    crt::ResetCrtState();
    crt::SetProcessEnd([this](int32_t status) { ends_.push_back(status); });
    // After this a float in the range stands for its own address, and Decode turns a copied float
    // back into that address. A test can thus tell which constant an initialiser read, not just
    // what value it stored.
    PlantSources(0x82000000, 0x82020000);
  }
  ~ServiceGlobals() override {
    crt::ResetCrtState();
    xapi::SetFixedSystemTime(std::nullopt);
  }
  // Canaries around and in [first, end), then the initialiser.
  void RunOver(uint32_t initialiser, uint32_t first, uint32_t end) {
    // The fill has to come before the run: a word the routine skips still holds kSentinel
    // afterwards, and a write outside the range breaks a guard. Contents inside the range are left
    // for the caller to check. Anything planted there earlier is lost, so a test that needs input
    // in the range plants and runs by hand.
    PlantTarget(first, end);
    Run(initialiser);
    ExpectGuards(first, end);
  }
  std::vector<uint32_t> Words(uint32_t first, uint32_t count) {
    std::vector<uint32_t> w;
    for (uint32_t i = 0; i < count; ++i) w.push_back(g().u32(first + 4 * i));
    return w;
  }
  // The address each of the four floats of a Vec4 was copied from.
  std::vector<uint32_t> Vec4Sources(uint32_t v) {
    std::vector<uint32_t> s;
    for (uint32_t i = 0; i < 4; ++i) s.push_back(Decode(g().f32(v + 4 * i)));
    return s;
  }
  std::vector<int32_t> ends_;
};

TEST_F(ServiceGlobals, ListHeadsAreEmptyWithTheirOwnSentinels) {
  PlantTarget(0x8297BF80, 0x8297C058);
  Run(InitDrawLayerListsAddress);
  Run(InitDrawPassListsAddress);
  ExpectGuards(0x8297BF80, 0x8297C058);
  std::set<uint32_t> sentinels;
  // The range is 216 bytes, so heads 12 bytes apart give 18: sixteen layer lists and two pass
  // lists.
  for (uint32_t h = 0x8297BF80; h < 0x8297C058; h += 12) {
    uint32_t s = g().u32(h);
    ASSERT_NE(s, 0u);
    sentinels.insert(s);
    EXPECT_EQ(g().u32(h + 4), 0u);
    EXPECT_EQ(g().u32(h + 8), kSentinel) << "the third word is not written";
    EXPECT_EQ(g().u32(s), s);
    EXPECT_EQ(g().u32(s + 4), s);
  }
  // A set drops repeats, so 18 entries mean that no two heads share a sentinel.
  EXPECT_EQ(sentinels.size(), 18u);
  EXPECT_EQ(crt::ExitListSize(), 2u);
}

TEST_F(ServiceGlobals, FrameGlobalsStartState) {
  // The 168 bytes hold three records of 56, and the last word of each, at +52, must come out as 0.
  RunOver(0x828ECC58, 0x8297B198, 0x8297B240);
  for (uint32_t s = 0x8297B198; s < 0x8297B240; s += 56) EXPECT_EQ(g().u32(s + 52), 0u);
  // Two routines fill these 16 bytes between them, so the canaries are planted once. Planting
  // again between the runs would wipe what the first one stored.
  PlantTarget(0x8297B240, 0x8297B250);
  Run(0x828ECCA8);
  Run(0x828ECCB8);
  ExpectGuards(0x8297B240, 0x8297B250);
  EXPECT_EQ(Words(0x8297B240, 4), std::vector<uint32_t>(4, g().u32(addr::kCoordLow)));
  // The text colour keeps what the image holds.
  RunOver(InitTextColourAddress, 0x8297B250, 0x8297B260);
  EXPECT_EQ(Words(0x8297B250, 4), std::vector<uint32_t>(4, kSentinel));
  for (uint32_t m : {0x8297BE28u, 0x8297BE68u, 0x8297BEA8u}) {
    // The matrices are 64 bytes apart and their initialisers 16, so 0x8297BE68 gives 64 / 64 * 16
    // = 16 and the routine at 0x828ECD78. In the check below, i % 5 == 0 picks words 0, 5, 10 and
    // 15, the diagonal of a 4x4 matrix.
    RunOver(0x828ECD68 + (m - 0x8297BE28) / 64 * 16, m, m + 64);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(g().f32(m + 4 * i), i % 5 == 0 ? 1.0f : 0.0f);
  }
  RunOver(InitGraphicsStateAddress, 0x8297BF28, 0x8297BF80);
  EXPECT_EQ(g().u8(0x8297BF28 + 16), 1u);
  EXPECT_EQ(g().u32(0x8297BF28 + 20), 6u);
  EXPECT_EQ(Vec4Sources(0x8297BF28 + 32), (std::vector<uint32_t>{addr::kCoordHigh, addr::kCoordHigh,
                                                                 addr::kCoordHigh, 0x82000D9C}));
  EXPECT_EQ(Decode(g().f32(0x8297BF28 + 84)), 0x82000D90u);
  // The font bundle: words +0 to +24 cleared, +28 the image's.
  RunOver(InitFontBundleAddress, 0x8297ECA4, 0x8297ECC0);
  EXPECT_EQ(Words(0x8297ECA4, 7), std::vector<uint32_t>(7, 0u));
  EXPECT_EQ(g().u32(0x8297ECA4 + 28), kGuard);
  // Nine initialisers have run by now and only one of them has registered an exit routine.
  EXPECT_EQ(crt::ExitListSize(), 1u);
}

TEST_F(ServiceGlobals, PalettesAndTheColourTable) {
  const std::vector<std::pair<uint32_t, std::vector<uint32_t>>> floats = {
      {0x828ECF18, {addr::kCoordHigh, addr::kCoordHigh, addr::kCoordHigh, addr::kCoordHigh}},
      {0x828ECF38, {addr::kCoordLow, addr::kCoordLow, addr::kCoordLow, addr::kCoordHigh}},
      {0x828ECF88, {addr::kCoordLow, addr::kCoordHigh, addr::kCoordLow, addr::kCoordHigh}},
      {0x828ECFB0, {addr::kCoordLow, addr::kCoordLow, addr::kCoordHigh, addr::kCoordHigh}},
      {0x828ECFD8, {addr::kCoordHigh, addr::kCoordHigh, addr::kCoordLow, addr::kCoordHigh}},
      {0x828ED028, {addr::kCoordLow, addr::kCoordHigh, addr::kCoordHigh, addr::kCoordHigh}},
  };
  // Paired with floats by position, so both lists must keep the same length and order. The
  // addresses are written out because they are not evenly spaced: 0x8297C068 is followed by
  // 0x8297C088.
  const uint32_t entries[] = {0x8297C058, 0x8297C068, 0x8297C088,
                              0x8297C098, 0x8297C0A8, 0x8297C0C8};
  for (size_t i = 0; i < floats.size(); ++i) {
    // Running entry by entry puts guards right against each 16-byte colour, so a routine that
    // spills into its neighbour is caught.
    RunOver(floats[i].first, entries[i], entries[i] + 16);
    EXPECT_EQ(Vec4Sources(entries[i]), floats[i].second) << std::hex << floats[i].first;
  }
  // Packed colours read 0xAARRGGBB.
  const std::vector<std::array<uint32_t, 3>> packed = {
      {0x828ED050, 0x8297C0D8, 0xFFFFFFFF}, {0x828ED070, 0x8297C0DC, 0xFF000000},
      {0x828ED090, 0x8297C0E0, 0xFFFF0000}, {0x828ED0D0, 0x8297C0E8, 0xFF0000FF},
      {0x828ED0F0, 0x8297C0EC, 0xFFFFFF00}, {0x828ED110, 0x8297C0F0, 0xFFFF00FF},
      {0x828ED130, 0x8297C0F4, 0xFF00FFFF}};
  for (const auto& [init, at, colour] : packed) {
    RunOver(init, at, at + 4);
    EXPECT_EQ(g().u32(at), colour) << std::hex << init;
  }
  RunOver(0x82900950, 0x829CC868, 0x829CC928);
  // Source addresses of the first three floats of twelve colours, 192 bytes in all; the fourth
  // float comes from kCoordHigh in each. The last row reads one constant, 0x82018368, three times.
  const uint32_t rgb[12][3] = {
      {0x820183A0, addr::kCoordLow, addr::kCoordLow}, {0x82018398, addr::kCoordLow, 0x8201839C},
      {0x820183A0, 0x82018394, addr::kCoordLow},      {addr::kCoordLow, 0x8201838C, 0x82018390},
      {0x820183A0, addr::kCoordLow, 0x8201839C},      {0x82018384, 0x820183A0, 0x82018388},
      {0x820183A0, 0x82018380, addr::kCoordLow},      {0x82018378, addr::kCoordLow, 0x8201837C},
      {0x820183A0, 0x82018370, 0x82018374},           {0x8201836C, 0x82018388, addr::kCoordLow},
      {0x82018388, 0x820183A0, 0x820183A0},           {0x82018368, 0x82018368, 0x82018368}};
  for (uint32_t i = 0; i < 12; ++i) {
    EXPECT_EQ(Vec4Sources(0x829CC868 + 16 * i),
              (std::vector<uint32_t>{rgb[i][0], rgb[i][1], rgb[i][2], addr::kCoordHigh}))
        << i;
  }
}

TEST_F(ServiceGlobals, PointGridsWriteOnlyTheLeadingVec2OfTheirEntries) {
  const std::vector<std::array<uint32_t, 3>> grids = {{0x828ED150, 0x8297C0F8, 9},
                                                      {0x828ED1A0, 0x8297C188, 25},
                                                      {0x828ED240, 0x8297C628, 81},
                                                      {0x828ED290, 0x8297CB38, 121},
                                                      {0x828ED2E0, 0x8297D2C8, 169}};
  // The counts are squares, from 3x3 to 13x13, at 16 bytes an entry. The first grid ends at
  // 0x8297C0F8 + 144 = 0x8297C188, where the second begins. Planting guards around the second
  // writes into the first, so each grid has to be checked before the next one is run.
  for (const auto& [init, first, n] : grids) {
    RunOver(init, first, first + 16 * n);
    for (uint32_t k = 0; k < n; ++k) {
      uint32_t e = first + 16 * k;
      // ASSERT ends the test at the first bad entry, where EXPECT could report the same mistake
      // for up to 169 entries of a grid.
      ASSERT_EQ(Decode(g().f32(e)), addr::kCoordLow);
      ASSERT_EQ(Decode(g().f32(e + 4)), addr::kCoordLow);
      ASSERT_EQ(g().u32(e + 8), kSentinel);
      ASSERT_EQ(g().u32(e + 12), kSentinel);
    }
  }
}

TEST_F(ServiceGlobals, InputSoundAndSessionGlobalsStartState) {
  RunOver(InitPadRecordsAddress, 0x82991138, 0x82991228);  // all twelve pad records: 240 bytes
  EXPECT_EQ(Words(0x82991138, 60), std::vector<uint32_t>(60, 0u));
  for (uint32_t latch : {0x828ED490u, 0x828ED858u, 0x82900738u}) {
    // Three latches of the same nine-byte form. Guest words are big-endian, so a second word of
    // 0x00000001 means that byte 7 is set and bytes 4 to 6 are clear. Byte 8 is read by itself
    // because the range ends there.
    uint32_t at = latch == 0x828ED490 ? 0x82991228 : latch == 0x828ED858 ? 0x829AAEC0 : 0x829B2184;
    RunOver(latch, at, at + 9);
    EXPECT_EQ(Words(at, 2), (std::vector<uint32_t>{0, 0x00000001}));
    EXPECT_EQ(g().u8(at + 8), 0u);
  }
  // Only the bounds are checked here: twelve records of 56 bytes, 672 in all, with no write next
  // to them.
  RunOver(0x828ED4B0, 0x82991270, 0x82991270 + 12 * 56);
  RunOver(InitMusicFadeRecordsAddress, 0x82991724, 0x82991744);
  // Two records of 16 bytes. The first word of each is the address 0x82001008 itself, not the
  // float planted there.
  EXPECT_EQ(Words(0x82991724, 8),
            (std::vector<uint32_t>{0x82001008, 0, 0, 0, 0x82001008, 0, 0, 0}));

  RunOver(InitSoundBankMapAddress, 0x829916F4, 0x82991700);
  // The map's first word is left alone, its head pointer is at +4 and its count at +8. The head of
  // an empty map links to itself three times, the same state the erase test expects once all
  // elements are gone.
  EXPECT_EQ(g().u32(0x829916F4), kSentinel);
  EXPECT_EQ(g().u32(0x829916FC), 0u);
  uint32_t head = g().u32(0x829916F8);
  EXPECT_EQ(Words(head, 3), std::vector<uint32_t>(3, head));
  EXPECT_EQ(g().u8(head + 20), 1u);
  EXPECT_EQ(g().u8(head + 21), 1u);

  // Only the sentinel pointer is in range. The element count in the next word, 0x82991C38, holds a
  // guard during the run, which shows that the initialiser leaves the count as the image has it.
  RunOver(InitAwardPendingListAddress, 0x82991C34, 0x82991C38);
  uint32_t sentinel = g().u32(0x82991C34);
  EXPECT_EQ(heap().BlockSize(sentinel), 16u);
  EXPECT_EQ(Words(sentinel, 2), std::vector<uint32_t>(2, sentinel));

  RunOver(InitSessionPlayerNamesAddress, 0x829A1978, 0x829A1978 + 12 * 28);
  for (uint32_t e = 0x829A1978; e < 0x829A1978 + 12 * 28; e += 28) {
    EXPECT_EQ(g().u16(e), 0u);
    EXPECT_EQ(g().u32(e + 16), 0u);
    // Capacity 7 is the inline limit: seven 16-bit characters and a terminator fill the 16 bytes
    // in front of the length at +16.
    EXPECT_EQ(g().u32(e + 20), 7u);
  }
  RunOver(InitSessionRequestSlotsAddress, 0x829A1AC8, 0x829A1AC8 + 36 * 48);
  for (uint32_t s = 0x829A1AC8; s < 0x829A1AC8 + 36 * 48; s += 48) {
    ASSERT_EQ(Words(s, 12), (std::vector<uint32_t>{0, 0, 0, 0xFFFFBEEF, 0, 0, 0xFFFFFFFF,
                                                   0xFFFF0000, 0, 0, 0x0000BEEF, 0}));
  }
  // The sound bank map, the award list, the player names and the request slots register one
  // routine each. The pad, latch and fade initialisers add none.
  EXPECT_EQ(crt::ExitListSize(), 4u);
}

TEST_F(ServiceGlobals, SceneAndRecordGlobalsStartState) {
  RunOver(InitSceneWorkRecordAddress, 0x829CC7D8, 0x829CC868);
  for (uint32_t i = 0; i < 9; ++i) {
    // Vectors 0 to 3 are wholly kCoordHigh and 4 to 7 wholly kCoordLow. Vector 8 is kCoordLow with
    // kCoordHigh in its fourth float.
    std::vector<uint32_t> want(4, i < 4 ? addr::kCoordHigh : addr::kCoordLow);
    if (i == 8) want[3] = addr::kCoordHigh;
    EXPECT_EQ(Vec4Sources(0x829CC7D8 + 16 * i), want) << i;
  }
  // The pack record's vector is emptied, not freed.
  const uint32_t r = GlobalRecordAddress(GlobalRecord::kResourcePackHandle);
  // RunOver will not do here, since the vector's words must be planted after the fill and before
  // the run.
  PlantTarget(r, r + 60);
  uint32_t block = Alloc(16);
  image().Words(r + 24, {block, block + 8, block + 16});
  Run(InitResourcePackRecordAddress);
  ExpectGuards(r, r + 60);
  // The end pointer at +28 falls back from block + 8 to block, while begin and capacity keep their
  // values, so the record still owns its storage. The word at +36 is not written.
  EXPECT_EQ(Words(r, 10),
            (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, block, block, block + 16, kSentinel}));
  EXPECT_EQ(Words(r + 40, 2), (std::vector<uint32_t>{0, 0x00000001}));
  EXPECT_EQ(g().u32(r + 52), 0u);
  EXPECT_EQ(g().u8(r + 56), 0u);
  EXPECT_EQ(crt::ExitListSize(), 1u);
}

// 0x8297B180 is the source divided by itself: not a number for 0, infinity and not-a-number,
// and 1 for a subnormal source although vector code left flush-to-zero on.
TEST_F(ServiceGlobals, TheSelfQuotientIsComputed) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float tiny = std::numeric_limits<float>::denorm_min();
  for (float x : {0.0f, inf, nan}) {
    image().F32(0x82000958, x);
    // Vector mode flushes subnormals to zero and is entered anew before each run, so the routine
    // has to leave it by itself. Otherwise tiny would be divided as 0 / 0 and give not-a-number in
    // place of 1.
    EnterVectorMode();
    Run(0x828ECC20);
    EXPECT_TRUE(std::isnan(g().f32(0x8297B180))) << x;
  }
  for (float x : {3.0f, tiny}) {
    image().F32(0x82000958, x);
    EnterVectorMode();
    Run(0x828ECC20);
    EXPECT_EQ(g().f32(0x8297B180), 1.0f) << x;
  }
  image().F32(0x82000954, 6.0f);
  image().F32(0x82000958, 4.0f);
  // The second quotient has two different operands: 6 / 4 = 1.5, where swapped ones would give
  // about 0.67.
  Run(0x828ECC38);
  EXPECT_EQ(g().f32(0x8297B184), 1.5f);
}

TEST_F(ServiceGlobals, TheSeedOfTheEffectGenerator) {
  // The seed is taken from the clock, so the clock is pinned before the run. Of the generator's
  // three words the first must survive, the second becomes the seed and the third is cleared.
  xapi::SetFixedSystemTime(xapi::TimeFieldsToTime(
      {.year = 2009, .month = 3, .day = 15, .hour = 12, .minute = 0, .second = 0}));
  image().Words(0x82911D54, {0x12345678, 0xAAAAAAAA, 0xBBBBBBBB});
  Run(InitSpriteJitterGeneratorAddress);
  EXPECT_EQ(Words(0x82911D54, 3), (std::vector<uint32_t>{0x12345678, 174997650u, 0}));
}

TEST_F(ServiceGlobals, NoMemoryForAHeadIsFatalAndRegistersNothing) {
  for (uint32_t init : {InitSoundBankMapAddress, InitAwardPendingListAddress}) {
    SCOPED_TRACE(init);
    ends_.clear();
    // Both globals are planted again for each routine, so one set of checks serves both: the
    // failing routine has stored nothing in its own global and has not touched the other.
    image().Words(0x829916F4, {kSentinel, kSentinel, kSentinel});
    image().U32(0x82991C34, kSentinel);
    heap().FailAll(true);
    Run(init);
    heap().FailAll(false);
    // The recorded stop returns to its caller, so the routine carries on after it. It must then
    // neither store a null head nor register an exit routine that would later walk one.
    EXPECT_EQ(ends_, std::vector<int32_t>{crt::kFatalStopCode});
    EXPECT_EQ(crt::ExitListSize(), 0u);
    EXPECT_EQ(g().u32(0x829916F8), kSentinel) << "no head stored";
    EXPECT_EQ(g().u32(0x82991C34), kSentinel) << "no sentinel stored";
  }
  EXPECT_TRUE(logs().Contains("fatal error: status 0xC0000417, stop code 30"));
}

TEST_F(ServiceGlobals, TheRaiseTellsTheHandlerThenTheObjectThenStops) {
  const uint32_t handler = NextFakeAddress(), raised = NextFakeAddress();
  std::vector<uint32_t> order;
  Fake(handler, [&](rex::Guest) { order.push_back(handler); });
  Fake(raised, [&](rex::Guest) { order.push_back(raised); });
  image().U32(kRaiseHandler, handler);
  // The object's own call goes through the third slot of its table, at +8; the two slots before it
  // are 0.
  image().VTable(OutOfMemoryException::kVTable, {0, 0, raised});
  RaiseOutOfMemory(g());
  EXPECT_EQ(order, (std::vector<uint32_t>{handler, raised}));
  ASSERT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[0].r3, calls()[1].r3) << "both are handed the object";
  EXPECT_EQ(g().u32(uint32_t(calls()[0].r3)), OutOfMemoryException::kVTable);
  EXPECT_EQ(g().u32(uint32_t(calls()[0].r3) + 4), 0u);
  EXPECT_EQ(ends_, std::vector<int32_t>{crt::kFatalStopCode});
}

// The exit list over filled containers: everything the initialisers and the game put in them is
// freed, and nothing else.
TEST_F(ServiceGlobals, TheExitListReleasesFilledGlobals) {
  image().Words(0x829109D4, {0, 0, 0, 0, 0, 15});  // the sound folder, empty in the image
  image().U32(0x8297ECA4 + 28, 0);
  // Counted before the initialisers run, so the heads and sentinels they allocate must be gone at
  // the end as well.
  const uint32_t blocks = heap().live_blocks();
  for (uint32_t init : {InitFontBundleAddress, InitSoundBankMapAddress, InitAwardPendingListAddress,
                        InitSessionPlayerNamesAddress, InitSessionRequestSlotsAddress,
                        InitResourcePackRecordAddress}) {
    Run(init);
  }
  EXPECT_EQ(crt::ExitListSize(), 6u);
  // A full map.
  for (uint32_t k = 0; k < 40; ++k) ASSERT_TRUE(OrderedMapInsert(g(), 0x829916F4, k * 7 % 40, k));
  // Three award nodes: three blocks and the sentinel.
  uint32_t sentinel = g().u32(0x82991C34), prev = sentinel;
  // A node begins with its next and previous links and goes in at the tail: it points on to the
  // sentinel and back to prev, then both of those are turned to it. The count lives outside the
  // list and is set by hand afterwards.
  for (int i = 0; i < 3; ++i) {
    uint32_t n = Alloc(16);
    image().Words(n, {sentinel, prev});
    g().set_u32(prev, n);
    g().set_u32(sentinel + 4, n);
    prev = n;
  }
  image().U32(0x82991C38, 3);
  // Player names on either side of the inline limit: capacity 7 stays inline, 8 is freed.
  const uint32_t wide = Alloc(32);
  image().Words(0x829A1978 + 28 * 11, {wide, 0, 0, 0, 9, 8});
  // With capacity 7 the first word is text and not a pointer, so the exit routine must not free
  // 0x00410042.
  image().Words(0x829A1978 + 28 * 10, {0x00410042, 0, 0, 0, 2, 7});
  // The sound folder on the heap (capacity 16), registered by its own initialiser.
  const uint32_t narrow = Alloc(32);
  image().Words(0x829109D4, {narrow, 0, 0, 0, 20, 16});
  // Registered after the other six, so its exit routine is the first to run.
  Run(0x828ED500);
  // The font bundle's SDK branch: the copy and the data block.
  const uint32_t copy = crt::OperatorNewArray(g(), 64);
  // The two blocks come from different allocators. The 0 in the bundle's last word, +28, selects
  // the branch that frees the data block at +8.
  const uint32_t data = crt::SdkAlloc(g(), 64, 0x807F0000);
  image().Words(0x8297ECA4, {copy, 64, data, 64, copy + 4, 0, 1, 0});
  const uint32_t request_slots = g().u32(0x829A1AC8 + 24);

  crt::RunExitList(g());
  EXPECT_EQ(heap().live_blocks(), blocks);
  EXPECT_FALSE(logs().Contains("not an allocated block"));
  EXPECT_EQ(g().u32(0x829916FC), 0u);
  EXPECT_EQ(g().u32(0x82991C38), 0u);
  EXPECT_EQ(Words(0x829A1978 + 28 * 10 + 16, 2), (std::vector<uint32_t>{0, 7}));
  EXPECT_EQ(Words(0x829A1978 + 28 * 11 + 16, 2), (std::vector<uint32_t>{0, 7}));
  EXPECT_EQ(Words(0x829109D4 + 16, 2), (std::vector<uint32_t>{0, 15}));
  EXPECT_EQ(Words(0x8297ECA4, 8), std::vector<uint32_t>(8, 0u));
  EXPECT_EQ(g().u32(0x829A1AC8 + 24), request_slots) << "the request slots' exit routine is inert";
}

TEST_F(ServiceGlobals, TheFontBundlesGpuBranchKeepsTheSdkBlock) {
  const uint32_t blocks = heap().live_blocks();
  const uint32_t copy = crt::OperatorNewArray(g(), 64);
  const uint32_t gpu = crt::SdkAlloc(g(), 64, 0x807F0000);
  // A non-zero word at +28 selects the other branch. The word at +8 is 0x12340000, which no
  // allocator gave out here, so it must be cleared without being freed.
  image().Words(0x8297ECA4, {copy, 64, 0x12340000, 64, copy + 4, 0, 1, gpu});
  Run(ReleaseFontBundleAddress);
  EXPECT_EQ(heap().live_blocks(), blocks);
  EXPECT_EQ(Words(0x8297ECA4, 8), std::vector<uint32_t>(8, 0u));
  EXPECT_FALSE(logs().Contains("not an allocated block"));
}

TEST_F(ServiceGlobals, ErasingTheWholeMapAndPartOfIt) {
  Run(InitSoundBankMapAddress);
  for (uint32_t k = 1; k <= 5; ++k) ASSERT_TRUE(OrderedMapInsert(g(), 0x829916F4, k, k));
  const uint32_t head = g().u32(0x829916F8);
  // Allocated before the count is taken, so that it does not disturb the difference of five blocks
  // checked at the end.
  const uint32_t result = Alloc(4);
  const uint32_t blocks = heap().live_blocks();
  // Part of the map is not erased here.
  uint32_t first = OrderedMapFirst(g(), 0x829916F4);
  // A range of one element, from first up to its successor, is turned down: the result is first,
  // the count stays 5, and first remains valid for the next call.
  OrderedMapEraseRange(g(), result, 0x829916F4, first, OrderedMapNext(g(), first));
  EXPECT_EQ(g().u32(result), first);
  EXPECT_EQ(g().u32(0x829916FC), 5u);
  EXPECT_TRUE(logs().Contains("not built"));
  // From the first element to the head: every node freed, the head linked to itself.
  OrderedMapEraseRange(g(), result, 0x829916F4, first, head);
  EXPECT_EQ(g().u32(result), head);
  EXPECT_EQ(g().u32(0x829916FC), 0u);
  EXPECT_EQ(Words(head, 3), std::vector<uint32_t>(3, head));
  // Five blocks and not six: the head stays allocated and the map is left empty.
  EXPECT_EQ(heap().live_blocks(), blocks - 5);
}

}  // namespace
}  // namespace qf::test
