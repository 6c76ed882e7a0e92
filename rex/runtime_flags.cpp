// The runtime's own settings. They live in one file that the cvar store always links, so every
// program that uses cvars has them, whichever part of the runtime it uses.
#include "rex/cvar.h"

namespace rex::cvar {
namespace detail {
// Empty on purpose: a reference to this symbol makes the linker take this object file from a
// static library, and with it the registrars below, whose constructors run during static
// initialisation. They sit in an unnamed namespace, so no other file can refer to them by name.
void LinkRuntimeFlags() {}
}  // namespace detail

namespace {
using L = Lifecycle;

// Folders. They are read once at start-up.
FlagRegistrar game_data_root(
    "game_data_root", "", "Storage",
    "Folder holding the game's default.xex and data files; empty: an assets folder next to the "
    "program, or the program's own folder",
    L::kRequiresRestart);
FlagRegistrar user_data_root("user_data_root", "", "Storage",
                             "Folder for save data (the saved games are in its content folder); "
                             "empty: the user's data folder / the program name",
                             L::kRequiresRestart);
FlagRegistrar update_data_root("update_data_root", "", "Storage",
                               "Folder holding title update data; empty: none",
                               L::kRequiresRestart);
// The empty default follows user_data_root, so moving the user data folder moves the caches too
// unless this is set.
FlagRegistrar cache_root("cache_root", "", "Storage",
                         "Folder for caches such as shader storage; empty: the user data folder "
                         "/ cache",
                         L::kRequiresRestart);
FlagRegistrar metadata_root("metadata_root", "", "Storage",
                            "Folder holding title metadata; empty: none", L::kRequiresRestart);

// Logging. Changes apply at once (see RegisterLogLevelCallback).
FlagRegistrar log_level("log_level", "info", "Logging",
                        "Log level: trace, debug, info, warn, error, critical or off");
// Matters only at the info level: with log_level at warn, setting this does not bring trace lines
// back.
FlagRegistrar log_verbose("log_verbose", false, "Logging",
                          "Log everything (trace) when log_level is info");

// Window. The window reacts to changes while the program runs.
FlagRegistrar fullscreen("fullscreen", false, "Display", "Start in full screen");
FlagRegistrar fullscreen_exclusive("fullscreen_exclusive", false, "Display",
                                   "Use exclusive full screen (a video mode change) instead of a "
                                   "borderless window");
FlagRegistrar monitor("monitor", 0, "Display", "Monitor the window opens on (0 = the first)");
// The lifecycle is spelled out because the bounds, 0 and 16384, come after it in the argument
// list.
FlagRegistrar window_width("window_width", 1280, "Display", "Window width in logical pixels",
                           L::kHotReload, 0, 16384);
FlagRegistrar window_height("window_height", 720, "Display", "Window height in logical pixels",
                            L::kHotReload, 0, 16384);
// One string carries both numbers. The separate width and height count only while it is empty, so
// 1920x1080 here overrides 1280 and 720.
FlagRegistrar resolution("resolution", "", "Display",
                         "Window size as WIDTHxHEIGHT (for example 1920x1080); empty: "
                         "window_width and window_height");

// Graphics and sound. The stand-in graphics system reads these when it starts.
FlagRegistrar gpu_plugin(
    "gpu_plugin", "", "GPU",
    "GPU emulation plugin to load at startup (e.g. 'xenos'); empty disables GPU emulation",
    L::kRequiresRestart);
// The factor applies to each side: 3 renders 3840x2160, nine times the pixels of 1.
FlagRegistrar resolution_scale("resolution_scale", 1, "GPU",
                               "Render resolution as a multiple of 1280x720", L::kRequiresRestart,
                               1, 3);
FlagRegistrar vsync("vsync", true, "GPU", "Wait for the display's refresh before presenting",
                    L::kRequiresRestart);
// For example, a 1920x1200 window shows a 1920x1080 picture with 60-pixel bars above and below.
FlagRegistrar present_letterbox("present_letterbox", true, "GPU",
                                "Keep the picture's 16:9 shape with black bars",
                                L::kRequiresRestart);
// Levels from 1 up are powers of two: level n means 2^(n-1), so 3 is 4x and 5 is 16x. The lower
// bound has to be -1 to admit the default, which is distinct from 0: one keeps the game's choice,
// the other turns filtering off.
FlagRegistrar anisotropic_override(
    "anisotropic_override", -1, "GPU",
    "Anisotropic filtering: -1 = game default, 0 = off, 1 to 5 = 1x to 16x", L::kRequiresRestart,
    -1, 5);
FlagRegistrar audio_mute("audio_mute", false, "Audio", "Play no sound", L::kRequiresRestart);

// Guest memory.
FlagRegistrar rexcrt_heap_size_mb("rexcrt_heap_size_mb", 256, "Kernel",
                                  "Size of the guest C runtime heap in MiB, when the image asks "
                                  "the host to set it up",
                                  L::kRequiresRestart, 1, 1024);
}  // namespace
}  // namespace rex::cvar
