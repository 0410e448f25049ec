#!/usr/bin/env python3
"""The longitudes and latitudes kildekort prints in its GeoJSON, against
PROJ's: a grid of sources from 500 km west to 500 km east of the central
meridian, from the equator to 80 degrees north (the same in the south for
a south zone), read from a point-source file in each of several systems,
and every printed coordinate within 2E-8 degrees of what
`cs2cs -f %.12f EPSG:<code> OGC:CRS84` gives.

Usage: projection_test.py --kildekort K --cs2cs C
"""

import argparse
import json
import pathlib
import subprocess
import sys
import tempfile

CODES = [25828, 25832, 25837, 32601, 32632, 32660, 32701, 32733, 32760]
TOLERANCE = 2e-8


def grid(south):
    eastings = [0 + 50000 * i for i in range(21)]
    # Northings of 0 to 80 degrees: 0 to about 8 880 km from the equator.
    spans = [222000 * j for j in range(41)]
    northings = [10000000 - n for n in spans] if south else spans
    return [(e, n) for e in eastings for n in northings]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kildekort", required=True)
    parser.add_argument("--cs2cs", required=True)
    options = parser.parse_args()
    kildekort = str(pathlib.Path(options.kildekort).resolve())
    worst = 0.0
    failures = []
    with tempfile.TemporaryDirectory(prefix="pv-kildekort-proj-") as scratch:
        work = pathlib.Path(scratch)
        for code in CODES:
            points = grid(south=code // 100 in (327,))
            lines = [str(len(points))] + ["h"] * 5
            for k, (e, n) in enumerate(points, start=1):
                lines += [f"{k} P{k} {e}.25 {n}.75", "1", ""]
            (work / "grid.kld").write_text("\n".join(lines) + "\n")
            subprocess.run([kildekort, "--epsg", str(code), "--svg",
                            "grid.svg", "--geojson", "grid.geojson",
                            "grid.kld"], cwd=work, check=True,
                           capture_output=True)
            features = json.loads((work / "grid.geojson").read_text())
            printed = [f["geometry"]["coordinates"]
                       for f in features["features"]]
            given = "".join(f"{e}.25 {n}.75\n" for e, n in points)
            reference = subprocess.run(
                [options.cs2cs, "-f", "%.12f", f"EPSG:{code}", "OGC:CRS84"],
                input=given, capture_output=True, text=True, check=True).stdout
            expected = [tuple(map(float, line.split()[:2]))
                        for line in reference.splitlines()]
            if len(printed) != len(expected):
                failures.append(f"EPSG:{code}: {len(printed)} points printed,"
                                f" {len(expected)} expected")
                continue
            for (lon, lat), (ref_lon, ref_lat), (e, n) in zip(
                    printed, expected, points):
                off = max(abs(lon - ref_lon), abs(lat - ref_lat))
                worst = max(worst, off)
                if off > TOLERANCE:
                    failures.append(f"EPSG:{code} {e}.25 {n}.75: {lon} {lat},"
                                    f" PROJ {ref_lon} {ref_lat}")
    for failure in failures[:20]:
        print("FAILED:", failure)
    print(f"{len(CODES)} systems, largest difference {worst:.2e} degrees")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
