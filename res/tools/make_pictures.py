#!/usr/bin/env python3
"""Draws the program's icon and link-button pictures into a C++ source that
builds them into the program (src/app/gui/picture_data.cpp), and the icon
once more as a PNG file for the desktop's menu.

Run from the res/ folder; the outputs are committed, so this is only
needed to change them.
"""
import math
import shutil
import subprocess
import struct
import zlib

FONT = {  # 3x5 letters for the button caption
    'W': ["101", "101", "101", "111", "101"],
    'E': ["111", "100", "110", "100", "111"],
    'B': ["110", "101", "110", "101", "110"],
    'G': ["111", "100", "101", "101", "111"],
    'O': ["111", "101", "101", "101", "111"],
    ' ': ["000", "000", "000", "000", "000"],
    '>': ["100", "010", "001", "010", "100"],
}


def argb(colour):
    """0xAARRGGBB; "None" is transparent."""
    if colour == "None":
        return 0
    return 0xFF000000 | int(colour[1:], 16)


def write_cpp(path, pictures):
    """Each picture as the characters of its pixels, one string a row, and
    a palette from character to colour: the characters are the picture's
    indexes into its colour table, so it is used as it is."""
    with open(path, "w") as f:
        f.write("// The program's pictures, written by res/tools/make_pictures.py, which\n"
                "// draws them; change that script, not this file.\n"
                "#include \"app/gui/picture_data.h\"\n\nnamespace pw {\n")
        for name, (pixels, palette) in pictures:
            h = len(pixels)
            w = len(pixels[0])
            f.write("\nnamespace {\n\nconst PaletteEntry k%sPalette[] = {\n" % name)
            for key, colour in palette.items():
                f.write("    {'%s', 0x%08X},\n" % (key, argb(colour)))
            f.write("};\n\nalignas(4) const char k%sPixels[] =\n" % name)
            for i, row in enumerate(pixels):
                f.write('    "%s"%s\n' % ("".join(row), ";" if i == h - 1 else ""))
            f.write("\n}  // namespace\n\nconst PictureData k%s = {%d, %d, k%sPalette, "
                    "std::size(k%sPalette), k%sPixels};\n" % (name, w, h, name, name, name))
        f.write("\n}  // namespace pw\n")
    # In the layout of the committed .clang-format, where it is installed.
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i", path], check=True)


def write_png(path, pixels, palette):
    """8-bit RGBA; "None" is transparent."""
    def rgba(colour):
        if colour == "None":
            return b"\0\0\0\0"
        return bytes(int(colour[i:i + 2], 16) for i in (1, 3, 5)) + b"\xff"

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    h = len(pixels)
    w = len(pixels[0])
    raw = b"".join(b"\0" + b"".join(rgba(palette[k]) for k in row) for row in pixels)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def icon():
    size = 32
    px = [["." for _ in range(size)] for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if 2 <= x <= 29 and 2 <= y <= 29:
                px[y][x] = "b"
            if x in (2, 29) or y in (2, 29):
                px[y][x] = "k"
    # bars of a chart
    for i, hgt in enumerate([6, 10, 8, 14, 18, 22]):
        x0 = 5 + i * 4
        for x in range(x0, x0 + 3):
            for y in range(27 - hgt, 27):
                px[y][x] = "y"
    # rising line
    for x in range(4, 28):
        y = int(24 - (x - 4) * 0.75)
        px[y][x] = "r"
        px[y - 1][x] = "r"
    return px, {".": "None", "b": "#7F7F7F", "k": "#000000", "y": "#FFFFBF", "r": "#FF7F7F"}


def icon48():
    """The icon drawn again at 48 pixels for the menus that ask for it."""
    size = 48
    px = [["." for _ in range(size)] for _ in range(size)]
    for y in range(3, 45):
        for x in range(3, 45):
            px[y][x] = "k" if x in (3, 4, 43, 44) or y in (3, 4, 43, 44) else "b"
    for i, hgt in enumerate([9, 15, 12, 21, 27, 33]):
        x0 = 8 + i * 6
        for x in range(x0, x0 + 4):
            for y in range(41 - hgt, 41):
                px[y][x] = "y"
    for x in range(6, 42):
        y = int(36 - (x - 6) * 0.75)
        for dy in range(3):
            px[y - dy][x] = "r"
    return px, {".": "None", "b": "#7F7F7F", "k": "#000000", "y": "#FFFFBF", "r": "#FF7F7F"}


def small_icon():
    """The icon drawn again for 16 pixels, the size of a caption's icon and
    of the desktop's smallest menu icon: the large one shrunk would blur its
    lines into grey."""
    size = 16
    px = [["." for _ in range(size)] for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if 1 <= x <= 14 and 1 <= y <= 14:
                px[y][x] = "b"
            if x in (1, 14) or y in (1, 14):
                px[y][x] = "k"
    # bars of a chart
    for i, hgt in enumerate([3, 5, 7, 10]):
        x0 = 3 + i * 3
        for x in range(x0, x0 + 2):
            for y in range(14 - hgt, 14):
                px[y][x] = "y"
    # rising line
    for x in range(2, 14):
        y = round(12 - (x - 2) * 9 / 11)
        px[y][x] = "r"
    return px, {".": "None", "b": "#7F7F7F", "k": "#000000", "y": "#FFFFBF", "r": "#FF7F7F"}


def button(state):
    w, h = 96, 29
    face = {"normal": "#7F7F7F", "pressed": "#5F5F5F", "focused": "#8F8F8F"}[state]
    px = [["f" for _ in range(w)] for _ in range(h)]
    light, dark = ("d", "l") if state == "pressed" else ("l", "d")
    for x in range(w):
        px[0][x] = light
        px[h - 1][x] = dark
    for y in range(h):
        px[y][0] = light
        px[y][w - 1] = dark
    if state == "focused":
        for x in range(3, w - 3, 2):
            px[3][x] = "k"
            px[h - 4][x] = "k"
        for y in range(3, h - 3, 2):
            px[y][3] = "k"
            px[y][w - 4] = "k"
    off = 1 if state == "pressed" else 0
    # a globe on the left
    cx, cy, r = 15 + off, 14 + off, 9
    for y in range(h):
        for x in range(w):
            d = math.hypot(x - cx, y - cy)
            if d <= r:
                px[y][x] = "g"
                if abs(d - r) < 0.8 or abs(x - cx) < 0.6 or abs(y - cy) < 0.6 or abs(abs(y - cy) - 5) < 0.5:
                    px[y][x] = "t"
    # caption "WEB >" in 3x5 letters scaled by 2
    text = "WEB >"
    x0, y0 = 31 + off, 9 + off
    for i, ch in enumerate(text):
        glyph = FONT[ch]
        for gy, row in enumerate(glyph):
            for gx, bit in enumerate(row):
                if bit == "1":
                    for sy in range(2):
                        for sx in range(2):
                            px[y0 + gy * 2 + sy][x0 + i * 8 + gx * 2 + sx] = "t"
    return px, {"f": face, "l": "#DFDFDF", "d": "#3F3F3F", "k": "#000000",
                "g": "#006FFF", "t": "#FF7F7F"}


if __name__ == "__main__":
    pictures = [("ProgramIconPicture", icon())]
    write_png("pellwick.png", *pictures[0][1])
    write_png("pellwick-48.png", *icon48())
    pictures.append(("ProgramSmallIconPicture", small_icon()))
    write_png("pellwick-16.png", *pictures[1][1])
    for state in ("normal", "pressed", "focused"):
        pictures.append(("Link%sPicture" % state.capitalize(), button(state)))
    write_cpp("../src/app/gui/picture_data.cpp", pictures)
