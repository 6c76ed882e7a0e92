// The console's content storage, kept in real files: one storage device standing for the user data
// folder's "content" folder, whose packages are its sub-folders. A package holds its own record
// (content type and display name) and the files the game writes into it while it is open.
//
// Saving is durable: a file the game creates in an open package goes to a new temporary file
// beside its target, and only closing the package (on the content I/O thread) flushes it, renames
// it over the old file and flushes the folder. Creating or replacing a package deletes nothing
// before that, so a crash or a failed write at any moment leaves the previous save whole.
//
// Every asynchronous call answers 997 and does its disk work on the content I/O thread, which then
// completes the caller's record through the completion engine (xoverlapped.h): no frame waits for
// the disk. Package and file names from the game or from the folder never leave the folder:
// separators, ".", "..", device prefixes, names starting with "." and names that do not fit their
// field are refused as not found. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf::xam {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The one storage device.
inline constexpr uint32_t kContentDeviceId = 1;
inline constexpr char16_t kContentDeviceName[] = u"Storage";
inline constexpr uint32_t kSavedGameContentType = 1;

// Content flags of XContentCreate.
inline constexpr uint32_t kContentCreateAlways = 2;  // create, or replace an existing package
inline constexpr uint32_t kContentOpenExisting = 3;

// The content data record (the game's ContentDescriptor).
inline constexpr uint32_t kContentDisplayNameLength = 128;  // UTF-16 units, terminator included
inline constexpr uint32_t kContentFileNameLength = 42;      // bytes, terminator included
struct ContentDescriptor {
  be<uint32_t> device_id;
  be<uint32_t> content_type;
  be<uint16_t> display_name[kContentDisplayNameLength];
  char file_name[kContentFileNameLength];
  uint8_t padding[2];
};
static_assert(offsetof(ContentDescriptor, display_name) == 8);
static_assert(offsetof(ContentDescriptor, file_name) == 264);
static_assert(sizeof(ContentDescriptor) == 308);

// The device data record of XamContentGetDeviceData.
inline constexpr uint32_t kDeviceNameLength = 27;
struct DeviceData {
  be<uint32_t> device_id;
  be<uint32_t> device_type;
  be<uint64_t> total_bytes;
  be<uint64_t> free_bytes;
  be<uint16_t> name[kDeviceNameLength];
  uint8_t padding[2];
};
static_assert(offsetof(DeviceData, total_bytes) == 8);
static_assert(offsetof(DeviceData, name) == 24);
static_assert(sizeof(DeviceData) == 80);

// The folder the device stands for (normally "<user data folder>/content"; created when first
// needed). Empty: the device is not there (1167).
void SetContentFolder(const std::filesystem::path& folder);
std::filesystem::path ContentFolder();

// --- The system calls -------------------------------------------------------------------------
// Picks the one device without a dialog: 997, and on completion the device id at `device_id`
// (left as it was when the folder cannot be used, as when the player backs out).
uint32_t XamShowDeviceSelectorUI(Guest g, uint32_t user, uint32_t content_type,
                                 uint32_t content_flags, uint64_t bytes, GuestAddr device_id,
                                 GuestAddr overlapped);
// 0 when the device is there, 1167 when it is not (any other id, or a folder that cannot be used).
// Without a record it answers at once; with one, 997 and the answer as the record's status.
uint32_t XamContentGetDeviceState(Guest g, uint32_t device_id, GuestAddr overlapped);
// Fills the DeviceData record (sizes from the file system of the folder); 0 or 1167.
uint32_t XamContentGetDeviceData(Guest g, uint32_t device_id, GuestAddr data);
// The bytes a package of `bytes` data bytes and `directories` folders takes: a fixed 64 KiB for
// the package, and the data and each folder in whole 4 KiB blocks.
uint64_t XContentCalculateSize(uint64_t bytes, uint32_t directories);
// A handle enumerating the device's packages of one content type, at most `items` a call; the
// buffer size it needs at `buffer_size`. 0, 1167 for a missing device, 87 for bad arguments.
uint32_t XamContentCreateEnumerator(Guest g, uint32_t user, uint32_t device_id,
                                    uint32_t content_type, uint32_t flags, uint32_t items,
                                    GuestAddr buffer_size, GuestAddr handle);
// The next packages (by name) into `buffer` as ContentDescriptor records. With a record: 997, then
// the count as its length, or status 18 (extended error 0x80070012) when none are left. Without
// one: the same synchronously, the count at `item_count`.
uint32_t XamEnumerate(Guest g, uint32_t handle, uint32_t flags, GuestAddr buffer,
                      uint32_t buffer_size, GuestAddr item_count, GuestAddr overlapped);
// Opens the package the record names as the device `root_name` (flags 3), or creates it, replacing
// any package of that name (flags 2). 997; the record completes with 0, 1392 when the package's own
// record is unreadable, 2 when it is missing or the name is refused, 1167 without the device.
// 87 at once for bad arguments or flags. `disposition` and `licence` are written 0 when given.
uint32_t XContentCreate(Guest g, uint32_t user, GuestAddr root_name, GuestAddr content,
                        uint32_t flags, GuestAddr disposition, GuestAddr licence,
                        GuestAddr overlapped);
// Closes the device `root_name`: the files written in it are flushed and put in place, and those
// whose write failed are dropped. With a record: 997, status 0 or the error of the first file that
// could not be put in place. Without one: answers 0 at once and the work still runs on the content
// I/O thread (in order before any later call).
uint32_t XamContentClose(Guest g, GuestAddr root_name, GuestAddr overlapped);
// Deletes the package the record names. 997; status 0, 2 when it is not there, 1167.
uint32_t XamContentDelete(Guest g, uint32_t user, GuestAddr content, GuestAddr overlapped);

// --- For tests --------------------------------------------------------------------------------
// Waits until the content I/O thread has done everything asked of it so far (its completions may
// still be held by the completion engine).
void WaitContentWork();
// Unmounts every open package without putting its files in place, and clears the folder.
void ResetContent();
// Reports `bytes` as the device's free bytes instead of the file system's (nullopt: the file
// system's).
void SetContentFreeBytes(std::optional<uint64_t> bytes);
// Makes the next `count` writes into packages fail as a full disk would (0 stops it).
void FailContentWrites(uint32_t count);

}  // namespace qf::xam
