// The data length of a guest heap block: the bytes of a block that hold its data, for a block
// filled with less than it holds (a file read into a block of whole sectors), so that readers of
// the data stop where it ends. The length lives and dies with the block. Only blocks of the
// first-fit range keep one, whatever their size; a small cell (GuestHeap::InSmallCell) never holds
// a loaded file, and its data length is its size. Thread-safe.
#pragma once

#include <cstdint>

namespace rex {

class GuestHeap;

// At most the block's size; ignored for an address that is not a live block of the first-fit
// range.
void SetBlockDataLength(const GuestHeap& heap, uint32_t address, uint32_t bytes);
// The length set for the block, else its size; 0 for an address that is not a live block.
uint32_t BlockDataLength(const GuestHeap& heap, uint32_t address);

}  // namespace rex
