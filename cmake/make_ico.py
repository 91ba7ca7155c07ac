#!/usr/bin/env python3
"""Packs PNG pictures into one Windows icon file (.ico), each kept as PNG,
which Windows reads from Vista on:  make_ico.py OUT.ico IN.png...
The sizes are read from each PNG's header."""
import struct
import sys


def main():
    out, pictures = sys.argv[1], sys.argv[2:]
    images = []
    for name in pictures:
        with open(name, "rb") as f:
            data = f.read()
        if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
            sys.exit(f"make_ico: {name} is no PNG")
        width, height = struct.unpack(">II", data[16:24])
        images.append((width, height, data))
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, payload = b"", b""
    for width, height, data in images:
        # 256 is written as 0; 32 bits per pixel.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        payload += data
        offset += len(data)
    with open(out, "wb") as f:
        f.write(header + entries + payload)


if __name__ == "__main__":
    main()
