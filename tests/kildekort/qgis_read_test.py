#!/usr/bin/env python3
"""kildekort's GIS layers opened by QGIS itself, headless, as a user drags
them into the map window (QGIS's OGR reader).

For the bundled example, two plants 100 km apart and a generated file of
10 000 sources, each of the four layers (the sources and the centres, as
GeoJSON and as CSV) opens in its system (EPSG:4326 for the GeoJSON, the
file's EPSG code for the CSV), its fields typed, with as many features as
the file holds and every value and point as the file writes it. QGIS's
Mean coordinates (native:meancoordinates) over the sources' CSV layer,
weighted by each substance's field, lies within 1 mm of kildekort's centre
for every substance whose centre is defined and whose emissions are none
negative (QGIS refuses negative weights). What QGIS reads is printed, its
mean coordinates beside kildekort's table.

The test runs under an interpreter that imports qgis: Debian's
/usr/bin/python3 first, then the python3 on the path, then the one that
started it. Where none does, QGIS is not installed and the test is skipped
(status 77); where one does, a QGIS that does not start fails it.

Usage: qgis_read_test.py --kildekort K --example punkter.kld --generator G
"""

import argparse
import csv
import io
import json
import math
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77

# Two plants 100 km apart on the same northing: substance 1 weighs them
# alike, substance 2 three to one.
TWO_PLANTS = """2 kilder
h1
h2
h3
h4
h5
1 'VAERK A' 500000.0 6200000.0
10.0 2.0
1 1.0 1.0
2 'VAERK B' 600000.0 6200000.0
10.0 6.0
1 1.0 1.0
"""

# The fields of each layer, by name, as QGIS's OGR reader types them; the
# sources' layers have stof1 ... stofm besides.
SOURCE_FIELDS = {"nr": "Integer", "navn": "String", "x": "Real", "y": "Real"}
CENTRE_FIELDS = {"stof": "Integer", "kilder": "Integer", "sum": "Real",
                 "x": "Real", "y": "Real", "punktv_x": "Real",
                 "punktv_y": "Real"}

# A row of kildekort's table with a defined centre.
TABLE_ROW = re.compile(r"^ *(\d+) +(\d+) +(\S+) +(\S+) +(\S+)$", re.MULTILINE)


def qgis_interpreter():
    """The first interpreter that imports qgis, or None."""
    candidates = ["/usr/bin/python3", shutil.which("python3"), sys.executable]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    seen = set()
    for python in candidates:
        if not python or python in seen or not os.access(python, os.X_OK):
            continue
        seen.add(python)
        if subprocess.run([python, "-c", "import qgis.core"], env=env,
                          capture_output=True).returncode == 0:
            return python
    return None


class Qgis:
    """QGIS started headless, with its processing framework."""

    def __init__(self):
        from qgis.core import QgsApplication
        QgsApplication.setPrefixPath("/usr", True)
        self.app = QgsApplication([], False)
        self.app.initQgis()
        sys.path.append("/usr/share/qgis/python/plugins")
        from processing.core.Processing import Processing
        Processing.initialize()
        import processing
        self.processing = processing
        registry = QgsApplication.processingRegistry()
        if registry.algorithmById("native:meancoordinates") is None:
            raise RuntimeError("QGIS started without native:meancoordinates")

    def layer(self, path):
        from qgis.core import QgsVectorLayer
        return QgsVectorLayer(str(path), path.stem, "ogr")

    def mean_coordinates(self, layer, weight):
        result = self.processing.run("native:meancoordinates", {
            "INPUT": layer, "WEIGHT": weight, "UID": None,
            "OUTPUT": "memory:"})
        features = list(result["OUTPUT"].getFeatures())
        point = features[0].geometry().asPoint()
        return point.x(), point.y()


def is_null(value):
    return value is None or (hasattr(value, "isNull") and value.isNull())


def geojson_rows(path, names):
    """The features of a GeoJSON file as kildekort writes it: each as its
    properties by field name (None where absent or null) and its point."""
    rows = []
    for feature in json.loads(path.read_text(encoding="utf-8"))["features"]:
        properties = feature["properties"]
        point = tuple(feature["geometry"]["coordinates"])
        rows.append(({n: properties.get(n) for n in names}, point))
    return rows


def csv_rows(path, types):
    """The rows of a CSV file as kildekort writes it, each as its values by
    field name (typed as the .csvt says, None where empty) and its point."""
    rows = []
    text = path.read_bytes().decode("utf-8")
    for record in csv.DictReader(io.StringIO(text, newline="")):
        values = {}
        for name, kind in types.items():
            field = record[name]
            if field == "":
                values[name] = None
            elif kind == "Integer":
                values[name] = int(field)
            elif kind == "Real":
                values[name] = float(field)
            else:
                values[name] = field
        rows.append((values, (float(record["x"]), float(record["y"]))))
    return rows


class Check:
    def __init__(self):
        self.faults = []

    def expect(self, what, condition):
        if not condition:
            self.faults.append(what)
            print("FAILED:", what)


def check_layer(qgis, check, path, system, types, rows):
    """One layer as QGIS reads it, against the rows the file holds; prints
    what QGIS reads."""
    layer = qgis.layer(path)
    if not layer.isValid():
        check.expect(f"{path.name}: QGIS opens it", False)
        return None
    fields = {f.name(): f.typeName() for f in layer.fields()}
    features = sorted(layer.getFeatures(), key=lambda f: f.id())
    print(f"  {path.name}: {layer.crs().authid()}, {len(features)} features,"
          f" fields {', '.join(f'{n} {t}' for n, t in fields.items())}")
    check.expect(f"{path.name}: {system}, not {layer.crs().authid()}",
                 layer.crs().authid() == system)
    check.expect(f"{path.name}: fields {fields}, not {types}", fields == types)
    check.expect(f"{path.name}: {len(features)} features, not {len(rows)}",
                 len(features) == len(rows))
    wrong = 0
    for feature, (values, point) in zip(features, rows):
        p = feature.geometry().asPoint()
        if (p.x(), p.y()) != point:
            wrong += 1
        for name, value in values.items():
            got = feature[name]
            if (value is None) != is_null(got) or \
                    (value is not None and got != value):
                wrong += 1
    check.expect(f"{path.name}: {wrong} values or points not as written",
                 wrong == 0)
    return layer


def check_file(qgis, check, kildekort, work, data, epsg):
    """Every layer of one data file, and QGIS's mean coordinates beside the
    table."""
    print(f"{data.name}:")
    run = subprocess.run(
        [kildekort, "--svg", "/dev/null", "--geojson", "k.geojson", "--csv",
         "k.csv", "--epsg", str(epsg), data.name], cwd=work,
        capture_output=True, check=True, text=True, encoding="utf-8")
    table = {int(m[1]): (m[4], m[5]) for m in TABLE_ROW.finditer(run.stdout)}
    substances = max(table) if table else 0
    csv_sources = work / "k.csv"
    header = csv_sources.read_bytes().decode("utf-8").split("\r\n", 1)[0]
    stof = [n for n in header.split(",") if n.startswith("stof")]
    source_types = dict(SOURCE_FIELDS, **{n: "Real" for n in stof})
    system = f"EPSG:{epsg}"
    sources = check_layer(qgis, check, csv_sources, system, source_types,
                          csv_rows(csv_sources, source_types))
    centres_csv = work / "k_tyngdepunkter.csv"
    centre_rows = csv_rows(centres_csv, CENTRE_FIELDS)
    check_layer(qgis, check, centres_csv, system, CENTRE_FIELDS, centre_rows)
    check_layer(qgis, check, work / "k.geojson", "EPSG:4326", source_types,
                geojson_rows(work / "k.geojson", source_types))
    check_layer(qgis, check, work / "k_tyngdepunkter.geojson", "EPSG:4326",
                CENTRE_FIELDS,
                geojson_rows(work / "k_tyngdepunkter.geojson", CENTRE_FIELDS))
    if sources is None:
        return
    centres = {values["stof"]: values for values, _ in centre_rows}
    check.expect(f"{data.name}: the table's centres {sorted(table)} are the"
                 f" layer's {sorted(centres)}", sorted(table) == sorted(centres))
    print("  Stof  kildekort x, y (table)     QGIS Mean coordinates x, y"
          "                       off")
    compared = 0
    for k in range(1, substances + 1):
        if k not in centres:
            continue
        exact = (centres[k]["x"], centres[k]["y"])
        check.expect(f"{data.name}: substance {k}'s centre in the table, "
                     f"{table[k]}, is the layer's {exact} to the centimetre",
                     table[k] == (f"{exact[0]:.2f}", f"{exact[1]:.2f}"))
        weights = [values[f"stof{k}"] for values, _ in
                   csv_rows(csv_sources, {f"stof{k}": "Real"})]
        if any(w is not None and w < 0 for w in weights):
            print(f"  {k:4}  {table[k][0]} {table[k][1]}  (negative weights:"
                  " QGIS refuses them)")
            continue
        mean = qgis.mean_coordinates(sources, f"stof{k}")
        off = math.dist(mean, exact)
        print(f"  {k:4}  {table[k][0]} {table[k][1]}  "
              f"{mean[0]!r} {mean[1]!r}  {off * 1000:.6f} mm")
        check.expect(f"{data.name}: QGIS's mean coordinates of substance {k},"
                     f" {mean}, {off} m from kildekort's {exact}", off <= 1e-3)
        compared += 1
    check.expect(f"{data.name}: a mean compared", compared > 0)


def in_qgis(options):
    kildekort = str(pathlib.Path(options.kildekort).resolve())
    check = Check()
    qgis = Qgis()
    with tempfile.TemporaryDirectory(prefix="pv-kildekort-qgis-") as scratch:
        work = pathlib.Path(scratch)
        shutil.copy(options.example, work / "punkter.kld")
        (work / "to-vaerker.kld").write_text(TWO_PLANTS)
        subprocess.run([sys.executable, options.generator, "--sources",
                        "10000", "--seed", "1", "--quiet", "--out",
                        str(work / "kilder-10000.kld")], check=True)
        for name, epsg in [("punkter.kld", 25832), ("to-vaerker.kld", 25832),
                           ("kilder-10000.kld", 25832)]:
            check_file(qgis, check, kildekort, work, work / name, epsg)
    qgis.app.exitQgis()
    print(f"{len(check.faults)} checks failed")
    return 1 if check.faults else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kildekort", required=True)
    parser.add_argument("--example", required=True)
    parser.add_argument("--generator", required=True)
    parser.add_argument("--in-qgis", action="store_true",
                        help="run the checks here (this interpreter imports"
                        " qgis)")
    options = parser.parse_args()
    if options.in_qgis:
        return in_qgis(options)
    python = qgis_interpreter()
    if python is None:
        print("QGIS is not installed: no interpreter imports qgis "
              "(apt-get install qgis python3-qgis)")
        return SKIPPED
    print(f"QGIS under {python}")
    return subprocess.run(
        [python, __file__, "--in-qgis", *sys.argv[1:]],
        env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).returncode


if __name__ == "__main__":
    sys.exit(main())
