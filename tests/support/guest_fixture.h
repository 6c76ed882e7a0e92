// The shared test fixture: a fresh runtime with its own guest memory and heap, a guest thread
// context with a stack, an image builder, recording fakes under test addresses, and a log capture.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "rex/ppc/guest.h"
#include "rex/runtime.h"
#include "tests/support/log_capture.h"

namespace qf::test {

// Plants values of the game image at guest addresses.
class ImageBuilder {
 public:
  explicit ImageBuilder(uint8_t* base) : base_(base) {}
  void U8(uint32_t a, uint8_t v);
  void U16(uint32_t a, uint16_t v);
  void U32(uint32_t a, uint32_t v);
  void F32(uint32_t a, float v);
  void F64(uint32_t a, double v);
  void Words(uint32_t a, std::initializer_list<uint32_t> words);
  void Floats(uint32_t a, std::initializer_list<float> values);
  void String(uint32_t a, std::string_view s);
  void WideString(uint32_t a, std::u16string_view s);
  // A virtual table at `a`: one word per slot.
  void VTable(uint32_t a, std::initializer_list<uint32_t> slots) { Words(a, slots); }

 private:
  uint8_t* base_;
};

// Guest addresses the tests use for fakes: inside the code range, so calls take the table path,
// and far from any address the game gives.
inline constexpr uint32_t kTestCodeBase = 0x82900000;

class GuestTest : public ::testing::Test {
 public:
  // The class pass the game's test programs link in (none in the others).
  using ClassPass = void (*)(uint8_t* base);
  static void SetClassPass(ClassPass pass);

 protected:
  GuestTest();
  ~GuestTest() override;

  rex::Guest g() { return {ctx_, runtime_.base()}; }
  rex::PPCContext& ctx() { return ctx_; }
  uint8_t* base() { return runtime_.base(); }
  rex::Runtime& runtime() { return runtime_; }
  rex::GuestHeap& heap() { return runtime_.heap(); }
  ImageBuilder& image() { return image_; }
  LogCapture& logs() { return logs_; }

  // Runs the program's pass over the game's declared class tables, as the fixture does when it
  // starts: a test that plants image tables (or the bases of run-time tables) runs it again
  // afterwards, before it constructs the objects.
  void BindClasses();

  // Guest memory for test data (from the guest heap, zeroed).
  uint32_t Alloc(uint32_t size, uint32_t alignment = 16);

  // Answers `address` with `fake` (the fake reads its arguments from the context and writes its
  // result there). Calls are recorded; see calls().
  void Fake(uint32_t address, std::function<void(rex::Guest)> fake);
  // A fake that records its call and returns `result` in r3.
  void FakeReturning(uint32_t address, uint64_t result);
  // A fresh test address for a fake (kTestCodeBase, +4, +8, ...).
  uint32_t NextFakeAddress();
  struct Call {
    uint32_t address;
    uint64_t r3, r4, r5, r6;
    double f1;
  };
  const std::vector<Call>& calls() const { return calls_; }
  size_t CallCount(uint32_t address) const;

 private:
  LogCapture logs_;
  rex::Runtime runtime_;
  rex::PPCContext ctx_{};
  ImageBuilder image_;
  std::vector<Call> calls_;
  uint32_t next_fake_ = kTestCodeBase;
  int fakes_used_ = 0;
};

}  // namespace qf::test
