#!/usr/bin/env python3
"""Writes the seed PNGs of the map open fuzz target into corpus/map_open.

Each seed is small and reaches a different part of the decoders: every colour
type, low and high bit depths, transparency, interlacing, every row filter
and image data split over several chunks, and one standard 4096 x 4096 map
that fits in the fuzzer's default 4096-byte input limit.
"""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "map_open")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, depth, colour, rows, interlace=0, extra=b"", pieces=()):
    # pieces: sizes of IDAT chunks (zero allowed) before the one with the rest.
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    stream = zlib.compress(rows, 9)
    data = b""
    for size in pieces:
        data += chunk(b"IDAT", stream[:size])
        stream = stream[size:]
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra
            + data + chunk(b"IDAT", stream) + chunk(b"IEND", b""))


def filtered(row_bytes, height, fill=lambda y, i: (y * 31 + i * 7) & 0xFF, filters=(0,)):
    return b"".join(bytes([filters[y % len(filters)]]) + bytes(fill(y, i) for i in range(row_bytes))
                    for y in range(height))


def adam7_rows(width, height, bits_per_pixel):
    # Rows of each interlace pass, filter type 0, with varied bytes.
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    out = b""
    for x0, y0, dx, dy in passes:
        cols = (width - x0 + dx - 1) // dx if width > x0 else 0
        lines = (height - y0 + dy - 1) // dy if height > y0 else 0
        if cols and lines:
            out += filtered((cols * bits_per_pixel + 7) // 8, lines)
    return out


SEEDS = {
    "rgb-4x3.png": png(4, 3, 8, 2, filtered(12, 3)),
    "rgba-5x2.png": png(5, 2, 8, 6, filtered(20, 2)),
    # Every row filter, in image data split over chunks, one of them empty.
    "rgb-every-filter-7x5.png": png(7, 5, 8, 2, filtered(21, 5, filters=(0, 1, 2, 3, 4)), pieces=(9, 0, 5)),
    "rgba-every-filter-6x5.png": png(6, 5, 8, 6, filtered(24, 5, filters=(4, 3, 2, 1, 0)), pieces=(0, 12)),
    "grey-1bit-9x3.png": png(9, 3, 1, 0, filtered(2, 3)),
    "grey-alpha-16bit-2x2.png": png(2, 2, 16, 4, filtered(8, 2)),
    "rgb-16bit-2x1.png": png(2, 1, 16, 2, filtered(12, 1)),
    "palette-2bit-trns-4x2.png": png(4, 2, 2, 3, filtered(1, 2),
                                     extra=chunk(b"PLTE", bytes(range(12))) + chunk(b"tRNS", b"\x00\x80")),
    "rgb-colour-key-3x1.png": png(3, 1, 8, 2, filtered(9, 1), extra=chunk(b"tRNS", struct.pack(">HHH", 0, 7, 14))),
    "interlaced-rgba-11x9.png": png(11, 9, 8, 6, adam7_rows(11, 9, 32), interlace=1),
    "map-4096-grey-1bit.png": png(4096, 4096, 1, 0, filtered(512, 4096, fill=lambda y, i: 0)),
}

os.makedirs(HERE, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
    print(name, len(data))
