// The start-up globals together: every built initialiser of the image's object table, each alone
// and then all of them through the runtime library's start-up pass.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "core/initialisers/service_globals.h"
#include "core/program/startup.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "platform/xapi/system_time.h"
#include "tests/core/initialisers/startup_initialiser_lists.h"
#include "tests/core/support/initialiser_fixture.h"

namespace qf::test {
namespace {

// The writable data the initialisers fill, after the object table.
constexpr uint32_t kRegions[][2] = {{0x82910850, 0x82930000}, {0x8297B000, 0x82A05000}};
// Two fillings, so that a byte an initialiser writes differs from at least one of them: the first
// region holds the image's data floats (each naming its address, then the same inverted), the
// second a canary.
constexpr uint32_t kCanaries[] = {0xA5A5A5A5, 0x5A5A5A5A};
// Words no initialiser writes that the exit routines read: the font bundle's GPU block.
constexpr uint32_t kZeroWords[] = {0x8297ECC0};
// Initialisers that write nothing by design: the empty constructor of the text colour.
constexpr uint32_t kInertInitialisers[] = {InitTextColourAddress};

class WholeStartup : public InitialiserTest {
 protected:
  using Snapshot = std::vector<std::vector<uint8_t>>;

  Snapshot Take() {
    Snapshot s;
    for (const auto& r : kRegions) {
      const uint8_t* from = g().host(r[0]);
      s.emplace_back(from, from + (r[1] - r[0]));
    }
    return s;
  }
  void Restore(const Snapshot& s) {
    for (size_t i = 0; i < s.size(); ++i)
      std::memcpy(g().host(kRegions[i][0]), s[i].data(), s[i].size());
  }
  // The addresses whose bytes differ between the two.
  static std::vector<uint32_t> Changed(const Snapshot& before, const Snapshot& after) {
    std::vector<uint32_t> changed;
    for (size_t i = 0; i < before.size(); ++i) {
      for (size_t k = 0; k < before[i].size(); ++k) {
        if (before[i][k] != after[i][k]) changed.push_back(kRegions[i][0] + uint32_t(k));
      }
    }
    return changed;
  }
};

TEST_F(WholeStartup, EveryInitialiserOwnsItsBytesAndThePassRunsThemAll) {
  xapi::SetFixedSystemTime(xapi::TimeFieldsToTime({.year = 2010, .month = 6, .day = 1}));
  // The platform libraries' initialisers fill only their own libraries' globals.
  for (uint32_t a : kPlatformInitialisers) Fake(a, [](rex::Guest) {});

  // The initialisers named below the first exit routine that are built: the others belong to
  // globals not built yet, or are other routines' addresses.
  std::vector<uint32_t> initialisers(std::begin(kPlatformInitialisers),
                                     std::end(kPlatformInitialisers));
  for (uint32_t a : kNamedBelowExitRoutines) {
    if (runtime().LookupFunction(a)) initialisers.push_back(a);
  }
  std::sort(initialisers.begin(), initialisers.end());
  // This change's 233 and the display tables' 58 at least, and all the others already built.
  EXPECT_GE(initialisers.size(), 233u + 58u + std::size(kPlatformInitialisers));

  // Per filling: the canaried image, the bytes each initialiser changes alone, the bytes the
  // whole pass changes.
  std::map<uint32_t, uint32_t> owner;
  PlantSources(0x82000000, 0x82090000);  // the image's constants
  PlantSources(0x82327000, 0x82342000);
  std::set<uint32_t> together;
  std::set<uint32_t> acts;  // initialisers that write some byte or register an exit routine
  for (uint32_t canary : kCanaries) {
    PlantSources(kRegions[0][0], kRegions[0][1]);
    for (uint32_t a = kRegions[0][0]; a < kRegions[0][1]; a += 4) {
      if (canary != kCanaries[0]) g().set_u32(a, ~g().u32(a));
    }
    for (uint32_t a = kRegions[1][0]; a < kRegions[1][1]; a += 4) image().U32(a, canary);
    for (uint32_t s : kEmptyStrings) image().Words(s, {0, 0, 0, 0, 0, 15});
    for (uint32_t v : kEmptyVectors) image().Words(v, {0, 0, 0});
    for (uint32_t w : kZeroWords) image().U32(w, 0);
    const Snapshot canaried = Take();

    for (uint32_t a : initialisers) {
      Restore(canaried);
      const uint32_t blocks = heap().live_blocks();
      Run(a);
      std::vector<uint32_t> changed = Changed(canaried, Take());
      if (!changed.empty() || crt::ExitListSize() > 0) acts.insert(a);
      for (uint32_t at : changed) {
        auto [it, fresh] = owner.emplace(at, a);
        EXPECT_TRUE(fresh || it->second == a)
            << std::hex << "0x" << at << " written by 0x" << it->second << " and by 0x" << a;
      }
      crt::RunExitList(g());
      EXPECT_EQ(heap().live_blocks(), blocks) << std::hex << a;
    }

    // The object table ascending, with empty entries between.
    Restore(canaried);
    const uint32_t blocks = heap().live_blocks();
    uint32_t at = addr::kInitTableObjects;
    for (size_t i = 0; i < initialisers.size(); ++i) {
      if (i % 50 == 0) image().U32(at, i % 100 ? 0xFFFFFFFF : 0), at += 4;
      image().U32(at, initialisers[i]), at += 4;
    }
    ASSERT_LE(at, addr::kInitTableObjectsEnd);
    EXPECT_EQ(CrtStartupInit(g(), 1), 0u);
    for (uint32_t byte : Changed(canaried, Take())) together.insert(byte);
    crt::RunExitList(g());
    EXPECT_EQ(heap().live_blocks(), blocks) << "the exit list frees what the pass allocated";
  }
  xapi::SetFixedSystemTime(std::nullopt);
  EXPECT_FALSE(logs().Contains("not built"));
  EXPECT_FALSE(logs().Contains("not an allocated block"));

  // Only the platform libraries' initialisers, stand-ins here, do nothing.
  for (uint32_t a : initialisers) {
    bool platform =
        std::count(std::begin(kPlatformInitialisers), std::end(kPlatformInitialisers), a) ||
        std::count(std::begin(kInertInitialisers), std::end(kInertInitialisers), a);
    EXPECT_NE(acts.count(a), platform) << std::hex << "0x" << a;
  }
  // The pass writes exactly the bytes the initialisers write alone.
  EXPECT_EQ(together.size(), owner.size());
  for (uint32_t byte : together) EXPECT_TRUE(owner.count(byte)) << std::hex << byte;
}

}  // namespace
}  // namespace qf::test
