#!/usr/bin/env python3
"""The user guide quotes kildekort as it writes: the table of the bundled
example, the fault of a record A that lacks its y, and the warning of a
decimal comma, byte for byte (LF for CR LF, as the guide is kept).

Usage: guide_test.py --kildekort K --guide vejledning.txt --example punkter.kld
"""

import argparse
import pathlib
import shutil
import subprocess
import sys
import tempfile

SHORT_RECORD_A = "2\nh1\nh2\nh3\nh4\nh5\n1 A 1.0\n2.0\nC\n"

# Six sources; the sixth writes its x and y with decimal commas.
DECIMAL_COMMA = "6\nh\nh\nh\nh\nh\n" + "".join(
    f"{k} 'K{k}' 575123.5 622345{k}.5\n1.5 2.5 3.5\nC\n" for k in range(1, 6)
) + "6 'K6' 575123,45 6223456,7\n1.5 2.5 3.5\nC\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kildekort", required=True)
    parser.add_argument("--guide", required=True)
    parser.add_argument("--example", required=True)
    options = parser.parse_args()
    kildekort = str(pathlib.Path(options.kildekort).resolve())
    guide = pathlib.Path(options.guide).read_text(encoding="utf-8")
    missing = []
    with tempfile.TemporaryDirectory(prefix="pv-kildekort-guide-") as scratch:
        work = pathlib.Path(scratch)
        shutil.copy(options.example, work / "punkter.kld")
        table = subprocess.run(
            [kildekort, "--geojson", "punkter.geojson", "--csv", "punkter.csv",
             "punkter.kld"], cwd=work, capture_output=True, check=True).stdout
        (work / "f.kld").write_text(SHORT_RECORD_A)
        fault = subprocess.run([kildekort, "f.kld"], cwd=work,
                               capture_output=True).stderr
        (work / "komma.kld").write_text(DECIMAL_COMMA)
        output = subprocess.run([kildekort, "komma.kld"], cwd=work,
                                capture_output=True, check=True).stdout
        warning = next(line for line in output.split(b"\n")
                       if b"decimalkomma" in line).strip()
        for what, text in [("the example's table", table),
                           ("the fault of a short record A", fault),
                           ("the warning of a decimal comma", warning)]:
            if text.decode("utf-8").replace("\r\n", "\n") not in guide:
                missing.append(what)
                print(f"The guide does not quote {what}:\n{text.decode()}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
