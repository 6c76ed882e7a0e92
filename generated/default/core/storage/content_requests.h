// The game's saved-game content on the chosen storage device: the globals of the content requests,
// the primitives the save, load and delete flows are built from (device selector, device name,
// space check, lookup by file name, package creation, path formatting, the texts and the message
// prompt), the three starters the rest of the game calls, and the flows themselves, which the
// platform step runs once a frame until they end. Main thread only; the platform's completions
// arrive in the request's completion records, which the flows poll.
#pragma once

#include <cstdint>

#include "platform/xam/xcontent.h"
#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The 308-byte content record the platform fills and takes.
using xam::ContentDescriptor;

// --- Globals of the content requests ----------------------------------------------------------
inline constexpr GuestAddr kContentEnumBuffer = 0x829A2DA0;  // ContentDescriptor[100]
inline constexpr uint32_t kContentEnumCapacity = 100;
inline constexpr uint32_t kContentEnumBufferSize = kContentEnumCapacity * sizeof(ContentDescriptor);
inline constexpr GuestAddr kEnumeratedCount = 0x829AAE44;  // u32
inline constexpr GuestAddr kFoundIndex = 0x829AAE48;       // s32, -1 none
inline constexpr GuestAddr kSaveFileName = 0x829AA5F4;     // 42 narrow bytes
inline constexpr uint32_t kSaveFileNameSize = 42;
inline constexpr GuestAddr kSaveDisplayName = 0x829AA630;  // 128 UTF-16 units
inline constexpr uint32_t kSaveDisplayNameLength = 128;
inline constexpr GuestAddr kSaveData = 0x829AAD04;        // guest pointer
inline constexpr GuestAddr kSaveSize = 0x829AAD08;        // u32
inline constexpr GuestAddr kSaveFileOffset = 0x829AAD0C;  // u32
inline constexpr GuestAddr kSaveContentDescriptor = 0x829AAD10;
inline constexpr GuestAddr kSaveInProgressFlag = 0x829AACF9;  // u8
inline constexpr GuestAddr kDeviceChosenInSave = 0x829AACFA;  // u8
inline constexpr GuestAddr kSelectorBytes = 0x829AA620;       // u64
inline constexpr GuestAddr kNeededBytes = 0x829AA628;         // u64
inline constexpr GuestAddr kLoadFileName = 0x829A2D20;        // 128 narrow bytes
inline constexpr uint32_t kRequestFileNameSize = 128;
inline constexpr GuestAddr kLoadDestination = 0x829AAE50;     // guest pointer, 0 = allocate
inline constexpr GuestAddr kLoadCapacity = 0x829AAE54;        // u32
inline constexpr GuestAddr kBytesRead = 0x829AAE58;           // u32
inline constexpr GuestAddr kLoadInProgressFlag = 0x829AACFB;  // u8
inline constexpr GuestAddr kLoadByte = 0x829AAE4C;            // u8
inline constexpr GuestAddr kDeleteFileName = 0x829A2CA0;      // 128 narrow bytes
inline constexpr GuestAddr kDeleteByteA = 0x829AAE4D;         // u8
inline constexpr GuestAddr kDeleteByteB = 0x829AAE4E;         // u8
inline constexpr GuestAddr kSaveEnumBufferSize = 0x829AAEDC;  // u32, reported, not used
inline constexpr GuestAddr kContentDamaged = 0x829AAE6A;      // u8
inline constexpr GuestAddr kContentDeleting = 0x829AAE6B;     // u8
// Of the save and load indicator.
inline constexpr GuestAddr kStorageIndicatorText = 0x829AAE90;    // TextObject address, 0 none
inline constexpr GuestAddr kStorageIndicatorFrames = 0x829AAE94;  // u32
inline constexpr GuestAddr kStorageIndicatorHold = 0x829AAE98;    // s32
inline constexpr int32_t kSaveIndicatorHoldFrames = 60;

// The message prompt: the text id, the state for any answer but the first button, the state for
// the first button.
inline constexpr GuestAddr kContentPrompt = 0x829A2580;
inline constexpr GuestAddr kContentPromptOther = kContentPrompt + 4;
inline constexpr GuestAddr kContentPromptFirst = kContentPrompt + 8;

// --- Game data ------------------------------------------------------------------------------
// Six tables of 14 UTF-16 text addresses, one per language, 56 bytes apart.
inline constexpr GuestAddr kContentTextTables = 0x82911EB4;
inline constexpr uint32_t kContentTextCount = 14;
inline constexpr uint32_t kContentLanguageCount = 6;
inline constexpr GuestAddr kContentTextFallback = 0x8200DDC8;
inline constexpr GuestAddr kContentRootName = 0x8200B0C8;    // narrow text
inline constexpr GuestAddr kContentPathFormat = 0x8200B594;  // narrow format (root, file name)

// Text ids of the prompt.
enum ContentText : int32_t {
  kTextFirstButton = 0,
  kTextSecondButton = 1,
  kTextTitle = 2,
  kTextNoDevice = 4,
  kTextCreateNew = 5,
  kTextDamaged = 8,
  kTextDeviceGone = 9,
  kTextNoRoom = 11,
  kTextSaveFailed = 12,
  kTextOverwrite = 13,
};

// --- Primitives -----------------------------------------------------------------------------
// Opens the device selector for the active user (content flags 0x200 when `force`); 1 when its
// completion is pending in the request's completion record.
uint32_t ShowDeviceSelector(Guest g, uint8_t force, uint64_t bytes);
// 1 while the selector's completion is still pending, else whether the system UI is busy.
uint32_t IsDeviceSelectorBusy(Guest g);
// Refreshes the chosen device's name.
void GetContentDeviceData(Guest g);
// Whether `size` data bytes fit on the device; the bytes a package of them needs go to `needed`
// (u64), the device's free bytes to `free` (u64) when it is not 0.
uint32_t CheckDeviceSpace(Guest g, uint32_t device, uint32_t size, GuestAddr needed,
                          GuestAddr free);
// The index in the enumeration buffer of the package holding the file `name`, or -1.
int32_t FindContentByFileName(Guest g, GuestAddr name);
// The formatted path (two narrow texts into `format`) in `buffer`, cut to 128 bytes.
void FormatContentPath(Guest g, GuestAddr buffer, GuestAddr format, GuestAddr root,
                       GuestAddr file_name);
// Starts creating the save's package (replacing one of that name); 1 when pending.
uint32_t CreateContent(Guest g);
// A text of the prompt tables; a negative language is the current one. Never 0.
GuestAddr GetContentText(Guest g, int32_t id, int32_t language);

// --- Starters (1 started, 0 refused) ----------------------------------------------------------
uint32_t RequestContentSave(Guest g, GuestAddr name, GuestAddr display_name, GuestAddr data,
                            uint32_t size);
// Saves `size` bytes from `data` as the file `name` (narrow); `display_name` (UTF-16, may be 0)
// names the package. The data is read on later frames: it must stay in place until the save ends.
uint32_t RequestContentSaveEntry(Guest g, GuestAddr name, GuestAddr display_name, GuestAddr data,
                                 uint32_t size);
// Whether the last save request was of `data` and has ended without its bytes in place on the
// device (its write failed, the device went, or the player gave up): the device does not hold what
// `data` holds, whatever `data` compares equal to. False while that save still runs.
bool SaveEndedUnwritten(Guest g, GuestAddr data);
// Reads the file `name` into `destination` (at most `capacity` bytes; 0: a block the flow
// allocates with the file's size).
uint32_t RequestContentLoad(Guest g, GuestAddr name, GuestAddr destination, uint32_t capacity);
// Enumerates the saved-game packages and deletes the one holding the file `name`. Also called
// EnumerateContent.
uint32_t RequestContentDelete(Guest g, GuestAddr name);

// The message state both flows share: shows the prompt's message once, then requests the state
// the answer leads to. Answers 1 (wait).
uint32_t RunContentPrompt(Guest g);

}  // namespace qf
