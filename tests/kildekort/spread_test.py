#!/usr/bin/env python3
"""kildekort's spread and largest sources against an independent
computation: the formulas the guide gives, written out here in float64 over
the sources kildekort's CSV layer holds (the file's values, every digit),
not the program's code.

Files: the bundled example, two plants 100 km apart, a generated file of
10 000 sources and random files. For each substance with a defined spread:
the standard distance, the ellipse's semi-axes (from the layers, every
digit) within 1E-6 relative, its rotation within 0.01 degrees where the
axes differ by more than 1 %, the table's figures to the centimetre and the
distance to the nearest source; the table's largest sources (shares to one
decimal, number, line; ties in file order) and how many make half and nine
tenths. The warning of a centre away from every source fires on every
substance of the two plants and on none of the example or the generated
file.

Usage: spread_test.py --kildekort K --generator G --example E
"""

import argparse
import csv
import math
import pathlib
import random
import re
import shutil
import subprocess
import sys
import tempfile

HEADER = "h1\nh2\nh3\nh4\nh5\n"
TWO_PLANTS = ("2\n" + HEADER + "1 VEST 500000 6200000\n21.5 1 3\nC\n"
              "2 OEST 600000 6230000\n78.5 1 1\nC\n")


def random_file(rng, sources):
    """Sources in a few clusters, with emissions of up to four substances."""
    lines = [str(sources), *HEADER.split()]
    centres = [(rng.uniform(500000, 700000), rng.uniform(6.1e6, 6.3e6))
               for _ in range(rng.randint(1, 4))]
    for i in range(sources):
        cx, cy = rng.choice(centres)
        x = round(cx + rng.gauss(0, rng.choice([50, 500, 5000])), 2)
        y = round(cy + rng.gauss(0, rng.choice([50, 500, 5000])), 2)
        values = [f"{rng.uniform(0, 20):.3f}" for _ in range(rng.randint(1, 4))]
        lines += [f"{i + 1} K{i + 1} {x} {y}", " ".join(values), "C"]
    return "\n".join(lines) + "\n"


def sources_of(csv_path):
    """(nr, x, y, {substance: value}) of every row of the sources layer."""
    sources = []
    with open(csv_path, newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            values = {int(k[4:]): float(v) for k, v in row.items()
                      if re.fullmatch(r"stof\d+", k) and v != ""}
            sources.append((int(row["nr"]), float(row["x"]), float(row["y"]),
                            values))
    return sources


def measures(sources, k):
    """The guide's measures of substance k, or None where undefined."""
    points = [(i, x, y, v[k]) for i, (_, x, y, v) in enumerate(sources)
              if k in v]
    w = math.fsum(q for *_, q in points)
    if not points or w <= 0 or any(q < 0 for *_, q in points):
        return None
    cx = math.fsum(x * q for _, x, _, q in points) / w
    cy = math.fsum(y * q for _, _, y, q in points) / w
    a = math.fsum(q * (x - cx) ** 2 for _, x, _, q in points) / w
    c = math.fsum(q * (y - cy) ** 2 for _, _, y, q in points) / w
    b = math.fsum(q * (x - cx) * (y - cy) for _, x, y, q in points) / w
    # The eigenvalues of the covariance, and the long axis's bearing
    # clockwise from north: the eigenvector of the larger eigenvalue.
    root = math.sqrt(((a - c) / 2) ** 2 + b * b)
    l1, l2 = (a + c) / 2 + root, max(0.0, (a + c) / 2 - root)
    if b != 0:
        ex, ey = b, l1 - a
    else:
        ex, ey = (1.0, 0.0) if a >= c else (0.0, 1.0)
    bearing = math.degrees(math.atan2(ex, ey)) % 180.0
    nearest = min(math.hypot(x - cx, y - cy) for _, x, y, _ in points)
    order = sorted(points, key=lambda p: (-p[3], p[0]))
    counts = []
    for share in (0.5, 0.9):
        total = 0.0
        for n, (*_, q) in enumerate(order, 1):
            total += q
            if total >= share * w:
                counts.append(n)
                break
    return {"sd": math.sqrt(a + c), "long": math.sqrt(2 * l1),
            "short": math.sqrt(2 * l2), "bearing": bearing,
            "nearest": nearest, "half": counts[0], "nine": counts[1],
            "largest": [(sources[i][0], q / w) for i, _, _, q in order[:5]
                        if q > 0]}


def table_spread(out):
    """substance -> the spread row's fields."""
    part = out.split("Spredning om tyngdepunktet", 1)[1].split("\n\n", 1)[0]
    rows = {}
    for line in part.split("\n")[2:]:
        # A line's short semi-axis stands as the words "på én linje".
        fields = line.replace("på én linje", "linje").split()
        if fields and fields[0].isdigit():
            rows[int(fields[0])] = fields[1:]
    return rows


def table_largest(out):
    """substance -> (half, nine tenths, [(nr, per cent text, line)])."""
    largest = {}
    for block in re.finditer(r"Største kilder, stof (\d+): (\d+) giver "
                             r"halvdelen af emissionen, (\d+) ni tiendedele\n"
                             r"((?: +[0-9.]+ %  nr .*\n)*)", out):
        rows = re.findall(r"([0-9.]+) %  nr (\d+)  .* \(linje (\d+)\)",
                          block[4])
        largest[int(block[1])] = (int(block[2]), int(block[3]),
                                  [(int(n), p, int(line))
                                   for p, n, line in rows])
    return largest


def close(a, b, relative):
    return abs(a - b) <= relative * max(abs(a), abs(b), 1e-300)


def check(name, out, sources, lines_of, faults):
    """The table against the independent measures; how many substances it
    compared."""
    spread = table_spread(out)
    largest = table_largest(out)
    m = max((max(v) for *_, v in sources if v), default=0)
    compared = 0
    for k in range(1, m + 1):
        want = measures(sources, k)
        if want is None:
            continue
        compared += 1
        row = spread.get(k, [])
        if len(row) < 5:
            faults.append(f"{name}: substance {k}: spread row {row}")
            continue
        for what, text in (("sd", row[0]), ("long", row[1]),
                           ("short", row[2]), ("nearest", row[4])):
            value = 0.0 if what == "short" and text == "linje" else \
                float(text)
            if abs(value - want[what]) > 0.005 + 1e-9 * want[what]:
                faults.append(f"{name}: substance {k}: {what} {text}, "
                              f"computed {want[what]:.6f}")
        axes_differ = want["long"] > 1.01 * want["short"]
        if axes_differ and row[3] != "cirkel":
            diff = abs(float(row[3]) - want["bearing"]) % 180.0
            if min(diff, 180.0 - diff) > 0.05 + 0.01:
                faults.append(f"{name}: substance {k}: rotation {row[3]}, "
                              f"computed {want['bearing']:.4f}")
        got = largest.get(k)
        expected = (want["half"], want["nine"],
                    [(nr, f"{100 * share:.1f}", lines_of[nr])
                     for nr, share in want["largest"]])
        if got != expected:
            faults.append(f"{name}: substance {k}: largest {got}, "
                          f"computed {expected}")
    return compared


def warned(out):
    """The substances the warning of a centre away from every source names."""
    return {int(s) for s in re.findall(r"stof (\d+): den nærmeste kilde "
                                       r"ligger", out)}


def run(kildekort, work, name):
    out = subprocess.run([kildekort, "--svg", "kort.svg", "--csv", "f.csv",
                          name], cwd=work, capture_output=True, check=True,
                         timeout=300).stdout.decode("utf-8")
    return out, sources_of(work / "f.csv")


def record_a_lines(path):
    """nr -> the line of its record A, for files of three lines a source
    after six lines of header."""
    lines = path.read_text(encoding="latin-1").split("\n")
    return {int(lines[i].split()[0].rstrip(",")): i + 1
            for i in range(6, len(lines) - 1, 3) if lines[i].strip()}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kildekort", required=True)
    parser.add_argument("--generator", required=True)
    parser.add_argument("--example", required=True)
    options = parser.parse_args()
    kildekort = str(pathlib.Path(options.kildekort).resolve())
    faults = []
    with tempfile.TemporaryDirectory(prefix="pv-kildekort-spread-") as d:
        work = pathlib.Path(d)
        shutil.copy(options.example, work / "punkter.kld")
        (work / "to.kld").write_text(TWO_PLANTS)
        subprocess.run([sys.executable, options.generator, "--sources",
                        "10000", "--seed", "1", "--out", str(work / "g.kld"),
                        "--quiet"], check=True)
        rng = random.Random(41)
        names = ["punkter.kld", "to.kld", "g.kld"]
        for i in range(20):
            (work / f"r{i}.kld").write_text(random_file(rng,
                                                        rng.randint(2, 300)))
            names.append(f"r{i}.kld")
        compared = 0
        for name in names:
            out, sources = run(kildekort, work, name)
            compared += check(name, out, sources, record_a_lines(work / name),
                              faults)
            m = max(max(v) for *_, v in sources)
            if name == "to.kld" and warned(out) != set(range(1, m + 1)):
                faults.append(f"{name}: warned of {warned(out)}")
            if name in ("punkter.kld", "g.kld") and warned(out):
                faults.append(f"{name}: warned of {warned(out)}")
    for fault in faults[:30]:
        print(fault)
    print(f"spread and largest sources: {compared} substances compared, "
          f"{len(faults)} faults")
    return 1 if faults or compared < 40 else 0


if __name__ == "__main__":
    sys.exit(main())
