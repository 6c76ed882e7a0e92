#include "tests/support/guest_fixture.h"

#include <array>

#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/mmio.h"
#include "rex/ppc/image.h"

namespace qf::test {
namespace {

// GuestFunction is a plain function pointer, so each fake gets one of a fixed set of trampolines
// that forwards to the fake bound to its index.
constexpr int kMaxFakes = 128;
struct FakeSlot {
  std::function<void(rex::Guest)> fn;
  uint32_t address = 0;
};
std::array<FakeSlot, kMaxFakes> g_fakes;
std::function<void(uint32_t, rex::PPCContext&)> g_record;
GuestTest::ClassPass g_class_pass = nullptr;

template <int I>
void Trampoline(rex::PPCContext& ctx, uint8_t* base) {
  if (g_record) g_record(g_fakes[I].address, ctx);
  if (g_fakes[I].fn) g_fakes[I].fn(rex::Guest{ctx, base});
}

template <int... I>
constexpr std::array<rex::GuestFunction, kMaxFakes> MakeTrampolines(
    std::integer_sequence<int, I...>) {
  return {&Trampoline<I>...};
}
constexpr auto kTrampolines = MakeTrampolines(std::make_integer_sequence<int, kMaxFakes>{});

// An image description whose table is empty: each test registers what it needs.
constexpr rex::GuestFunctionRecord kEmptyTable[1] = {{0, nullptr}};
const rex::PPCImageInfo kTestImageInfo{rex::kCodeBase,
                                       rex::kCodeSize,
                                       rex::kImageBase,
                                       rex::kImageSize,
                                       kEmptyTable,
                                       0,
                                       {},
                                       nullptr,
                                       0};

}  // namespace

void ImageBuilder::U8(uint32_t a, uint8_t v) {
  rex::StoreU8(base_, a, v);
}
void ImageBuilder::U16(uint32_t a, uint16_t v) {
  rex::StoreU16(base_, a, v);
}
void ImageBuilder::U32(uint32_t a, uint32_t v) {
  rex::StoreU32(base_, a, v);
}
void ImageBuilder::F32(uint32_t a, float v) {
  rex::StoreF32(base_, a, v);
}
void ImageBuilder::F64(uint32_t a, double v) {
  rex::StoreF64(base_, a, v);
}
void ImageBuilder::Words(uint32_t a, std::initializer_list<uint32_t> words) {
  for (uint32_t w : words) U32(a, w), a += 4;
}
void ImageBuilder::Floats(uint32_t a, std::initializer_list<float> values) {
  for (float f : values) F32(a, f), a += 4;
}
void ImageBuilder::String(uint32_t a, std::string_view s) {
  WriteGuestString(base_, a, s);
}
void ImageBuilder::WideString(uint32_t a, std::u16string_view s) {
  WriteGuestWideString(base_, a, s);
}

GuestTest::GuestTest() : image_(runtime_.base()) {
  runtime_.Setup(kTestImageInfo);
  runtime_.InitContext(ctx_);
  crt::ResetCrtState();
  rex::runtime::MMIOHandler::global_handler()->Reset();
  for (auto& f : g_fakes) f = {};
  g_record = [this](uint32_t address, rex::PPCContext& c) {
    calls_.push_back({address, c.r3.u64, c.r4.u64, c.r5.u64, c.r6.u64, c.f[1].f64});
  };
  // The image constants the translated code reads as its 0 and 1.
  image_.F32(addr::kCoordLow, 0.0f);
  image_.F32(addr::kCoordHigh, 1.0f);
  BindClasses();
}

void GuestTest::SetClassPass(ClassPass pass) {
  g_class_pass = pass;
}

void GuestTest::BindClasses() {
  if (g_class_pass) g_class_pass(base());
}

GuestTest::~GuestTest() {
  // An asynchronous call a test began and left running must not complete into guest memory
  // after the runtime that holds it is gone (the platform's I/O thread outlives the test).
  xam::ResetCompletions();
  runtime_.FreeContextStack(ctx_);  // the runtime then knows no guest thread is left
  g_record = nullptr;
  for (auto& f : g_fakes) f = {};
}

uint32_t GuestTest::Alloc(uint32_t size, uint32_t alignment) {
  uint32_t a = runtime_.heap().Alloc(size, alignment);
  EXPECT_NE(a, 0u) << "test heap exhausted";
  GuestMemset(base(), a, 0, size);
  return a;
}

void GuestTest::Fake(uint32_t address, std::function<void(rex::Guest)> fake) {
  if (fakes_used_ >= kMaxFakes) {
    ADD_FAILURE() << "too many fakes in one test";
    return;
  }
  int i = fakes_used_++;
  g_fakes[i] = {std::move(fake), address};
  runtime_.RegisterFunction(address, kTrampolines[i]);
}

void GuestTest::FakeReturning(uint32_t address, uint64_t result) {
  Fake(address, [result](rex::Guest g) { g.ctx.r3.u64 = result; });
}

uint32_t GuestTest::NextFakeAddress() {
  uint32_t a = next_fake_;
  next_fake_ += 4;
  return a;
}

size_t GuestTest::CallCount(uint32_t address) const {
  size_t n = 0;
  for (const auto& c : calls_) n += c.address == address;
  return n;
}

}  // namespace qf::test
