// Small records of writable data that start-up fills from the image's constants and that several
// readers take apart by offset. Each record's first word (where it has one the initialisers skip)
// comes with the image.
#pragma once

#include "core/maths/vector_setters.h"
#include "rex/ppc/memory.h"

namespace qf {

using rex::be;

// Seven words moved unchanged; the last repeats the second's source.
struct WordTable {
  be<uint32_t> words[7];
};
static_assert(sizeof(WordTable) == 28);

// Three groups of four floats after a head word: the first three of each group scaled, the fourth
// copied (see init::ScaleFloatRecord).
struct ScaledFloatRecord {
  be<uint32_t> head;
  be<float> values[11];
};
static_assert(offsetof(ScaledFloatRecord, values) == 4);
static_assert(sizeof(ScaledFloatRecord) == 48);

// Two Vec4 after a head word.
struct Vec4PairRecord {
  be<uint32_t> head;
  Vec4 first;
  Vec4 second;
};
static_assert(offsetof(Vec4PairRecord, first) == 4);
static_assert(offsetof(Vec4PairRecord, second) == 20);
static_assert(sizeof(Vec4PairRecord) == 36);

}  // namespace qf
