#!/usr/bin/env python3
"""Draws the program's own icon (HBP.ico) and animated cursor (MINION.ani).

Run it from this folder to redraw both files; the results are committed, so
a build needs no Python. Everything is drawn from the shapes below.
"""
import math
import struct


def blank(size):
    return [[(0, 0, 0, 0) for _ in range(size)] for _ in range(size)]


def fill(img, test, colour):
    n = len(img)
    for y in range(n):
        for x in range(n):
            if test(x + 0.5, y + 0.5):
                img[y][x] = colour


def rounded_rect(x0, y0, x1, y1, r):
    def test(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return test


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def project_icon(size):
    """A project sheet with a folded corner on a blue tile, and a play arrow."""
    s = size / 32.0
    img = blank(size)
    fill(img, rounded_rect(1 * s, 1 * s, 31 * s, 31 * s, 6 * s), (180, 90, 20, 255))  # BGRA: blue tile
    fill(img, lambda x, y: 7 * s <= x <= 21 * s and 5 * s <= y <= 27 * s and not (x - 15 * s > y - 5 * s + 0 and x > 15 * s and y < 11 * s),
         (250, 250, 250, 255))
    fill(img, lambda x, y: 15 * s <= x <= 21 * s and 5 * s <= y <= 11 * s and (x - 15 * s) <= (y - 5 * s),
         (200, 200, 200, 255))
    for row in (14, 18, 22):
        fill(img, lambda x, y, r=row: 10 * s <= x <= 18 * s and r * s <= y <= (r + 1.5) * s, (120, 120, 120, 255))
    fill(img, lambda x, y: x >= 18 * s and abs(y - 21 * s) <= (28 * s - x) * 0.8 and x <= 28 * s,
         (20, 140, 250, 255))
    return img


def minion_frame(size, frame):
    """A yellow capsule with one goggle; the eye blinks and the arms wave."""
    img = blank(size)
    yellow = (20, 210, 250, 255)
    denim = (170, 90, 40, 255)
    fill(img, rounded_rect(9, 4, 23, 29, 7), yellow)
    fill(img, lambda x, y: 9 <= x <= 23 and 21 <= y <= 29 and rounded_rect(9, 4, 23, 29, 7)(x, y), denim)
    fill(img, lambda x, y: 9 <= x <= 23 and 11 <= y <= 13, (40, 40, 40, 255))
    fill(img, circle(16, 12, 4.5), (190, 190, 190, 255))
    if frame % 4 == 3:
        fill(img, lambda x, y: 13 <= x <= 19 and 11.5 <= y <= 12.5, (40, 40, 40, 255))
    else:
        fill(img, circle(16, 12, 3), (255, 255, 255, 255))
        fill(img, circle(16 + (frame - 1) * 0.8, 12, 1.4), (60, 40, 20, 255))
    angle = math.radians(-30 + 20 * frame)
    for side in (-1, 1):
        x0, y0 = 16 + side * 7, 19
        for t in range(0, 7):
            x = x0 + side * t * math.cos(angle)
            y = y0 - t * math.sin(angle) * side * -1
            if 0 <= int(x) < size and 0 <= int(y) < size:
                img[int(y)][int(x)] = yellow
    # The hot spot (0, 0) gets a small black tip so the pointer stays precise.
    fill(img, lambda x, y: x + y <= 4, (0, 0, 0, 255))
    return img


def dib(img):
    """A 32-bit DIB as stored in icon and cursor files (bottom-up, with mask)."""
    n = len(img)
    header = struct.pack('<IiiHHIIiiII', 40, n, n * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b''.join(bytes(px) for row in reversed(img) for px in row)
    mask_row = ((n + 31) // 32) * 4
    mask = b''
    for row in reversed(img):
        bits = 0
        out = bytearray(mask_row)
        for x, px in enumerate(row):
            if px[3] == 0:
                out[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(out)
        del bits
    return header + pixels + mask


def icon_file(images, cursor=False, hotspot=(0, 0)):
    kind = 2 if cursor else 1
    head = struct.pack('<HHH', 0, kind, len(images))
    offset = 6 + 16 * len(images)
    entries = b''
    data = b''
    for img in images:
        n = len(img)
        blob = dib(img)
        planes, bits = (hotspot if cursor else (1, 32))
        entries += struct.pack('<BBBBHHII', n % 256, n % 256, 0, 0, planes, bits, len(blob), offset + len(data))
        data += blob
    return head + entries + data


def chunk(tag, payload):
    pad = b'\0' if len(payload) % 2 else b''
    return tag + struct.pack('<I', len(payload)) + payload + pad


def ani_file(frames, rate_jiffies):
    anih = struct.pack('<IIIIIIIII', 36, len(frames), len(frames), 0, 0, 0, 0, rate_jiffies, 1)
    icons = b''.join(chunk(b'icon', f) for f in frames)
    body = b'ACON' + chunk(b'INFO', chunk(b'INAM', b'MINION\0')) + chunk(b'anih', anih) + \
        chunk(b'LIST', b'fram' + icons)
    return b'RIFF' + struct.pack('<I', len(body)) + body


if __name__ == '__main__':
    with open('HBP.ico', 'wb') as f:
        f.write(icon_file([project_icon(32), project_icon(16), project_icon(48)]))
    frames = [icon_file([minion_frame(32, k)], cursor=True, hotspot=(0, 0)) for k in range(4)]
    with open('MINION.ani', 'wb') as f:
        f.write(ani_file(frames, 12))
