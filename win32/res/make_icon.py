#!/usr/bin/env python3
"""Makes the Windows icon file from the 32 px PNG of the coil icon.

    make_icon.py INPUT.png OUTPUT.ico

The icon holds one image: 32 x 32 pixels, 16 bits per pixel (5-5-5, no
palette) with a 1-bit transparency mask, 2216 bytes of image data. Its
directory entry gives 16 as the colour count, as the program's icon always
has. Python's standard library alone: the build needs no image library.
"""

import struct
import sys
import zlib

SIZE = 32
COLOUR_COUNT = 16
BITS = 16
OPAQUE_FROM = 128  # alpha at which a pixel is drawn rather than left to the ground


def read_rgba(path):
    """Rows of (r, g, b, a) tuples of an 8-bit RGBA, non-interlaced PNG."""
    with open(path, "rb") as stream:
        data = stream.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour_type, _, _, interlace = header
    if (depth, colour_type, interlace) != (8, 6, 0):
        raise SystemExit(f"{path}: expected 8-bit RGBA without interlacing")
    raw = zlib.decompress(idat)
    stride, channels = width * 4, 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else up_left
                line[i] = (line[i] + predictor) & 0xFF
        rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        previous = line
    return width, height, rows


def icon(rows):
    xor, mask = bytearray(), bytearray()
    for row in reversed(rows):  # a DIB stores its bottom row first
        bits = 0
        for x, (r, g, b, a) in enumerate(row):
            opaque = a >= OPAQUE_FROM
            pixel = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3) if opaque else 0
            xor += struct.pack("<H", pixel)
            if not opaque:
                bits |= 0x80000000 >> x
        mask += struct.pack(">I", bits)  # 32 pixels fill one 4-byte row exactly
    # The height of an icon's DIB counts the colour image and the mask together.
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, BITS, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, COLOUR_COUNT, 0, 1, BITS, len(image), 6 + 16)
    return directory + entry + image


def main(argv):
    if len(argv) != 3:
        raise SystemExit(f"usage: {argv[0]} INPUT.png OUTPUT.ico")
    width, height, rows = read_rgba(argv[1])
    if (width, height) != (SIZE, SIZE):
        raise SystemExit(f"{argv[1]}: {width} x {height}, expected {SIZE} x {SIZE}")
    with open(argv[2], "wb") as stream:
        stream.write(icon(rows))


if __name__ == "__main__":
    main(sys.argv)
