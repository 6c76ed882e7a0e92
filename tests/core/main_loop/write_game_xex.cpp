// Writes a synthetic game image whose entry point is the program's start-up code (0x825D0FD0):
// the initialiser tables, the image constants the main loop's text and overlays read, and the
// text object's virtual table.
//   qf_write_game_xex <path>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/image_constants.h"
#include "core/program/startup.h"
#include "core/text/text_object.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/image.h"
#include "tests/support/xex_writer.h"

namespace {

void PutU32(std::vector<uint8_t>& image, uint32_t at, uint32_t v) {
  uint32_t o = at - rex::kImageBase;
  for (int i = 0; i < 4; ++i) image[o + i] = uint8_t(v >> (24 - 8 * i));
}
void PutF32(std::vector<uint8_t>& image, uint32_t at, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  PutU32(image, at, v);
}

}  // namespace

int main(int argc, char** argv) {
  // An option is never taken for the path: --help would otherwise write an image named "--help".
  const bool help =
      argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
  if (argc != 2 || help || argv[1][0] == '-') {
    std::fprintf(help ? stdout : stderr,
                 "usage: %s <path>\n  writes the synthetic game image (its entry point the "
                 "program's start-up code) to <path>, for example <folder>/default.xex\n",
                 argv[0]);
    return help ? 0 : 2;
  }
  qf::test::XexSpec spec;
  spec.image.assign(rex::kImageSize, 0);
  spec.compression = 1;
  spec.entry_point = qf::ProgramEntryAddress;
  spec.title_id = 0x51460001;
  auto& image = spec.image;
  PutF32(image, qf::addr::kCoordLow, 0.0f);
  PutF32(image, qf::addr::kCoordHigh, 1.0f);
  PutF32(image, qf::addr::kHalf, 0.5f);
  PutF32(image, qf::addr::kFloat820011E4, 12.0f);
  PutF32(image, qf::addr::kFixedPitchWide, 24.0f);
  PutF32(image, qf::addr::kProfilerDisplayScale, 1000.0f);
  // The draw slot of the text virtual table names an address inside the code range that no other
  // routine of this image uses.
  PutU32(image, qf::TextObject::kVTable, 0x828FFFF0);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  auto bytes = qf::test::BuildXex(spec);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return out ? 0 : 1;
}
