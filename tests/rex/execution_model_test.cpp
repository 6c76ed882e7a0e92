// The mechanics every translated routine relies on: the address map, indirect calls, the GPU
// register window, critical regions, reservations and the floating-point control word.
#include <xmmintrin.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include <fmt/format.h>

#include "rex/live_guest_threads.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/shared_word.h"
#include "rex/ppc/sync.h"
#include "rex/runtime.h"
#include "tests/support/class_table_words.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {
namespace {

using rex::CallIndirect;

class ExecutionModel : public GuestTest {};

// What the benchmark program checks after each benchmark: a context's stack is held from
// InitContext to FreeContextStack, once per context, and one a runtime ended with stays counted.
TEST(ContextStacks, AreHeldUntilGivenBackAndOneLeftBehindStaysCounted) {
  const uint32_t before = rex::HeldContextStacks();
  {
    rex::Runtime rt;
    rex::PPCContext a{}, b{};
    ASSERT_TRUE(rt.InitContext(a));
    ASSERT_TRUE(rt.InitContext(b));
    const uint32_t blocks = rt.heap().live_blocks();
    ASSERT_TRUE(rt.InitContext(a));  // a context set up again still holds one stack
    EXPECT_EQ(rex::HeldContextStacks(), before + 2);
    EXPECT_EQ(rt.heap().live_blocks(), blocks) << "the stack it had is freed, not abandoned";
    rt.FreeContextStack(a);
    rt.FreeContextStack(a);  // nothing more to give back
    EXPECT_EQ(rex::HeldContextStacks(), before + 1);
    rt.FreeContextStack(b);
    EXPECT_EQ(rex::HeldContextStacks(), before);
  }
  {
    rex::Runtime rt;
    rex::PPCContext left{};
    ASSERT_TRUE(rt.InitContext(left));
  }
  EXPECT_EQ(rex::HeldContextStacks(), before + 1);
}

TEST_F(ExecutionModel, AddressMapShiftsFromE0000000) {
  EXPECT_EQ(rex::HostPtr(base(), 0xDFFFFFFC), base() + 0xDFFFFFFCull);
  EXPECT_EQ(rex::HostPtr(base(), 0xE0000000), base() + 0xE0001000ull);
  EXPECT_EQ(rex::HostPtr(base(), 0xFFFFFFFC), base() + 0xFFFFFFFCull + 0x1000);
  // The last word of the address space is mapped, and so is what an access that starts in its
  // last bytes reaches past it.
  rex::StoreU32(base(), 0xFFFFFFFC, 0x11223344);
  EXPECT_EQ(rex::LoadU32(base(), 0xFFFFFFFC), 0x11223344u);
  for (uint32_t a = 0xFFFFFFF1; a != 0; ++a) {
    rex::StoreV128(base(), a, rex::LoadV128(base(), a));
    rex::StoreU64(base(), a, rex::LoadU64(base(), a));
  }
  EXPECT_EQ(rex::LoadU32(base(), 0xFFFFFFFC), 0x11223344u);
}

TEST_F(ExecutionModel, ScalarAccessIsBigEndian) {
  uint32_t a = Alloc(16);
  rex::StoreU32(base(), a, 0x11223344);
  EXPECT_EQ(base()[a], 0x11);
  EXPECT_EQ(base()[a + 3], 0x44);
  rex::StoreU16(base(), a + 4, 0xABCD);
  EXPECT_EQ(rex::LoadU8(base(), a + 4), 0xAB);
  rex::StoreF32(base(), a + 8, 1.0f);
  EXPECT_EQ(rex::LoadU32(base(), a + 8), 0x3F800000u);
  rex::StoreU64(base(), a, 0x0102030405060708ull);
  EXPECT_EQ(rex::LoadU32(base(), a + 4), 0x05060708u);
}

TEST_F(ExecutionModel, VectorAccessReversesAndPartialFormsZeroFill) {
  uint32_t a = Alloc(48, 16);
  for (int i = 0; i < 32; ++i) rex::StoreU8(base(), a + i, uint8_t(i + 1));
  rex::V128 v = rex::LoadV128(base(), a + 5);  // aligned down
  EXPECT_EQ(v.b[15], 1);
  EXPECT_EQ(v.b[0], 16);

  // lvlx at a+12: guest bytes 13..16, then zeros.
  rex::V128 left = rex::LoadV128Left(base(), a + 12);
  EXPECT_EQ(left.b[15], 13);
  EXPECT_EQ(left.b[12], 16);
  EXPECT_EQ(left.b[11], 0);
  // lvrx at a+16+3: the three bytes before it at the end of the vector.
  rex::V128 right = rex::LoadV128Right(base(), a + 16 + 3);
  EXPECT_EQ(right.b[2], 17);
  EXPECT_EQ(right.b[0], 19);
  EXPECT_EQ(right.b[3], 0);
  rex::V128 none = rex::LoadV128Right(base(), a + 16);
  for (uint8_t b : none.b) EXPECT_EQ(b, 0);

  // Stores mirror the loads.
  uint32_t dst = Alloc(48, 16);
  rex::StoreV128(base(), dst, v);
  EXPECT_EQ(rex::LoadU8(base(), dst), 1);
  rex::StoreV128Left(base(), dst + 16 + 12, left);
  EXPECT_EQ(rex::LoadU8(base(), dst + 28), 13);
  EXPECT_EQ(rex::LoadU8(base(), dst + 31), 16);
  rex::StoreV128Right(base(), dst + 16 + 3, right);
  EXPECT_EQ(rex::LoadU8(base(), dst + 16), 17);
  EXPECT_EQ(rex::LoadU8(base(), dst + 18), 19);
}

TEST_F(ExecutionModel, IndirectCallBoundAndSlowPath) {
  int table_calls = 0;
  auto counting = [&](rex::Guest g) {
    ++table_calls;
    g.ctx.r3.u64 = 7;
  };
  Fake(0x82A4FFFC, counting);  // the image's last word: still in the table
  CallIndirect(ctx(), base(), 0x82A4FFFC);
  EXPECT_EQ(table_calls, 1);
  EXPECT_EQ(ctx().r3.u64, 7u);
  EXPECT_EQ(ctx().indirect_target, 0u);

  struct Case {
    uint32_t target;
    const char* why;
  } cases[] = {{0x82A50000, "first address past the image"},
               {0x7DFFFFFC, "below the runtime's data"},
               {0x82500000, "zero slot inside the range"},
               {0, "address 0: a table's empty slot"}};
  for (const auto& c : cases) {
    ctx().r3.u64 = 99;
    logs().Clear();
    CallIndirect(ctx(), base(), c.target);
    EXPECT_EQ(ctx().indirect_target, c.target) << c.why;
    EXPECT_EQ(ctx().r3.u64, 0u) << c.why;
    EXPECT_EQ(logs().Count("is not built"), 1u) << c.why;
    // The first call left its answer where the later ones find it without a search: address 0
    // returns at once on the call's own path, an address the table covers has it in its slot.
    if (c.target == 0) {
      EXPECT_TRUE(rex::runtime::null_calls_answered.load()) << c.why;
    }
    if (const uint32_t i = rex::IndirectSlotIndex(c.target); i < rex::kIndirectSlots) {
      rex::GuestFunction slot = nullptr;
      std::memcpy(&slot, base() + rex::IndirectSlotOffset(i), sizeof slot);
      EXPECT_NE(slot, nullptr) << c.why;
    }
    // Logged once per address; the later calls answer the same.
    ctx().r3.u64 = 99;
    ctx().indirect_target = 1;
    CallIndirect(ctx(), base(), c.target);
    EXPECT_EQ(ctx().r3.u64, 0u) << c.why;
    EXPECT_EQ(ctx().indirect_target, c.target) << c.why;
    EXPECT_EQ(logs().Count("is not built"), 1u) << c.why;
  }
}

// A virtual call through a slot whose word reads 0 is answered with 0 and logged once per table
// and slot, naming both; it is not a call of address 0, which stays for calls that are. The answer
// is 0 in r3 and 0.0 in f1, so that a slot that returns a float does not hand back what f1 held.
// A routine registered at 0 (a test's fake) answers it while it is registered.
TEST_F(ExecutionModel, VirtualCallThroughAnEmptySlotNamesTheTableAndTheSlot) {
  const uint32_t table = Alloc(32, 4);
  const uint32_t object = Alloc(8, 4);
  rex::StoreU32(base(), object, table);
  for (int pass = 0; pass < 2; ++pass) {
    ctx().r3.u64 = 99;
    ctx().f[1].f64 = 7.5;
    EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), object, 3, 5u), 0u);
    EXPECT_EQ(ctx().f[1].f64, 0.0);
    EXPECT_EQ(ctx().indirect_target, 0u);
    ctx().f[1].f64 = 7.5;
    EXPECT_EQ(rex::CallVirtual<float>(g(), object, 6, 2.5f), 0.0f) << "pass " << pass;
  }
  rex::CallVirtual<void>(g(), object, 4);
  for (uint32_t slot : {3, 4, 6}) {
    EXPECT_EQ(logs().Count(fmt::format("slot {} of the class table at 0x{:08X} reads 0; the call "
                                       "returns 0",
                                       slot, table)),
              1u);
  }
  EXPECT_EQ(logs().Count("is not built"), 0u);

  Fake(0, [](rex::Guest g) { g.ctx.r3.u64 = 7; });
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), object, 5), 7u);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), object, 3), 7u) << "a slot already logged too";
  EXPECT_EQ(logs().Count("slot 5 of the class table"), 0u);
  runtime().RegisterFunction(0, nullptr);
  ctx().r3.u64 = 99;
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), object, 5), 0u);
  EXPECT_EQ(logs().Count("slot 5 of the class table"), 1u);
}

// Each runtime logs the empty slots of its own run: a slot an ended runtime logged is logged again
// by the next one, whose calls read its own set of logged slots and never the ended one's.
TEST(EmptySlots, EachRuntimeLogsTheSlotsOfItsOwnRun) {
  LogCapture logs;
  constexpr uint32_t kTable = 0x82001000;
  for (size_t run = 1; run <= 2; ++run) {
    rex::Runtime rt;
    rex::PPCContext ctx{};
    for (int call = 0; call < 3; ++call) {
      ctx.r3.u64 = 99;
      ctx.f[1].f64 = 7.5;
      ctx.ctr = 1;
      rex::CallSlotWord(ctx, rt.base(), kTable, 7, 0);
      EXPECT_EQ(ctx.r3.u64, 0u) << "run " << run << ", call " << call;
      EXPECT_EQ(ctx.f[1].f64, 0.0) << "run " << run << ", call " << call;
      EXPECT_EQ(ctx.ctr, 0u) << "run " << run << ", call " << call;
    }
    EXPECT_EQ(logs.Count("slot 7 of the class table at 0x82001000 reads 0"), run);
  }
  // With no runtime left, the call is not answered from an ended runtime's set; it asks for a
  // runtime (the word 0 is outside the indirect-call table, so no guest memory is read).
  rex::PPCContext ctx{};
  rex::CallSlotWord(ctx, nullptr, kTable, 7, 0);
  EXPECT_EQ(ctx.r3.u64, 0u);
  EXPECT_EQ(logs.Count("indirect call to 0x00000000 with no runtime"), 1u);
}

// A call that nothing answers answers 0.0 in f1 as well as 0 in r3, on each of its paths: the first
// call of an address, a later one through the table slot that then holds the answer, and a later
// call of address 0 on the call's own path.
TEST_F(ExecutionModel, ACallNothingAnswersReturnsAZeroFloat) {
  for (uint32_t target : {0x82500000u, 0u, 0x40001000u}) {
    for (int pass = 0; pass < 2; ++pass) {
      ctx().f[1].f64 = 7.5;
      ctx().r3.u64 = 99;
      EXPECT_EQ(rex::CallGuest<float>(g(), target, 1.5f), 0.0f)
          << fmt::format("0x{:08X}, pass {}", target, pass);
      EXPECT_EQ(ctx().r3.u64, 0u);
    }
  }
}

// The table's last slot is written, and nothing past the table: neither a registration at the first
// address past its range nor the not-built answer of the addresses there and just below it.
TEST_F(ExecutionModel, NothingIsWrittenPastTheTablesLastSlot) {
  constexpr uint32_t kLast = rex::kIndirectTableBase - 4;
  ASSERT_EQ(rex::IndirectSlotIndex(kLast), rex::kIndirectSlots - 1);
  ASSERT_EQ(rex::IndirectSlotIndex(kLast + 4), rex::kIndirectSlots);
  // The two slots' worth of bytes past the table, where the next two addresses' slots would be.
  uint8_t* const past = base() + rex::IndirectSlotOffset(rex::kIndirectSlots);
  std::memset(past, 0xA5, 16);
  auto slot = [&](uint32_t index) {
    rex::GuestFunction fn = nullptr;
    std::memcpy(&fn, base() + rex::IndirectSlotOffset(index), sizeof fn);
    return fn;
  };
  auto untouched = [&] {
    return std::all_of(past, past + 16, [](uint8_t b) { return b == 0xA5; });
  };

  Fake(kLast, [](rex::Guest g) { g.ctx.r3.u64 = 7; });
  EXPECT_NE(slot(rex::kIndirectSlots - 1), nullptr);
  Fake(kLast + 4, [](rex::Guest g) { g.ctx.r3.u64 = 8; });
  EXPECT_TRUE(untouched());
  CallIndirect(ctx(), base(), kLast + 4);
  EXPECT_EQ(ctx().r3.u64, 8u);  // answered off the table
  for (uint32_t target : {kLast + 1, kLast + 8}) {
    SCOPED_TRACE(fmt::format("0x{:08X}", target));
    CallIndirect(ctx(), base(), target);
    EXPECT_EQ(ctx().r3.u64, 0u);
  }
  runtime().RegisterFunction(kLast + 4, nullptr);
  EXPECT_TRUE(untouched());
}

// Once a call found nothing, later calls of that address are answered without a search: a routine
// registered there afterwards must still answer, and a registration taken back leaves the answer
// that returns 0 (not logged again).
TEST_F(ExecutionModel, RoutineRegisteredAfterAnUnansweredCallAnswers) {
  for (uint32_t target : {0u, 0x82500004u, 0x82A50004u}) {
    SCOPED_TRACE(fmt::format("0x{:08X}", target));
    logs().Clear();
    CallIndirect(ctx(), base(), target);
    CallIndirect(ctx(), base(), target);
    EXPECT_EQ(logs().Count("is not built"), 1u);
    Fake(target, [](rex::Guest g) { g.ctx.r3.u64 = 5; });
    CallIndirect(ctx(), base(), target);
    EXPECT_EQ(ctx().r3.u64, 5u);
    runtime().RegisterFunction(target, nullptr);
    ctx().r3.u64 = 99;
    CallIndirect(ctx(), base(), target);
    EXPECT_EQ(ctx().r3.u64, 0u);
    EXPECT_EQ(logs().Count("is not built"), 1u);
  }
}

// Another thread's first call of an address already logged is not logged again.
TEST_F(ExecutionModel, UnansweredCallIsLoggedOnceAcrossThreads) {
  CallIndirect(ctx(), base(), 0x82A50008);
  std::thread([&] {
    rex::PPCContext other{};
    CallIndirect(other, base(), 0x82A50008);
    EXPECT_EQ(other.r3.u64, 0u);
  }).join();
  EXPECT_EQ(logs().Count("guest function 0x82A50008 is not built"), 1u);
}

// A target one to three bytes past a routine lies between two table slots: an 8-byte read there
// would take half of each neighbour's pointer. It takes the slow path, like any address that
// starts no routine (the image's entry point 0x825D0FD0 plus 2 was such a target).
TEST_F(ExecutionModel, MisalignedTargetsTakeTheSlowPath) {
  constexpr uint32_t kRoutine = rex::kCodeBase + 0x1C0FD0;  // any routine of the code
  int calls[3] = {};
  for (uint32_t i = 0; i < 3; ++i) {
    Fake(kRoutine - 4 + 4 * i, [&calls, i](rex::Guest g) {
      ++calls[i];
      g.ctx.r3.u64 = 7;
    });
  }
  for (uint32_t offset : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(offset);
    const uint32_t target = kRoutine + offset;
    ctx().r3.u64 = 99;
    ctx().indirect_target = 0;
    CallIndirect(ctx(), base(), target);
    if (offset == 0) {
      EXPECT_EQ(calls[1], 1);
      EXPECT_EQ(ctx().r3.u64, 7u);
      EXPECT_EQ(ctx().indirect_target, 0u);
    } else {
      EXPECT_EQ(ctx().r3.u64, 0u);
      EXPECT_EQ(ctx().indirect_target, target);
      EXPECT_TRUE(logs().Contains(fmt::format("guest function 0x{:08X} is not built", target)));
    }
  }
  EXPECT_EQ(calls[0] + calls[1] + calls[2], 1);
}

TEST_F(ExecutionModel, SlowPathFindsFunctionsOutsideTheTable) {
  Fake(0x82A50000, [](rex::Guest g) { g.ctx.r3.u64 = 5; });
  CallIndirect(ctx(), base(), 0x82A50000);
  EXPECT_EQ(ctx().r3.u64, 5u);
  EXPECT_EQ(ctx().indirect_target, 0x82A50000u);
  EXPECT_FALSE(logs().Contains("is not built"));
}

// The words of class tables that are not code addresses are answered from their table slots as
// code addresses are, never by the runtime (which notes the target of each call it answers): the
// guest addresses of host routines that run-time tables hold, and image words past the code (the
// play image plants its class tables' words there).
TEST_F(ExecutionModel, ClassTableWordsOutsideTheCodeTakeTheTable) {
  const uint32_t routine =
      rex::HostRoutineAddress([](rex::PPCContext& c, uint8_t*) { c.r3.u64 = 7; });
  ASSERT_GE(routine, rex::kRuntimeDataBegin);
  ASSERT_LT(routine, rex::kRuntimeDataEnd);
  Fake(kFirstClassSlotWord, [](rex::Guest g) { g.ctx.r3.u64 = 7; });
  Fake(rex::kImageBase + rex::kImageSize - 4, [](rex::Guest g) { g.ctx.r3.u64 = 7; });
  for (uint32_t target : {routine, kFirstClassSlotWord, rex::kImageBase + rex::kImageSize - 4}) {
    SCOPED_TRACE(fmt::format("0x{:08X}", target));
    ctx().r3.u64 = 0;
    ctx().indirect_target = 1;
    CallIndirect(ctx(), base(), target);
    EXPECT_EQ(ctx().r3.u64, 7u);
    EXPECT_EQ(ctx().indirect_target, 1u);
  }
}

TEST_F(ExecutionModel, RegisterComputedAccessGoesToTheWindowFrom7F000000) {
  auto* mmio = rex::runtime::MMIOHandler::global_handler();
  mmio->SetRegister(0x7F000000, 0xCAFEF00D);
  EXPECT_EQ(rex::ppc::LoadU32Checked(base(), 0x7F000000), 0xCAFEF00Du);
  rex::StoreU32(base(), 0x80000000, 0x12345678);
  EXPECT_EQ(rex::ppc::LoadU32Checked(base(), 0x80000000), 0x12345678u);  // negative: memory
  rex::ppc::StoreU32Checked(base(), 0x7FC80714, 42);
  EXPECT_EQ(mmio->GetRegister(0x7FC80714), 42u);
  EXPECT_EQ(rex::LoadU32(base(), 0x7FC80714), 0u);  // the image is untouched
  rex::StoreU32(base(), 0x7EFFFFFC, 1);
  EXPECT_EQ(rex::ppc::LoadU32Checked(base(), 0x7EFFFFFC), 1u);
}

TEST_F(ExecutionModel, MfmsrInsideAndOutsideRegions) {
  EXPECT_EQ(rex::ppc::Mfmsr(), 0x8000u);
  rex::ppc::MtmsrdEnter(ctx(), 0x8020);
  EXPECT_EQ(ctx().msr & 0x8020u, 0x8020u);
  EXPECT_EQ(rex::ppc::Mfmsr(), 0u);  // the same thread, nested: recursive mutex
  rex::ppc::MtmsrdEnter(ctx(), 0);
  EXPECT_EQ(rex::thread::CriticalRegionDepth.load(), 2);
  rex::ppc::MtmsrdLeave(ctx(), 0);

  // A second thread's mfmsr waits until this thread has left every region.
  std::atomic<bool> done{false};
  std::atomic<uint64_t> seen{1};
  std::thread other([&] {
    seen = rex::ppc::Mfmsr();
    done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(done.load());
  rex::ppc::MtmsrdLeave(ctx(), 0x8000);
  other.join();
  EXPECT_EQ(seen.load(), 0x8000u);
  EXPECT_EQ(rex::thread::CriticalRegionDepth.load(), 0);
  EXPECT_EQ(ctx().msr & 0x8020u, 0x8000u);
}

TEST_F(ExecutionModel, FailedStwcxRefreshesTheReservationSoARetrySucceeds) {
  uint32_t a = Alloc(16);
  rex::StoreU32(base(), a, 10);
  uint32_t seen = rex::ppc::Lwarx(ctx(), base(), a);
  EXPECT_EQ(seen, 10u);
  rex::StoreU32(base(), a, 11);  // another thread got there first
  ctx().cr0 = {1, 1, 1, 1};
  EXPECT_FALSE(rex::ppc::Stwcx(ctx(), base(), a, seen + 1));
  EXPECT_EQ(ctx().cr0.eq, 0);
  EXPECT_EQ(ctx().cr0.lt, 0);
  EXPECT_EQ(ctx().cr0.so, 1);  // left unchanged
  EXPECT_EQ(rex::LoadU32(base(), a), 11u);
  // The guest's loop retries from the refreshed reservation.
  EXPECT_TRUE(rex::ppc::Stwcx(ctx(), base(), a, 12));
  EXPECT_EQ(ctx().cr0.eq, 1);
  EXPECT_EQ(rex::LoadU32(base(), a), 12u);

  rex::StoreU64(base(), a + 8, 5);
  EXPECT_EQ(rex::ppc::Ldarx(ctx(), base(), a + 8), 5u);
  EXPECT_TRUE(rex::ppc::Stdcx(ctx(), base(), a + 8, 6));
  EXPECT_FALSE(rex::ppc::Stdcx(ctx(), base(), a + 8, 7));
  EXPECT_EQ(rex::LoadU64(base(), a + 8), 6u);
}

TEST_F(ExecutionModel, ReservedIncrementsFromManyThreadsAreAtomic) {
  uint32_t a = Alloc(16);
  auto worker = [&] {
    rex::PPCContext c{};
    for (int i = 0; i < 10000; ++i) {
      uint32_t v;
      do {
        v = rex::ppc::Lwarx(c, base(), a);
      } while (!rex::ppc::Stwcx(c, base(), a, v + 1));
    }
  };
  std::thread t1(worker), t2(worker), t3(worker);
  t1.join(), t2.join(), t3.join();
  EXPECT_EQ(rex::LoadU32(base(), a), 30000u);
}

TEST_F(ExecutionModel, SharedWordsAreBigEndianAndWholeWhileAnotherThreadWrites) {
  uint32_t a = Alloc(16);
  rex::StoreSharedU32(base(), a, 0x11223344);
  EXPECT_EQ(rex::LoadU8(base(), a), 0x11);
  rex::StoreU64(base(), a + 8, 0x0102030405060708ull);
  EXPECT_EQ(rex::LoadSharedU64(base(), a + 8), 0x0102030405060708ull);
  auto& field = *reinterpret_cast<rex::be<uint16_t>*>(base() + a + 4);
  rex::StoreShared(field, 0xBEEF);
  EXPECT_EQ(rex::LoadU16(base(), a + 4), 0xBEEFu);
  EXPECT_EQ(rex::LoadShared(field), 0xBEEFu);

  // One thread flips the words between two values; the other only ever sees one of the two.
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (uint32_t i = 0; !stop.load(std::memory_order_relaxed); ++i) {
      rex::StoreSharedU32(base(), a, i & 1 ? 0xFFFF0000u : 0x0000FFFFu);
      rex::StoreSharedU64(base(), a + 8, i & 1 ? ~0ull : 0ull);
    }
  });
  bool whole = true;
  for (int i = 0; i < 100000 && whole; ++i) {
    const uint32_t w = rex::LoadSharedU32(base(), a);
    const uint64_t d = rex::LoadSharedU64(base(), a + 8);
    whole = (w == 0xFFFF0000u || w == 0x0000FFFFu || w == 0x11223344u) &&
            (d == 0 || d == ~0ull || d == 0x0102030405060708ull);
  }
  stop = true;
  writer.join();
  EXPECT_TRUE(whole);
}

TEST_F(ExecutionModel, ScalarAfterVectorClearsFlushBitsOnce) {
  unsigned saved = _mm_getcsr();
  ctx().fpcr = saved & ~0x8040u;
  rex::ppc::EnterVectorFp(ctx());
  EXPECT_EQ(ctx().fpcr & 0x8040u, 0x8040u);
  EXPECT_EQ(_mm_getcsr() & 0x8040u, 0x8040u);
  rex::ppc::EnterScalarFp(ctx());
  EXPECT_EQ(ctx().fpcr & 0x8040u, 0u);
  EXPECT_EQ(_mm_getcsr() & 0x8040u, 0u);
  // Already scalar: the host register is not written again.
  _mm_setcsr(_mm_getcsr() | 0x8040u);
  rex::ppc::EnterScalarFp(ctx());
  EXPECT_EQ(_mm_getcsr() & 0x8040u, 0x8040u);
  _mm_setcsr(saved);
}

TEST_F(ExecutionModel, TimeBaseAdvances) {
  uint64_t a = rex::ppc::Mftb();
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  uint64_t b = rex::ppc::Mftb();
  EXPECT_GT(b - a, 50'000u);  // 50 MHz: 2 ms is 100,000 ticks
}

}  // namespace
}  // namespace qf::test
