#!/usr/bin/env python3
"""kildekort's map, drawn by a real SVG renderer (rsvg-convert).

For a few files, the map must be well-formed XML without scripts or links,
and rsvg-convert must draw it. The ground-to-pixel mapping is read back from
the drawn source circles within the frame (equal scale, north up),
independently of how the map is laid out; the centre's cross must then
stand, in the drawn pixels, where the centre's coordinates in the table put
it: red at its middle and along its four arms, and not red beyond them; and
the scale bar must be as long as its round length says, in m below 1 km and
in km from 1 km. Stacked sources (one point) must have the cross drawn on
their circles, and a single source with three substances every mark on the
page. The chosen substance's standard deviational ellipse, computed here
from the file (the weighted covariance about the weighted centre, the
semi-axes √2 times the roots of its eigenvalues), must be drawn where it
lies: its dashed stroke along the ellipse, or along the line of two plants,
and nowhere else, and never within the drawn letters' box of a source's
name (the line of two plants runs through both names' places). Generated
files of 300 and 10 000 sources must be drawn without error.

Usage: svg_render_test.py --kildekort K --rsvg-convert R
"""

import argparse
import math
import pathlib
import re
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
    # Three plants 100 km apart: a scale bar in km.
    "far-apart": "3\n" + HEADER + "1 A 500000 6200000\n5\nC\n"
    "2 B 600000 6200000\n3\nC\n3 C 550000 6286603\n1\nC\n",
}

# The ellipse's files: two plants 100 km apart (their ellipse a line, 70.7 km
# each way from their middle), and a cluster along a bearing of about 30°.
ELLIPSES = {
    "two-plants": "2\n" + HEADER + "1 'VAERK A' 500000 6200000\n10\nC\n"
    "2 'VAERK B' 600000 6200000\n10\nC\n",
    "tilted": "6\n" + HEADER + "1 A 574800.0 6222653.6\n2\nC\n"
    "2 B 574965.0 6222910.9\n1\nC\n3 C 575035.0 6223089.1\n1\nC\n"
    "4 D 575200.0 6223346.4\n2\nC\n5 E 575039.3 6222930.7\n1\nC\n"
    "6 F 574960.7 6223069.3\n1\nC\n",
}

# Three flues of one stack: the centre, summed in single precision, lies half
# a metre from the point the file writes.
STACKED = ("3\n" + HEADER + "1 A 575123.45 6223456.7\n12.5\nC\n"
           "2 B 575123.45 6223456.7\n3.75\nC\n"
           "3 C 575123.45 6223456.7\n6.2\nC\n")

# One source with three substances, every centre on it.
ONE_SOURCE = "1\n" + HEADER + "1 A 575123.45 6223456.7\n0.117 0.025 1\nC\n"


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


def is_cross_red(picture, x, y):
    """The cross's own red, not the dark red of its label's edges."""
    _, _, bpp, rows = picture
    r, g, b = rows[y][bpp * x:bpp * x + 3]
    return r > 200 and g < 40 and b < 40


def is_blue(picture, x, y):
    """The source circles' fill: blue at 0.55 opacity over white."""
    _, _, bpp, rows = picture
    r, g, b = rows[y][bpp * x:bpp * x + 3]
    return b > 150 and b > r + 40 and r < 200


def pixels_where(picture, test, frame):
    """The pixels within the frame (x, y, width, height) that pass test."""
    x0, y0, w, h = frame
    return [(x, y) for y in range(int(y0) + 1, int(y0 + h))
            for x in range(int(x0) + 1, int(x0 + w)) if test(picture, x, y)]


def is_ellipse_purple(picture, x, y):
    """The ellipse's stroke (#7b2d8e), not a mark's blue or the cross's red."""
    _, _, bpp, rows = picture
    r, g, b = rows[y][bpp * x:bpp * x + 3]
    return b > 110 and g < 120 and b > g + 50 and r > g + 30


def frame_of(root):
    rect = next(r for r in root.iter(SVG + "rect") if r.get("class") == "f")
    return tuple(float(rect.get(k)) for k in ("x", "y", "width", "height"))


def within(frame, x, y):
    x0, y0, w, h = frame
    return x0 <= x <= x0 + w and y0 <= y <= y0 + h


def draw(kildekort, rsvg, work, slug, text):
    """Runs kildekort and rsvg-convert on the file: its table, the SVG's root
    and the drawn picture."""
    (work / (slug + ".kld")).write_text(text, encoding="latin-1")
    table = subprocess.run([kildekort, "--svg", slug + ".svg", slug + ".kld"],
                           cwd=work, capture_output=True, check=True).stdout
    svg_text = (work / (slug + ".svg")).read_text(encoding="utf-8")
    root = ElementTree.fromstring(svg_text)
    assert root.tag == SVG + "svg" and root.get("version") == "1.1"
    for element in root.iter():
        assert not element.tag.endswith("script"), "a script"
        assert not any("href" in name for name in element.attrib), "a link"
    subprocess.run([rsvg, "-o", str(work / (slug + ".png")),
                    str(work / (slug + ".svg"))], check=True)
    picture = png_pixels((work / (slug + ".png")).read_bytes())
    return table.decode(), root, picture


def scale_bar(root):
    """The scale bar's length in pixels and its text."""
    path = next(p for p in root.iter(SVG + "path") if p.get("class") == "s")
    words = path.get("d").split()
    length = float(words[words.index("H") + 1]) - float(words[1])
    texts = [t.text for t in root.iter(SVG + "text")
             if t.get("class") is None and t.text
             and re.fullmatch(r"[0-9.]+ k?m", t.text)]
    assert len(texts) == 1, texts
    return length, texts[0]


def sources_of(text):
    """(x, y) of every source, from the hand-written records A."""
    lines = text.split("\n")
    count = int(lines[0])
    places = []
    for k in range(count):
        words = re.sub(r"'[^']*'", "N", lines[6 + 3 * k]).split()
        places.append((float(words[2]), float(words[3])))
    return places


def marks_of(root, frame):
    """(x, y, r) of the sources' circles within the frame."""
    return [tuple(float(c.get(k)) for k in ("cx", "cy", "r"))
            for c in root.iter(SVG + "circle")
            if c.get("class") in ("p", "n", "z")
            and within(frame, float(c.get("cx")), float(c.get("cy")))]


def ground_to_pixel(marks, places):
    """a, b, s of the drawn marks' places: pixel x = a + s x, pixel y =
    b - s y (equal scale, north up), the scale from the wider span."""
    assert len(marks) == len(places), (len(marks), len(places))
    xs = [p[0] for p in places]
    ys = [p[1] for p in places]
    spans = []
    if max(xs) > min(xs):
        spans.append((max(m[0] for m in marks) - min(m[0] for m in marks))
                     / (max(xs) - min(xs)))
    if max(ys) > min(ys):
        spans.append((max(m[1] for m in marks) - min(m[1] for m in marks))
                     / (max(ys) - min(ys)))
    s = spans[0]
    assert all(abs(t - s) < 1e-3 * s for t in spans), f"scales differ: {spans}"
    a = min(m[0] for m in marks) - s * min(xs)
    b = max(m[1] for m in marks) + s * min(ys)
    return a, b, s


def check(kildekort, rsvg, work, slug, text):
    table, root, picture = draw(kildekort, rsvg, work, slug, text)
    row = next(line for line in table.split("\n") if line.startswith("   1 "))
    centre = (float(row[32:44]), float(row[47:59]))
    frame = frame_of(root)
    a, b, s = ground_to_pixel(marks_of(root, frame), sources_of(text))

    faults = []
    bar, bar_text = scale_bar(root)
    number, unit = bar_text.split()
    metres = float(number) * (1000.0 if unit == "km" else 1.0)
    if not re.fullmatch(r"[125]0*|0\.0*[125]", number):
        faults.append(f"the scale bar's length is not round: {bar_text}")
    if (unit == "km") != (metres >= 1000.0):
        faults.append(f"the scale bar in the wrong unit: {bar_text}")
    if abs(bar - metres * s) > 0.2:
        faults.append(f"the scale bar is {bar} pixels for {bar_text}")

    width, height = picture[0], picture[1]
    px = round(a + s * centre[0] - 0.5)
    py = round(b - s * centre[1] - 0.5)
    assert 0 <= px < width and 0 <= py < height, "the centre is off the map"
    for dx, dy in [(0, 0), (-9, 0), (9, 0), (0, -9), (0, 9)]:
        if not is_red(picture, px + dx, py + dy):
            faults.append(f"not red at {(px + dx, py + dy)}")
    for dx, dy in [(-20, 0), (20, 0), (0, -20), (0, 20), (8, 8), (-8, -8)]:
        if is_red(picture, px + dx, py + dy):
            faults.append(f"red beyond the cross at {(px + dx, py + dy)}")
    return faults, "cross in place, scale bar " + bar_text


def emissions_of(text):
    """Substance 1's emission of every source, from the records B."""
    lines = text.split("\n")
    return [float(lines[7 + 3 * k].split()[0]) for k in range(int(lines[0]))]


def ellipse_of(places, weights):
    """The centre, the semi-axes and the long axis's direction (a unit
    vector east, north) of the standard deviational ellipse."""
    w = sum(weights)
    x = sum(q * p[0] for p, q in zip(places, weights)) / w
    y = sum(q * p[1] for p, q in zip(places, weights)) / w
    cxx = sum(q * (p[0] - x) ** 2 for p, q in zip(places, weights)) / w
    cyy = sum(q * (p[1] - y) ** 2 for p, q in zip(places, weights)) / w
    cxy = sum(q * (p[0] - x) * (p[1] - y) for p, q in zip(places, weights)) / w
    root = math.hypot((cxx - cyy) / 2, cxy)
    l1 = (cxx + cyy) / 2 + root
    l2 = max(0.0, (cxx + cyy) / 2 - root)
    angle = 0.5 * math.atan2(2 * cxy, cxx - cyy)  # from east, anticlockwise
    return ((x, y), math.sqrt(2 * l1), math.sqrt(2 * l2),
            (math.cos(angle), math.sin(angle)))


def is_ink(picture, x, y):
    """A name's letters (#222222), not the frame's grey."""
    _, _, bpp, rows = picture
    return max(rows[y][bpp * x:bpp * x + 3]) < 80


def names_crossed(root, picture, frame):
    """The sources' names whose drawn letters' box holds a pixel of the
    ellipse's stroke."""
    crossed = []
    for text in root.iter(SVG + "text"):
        x, y = float(text.get("x")), float(text.get("y"))
        if text.get("class") is not None or not within(frame, x, y):
            continue
        reach = 10 * len(text.text)
        x0 = x - reach if text.get("text-anchor") == "end" else x
        ink = pixels_where(picture, is_ink, (x0 - 2, y - 10, reach + 4, 13))
        if not ink:
            continue
        left, right = min(p[0] for p in ink), max(p[0] for p in ink)
        top, bottom = min(p[1] for p in ink), max(p[1] for p in ink)
        if any(is_ellipse_purple(picture, px, py)
               for py in range(top, bottom + 1)
               for px in range(left, right + 1)):
            crossed.append(text.text)
    return crossed


def check_ellipse(kildekort, rsvg, work, slug, text):
    """The ellipse's stroke along the ellipse computed here, and only there:
    each of its pixels within 2.5 pixels of it; of the ellipse's points not
    under a mark, three in five with a stroke pixel within 3; a line drawn to
    within 5 pixels of its ends."""
    _, root, picture = draw(kildekort, rsvg, work, slug, text)
    frame = frame_of(root)
    marks = marks_of(root, frame)
    places = sources_of(text)
    a, b, s = ground_to_pixel(marks, places)
    (x, y), long_axis, short_axis, (ex, ey) = ellipse_of(
        places, emissions_of(text))

    def pixel(t):
        gx = x + long_axis * math.cos(t) * ex - short_axis * math.sin(t) * ey
        gy = y + long_axis * math.cos(t) * ey + short_axis * math.sin(t) * ex
        return a + s * gx, b - s * gy

    curve = [pixel(2 * math.pi * k / 2000) for k in range(2000)]
    stroke = pixels_where(picture, is_ellipse_purple, frame)
    if not stroke:
        return ["no stroke of the ellipse"], ""

    def nearest(point, among):
        return min(math.hypot(point[0] - q[0], point[1] - q[1]) for q in among)

    faults = []
    centres = [(px + 0.5, py + 0.5) for px, py in stroke]
    stray = [p for p in centres if nearest(p, curve) > 2.5]
    if stray:
        faults.append(f"{len(stray)} of {len(stroke)} stroke pixels off the "
                      f"ellipse, the first at {stray[0]}")
    samples = [pixel(2 * math.pi * k / 360) for k in range(360)]
    clear = [p for p in samples if all(
        math.hypot(p[0] - m[0], p[1] - m[1]) > m[2] + 3 for m in marks)]
    covered = [p for p in clear if nearest(p, centres) <= 3]
    if len(covered) < 0.6 * len(clear):
        faults.append(f"{len(covered)} of {len(clear)} points of the ellipse "
                      "drawn")
    if short_axis < 1e-6 * long_axis:
        for end in (pixel(0), pixel(math.pi)):
            if nearest(end, centres) > 5:
                faults.append(f"the line not drawn to its end at {end}")
    crossed = names_crossed(root, picture, frame)
    if crossed:
        faults.append(f"the ellipse drawn through the names {crossed}")
    return faults, (f"ellipse in place, {long_axis:.1f} by {short_axis:.1f} "
                    f"m, {len(stroke)} stroke pixels")


def check_stacked(kildekort, rsvg, work):
    """The cross, within the frame, on the stack's circles."""
    _, root, picture = draw(kildekort, rsvg, work, "stacked", STACKED)
    frame = frame_of(root)
    red = pixels_where(picture, is_cross_red, frame)
    blue = pixels_where(picture, is_blue, frame)
    if not red or not blue:
        return [f"{len(red)} red and {len(blue)} blue pixels"], ""
    cx = (min(p[0] for p in red) + max(p[0] for p in red)) / 2
    cy = (min(p[1] for p in red) + max(p[1] for p in red)) / 2
    bx0, bx1 = min(p[0] for p in blue), max(p[0] for p in blue)
    by0, by1 = min(p[1] for p in blue), max(p[1] for p in blue)
    faults = []
    if not (bx0 < cx < bx1 and by0 < cy < by1):
        faults.append(f"the cross at {(cx, cy)} is off the circles "
                      f"{(bx0, by0, bx1, by1)}")
    if max(bx1 - bx0, by1 - by0) > 40:
        faults.append("the circles are larger than the largest mark")
    return faults, "cross on the circles"


def check_on_page(kildekort, rsvg, work):
    """Every mark drawn on the page, the map's within the frame."""
    _, root, picture = draw(kildekort, rsvg, work, "one-source", ONE_SOURCE)
    width, height = picture[0], picture[1]
    frame = frame_of(root)
    faults = []
    for c in root.iter(SVG + "circle"):
        x, y, r = (float(c.get(k)) for k in ("cx", "cy", "r"))
        if not (r <= x <= width - r and r <= y <= height - r):
            faults.append(f"a circle off the page at {(x, y)}")
    for t in root.iter(SVG + "text"):
        x, y = float(t.get("x")), float(t.get("y"))
        if not (0 <= x <= width and 0 <= y <= height):
            faults.append(f"a text off the page at {(x, y)}")
    red = pixels_where(picture, is_cross_red, frame)
    blue = pixels_where(picture, is_blue, frame)
    if not red or not blue:
        faults.append(f"{len(red)} red and {len(blue)} blue pixels in the frame")
    return faults, "every mark on the page"


def check_generated(kildekort, rsvg, work, sources):
    """A generated file drawn without error."""
    generator = pathlib.Path(__file__).resolve().parents[2] / "bench" / "gen_kld.py"
    name = f"generated-{sources}"
    subprocess.run([sys.executable, str(generator), "--sources", str(sources),
                    "--seed", "1", "--out", str(work / (name + ".kld"))],
                   check=True, capture_output=True)
    subprocess.run([kildekort, name + ".kld"], cwd=work, check=True,
                   capture_output=True)
    root = ElementTree.fromstring((work / (name + ".svg")).read_bytes())
    subprocess.run([rsvg, "-o", str(work / (name + ".png")),
                    str(work / (name + ".svg"))], check=True)
    frame = frame_of(root)
    marks = [c for c in root.iter(SVG + "circle")
             if within(frame, float(c.get("cx")), float(c.get("cy")))
             and c.get("class") in ("p", "n", "z")]
    faults = [] if len(marks) == sources else [f"{len(marks)} marks drawn"]
    return faults, "drawn"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kildekort", required=True)
    parser.add_argument("--rsvg-convert", dest="rsvg", required=True)
    options = parser.parse_args()
    kildekort = str(pathlib.Path(options.kildekort).resolve())
    failed = False
    with tempfile.TemporaryDirectory(prefix="pv-kildekort-svg-") as scratch:
        work = pathlib.Path(scratch)
        runs = [(slug, lambda slug=slug, text=text:
                 check(kildekort, options.rsvg, work, slug, text))
                for slug, text in FILES.items()]
        runs += [(slug, lambda slug=slug, text=text:
                  check_ellipse(kildekort, options.rsvg, work, slug, text))
                 for slug, text in ELLIPSES.items()]
        runs += [
            ("stacked", lambda: check_stacked(kildekort, options.rsvg, work)),
            ("one-source", lambda: check_on_page(kildekort, options.rsvg, work)),
        ]
        runs += [(f"generated {n}", lambda n=n:
                  check_generated(kildekort, options.rsvg, work, n))
                 for n in (300, 10000)]
        for slug, run in runs:
            faults, fine = run()
            print(f"{slug}: {'; '.join(faults) if faults else fine}")
            failed = failed or bool(faults)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
