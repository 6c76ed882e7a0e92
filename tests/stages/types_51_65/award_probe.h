// The award queue as the stage type tests read it: an active user signed in on pad 0, and the
// pending pairs (kind x 100 + id) in queue order.
#pragma once

#include <cstdint>
#include <vector>

#include "core/drawing/draw_lists.h"
#include "core/system/award_queue.h"
#include "core/system/user_signin.h"
#include "rex/ppc/guest.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {

inline void SignInForAwards(rex::Guest g, ImageBuilder& image) {
  ListConstruct(g, kAwardPendingList);
  image.U32(kSignedInMask, 1u);
  image.U32(kActivePadWord, 0);
}

// At most 16 pairs, so that a broken list cannot hold a test.
inline std::vector<uint32_t> PendingAwards(rex::Guest g) {
  std::vector<uint32_t> out;
  const GuestAddr s = g.u32(kAwardPendingList);
  for (GuestAddr n = g.u32(s); n != s && out.size() < 16; n = g.u32(n)) {
    out.push_back(g.u32(n + 8) * 100 + g.u32(n + 12));
  }
  return out;
}

}  // namespace qf::test
