// Float constants of the game image that routines of several modules read: the compiler pools
// equal constants, so one word serves many roles. One name per address; a module's own constants
// stay in its own header. Values come with the image and are read at run time.
#pragma once

#include <cstdint>

namespace qf::addr {

inline constexpr uint32_t kScreenCentreY = 0x82000D80;  // zoom, movie centre; dialog body base
inline constexpr uint32_t kScreenCentreX = 0x82000D84;  // zoom and movie centre
inline constexpr uint32_t kScreenWidth = 0x82000D88;    // also the fader's and zoom's right edge
inline constexpr uint32_t kScreenHeight =
    0x82000D8C;                               // also the fader's, zoom's and movie's bottom
inline constexpr uint32_t kOne = 0x82000D90;  // zoom opacity, composition prefilter x
inline constexpr uint32_t kFloat82000D98 = 0x82000D98;  // ramp end alpha, picture weight
inline constexpr uint32_t kFloat82000D9C =
    0x82000D9C;  // ramp start alpha, composite y, the flash's fade fraction
inline constexpr uint32_t kMinusOne = 0x82000DA8;  // mirror factor, outline offset
// A graphics-state block start value; the dialog's dimmed rows, the strips' cap factor, the
// fades' third colour level of the fighters and the stages
inline constexpr uint32_t kStateC = 0x82000DA0;
// Projection size factor at full height, the debug sliders' fine step, burst speed step
inline constexpr uint32_t kSpanFullFactor = 0x8200E034;
// Gaussian kernel factor, glow phase step, the dialog's list gaps, the computed cells' factor E;
// the kind-6 fighter's constant answer
inline constexpr uint32_t kKernelFactor = 0x82000DA4;
// The dialog's highlight red in the player list; the kind-33 fighter's tuning float
inline constexpr uint32_t kDialogHighlightRed = 0x82017484;
// How far a menu's value area ends inside its frame's right edge; the message window's page
// marker placement value and the phase at which a marker quad starts over
inline constexpr uint32_t kValueColumnMargin = 0x8201328C;
// The mirrored rectangles' slide start; a background layer window's half height in display mode 1
inline constexpr uint32_t kSlideStart = 0x820123AC;
// The status table's box width beyond its rows; the portrait's mouth-frame step in display mode 1;
// the x of the Hud's hint line
inline constexpr uint32_t kStatusBoxExtraWidth = 0x82018680;
inline constexpr uint32_t kLevelWeight =
    0x82000DC0;  // blur level weight, sprite shadow height and flattening factor, repel cost
// Composition start sigma, world projection screen scale, columns a dialog console row skips, the
// display objects' dot size
inline constexpr uint32_t kFloat82000E7C = 0x82000E7C;
// Rounding and split fraction, position bias, the computed cells' inset C, the dialog's suffix
// factor and highlight, display alpha in display mode 1 and the item frame's pivot
inline constexpr uint32_t kHalf = 0x82000E58;
inline constexpr uint32_t kAngleScale =
    0x820011B8;  // rotated quad and rotated sprite angle factor, glow phase factor
inline constexpr uint32_t kFloat820011E4 = 0x820011E4;  // narrow fixed pitch, overlay panel margin
// Debug overlay limit, cue level factor, name column of the dialog's layout A
inline constexpr uint32_t kFloat82000B68 = 0x82000B68;
// Outline colour factor, graphics state B, the shrink between a display trio's quads
inline constexpr uint32_t kFloat8200F544 = 0x8200F544;
// Scale of a portion cost; the world objects' 8.8 scale to a sprite scale
inline constexpr uint32_t kPortionScale = 0x8200E038;
inline constexpr uint32_t kFloat82008814 = 0x82008814;  // sprite glow Ge, fighter broadcast floats
// The fighter selection's step from one panel column to the next; the x of the six-cell menus'
// second cell on their third row; an operand of four derived floats
inline constexpr uint32_t kSelectionColumnStep = 0x82018BE4;

// The panels' sprite scale; also the sound test's value-column factor (of the line height).
inline constexpr uint32_t kPanelSpriteScale = 0x8200F3E4;

// The storage indicator's x; the y of the Hud's hint line; the x of the stage's online-session
// status text.
inline constexpr uint32_t kFloat8200B64C = 0x8200B64C;
// The first position of the dialog widgets and of the main menu's player-join panels, and the step
// between them.
inline constexpr uint32_t kDialogWidgetPositionStart = 0x8201765C;
inline constexpr uint32_t kDialogWidgetPositionStep = 0x82017658;
// The shrink between a mirrored pair's quads; DisplayObject15's alpha with block 17; the red and
// green of the kind-5 drops' flash
inline constexpr uint32_t kMirrorShrink = 0x8200ECB4;
// The stage banner's dim step; the kind-5 looped strike's block float per tick
inline constexpr uint32_t kBannerDimStep = 0x820198A0;
// The status plate's alternative gap after separator B; the fighter setup panel's drop of a stat
// row's texts below its pips
inline constexpr uint32_t kGapAfterSeparatorBAlternative = 0x82013280;
// The computed cells' scale K; the step per tick of stage type 52's colour-factor ramp.
inline constexpr uint32_t kFloat82014150 = 0x82014150;
// The cue level per pass of the stage scripts' cue fades (stage type 54's second event).
inline constexpr uint32_t kStageCueLevelPerPass = 0x8233F558;
// The music level per pass of the stage scripts' closing fades (types 54 and 56).
inline constexpr uint32_t kStageFadeLevelPerPass = 0x8233F55C;

}  // namespace qf::addr
