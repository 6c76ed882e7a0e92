// The one catalogue of status and error codes the guest kernel and system calls answer with, and
// that the game and its host side test. Statuses are NT-style: 0 is success, values above
// 0x3FFFFFFF are failures. Errors (the file, XInput and XAM family) are Win32-style: 0 is success.
// Extended errors are the HRESULT forms of errors (0x8007xxxx).
#pragma once

#include <cstdint>

namespace rex {

// Statuses.
inline constexpr uint32_t kStatusSuccess = 0x00000000;
inline constexpr uint32_t kStatusTimeout = 0x00000102;
inline constexpr uint32_t kStatusPending = 0x00000103;
inline constexpr uint32_t kStatusUnsuccessful = 0xC0000001;
inline constexpr uint32_t kStatusInvalidParameter = 0xC000000D;
inline constexpr uint32_t kStatusEndOfFile = 0xC0000011;
inline constexpr uint32_t kStatusNoMemory = 0xC0000017;
inline constexpr uint32_t kStatusConflictingAddresses = 0xC0000018;
inline constexpr uint32_t kStatusObjectNameInvalid = 0xC0000033;
inline constexpr uint32_t kStatusObjectNameNotFound = 0xC0000034;
inline constexpr uint32_t kStatusInvalidImageFormat = 0xC000007B;
inline constexpr uint32_t kStatusNotSupported = 0xC00000BB;
inline constexpr uint32_t kStatusCancelled = 0xC0000120;
inline constexpr uint32_t kStatusIoDeviceError = 0xC0000185;
inline constexpr uint32_t kStatusInvalidCruntimeParameter =
    0xC0000417;  // the C runtime's fatal stop

inline constexpr bool XSucceeded(uint32_t status) {
  return status <= 0x3FFFFFFF;
}
inline constexpr bool XFailed(uint32_t status) {
  return status > 0x3FFFFFFF;
}

// Errors.
inline constexpr uint32_t kErrorSuccess = 0;
inline constexpr uint32_t kErrorFileNotFound = 2;
inline constexpr uint32_t kErrorAccessDenied = 5;
inline constexpr uint32_t kErrorInvalidHandle = 6;
inline constexpr uint32_t kErrorNotEnoughMemory = 8;
inline constexpr uint32_t kErrorNoMoreItems = 18;  // also in the low 16 bits of an extended error
inline constexpr uint32_t kErrorReadFault = 30;
inline constexpr uint32_t kErrorGenFailure = 31;
inline constexpr uint32_t kErrorHandleEof = 38;
inline constexpr uint32_t kErrorInvalidParameter = 87;
inline constexpr uint32_t kErrorInsufficientBuffer = 122;
inline constexpr uint32_t kErrorBadArguments = 160;
inline constexpr uint32_t kErrorFileTooLarge = 223;
inline constexpr uint32_t kErrorNotOwner = 288;
inline constexpr uint32_t kErrorOperationAborted = 995;
inline constexpr uint32_t kErrorIoIncomplete = 996;
inline constexpr uint32_t kErrorIoPending = 997;
inline constexpr uint32_t kErrorDeviceNotConnected = 1167;
inline constexpr uint32_t kErrorNotFound = 1168;
inline constexpr uint32_t kErrorCancelled = 1223;
inline constexpr uint32_t kErrorNoSuchUser = 0x525;
inline constexpr uint32_t kErrorContentDamaged = 1392;  // the file-corrupt code
inline constexpr uint32_t kErrorFunctionFailed = 1627;
inline constexpr uint32_t kErrorEmpty = 4306;

// Extended errors.
inline constexpr uint32_t kExtendedAccessDenied = 0x80070005;
// A request for an online service while nobody is signed in online (not logged on).
inline constexpr uint32_t kExtendedNotOnline = 0x800704DD;
// An operation the user cancelled.
inline constexpr uint32_t kExtendedCancelled = 0x800704C7;

}  // namespace rex
