#!/usr/bin/env python3
"""kildekort's GeoJSON and CSV, read by GDAL as a GIS user reads them.

The sources' GeoJSON layer (RFC 7946) opens as WGS 84 longitude and
latitude, one feature per source with finite coordinates, the file's own
coordinates exact in x and y, the source's place within 1E-8 degrees of
where PROJ puts it, a decoded name back; ogr2ogr takes it to a GeoPackage
without a warning, nr as Integer and stof1 ... as Real fields. The centres'
GeoJSON layer beside it holds one feature per defined centre. The CSV
layers open with no open option as points in EPSG 25832 (their .csvt and
.prj beside them), typed fields, the file's coordinates exact, a name with
a quote and Danish letters back, and a control character in a name no
row's end.

Usage: gis_read_test.py --kildekort K --ogrinfo O --ogr2ogr O2 --example E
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
# a NUL and a line feed in a name, and a source whose x is not finite (no
# GeoJSON feature, but a CSV row).
NAMES = (b"4\n" + HEADER.encode() +
         b"1 'K\xe6r \"\xf8st\"' 575100 6223400\n1.0,,2.0\nC\n"
         b"2 \"Gr\xc3\xa6s\" 575300 6223500\n3.0 INF\nC\n"
         b"3 'A\x00B' 575400 6223600\n1.0\nC\n"
         b"4 Ude INF 0\n1.0\nC\n")


def ogrinfo(tool, *args):
    return subprocess.run([tool, "-ro", *args], capture_output=True, check=True,
                          text=True, encoding="utf-8").stdout


def fields(summary):
    """name -> type of the fields an ogrinfo summary lists."""
    return dict(re.findall(r"^(\w+): (\w+) \(", summary, re.MULTILINE))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kildekort", required=True)
    parser.add_argument("--ogrinfo", required=True)
    parser.add_argument("--ogr2ogr", required=True)
    parser.add_argument("--example", required=True)
    options = parser.parse_args()
    kildekort = str(pathlib.Path(options.kildekort).resolve())
    faults = []

    def expect(what, condition):
        if not condition:
            faults.append(what)

    with tempfile.TemporaryDirectory(prefix="pv-kildekort-gis-") as scratch:
        work = pathlib.Path(scratch)
        shutil.copy(options.example, work / "punkter.kld")
        subprocess.run([kildekort, "--geojson", "p.geojson", "--csv", "p.csv",
                        "punkter.kld"], cwd=work, capture_output=True,
                       check=True)

        summary = ogrinfo(options.ogrinfo, "-so", "-al",
                          str(work / "p.geojson"))
        print(summary[:summary.find("Layer SRS WKT")])
        expect("GeoJSON: 5 sources", "Feature Count: 5" in summary)
        centres = ogrinfo(options.ogrinfo, "-so", "-al",
                          str(work / "p_tyngdepunkter.geojson"))
        expect("GeoJSON: 4 defined centres beside the sources",
               "Feature Count: 4" in centres
               and 'GEOGCRS["WGS 84"' in centres)
        typed = fields(centres)
        expect(f"GeoJSON: the centres' fields typed, {typed}",
               typed == {"stof": "Integer", "kilder": "Integer",
                         "sum": "Real", "x": "Real", "y": "Real",
                         "punktv_x": "Real", "punktv_y": "Real"})
        expect("GeoJSON: WGS 84 longitude and latitude",
               'GEOGCRS["WGS 84"' in summary)
        expect("GeoJSON: no crs member",
               '"crs"' not in (work / "p.geojson").read_text())
        source = ogrinfo(options.ogrinfo, "-al", "-where", "nr = 1",
                         str(work / "p.geojson"))
        point = re.search(r"POINT \(([-0-9.]+) ([-0-9.]+)\)", source)
        # cs2cs -f %.12f EPSG:25832 OGC:CRS84: 10.209251151679 56.150214652781
        expect("GeoJSON: source 1 where PROJ puts 575123.45 6223456.7",
               point is not None
               and abs(float(point.group(1)) - 10.209251151679) < 1e-8
               and abs(float(point.group(2)) - 56.150214652781) < 1e-8)
        expect("GeoJSON: source 1's own x and y as the file writes them",
               "x (Real) = 575123.45" in source
               and "y (Real) = 6223456.7" in source
               and "navn (String) = KRAFTV 1" in source)
        package = subprocess.run(
            [options.ogr2ogr, "-f", "GPKG", str(work / "p.gpkg"),
             str(work / "p.geojson")], capture_output=True, text=True)
        expect(f"ogr2ogr to a GeoPackage without a warning: {package.stderr}",
               package.returncode == 0 and package.stderr == "")
        typed = fields(ogrinfo(options.ogrinfo, "-so", "-al",
                               str(work / "p.gpkg")))
        expect(f"GeoPackage: nr Integer, stof1 ... stof5 Real, {typed}",
               typed.get("nr") == "Integer"
               and all(typed.get(f"stof{k}") == "Real" for k in range(1, 6)))

        csv = ogrinfo(options.ogrinfo, "-al", str(work / "p.csv"))
        expect("CSV: 5 points", "Geometry: Point" in csv
               and "Feature Count: 5" in csv)
        expect("CSV: EPSG 25832", 'PROJCRS["ETRS89 / UTM zone 32N"' in csv
               and csv.rstrip().count('ID["EPSG",25832]') >= 1)
        typed = fields(csv)
        expect(f"CSV: typed fields, {typed}",
               typed.get("nr") == "Integer" and typed.get("navn") == "String"
               and typed.get("x") == "Real" and typed.get("stof1") == "Real")
        expect("CSV: the example's coordinates exactly",
               all(f"POINT ({p})" in csv for p in
                   ["575123.45 6223456.7", "575410.2 6223101.35",
                    "576001.75 6222875.25"]))
        centres = ogrinfo(options.ogrinfo, "-al",
                          str(work / "p_tyngdepunkter.csv"))
        expect("CSV: 4 centres in EPSG 25832, substance 1's exactly",
               "Feature Count: 4" in centres
               and 'PROJCRS["ETRS89 / UTM zone 32N"' in centres
               and "POINT (575179.715553236 6223521.95511482)" in centres
               and "punktv_x (Real) = 575179.7" in centres)
        typed = fields(centres)
        expect(f"CSV: the centres' fields typed, {typed}",
               typed.get("stof") == "Integer" and typed.get("sum") == "Real"
               and typed.get("x") == "Real" and typed.get("punktv_y") == "Real")

        (work / "navne.kld").write_bytes(NAMES)
        subprocess.run([kildekort, "--geojson", "n.geojson", "--csv", "n.csv",
                        "--epsg", "32632", "navne.kld"], cwd=work,
                       capture_output=True, check=True)
        names = ogrinfo(options.ogrinfo, "-al", str(work / "n.geojson"))
        expect("GeoJSON: the file's system named",
               '"kildesystem": "EPSG:32632"' in
               (work / "n.geojson").read_text())
        # Three placed sources and the centre of substance 3: source 4 has
        # no finite x, and so substance 1 no finite centre, nor substance 2
        # with its infinite emission.
        centres = ogrinfo(options.ogrinfo, "-al",
                          str(work / "n_tyngdepunkter.geojson"))
        expect("GeoJSON: what is not finite is left out",
               "Feature Count: 3" in names and "Ude" not in names
               and "Feature Count: 1" in centres
               and "stof (Integer) = 3" in centres)
        expect("GeoJSON: names decoded",
               'navn (String) = K\u00e6r "\u00f8st"' in names
               and "navn (String) = Gr\u00e6s" in names)
        csv = ogrinfo(options.ogrinfo, "-al", str(work / "n.csv"))
        expect("CSV: every source a row, a NUL in a name no row's end",
               "Feature Count: 4" in csv
               and "navn (String) = A\ufffdB" in csv)
        expect("CSV: a quote and Danish letters in a name",
               'navn (String) = K\u00e6r "\u00f8st"' in csv
               and "POINT (575300 6223500)" in csv)
        expect("CSV: no value for substance 2 is an empty field, no value",
               re.search(r"nr \(Integer\) = 1\n.*\n.*\n.*\n"
                         r"  stof1 \(Real\) = 1\n  stof3 \(Real\) = 2\n",
                         csv) is not None)
        expect("CSV: an infinite value is an empty field, no invalid value",
               "Invalid value" not in subprocess.run(
                   [options.ogrinfo, "-ro", "-al", str(work / "n.csv")],
                   capture_output=True, text=True).stderr)
    for fault in faults:
        print("FAILED:", fault)
    print(f"{len(faults)} checks failed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
