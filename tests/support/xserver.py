"""What the end-to-end scripts share for running the program under an X server of their own:
starting and stopping Xvfb, waiting for the program, and a minimal X11 client (ctypes over
libX11, no X tools needed) that lists windows, asks one to close, lists core fonts and takes
screenshots.

A script finds this module by putting tests/support on sys.path:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
    import xserver
"""
import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import time

# The title of the program's window.
TITLE = "quillfang [rexglue-v0.10.1-Release]"


# ---- waiting for the program -----------------------------------------------------------------

def wait_until(what, check, timeout=15.0):
    """Calls `check` every 50 ms until it answers something true, and returns that; raises
    AssertionError (which a unittest counts as a failure) after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = check()
        if result:
            return result
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


# ---- Xvfb ------------------------------------------------------------------------------------

def start_xvfb(size=(1280, 1024)):
    """Starts Xvfb on a free display with one screen of `size` (width, height) at 24 bits.
    Returns (process, display name such as ":5"), or None when Xvfb is missing or cannot start."""
    if not shutil.which("Xvfb"):
        return None
    read_fd, write_fd = os.pipe()
    try:
        proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % tuple(size),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except OSError:
        os.close(read_fd)
        os.close(write_fd)
        return None
    os.close(write_fd)
    # Xvfb writes the display number it chose once it is ready; an Xvfb that dies first never
    # writes it, so the wait also ends when the process does.
    number = b""
    deadline = time.monotonic() + 15
    os.set_blocking(read_fd, False)
    while time.monotonic() < deadline and proc.poll() is None:
        try:
            chunk = os.read(read_fd, 16)
        except BlockingIOError:
            time.sleep(0.02)
            continue
        if not chunk:
            break
        number += chunk
        if number.endswith(b"\n"):
            break
    os.close(read_fd)
    if not number.strip().isdigit():
        proc.kill()
        proc.wait()
        return None
    return proc, ":" + number.strip().decode()


def stop_xvfb(proc):
    """Asks Xvfb to end, and kills it when it has not within five seconds."""
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


# ---- a minimal X11 client --------------------------------------------------------------------

class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XTextProperty(ctypes.Structure):
    _fields_ = [("value", ctypes.c_void_p), ("encoding", ctypes.c_ulong), ("format", ctypes.c_int),
                ("nitems", ctypes.c_ulong)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class X11:
    ClientMessage = 33
    AllPlanes = 0xFFFFFFFF
    ZPixmap = 2

    def __init__(self, display_name):
        self.lib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        lib = self.lib
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                   ctypes.POINTER(ctypes.c_uint)]
        lib.XGetWMName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                   ctypes.POINTER(XTextProperty)]
        lib.XGetImage.restype = ctypes.POINTER(XImage)
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XFree.argtypes = [ctypes.c_void_p]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(XEvent)]
        lib.XFlush.argtypes = [ctypes.c_void_p]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        lib.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        lib.XListFonts.restype = ctypes.POINTER(ctypes.c_char_p)
        lib.XListFonts.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int,
                                   ctypes.POINTER(ctypes.c_int)]
        lib.XFreeFontNames.argtypes = [ctypes.POINTER(ctypes.c_char_p)]
        # A window can vanish between listing and asking its name: ignore such errors.
        self._handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda d, e: 0)
        lib.XSetErrorHandler(ctypes.cast(self._handler, ctypes.c_void_p))
        self.dpy = lib.XOpenDisplay(display_name.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display_name)
        self.root = lib.XDefaultRootWindow(self.dpy)
        self.wm_protocols = lib.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        self.wm_delete = lib.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)

    def close(self):
        self.lib.XCloseDisplay(self.dpy)

    def windows(self):
        """(window id, name) of every named top-level window."""
        root_ret, parent_ret = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        out = []
        if not self.lib.XQueryTree(self.dpy, self.root, ctypes.byref(root_ret),
                                   ctypes.byref(parent_ret), ctypes.byref(children),
                                   ctypes.byref(count)):
            return out
        ids = [children[i] for i in range(count.value)]
        if children:
            self.lib.XFree(children)
        for w in ids:
            # WM_NAME as STRING or UTF8_STRING (SDL's message box uses the latter).
            prop = XTextProperty()
            if self.lib.XGetWMName(self.dpy, w, ctypes.byref(prop)) and prop.value:
                raw = ctypes.string_at(prop.value, prop.nitems)
                out.append((w, raw.decode(errors="replace")))
                self.lib.XFree(ctypes.c_void_p(prop.value))
        return out

    def font_count(self, pattern, limit=100):
        """How many of the X server's core fonts match `pattern` (at most `limit`)."""
        count = ctypes.c_int()
        names = self.lib.XListFonts(self.dpy, pattern.encode(), limit, ctypes.byref(count))
        if names:
            self.lib.XFreeFontNames(names)
        return count.value

    def request_close(self, window):
        """What a window manager's close button does: WM_DELETE_WINDOW through WM_PROTOCOLS."""
        ev = XEvent()
        ev.xclient.type = self.ClientMessage
        ev.xclient.window = window
        ev.xclient.message_type = self.wm_protocols
        ev.xclient.format = 32
        ev.xclient.data[0] = self.wm_delete
        ev.xclient.data[1] = 0  # CurrentTime
        self.lib.XSendEvent(self.dpy, window, 0, 0, ctypes.byref(ev))
        self.lib.XSync(self.dpy, 0)

    def grab_rows(self, width, height):
        """The top-left `width` x `height` of the screen as rows of (r, g, b) bytes."""
        image = self.lib.XGetImage(self.dpy, self.root, 0, 0, width, height, self.AllPlanes,
                                   self.ZPixmap)
        if not image:
            raise RuntimeError("cannot read the screen")
        img = image.contents
        raw = ctypes.string_at(img.data, img.bytes_per_line * img.height)
        rows = []
        for y in range(img.height):
            line = raw[y * img.bytes_per_line:y * img.bytes_per_line + img.width * 4]
            rgb = bytearray(img.width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
            rows.append(bytes(rgb))
        self.lib.XFree(ctypes.c_void_p(img.data))
        self.lib.XFree(ctypes.cast(image, ctypes.c_void_p))
        return rows
