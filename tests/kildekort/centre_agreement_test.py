#!/usr/bin/env python3
"""kildekort's centre of substance 1 is the centroid program's, digit for digit.

Both programs read the same files: files written by the bench generator
(several seeds and sizes, CR LF and LF line ends) and a few written here by
hand (blank records, repeat counts, nulls after substance 1, long records,
text after y that the centroid program discards unread: an unclosed quote,
a slash, commas, a bare count, a count beyond what an integer holds).
For each file the centroid program is given the file name at its prompt and
writes its result file; kildekort writes its table. The x and y of the
table's line for the centroid program's centre must be the result file's x
and y without their blanks, byte for byte (the asterisks, -NaN and Inf
too), and in files of more than one source, where single-precision sums
round, that line's distance must be what the exact centre of the table's
row lies from the centroid program's.

Usage: centre_agreement_test.py --kildekort K --punktvaegten P --generator G
"""

import argparse
import math
import pathlib
import re
import subprocess
import sys
import tempfile

HEADER = "h1\nh2\nh3\nh4\nh5\n"

HAND_FILES = {
    "blank-records": "\n\n3 kilder\n" + HEADER
    + "\n1 A 575123.45 6223456.7\n\n12.5 0.85\nC\n"
    "2 'B B' 575410.2,6223101.35 9 9\n3.75\nC\n"
    "3 \"C\" 574980.0 6224012.5\n  6.2 , , 2*1\n2 0.8 1.2\n",
    "repeats": "2\n" + HEADER + "1 A 2*100.5\n3*0.5\nC\n2 B 7.25 -3\n1.5E2 /\nC\n",
    "spellings": "3\n" + HEADER + "1 A 1.5D3 -2.5q1\n.25\nC\n2 B +0012 15+2\n1.5-3\nC\n"
    "3 C 999.95 12345.25\n42.25\nC\n",
    "long-record-b": "2\n" + HEADER + "1 A 10 20\n1.0" + " " * 9000 + "2.0\nC\n"
    "2 B 30 40\n" + "3.0 " * 3000 + "\nC\n",
    "negative-and-zero": "3\n" + HEADER + "1 A 0 0\n0\nC\n2 B 10 10\n-1\nC\n3 C 20 30\n4\nC\n",
    "text-after-y": "6\n" + HEADER
    + "1 A 575000 6223000 120 'gammel skorsten\n1\nc\n"
    "2 B 575100 6223100 / 'x\n2\nc\n"
    "3 C 575200 6223200,, ,7,\n3\nc\n"
    "4 D 575300 6223300 3*\n4\nc\n"
    "5 E 575400 6223400 99999999999*1 \"\n5\nc\n"
    "6 F 575500 6223500 0* *a (b\n6\nc\n",
}


def centroid_of(punktvaegten, work, name):
    """x and y as the centroid program writes them in its result file."""
    subprocess.run([punktvaegten], cwd=work, input=(name + "\n").encode(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=True, timeout=120)
    lines = (work / "Punktvaegten.dat").read_bytes().split(b"\r\n")
    return lines[2][3:15].decode().strip(), lines[3][3:15].decode().strip()


SINGLE = re.compile(r"Punktvaegten \(enkelt præcision\), stof 1: "
                    r"x (\S+) y (\S+)(?:, ([0-9.]+) m fra det nøjagtige "
                    r"tyngdepunkt|, .*)$")


def kildekort_centre(kildekort, work, name):
    """The centroid program's x and y as kildekort's table shows them, the
    distance it gives, and substance 1's exact centre from its row."""
    out = subprocess.run([kildekort, "--svg", "kort.svg", name], cwd=work,
                         capture_output=True, check=True, timeout=120).stdout
    exact = None
    for line in out.decode("utf-8").split("\n"):
        if line.startswith("   1 ") and "udefineret" not in line:
            exact = float(line.split()[3]), float(line.split()[4])
        match = SINGLE.match(line)
        if match:
            distance = float(match[3]) if match[3] else None
            return (match[1], match[2]), distance, exact
    raise AssertionError("no line for the centroid program's centre in:\n"
                         + out.decode())


def distance_agrees(single, distance, exact):
    """The line's distance, to the centimetre, is the exact centre's (to the
    centimetre itself) from the single-precision one, within rounding."""
    if distance is None or exact is None:
        return True
    dx = float(single[0]) - exact[0]
    dy = float(single[1]) - exact[1]
    return abs(math.hypot(dx, dy) - distance) <= 0.05 + 0.02


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kildekort", required=True)
    parser.add_argument("--punktvaegten", required=True)
    parser.add_argument("--generator", required=True)
    options = parser.parse_args()
    options.kildekort = str(pathlib.Path(options.kildekort).resolve())
    options.punktvaegten = str(pathlib.Path(options.punktvaegten).resolve())
    failures = 0
    compared = 0
    with tempfile.TemporaryDirectory(prefix="pv-kildekort-") as scratch:
        work = pathlib.Path(scratch)
        files = []
        for seed, sources, lf in [(1, 1, False), (2, 3, True), (3, 50, False),
                                  (4, 500, True), (5, 5000, False),
                                  (6, 20000, True)]:
            name = f"gen-{seed}.kld"
            command = [sys.executable, options.generator, "--sources",
                       str(sources), "--seed", str(seed), "--out",
                       str(work / name), "--quiet"]
            if lf:
                command.append("--lf")
            subprocess.run(command, check=True)
            files.append(name)
        for slug, text in HAND_FILES.items():
            (work / (slug + ".kld")).write_bytes(text.encode("latin-1"))
            files.append(slug + ".kld")
        for name in files:
            expected = centroid_of(options.punktvaegten, work, name)
            actual, distance, exact = kildekort_centre(options.kildekort, work,
                                                       name)
            compared += 1
            if expected != actual:
                failures += 1
                print(f"{name}: centroid program {expected}, kildekort {actual}")
            elif "*" not in "".join(actual) and not distance_agrees(
                    actual, distance, exact):
                failures += 1
                print(f"{name}: {distance} m from {exact} to {actual}")
    print(f"{compared} files compared, {failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
