#!/usr/bin/env python3
"""kildekort's GeoJSON and CSV, read by GDAL (ogrinfo).

The GeoJSON must open with the EPSG code asked for, hold one feature per
source with finite coordinates and one per defined centre, and give a
source's and a centre's coordinates and a decoded name back; the CSV must
open as points, one per source, with the name (Danish letters, a quote)
and a coordinate back.

Usage: gis_read_test.py --kildekort K --ogrinfo O --example punkter.kld
"""

import argparse
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

HEADER = "h1\nh2\nh3\nh4\nh5\n"

# Danish letters in Windows-1252 and in UTF-8, a quote in a name, a null,
# and a source whose x is not finite (no GeoJSON feature, but a CSV row).
NAMES = (b"3\n" + HEADER.encode() + b"1 'K\xe6r \"\xf8st\"' 100 200\n1.0,,2.0\nC\n"
         b"2 \"Gr\xc3\xa6s\" 300 400\n3.0 INF\nC\n"
         b"3 Ude INF 0\n1.0\nC\n")


def ogrinfo(tool, *args):
    return subprocess.run([tool, "-ro", *args], capture_output=True, check=True,
                          text=True, encoding="utf-8").stdout


def expect(faults, what, condition):
    if not condition:
        faults.append(what)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kildekort", required=True)
    parser.add_argument("--ogrinfo", required=True)
    parser.add_argument("--example", required=True)
    options = parser.parse_args()
    kildekort = str(pathlib.Path(options.kildekort).resolve())
    faults = []
    with tempfile.TemporaryDirectory(prefix="pv-kildekort-gis-") as scratch:
        work = pathlib.Path(scratch)
        shutil.copy(options.example, work / "punkter.kld")
        table = subprocess.run(
            [kildekort, "--geojson", "p.geojson", "--csv", "p.csv",
             "punkter.kld"], cwd=work, capture_output=True, check=True).stdout
        row = next(line for line in table.decode().split("\n")
                   if line.startswith("   1 "))
        centre = (float(row[32:44]), float(row[47:59]))

        summary = ogrinfo(options.ogrinfo, "-so", "-al", str(work / "p.geojson"))
        print(summary[:summary.find("Layer SRS WKT")])
        expect(faults, "GeoJSON: 5 sources and 4 defined centres",
               "Feature Count: 9" in summary)
        expect(faults, "GeoJSON: EPSG 25832",
               'PROJCRS["ETRS89 / UTM zone 32N"' in summary
               and summary.rstrip().count('ID["EPSG",25832]') == 1)
        source = ogrinfo(options.ogrinfo, "-al", "-where", "nr = 3",
                         str(work / "p.geojson"))
        expect(faults, "GeoJSON: source 3 at 574980 6224012.5",
               "POINT (574980.0 6224012.5)" in source
               and "navn (String) = Fjernv." in source)
        found = ogrinfo(options.ogrinfo, "-al", "-where",
                        "slags = 'tyngdepunkt' AND stof = 1",
                        str(work / "p.geojson"))
        point = re.search(r"POINT \(([-0-9.e+]+) ([-0-9.e+]+)\)", found)
        expect(faults, "GeoJSON: the centre of substance 1 as in the table",
               point is not None
               and abs(float(point.group(1)) - centre[0]) <= 0.05
               and abs(float(point.group(2)) - centre[1]) <= 0.05)

        csv = ogrinfo(options.ogrinfo, "-al", "-oo", "X_POSSIBLE_NAMES=x", "-oo",
                      "Y_POSSIBLE_NAMES=y", str(work / "p.csv"))
        expect(faults, "CSV: 5 points", "Feature Count: 5" in csv)
        expect(faults, "CSV: source 1 at 575123.44 6223456.5",
               "POINT (575123.44 6223456.5)" in csv
               and "navn (String) = KRAFTV 1" in csv)

        (work / "navne.kld").write_bytes(NAMES)
        subprocess.run([kildekort, "--geojson", "n.geojson", "--csv", "n.csv",
                        "--epsg", "4326", "navne.kld"], cwd=work,
                       capture_output=True, check=True)
        names = ogrinfo(options.ogrinfo, "-al", str(work / "n.geojson"))
        expect(faults, "GeoJSON: EPSG 4326 when asked",
               names.count('ID["EPSG",4326]') >= 1)
        # Two placed sources and substance 3's centre; substances 1 and 2
        # have no finite centre, and source 3 no finite x.
        expect(faults, "GeoJSON: what is not finite is left out",
               "Feature Count: 3" in names and "Ude" not in names)
        expect(faults, "GeoJSON: names decoded",
               'navn (String) = K\u00e6r "\u00f8st"' in names
               and "navn (String) = Gr\u00e6s" in names)
        csv = ogrinfo(options.ogrinfo, "-al", "-oo", "X_POSSIBLE_NAMES=x", "-oo",
                      "Y_POSSIBLE_NAMES=y", str(work / "n.csv"))
        expect(faults, "CSV: every source a row", "Feature Count: 3" in csv)
        expect(faults, "CSV: a quote and Danish letters in a name",
               'navn (String) = K\u00e6r "\u00f8st"' in csv
               and "POINT (300 400)" in csv)
        expect(faults, "CSV: no value for substance 2 is an empty field",
               re.search(r"nr \(String\) = 1\n.*\n.*\n.*\n  stof1 \(String\) = 1\n"
                         r"  stof2 \(String\) = \n  stof3 \(String\) = 2\n",
                         csv) is not None)
    for fault in faults:
        print("FAILED:", fault)
    print(f"{len(faults)} checks failed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
