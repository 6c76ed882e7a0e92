/*
 * Checks how start-up routines set up the file loader, the buffer names, the sound string and
 * vector, a state latch and two random generators, and how exit routines empty those that own
 * storage. A test usually fills a global with canaries, runs the routine by its guest address and
 * reads the fields back. Where storage is involved it then plants heap blocks in the same global,
 * runs the exit list and compares the live block count with one taken beforehand, so planting,
 * counting and running must keep that order. The last test reaches the initialisers through the
 * start-up table instead.
 */
#include "core/files/async_file_loader.h"
#include "core/files/named_buffer_cache.h"
#include "core/initialisers/initialisers.h"
#include "core/program/startup.h"
#include "core/sound/sound_globals.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "platform/xapi/system_time.h"
#include "tests/core/support/initialiser_fixture.h"

namespace qf::test {
namespace {

class ServiceObjects : public InitialiserTest {
 protected:
  // A name string with its text on the heap (capacity 16 and more) or inline (capacity 15).
  void PlantName(uint32_t s, uint32_t capacity) {
    // The text itself is not written, as the checks look only at length, capacity and storage. The
    // length is 3 so that a reset to 0 shows.
    g().set_u32(s + 16, 3);
    g().set_u32(s + 20, capacity);
    // Capacity leaves out the terminator: 15 is the most that fits in the 16 inline bytes, and a
    // heap block needs capacity + 1. Callers take their block count first, because this line may
    // add a block.
    if (capacity > 15) g().set_u32(s, heap().Alloc(capacity + 1));
  }
};

TEST_F(ServiceObjects, TheLoaderLatchEndsAsTheSecondInitLeavesItAndTheVectorIsNotWritten) {
  PlantTarget(AsyncFileLoader::kGlobal, AsyncFileLoader::kGlobal + 72);
  Run(InitAsyncFileLoaderAddress);
  EXPECT_EQ(g().u32(AsyncFileLoader::kGlobal), 0u);
  for (uint32_t at = 4; at < 24; ++at) EXPECT_EQ(g().u8(AsyncFileLoader::kGlobal + at), 0u) << at;
  for (uint32_t at : {24u, 28u, 32u, 52u, 68u})
    EXPECT_EQ(g().u32(AsyncFileLoader::kGlobal + at), 0u) << at;
  // The four words from +36 to +48 keep the fill, so the vector there starts with whatever the
  // image holds.
  for (uint32_t at = 36; at < 52; at += 4)
    EXPECT_EQ(g().u32(AsyncFileLoader::kGlobal + at), kSentinel) << at;
  // current, pending, previous 0, changed 0, first 1, spare 0; +65 is not the latch's.
  const uint8_t latch[] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0xAD};
  // Ten bytes are compared although the latch has nine. The tenth, at +65, still shows 0xAD from
  // the fill, while the 16-bit value at +66 is cleared.
  for (uint32_t i = 0; i < 10; ++i)
    EXPECT_EQ(g().u8(AsyncFileLoader::kGlobal + 56 + i), latch[i]) << i;
  EXPECT_EQ(g().u16(AsyncFileLoader::kGlobal + 66), 0u);
  ExpectGuards(AsyncFileLoader::kGlobal, AsyncFileLoader::kGlobal + 72);
}

TEST_F(ServiceObjects, NamedBufferNamesStartEmptyAndTheirExitRoutineFreesOnlyHeapText) {
  // Fifty records of 48 bytes. The name string starts at +20 in each, which puts its length at +36
  // and its capacity at +40.
  PlantTarget(kNamedBufferRecords, kNamedBufferRecords + 48 * 50);
  Run(InitNamedBufferNamesAddress);
  for (uint32_t r = 0; r < 50; ++r) {
    uint32_t rec = kNamedBufferRecords + 48 * r;
    EXPECT_EQ(g().u32(rec + 40), 15u) << r;
    EXPECT_EQ(g().u32(rec + 36), 0u) << r;
    EXPECT_EQ(g().u8(rec + 20), 0u) << r;
    EXPECT_EQ(g().u32(rec + 16), kSentinel) << r;  // the record's other words are not the names'
    EXPECT_EQ(g().u32(rec + 44), kSentinel) << r;
  }
  ExpectGuards(kNamedBufferRecords, kNamedBufferRecords + 48 * 50);
  // A single exit routine serves all fifty names.
  EXPECT_EQ(crt::ExitListSize(), 1u);

  uint32_t blocks = heap().live_blocks();
  // Records 0 and 49 catch a loop that starts late or stops early. Capacities 16 and 15 lie on
  // either side of the inline limit, so two of the three names own a block.
  PlantName(kNamedBufferRecords + 20, 16);            // record 0: freed
  PlantName(kNamedBufferRecords + 48 * 7 + 20, 15);   // inline: nothing to free
  PlantName(kNamedBufferRecords + 48 * 49 + 20, 40);  // the last record: freed
  EXPECT_EQ(heap().live_blocks(), blocks + 2);
  crt::RunExitList(g());
  EXPECT_EQ(heap().live_blocks(), blocks);
  for (uint32_t r : {0u, 7u, 49u}) {
    EXPECT_EQ(stl::String::Capacity(g(), kNamedBufferRecords + 48 * r + 20), 15u) << r;
    EXPECT_EQ(stl::String::Length(g(), kNamedBufferRecords + 48 * r + 20), 0u) << r;
  }
  EXPECT_FALSE(logs().Contains("unknown"));
}

TEST_F(ServiceObjects, SoundGlobalsOnlyRegisterTheirExitRoutinesWhichEmptyThem) {
  PlantTarget(kSoundPathString, kSoundPathString + 28);
  PlantTarget(kSoundVector, kSoundVector + 12);
  // Neither routine stores anything in its global: the fill must still be there after both runs,
  // and only the exit list has grown.
  Run(RegisterSoundPathStringDestructorAddress);
  Run(RegisterSoundVectorDestructorAddress);
  for (uint32_t at = 0; at < 28; at += 4) EXPECT_EQ(g().u32(kSoundPathString + at), kSentinel);
  for (uint32_t at = 0; at < 12; at += 4) EXPECT_EQ(g().u32(kSoundVector + at), kSentinel);
  EXPECT_EQ(crt::ExitListSize(), 2u);

  uint32_t blocks = heap().live_blocks();
  PlantName(kSoundPathString, 31);
  uint32_t storage = heap().Alloc(64);
  // Begin, end and capacity end: 8 bytes in use in a block of 64. The exit routine has to free the
  // block and clear all three words.
  image().Words(kSoundVector, {storage, storage + 8, storage + 64});
  crt::RunExitList(g());
  EXPECT_EQ(heap().live_blocks(), blocks);
  EXPECT_EQ(g().u32(kSoundPathString + 20), 15u);
  EXPECT_EQ(g().u32(kSoundPathString + 16), 0u);
  EXPECT_EQ(g().u8(kSoundPathString), 0u);
  // The word at +24 lies beyond the length and the capacity, and the exit routine leaves it alone.
  EXPECT_EQ(g().u32(kSoundPathString + 24), kSentinel);
  for (uint32_t at = 0; at < 12; at += 4) EXPECT_EQ(g().u32(kSoundVector + at), 0u);
  ExpectGuards(kSoundVector, kSoundVector + 12);

  // Run again on what they left: nothing is freed twice.
  rex::CallGuest(g(), DestroySoundPathStringAddress);
  rex::CallGuest(g(), DestroySoundVectorAddress);
  // The first pass left the string at capacity 15 and the vector with a null begin, so the second
  // one finds no storage to free.
  EXPECT_EQ(heap().live_blocks(), blocks);
  EXPECT_FALSE(logs().Contains("unknown"));
}

TEST_F(ServiceObjects, ExitRoutinesRunInTheReverseOrderOfTheirInitialisers) {
  std::vector<uint32_t> ran;
  // The fakes replace the real exit routines, so only the order of the calls is observed. The
  // order of this loop plays no part in the result.
  for (uint32_t exit : {DestroyAsyncFileLoaderAddress, DestroyNamedBufferNamesAddress,
                        DestroySoundPathStringAddress, DestroySoundVectorAddress}) {
    Fake(exit, [&ran, exit](rex::Guest) { ran.push_back(exit); });
  }
  // Registration happens here, in the order loader, string, vector, names. The exit list works
  // backwards, so the names must come first and the loader last.
  for (uint32_t init : {InitAsyncFileLoaderAddress, RegisterSoundPathStringDestructorAddress,
                        RegisterSoundVectorDestructorAddress, InitNamedBufferNamesAddress})
    Run(init);
  crt::RunExitList(g());
  EXPECT_EQ(ran,
            (std::vector<uint32_t>{DestroyNamedBufferNamesAddress, DestroySoundVectorAddress,
                                   DestroySoundPathStringAddress, DestroyAsyncFileLoaderAddress}));
}

TEST_F(ServiceObjects, TheQosLatchIsArmedOnStateZero) {
  PlantTarget(kQosStateLatch, kQosStateLatch + 9);
  Run(InitQosStateLatchAddress);
  // The same form as the loader's latch: byte 7, the first mark, is 1, and the states, the changed
  // mark and the spare byte are 0.
  const uint8_t latch[] = {0, 0, 0, 0, 0, 0, 0, 1, 0};
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(g().u8(kQosStateLatch + i), latch[i]) << i;
}

TEST_F(ServiceObjects, BothGeneratorsAreSeededFromTheUtcCalendarClock) {
  struct Case {
    uint32_t initialiser, generator;
  } cases[] = {{InitPrimaryRandomGeneratorAddress, 0x82911D7C},
               {InitSecondaryRandomGeneratorAddress, 0x82912068}};  // primary, secondary
  for (const Case& c : cases) {
    PlantTarget(c.generator, c.generator + 12);
    // This has to follow PlantTarget, which would otherwise leave kSentinel in the generator's
    // first word.
    g().set_u32(c.generator, 0);  // no image table to bind
    xapi::SetFixedSystemTime(
        xapi::TimeFieldsToTime({.year = 2009, .month = 3, .day = 15, .hour = 12}));
    Run(c.initialiser);
    // Unpinned straight after the run, since the class above adds no clean-up of its own for the
    // clock.
    xapi::SetFixedSystemTime(std::nullopt);
    // 0x0A6E4092 is 174997650, the seed the effect generator gets from the same date and hour in
    // the service globals tests. Equal clock readings give equal seeds.
    EXPECT_EQ(g().u32(c.generator + 4), 0x0A6E4092u);
    EXPECT_EQ(g().u32(c.generator + 8), 0u);
    EXPECT_EQ(g().u32(c.generator), 0u);
    ExpectGuards(c.generator, c.generator + 12);
  }
}

// The start-up's object pass over an image table naming every initialiser of the game's service
// objects, palette, kernels, derived floats and display tables (and a skipped 0 and 0xFFFFFFFF).
TEST_F(ServiceObjects, TheObjectPassRunsEveryInitialiserByAddress) {
  const uint32_t initialisers[] = {InitPaletteVec4RedAddress,
                                   InitPaletteVec4MagentaAddress,
                                   InitPalettePackedGreenAddress,
                                   InitFilterKernelTable7x7Address,
                                   InitFilterKernelTable15x15Address,
                                   InitAsyncFileLoaderAddress,
                                   InitNamedBufferNamesAddress,
                                   RegisterSoundPathStringDestructorAddress,
                                   RegisterSoundVectorDestructorAddress,
                                   InitPrimaryRandomGeneratorAddress,
                                   InitQosStateLatchAddress,
                                   0x828ED898,
                                   0x828ED920,
                                   0x828ED980,
                                   0x828EDA38,
                                   0x828EDA90,
                                   0x828EDAB0,
                                   InitCellTableColumn8Address,
                                   InitCellTableSingleAddress,
                                   InitCellTableGrid4x6Address,
                                   InitCellTableComputed3Address,
                                   InitCellTableGrid5x2Address,
                                   InitCellTableRow12Address,
                                   InitFrameTable16Address,
                                   InitDisplayObject25CellTableAddress,
                                   InitSheetCellTable4x2Address,
                                   InitDisplayObject29CellTableAddress,
                                   InitDisplayObject30CellTableAddress,
                                   InitDisplayObject33CellTableAddress,
                                   InitDisplayObject46VariantCellTableAddress,
                                   InitDisplayObject48CellTableAddress,
                                   InitFrameTable4Address,
                                   InitFrameTable18Address,
                                   InitFrameTable17Address,
                                   InitFrameTable8Address,
                                   InitEffectC31CellTableAddress,
                                   InitCounterGlyphCellTableAddress,
                                   InitNumberGlyphCellTableMode1Address};
  // Fixes the number of entries, so an initialiser dropped from the list by accident stops the
  // build instead of quietly shrinking the test.
  static_assert(std::size(initialisers) == 38);
  uint32_t at = addr::kInitTableObjects;
  // The two values to skip stand first, so the pass must step over them before it reaches a
  // routine. With the 38 addresses the table takes 40 words, or 160 bytes.
  image().U32(at, 0);
  image().U32(at + 4, 0xFFFFFFFF);
  at += 8;
  // The comma fixes the order: the address is stored at the old position and only then does at
  // move on by a word.
  for (uint32_t a : initialisers) image().U32(at, a), at += 4;
  // Contents are not compared here. The pass has to come through with 0, log no "not built" line
  // and leave the right number of exit routines.
  EXPECT_EQ(CrtStartupInit(g(), 1), 0u);
  EXPECT_FALSE(logs().Contains("not built"));
  EXPECT_EQ(crt::ExitListSize(), 4u);  // the loader, the names, the sound string and vector
  // The exit routines can log as well, so the log is looked at again after they have run.
  crt::RunExitList(g());
  EXPECT_FALSE(logs().Contains("not built"));
}

}  // namespace
}  // namespace qf::test
