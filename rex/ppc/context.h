// The guest register context and the types every translated routine shares with the runtime.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rex {

// One general-purpose register. Registers are 64 bits wide; the guest uses 32-bit addresses, so
// address arithmetic reads the low word, and 32-bit results may update only the low four bytes.
union PPCRegister {
  uint64_t u64;
  int64_t s64;
  uint32_t u32;
  int32_t s32;
  uint16_t u16;
  int16_t s16;
  uint8_t u8;
  double f64;
};
static_assert(sizeof(PPCRegister) == 8);

// Floating-point registers hold IEEE doubles; single-precision values are widened on load.
union PPCFRegister {
  double f64;
  uint64_t u64;
};
static_assert(sizeof(PPCFRegister) == 8);

// Vector registers hold the guest vector with its 16 bytes reversed (see LoadV128).
union alignas(16) PPCVRegister {
  uint8_t u8[16];
  uint16_t u16[8];
  uint32_t u32[4];
  uint64_t u64[2];
  float f32[4];
};
static_assert(sizeof(PPCVRegister) == 16);

// A condition-register field as four flag bytes, each 0 or 1.
struct PPCCRField {
  uint8_t lt;
  uint8_t gt;
  uint8_t eq;
  uint8_t so;
};
static_assert(sizeof(PPCCRField) == 4);

struct PPCXERRegister {
  uint8_t so;
  uint8_t ov;  // never written by translated code
  uint8_t ca;
};

// The context of one guest thread. The runtime creates one per guest thread; translated code never
// allocates one. Plain data with little-endian host values; the layout is fixed and checked below
// because the runtime library and the translated code are built apart.
struct PPCContext {
  PPCRegister r3;
  PPCRegister r0;
  PPCRegister r1;  // guest stack pointer
  PPCRegister r2;
  PPCRegister r4, r5, r6, r7, r8, r9, r10, r11, r12, r13, r14, r15, r16, r17;
  PPCRegister r18, r19, r20, r21, r22, r23, r24, r25, r26, r27, r28, r29, r30, r31;
  uint64_t lr;
  uint64_t ctr;
  PPCXERRegister xer;
  uint8_t reserved0[5];
  // The raw (unswapped) memory word of the last lwarx, or doubleword of the last ldarx.
  uint64_t reserve;
  uint32_t msr;  // only bits 0x8020 are ever written
  PPCCRField cr0, cr1, cr2, cr3, cr4, cr5, cr6, cr7;
  uint32_t fpcr;  // image of the host MXCSR currently loaded for this thread
  uint32_t reserved1;
  uint32_t indirect_target;  // guest address of the last indirect call that took the slow path
  PPCFRegister f[32];
  PPCVRegister v[128];

  // General register n (0..31) by number.
  PPCRegister& gpr(int n) {
    switch (n) {
      case 0:
        return r0;
      case 1:
        return r1;
      case 2:
        return r2;
      case 3:
        return r3;
      default:
        return (&r4)[n - 4];
    }
  }
  PPCCRField& cr(int k) { return (&cr0)[k]; }
};

static_assert(offsetof(PPCContext, r3) == 0);
static_assert(offsetof(PPCContext, r0) == 8);
static_assert(offsetof(PPCContext, r1) == 16);
static_assert(offsetof(PPCContext, r2) == 24);
static_assert(offsetof(PPCContext, r4) == 32);
static_assert(offsetof(PPCContext, r12) == 96);
static_assert(offsetof(PPCContext, r13) == 104);
static_assert(offsetof(PPCContext, r31) == 248);
static_assert(offsetof(PPCContext, lr) == 256);
static_assert(offsetof(PPCContext, ctr) == 264);
static_assert(offsetof(PPCContext, xer) == 272);
static_assert(offsetof(PPCContext, xer.ov) == 273);
static_assert(offsetof(PPCContext, xer.ca) == 274);
static_assert(offsetof(PPCContext, reserve) == 280);
static_assert(offsetof(PPCContext, msr) == 288);
static_assert(offsetof(PPCContext, cr0) == 292);
static_assert(offsetof(PPCContext, cr6) == 316);
static_assert(offsetof(PPCContext, cr7) == 320);
static_assert(offsetof(PPCContext, fpcr) == 324);
static_assert(offsetof(PPCContext, indirect_target) == 332);
static_assert(offsetof(PPCContext, f) == 336);
static_assert(offsetof(PPCContext, v) == 592);
static_assert(sizeof(PPCContext) == 2640);

// Every translated guest function, host override and runtime export has this type.
using GuestFunction = void (*)(PPCContext& ctx, uint8_t* base);

// One record of the function table: {guest address, host function}. The table ends with a record
// of two zero words.
struct GuestFunctionRecord {
  uint64_t guest;
  GuestFunction host;
};
static_assert(sizeof(GuestFunctionRecord) == 16);

// The image description handed to Runtime::Setup.
struct PPCImageInfo {
  uint32_t code_base;
  uint32_t code_size;
  uint32_t image_base;
  uint32_t image_size;
  const GuestFunctionRecord* function_table;
  uint8_t init_guest_crt_heap;
  uint8_t reserved0[7];
  void (*post_setup_hook)();
  uint64_t reserved1;
};
static_assert(offsetof(PPCImageInfo, code_size) == 4);
static_assert(offsetof(PPCImageInfo, image_base) == 8);
static_assert(offsetof(PPCImageInfo, image_size) == 12);
static_assert(offsetof(PPCImageInfo, function_table) == 16);
static_assert(offsetof(PPCImageInfo, init_guest_crt_heap) == 24);
static_assert(offsetof(PPCImageInfo, post_setup_hook) == 32);
static_assert(sizeof(PPCImageInfo) == 48);

}  // namespace rex
