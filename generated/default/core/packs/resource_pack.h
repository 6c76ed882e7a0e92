// Resource packs: the language pack read at start-up, the main pack read asynchronously and
// unpacked by an unpack worker, and the two member packs whose members are packed files looked up
// by name. Everything loaded lives in the ResourcePackHandle record (view in the files module).
// A pack opens with a directory of 32-byte entries; the first word of entry n is the offset of
// block n from the pack's base. Directories are checked when a pack comes in: a pack with a block
// outside itself or off a word boundary, or a member whose packed blob (header and stream) does not
// end inside the pack, is refused, so the accessors and the unpacker read only inside their pack;
// blocks past the checked entries are checked where they are read. Main thread only; the
// unpack worker and the file loader's I/O hand over through their own protocols, and the loader
// stops the file loader before taking data out of it.
#pragma once

#include <array>
#include <cstdint>

#include "core/files/resource_set.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Image data the pack routines read.
inline constexpr GuestAddr kMainPackNameWord = 0x82913E0C;         // address of the name
inline constexpr GuestAddr kMemberPackNameWord = 0x82913E08;       // display modes other than 1
inline constexpr GuestAddr kMemberPackMode1NameWord = 0x82913E04;  // display mode 1
inline constexpr GuestAddr kMemberNames = 0x82913D28;              // 55 name addresses
inline constexpr GuestAddr kMemberPrefix = 0x8200E090;             // 6 characters
inline constexpr GuestAddr kMemberPrefixMode1 = 0x8200E098;        // 9 characters
inline constexpr GuestAddr kGraphicsSlotBlocks = 0x820182D0;       // 3 words: block number - 1
inline constexpr std::array<GuestAddr, 6> kLanguagePackNames = {0x82018358, 0x82018308, 0x82018348,
                                                                0x82018338, 0x82018328, 0x82018318};

inline constexpr uint32_t kPackDirectoryEntrySize = 32;
inline constexpr uint32_t kPackMembers = 55;              // members 0..54 are blocks 1..55
inline constexpr uint32_t kMainPackNumberedBlocks = 154;  // blocks the accessors reach by number
inline constexpr uint32_t kMemberPrefixLength = 6;
inline constexpr uint32_t kMemberPrefixMode1Length = 9;

// The pack loader's states; from kFinished on the machine stays put.
enum PackLoaderState : int16_t {
  kPackWaitSound,
  kPackReadMain,
  kPackTakeMain,
  kPackQueueUnpack,
  kPackReadMembers,
  kPackTakeMembers,
  kPackWaitUnpack,
  kPackTakeUnpacked,
  kPackInstall,
  kPackFinished,
};

QF_ROUTINE(0x8249B740, void, InitResourcePackHandle, GuestAddr record);
QF_ROUTINE(0x8249C6F8, void, LoadStartupResources, GuestAddr record);
QF_ROUTINE(0x8249C650, void, LoadLanguagePackFile, GuestAddr record);
QF_ROUTINE(0x8249C360, void, LoadFileIntoSlot, GuestAddr record, GuestAddr name);
QF_ROUTINE(0x8249C320, void, RunResourcePackLoader, GuestAddr record);
// 0 after advancing the state (call again), 1 to wait or when finished.
QF_ROUTINE(0x8249BD80, uint32_t, ResourcePackLoaderStep, GuestAddr record);
// The packed blob of the member pack's member `name` (composed as prefix + member name), or 0.
QF_ROUTINE(0x8249BAC0, GuestAddr, FindMemberBlob, GuestAddr record, GuestAddr name);
QF_ROUTINE(0x8249C5B8, void, LoadPackMemberSync, GuestAddr record, GuestAddr name);
QF_ROUTINE(0x8249BCF0, void, FreeLoadedResources, GuestAddr record);

// Block n of the main pack; 0 while no main pack with data is loaded or n lies beyond its
// directory.
GuestAddr MainPackBlock(Guest g, GuestAddr record, uint64_t n);
// Block n of the pack whose data starts at `pack` (a file loaded whole: a stage's files, the
// language pack, the portrait pack), read where the game reads it: 0, with one log line naming
// `file`, when directory entry n or the block's first `bytes` bytes lie outside the loaded file
// that holds the pack (the file's own bytes, not the rest of its heap block; a pack outside the
// heap is held by no loaded file).
GuestAddr LoadedPackBlock(Guest g, GuestAddr pack, uint64_t n, uint32_t bytes, const char* file);
QF_ROUTINE(0x8249A150, GuestAddr, GetBlockAfter100, GuestAddr record, uint32_t index);

// The block accessors GetBlock1 .. GetBlock154: one row each, in guest order (40 bytes apart).
struct BlockAccessor {
  GuestAddr address;
  uint8_t block;
};
template <const auto& Rows, size_t I>
struct GetBlockRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static GuestAddr Run(Guest g, GuestAddr record) {
    return MainPackBlock(g, record, Rows[I].block);
  }
};

// The accessors of the handle's loaded files.
QF_ROUTINE(0x82496F78, GuestAddr, GetFirstWordOfMember, GuestAddr record);
QF_ROUTINE(0x82496F90, GuestAddr, GetFirstWordOfBlockAt16, GuestAddr record);
QF_ROUTINE(0x82496FA8, GuestAddr, GetFirstWordOfBlockAt20, GuestAddr record);
QF_ROUTINE(0x82496F48, void, SetFlagByteOfBlockAt16, GuestAddr record, uint8_t flag);
QF_ROUTINE(0x82496F60, void, SetFlagByteOfOwner, GuestAddr record, uint8_t flag);
QF_ROUTINE(0x82496F40, uint8_t, GetByteAt56, GuestAddr record);

}  // namespace qf
