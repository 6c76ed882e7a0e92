/*
 * Lays out an executable in one growing byte vector: the fixed header, the table of optional
 * headers, the security info, the data of those headers that need more than one word, and last the
 * image, stored or packed. Offsets are known only once a part has been placed, so room for the
 * table is made first and its entries are written after the parts they point to.
 */
#include "tests/support/xex_writer.h"

#include <algorithm>

namespace qf::test {
namespace {

// Big-endian on any host. A write past the end grows the vector with zeros, which is how several
// headers below get their room.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  if (out.size() < at + 4) out.resize(at + 4);
  out[at] = uint8_t(v >> 24);
  out[at + 1] = uint8_t(v >> 16);
  out[at + 2] = uint8_t(v >> 8);
  out[at + 3] = uint8_t(v);
}
void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
  if (out.size() < at + 2) out.resize(at + 2);
  out[at] = uint8_t(v >> 8);
  out[at + 1] = uint8_t(v);
}
// Pads with zeros up to a multiple of `n`: a size of 70 with `n` 16 becomes 80.
void Align(std::vector<uint8_t>& out, size_t n) {
  out.resize((out.size() + n - 1) / n * n);
}

// A run of `data` bytes present in the file, followed by `zeros` bytes that are left out of it.
struct Block {
  uint32_t data = 0, zeros = 0;
};

}  // namespace

std::vector<uint8_t> BuildXex(const XexSpec& spec) {
  const uint32_t image_size = spec.image_size ? spec.image_size : uint32_t(spec.image.size());
  std::vector<uint8_t> image = spec.image;
  // A larger image_size pads the image with zeros, a smaller one cuts it.
  image.resize(image_size);

  // Basic compression: runs of data each followed by a run of zeros, in 4 KiB steps.
  std::vector<Block> blocks;
  std::vector<uint8_t> packed;
  if (spec.compression == 1) {
    for (uint32_t at = 0; at < image_size; at += 4096) {
      uint32_t n = std::min<uint32_t>(4096, image_size - at);
      bool zero =
          std::all_of(image.begin() + at, image.begin() + at + n, [](uint8_t b) { return b == 0; });
      // A block holds its data before its zeros, so data after zeros needs a new block. Steps of
      // data, data, zeros, data give {8192, 4096} and {4096, 0}; an image that starts with zeros
      // gets a first block with no data.
      if (blocks.empty() || (!zero && blocks.back().zeros)) blocks.push_back({});
      if (zero) {
        blocks.back().zeros += n;
      } else {
        blocks.back().data += n;
        packed.insert(packed.end(), image.begin() + at, image.begin() + at + n);
      }
    }
  }

  struct Entry {
    uint32_t key, value;
  };
  // The three entries pushed with a literal 0 get the file offset of their data in the loop below;
  // the others carry their value in the table itself.
  std::vector<Entry> entries;
  if (spec.entry_point) entries.push_back({0x00010100, *spec.entry_point});
  if (spec.base_in_header) entries.push_back({0x00010201, spec.image_base});
  if (spec.stack_size) entries.push_back({0x00020200, spec.stack_size});
  entries.push_back({0x000003FF, 0});  // file format: offset filled below
  if (spec.title_id) entries.push_back({0x00040006, 0});
  if (!spec.imports.empty()) entries.push_back({0x000103FF, 0});

  // The entry count must be final here, since all later offsets follow from it: three entries end
  // the table at 24 + 3 * 8 = 48.
  std::vector<uint8_t> out(24 + entries.size() * 8);
  Put32(out, 0, 0x58455832);
  Put32(out, 4, 0x00000001);  // a title module
  Put32(out, 20, uint32_t(entries.size()));

  // Security info: image size and load address.
  Align(out, 16);
  uint32_t security = uint32_t(out.size());
  out.resize(out.size() + 0x184);
  Put32(out, security, 0x184);
  Put32(out, security + 4, image_size);
  Put32(out, security + 0x110, spec.image_base);
  Put32(out, 16, security);

  // By reference, because the cases store the offset back into the entry.
  for (Entry& e : entries) {
    Align(out, 4);
    uint32_t at = uint32_t(out.size());
    switch (e.key) {
      case 0x000003FF: {
        // Eight bytes of fixed fields and eight for each block: two blocks give 24.
        uint32_t size = 8 + (spec.compression == 1 ? uint32_t(blocks.size()) * 8 : 0);
        Put32(out, at, size);
        Put16(out, at + 4, spec.encryption);
        Put16(out, at + 6, spec.compression);
        for (size_t i = 0; spec.compression == 1 && i < blocks.size(); ++i) {
          Put32(out, at + 8 + i * 8, blocks[i].data);
          Put32(out, at + 12 + i * 8, blocks[i].zeros);
        }
        e.value = at;
        break;
      }
      case 0x00040006:
        out.resize(at + 24);
        Put32(out, at + 12, *spec.title_id);
        e.value = at;
        break;
      case 0x000103FF: {
        std::vector<uint8_t> names;
        for (auto& lib : spec.imports) {
          names.insert(names.end(), lib.name.begin(), lib.name.end());
          names.push_back(0);
          // Each name ends in a null and fills whole words: 12 letters take 16 bytes.
          Align(names, 4);
        }
        // These two writes grow the file to exactly `at` + 12, where the names are then appended.
        Put32(out, at + 4, uint32_t(names.size()));
        Put32(out, at + 8, uint32_t(spec.imports.size()));
        out.insert(out.end(), names.begin(), names.end());
        for (size_t i = 0; i < spec.imports.size(); ++i) {
          const auto& lib = spec.imports[i];
          uint32_t lib_at = uint32_t(out.size());
          uint32_t lib_size = 40 + uint32_t(lib.records.size()) * 4;
          out.resize(lib_at + lib_size);
          Put32(out, lib_at, lib_size);
          Put32(out, lib_at + 24, uint32_t(i + 1));
          Put32(out, lib_at + 28, lib.version);
          Put32(out, lib_at + 32, lib.version);
          Put16(out, lib_at + 36, uint16_t(i));
          Put16(out, lib_at + 38, uint16_t(lib.records.size()));
          for (size_t k = 0; k < lib.records.size(); ++k) {
            Put32(out, lib_at + 40 + k * 4, lib.records[k]);
          }
        }
        // Written last, as the size covers the names and the library records just added.
        Put32(out, at, uint32_t(out.size() - at));
        e.value = at;
        break;
      }
      default:
        break;
    }
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    Put32(out, 24 + i * 8, entries[i].key);
    Put32(out, 24 + i * 8 + 4, entries[i].value);
  }
  Align(out, 16);
  Put32(out, 8, uint32_t(out.size()));  // the image data starts here
  if (spec.compression == 1) {
    out.insert(out.end(), packed.begin(), packed.end());
  } else {
    out.insert(out.end(), image.begin(), image.end());
  }
  return out;
}

}  // namespace qf::test
