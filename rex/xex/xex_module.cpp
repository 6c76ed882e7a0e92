/*
 * Turns the bytes of an XEX2 file into checked header fields and then lays the image into guest
 * memory. Both public calls run Parse, which reads the fixed header, the security info and the
 * optional header table, and judges the collected values only after the whole table is read.
 * LoadImage parses the file again because the places of the format header and the data are not
 * kept in XexModule, and it compares base and size with the earlier result before it writes.
 * Failures come back as a status, with a sentence in `why`.
 */
#include "rex/xex/xex_module.h"

#include <cstring>

#include <fmt/format.h>

#include "rex/xstatus.h"

namespace rex::xex {
namespace {

constexpr uint32_t kPageSize = 4096;

// Big-endian reads that never leave the file. Every caller checks In() first.
class Reader {
 public:
  // Keeps only a view, so the file's bytes must outlive the reader.
  explicit Reader(std::span<const uint8_t> data) : d_(data) {}
  size_t size() const { return d_.size(); }
  // Whether [offset, offset + length) lies inside [0, limit) and the file.
  bool In(uint64_t offset, uint64_t length, uint64_t limit) const {
    limit = std::min<uint64_t>(limit, d_.size());
    // Subtracting after the first test avoids a sum that could wrap. With limit 100, offset 96 and
    // length 8 the second test is 8 <= 4, so the range is refused.
    return offset <= limit && length <= limit - offset;
  }
  uint32_t U32(uint64_t o) const {
    return uint32_t(d_[o]) << 24 | uint32_t(d_[o + 1]) << 16 | uint32_t(d_[o + 2]) << 8 | d_[o + 3];
  }
  uint16_t U16(uint64_t o) const { return uint16_t(d_[o] << 8 | d_[o + 1]); }
  const uint8_t* at(uint64_t o) const { return d_.data() + o; }

 private:
  std::span<const uint8_t> d_;
};

uint32_t Malformed(std::string& why, std::string text) {
  why = std::move(text);
  return rex::kStatusInvalidImageFormat;
}

// Walks 12 fixed bytes, the name strings, then `count` libraries of varying size. Parse has
// already checked that offset + size lies inside the header. Libraries read before a failure stay
// in `module`.
uint32_t ParseImports(const Reader& r, uint64_t offset, uint64_t size, XexModule& module,
                      std::string& why) {
  const uint64_t end = offset + size;
  if (size < 12) return Malformed(why, "the import library header is too short");
  uint32_t strings_size = r.U32(offset + 4);
  uint32_t count = r.U32(offset + 8);
  uint64_t strings = offset + 12;
  if (!r.In(strings, strings_size, end)) {
    return Malformed(why, "the import library names run past their header");
  }
  // Names are zero-ended and padded with zeros.
  std::vector<std::string> names;
  // Only non-empty strings get an index, so padding does not shift it: "ab", two zeros, "cd" gives
  // names 0 and 1. A name without a closing zero stops at the end of the table.
  for (uint64_t p = strings; p < strings + strings_size;) {
    if (*r.at(p) == 0) {
      ++p;
      continue;
    }
    uint64_t q = p;
    while (q < strings + strings_size && *r.at(q) != 0) ++q;
    names.emplace_back(reinterpret_cast<const char*>(r.at(p)), size_t(q - p));
    p = q;
  }
  uint64_t cursor = strings + strings_size;
  for (uint32_t i = 0; i < count; ++i) {
    if (!r.In(cursor, kImportLibraryHeaderSize, end)) {
      return Malformed(why,
                       fmt::format("import library {} of {} runs past its header", i + 1, count));
    }
    uint32_t lib_size = r.U32(cursor);
    uint16_t name_index = r.U16(cursor + 36);
    uint16_t records = r.U16(cursor + 38);
    // The size must cover the 40 fixed bytes and 4 for each record: 3 records need at least 52. It
    // also moves the cursor on by at least 40 each time, so an absurd `count` soon fails the
    // bounds check.
    if (lib_size < kImportLibraryHeaderSize || !r.In(cursor, lib_size, end) ||
        kImportLibraryHeaderSize + uint64_t(records) * 4 > lib_size) {
      return Malformed(why, fmt::format("import library {} of {} has a bad size", i + 1, count));
    }
    if (name_index >= names.size()) {
      return Malformed(why, fmt::format("import library {} names string {} of {}", i + 1,
                                        name_index, names.size()));
    }
    ImportLibrary lib;
    lib.name = names[name_index];
    lib.id = r.U32(cursor + 24);
    lib.version = r.U32(cursor + 28);
    lib.min_version = r.U32(cursor + 32);
    for (uint32_t k = 0; k < records; ++k) lib.records.push_back(r.U32(cursor + 40 + k * 4));
    module.import_libraries.push_back(std::move(lib));
    // Steps by the stated size, so bytes after the records are skipped.
    cursor += lib_size;
  }
  return rex::kStatusSuccess;
}

// Where the file-format header is, for the loader.
struct FormatInfo {
  // A size of 0 means no format header was found; one that Parse accepts has at least 8 bytes.
  uint64_t offset = 0;
  uint64_t size = 0;
};

// `module` is untouched if the length or magic is wrong, and may be partly filled after a later
// failure. `data_offset` is set only on success.
uint32_t Parse(const Reader& r, XexModule& module, FormatInfo& format, uint64_t& data_offset,
               std::string& why) {
  if (r.size() < kHeaderSize) return Malformed(why, "the file is too short for a header");
  if (r.U32(0) != kXex2Magic) return Malformed(why, "not an XEX2 image (wrong magic)");
  module = XexModule{};
  module.module_flags = r.U32(4);
  const uint64_t header_size = r.U32(8);
  const uint64_t security = r.U32(16);
  // Held in 64 bits so that count * 8 cannot wrap: 0x20000000 entries would come to 0 bytes in 32
  // bits.
  const uint64_t count = r.U32(20);
  if (header_size > r.size()) {
    return Malformed(
        why, fmt::format("the header claims {} bytes but the file has {}", header_size, r.size()));
  }
  if (!r.In(kHeaderSize, count * 8, header_size)) {
    return Malformed(why, fmt::format("{} optional headers do not fit the header", count));
  }
  if (!r.In(security, kSecurityMinSize, header_size)) {
    return Malformed(why, "the security info lies outside the header");
  }
  module.image_size = r.U32(security + kSecurityImageSize);
  uint32_t load_address = r.U32(security + kSecurityLoadAddress);
  bool has_entry = false, has_base = false;

  for (uint64_t i = 0; i < count; ++i) {
    uint32_t key = r.U32(kHeaderSize + i * 8);
    uint32_t value = r.U32(kHeaderSize + i * 8 + 4);
    uint32_t kind = key & 0xFF;
    uint64_t offset = value, size = 0;
    if (kind == 0xFF) {
      // The order matters: the size word must be in range before it is read. The size includes
      // that word itself, hence the minimum of 4.
      if (!r.In(offset, 4, header_size) || (size = r.U32(offset)) < 4 ||
          !r.In(offset, size, header_size)) {
        return Malformed(why, fmt::format("optional header {:08X} lies outside the header", key));
      }
    } else if (kind > 1) {
      // For example, kExecutionInfo ends in 06, so 24 bytes are checked, which covers the title id
      // at 12.
      size = uint64_t(kind) * 4;
      if (!r.In(offset, size, header_size)) {
        return Malformed(why, fmt::format("optional header {:08X} lies outside the header", key));
      }
    }
    switch (key) {
      case kEntryPoint:
        module.entry_point = value;
        has_entry = true;
        break;
      case kImageBaseAddress:
        module.image_base = value;
        has_base = true;
        break;
      case kDefaultStackSize:
        module.default_stack_size = value;
        break;
      case kDefaultHeapSize:
        module.default_heap_size = value;
        break;
      case kExecutionInfo:
        module.title_id = r.U32(offset + kExecutionInfoTitleId);
        break;
      case kFileFormatInfo:
        // These 8 bytes hold the size and the two 16-bit fields; LoadImage also relies on them
        // when it subtracts 8 to count blocks.
        if (size < 8) return Malformed(why, "the file format header is too short");
        module.encryption = Encryption(r.U16(offset + 4));
        module.compression = Compression(r.U16(offset + 6));
        format = {offset, size};
        break;
      case kImportLibraries:
        if (uint32_t s = ParseImports(r, offset, size, module, why); XFailed(s)) return s;
        break;
      default:
        break;  // headers the runtime does not need
    }
  }

  // Waits for the end of the loop because the base header may stand anywhere in the table.
  if (!has_base) module.image_base = load_address;
  // Before any check of what the headers say: an encrypted image's fields are no reason to call
  // it damaged, and a new copy of it would be encrypted too.
  if (module.encryption != Encryption::kNone) {
    why = kEncryptedImageReason;
    return rex::kStatusNotSupported;
  }
  if (!has_entry) return Malformed(why, "the image has no entry point");
  // The console maps an image at a page boundary: a base inside a page is no image this program
  // can have been translated from.
  if (module.image_base % kPageSize != 0) {
    return Malformed(why,
                     fmt::format("the image base 0x{:08X} is not page-aligned", module.image_base));
  }
  if (!format.size) return Malformed(why, "the image has no file format header");
  if (module.image_size == 0) return Malformed(why, "the image size is 0");
  // Added in 64 bits. Ending exactly at 4 GiB is allowed: base 0xFFFF0000 with size 0x10000
  // passes.
  if (uint64_t(module.image_base) + module.image_size > 0x1'0000'0000ull) {
    return Malformed(why, "the image runs past the end of the address space");
  }
  // The first test keeps the unsigned subtraction from wrapping. With base 0x82000000 and size
  // 0x10000, entry 0x82010000 is refused as one past the end.
  if (module.entry_point < module.image_base ||
      module.entry_point - module.image_base >= module.image_size) {
    return Malformed(
        why, fmt::format("the entry point 0x{:08X} lies outside the image", module.entry_point));
  }
  switch (module.compression) {
    case Compression::kNone:
    case Compression::kBasic:
      break;
    case Compression::kNormal:
      why =
          "the image is LZX-compressed; this loader reads only stored images and basic "
          "compression";
      return rex::kStatusNotSupported;
    case Compression::kDelta:
      why = "the image is a delta patch; this loader reads only whole images";
      return rex::kStatusNotSupported;
    default:
      why = fmt::format("the image uses compression type {}, which this loader does not read",
                        uint16_t(module.compression));
      return rex::kStatusNotSupported;
  }
  data_offset = header_size;
  return rex::kStatusSuccess;
}

}  // namespace

uint32_t ParseHeaders(std::span<const uint8_t> file, XexModule& module, std::string& why) {
  FormatInfo format;
  uint64_t data_offset = 0;
  return Parse(Reader(file), module, format, data_offset, why);
}

// Guest memory is untouched until the headers pass; a failure after that leaves the range zeroed
// or partly filled.
uint32_t LoadImage(std::span<const uint8_t> file, const XexModule& parsed, uint8_t* base,
                   std::string& why) {
  Reader r(file);
  XexModule module;
  FormatInfo format;
  uint64_t data = 0;
  if (uint32_t s = Parse(r, module, format, data, why); XFailed(s)) return s;
  if (module.image_base != parsed.image_base || module.image_size != parsed.image_size) {
    return Malformed(why, "the image changed since its headers were read");
  }
  uint8_t* dest = base + module.image_base;
  std::memset(dest, 0, module.image_size);
  // Cannot go below zero, since Parse refuses a header longer than the file.
  const uint64_t available = file.size() - data;

  if (module.compression == Compression::kNone) {
    if (available < module.image_size) {
      return Malformed(why, fmt::format("the image data is cut short: {} of {} bytes", available,
                                        module.image_size));
    }
    std::memcpy(dest, r.at(data), module.image_size);
    return rex::kStatusSuccess;
  }

  // Basic compression: after the 8-byte format header, blocks of {data size, zero size}: copy
  // that much data from the file, then leave that many zero bytes.
  uint64_t blocks = (format.size - 8) / 8;
  // `src` walks the file and `at` the image, and they part by the zero runs. Blocks {0x100, 0x300}
  // and {0x80, 0x80} put the second copy at image offset 0x400, read from data + 0x100.
  uint64_t src = data, at = 0;
  for (uint64_t i = 0; i < blocks; ++i) {
    uint64_t copy = r.U32(format.offset + 8 + i * 8);
    uint64_t zero = r.U32(format.offset + 12 + i * 8);
    // `at` never exceeds the image size, so this 64-bit sum cannot wrap.
    if (at + copy + zero > module.image_size) {
      return Malformed(
          why, fmt::format("block {} fills past the image's {} bytes", i + 1, module.image_size));
    }
    if (!r.In(src, copy, file.size())) {
      return Malformed(why, fmt::format("the image data is cut short in block {}", i + 1));
    }
    std::memcpy(dest + at, r.at(src), copy);
    src += copy;
    // The zero run needs no write because the whole image was cleared first, as was anything after
    // the last block.
    at += copy + zero;
  }
  return rex::kStatusSuccess;
}

}  // namespace rex::xex
