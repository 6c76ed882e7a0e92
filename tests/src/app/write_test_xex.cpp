// Writes a small synthetic image for the end-to-end tests:
//   qf_write_test_xex <path> loads|encrypted|encrypted-entry-outside|garbage|dashboard
// "loads": a stored image whose entry point nothing answers, so the guest main thread ends at
// once; "dashboard": its entry point is the platform's return-to-dashboard routine (the image then
// reaches that far, written with zero-run compression); "encrypted": marked encrypted, which the
// loader refuses; "encrypted-entry-outside": the same with an entry point past the image's end
// (as an encrypted image's headers may read); "garbage": not an image at all.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/guest_addresses.h"
#include "tests/support/xex_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: %s <path> loads|encrypted|encrypted-entry-outside|garbage|dashboard\n",
                 argv[0]);
    return 2;
  }
  std::string kind = argv[2];
  std::vector<uint8_t> bytes;
  if (kind == "garbage") {
    const char text[] = "this is not an executable image";
    bytes.assign(text, text + sizeof text);
  } else {
    qf::test::XexSpec spec;
    const bool dashboard = kind == "dashboard";
    const uint32_t entry = dashboard ? qf::addr::kReturnToDashboard : 0x82010000u;
    spec.image.assign(entry - spec.image_base + 0x1000, 0);
    spec.entry_point = entry;
    spec.compression = dashboard ? 1 : 0;
    spec.title_id = 0x51460001;
    const bool entry_outside = kind == "encrypted-entry-outside";
    if (entry_outside) spec.entry_point = spec.image_base + uint32_t(spec.image.size());
    spec.encryption = kind == "encrypted" || entry_outside ? 1 : 0;
    if (kind != "loads" && kind != "dashboard" && kind != "encrypted" && !entry_outside) {
      std::fprintf(stderr, "unknown kind '%s'\n", kind.c_str());
      return 2;
    }
    bytes = qf::test::BuildXex(spec);
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return out ? 0 : 1;
}
