// Status and error codes the guest kernel and system calls answer with. Statuses are NT-style:
// 0 is success, values above 0x3FFFFFFF are failures. Errors (the XInput and XAM family) are
// Win32-style: 0 is success.
#pragma once

#include <cstdint>

namespace rex {

inline constexpr uint32_t X_STATUS_SUCCESS = 0x00000000;
inline constexpr uint32_t X_STATUS_TIMEOUT = 0x00000102;
inline constexpr uint32_t X_STATUS_UNSUCCESSFUL = 0xC0000001;
inline constexpr uint32_t X_STATUS_INVALID_PARAMETER = 0xC000000D;
inline constexpr uint32_t X_STATUS_NO_MEMORY = 0xC0000017;
inline constexpr uint32_t X_STATUS_CONFLICTING_ADDRESSES = 0xC0000018;
inline constexpr uint32_t X_STATUS_OBJECT_NAME_INVALID = 0xC0000033;
inline constexpr uint32_t X_STATUS_OBJECT_NAME_NOT_FOUND = 0xC0000034;
inline constexpr uint32_t X_STATUS_INVALID_IMAGE_FORMAT = 0xC000007B;
inline constexpr uint32_t X_STATUS_NOT_SUPPORTED = 0xC00000BB;
inline constexpr uint32_t X_STATUS_IO_DEVICE_ERROR = 0xC0000185;

inline constexpr bool XSucceeded(uint32_t status) {
  return status <= 0x3FFFFFFF;
}
inline constexpr bool XFailed(uint32_t status) {
  return status > 0x3FFFFFFF;
}

inline constexpr uint32_t X_ERROR_SUCCESS = 0;
inline constexpr uint32_t X_ERROR_BAD_ARGUMENTS = 160;
inline constexpr uint32_t X_ERROR_DEVICE_NOT_CONNECTED = 1167;
inline constexpr uint32_t X_ERROR_EMPTY = 4306;

}  // namespace rex
