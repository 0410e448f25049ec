#!/usr/bin/env python3
"""kildekort with the user's files and streams: an output that is the data
file through a link is refused, devices may be named freely, a data file
its owner may not read is said in the system's words (a mode Windows does
not have), a reader that
has gone or a full disk ends the run with status 1 before any file is
written, the memory stays within 64 MB plus 16 bytes per byte of the data
file whatever its repeat counts, and running out of memory is one Danish
line and status 1.

Usage: safety_test.py --kildekort K --example punkter.kld [--no-memory-checks]
"""

import argparse
import os
import pathlib
import resource
import shutil
import subprocess
import sys
import tempfile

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
                  for e in (".csvt", ".prj")))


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
