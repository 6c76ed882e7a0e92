// Guest memory accesses as translated code inlines them, one per function, compiled the way the
// game is (optimised) and disassembled by access_codegen_test.py: the address mapping must reach
// the access without turning a flag into a register (setcc), which makes each access wait on the
// flags of the one before.
#include "rex/ppc/guest.h"

using rex::Guest;
using rex::PPCContext;

extern "C" {

#define QF_PROBE(name, T)                                      \
  T qf_probe_load_##name(uint8_t* base, uint32_t a) {          \
    return rex::Load<T>(base, a);                              \
  }                                                            \
  void qf_probe_store_##name(uint8_t* base, uint32_t a, T v) { \
    rex::Store<T>(base, a, v);                                 \
  }
QF_PROBE(u16, uint16_t)
QF_PROBE(u32, uint32_t)
QF_PROBE(u64, uint64_t)
QF_PROBE(f32, float)
QF_PROBE(f64, double)
#undef QF_PROBE
uint8_t qf_probe_load_u8(uint8_t* base, uint32_t a) {
  return rex::LoadU8(base, a);
}
void qf_probe_store_u8(uint8_t* base, uint32_t a, uint8_t v) {
  rex::StoreU8(base, a, v);
}
void qf_probe_load_v128(uint8_t* base, uint32_t a, rex::V128* out) {
  *out = rex::LoadV128(base, a);
}
void qf_probe_store_v128(uint8_t* base, uint32_t a, const rex::V128* v) {
  rex::StoreV128(base, a, *v);
}

// A record field through a view, as routines read them.
uint32_t qf_probe_record_field(PPCContext& ctx, uint8_t* base, uint32_t record) {
  struct View {
    rex::be<uint32_t> a, b;
  };
  return Guest{ctx, base}.ref<View>(record).b;
}

// The loops of the benchmark program: a load+store sweep and a dependent walk.
__attribute__((optimize("no-tree-vectorize"))) void qf_probe_sweep(uint8_t* base, uint32_t a,
                                                                   uint32_t words) {
  for (uint32_t i = 0; i < words; ++i) {
    uint32_t at = a + 4 * i;
    rex::StoreU32(base, at, rex::LoadU32(base, at) + 1);
  }
}
uint32_t qf_probe_walk(uint8_t* base, uint32_t at, uint32_t steps) {
  for (uint32_t i = 0; i < steps; ++i) at = rex::LoadU32(base, at);
  return at;
}

// A call through a guest virtual table: two loads, then the indirect-call path.
void qf_probe_call_virtual(PPCContext& ctx, uint8_t* base, uint32_t object) {
  rex::CallVirtual(Guest{ctx, base}, object, 3);
}

}  // extern "C"
