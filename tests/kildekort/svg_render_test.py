#!/usr/bin/env python3
"""kildekort's map, drawn by a real SVG renderer (rsvg-convert).

For a few files, the map must be well-formed XML without scripts or links,
and rsvg-convert must draw it. The ground-to-pixel mapping is read back from
the drawn source circles (equal scale, north up), independently of how the
map is laid out; the centre's cross must then stand, in the drawn pixels,
where the centre's coordinates in the table put it: red at its middle and
along its four arms, and not red beyond them.

Usage: svg_render_test.py --kildekort K --rsvg-convert R
"""

import argparse
import pathlib
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zlib

SVG = "{http://www.w3.org/2000/svg}"
HEADER = "h1\nh2\nh3\nh4\nh5\n"

FILES = {
    # Four corners, the heaviest north-east: the centre off the middle.
    "corners": "4\n" + HEADER + "1 A 0 0\n1\nC\n2 B 1000 0\n1\nC\n"
    "3 C 0 1000\n1\nC\n4 D 1000 1000\n5\nC\n",
    # A long narrow plant in real coordinates, one source far from the rest.
    "far-source": "4\n" + HEADER + "1 A 575123.45 6223456.7\n12.5\nC\n"
    "2 B 575410.2 6223101.35\n3.75\nC\n3 C 575300 6223300\n6\nC\n"
    "4 'Fjern kilde' 590000 6230000\n1\nC\n",
    # Negative and zero emissions among positive ones.
    "mixed-signs": "4\n" + HEADER + "1 A 0 0\n4\nC\n2 B 300 0\n-1\nC\n"
    "3 C 0 200\n0\nC\n4 D 300 200\n3\nC\n",
}


def png_pixels(data):
    """Width, height, bytes per pixel and rows of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at = 8
    idat = b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(
                ">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, (
                depth, colour, interlace)
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = previous[i]
            up_left = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else up_left)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(line)
        previous = line
    return width, height, bpp, rows


def is_red(picture, x, y):
    _, _, bpp, rows = picture
    pixel = rows[y][bpp * x:bpp * x + bpp]
    opaque = bpp == 3 or pixel[3] > 200
    return opaque and pixel[0] > 180 and pixel[1] < 90 and pixel[2] < 90


def sources_of(text):
    """(x, y) of every source, from the hand-written records A."""
    lines = text.split("\n")
    count = int(lines[0])
    places = []
    for k in range(count):
        words = lines[6 + 3 * k].replace("'Fjern kilde'", "F").split()
        places.append((float(words[2]), float(words[3])))
    return places


def check(kildekort, rsvg, work, slug, text):
    (work / (slug + ".kld")).write_text(text)
    table = subprocess.run([kildekort, "--svg", slug + ".svg", slug + ".kld"],
                           cwd=work, capture_output=True, check=True).stdout
    row = next(line for line in table.decode().split("\n")
               if line.startswith("   1 "))
    centre = (float(row[32:44]), float(row[47:59]))

    svg_text = (work / (slug + ".svg")).read_text(encoding="utf-8")
    root = ElementTree.fromstring(svg_text)
    assert root.tag == SVG + "svg" and root.get("version") == "1.1"
    for element in root.iter():
        assert not element.tag.endswith("script"), "a script"
        assert not any("href" in name for name in element.attrib), "a link"
    marks = [(float(c.get("cx")), float(c.get("cy")))
             for c in root.iter(SVG + "circle")
             if c.get("class") in ("p", "n", "z")]
    places = sources_of(text)
    assert len(marks) == len(places), (len(marks), len(places))

    # Equal scale, north up: pixel x = a + s x, pixel y = b - s y.
    xs = [p[0] for p in places]
    ys = [p[1] for p in places]
    s = (max(m[0] for m in marks) - min(m[0] for m in marks)) / (max(xs) - min(xs))
    s_y = (max(m[1] for m in marks) - min(m[1] for m in marks)) / (max(ys) - min(ys))
    assert abs(s - s_y) < 1e-3 * s, f"scales differ: {s} and {s_y}"
    a = min(m[0] for m in marks) - s * min(xs)
    b = max(m[1] for m in marks) + s * min(ys)

    subprocess.run([rsvg, "-o", str(work / (slug + ".png")),
                    str(work / (slug + ".svg"))], check=True)
    picture = png_pixels((work / (slug + ".png")).read_bytes())
    width, height = picture[0], picture[1]
    px = round(a + s * centre[0] - 0.5)
    py = round(b - s * centre[1] - 0.5)
    assert 0 <= px < width and 0 <= py < height, "the centre is off the map"
    faults = []
    for dx, dy in [(0, 0), (-9, 0), (9, 0), (0, -9), (0, 9)]:
        if not is_red(picture, px + dx, py + dy):
            faults.append(f"not red at {(px + dx, py + dy)}")
    for dx, dy in [(-20, 0), (20, 0), (0, -20), (0, 20), (8, 8), (-8, -8)]:
        if is_red(picture, px + dx, py + dy):
            faults.append(f"red beyond the cross at {(px + dx, py + dy)}")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kildekort", required=True)
    parser.add_argument("--rsvg-convert", dest="rsvg", required=True)
    options = parser.parse_args()
    kildekort = str(pathlib.Path(options.kildekort).resolve())
    failed = False
    with tempfile.TemporaryDirectory(prefix="pv-kildekort-svg-") as scratch:
        for slug, text in FILES.items():
            faults = check(kildekort, options.rsvg, pathlib.Path(scratch), slug,
                           text)
            print(f"{slug}: {'; '.join(faults) if faults else 'cross in place'}")
            failed = failed or bool(faults)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
