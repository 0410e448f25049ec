#!/usr/bin/env python3
"""kildekort with the user's files and streams: an output that is the data
file through a link is refused, and so is a pipe that is the data file or
that two outputs name, while devices may be named freely; a data file
its owner may not read is said in the system's words (a mode Windows does
not have), a reader that
has gone or a full disk ends the run with status 1 before any file is
written, an output that refuses writing is refused before any is written,
a replaced output keeps its mode, and nothing an earlier run left beside an
output blocks a later one; a run stopped by a signal while it writes ends
by the signal and leaves only whole files; the memory stays within 64 MB
plus 16 bytes per byte of the data file whatever its repeat counts, running
out of memory is one Danish line that says what was being done and status
1, and the GIS files stay of the order of the data file.

Usage: safety_test.py --kildekort K --example punkter.kld [--no-memory-checks]
"""

import argparse
import os
import pathlib
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

failures = []


def check(what, condition, detail=""):
    if not condition:
        failures.append(f"{what}: {detail}")


def run(kildekort, args, cwd, **kw):
    return subprocess.run([kildekort, *args], cwd=cwd, capture_output=True,
                          timeout=120, **kw)


def link_to_the_data_file(kildekort, work, example):
    data = work / "punkter.kld"
    shutil.copy(example, data)
    (work / "link.kld").symlink_to("punkter.kld")
    r = run(kildekort, ["--geojson", "link.kld", "punkter.kld"], work)
    check("an output linked to the data file", r.returncode == 2,
          f"status {r.returncode}, {r.stderr!r}")
    check("the data file kept", data.read_bytes() == example.read_bytes())
    check("no map written", not (work / "punkter.svg").exists())
    check("one line", r.stderr.count(b"\n") == 1, repr(r.stderr))


def devices(kildekort, work):
    r = run(kildekort, ["--svg", "/dev/null", "--geojson", "/dev/null",
                        "--csv", "/dev/null", "punkter.kld"], work)
    check("devices named twice", r.returncode == 0,
          f"status {r.returncode}, {r.stderr!r}")
    check("no files beside a device",
          not any(pathlib.Path(f"/dev/null{e}").exists()
                  for e in (".csvt", ".prj", "_tyngdepunkter")))


def pipes(kildekort, work, example):
    # The data file through a pipe, named as an output too: refused at once,
    # not read and written for ever.
    many = example.read_bytes()
    r = subprocess.run([kildekort, "--svg", "/dev/stdin", "/dev/stdin"],
                       cwd=work, input=many, capture_output=True, timeout=60)
    check("a pipe that is the data file", r.returncode == 2 and
          r.stderr.count(b"\n") == 1, f"status {r.returncode}, {r.stderr!r}")
    # One pipe named by two outputs would interleave them.
    r = run(kildekort, ["--svg", "/dev/stdout", "--geojson", "/dev/stdout",
                        "punkter.kld"], work)
    check("a pipe named twice", r.returncode == 2 and
          r.stderr.endswith("er den samme fil\n".encode()),
          f"status {r.returncode}, {r.stderr!r}")


def temporaries_beside(work, output=""):
    """What stands beside outputs: a temporary, or a lock of an older kind
    (beside the output named, or beside any)."""
    def left(name):
        if output:
            return name.startswith(output + ".")
        return name.endswith((".tmp", ".lock")) and \
            name not in ("punkter.svg.lock", "x.lock", "kort.lock")
    return sorted(p.name for p in work.iterdir() if left(p.name))


def read_only_and_modes(kildekort, work):
    # An output without the owner's write bit is refused before any file is
    # written, root or not.
    for name in ("punkter.svg", "k.geojson"):
        (work / name).unlink(missing_ok=True)
    (work / "k.geojson").write_text("gammel")
    (work / "k.geojson").chmod(0o444)
    r = run(kildekort, ["--geojson", "k.geojson", "punkter.kld"], work)
    check("a read-only output", r.returncode == 1 and r.stderr ==
          "kildekort: kan ikke skrive k.geojson: filen er skrivebeskyttet\n"
          .encode(), f"status {r.returncode}, {r.stderr!r}")
    check("nothing written before it", r.stdout == b"" and
          not (work / "punkter.svg").exists() and
          (work / "k.geojson").read_text() == "gammel")
    # A replaced output keeps its mode.
    (work / "k.geojson").chmod(0o640)
    r = run(kildekort, ["--geojson", "k.geojson", "punkter.kld"], work)
    mode = stat.S_IMODE((work / "k.geojson").stat().st_mode)
    check("a replaced output's mode", r.returncode == 0 and mode == 0o640,
          f"status {r.returncode}, mode {mode:o}")
    # What an earlier run left beside an output, and names that look like a
    # lock, block nothing and are kept.
    (work / "punkter.svg.lock").write_text("efterladt")
    (work / "x.lock").unlink(missing_ok=True)
    r = run(kildekort, ["--svg", "x.lock", "--geojson", "x", "punkter.kld"],
            work)
    check("names of locks", r.returncode == 0 and
          (work / "x.lock").read_bytes().startswith(b"<?xml") and
          (work / "punkter.svg.lock").read_text() == "efterladt",
          f"status {r.returncode}, {r.stderr!r}")
    shutil.copy(work / "punkter.kld", work / "kort.lock")
    r = run(kildekort, ["--svg", "kort", "kort.lock"], work)
    check("a data file named as a lock", r.returncode == 0 and
          (work / "kort.lock").read_bytes() ==
          (work / "punkter.kld").read_bytes(),
          f"status {r.returncode}, {r.stderr!r}")
    check("no temporary left", temporaries_beside(work) == [],
          temporaries_beside(work))


def minimal_sources(count):
    """Sources of the fewest bytes a block can have."""
    lines = [str(count), *["h"] * 5]
    for i in range(count):
        lines += [f"{i} A {i % 1000} {i // 1000}", "1", "c"]
    return "\n".join(lines) + "\n"


def stopped_while_writing(kildekort, work):
    # A run stopped while it writes its GeoJSON ends by the signal, leaves no
    # temporary and the old file as it was; the next run is not blocked.
    (work / "big.kld").write_text(minimal_sources(300000))
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        (work / "big.geojson").write_text("gammel")
        process = subprocess.Popen(
            [kildekort, "--svg", "/dev/null", "--geojson", "big.geojson",
             "big.kld"], cwd=work, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 60
        while not temporaries_beside(work, "big.geojson") and \
                process.poll() is None and time.monotonic() < deadline:
            time.sleep(0.001)
        process.send_signal(number)
        status = process.wait(timeout=60)
        check(f"stopped by {number.name}", status in (-number, 0),
              f"status {status}")
        check(f"nothing left after {number.name}",
              temporaries_beside(work, "big.geojson") == [],
              temporaries_beside(work, "big.geojson"))
        if status == -number:
            check(f"the old file after {number.name}",
                  (work / "big.geojson").read_text() == "gammel")
    r = run(kildekort, ["--svg", "/dev/null", "--geojson", "big.geojson",
                        "big.kld"], work)
    check("the next run", r.returncode == 0, f"{r.returncode} {r.stderr!r}")


def bounded_gis_files(kildekort, work):
    # One record B of a thousand values among many of one: the GeoJSON gives
    # each source its own, and the CSV, all but empty, is not written.
    count = 20000
    lines = [str(count), *["h"] * 5]
    for i in range(count):
        lines += [f"{i} A {i % 100} {i // 100}",
                  "1000*1" if i == 7 else "1", "c"]
    (work / "one.kld").write_text("\n".join(lines) + "\n")
    size = (work / "one.kld").stat().st_size
    r = run(kildekort, ["--svg", "one.svg", "--geojson", "one.geojson",
                        "--csv", "one.csv", "one.kld"], work)
    text = r.stderr.decode("utf-8")
    check("a CSV of empty cells", r.returncode == 1 and
          text.startswith("kildekort: CSV-filen one.csv skrives ikke: den "
                          "ville f\u00e5 19979001 tomme felter, flere end ti "
                          "gange filens 20999 v\u00e6rdier") and
          text.count("\n") == 1, f"status {r.returncode}, {text!r}")
    check("no CSV", not (work / "one.csv").exists() and
          not (work / "one.csvt").exists())
    geojson = (work / "one.geojson").stat().st_size
    check("the GeoJSON of the order of the file", geojson < 40 * size,
          f"{geojson} B from {size} B")
    check("the map written", (work / "one.svg").exists())
    # A file whose every record B gives the same thirty values is written.
    lines = [str(count), *["h"] * 5]
    for i in range(count):
        lines += [f"{i} A {i % 100} {i // 100}", "30*0", "c"]
    (work / "thirty.kld").write_text("\n".join(lines) + "\n")
    r = run(kildekort, ["--svg", "/dev/null", "--csv", "thirty.csv",
                        "thirty.kld"], work)
    check("a full CSV", r.returncode == 0 and (work / "thirty.csv").exists(),
          f"status {r.returncode}, {r.stderr!r}")


def unreadable(kildekort, work, example):
    data = work / "unread.kld"
    shutil.copy(example, data)
    data.chmod(0)
    r = run(kildekort, ["unread.kld"], work)
    check("an unreadable data file", r.returncode == 1 and r.stderr ==
          "kildekort: datafilen kan ikke l\u00e6ses: unread.kld: Permission "
          "denied\n".encode(), f"status {r.returncode}, {r.stderr!r}")
    check("no map of it", not (work / "unread.svg").exists())
    data.chmod(0o600)


def closed_pipe(kildekort, work):
    (work / "punkter.svg").unlink(missing_ok=True)
    read_end, write_end = os.pipe()
    os.close(read_end)
    r = subprocess.run([kildekort, "--csv", "t.csv", "punkter.kld"], cwd=work,
                       stdout=write_end, stderr=subprocess.PIPE, timeout=60)
    os.close(write_end)
    check("a reader that has gone", r.returncode == 1 and r.stderr == b"",
          f"status {r.returncode}, {r.stderr!r}")
    check("no file written after it",
          not (work / "punkter.svg").exists() and not (work / "t.csv").exists())


def full_disk(kildekort, work):
    with open("/dev/full", "wb") as full:
        r = subprocess.run([kildekort, "punkter.kld"], cwd=work, stdout=full,
                           stderr=subprocess.PIPE, timeout=60)
    text = r.stderr.decode("utf-8")
    check("a full disk", r.returncode == 1 and
          text.startswith("kildekort: standardoutput kan ikke skrives: ") and
          text.count("\n") == 1, f"status {r.returncode}, {text!r}")
    check("no map after a lost table", not (work / "punkter.svg").exists())


def peak_of(command, cwd, limit=None):
    """Peak resident memory of one run (bytes) and its result."""
    script = ("import resource, subprocess, sys\n"
              "limit = int(sys.argv[1])\n"
              "def cap():\n"
              "    if limit: resource.setrlimit(resource.RLIMIT_AS, (limit, limit))\n"
              "r = subprocess.run(sys.argv[2:], preexec_fn=cap, capture_output=True)\n"
              "peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss\n"
              "sys.stdout.write(f'{r.returncode} {peak * 1024}\\n')\n"
              "sys.stdout.flush()\n"
              "sys.stderr.buffer.write(r.stderr)\n")
    r = subprocess.run([sys.executable, "-c", script, str(limit or 0),
                        *command], cwd=cwd, capture_output=True, timeout=300)
    status, peak = r.stdout.split()
    return int(status), int(peak), r.stderr


def repeats(blocks):
    """Blocks of about 16 bytes, each asking for 999 null values by a repeat
    count, the sources spread over a grid."""
    lines = [str(blocks), *["h"] * 5]
    for i in range(blocks):
        lines += [f"{i % 1000} A {i % 997} {i // 997}", "1 999*", ""]
    return "\n".join(lines) + "\n"


def bounded_memory(kildekort, work):
    # Repeat counts, and records B of many written-out values: both stay
    # within the bound.
    files = {"repeats.kld": repeats(200000)}
    values = " ".join(str(k % 10) for k in range(300000))
    files["written.kld"] = "\n".join(
        ["8", *["h"] * 5] +
        [x for i in range(8) for x in (f"{i} B {i} 0", values, "")]) + "\n"
    for name, text in files.items():
        (work / name).write_text(text)
        size = (work / name).stat().st_size
        status, peak, err = peak_of(
            [kildekort, "--svg", "/dev/null", "--csv", "/dev/null", name],
            work)
        bound = 64 * 2**20 + 16 * size
        check(f"memory on {name}", status == 0 and peak < bound,
              f"status {status}, peak {peak} B, bound {bound} B, {err!r}")


def out_of_memory(kildekort, work):
    # A file that needs some 150 MB, under an address-space limit of 48 MB.
    (work / "large.kld").write_text(repeats(1000000))
    status, _, err = peak_of([kildekort, "--svg", "/dev/null", "large.kld"],
                             work, limit=48 * 2**20)
    text = err.decode("utf-8", "replace")
    check("out of memory", status == 1 and text ==
          "kildekort: der er ikke hukommelse nok til datafilen\n",
          f"status {status}, {text!r}")
    # Memory that runs out while the map is written: the message names it,
    # and no temporary is left. The limits step up from where the file can
    # no longer be read to where its map can be written.
    (work / "mil.kld").write_text(minimal_sources(1000000))
    writing = 0
    for megabytes in range(16, 200):
        status, _, err = peak_of([kildekort, "--svg", "mil.svg", "mil.kld"],
                                 work, limit=megabytes * 2**20)
        text = err.decode("utf-8", "replace")
        if status == 1 and "til at skrive" in text:
            writing += 1
            check("out of memory while writing", text ==
                  "kildekort: der er ikke hukommelse nok til at skrive "
                  "mil.svg\n", repr(text))
        check(f"nothing left at {megabytes} MB",
              temporaries_beside(work) == [], temporaries_beside(work))
        if status == 0:
            break
    check("a limit where the map runs out of memory", writing > 0)
    # A count the file does not hold reserves no memory: its fault comes
    # first, under a limit far below what the count would take.
    (work / "count.kld").write_text("2000000000\nh\nh\nh\nh\nh\n1 A 0 0\n1\nc\n")
    status, _, err = peak_of([kildekort, "--svg", "/dev/null", "count.kld"],
                             work, limit=40 * 2**20)
    text = err.decode("utf-8", "replace")
    check("a count the file does not hold", status == 1 and text.endswith(
          "filen har kun 1 kilde, men antallet siger 2000000000\n"),
          f"status {status}, {text!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kildekort", required=True)
    parser.add_argument("--example", required=True)
    parser.add_argument("--no-memory-checks", action="store_true")
    options = parser.parse_args()
    kildekort = str(pathlib.Path(options.kildekort).resolve())
    example = pathlib.Path(options.example)
    with tempfile.TemporaryDirectory(prefix="pv-kildekort-safety-") as scratch:
        work = pathlib.Path(scratch)
        link_to_the_data_file(kildekort, work, example)
        devices(kildekort, work)
        pipes(kildekort, work, example)
        read_only_and_modes(kildekort, work)
        stopped_while_writing(kildekort, work)
        bounded_gis_files(kildekort, work)
        unreadable(kildekort, work, example)
        closed_pipe(kildekort, work)
        full_disk(kildekort, work)
        if not options.no_memory_checks:
            bounded_memory(kildekort, work)
            out_of_memory(kildekort, work)
    for failure in failures:
        print("FAILED:", failure)
    print("safety: ok" if not failures else f"safety: {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
