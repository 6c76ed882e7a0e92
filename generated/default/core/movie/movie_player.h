// The movie-player front end: one platform movie player wrapped in a record that is also a
// drawable, and where its picture goes on the screen.
#pragma once

#include <cstdint>

#include "core/shared/deleting_destructor.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct MovieVertex {
  be<float> x, y, z, u, v;
};
static_assert(sizeof(MovieVertex) == 20);

struct MovieRecord {
  static constexpr GuestAddr kVTable = 0x82001EC0;
  be<uint32_t> vtable;      // +0  MovieRecord::kVTable
  be<uint32_t> layer;       // +4  12
  be<int32_t> sortKey;      // +8  0
  be<uint32_t> player;      // +12 the platform player; 0 while closed
  MovieVertex vertices[4];  // +16 picture quad
  stl::String path;         // +96 the file path; its word at +120 is unused
  uint8_t fit;              // +124 fit flag of the last placement
  uint8_t pad[3];

  // The draw dispatch's layer draw.
  static constexpr uint32_t kSlotDraw = 0;
  // The table's slot that prepares the picture each frame before it is registered.
  static constexpr uint32_t kSlotPrepareDraw = 6;
};
static_assert(offsetof(MovieRecord, player) == 12);
static_assert(offsetof(MovieRecord, vertices) == 16);
static_assert(offsetof(MovieRecord, path) == 96);
static_assert(offsetof(MovieRecord, fit) == 124);
static_assert(sizeof(MovieRecord) == 128);

inline constexpr uint32_t kMovieLayer = 12;
inline constexpr uint32_t kMoviePathOffset = offsetof(MovieRecord, path);

void MovieRecordInit(Guest g, GuestAddr record);
void MovieStart(Guest g, GuestAddr record, GuestAddr name, int32_t fit);
QF_ROUTINE(0x82419150, void, MovieDraw, GuestAddr record);

inline constexpr rex::SlotRow kMovieRecordSlots[] = {
    QF_SLOT(MovieRecord::kSlotDraw, MovieDraw),
};
inline constexpr rex::ClassTable kMovieRecordClass{
    .name = "MovieRecord", .image = MovieRecord::kVTable, .rows = kMovieRecordSlots};
void MovieStop(Guest g, GuestAddr record);
void MovieRelease(Guest g, GuestAddr record);
void MovieRecordDestroy(Guest g, GuestAddr record);
inline constexpr auto& MovieRecordDelete = DeleteThrough<&MovieRecordDestroy>;

void MovieSetPictureQuad(Guest g, GuestAddr record, int32_t fit);
uint32_t MovieIsClosed(Guest g, GuestAddr record);
uint8_t MovieGetFitFlag(Guest g, GuestAddr record);

}  // namespace qf
