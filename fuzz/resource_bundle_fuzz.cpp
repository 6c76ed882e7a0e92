// Fuzz target of the resource bundles (XPR2): the input is the loaded image. An image the check
// accepts is walked as the bundle routines walk it (the header block copied in whole words, every
// entry read, every texture header rewritten in place, every name looked up again) over buffers of
// exactly the loaded and copied sizes, so that AddressSanitizer sees any read or write the check
// should have refused. The image then goes to the game's routines on guest memory, loaded into GPU
// memory as the loader leaves it: a bundle is created from it (which must succeed when the check
// accepts), every entry is found again by its name, and the bundle is destroyed.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/files/memory_kinds.h"
#include "core/files/xpr2_bundle.h"
#include "core/files/xpr2_format.h"
#include "fuzz/support/fixture_target.h"
#include "tests/core/support/core_fixture.h"

namespace {

using namespace qf::xpr2;

uint8_t Fold(uint8_t c) {
  return c >= 'A' && c <= 'Z' ? uint8_t(c + 32) : c;
}

bool SameName(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (Fold(uint8_t(*a)) != Fold(uint8_t(*b))) return false;
    if (!*a) return true;
  }
}

class OnGuestMemory : public qf::fuzz::FixtureTarget<qf::test::CoreTest> {
 public:
  void Run(const uint8_t* data, size_t size, bool accepted) {
    using qf::Xpr2Bundle;
    const rex::GuestAddr source =
        qf::AllocMemoryOfKind(g(), uint32_t(size ? size : 1), qf::kMemoryKindGpu);
    if (!source) return;
    std::memcpy(g().host(source), data, size);
    const rex::GuestAddr bundle = Alloc(sizeof(Xpr2Bundle));
    Xpr2Bundle::Construct(g(), bundle);
    if (Xpr2Bundle::CreateFromMemory(g(), bundle, source) != 0) {
      if (accepted) std::abort();
      qf::FreeMemoryOfKind(g(), source, qf::kMemoryKindGpu);  // refused: still the caller's
      return;
    }
    const auto& b = g().ref<Xpr2Bundle>(bundle);
    const uint32_t count = b.count;
    for (uint32_t i = 0; i < count && i < 4096; ++i) {
      const rex::GuestAddr entry = b.table + 16 * i;
      const rex::GuestAddr found = Xpr2Bundle::FindEntry(g(), bundle, g().u32(entry + 12));
      if (found == 0 || found > entry) std::abort();  // the first entry of that name
    }
    Xpr2Bundle::FindResource(g(), bundle, Text("FontTex"));
    Xpr2Bundle::Destroy(g(), bundle);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<uint8_t[]> image(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(image.get(), data, size);
  Layout layout;
  const bool accepted = Check(size ? image.get() : nullptr, size, &layout) == Verdict::kOk;
  OnGuestMemory().Run(image.get(), size, accepted);
  if (!accepted) return 0;
  uint32_t h = layout.headerSize;
  if (LoadBe32(image.get()) != kMagic) std::abort();
  // The copy: whole words, what lies past the loaded bytes as zeros.
  size_t rounded = (size_t(h) + 3) & ~size_t(3);
  size_t available = rounded < size - kImageHeaderBytes ? rounded : size - kImageHeaderBytes;
  std::unique_ptr<uint8_t[]> copy(new uint8_t[rounded]);
  std::memcpy(copy.get(), image.get() + kImageHeaderBytes, available);
  std::memset(copy.get() + available, 0, rounded - available);
  // The data block is read by the textures.
  const uint8_t* block = image.get() + kImageHeaderBytes + h;
  unsigned sum = 0;
  for (uint32_t i = 0; i < layout.dataSize; ++i) sum += block[i];
  // Creation: each entry's name is read, each texture header gets the data block's address added
  // to its mip and level-0 words.
  const uint32_t data_address = 0x40000000u + kImageHeaderBytes + h;
  for (uint32_t i = 0; i < layout.count; ++i) {
    Entry e = ReadEntry(copy.get(), i);
    sum += copy[e.name] + copy[e.offset];
    if (IsTexture(e.type)) {
      for (uint32_t word : {24u, 32u}) {
        uint8_t* w = copy.get() + e.offset + word;
        uint32_t v = LoadBe32(w) + data_address;
        for (int k = 0; k < 4; ++k) w[k] = uint8_t(v >> (24 - 8 * k));
      }
    }
  }
  // Lookups: every name, compared within the copy, finds an entry no later than its own.
  auto name_of = [&](uint32_t i) {
    return reinterpret_cast<const char*>(copy.get() + ReadEntry(copy.get(), i).name);
  };
  auto terminated = [&](const char* name) {
    return std::memchr(name, 0,
                       rounded - size_t(reinterpret_cast<const uint8_t*>(name) - copy.get())) !=
           nullptr;
  };
  for (uint32_t i = 0; i < layout.count; ++i) {
    const char* name = name_of(i);
    if (!terminated(name)) continue;  // rewritten by a texture; compared no further than the copy
    uint32_t found = layout.count;
    for (uint32_t j = 0; j < layout.count && found == layout.count; ++j) {
      if (terminated(name_of(j)) && SameName(name_of(j), name)) found = j;
    }
    if (found > i) std::abort();
  }
  volatile unsigned keep = sum;
  (void)keep;
  return 0;
}
