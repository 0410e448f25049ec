#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets, one directory per target.

  make_corpus.py OUT_DIR

OUT_DIR/fuzz_main_procedure
    For every end-to-end case under tests/cases: its console input, with the
    name of its point-source file replaced by the name the fuzzing seam
    serves, the separator line, and the file; every point-source file alone
    (the harness then types the name itself); and small files written by
    bench/gen_kld.py, with CR LF and with LF line ends.
OUT_DIR/fuzz_conversion
    Every distinct value text of those files, and spellings at the edges of
    the conversions.
OUT_DIR/fuzz_value_scanner
    Those files, each after item kinds and read limits.
OUT_DIR/fuzz_kildekort
    The data files of kildekort's cases under tests/kildekort/cases, the
    bundled example, and files that once made kildekort go wrong (kildekort
    reproductions below).

Seeds are named by the SHA-1 of their bytes, as libFuzzer names its own, so
the same seed is written once. The output depends only on the repository.
"""

import hashlib
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SEPARATOR = b"#kld#\n"  # fuzz_main_procedure.cpp: console input, then file
SERVED_NAME = b"punkter.kld"  # syscall_mock.h: the name the seam serves

# Value texts where the conversions change course: signs, exponent letters,
# range and rounding edges, the special spellings, integer limits.
EDGE_TEXTS = [
    "0", "-0", "+", "-", ".", "E5", "1.5E3", "1.5e+3", "1.5D-3", "1.5q3",
    "15+2", "1.5-3", "-.5", "5.", "0.1", "575123.45", "6223456.7",
    "3.4028235E38", "3.4028236E38", "-3.4028235E38", "1.17549435E-38",
    "1E-40", "2E-45", "1.4E-45", "1.40129846E-45", "1E-46", "1E4968",
    "1E4969", "-1E-4969", "16777217", "16777217.01", "12345678901234",
    "1.99999999999999999999", "INF", "-inf", "NaN", "-nan", "INFINITY",
    "2147483647", "2147483648", "-2147483648", "-2147483649", "--7",
    "+0012", "12345678", "123456789", "1e3", "1.2.3", "0x1p3",
]


# Data files that once made kildekort go wrong; the five header records and
# record C of each source are left empty.
def kildekort_file(sources):
    """A data file of the sources given as (record A, record B) pairs."""
    blocks = "".join(f"{a}\n{b}\n\n" for a, b in sources)
    return f"{len(sources)}\n" + "\n" * 5 + blocks


KILDEKORT_REPRODUCTIONS = [
    # Substance 2's centre near x = 1E37: its sum of emission is 1E-37.
    kildekort_file([("1 A 1 0", "1 1"), ("2 B 0 0", "1 -1"),
                    ("3 C 0 0", "1 1E-37")]),
    # A repeat count past the bound once the values have reached it.
    kildekort_file([("1 A 0 0", "1000*1 1 2000000000*1")]),
    # Many sources of 16 bytes each, each with 999 null values.
    kildekort_file([("1 A 0 0", "1 999*")] * 4000),
    # An extent of about 4E32 m.
    kildekort_file([("1 A 0 0", "1"), ("2 B 4E32 0", "1")]),
]


def write_seed(directory, data):
    name = hashlib.sha1(data).hexdigest()
    (directory / name).write_bytes(data)


def point_source_files(case):
    files = case / "files"
    if not files.is_dir():
        return []
    return sorted(p for p in files.rglob("*.kld") if p.is_file())


def console_input(case, source):
    """The case's console input, naming the file as the seam serves it."""
    stdin = case / "stdin"
    text = stdin.read_bytes() if stdin.is_file() else b""
    relative = source.relative_to(case / "files").as_posix().encode("latin-1")
    for spelling in (relative, relative.replace(b"/", b"\\"), source.name.encode("latin-1")):
        if spelling in text:
            return text.replace(spelling, SERVED_NAME)
    return text


def generated_files(scratch):
    script = ROOT / "bench" / "gen_kld.py"
    for sources, seed, lf in ((1, 1, False), (2, 2, True), (3, 3, False), (5, 4, True)):
        out = Path(scratch) / f"gen-{sources}-{seed}.kld"
        command = [sys.executable, str(script), "--sources", str(sources),
                   "--seed", str(seed), "--pool", "64", "--quiet", "--out", str(out)]
        if lf:
            command.append("--lf")
        subprocess.run(command, check=True)
        yield out.read_bytes()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = Path(sys.argv[1])
    main_dir = out / "fuzz_main_procedure"
    conversion_dir = out / "fuzz_conversion"
    scanner_dir = out / "fuzz_value_scanner"
    kildekort_dir = out / "fuzz_kildekort"
    all_dirs = (main_dir, conversion_dir, scanner_dir, kildekort_dir)
    for directory in all_dirs:
        directory.mkdir(parents=True, exist_ok=True)

    contents = []
    for case in sorted(p for p in (ROOT / "tests" / "cases").glob("*/*") if p.is_dir()):
        sources = point_source_files(case)
        if not sources:
            stdin = case / "stdin"
            write_seed(main_dir, (stdin.read_bytes() if stdin.is_file() else b"") + SEPARATOR)
        for source in sources:
            content = source.read_bytes()
            contents.append(content)
            write_seed(main_dir, console_input(case, source) + SEPARATOR + content)
            write_seed(main_dir, content)
    with tempfile.TemporaryDirectory() as scratch:
        for content in generated_files(scratch):
            contents.append(content)
            write_seed(main_dir, content)

    texts = set(EDGE_TEXTS)
    for content in contents:
        for token in re.split(rb"[ \t\r\n,/]+", content):
            if 0 < len(token) <= 40:
                texts.add(token.decode("latin-1"))
    for text in sorted(texts):
        write_seed(conversion_dir, text.encode("latin-1"))

    # The scanner's inputs: item kinds and read limits (fuzz_value_scanner.cpp)
    # before each file: the items of a source's record A, then of all three
    # kinds in turn, with reads whole and cut short.
    for content in contents:
        for head in (bytes([3, 0, 2, 1, 1, 0]), bytes([2, 1, 2, 0, 3, 7, 1, 200])):
            write_seed(scanner_dir, head + content)

    kildekort_cases = ROOT / "tests" / "kildekort" / "cases"
    for source in sorted(kildekort_cases.glob("*/*/files/*.kld")):
        write_seed(kildekort_dir, source.read_bytes())
    write_seed(kildekort_dir, (ROOT / "examples" / "punkter.kld").read_bytes())
    for content in KILDEKORT_REPRODUCTIONS:
        write_seed(kildekort_dir, content.encode("ascii"))

    for directory in all_dirs:
        print(f"{directory}: {len(os.listdir(directory))} seeds")


if __name__ == "__main__":
    main()
