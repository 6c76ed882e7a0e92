// The guest boundary for typed routines: the calling guest thread, the adapter that turns a typed
// routine into a GuestFunction, calls into guest code by address or through a virtual table, and
// scoped guest stack frames.
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "rex/ppc/context.h"
#include "rex/ppc/image.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/resolver.h"

namespace rex {

using GuestAddr = uint32_t;

// The calling guest thread: its context and the memory base, passed by value (two pointers).
struct Guest {
  PPCContext& ctx;
  uint8_t* base;

  uint8_t* host(GuestAddr a) const { return HostPtr(base, a); }
  template <class T>
  T load(GuestAddr a) const {
    return Load<T>(base, a);
  }
  template <class T>
  void store(GuestAddr a, T v) const {
    Store<T>(base, a, v);
  }
  uint8_t u8(GuestAddr a) const { return LoadU8(base, a); }
  uint16_t u16(GuestAddr a) const { return LoadU16(base, a); }
  uint32_t u32(GuestAddr a) const { return LoadU32(base, a); }
  int8_t s8(GuestAddr a) const { return int8_t(LoadU8(base, a)); }
  int16_t s16(GuestAddr a) const { return int16_t(LoadU16(base, a)); }
  int32_t s32(GuestAddr a) const { return int32_t(LoadU32(base, a)); }
  float f32(GuestAddr a) const { return LoadF32(base, a); }
  void set_u8(GuestAddr a, uint8_t v) const { StoreU8(base, a, v); }
  void set_u16(GuestAddr a, uint16_t v) const { StoreU16(base, a, v); }
  void set_u32(GuestAddr a, uint32_t v) const { StoreU32(base, a, v); }
  void set_f32(GuestAddr a, float v) const { StoreF32(base, a, v); }
  // A view of a guest record (a struct of be<> fields) at `a`.
  template <class T>
  T& ref(GuestAddr a) const {
    return *reinterpret_cast<T*>(HostPtr(base, a));
  }
};

namespace detail {

template <class T>
inline constexpr bool kIsFloatArg = std::is_floating_point_v<T>;

// Arguments take positions in order (0, 1, ... here). An integer or address in position k travels
// in r(3 + k), or past the eighth position in the caller's outgoing area, slot k - 8 from r1 + 80
// (the low-order end of an 8-byte slot). A floating-point argument travels in the next free f
// register, f1 to f13 counted over the floating-point arguments alone, wherever its position is;
// the general register or stack slot of its position is used up: the caller leaves it alone and
// the callee never reads it.
inline constexpr int kRegisterPositions = 8;
inline constexpr int kFloatRegisters = 13;

// Per argument: its f register index (from f1) when it is floating-point, else its position.
template <class... A>
constexpr std::array<int, sizeof...(A) + 1> ArgSlots() {
  std::array<int, sizeof...(A) + 1> slots{};
  int fpr = 0, position = 0;
  ((slots[position] = kIsFloatArg<A> ? fpr++ : position, ++position), ...);
  return slots;
}

// A typed guest address (GuestPtr<T>) travels as its address.
template <class T>
concept TypedAddress = requires(const T& p) {
  { p.addr() } -> std::same_as<GuestAddr>;
};

template <class T>
constexpr T FromRegister(uint64_t v) {
  if constexpr (std::is_same_v<T, bool>) {
    return (v & 0xFF) != 0;
  } else if constexpr (TypedAddress<T>) {
    return T(GuestAddr(v));
  } else if constexpr (std::is_enum_v<T>) {
    return T(std::underlying_type_t<T>(v));
  } else {
    return static_cast<T>(v);
  }
}

template <class T>
constexpr uint64_t ToRegister(T v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v ? 1 : 0;
  } else if constexpr (TypedAddress<T>) {
    return uint64_t(v.addr());
  } else if constexpr (std::is_enum_v<T>) {
    return ToRegister(std::underlying_type_t<T>(v));
  } else if constexpr (std::is_signed_v<T>) {
    return uint64_t(int64_t(v));
  } else {
    return uint64_t(v);
  }
}

// The caller's outgoing argument area: one 8-byte slot per position past the eighth.
inline constexpr uint32_t kStackArgArea = 80;
inline constexpr uint32_t StackArgSlot(uint32_t r1, int position) {
  return r1 + kStackArgArea + 8 * uint32_t(position - kRegisterPositions);
}

template <class T>
using StackWord =
    std::conditional_t<sizeof(T) == 8, uint64_t,
                       std::conditional_t<sizeof(T) == 4, uint32_t,
                                          std::conditional_t<sizeof(T) == 2, uint16_t, uint8_t>>>;

template <class T, int Slot>
T ReadArg(PPCContext& ctx, uint8_t* base) {
  if constexpr (kIsFloatArg<T>) {
    static_assert(Slot < kFloatRegisters, "more floating-point arguments than f1..f13");
    return T(ctx.f[1 + Slot].f64);
  } else if constexpr (Slot < kRegisterPositions) {
    return FromRegister<T>(ctx.gpr(3 + Slot).u64);
  } else {
    uint32_t at = StackArgSlot(ctx.r1.u32, Slot) + (8 - sizeof(T));
    return FromRegister<T>(Load<StackWord<T>>(base, at));
  }
}

template <class R>
void SetResult(PPCContext& ctx, R v) {
  if constexpr (kIsFloatArg<R>) {
    ctx.f[1].f64 = double(v);
  } else {
    ctx.r3.u64 = ToRegister(v);
  }
}

template <class R>
R GetResult(PPCContext& ctx) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (kIsFloatArg<R>) {
    return R(ctx.f[1].f64);
  } else {
    return FromRegister<R>(ctx.r3.u64);
  }
}

template <class Fn>
struct RoutineTraits;
template <class R, class... A>
struct RoutineTraits<R (*)(Guest, A...)> {
  using Result = R;
  static constexpr auto kSlots = ArgSlots<A...>();
  template <auto F, size_t... I>
  static void Invoke(PPCContext& ctx, uint8_t* base, std::index_sequence<I...>) {
    Guest g{ctx, base};
    if constexpr (std::is_void_v<R>) {
      F(g, ReadArg<A, kSlots[I]>(ctx, base)...);
    } else {
      SetResult<R>(ctx, F(g, ReadArg<A, kSlots[I]>(ctx, base)...));
    }
  }
  static constexpr size_t kArity = sizeof...(A);
};

}  // namespace detail

// The GuestFunction of a typed routine `R F(Guest, A...)`: each argument read where its position
// puts it (see ArgSlots), the result into r3 or f1.
template <auto F>
void GuestEntry(PPCContext& ctx, uint8_t* base) {
  using Traits = detail::RoutineTraits<decltype(F)>;
  Traits::template Invoke<F>(ctx, base, std::make_index_sequence<Traits::kArity>{});
}

// The host routine in the table slot of a guest word, or null: an empty slot, or a word the table
// does not cover.
[[gnu::always_inline]] inline GuestFunction TableSlotRoutine(const uint8_t* base, GuestAddr word) {
  const uint32_t slot = IndirectSlotIndex(word);
  GuestFunction fn = nullptr;
  if (slot < kIndirectSlots) [[likely]] {
    std::memcpy(&fn, base + IndirectSlotOffset(slot), sizeof fn);
  }
  return fn;
}

namespace detail {
// An indirect call of `target`. Where kFromSlot, `target` is the word read from slot `slot` of the
// class table at `table`; the table and the slot are used only when the word is 0.
template <bool kFromSlot>
[[gnu::always_inline]] inline void CallWord(PPCContext& ctx, uint8_t* base, uint32_t target,
                                            [[maybe_unused]] GuestAddr table,
                                            [[maybe_unused]] uint32_t slot) {
  GuestFunction fn = TableSlotRoutine(base, target);
  if (!fn) [[unlikely]] {
    if constexpr (kFromSlot) {
      if (target == 0) {
        if (runtime::EmptySlotLogged(table, slot)) [[likely]] {
          runtime::AnswerNullCall(ctx);
        } else {
          runtime::AnswerEmptySlot(ctx, base, table, slot);
        }
        return;
      }
    } else if (target == 0 && runtime::null_calls_answered.load(std::memory_order_relaxed)) {
      runtime::AnswerNullCall(ctx);
      return;
    }
    ctx.indirect_target = target;
    fn = runtime::ResolveIndirectFunction(target);
  }
  ctx.ctr = target;
  fn(ctx, base);
}
}  // namespace detail

// An indirect call (bctrl): one bound test and one table load on the fast path; anything the table
// does not answer goes to the runtime, which always answers with something callable, except a call
// of address 0 once the first was logged, which returns 0 at once (runtime::AnswerNullCall). Always
// inlined, as are CallGuest and CallVirtual: a call helper left out of line costs a call and a
// return on top of the guest call it makes.
[[gnu::always_inline]] inline void CallIndirect(PPCContext& ctx, uint8_t* base, uint32_t target) {
  detail::CallWord<false>(ctx, base, target, 0, 0);
}

// The same for `word`, read from slot `slot` of the class table at `table`: a word of 0 (a slot no
// routine fills) answers 0 where it is called once the runtime logged the slot
// (runtime::EmptySlotLogged), and is handed to the runtime before that, which logs the table and
// the slot (runtime::AnswerEmptySlot). A filled slot's call is CallIndirect's; the table and the
// slot are used only when the word is 0.
[[gnu::always_inline]] inline void CallSlotWord(PPCContext& ctx, uint8_t* base, GuestAddr table,
                                                uint32_t slot, uint32_t word) {
  detail::CallWord<true>(ctx, base, word, table, slot);
}

// Moves r1 down for the life of a scope, so that records handed to other routines by address live
// in guest memory. Restores r1 on every way out of the scope.
class GuestStackFrame {
 public:
  // Reserves `bytes` of zeroed local space above a frame header and an outgoing argument area.
  GuestStackFrame(Guest g, uint32_t bytes) : ctx_(g.ctx), saved_r1_(g.ctx.r1.u64) {
    uint32_t old_r1 = uint32_t(saved_r1_);
    uint32_t total = (kHeader + bytes + 15) & ~15u;
    uint32_t new_r1 = (old_r1 - total) & ~15u;
    StoreU32(g.base, new_r1, old_r1);  // back chain
    locals_ = new_r1 + kHeader;
    std::memset(HostPtr(g.base, locals_), 0, bytes);
    ctx_.r1.u64 = new_r1;
  }
  ~GuestStackFrame() { ctx_.r1.u64 = saved_r1_; }
  GuestStackFrame(const GuestStackFrame&) = delete;
  GuestStackFrame& operator=(const GuestStackFrame&) = delete;

  // The first byte of the local space (16-byte aligned).
  GuestAddr addr(uint32_t offset = 0) const { return locals_ + offset; }

  // Linkage area plus eight outgoing argument slots, which callees may write.
  static constexpr uint32_t kHeader = detail::kStackArgArea + 64;

 private:
  PPCContext& ctx_;
  uint64_t saved_r1_;
  GuestAddr locals_;
};

namespace detail {
template <class T, int Slot>
void PlaceArg(Guest g, T v) {
  if constexpr (kIsFloatArg<T>) {
    static_assert(Slot < kFloatRegisters, "more floating-point arguments than f1..f13");
    g.ctx.f[1 + Slot].f64 = double(v);
  } else if constexpr (Slot < kRegisterPositions) {
    g.ctx.gpr(3 + Slot).u64 = ToRegister(v);
  } else {
    StoreU64(g.base, StackArgSlot(g.ctx.r1.u32, Slot), ToRegister(v));
  }
}
template <class... A, size_t... I>
void PlaceArgs([[maybe_unused]] Guest g, std::index_sequence<I...>, A... args) {
  [[maybe_unused]] constexpr auto kSlots = ArgSlots<A...>();
  (PlaceArg<A, kSlots[I]>(g, args), ...);
}

// Places `args` by position (see ArgSlots), calls `target` (CallWord<kFromSlot>) and returns its
// typed result.
template <class R, bool kFromSlot, class... A>
[[gnu::always_inline]] inline R CallTyped(Guest g, GuestAddr target, GuestAddr table, uint32_t slot,
                                          A... args) {
  constexpr int kPositions = int(sizeof...(A));
  if constexpr (kPositions > kRegisterPositions) {
    // Positions past the eighth need an outgoing area of our own, floating-point ones included:
    // their slots are the callee's to use.
    uint64_t saved = g.ctx.r1.u64;
    uint32_t frame = (kStackArgArea + 8 * (kPositions - kRegisterPositions) + 15) & ~15u;
    uint32_t r1 = (uint32_t(saved) - frame) & ~15u;
    StoreU32(g.base, r1, uint32_t(saved));
    g.ctx.r1.u64 = r1;
    PlaceArgs(g, std::index_sequence_for<A...>{}, args...);
    CallWord<kFromSlot>(g.ctx, g.base, target, table, slot);
    g.ctx.r1.u64 = saved;
  } else {
    PlaceArgs(g, std::index_sequence_for<A...>{}, args...);
    CallWord<kFromSlot>(g.ctx, g.base, target, table, slot);
  }
  return GetResult<R>(g.ctx);
}
}  // namespace detail

// Calls the guest function at `target` through the indirect-call path with typed arguments, placed
// by position (see ArgSlots), and returns its typed result.
template <class R = void, class... A>
[[gnu::always_inline]] inline R CallGuest(Guest g, GuestAddr target, A... args) {
  return detail::CallTyped<R, false>(g, target, 0, 0, args...);
}

// The same for `word`, read from slot `slot` of the class table at `table` (see CallSlotWord): a
// word of 0 answers 0.
template <class R = void, class... A>
[[gnu::always_inline]] inline R CallGuestSlotWord(Guest g, GuestAddr table, uint32_t slot,
                                                  GuestAddr word, A... args) {
  return detail::CallTyped<R, true>(g, word, table, slot, args...);
}

// Calls virtual slot `slot` of the object at `object` (its first word is the virtual table): the
// object is the argument in the first position, `args` follow it. A slot whose word reads 0 is
// answered by the runtime, which names the table and the slot.
template <class R = void, class... A>
[[gnu::always_inline]] inline R CallVirtual(Guest g, GuestAddr object, uint32_t slot, A... args) {
  GuestAddr vtable = LoadU32(g.base, object);
  GuestAddr word = LoadU32(g.base, vtable + 4 * slot);
  return CallGuestSlotWord<R>(g, vtable, slot, word, object, args...);
}

}  // namespace rex
