"""Reads the pixels of the player's screenshots (PNG) and of captures of the
display (binary PPM) of the bundled course.

usage:
  capture_checks.py INTRO.png PAGE1.png   the intro shows the stage's navy beside
                                      the logo; page 1 shows light sentence
                                      text in its panel and the portrait
  capture_checks.py pixel FILE X Y        prints the pixel as R,G,B
  capture_checks.py text FILE             prints the colour of most of the
                                      sentence panel's letters as R,G,B
  capture_checks.py digest FILE X0 Y0 X1 Y1
                                      prints a digest of that region
"""
import struct
import sys
import zlib

NAVY = (0x1E, 0x2A, 0x44)


def pixels(path):
    """The size and a pixel reader of an 8-bit RGB or RGBA PNG, or of a binary
    PPM (the tests' own captures, read without decoding)."""
    data = open(path, "rb").read()
    if data[:2] == b"P6":
        magic, w, h, top, raster = data.split(maxsplit=4)
        assert int(top) == 255, f"{path}: unsupported PPM"
        w, h = int(w), int(h)
        return w, h, lambda x, y: tuple(raster[(y * w + x) * 3 : (y * w + x) * 3 + 3])
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos : pos + 4])
        kind, body = data[pos + 4 : pos + 8], data[pos + 8 : pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), f"{path}: unsupported PNG"
        elif kind == b"IDAT":
            idat += body
    bpp = 4 if ctype == 6 else 3
    raw, stride = zlib.decompress(idat), w * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(h):
        f, line = raw[i], bytearray(raw[i + 1 : i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, lambda x, y: tuple(rows[y][x * bpp : x * bpp + 3])


def main(intro, page1):
    w, h, px = pixels(intro)
    assert (w, h) == (1920, 1080), f"the intro is {w}x{h}"
    assert px(20, 300) == NAVY, f"the intro's left side is {px(20, 300)}"
    logo = sum(1 for y in range(520, 800, 5) for x in range(580, 1380, 5) if px(x, y) != NAVY)
    assert logo > 500, f"no logo on the intro ({logo} samples)"
    w, h, px = pixels(page1)
    light = sum(1 for y in range(680, 900, 4) for x in range(430, 1800, 4) if sum(px(x, y)) > 500)
    assert light > 200, f"no sentence text on page 1 ({light} light samples)"
    face = sum(1 for y in range(300, 600, 6) for x in range(400, 700, 6) if px(x, y) != NAVY)
    assert face > 1500, f"no portrait on page 1 ({face} samples)"
    print("intro and page 1 look right")


PANEL = (0, 0, 0)  # the sentence pages' backdrop


def text_colour(px):
    """The colour that covers most of the sentence panel apart from the panel."""
    counts = {}
    for y in range(670, 900, 2):
        for x in range(430, 1840, 2):
            c = px(x, y)
            if sum(abs(a - b) for a, b in zip(c, PANEL)) > 6:
                counts[c] = counts.get(c, 0) + 1
    return max(counts, key=counts.get) if counts else None


if __name__ == "__main__":
    args = sys.argv[1:]
    if args[0] == "pixel":
        _, _, px = pixels(args[1])
        print("%d,%d,%d" % px(int(args[2]), int(args[3])))
    elif args[0] == "text":
        _, _, px = pixels(args[1])
        print("%d,%d,%d" % text_colour(px))
    elif args[0] == "digest":
        _, _, px = pixels(args[1])
        x0, y0, x1, y1 = map(int, args[2:6])
        print(hash(tuple(px(x, y) for y in range(y0, y1, 2) for x in range(x0, x1, 2))))
    else:
        main(*args[:2])
