/*
 * Writes the start values of a spawn parameter block in guest memory. Construction zeroes the
 * fields, then hands over to the step that writes the values other than 0, which an already zeroed
 * record can use alone; the reset between spawns touches far less.
 */
#include "quillfang_pch.h"

#include "world/fighters/transform_record.h"

#include "platform/guest_addresses.h"

namespace qf {
namespace {

// The image's 1.0, copied as the word it is.
be<float> ImageOne(Guest g) {
  return g.ref<be<float>>(addr::kCoordHigh);
}

}  // namespace

GuestAddr InitTransformRecordMember(Guest g, GuestAddr record) {
  TransformRecordSetDefaults(g, record);
  return record;
}

void TransformRecordSetDefaults(Guest g, GuestAddr record) {
  TransformRecord& r = g.ref<TransformRecord>(record);
  for (auto* group : {&r.position, &r.velocity, &r.acceleration, &r.offset}) {
    for (auto& w : *group) w = 0;
  }
  r.extent = r.param52 = 0;
  r.param56 = r.param60 = 0;
  r.param64 = 0;
  r.param72 = r.displayParam = r.spriteParam = 0;
  r.param88 = r.param92 = 0;
  r.param96 = r.param100 = r.param104 = 0;
  for (auto& h : r.halves108) h = 0;
  r.drawLayer = 0;
  r.facing = 0;
  r.spawnSound = 0;
  TransformRecordSetDefaultsOnZero(g, record);
}

void TransformRecordSetDefaultsOnZero(Guest g, GuestAddr record) {
  TransformRecord& r = g.ref<TransformRecord>(record);
  r.float68 = g.ref<be<float>>(addr::kCoordLow);
  r.flag84 = 1;
  r.defaultSound = 1;
  float one = ImageOne(g);
  Set4Floats(g, AddrOf(record, &TransformRecord::colour), one, one, one, one);
  r.float144 = ImageOne(g);
}

void ResetTransformRecord(Guest g, GuestAddr record) {
  TransformRecord& r = g.ref<TransformRecord>(record);
  // Position, motion, colour and sprite data still hold the previous spawn's values after this, so
  // the spawner must overwrite whatever should differ.
  r.flag84 = 1;
  r.spawnSound = 0;
  r.defaultSound = 1;
  r.float144 = ImageOne(g);
}

}  // namespace qf
