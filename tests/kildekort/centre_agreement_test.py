#!/usr/bin/env python3
"""kildekort's centre of substance 1 is the centroid program's, digit for digit.

Both programs read the same files: files written by the bench generator
(several seeds and sizes, CR LF and LF line ends) and a few written here by
hand (blank records, repeat counts, nulls after substance 1, long records,
text after y that the centroid program discards unread: an unclosed quote,
a slash, commas, a bare count, a count beyond what an integer holds).
For each file the centroid program is given the file name at its prompt and
writes its result file; kildekort writes its table. Substance 1's x and y in
the table must be the result file's x and y, byte for byte.

Usage: centre_agreement_test.py --kildekort K --punktvaegten P --generator G
"""

import argparse
import pathlib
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
    return lines[2][3:15].decode(), lines[3][3:15].decode()


def kildekort_centre(kildekort, work, name):
    """Substance 1's x and y from kildekort's table."""
    out = subprocess.run([kildekort, "--svg", "kort.svg", name], cwd=work,
                         capture_output=True, check=True, timeout=120).stdout
    for line in out.decode("utf-8").split("\n"):
        if line.startswith("   1 "):
            return line[32:44], line[47:59]
    raise AssertionError("no row for substance 1 in:\n" + out.decode())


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
            actual = kildekort_centre(options.kildekort, work, name)
            compared += 1
            if expected != actual:
                failures += 1
                print(f"{name}: centroid program {expected}, kildekort {actual}")
    print(f"{compared} files compared, {failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
