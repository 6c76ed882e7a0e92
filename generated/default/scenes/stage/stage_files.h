// What the stage's file routines share: the kind rules, the bounded list walks and a name string
// on the guest stack. Guest main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The principal kinds, in the order every routine walks them.
inline constexpr int32_t kPrincipalKinds[] = {2, 1, 3, 4, 5};
// A list count past this is cut there (a damaged record), with one log line.
inline constexpr int32_t kMaxStageListEntries = 10000;

// Kind 2 is kind 7 while bit 1 of GameState's option word is set.
int32_t EffectiveFighterKind(Guest g, int32_t kind);
int32_t StageListCount(int32_t count);
// The kind rules in one place: `fn` gets the effective kind, and after kind 3 kind 6; a negative
// kind gets nothing.
void ForEachFighterFile(Guest g, int32_t kind, const std::function<void(int32_t)>& fn);
// The kinds of a StageFileList's load group (or preload group): the principal kinds when its flag
// is set, then its listed kinds (negative entries too; the kind routines skip them). A list of 0
// has none.
void ForEachListedKind(Guest g, GuestAddr list, bool preload,
                       const std::function<void(int32_t)>& fn);

// A standard string on the guest stack, released on every way out. File names go to the resource
// set, the loader and the cache as their characters (a name past 15 characters lives on the heap).
class StageNameString {
 public:
  explicit StageNameString(Guest g);
  ~StageNameString();
  StageNameString(const StageNameString&) = delete;
  StageNameString& operator=(const StageNameString&) = delete;
  // The string object, for the routines that build or measure it.
  GuestAddr addr() const { return frame_.addr(); }
  // Its characters (zero-ended), for the routines that take a file name.
  GuestAddr text() const;

 private:
  Guest g_;
  rex::GuestStackFrame frame_;
};

}  // namespace qf
