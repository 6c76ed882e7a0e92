// What a run's frames drew, read from the recording device (the Direct3D stand-in records every
// call): whether what is in play is drawn, and where; what every draw call drew, as a digest per
// stretch of frames; and whether the draw lists hand the dispatch anything that has been freed.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/d3d/d3d_device.h"
#include "rex/guest_heap.h"
#include "rex/ppc/guest.h"
#include "tests/play/play_run_records.h"
#include "tests/play/support/play_game.h"

namespace qf::test {

// The frames of one stretch of the draws' digests.
inline constexpr int kDrawStretchFrames = 60;

// Where a draw call was made: inside the draw of a drawable of one of the sixteen layer lists
// (0 to 15), of the first or second pass list, or elsewhere (the screen composition, the
// overlays, a draw outside the dispatch).
inline constexpr int kFirstPassGroup = 16, kSecondPassGroup = 17, kElsewhereGroup = 18;
std::string DrawGroupName(int group);

// A draw call by its frame, its list and its number among the list's calls of the stretch, as the
// listings name it: "frame 61, layer 8, call 4".
struct DrawPlace {
  int frame = 0, group = 0, call = 0;
  std::string Name() const;
};

// The draw calls of a stretch of frames, by where they were made: how many, and a digest of what
// each drew (its primitive, its vertices as drawn, the textures bound by size, format and texels,
// the render states, the shaders and the float-constant registers written since the draw before,
// the colours among them; a draw of no vertices by its count alone), in the order drawn; the
// same calls' digest in any order; for each place a call holds among its list's calls of a frame
// (its first, its second, ...) its calls through the stretch; and a digest of each frame's calls,
// so that a record names the frame that changed, and the place.
struct DrawStretch {
  int firstFrame = 0, lastFrame = 0;
  // A place's calls: the call of the stretch's first frame (kNoCall where the list drew fewer
  // calls), the first later frame (its offset in the stretch) whose call differs from the frame
  // before's and that call (0 and kNoCall: none differs), and a digest of all of them, frame by
  // frame.
  static constexpr uint64_t kNoCall = 0;
  struct Place {
    uint64_t first = kNoCall, all = 0;
    int changedAt = 0;
    uint64_t changedTo = kNoCall;
    // The call of the latest frame, which the next frame's is compared with.
    uint64_t last = kNoCall;
    bool operator==(const Place&) const = default;
  };
  struct Group {
    int calls = 0;
    uint64_t digest = 0, anyOrder = 0;
    std::vector<Place> places;
    bool operator==(const Group&) const = default;
  };
  std::map<int, Group> groups;
  // Each frame's calls, with their lists, in the order drawn.
  std::vector<uint64_t> frames;
  // The record's line: "layer 3 12 calls 1a2b3c4d, any order 5e6f7a8b, by place 9c0d1 e2f3a+17b4;
  // ...; by frame 3c9a..." ("none"): each place's first call's digest in two hexadecimal digits
  // ("--" for none) and all of its calls' in three, then, where a later frame's call differs from
  // the frame before's, "+" with the first such frame's offset and its call's two digits; and each
  // frame's calls in two digits.
  std::string Figure() const;
  // The record's figure name: "draws of frames 61-120".
  std::string Name() const;
  bool operator==(const DrawStretch&) const = default;
};

// A stretch's figure as a record holds it: by list ("layer 11", "first pass"), the list's "12
// calls 1a2b3c4d", its digest in any order and its places; and the frames' digits.
struct HeldPlace {
  std::string first, all;
  int changedAt = 0;
  std::string changedTo;
  bool operator==(const HeldPlace&) const = default;
};
struct HeldDrawGroup {
  std::string calls, anyOrder;
  std::vector<HeldPlace> places;
  bool operator==(const HeldDrawGroup&) const = default;
};
struct HeldDrawStretch {
  std::map<std::string, HeldDrawGroup> groups;
  std::string frames;
};
// None for "none".
HeldDrawStretch ReadDrawFigure(std::string_view figure);

// A rectangle of screen space a draw covers (the bounds of its vertices), in the render target
// of `width` by `height`: wholly outside the target (an edge counts as inside), else empty (no
// width or no height), else on the screen.
struct DrawnRect {
  float left, top, right, bottom;
};
enum class Placement { kOnScreen, kEmpty, kOffScreen };
Placement PlacementOf(const DrawnRect& r, float width, float height);

// In each frame, what was in play at the frame's draw and had been at the one before (so the
// scene's draw registered it), and what of it the frame drew: the fighters in the fighter slots
// (their sprite), the status plates of the displays attached to them while the plates are shown
// (the HUD) and the effects in the registry. A frame draws one of them when a draw's vertices lie
// in it (its sprite's picture, its plate's or its own block's); where that draw (all of a plate's
// draws together) puts a fighter the view shows, or a plate: off the screen, or empty. The frames
// with fighters in play whose scene's table names no draw (slot 1), which registers nothing of the
// world, count apart. And the draw lists' entries that lie in no live block of the guest heap when
// the dispatch walks them: a freed object's.
struct Draws {
  int sceneUndrawnFrames = 0;
  // A fighter whose sprite shows no cell (its kind's file not yet loaded, no animation started)
  // has nothing to draw: its frames count apart.
  int fighterFramesWithoutCell = 0;
  int fighterFrames = 0, fighterFramesUndrawn = 0;
  // Of the frames that draw a fighter the view shows: those drawing it as an empty rectangle, and
  // those drawing it wholly off the screen.
  int fighterFramesEmpty = 0, fighterFramesOffScreen = 0;
  int plateFrames = 0, plateFramesUndrawn = 0;
  int plateFramesEmpty = 0, plateFramesOffScreen = 0;
  int effectFrames = 0, effectFramesUndrawn = 0;
  int freedEntries = 0;
  // Where the first fighter or plate left undrawn, the first drawn out of place and the first
  // freed entry were seen.
  std::string firstUndrawn, firstMisplaced, firstFreed;
  std::vector<DrawStretch> stretches;
  // For the stretches asked for (by their first frame): every call, one line each.
  std::map<int, std::vector<std::string>> listings;
  bool operator==(const Draws&) const = default;
};

// The first frames of the stretches whose draws differ from the record.
std::set<int> MovedDrawStretches(const PlayRecord& recorded, const PlayRecord& run);
// Writes every call of a stretch, a line each, into `folder`; its path.
std::string WriteDrawListing(const std::filesystem::path& folder, std::string_view row,
                             const DrawStretch& s, const std::vector<std::string>& calls);
// For each stretch of `listed` whose draws differ from the record and whose calls it lists: where
// (the lists whose calls differ, with both figures, in the order the frames drew them: the lists
// the run draws by their first call, then those only the record holds; a list that holds the same
// calls in another order says so), the first call that differs (the first frame that differs, the
// earlier of the first whose digits differ and the first a place shows, and in it the first call,
// drawn or lost, of a place that the record shows changed there; where none shows it, the first
// call drawn in it of a place whose calls differ), and the file listing every call of the
// stretch, written into `folder`. Where `record_listings` holds the
// listing of the same stretch from the tree that wrote the record, the report names the first call
// that differs from it, with the record's tree's line.
std::vector<std::string> MovedDrawReports(std::string_view row, const PlayRecord& recorded,
                                          const Draws& listed, const std::filesystem::path& folder,
                                          const std::filesystem::path& record_listings = {});

// The start of the live block of the guest heap that holds `address`, or 0 when none does (a freed
// block's address, or one outside the heap). The nearest live block starting at or below it either
// holds it or ends before it.
rex::GuestAddr LiveBlockHolding(const rex::GuestHeap& heap, rex::GuestAddr address);

class DrawWatch {
 public:
  // Records the device's calls from now on and watches the frame's draw dispatch; lists every call
  // of the stretches starting at the frames in `listed`.
  explicit DrawWatch(PlayGame& game, std::set<int> listed = {});
  ~DrawWatch();
  DrawWatch(const DrawWatch&) = delete;
  DrawWatch& operator=(const DrawWatch&) = delete;

  // After frame `frame`: what it drew of what was in play; the recording is emptied.
  void EndFrame(int frame, Draws& out);
  // After the run's last frame: its last stretch.
  void Finish(Draws& out);

 private:
  struct InPlay {
    std::set<rex::GuestAddr> fighters, plates, effects;
    bool sceneUndrawn = false;
  };
  void AtDispatch();
  // Whether a drawable lies in the guest heap but in no live block of it.
  bool Freed(rex::GuestAddr drawable);
  const std::string& ClassName(rex::GuestAddr table);
  // The marker drawable at the front (or the back) of a list: `list` is a layer or a pass
  // list's group.
  rex::GuestAddr Marker(int list, bool end) const;
  static void AtMarker(rex::Guest g, rex::GuestAddr marker);
  // The call's digest, counted in its list's figures.
  uint64_t Digest(int frame, const d3d::DrawRecord& d, int group);
  // What the call drew and with what, digested (and listed, while listing).
  uint64_t DigestDraw(int frame, const d3d::DrawRecord& d, int group, int number);
  // A texture's texels and a shader's program, digested (the texels once a stretch, and again
  // within it once the texture is described anew where they may have changed: made, loaded, a
  // view made again).
  uint64_t TexelDigest(rex::GuestAddr texture);
  uint64_t ProgramDigest(rex::GuestAddr shader);
  void EndStretch(Draws& out);

  PlayGame& game_;
  InPlay before_, now_;
  int freedThisFrame_ = 0;
  std::string freedWhat_;
  std::unordered_map<rex::GuestAddr, std::string> names_;
  // Each texture's texels' digest in this stretch, with the address and the size they were
  // digested at, the heap's large-block epoch then, and whether the texture has been described
  // anew since.
  struct Texels {
    rex::GuestAddr base = 0;
    uint32_t size = 0;
    uint64_t epoch = 0;
    bool described = false;
    uint64_t digest = 0;
  };
  std::unordered_map<rex::GuestAddr, Texels> texels_;
  // The draw (its place, its list) that drew first with each sampler's texture since it was set
  // (group kNoList: none since the watch began).
  static constexpr int kNoList = -1;
  std::array<DrawPlace, d3d::kSamplerCount> boundBy_{};
  // What was set and written for the draws of no vertices since the last draw that drew.
  struct Carried {
    uint32_t samplers = 0;
    d3d::ConstantsWritten constants{};
  };
  Carried carried_;
  // The block each drawable of the lists was last found in.
  std::unordered_map<rex::GuestAddr, rex::GuestAddr> blockOf_;
  // The markers' table and blocks; and the frame's marks: from which draw on the draws were the
  // marked list's.
  static constexpr int kMarkedLists = kSecondPassGroup + 1;
  rex::GuestAddr markers_ = 0;
  std::vector<std::pair<size_t, int>> marks_;
  DrawStretch stretch_;
  // The calls of the frame so far in each list: the place of its next call.
  std::array<uint32_t, kElsewhereGroup + 1> placeInFrame_{};
  std::set<int> listed_;
  std::vector<std::string>* listing_ = nullptr;
  // A copy of the vertices of the call being digested, each -0.0 of their floats taken as 0.0.
  std::vector<uint8_t> vertices_;
  static inline DrawWatch* current_ = nullptr;
};

}  // namespace qf::test
