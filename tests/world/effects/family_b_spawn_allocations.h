// The family-B spawn functions as their table lists them: name, guest address, the bytes the
// (first) object is allocated with, the constructor that builds it (0: built in place) and
// whether the constructor takes the emit block. Taken mechanically from the table; the rows that
// allocate several objects at once (the trio, the scatter, the three-piece effect) are left out.
#pragma once

#include <array>
#include <cstdint>

namespace qf::test {

struct SpawnAllocation {
  const char* name;
  uint32_t address;
  uint32_t bytes;
  uint32_t constructor;
  bool fromBlock;
};

inline constexpr std::array<SpawnAllocation, 36> kSpawnAllocations{{
    {"SpawnEffectB01At", 0x8244DFD8, 1140, 0x82449B70, false},
    {"SpawnEffectB01WithVelocity", 0x8244E048, 1140, 0x82449B70, false},
    {"SpawnEffectB02FromEmitter", 0x8244E1C0, 1140, 0x82449CD8, true},
    {"SpawnEffectB03FromEmitter", 0x8244E218, 1140, 0x82449E08, true},
    {"SpawnEffectB04FromEmitter", 0x8244E270, 1140, 0x82449EE8, true},
    {"SpawnEffectB05FromEmitter", 0x8244E2C8, 1140, 0x82449FB0, true},
    {"SpawnEffectB06FromEmitter", 0x8244E320, 1156, 0x8244A078, true},
    {"SpawnEffectB07FromEmitter", 0x8244E378, 1156, 0x8244A1A8, true},
    {"SpawnEffectB08At", 0x8244E3D0, 1140, 0x8244A2C0, false},
    {"SpawnEffectB09At", 0x8244E440, 1124, 0x8244A358, false},
    {"SpawnEffectB28Variant3AtPoint", 0x8244E498, 1140, 0x8244A8D0, false},
    {"SpawnEffectB28Variant0AtPoint", 0x8244E518, 1140, 0x8244A8D0, false},
    {"SpawnEffectB28Variant6AtPoint", 0x8244E630, 1140, 0x8244A8D0, false},
    {"SpawnEffectB10AtPoint", 0x8244E6B0, 1140, 0x8244A530, false},
    {"SpawnEffectB11AtPoint", 0x8244E720, 1140, 0x8244A5C0, false},
    {"SpawnEffectB12At", 0x8244E790, 628, 0x00000000, false},
    {"SpawnEffectB13At", 0x8244E810, 916, 0x8244A758, false},
    {"SpawnEffectB28At", 0x8244E888, 1140, 0x8244A8D0, false},
    {"SpawnEffectB14At", 0x8244E8F8, 1140, 0x8244A958, false},
    {"SpawnEffectB11At", 0x8244E970, 1140, 0x8244AB20, false},
    {"SpawnEffectB15At", 0x8244E9E0, 1140, 0x8244ABA8, false},
    {"SpawnEffectB16At", 0x8244EA68, 984, 0x8244AC40, false},
    {"SpawnEffectB14AtWithFlag", 0x8244EB08, 1140, 0x8244A958, false},
    {"SpawnEffectB17At", 0x8244EB88, 1160, 0x8244AE18, false},
    {"SpawnEffectB17WithMotion", 0x8244EC10, 1160, 0x8244AE18, false},
    {"SpawnEffectB18At", 0x8244ECB0, 1140, 0x8244AED8, false},
    {"SpawnEffectB19At", 0x8244ED30, 1132, 0x8244B008, false},
    {"SpawnEffectB20FromEmitter", 0x8244EDC0, 1148, 0x8244B1C8, true},
    {"SpawnEffectB21At", 0x8244EE18, 1136, 0x8244B328, false},
    {"SpawnEffectB21WithVelocity", 0x8244EE98, 1136, 0x8244B328, false},
    {"SpawnEffectB23", 0x8244EF30, 980, 0x8244CF30, false},
    {"SpawnEffectB24", 0x8244EF78, 856, 0x8244CFC8, false},
    {"SpawnEffectB25At", 0x8244EFC0, 1132, 0x8244D970, false},
    {"SpawnEffectB22FromEmitter", 0x8244F050, 1868, 0x8244B528, true},
    {"SpawnEffectB26At", 0x8244F1C0, 1140, 0x8244DA68, false},
    {"SpawnEffectB27WithVelocity", 0x8244F350, 1156, 0x8244DC78, false},
}};

}  // namespace qf::test
