#!/usr/bin/env python3
"""kildekort's figures are the exact ones: every sum and centre against
Python's fractions over the same doubles, on generated files of up to
200 000 sources and on the same files with their sources shuffled.

The test reads each generated file itself (its records have a regular
shape), takes every coordinate and emission to the double nearest the text
(float() of the text in Python's spelling), and checks that the CSV holds
those doubles. Then, for every substance, it sums q, x·q and y·q exactly
(integers over a common power of two) and checks:
- the GeoJSON's centre x and y, and its sum: at most 1 ulp from the exact
  value (the double nearest it, or its neighbour);
- the table: each centre the exact value rounded to the centimetre (either
  neighbour at a half-centimetre), each sum the double nearest the exact
  sum;
- the shuffled file: the same table and the same GeoJSON centres (the
  centroid program's single-precision centre aside, which depends on the
  order), value for value.
It prints the largest difference it found, in ulps.

Usage: exact_figures_test.py --kildekort K --generator G
"""

import argparse
import csv
import json
import pathlib
import random
import re
import struct
import subprocess
import sys
import tempfile
from fractions import Fraction

HEADER_LINES = 6  # the count, then five lines of text
RECORD_A = re.compile(r"""\s*[+-]?\d+[ ,\t]+('(?:[^']|'')*'|"(?:[^"]|"")*"|"""
                      r"""[^ ,\t]+)[ ,\t]+([^ ,\t]+)[ ,\t]+([^ ,\t/\r]+)""")


def double_of(text):
    """The double nearest a real's text as the generator spells it: D or E
    exponents, or none."""
    return float(text.replace("D", "E").replace("d", "e"))


def read_blocks(path):
    """The file's header lines and its source blocks of three lines."""
    lines = path.read_bytes().split(b"\n")
    if lines[-1] == b"":
        lines.pop()
    header, body = lines[:HEADER_LINES], lines[HEADER_LINES:]
    return header, [body[i:i + 3] for i in range(0, len(body), 3)]


def sources_of(blocks):
    """(x, y, [q1, q2, ...]) of every source, as doubles."""
    sources = []
    for a, b, _ in blocks:
        match = RECORD_A.match(a.decode("latin-1"))
        emissions = []
        for value in re.split(r"[ ,\t\r]+", b.decode("latin-1").split("/")[0]
                              .strip()):
            if value:
                emissions.append(double_of(value))
        sources.append((double_of(match[2]), double_of(match[3]), emissions))
    return sources


def exact_centres(sources):
    """Per substance: (Σq, X, Y) as fractions, Σq as a fraction too."""
    m = max(len(e) for _, _, e in sources)
    ratio = [[] for _ in range(m)]
    for x, y, emissions in sources:
        xn, xd = x.as_integer_ratio()
        yn, yd = y.as_integer_ratio()
        for k, q in enumerate(emissions):
            qn, qd = q.as_integer_ratio()
            ratio[k].append((qn, qd, xn, xd, yn, yd))
    centres = []
    for terms in ratio:
        # Denominators are powers of two: sum over the largest of them.
        scale = max(qd * max(xd, yd) for qn, qd, xn, xd, yn, yd in terms)
        q_sum = sum(qn * (scale // qd) for qn, qd, *_ in terms)
        xq_sum = sum(qn * xn * (scale // (qd * xd))
                     for qn, qd, xn, xd, _, _ in terms)
        yq_sum = sum(qn * yn * (scale // (qd * yd))
                     for qn, qd, _, _, yn, yd in terms)
        total = Fraction(q_sum, scale)
        if q_sum == 0:
            centres.append((total, None, None))
        else:
            centres.append((total, Fraction(xq_sum, q_sum),
                            Fraction(yq_sum, q_sum)))
    return centres


def ordered(d):
    """A double's bits as an integer that orders as the doubles do."""
    bits = struct.unpack("<q", struct.pack("<d", d))[0]
    return bits if bits >= 0 else -(bits & 0x7FFFFFFFFFFFFFFF)


def ulps_from(value, exact):
    """How many doubles lie from the double nearest exact to value."""
    return abs(ordered(value) - ordered(float(exact)))


def run(kildekort, work, name):
    """kildekort's table, its GeoJSON layer of centres by substance, its
    CSV layer of sources."""
    out = subprocess.run(
        [kildekort, "--svg", "kort.svg", "--geojson", "f.geojson", "--csv",
         "f.csv", name], cwd=work, capture_output=True, check=True,
        timeout=600).stdout.decode("utf-8")
    layer = (work / "f_tyngdepunkter.geojson").read_text(encoding="utf-8")
    centres = {f["properties"]["stof"]: f["properties"]
               for f in json.loads(layer)["features"]}
    with open(work / "f.csv", newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    return out, centres, rows


def table_rows(out):
    """substance -> (sum text, x text, y text) from the table."""
    rows = {}
    for line in out.split("\n"):
        fields = line.split()
        if len(fields) == 5 and fields[0].isdigit() and fields[1].isdigit():
            rows[int(fields[0])] = (fields[2], fields[3], fields[4])
    return rows


def to_the_centimetre(text, exact):
    """text is exact rounded to 0.01 (either neighbour at a half)."""
    return abs(Fraction(text) - exact) <= Fraction(1, 200)


def check_file(kildekort, work, name, sources, faults):
    """The file's figures against the exact ones; the largest ulps found."""
    out, centres, rows = run(kildekort, work, name)
    largest = 0
    for i, (row, (x, y, emissions)) in enumerate(zip(rows, sources)):
        given = [float(row[f"stof{k + 1}"]) for k in range(len(emissions))]
        if (float(row["x"]), float(row["y"])) != (x, y) or given != emissions:
            faults.append(f"{name}: source {i + 1}: the CSV holds {row}")
            break
    table = table_rows(out)
    for k, (total, cx, cy) in enumerate(exact_centres(sources)):
        s = k + 1
        shown = table.get(s)
        if shown is None or cx is None:
            faults.append(f"{name}: substance {s}: no centre ({shown})")
            continue
        if float(shown[0]) != float(total):
            faults.append(f"{name}: substance {s}: sum {shown[0]}, exact "
                          f"{float(total)!r}")
        for axis, text, value in (("x", shown[1], cx), ("y", shown[2], cy)):
            if not to_the_centimetre(text, value):
                faults.append(f"{name}: substance {s}: table {axis} {text}, "
                              f"exact {float(value)!r}")
        feature = centres.get(s)
        if feature is None:
            faults.append(f"{name}: substance {s}: no GeoJSON centre")
            continue
        for what, value in (("x", cx), ("y", cy), ("sum", total)):
            ulps = ulps_from(float(feature[what]), value)
            largest = max(largest, ulps)
            if ulps > 1:
                faults.append(f"{name}: substance {s}: GeoJSON {what} "
                              f"{feature[what]!r} is {ulps} ulps from "
                              f"{float(value)!r}")
    return out, centres, largest


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kildekort", required=True)
    parser.add_argument("--generator", required=True)
    options = parser.parse_args()
    kildekort = str(pathlib.Path(options.kildekort).resolve())
    faults = []
    largest = 0
    with tempfile.TemporaryDirectory(prefix="pv-kildekort-exact-") as scratch:
        work = pathlib.Path(scratch)
        for sources_count, seed, emissions in ((10000, 1, "mixed"),
                                               (200000, 1, "mixed"),
                                               (20000, 7, "exponent")):
            name = f"gen-{sources_count}-{seed}.kld"
            subprocess.run([sys.executable, options.generator, "--sources",
                            str(sources_count), "--seed", str(seed),
                            "--emissions", emissions, "--out",
                            str(work / name), "--quiet"], check=True)
            header, blocks = read_blocks(work / name)
            sources = sources_of(blocks)
            out, centres, ulps = check_file(kildekort, work, name, sources,
                                            faults)
            largest = max(largest, ulps)
            # The same sources in another order: the same figures.
            random.Random(seed).shuffle(blocks)
            shuffled = "shuffled-" + name
            (work / shuffled).write_bytes(
                b"\n".join(header + [line for b in blocks for line in b])
                + b"\n")
            out2, centres2, ulps = check_file(kildekort, work, shuffled,
                                              sources_of(blocks), faults)
            largest = max(largest, ulps)
            # The centroid program's centre, summed in file order, aside.
            exact_only = [{k: {f: v for f, v in c.items()
                               if not f.startswith("punktv")}
                           for k, c in cs.items()} for cs in (centres,
                                                              centres2)]
            if (table_rows(out2) != table_rows(out)
                    or exact_only[0] != exact_only[1]):
                faults.append(f"{shuffled}: other figures than {name}")
    print(f"largest difference from the exact figures: {largest} ulp")
    for fault in faults[:20]:
        print(fault)
    print(f"exact figures: {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
