// The creators of the C family of effect objects as their tables list them: name, guest address,
// the bytes the object is allocated with, the class table it ends with, and what the creator is
// handed first (an owner, an emit block, a point record, or plain values).
#pragma once

#include <array>
#include <cstdint>

namespace qf::test {

enum CreatorArguments : uint8_t {
  kOwner,         // the owner; every other argument 1
  kOwnerBlock,    // the owner, then an emit block
  kOwnerPartner,  // the owner, then a partner object
  kOwnerRecord,   // the owner, then a size record (the owner's kind record)
  kBlock,         // an emit block
  kPoint,         // a point record, then extent, layer and facing
  kValues,        // plain values
};
struct EffectCreatorRow {
  const char* name;
  uint32_t address;
  uint32_t bytes;
  uint32_t table;
  CreatorArguments arguments;
};

inline constexpr std::array<EffectCreatorRow, 50> kEffectCreatorRows{{
    {"CreateEffectC01", 0x82453678, 1140, 0x8200F5A0, kBlock},
    {"CreateEffectC03", 0x824536D0, 1148, 0x8200F5F8, kOwner},
    {"CreateEffectC04", 0x82453728, 1148, 0x8200F5F8, kOwner},
    {"CreateEffectC05", 0x82453780, 1148, 0x8200F5F8, kOwner},
    {"CreateEffectC06", 0x824537D8, 1148, 0x8200F5F8, kOwner},
    {"CreateEffectC07", 0x82453830, 1148, 0x8200F5F8, kOwner},
    {"CreateEffectC08", 0x82453888, 2620, 0x8200F650, kPoint},
    {"CreateEffectC09", 0x824538F8, 2620, 0x8200F650, kPoint},
    {"CreateEffectC10", 0x82453968, 2620, 0x8200FE38, kPoint},
    {"CreateEffectC11", 0x824539D8, 2620, 0x8200FE38, kPoint},
    {"CreateEffectC12", 0x82453AF0, 1148, 0x8200F6A8, kOwner},
    {"CreateEffectC13", 0x82453BB0, 856, 0x8200F700, kOwnerBlock},
    {"CreateEffectC14", 0x82453C08, 864, 0x8200F748, kOwnerBlock},
    {"CreateEffectC15", 0x82453C60, 1144, 0x8200F790, kOwner},
    {"CreateEffectC16", 0x82453D80, 1160, 0x8200F7E8, kOwnerPartner},
    {"CreateEffectC17", 0x82453E90, 1156, 0x8200F840, kOwnerRecord},
    {"CreateEffectC18", 0x82453FB0, 1620, 0x8200F898, kValues},
    {"CreateEffectC19", 0x82454018, 1144, 0x8200F8E0, kOwnerBlock},
    {"CreateEffectC21", 0x82454078, 728, 0x8200F980, kOwner},
    {"CreateEffectC23", 0x824540F8, 728, 0x8200FA10, kOwner},
    {"CreateEffectC24", 0x82454178, 1152, 0x8200FA58, kValues},
    {"CreateEffectC25", 0x824541D0, 4120, 0x8200FAB0, kBlock},
    {"CreateEffectC26", 0x82454228, 3540, 0x8200FAF8, kBlock},
    {"CreateEffectC27", 0x82454280, 1164, 0x8200FB40, kBlock},
    {"CreateEffectC28", 0x824542D8, 1156, 0x8200FB98, kValues},
    {"CreateEffectC29", 0x82454320, 1156, 0x8200FBF0, kValues},
    {"CreateEffectC30", 0x82454368, 1156, 0x8200FC48, kValues},
    {"CreateEffectC31", 0x824543B0, 2324, 0x8200FCA0, kOwner},
    {"CreateEffectC32", 0x82454420, 1148, 0x8200FCE8, kValues},
    {"CreateEffectC33", 0x82454478, 1136, 0x8200FD40, kOwner},
    {"CreateEffectC34", 0x82454508, 656, 0x8200FD98, kBlock},
    {"CreateEffectC35", 0x82454B98, 2616, 0x8200FDE0, kPoint},
    {"CreateEffectC36", 0x82454C08, 2620, 0x8200F650, kPoint},
    {"CreateEffectC37", 0x82454C78, 2620, 0x8200FE38, kPoint},
    {"CreateEffectC38", 0x82454E28, 460, 0x8200FE90, kOwnerBlock},
    {"CreateEffectC39", 0x82455D90, 944, 0x8200FED8, kOwner},
    {"CreateEffectC40", 0x82455E10, 916, 0x8200FF38, kOwner},
    {"CreateEffectC41", 0x82455E78, 1008, 0x82010110, kOwner},
    {"CreateEffectC42", 0x82455EE0, 1008, 0x8200FF98, kOwner},
    {"CreateEffectC43", 0x82455F48, 924, 0x8200FFF0, kOwner},
    {"CreateEffectC44", 0x82455FD0, 924, 0x82010050, kOwner},
    {"CreateEffectC45", 0x82456020, 924, 0x82010050, kOwner},
    {"CreateEffectC46", 0x82456080, 924, 0x820100B0, kOwner},
    {"CreateEffectC47", 0x824560D0, 1008, 0x82010110, kOwner},
    {"CreateEffectC48", 0x82456138, 924, 0x82010168, kOwner},
    {"CreateEffectC49", 0x82457250, 616, 0x820101C8, kValues},
    {"CreateEffectC50", 0x824572D0, 604, 0x82010210, kValues},
    {"CreateEffectC51", 0x82457458, 1200, 0x82010258, kOwnerBlock},
    {"CreateEffectC52", 0x82457780, 816, 0x820102A0, kBlock},
    {"CreateEffectC53", 0x82457720, 1200, 0x820102E8, kOwner},
}};

}  // namespace qf::test
