// Builds small images in the console's executable format (XEX2) for tests: a header with the
// optional headers the runtime reads, and the image stored or with basic compression.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qf::test {

struct XexImportLibrary {
  std::string name;
  uint32_t version = 0x20000000;
  std::vector<uint32_t> records;
};

struct XexSpec {
  uint32_t image_base = 0x82000000;
  std::vector<uint8_t> image;           // the image as it lies in memory
  uint32_t image_size = 0;              // 0: image.size()
  std::optional<uint32_t> entry_point;  // none: no entry-point header
  std::optional<uint32_t> title_id;     // none: no execution-info header
  uint32_t stack_size = 0;              // 0: no stack-size header
  bool base_in_header = true;           // false: only the security info's load address
  uint16_t encryption = 0;              // 1: marked encrypted (the data is not)
  uint16_t compression = 0;             // 0 stored, 1 basic (zero runs), 2/3 marked only
  std::vector<XexImportLibrary> imports;
};

std::vector<uint8_t> BuildXex(const XexSpec& spec);

// Offsets in what BuildXex writes, for tests that damage a file on purpose.
inline constexpr uint32_t kXexHeaderSizeOffset = 8;
inline constexpr uint32_t kXexSecurityOffsetOffset = 16;
inline constexpr uint32_t kXexHeaderCountOffset = 20;
inline constexpr uint32_t kXexFirstHeaderEntry = 24;

}  // namespace qf::test
