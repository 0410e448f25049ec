#!/usr/bin/env python3
"""kildekort's GIS layers opened by QGIS itself, headless, as a user drags
them into the map window (QGIS's OGR reader).

For the bundled example, two plants 100 km apart, four sources on a
square's corners, three on a line but for a millimetre and a generated file
of 10 000 sources, each of the four
layers (the sources and the centres, as
GeoJSON and as CSV) opens in its system (EPSG:4326 for the GeoJSON, the
file's EPSG code for the CSV), its fields typed, with as many features as
the file holds and every value and point as the file writes it; the sources'
layers have each source's share of each substance besides. QGIS's
Mean coordinates (native:meancoordinates) over the sources' CSV layer,
weighted by each substance's field, lies within 1 mm of kildekort's centre
for every substance whose centre is defined and whose emissions are none
negative (QGIS refuses negative weights). What QGIS reads is printed, its
mean coordinates beside kildekort's table.

The polygon layers, the standard-distance circles and the deviational
ellipses, as GeoJSON and as CSV, open with one feature per substance and
their fields typed, the fields the figures computed here from the sources'
layer (float64, the weighted moments about the centre) within 1E-9
relative (Rotation within 1E-6 degrees, empty for a circle or one place),
empty where the substance has none. A substance has a ring where those
figures say it has a polygon, and none (the GeoJSON's null geometry, the
CSV's empty polygon) where not; each ring valid, closed, anticlockwise, of
max(72, ceil(pi / acos(1 - 1 / a))) vertices, and each GeoJSON ring, taken
by QGIS to the file's system, within 1 m of the CSV's, vertex by vertex.
The CSV layers open as polygons in the file's system even where no
substance has a ring (two plants have no ellipse); the GeoJSON layers as
polygons in EPSG:4326 where one has, and where none has as a table without
geometry, which is how QGIS reads a GeoJSON of null geometries. A field
null in every feature (the square's Rotation: its ellipse is a circle) is
text in the GeoJSON layer, which has no way to type it, and real in the
CSV, typed by its .csvt.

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

# Four equal sources on a square's corners: every ellipse a circle, whose
# Rotation is null in every feature.
SQUARE = """4 kilder
h1
h2
h3
h4
h5
1 NV 574000.0 6224000.0
1.0
1 1.0 1.0
2 NO 576000.0 6224000.0
1.0
1 1.0 1.0
3 SV 574000.0 6222000.0
1.0
1 1.0 1.0
4 SO 576000.0 6222000.0
1.0
1 1.0 1.0
"""

# Three stacks on a line but for a millimetre: an ellipse of 1.7 m by
# 0.67 mm, whose ring to the millimetre would fold on itself.
THIN = """3 kilder
h1
h2
h3
h4
h5
1 A 500000.0 6200000.0
1.0
1 1.0 1.0
2 B 500003.0 6200000.0
1.0
1 1.0 1.0
3 C 500001.5 6200000.001
1.0
1 1.0 1.0
"""

# The fields of each layer, by name, as QGIS's OGR reader types them; the
# sources' layers have stof1 ... stofm besides.
SOURCE_FIELDS = {"nr": "Integer", "navn": "String", "x": "Real", "y": "Real"}
CENTRE_FIELDS = {"stof": "Integer", "kilder": "Integer", "sum": "Real",
                 "x": "Real", "y": "Real", "punktv_x": "Real",
                 "punktv_y": "Real"}

CIRCLE_FIELDS = {"stof": "Integer", "CenterX": "Real", "CenterY": "Real",
                 "StdDist": "Real"}
ELLIPSE_FIELDS = {"stof": "Integer", "CenterX": "Real", "CenterY": "Real",
                  "XStdDist": "Real", "YStdDist": "Real", "Rotation": "Real"}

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


def shares_of(check, data, rows):
    """Each source's share of each substance, where its emissions are none
    negative and sum above 0, is its emission over their sum, to the nine
    significant digits the layers give."""
    wrong = 0
    k = 1
    while f"stof{k}" in rows[0][0]:
        values = [v[f"stof{k}"] for v, _ in rows]
        total = sum(q for q in values if q is not None)
        defined = total > 0 and all(q is None or q >= 0 for q in values)
        for (v, _), q in zip(rows, values):
            share = v[f"andel{k}"]
            if (share is None) != (q is None or not defined) or \
                    (share is not None and
                     abs(share - q / total) > 5e-9 * max(share, 1e-300)):
                wrong += 1
        k += 1
    check.expect(f"{data.name}: {wrong} shares not each source's emission "
                 "over the substance's sum", wrong == 0)


def independent_spreads(rows, centres, substances):
    """Each substance's circle and ellipse fields from the sources' layer:
    the weighted second moments about its centre, float64, written out,
    None where it has none; and whether each has a polygon."""
    spreads = {}
    for k in range(1, substances + 1):
        centre = centres.get(k)
        circle = {"stof": k, "CenterX": None, "CenterY": None,
                  "StdDist": None}
        ellipse = {"stof": k, "CenterX": None, "CenterY": None,
                   "XStdDist": None, "YStdDist": None, "Rotation": None}
        spread = {"circle": circle, "ellipse": ellipse,
                  "circle_ring": False, "ellipse_ring": False}
        spreads[k] = spread
        if centre is None:
            continue
        X, Y = centre["x"], centre["y"]
        for fields in (circle, ellipse):
            fields.update(CenterX=X, CenterY=Y)
        placed = [(v["x"], v["y"], v[f"stof{k}"]) for v, _ in rows
                  if v[f"stof{k}"] is not None and v["x"] is not None
                  and v["y"] is not None]
        w = sum(q for _, _, q in placed)
        if any(q < 0 for _, _, q in placed) or not w > 0:
            continue
        sxx = sum(q * (x - X) ** 2 for x, y, q in placed) / w
        syy = sum(q * (y - Y) ** 2 for x, y, q in placed) / w
        sxy = sum(q * (x - X) * (y - Y) for x, y, q in placed) / w
        sd = math.sqrt(sxx + syy)
        mean, radius = (sxx + syy) / 2, math.hypot((sxx - syy) / 2, sxy)
        l1, l2 = mean + radius, max(0.0, mean - radius)
        # The long axis's bearing, clockwise from north.
        bearing = (90 - math.degrees(0.5 * math.atan2(2 * sxy, sxx - syy))) \
            % 180
        circle["StdDist"] = sd
        spread["circle_ring"] = sd > 0
        if sd == 0:
            # One place: semi-axes 0 and no bearing.
            ellipse.update(XStdDist=0.0, YStdDist=0.0)
        elif l2 > 1e-10 * l1:
            ellipse.update(
                XStdDist=math.sqrt(2 * l2), YStdDist=math.sqrt(2 * l1),
                Rotation=None if l1 - l2 <= 1e-9 * (l1 + l2) else bearing)
            spread["ellipse_ring"] = True
        else:
            # A line: its bearing, and no polygon.
            ellipse.update(XStdDist=0.0, YStdDist=math.sqrt(2 * l1),
                           Rotation=bearing)
    return spreads


def ring_of(geometry):
    """The exterior ring's vertices of a QGIS polygon."""
    return [(p.x(), p.y()) for p in geometry.constGet().exteriorRing().points()]


def anticlockwise(ring):
    return sum(x0 * y1 - x1 * y0
               for (x0, y0), (x1, y1) in zip(ring, ring[1:])) > 0


def check_polygons(qgis, check, work, stem, epsg, types, expected, rings):
    """A polygon layer as GeoJSON and as CSV, as QGIS reads them, against
    the fields computed here (expected: by substance; rings: the
    substances that have a polygon)."""
    from qgis.core import (QgsCoordinateReferenceSystem,
                           QgsCoordinateTransform, QgsProject, QgsWkbTypes)
    system = f"EPSG:{epsg}"
    layers = {}
    for suffix, crs in [(".csv", system), (".geojson", "EPSG:4326")]:
        path = work / f"k_{stem}{suffix}"
        layer = qgis.layer(path)
        if not layer.isValid():
            check.expect(f"{path.name}: QGIS opens it", False)
            return
        fields = {f.name(): f.typeName() for f in layer.fields()}
        features = sorted(layer.getFeatures(), key=lambda f: f["stof"])
        shape = QgsWkbTypes.displayString(layer.wkbType())
        print(f"  {path.name}: {layer.crs().authid() or 'no system'}, "
              f"{len(features)} features, {shape}, "
              f"fields {', '.join(f'{n} {t}' for n, t in fields.items())}")
        # QGIS takes a GeoJSON of null geometries for a table.
        polygons = suffix == ".csv" or bool(rings)
        check.expect(f"{path.name}: {crs if polygons else 'no system'}, "
                     f"not {layer.crs().authid()}",
                     layer.crs().authid() == (crs if polygons else ""))
        check.expect(f"{path.name}: {shape}",
                     shape == ("Polygon" if polygons else "NoGeometry"))
        want = dict(types, WKT="String") if suffix == ".csv" else types
        if suffix == ".geojson":
            # GeoJSON types a field by its values: null in every feature,
            # it is text.
            want = {n: "String" if all(e[n] is None for e in
                                       expected.values()) else t
                    for n, t in want.items()}
        check.expect(f"{path.name}: fields {fields}, not {want}",
                     fields == want)
        check.expect(f"{path.name}: substances "
                     f"{[f['stof'] for f in features]}, not {sorted(expected)}",
                     [f["stof"] for f in features] == sorted(expected))
        wrong = 0
        for feature in features:
            e = expected.get(feature["stof"], {})
            for name, value in e.items():
                got = feature[name]
                if value is None or is_null(got):
                    wrong += (value is None) != is_null(got)
                elif name == "Rotation":
                    wrong += abs(got - value) > 1e-6
                else:
                    wrong += abs(got - value) > 1e-9 * abs(value)
            if feature["stof"] not in rings:
                if not feature.geometry().isEmpty():
                    print(f"  {path.name}: substance {feature['stof']} has "
                          "a geometry, and no polygon")
                    wrong += 1
                continue
            ring = ring_of(feature.geometry())
            a = e.get("StdDist", e.get("YStdDist", 0))
            n = 72 if a <= 1 else \
                max(72, math.ceil(math.pi / math.acos(1 - 1 / a)))
            if not (feature.geometry().type() == QgsWkbTypes.PolygonGeometry
                    and len(ring) == n + 1 and ring[0] == ring[-1]
                    and anticlockwise(ring)
                    and feature.geometry().isGeosValid()):
                print(f"  {path.name}: substance {feature['stof']}'s ring of "
                      f"{len(ring)} vertices, not a valid closed "
                      f"anticlockwise ring of {n} + 1")
                wrong += 1
        check.expect(f"{path.name}: {wrong} fields or rings not as computed",
                     wrong == 0)
        layers[suffix] = [f for f in features if f["stof"] in rings]
    to_system = QgsCoordinateTransform(
        QgsCoordinateReferenceSystem("EPSG:4326"),
        QgsCoordinateReferenceSystem(system), QgsProject.instance())
    farthest = 0.0
    for grid, geographic in zip(layers[".csv"], layers[".geojson"]):
        projected = geographic.geometry()
        projected.transform(to_system)
        a, b = ring_of(grid.geometry()), ring_of(projected)
        farthest = max([farthest, *(math.dist(p, q) for p, q in zip(a, b))]) \
            if len(a) == len(b) else math.inf
    print(f"  k_{stem}: GeoJSON in {system} at most {farthest:.4f} m from "
          "the CSV, vertex by vertex")
    check.expect(f"k_{stem}: the GeoJSON's rings in {system} within 1 m of "
                 f"the CSV's, not {farthest} m", farthest <= 1.0)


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
    measures = [n for n in header.split(",") if n.startswith(("stof", "andel"))]
    source_types = dict(SOURCE_FIELDS, **{n: "Real" for n in measures})
    system = f"EPSG:{epsg}"
    source_rows = csv_rows(csv_sources, source_types)
    sources = check_layer(qgis, check, csv_sources, system, source_types,
                          source_rows)
    shares_of(check, data, source_rows)
    centres_csv = work / "k_tyngdepunkter.csv"
    centre_rows = csv_rows(centres_csv, CENTRE_FIELDS)
    check_layer(qgis, check, centres_csv, system, CENTRE_FIELDS, centre_rows)
    # GeoJSON types a field by its values: one null in every feature, the
    # share of a substance whose shares are not defined, is text.
    geojson_types = {n: "String" if all(v[n] is None for v, _ in source_rows)
                     and n.startswith("andel") else t
                     for n, t in source_types.items()}
    check_layer(qgis, check, work / "k.geojson", "EPSG:4326", geojson_types,
                geojson_rows(work / "k.geojson", source_types))
    check_layer(qgis, check, work / "k_tyngdepunkter.geojson", "EPSG:4326",
                CENTRE_FIELDS,
                geojson_rows(work / "k_tyngdepunkter.geojson", CENTRE_FIELDS))
    centres = {values["stof"]: values for values, _ in centre_rows}
    spreads = independent_spreads(
        source_rows, centres, sum(n.startswith("stof") for n in measures))
    for stem, kind, types in [("standardafstand", "circle", CIRCLE_FIELDS),
                              ("ellipser", "ellipse", ELLIPSE_FIELDS)]:
        check_polygons(qgis, check, work, stem, epsg, types,
                       {k: s[kind] for k, s in spreads.items()},
                       {k for k, s in spreads.items() if s[kind + "_ring"]})
    if sources is None:
        return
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
        (work / "kvadrat.kld").write_text(SQUARE)
        (work / "tynd.kld").write_text(THIN)
        subprocess.run([sys.executable, options.generator, "--sources",
                        "10000", "--seed", "1", "--quiet", "--out",
                        str(work / "kilder-10000.kld")], check=True)
        for name, epsg in [("punkter.kld", 25832), ("to-vaerker.kld", 25832),
                           ("kvadrat.kld", 25832), ("tynd.kld", 25832),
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
