#!/usr/bin/env python3
"""The user guide quotes kildekort as it writes: the table of the bundled
example, the fault of a record A that lacks its y, the warning of a
decimal comma, byte for byte (LF for CR LF, as the guide is kept), and the
map's line for a centre off the map.
It lists the options --help lists, its example of -- runs, and the exit
statuses it gives are those of runs that it says end so: done, a data file
or an output file that cannot be used, a fault in the data, a wrong command
line.

Usage: guide_test.py --kildekort K --guide vejledning.txt --example punkter.kld
"""

import argparse
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

SHORT_RECORD_A = "2\nh1\nh2\nh3\nh4\nh5\n1 A 1.0\n2.0\nC\n"
# Substance 2 sums to 1E-37 and x q to 1: its centre lies near x = 1E37.
CENTRE_FAR_OFF = ("3\nh1\nh2\nh3\nh4\nh5\n1 A 1 0\n1 1\nC\n2 B 0 0\n1 -1\nC\n"
                  "3 C 0 0\n1 1E-37\nC\n")


def option_names(text):
    """The option names (-h, --svg, --) that begin the lines of a list."""
    return {name for line in text.splitlines()
            for name in re.findall(r"(?:^  |, )(--?[a-z]*)(?=[ ,]|$)", line)
            if line.startswith("  -")}


def check_options_and_statuses(kildekort, work, guide):
    """What the guide says of the options and the exit statuses, against
    --help and against runs."""
    wrong = []
    options = guide.split("Valg (", 1)[1].split("\n\n", 2)[1]
    helped = subprocess.run([kildekort, "--help"], capture_output=True,
                            check=True).stdout.decode()
    if option_names(options) != option_names(helped):
        wrong.append(f"the guide lists the options {sorted(option_names(options))}"
                     f", --help {sorted(option_names(helped))}")
    table = guide.split("Afslutningsstatus og fejl\n", 1)[1]
    stated = {int(n) for n in re.findall(r"^  (\d)  ", table, re.MULTILINE)}
    (work / "mappe").mkdir()
    shutil.copy(work / "punkter.kld", work / "-x.kld")
    runs = [
        (0, ["punkter.kld"]),
        (0, ["--", "-x.kld"]),
        (1, ["findes-ikke.kld"]),
        (1, ["--svg", "mappe", "punkter.kld"]),
        (1, ["f.kld"]),
        (2, ["--svg", "a.svg", "--svg=b.svg", "punkter.kld"]),
        (2, ["--kort", "punkter.kld"]),
        (2, ["punkter.kld", "f.kld"]),
    ]
    for status, args in runs:
        got = subprocess.run([kildekort] + args, cwd=work,
                             capture_output=True).returncode
        if got != status or status not in stated:
            wrong.append(f"kildekort {' '.join(args)}: status {got}, "
                         f"the guide's {sorted(stated)} for {status}")
    return wrong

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
        (work / "fjern.kld").write_text(CENTRE_FAR_OFF)
        subprocess.run([kildekort, "fjern.kld"], cwd=work, capture_output=True,
                       check=True)
        svg = (work / "fjern.svg").read_text(encoding="utf-8")
        off_map = re.search(r">(Tyngdepunkt for stof 2 ligger uden for[^<]*)<",
                            svg).group(1).encode()
        for what, text in [("the example's table", table),
                           ("the fault of a short record A", fault),
                           ("the warning of a decimal comma", warning),
                           ("the line of a centre off the map", off_map)]:
            if text.decode("utf-8").replace("\r\n", "\n") not in guide:
                missing.append(what)
                print(f"The guide does not quote {what}:\n{text.decode()}")
        wrong = check_options_and_statuses(kildekort, work, guide)
    if wrong:
        print("\n".join(wrong))
    return 1 if missing or wrong else 0


if __name__ == "__main__":
    sys.exit(main())
