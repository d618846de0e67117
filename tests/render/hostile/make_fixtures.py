#!/usr/bin/env python3
"""Writes the hostile picture fixtures of this folder; pictures.txt says what each must give."""
import struct

def info_header(size, width, height, bits, colours, compression=0):
    head = struct.pack('<IiiHHIIiiII', size, width, height, 1, bits, compression, 0, 2835, 2835, colours, 0)
    return head + bytes(max(0, size - 40)) if size >= 40 else head

def bitmap(width=4, height=3, bits=8, colours=4, header=40, table=None, pixels=None, compression=0,
           signature=b'BM', raw_info=None):
    info = raw_info if raw_info is not None else info_header(header, width, height, bits, colours, compression)
    if table is None:
        table = b''.join(bytes([40 * i % 256, 80 * i % 256, 120 * i % 256, 0]) for i in range(colours))
    if pixels is None:
        row = (abs(width) * bits + 31) // 32 * 4
        pixels = bytes((x + y) % max(colours, 1) for y in range(abs(height)) for x in range(row))
    body = info + table + pixels
    return signature + struct.pack('<IHHI', 14 + len(body), 0, 0, 14 + len(info) + len(table)) + body

def core(width, height, bits, colours):
    info = struct.pack('<IHHHH', 12, width, height, 1, bits)
    table = b''.join(bytes([30 * i % 256, 60 * i % 256, 90 * i % 256]) for i in range(colours))
    row = (width * bits + 31) // 32 * 4
    return bitmap(raw_info=info, table=table, pixels=bytes(row * height))

fixtures = {
    'good-8bit.bmp': bitmap(),
    'empty.bmp': b'',
    'signature-not-bm.bmp': bitmap(signature=b'MB'),
    'header-12-1bit.bmp': core(6, 4, 1, 2),
    'header-12-8bit.bmp': core(3, 2, 8, 256),
    'header-108.bmp': bitmap(header=108),
    'header-124.bmp': bitmap(header=124),
    'header-nonsense.bmp': bitmap(header=0x7A7A7A7A & 0xFF),
    'width-negative.bmp': bitmap(width=-4),
    'height-negative.bmp': bitmap(height=-3),
    'width-enormous.bmp': bitmap(raw_info=info_header(40, 0x7FFFFFFF, 3, 8, 4)),
    'height-enormous.bmp': bitmap(raw_info=info_header(40, 4, 0x7FFFFFFF, 8, 4)),
    'size-overflows-32-bits.bmp': bitmap(raw_info=info_header(40, 0x10000, 0x10000, 8, 4)),
    'size-overflows-64-bits.bmp': bitmap(raw_info=info_header(40, 0x7FFFFFFF, 0x7FFFFFFF, 0xFFFF, 4)),
    'no-bits-widest.bmp': bitmap(raw_info=info_header(40, 0x7FFFFFFF, 100, 0, 0), table=b'', pixels=b''),
    'colours-0-means-256.bmp': bitmap(colours=0, table=bytes(256 * 4)),
    'colours-257.bmp': bitmap(colours=257),
    'colours-4294967295.bmp': bitmap(raw_info=info_header(40, 4, 3, 8, 0xFFFFFFFF), table=b''),
    'bits-0.bmp': bitmap(bits=0, colours=0, pixels=b''),
    'bits-1.bmp': bitmap(bits=1, colours=2),
    'bits-4.bmp': bitmap(bits=4, colours=16),
    'bits-24.bmp': bitmap(bits=24, colours=0),
    'bits-32.bmp': bitmap(bits=32, colours=0),
    # Run-length coded 4 x 3: each row one run of 4, an end of line; then the end.
    'compressed-rle8.bmp': bitmap(compression=1, pixels=bytes([4, 1, 0, 0] * 3 + [0, 1])),
}
for name, data in fixtures.items():
    with open(name, 'wb') as out:
        out.write(data)
