/*
 * Binds the declared tables through one Pass: an image table has its stored words registered with
 * its rows' routines, while the others are written into guest data word by word. Table, block and
 * routine addresses are kept in the runtime's data, not in the pass, so a second pass rewrites
 * tables where they are. ClassTableAddress only looks up what a pass recorded, whereas
 * DataBlockAddress and HostRoutineAddress allocate on demand under the layout mutex.
 */
#include "rex/ppc/class_table.h"

#include <fmt/format.h>
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "rex/logging.h"
#include "rex/runtime.h"

namespace rex {

namespace {

class Pass {
 public:
  Pass(uint8_t* base, Runtime& rt) : base_(base), rt_(rt) {}

  void Bind(const ClassTable& t) {
    if (t.laid_out_at_run_time()) {
      LayOut(t, 0);
    } else {
      BindImage(t);
    }
  }
  ClassBindReport& report() { return report_; }

 private:
  // `key` decides only whether a clash is logged; the count and the line go into the report of
  // every pass. A word's key is the word shifted left by one, a slot's is its address shifted
  // likewise with the low bit set, so a word and a slot with equal addresses keep separate keys.
  void Problem(bool clash, const ClassTable& t, uint32_t slot, uint64_t key, std::string what) {
    (clash ? report_.clashes : report_.unbound)++;
    std::string line = fmt::format("class {} slot {}: {}", t.name, slot, what);
    // A clash is the image and the declarations disagreeing: logged. A slot with nothing to bind
    // is only reported (an image the tests have not planted is all zeros).
    if (clash && rt_.data().FirstReport(key)) CoreLog().warn("{}", line);
    report_.problems.push_back(std::move(line));
  }

  // Answers `word` with `fn` unless another routine answers it already.
  void Answer(const ClassTable& t, uint32_t slot, GuestAddr word, GuestFunction fn) {
    GuestFunction present = rt_.LookupFunction(word);
    if (!present) {
      rt_.RegisterFunction(word, fn);
    } else if (present != fn) {
      Problem(true, t, slot, uint64_t(word) << 1,
              fmt::format("0x{:08X} is answered by another routine; the first is kept", word));
      return;
    }
    // Also reached when the word already has this same routine, so a repeated pass counts the slot
    // as bound, not as a clash.
    ++report_.bound;
  }

  void BindImage(const ClassTable& t) {
    for (const SlotRow& row : t.rows) {
      GuestAddr word = LoadU32(base_, t.image + 4 * row.slot);
      if (!row.fn && row.address) {
        // A guest routine the image's table names by its address: nothing to bind, only the
        // word to agree with.
        if (!word) {
          Problem(false, t, row.slot, (uint64_t(t.image + 4 * row.slot) << 1) | 1,
                  fmt::format("the image's word at 0x{:08X} is 0", t.image + 4 * row.slot));
        } else if (word != row.address) {
          Problem(true, t, row.slot, uint64_t(word) << 1,
                  fmt::format("the image holds 0x{:08X} where the class names 0x{:08X}", word,
                              row.address));
        } else {
          ++report_.bound;
        }
      } else if (!row.fn) {
        Problem(false, t, row.slot, (uint64_t(t.image + 4 * row.slot) << 1) | 1,
                "an image table's row needs a routine");
      } else if (!word) {
        Problem(false, t, row.slot, (uint64_t(t.image + 4 * row.slot) << 1) | 1,
                fmt::format("the image's word at 0x{:08X} is 0", t.image + 4 * row.slot));
      } else {
        Answer(t, row.slot, word, row.fn);
      }
    }
  }

  GuestAddr LayOut(const ClassTable& t, int depth) {
    RuntimeData& data = rt_.data();
    GuestAddr table = data.Table(&t);
    if (table && laid_out_.count(&t)) return table;
    if (!table) {
      table = data.Allocate(4 * t.slots, 4);
      if (!table) {
        Problem(false, t, 0, uint64_t(reinterpret_cast<uintptr_t>(&t)) << 1,
                "no guest data left for the table");
        return 0;
      }
      data.SetTable(&t, table);
    }
    // Recorded before the base is visited, so a chain of bases that leads back here gets this
    // address and stops.
    laid_out_.insert({&t, table});
    GuestAddr base = t.baseImage;
    uint32_t base_slots = t.slots;
    if (t.base) {
      // The base goes first because its words are copied below; when it comes back as 0, this
      // table starts out zeroed.
      base = depth < 16 ? LayOut(*t.base, depth + 1) : 0;
      base_slots = std::min(base_slots, t.base->slots);
    }
    // With slots = 10, a declared base of 6 slots and baseSlots = 4, words 0 to 3 are copied and 4
    // to 9 become 0.
    if (t.baseSlots) base_slots = std::min(base_slots, t.baseSlots);
    for (uint32_t slot = 0; slot < t.slots; ++slot) {
      StoreU32(base_, table + 4 * slot,
               base && slot < base_slots ? LoadU32(base_, base + 4 * slot) : 0u);
    }
    uint64_t seen_low = 0;  // slots below 64 set by a row already
    std::vector<uint32_t> seen_high;
    for (const SlotRow& row : t.rows) {
      uint64_t key = (uint64_t(table + 4 * row.slot) << 1) | 1;
      if (row.slot >= t.slots) {
        Problem(false, t, row.slot, key, fmt::format("past the table's {} slots", t.slots));
        continue;
      }
      bool again = row.slot < 64
                       ? (seen_low >> row.slot) & 1
                       : std::find(seen_high.begin(), seen_high.end(), row.slot) != seen_high.end();
      if (again) {
        Problem(true, t, row.slot, key, "named by two rows; the first is kept");
        continue;
      }
      // The slot is taken before the row's word is known, so a later row for it is a clash even if
      // this one writes nothing. Slot 5 sets bit 5 (0x20).
      if (row.slot < 64) {
        seen_low |= uint64_t(1) << row.slot;
      } else {
        seen_high.push_back(row.slot);
      }
      // An address wins when a row has both, while BindImage prefers the routine.
      GuestAddr word = row.address ? row.address : HostRoutineAddress(row.fn);
      if (!word) {
        Problem(false, t, row.slot, key, "neither a routine nor an address");
        continue;
      }
      StoreU32(base_, table + 4 * row.slot, word);
      ++report_.bound;
    }
    return table;
  }

  uint8_t* base_;
  Runtime& rt_;
  ClassBindReport report_;
  std::unordered_map<const ClassTable*, GuestAddr> laid_out_;  // this pass's
};

}  // namespace

ClassBindReport BindClassTables(uint8_t* base, std::span<const ClassTable* const> tables) {
  Runtime* rt = Runtime::current();
  if (!rt) return {};
  Pass pass(base, *rt);
  for (const ClassTable* t : tables) {
    if (t) pass.Bind(*t);
  }
  return std::move(pass.report());
}

GuestAddr ClassTableAddress(const ClassTable& table) {
  if (!table.laid_out_at_run_time()) return table.image;
  Runtime* rt = Runtime::current();
  return rt ? rt->data().Table(&table) : 0;
}

GuestAddr DataBlockAddress(Guest g, const DataBlock& block) {
  Runtime* rt = Runtime::current();
  if (!rt) return 0;
  RuntimeData& data = rt->data();
  if (GuestAddr b = data.Block(&block)) return b;
  std::lock_guard lock(data.layout_mutex());
  // Another thread may have laid the block out between the first lookup and the lock.
  if (GuestAddr b = data.Block(&block)) return b;
  GuestAddr b = data.Allocate(block.bytes, 16);
  if (!b) {
    if (data.FirstReport(uint64_t(reinterpret_cast<uintptr_t>(&block)) << 1)) {
      CoreLog().error("no guest data left for the block {}", block.name);
    }
    return 0;
  }
  std::memset(g.host(b), 0, block.bytes);
  if (block.fill) block.fill(g, b);
  // Recorded last, so the lookup made without the lock finds no block still being zeroed or
  // filled. `fill` runs with the mutex held.
  data.SetBlock(&block, b);
  return b;
}

GuestAddr HostRoutineAddress(GuestFunction fn) {
  Runtime* rt = Runtime::current();
  if (!rt || !fn) return 0;
  RuntimeData& data = rt->data();
  std::lock_guard lock(data.layout_mutex());
  if (GuestAddr a = data.RoutineAddress(fn)) return a;
  // Only the address matters: the word there stays 0, and calls are answered through the
  // registration below. A failed allocation records nothing, so a later call tries again.
  GuestAddr a = data.Allocate(4, 4);
  if (!a) return 0;
  StoreU32(rt->base(), a, 0);
  rt->RegisterFunction(a, fn);
  data.SetRoutineAddress(fn, a);
  return a;
}

bool Answered(GuestAddr word) {
  Runtime* rt = Runtime::current();
  return rt && word && rt->LookupFunction(word) != nullptr;
}

}  // namespace rex
