#!/usr/bin/env python3
"""Writes the seeds of the stage_files, display_blocks and sprite_data fuzz targets, of the
front-end scenes' files (choice_pictures, setup_layout, selection_container, extras_archives,
presentation_images), of leaderboard_results, font_file and save_panel (their input layouts are
described at the top of each target). Run from the repository root; the seeds are kept in the repository, so this is only
needed when a layout changes."""
import os
import struct


def be16(*v):
    return b"".join(struct.pack(">H", x & 0xFFFF) for x in v)


def be32(*v):
    return b"".join(struct.pack(">I", x & 0xFFFFFFFF) for x in v)


def dds(width=2, height=2):
    """A DDS file of 32-bit colour texels (little-endian header, as the format is)."""
    h = bytearray(128)
    struct.pack_into("<IIIII", h, 0, 0x20534444, 124, 0, height, width)
    struct.pack_into("<II", h, 80, 0x41, 0)
    struct.pack_into("<I", h, 88, 32)
    return bytes(h) + bytes(range(4 * width * height))


def pack(blocks, align=4):
    """A pack: a directory of 32-byte entries (entry n's first word: the offset of block n), then
    the blocks, each on `align` bytes."""
    at = 32 * (len(blocks) + 1)
    body, offsets = b"", []
    for b in blocks:
        pad = (-(at + len(body))) % align
        body += bytes(pad)
        offsets.append(at + len(body))
        body += b
    directory = bytes(32)
    for o in offsets:
        directory += be32(o) + bytes(28)
    return directory + body


def run(data):
    return be16(len(data)) + data


def write(target, name, data):
    folder = os.path.join("fuzz", "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# --- stage_files --------------------------------------------------------------------------------

def text_block(texts, ended=True):
    """Message i + 1 is texts[i] (16-bit units), each ending with 0xFFFF unless `ended` is false
    for the last."""
    head = 4 * (len(texts) + 1)
    offsets, body = [], b""
    for i, t in enumerate(texts):
        offsets.append(head + len(body))
        units = list(t) + ([] if (not ended and i == len(texts) - 1) else [0xFFFF])
        body += be16(*units)
    return be32(0, *offsets) + body


MESSAGES = [
    [0xE000, 1, 0xF000, ord("H"), ord("i"), 0xF700, ord("A"), 0xF800, ord("B")],
    [0xE200, 1, 0xF100, ord("C")],
    [0xE100, 1, ord("D")],
]


def language(texts, ended=True):
    # Banks 0 to 3; the stage type's word is 3, so its bank is entry 4.
    return pack([b"\0" * 4, b"\0" * 4, b"\0" * 4, text_block(texts, ended)])


def stage_input(flags, files, ids=(1, 2, 3), selection=(0, 1, 2, 3)):
    main, lang, portraits = files
    rows = be16(0) + bytes([1, 0]) + be16(1) + bytes([1, 1])
    return (bytes([flags, 5, 3]) + be16(*selection) + bytes([2]) + rows + be16(*ids) +
            run(main) + run(lang) + portraits)


whole_main = pack([dds(), dds(4, 4), dds(), dds(2, 4)])
whole_portraits = pack([dds(), dds()])
write("stage_files", "whole_stage", stage_input(0, (whole_main, language(MESSAGES), whole_portraits)))
write("stage_files", "files_cut_short",
      stage_input(0, (whole_main[:200], language(MESSAGES)[:-6], whole_portraits[:100])))
write("stage_files", "display_mode_1_text_without_its_end",
      stage_input(1, (whole_main, language(MESSAGES, ended=False), whole_portraits),
                  ids=(3, 7, 0), selection=(4, 0xFFFF, 9, 1)))

# --- display_blocks -----------------------------------------------------------------------------

def image(kind, width, height, palette=0, texels=b"", colours=b""):
    return be32(kind, width, height, 0, 0, palette, 32, 32 + len(texels)) + texels + colours


display = [
    image(0, 4, 4, texels=bytes(64)),
    image(1, 4, 4, palette=4, texels=bytes(16), colours=bytes(16)),
    image(4, 8, 8, texels=bytes(32)),
    dds(),
    image(0, 64, 64, texels=bytes(16)),  # texels past the pack
    image(3, 2, 2, palette=256, texels=bytes(4)),  # palette past the pack
]
main = pack(display)
write("display_blocks", "every_image_kind", bytes([1, 2, 3, 4, 5, 6]) + main)
# Block 7 starts 12 bytes before the pack's end: its header does not fit.
tail = pack(display + [b""]) + be32(0, 8, 8)
write("display_blocks", "header_in_the_last_bytes", bytes([7, 0, 154, 200, 5, 6]) + tail)

# --- sprite_data --------------------------------------------------------------------------------

def sprite_pack():
    cells = [(4, 2, 1, -1), (2, 2, 0, 0)]
    animations = [(0, 2), (2, 1)]
    frames = [(0, 2), (1, 1), (1, 255)]
    cell_table = 24
    animation_table = cell_table + 12 * len(cells)
    frame_table = animation_table + 4 * len(animations)
    images = frame_table + 4 * len(frames)
    body = b""
    at = images
    for w, h, ox, oy in cells:
        body += struct.pack(">hhhhI", w, h, ox, oy, at)
        at += w * h
    for first, count in animations:
        body += be16(first, count)
    for cell, duration in frames:
        body += struct.pack(">hH", cell, duration)
    body += bytes(at - images)
    head = be16(11, 22, 33, 0xFFFF) + be32(cell_table, animation_table, frame_table, 4096)
    data = head + body
    return data + bytes(4096 - len(data)) + bytes(range(256)) * 4  # one palette page


def frame_data():
    # Frame numbers 0, 1 and -1, then an indexed 4 x 4 frame and a compressed 8 x 8 one.
    table = 12
    records = 20
    pixels = records + 2 * 28
    rec = struct.pack(">IhhIhhIII", 1, 4, 4, 0, -2, -2, pixels, pixels + 16, 4)
    rec += struct.pack(">IhhIhhIII", 0, 8, 8, 0, 0, 0, pixels + 32, 0, 0)
    return be32(0, table, records) + be16(0, 1, 0xFFFF, 0) + rec + bytes(16 + 16 + 64)


def sprite_input(flags, block, animation, page, data):
    ops = [(0, 5), (1, 1), (2, 0), (3, 1), (4, 1), (5, 0), (0, 300), (4, 0xFFFF)]
    return (bytes([flags, block]) + be16(animation, page) +
            b"".join(bytes([k]) + be16(a) for k, a in ops) + data)


write("sprite_data", "fighter_file", sprite_input(0, 0, 0, 0, sprite_pack()))
write("sprite_data", "fighter_file_cut_in_its_palette", sprite_input(0, 0, 1, 0, sprite_pack()[:4600]))
blocks = pack([sprite_pack(), frame_data()], align=4)
write("sprite_data", "main_pack_sprite_block", sprite_input(1, 1, 1, 0, blocks))
write("sprite_data", "main_pack_frame_data", sprite_input(1, 2, 0, 0, blocks))

# --- the front-end scenes' files ----------------------------------------------------------------


def blob(data):
    """A packed blob of `data`: its sizes, then an LZ stream of literal runs only (each block of
    2,048 bytes runs of at most 31 literals, then the closing zero)."""
    stream = b""
    for start in range(0, len(data), 2048):
        block = data[start:start + 2048]
        for at in range(0, len(block), 31):
            run = block[at:at + 31]
            stream += bytes([len(run)]) + run
        stream += b"\x00"
    return be32(len(data), len(stream)) + stream


def entries(count, placed):
    """A pack of `count` blocks whose block n is placed[n] (an empty block otherwise)."""
    return pack([placed.get(n, b"") for n in range(1, count + 1)])


# The screens bind their pictures as texture files (DDS) and their other graphics as image headers.
picture = image(0, 4, 4, texels=bytes(64))
pictures = [dds(), dds(4, 4), image(1, 4, 4, palette=4, texels=bytes(16), colours=bytes(16)),
            dds(8, 2), dds(8, 8)[:200]]

# --- choice_pictures: a player byte, then the file; blocks 1 to 5 the five pictures ---------------
write("choice_pictures", "five_pictures", b"\x00" + pack(pictures))
# Block 3 off a word boundary, block 5 past the file's end.
odd = bytearray(pack(pictures))
struct.pack_into(">I", odd, 32 * 3, struct.unpack_from(">I", odd, 32 * 3)[0] + 1)
struct.pack_into(">I", odd, 32 * 5, len(odd) + 64)
write("choice_pictures", "pictures_off_a_word_and_past_the_end", b"\x01" + bytes(odd))

# --- setup_layout: a player byte, then the file; block 1 the panel, 2 to 6 the portraits ----------
layout = pack([image(0, 8, 8, texels=bytes(256))] + pictures)
write("setup_layout", "panel_and_portraits", b"\x00" + layout)
write("setup_layout", "portraits_cut_short", b"\x01" + layout[:len(layout) - 40])

# --- selection_container: selector, two (fighter id, entry) pairs, two arena bytes, the file ------
packed = blob(picture)
container = {n: packed for n in range(1, 48)}
container.update({n: blob(dds()) for n in range(48, 71)})  # the arena previews
container[71] = picture  # the background: an image header, not packed
whole = entries(72, container)
write("selection_container", "graphics_blocks_and_previews", bytes([3, 3, 19, 9, 20, 0, 22]) + whole)
# Fighter 5's entry off a word boundary, the previews' past the file.
cut = bytearray(whole[:32 * 49])
struct.pack_into(">I", cut, 32 * 20, struct.unpack_from(">I", cut, 32 * 20)[0] + 2)
write("selection_container", "entries_off_a_word_and_cut_short", bytes([3, 5, 19, 7, 200, 4, 30]) + bytes(cut))

# --- extras_archives: a selector byte (1: the viewer), the kind or entry, then the archive ---------
gallery = entries(10, {n: blob(dds(2 + n, 2)) for n in range(1, 11)})
write("extras_archives", "gallery_entry_one", bytes([0, 1]) + gallery)
sprite = be32(0, 12, 20) + bytes(64)
viewer = entries(50, {2: blob(dds()), 47: sprite})
write("extras_archives", "viewer_kind_one", bytes([1, 1]) + viewer)
write("extras_archives", "viewer_archive_cut_short", bytes([1, 1]) + viewer[:32 * 30])

# --- presentation_images: a class byte, five block numbers, then the packed file ----------------
shown = pack(pictures)
write("presentation_images", "five_pictures", bytes([4, 0, 1, 2, 3, 4]) + blob(shown))
write("presentation_images", "blocks_past_the_file", bytes([0, 9, 200, 1, 1, 1]) + blob(shown[:200]))

# --- leaderboard_results: a byte (bit 0: tidy), then the buffer with offsets for pointers --------
def results(rows, columns=2):
    """One view of the rows (xuid, rank, tag), each with `columns` columns, as offsets."""
    view_at, rows_at = 8, 24
    columns_at = rows_at + 48 * len(rows)
    out = be32(1, view_at) + be32(7, 100, len(rows), rows_at)
    for i, (xuid, rank, tag) in enumerate(rows):
        out += struct.pack(">QI4xq16sII", xuid, rank, 10 * rank, tag, columns,
                           columns_at + 24 * columns * i)
    for i in range(len(rows) * columns):
        out += struct.pack(">H6xB7xi4x", i + 1, 1, 1000 + i)
    return out


board = results([(0xA, 0, b"unranked"), (0xB, 7, b"SixteenCharsLong"), (0xC, 2, b"c")])
write("leaderboard_results", "three_rows", b"\x00" + board)
write("leaderboard_results", "three_rows_tidied", b"\x01" + board)
write("leaderboard_results", "rows_cut_short", b"\x00" + board[:80])

# --- font_file: a count byte, that many 16-bit codes (the text), then the packed font file -------
def glyph_data(highest=127, count=4):
    """Version 5 glyph data: four metrics, highest code, a map giving glyph (code % count), the
    count and the glyph records (texel rectangle, left offset, width)."""
    out = be32(5) + struct.pack(">4f", 24.0, 20.0, 0.0, 30.0) + be16(highest)
    out += be16(*[c % count for c in range(highest + 1)]) + be32(count)
    for i in range(count):
        out += be16(16 * i, 0, 16 * i + 12, 24, 1, 12 + i, 0, 0xF000)
    return out


def bundle(resources, data=bytes(8)):
    """An XPR2 image of (type, name, header bytes[, pad]) resources, each header on a word after
    the entry table (and `pad` bytes past it), the names after them, then the data block."""
    resources = [r if len(r) == 4 else r + (0,) for r in resources]
    table = 4 + 16 * len(resources)
    body, placed = b"", []
    for kind, name, header, pad in resources:
        while (table + len(body)) % 4:
            body += b"\x00"
        body += bytes(pad)
        placed.append(table + len(body))
        body += header
    names, name_at = b"", []
    for kind, name, header, pad in resources:
        name_at.append(table + len(body) + len(names))
        names += name + b"\x00"
    block = be32(len(resources))
    for (kind, name, header, pad), at, n in zip(resources, placed, name_at):
        block += struct.pack(">4sIII", kind, at, len(header), n)
    block += body + names
    return b"XPR2" + be32(len(block), len(data)) + block + data


def fonts(glyph_pad=0):
    out = []
    for i in range(5):
        out.append((b"TX2D", b"tex%d" % i, bytes(52)))
        out.append((b"USER", b"glyphs%d" % i, glyph_data(127 - 20 * i), glyph_pad))
    return bundle(out)


text = be16(*[ord(c) for c in "Quill\nfang"])
write("font_file", "five_fonts", bytes([10]) + text + blob(fonts()))
# Glyph data one byte past a word: its header is copied out, its records found from there.
write("font_file", "glyph_data_off_a_word", bytes([10]) + text + blob(fonts(glyph_pad=1)))
# Font 0's texture named by a resource of another type in the header block's last bytes.
odd = [(b"TX2D", b"tex%d" % i, bytes(52)) for i in range(1, 5)]
odd += [(b"USER", b"glyphs%d" % i, glyph_data()) for i in range(5)] + [(b"USER", b"tex0", bytes(4))]
write("font_file", "texture_that_is_not_a_texture", bytes([10]) + text + blob(bundle(odd)))
# Packed files shorter than the blob's 8-byte header, and an empty one.
write("font_file", "empty_file", bytes([0]))
write("font_file", "shorter_than_the_header", bytes([0]) + be32(100)[:3] + b"\x01")
write("font_file", "stream_past_the_file", bytes([0]) + be32(64, 4000) + b"\x04abcd")

# --- save_panel: a mode byte, for a file from a sound save its length and patch offset, an answer
# count byte and the answers, then the file's bytes --------------------------------------------
SAVE = 51676


def panel(mode, length=0, patch=0, answers=b"", rest=b""):
    out = bytes([mode])
    if mode & 4:
        out += be32(length) + be16(patch)
    return out + bytes([len(answers)]) + answers + rest


write("save_panel", "whole_save_load_mode", panel(7, SAVE))
write("save_panel", "whole_save_overwrite_confirmed", panel(6, SAVE, answers=b"\x00"))
for size in (1, 100, SAVE - 10):
    for mode in (6, 7):
        write("save_panel", "cut_to_%d_%s" % (size, "load" if mode & 1 else "check"),
              panel(mode, size, answers=b"\x00\x01"))
write("save_panel", "one_byte_more_than_a_save", panel(7, SAVE + 1, answers=b"\x00"))
write("save_panel", "damaged_checksum", panel(7, SAVE, 200, b"\x00\x00", b"\xff\xff"))
write("save_panel", "raw_short_file", panel(1, rest=b"QFSAVE"))
write("save_panel", "empty_file", panel(0, answers=b"\x01\x00"))
