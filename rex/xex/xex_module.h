// The console's executable format (XEX2), read as far as a stand-in can: the header, the optional
// headers the runtime needs (entry point, image base, import libraries, title id, stack size) and
// an unencrypted image, stored or with basic compression (runs of data and zeros). Encrypted
// images and the other compressions are refused with a reason. Everything read from the file is
// bounds-checked: the file is outside data.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rex::xex {

inline constexpr uint32_t kXex2Magic = 0x58455832;  // "XEX2"

// Optional header keys. The low byte says where the value is: 0x00 or 0x01 in the header entry
// itself, 0xFF at an offset with its size first, any other n: n words at an offset.
enum HeaderKey : uint32_t {
  kResourceInfo = 0x000002FF,
  kFileFormatInfo = 0x000003FF,
  kOriginalBaseAddress = 0x00010001,
  kEntryPoint = 0x00010100,
  kImageBaseAddress = 0x00010201,
  kImportLibraries = 0x000103FF,
  kDefaultStackSize = 0x00020200,
  kDefaultHeapSize = 0x00020401,
  kSystemFlags = 0x00030000,
  kExecutionInfo = 0x00040006,
};

enum class Encryption : uint16_t { kNone = 0, kNormal = 1 };
enum class Compression : uint16_t { kNone = 0, kBasic = 1, kNormal = 2, kDelta = 3 };

// Byte offsets in the fixed parts of the format.
inline constexpr uint32_t kHeaderSize = 24;            // magic .. optional header count
inline constexpr uint32_t kSecurityImageSize = 0x004;  // in the security info
inline constexpr uint32_t kSecurityLoadAddress = 0x110;
inline constexpr uint32_t kSecurityMinSize = 0x114;
inline constexpr uint32_t kExecutionInfoSize = 24;
inline constexpr uint32_t kExecutionInfoTitleId = 12;
inline constexpr uint32_t kImportLibraryHeaderSize = 40;  // before its import records

struct ImportLibrary {
  std::string name;
  uint32_t id = 0;
  uint32_t version = 0;
  uint32_t min_version = 0;
  std::vector<uint32_t> records;  // guest addresses of the import's slots in the image
};

struct XexModule {
  uint32_t module_flags = 0;
  uint32_t image_base = 0;
  uint32_t image_size = 0;
  uint32_t entry_point = 0;
  uint32_t title_id = 0;            // 0 when the image has no execution info
  uint32_t default_stack_size = 0;  // 0 when the image does not say
  uint32_t default_heap_size = 0;
  Encryption encryption = Encryption::kNone;
  Compression compression = Compression::kNone;
  std::vector<ImportLibrary> import_libraries;
};

// The reason ParseHeaders gives for an encrypted image.
inline constexpr std::string_view kEncryptedImageReason =
    "the image is encrypted; this loader reads only unencrypted images";

// Reads the header and optional headers of `file` into `module`. Returns rex::kStatusSuccess, or a
// failure status with the reason in `why`: rex::kStatusInvalidImageFormat for anything malformed,
// rex::kStatusNotSupported for an encrypted image or a compression this reader does not know.
uint32_t ParseHeaders(std::span<const uint8_t> file, XexModule& module, std::string& why);

// Lays the image of a parsed `file` into guest memory at module.image_base (host address
// `base` + image_base), zeroing the rest of the image. The caller has checked the range.
uint32_t LoadImage(std::span<const uint8_t> file, const XexModule& module, uint8_t* base,
                   std::string& why);

}  // namespace rex::xex
