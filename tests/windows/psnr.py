#!/usr/bin/env python3
"""The PSNR of two 8-bit PNG pictures of the same size, over their colour
channels, in dB (inf when they are identical).

  psnr.py A.png B.png [MINIMUM]

Prints "WIDTHxHEIGHT PSNR dB"; with MINIMUM, exits 1 when the PSNR is below
it or the sizes differ. Reads 8-bit grey, RGB and RGBA, non-interlaced, which
is what the demo's screenshots are.
"""

import math
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, [], None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if not header:
        raise ValueError(f"{path}: no IHDR")
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: only 8-bit grey, RGB or RGBA without interlacing")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def colour_values(channels, rows):
    """Every pixel's red, green and blue (grey counts three times)."""
    for line in rows:
        for x in range(0, len(line), channels):
            if channels == 1:
                yield from (line[x],) * 3
            else:
                yield from line[x:x + 3]


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        a, b = read_png(argv[1]), read_png(argv[2])
    except (OSError, ValueError, zlib.error) as e:
        print(e, file=sys.stderr)
        return 2
    minimum = float(argv[3]) if len(argv) > 3 else None
    if a[:2] != b[:2]:
        print(f"sizes differ: {a[0]}x{a[1]} and {b[0]}x{b[1]}")
        return 1 if minimum is not None else 0
    total = count = 0
    for p, q in zip(colour_values(a[2], a[3]), colour_values(b[2], b[3])):
        total += (p - q) * (p - q)
        count += 1
    value = math.inf if total == 0 else 10 * math.log10(255 * 255 * count / total)
    print(f"{a[0]}x{a[1]} {value:.2f} dB")
    return 1 if minimum is not None and value < minimum else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
