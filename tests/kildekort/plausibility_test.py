#!/usr/bin/env python3
"""kildekort's warnings of implausible coordinates stay quiet on files whose
coordinates are metres of the zone: the bundled example, generated files
(seeds 1-3, up to 200 000 sources), two plants 100 km apart, and Bornholm's
sources given in zone 32 (eastings 863-890 km).

Usage: plausibility_test.py --kildekort K --example punkter.kld --generator G
"""

import argparse
import pathlib
import shutil
import subprocess
import sys
import tempfile

WARNINGS = ("ligner l\u00e6ngde og bredde", "ligner kilometer",
            "ser ombyttede ud", "zonenummer foran x", "uden for zonen",
            "alle y under 10 km", "kan ikke omregnes", "ikke endelig")


def block(nr, x, y, q):
    return f"{nr} K{nr} {x} {y} 50 2 100 10\n{q}\n1\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kildekort", required=True)
    parser.add_argument("--example", required=True)
    parser.add_argument("--generator", required=True)
    options = parser.parse_args()
    kildekort = str(pathlib.Path(options.kildekort).resolve())
    failures = []
    with tempfile.TemporaryDirectory(prefix="pv-plausible-") as scratch:
        work = pathlib.Path(scratch)
        shutil.copy(options.example, work / "punkter.kld")
        files = ["punkter.kld"]
        for seed, sources in ((1, 200000), (2, 20000), (3, 2000)):
            name = f"gen-{seed}.kld"
            subprocess.run([sys.executable, options.generator, "--sources",
                            str(sources), "--seed", str(seed), "--out",
                            str(work / name), "--quiet"], check=True)
            files.append(name)
        header = "h1\nh2\nh3\nh4\nh5\n"
        (work / "plants.kld").write_text(
            "2\n" + header + block(1, 500000.0, 6200000.0, 10) +
            block(2, 600000.0, 6200000.0, 10))
        (work / "bornholm.kld").write_text(
            "3\n" + header + block(1, 863250.5, 6125000.25, 3) +
            block(2, 876400.0, 6131250.5, 1) +
            block(3, 890100.75, 6140000.0, 2))
        files += ["plants.kld", "bornholm.kld"]
        for name in files:
            r = subprocess.run([kildekort, "--svg", "/dev/null", name],
                               cwd=work, capture_output=True, timeout=300)
            text = r.stdout.decode("utf-8")
            found = [line for line in text.splitlines()
                     if any(w in line for w in WARNINGS)]
            if r.returncode != 0 or found:
                failures.append(f"{name}: status {r.returncode}, {found}")
    for failure in failures:
        print("FAILED:", failure)
    print("plausibility: ok" if not failures else
          f"plausibility: {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
