#!/usr/bin/env python3
"""kildekort on damaged and random point-source files: a table or a fault
(status 0 or 1, never a crash or a hang), and a fault named in one line.

The files are the bundled example and a generated one, each damaged many
times over by seeded random edits (bytes changed, dropped, doubled; lines
dropped, joined, split), and a few of pure noise.

Usage: random_input_test.py --kildekort K --example punkter.kld --generator G
"""

import argparse
import pathlib
import random
import subprocess
import sys
import tempfile

ALPHABET = b"0123456789 .,/*'\"()+-eEdDINFAnf\t\r\n\xe6\xc3\xa6x"


def damaged(data, rng):
    data = bytearray(data)
    for _ in range(rng.randint(1, 6)):
        edit = rng.randrange(6)
        at = rng.randrange(len(data) + 1) if data else 0
        if edit == 0 and data:
            data[min(at, len(data) - 1)] = rng.choice(ALPHABET)
        elif edit == 1 and data:
            del data[at:at + rng.randint(1, 8)]
        elif edit == 2:
            data[at:at] = data[at:at + rng.randint(1, 30)]
        elif edit == 3:
            data[at:at] = bytes(rng.choice(ALPHABET) for _ in range(rng.randint(1, 12)))
        elif edit == 4:
            lines = bytes(data).split(b"\n")
            if len(lines) > 1:
                del lines[rng.randrange(len(lines))]
            data = bytearray(b"\n".join(lines))
        else:
            data[at:at] = b"\n"
    return bytes(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kildekort", required=True)
    parser.add_argument("--example", required=True)
    parser.add_argument("--generator", required=True)
    parser.add_argument("--runs", type=int, default=400)
    options = parser.parse_args()
    kildekort = str(pathlib.Path(options.kildekort).resolve())
    rng = random.Random(25)
    failures = 0
    with tempfile.TemporaryDirectory(prefix="pv-kildekort-random-") as scratch:
        work = pathlib.Path(scratch)
        subprocess.run([sys.executable, options.generator, "--sources", "40",
                        "--seed", "9", "--out", str(work / "gen.kld"),
                        "--quiet"], check=True)
        seeds = [pathlib.Path(options.example).read_bytes(),
                 (work / "gen.kld").read_bytes()]
        for run in range(options.runs):
            if run % 50 == 49:
                data = bytes(rng.choice(ALPHABET) for _ in range(rng.randint(0, 400)))
            else:
                data = damaged(rng.choice(seeds), rng)
            (work / "f.kld").write_bytes(data)
            try:
                r = subprocess.run([kildekort, "--svg", "k.svg", "--geojson",
                                    "k.json", "--csv", "k.csv", "f.kld"],
                                   cwd=work, capture_output=True, timeout=60)
            except subprocess.TimeoutExpired:
                failures += 1
                print(f"run {run}: no end within 60 s")
                (work / f"failed-{run}.kld").write_bytes(data)
                continue
            err = r.stderr.decode("utf-8", "replace")
            good = (r.returncode == 0 and err == "") or (
                r.returncode == 1 and err.startswith("kildekort: ")
                and err.count("\n") == 1)
            if not good:
                failures += 1
                print(f"run {run}: status {r.returncode}, standard error {err!r}")
                print(repr(data[:300]))
    print(f"{options.runs} runs, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
