#!/usr/bin/env python3
"""Writes realistic point-source files (*.kld) of a chosen size for the benchmarks.

Layout written (one record per line):
  record 1      n, the number of source blocks, right-aligned in 10 columns,
                optionally followed by a word
  records 2-6   five free-text header records (headings, units, column titles)
  per source    record A: number, name, x, y, height, diameter, temperature,
                          velocity
                record B: 5 to 10 emissions in mixed spellings
                          (1.234E-02, 0.12340E+01, 3.5e+01, 1.5D-3, 0.5, .25, 12)
                record C: time-variation code and a few factors

Emissions (--emissions): "mixed" as above; "exponent" as files written by
programs that edit their reals in exponent form: about 70 % of the emissions
as 1.234E-02, 1.2340E-02, 0.1234E-01 or 1.234e-02 (rarely 1.234D-02), the
rest as 0.012340, 12.34 or in the shortest of the two forms (%g), with
commas between them more often. Record A and C are drawn alike in both.

Speed: drawing every number of every source with the random module would run
at a few MB/s. Instead the record bodies are drawn once into pools (by default
65536 A bodies, 32768 B records, 4096 C records) and every source picks one of
each at random; only the source number is new for every block. A 1 GiB file
then holds each A body about a hundred times, in random order, which is plenty
of variety for a reader. The output is byte-identical for the same arguments,
seed and Python version.

Text is Latin-1 (a few names and headings hold Danish letters), line ends are
CR LF unless --lf is given.

Examples:
  gen_kld.py --size 100M --out /tmp/pv-bench/100M.kld
  gen_kld.py --sources 3 --seed 7 --lf --out small.kld
  gen_kld.py --sources 65000 --seed 5 --emissions exponent --out e.kld
"""

import argparse
import math
import os
import random
import sys
import time

# Sizes: K, M, G are powers of 1024; KB, MB, GB powers of 1000.
_SIZE_UNITS = {
    "": 1,
    "B": 1,
    "K": 1 << 10,
    "M": 1 << 20,
    "G": 1 << 30,
    "KB": 10**3,
    "MB": 10**6,
    "GB": 10**9,
}

# Coordinate ranges of the sources (UTM-like, metres).
X_MIN, X_MAX = 440000.0, 900000.0
Y_MIN, Y_MAX = 6040000.0, 6400000.0

# Sources cluster around plants; each plant spreads its stacks this far (m).
SITE_COUNT = 300
SITE_SPREAD = 1500.0

# Blocks built per join; bigger chunks cost memory, smaller ones speed.
CHUNK_SOURCES = 1 << 16

# Width of the count on record 1: fits any 32-bit count, so the count can be
# patched in place when the file is written to a target size.
COUNT_WIDTH = 10

HEADER_RECORDS = (
    "Punktkilder til spredningsberegning - Vestby Kraftvarmev\u00e6rk og omegn",
    "Beregning udf\u00f8rt 14-03-2024, sag 2024-117, revision B",
    "Enheder: koordinater m (UTM zone 32, ETRS89), h\u00f8jde og diameter m,"
    " temperatur \u00b0C, hastighed m/s, emission g/s",
    "  Nr  Navn              X-koord      Y-koord   H\u00f8jde   Diam."
    "  Temp.  Hast.",
    "      Emission stof 1 ... stof 10 / Tidsvariation  Faktorer",
)

# Name material. Unquoted names never hold a blank, comma, slash, quote or
# asterisk, and never start with a digit (so they are never taken as a repeat
# count).
_UNQUOTED_WORDS = (
    "SKORST", "KEDEL", "OVN", "MOTOR", "TURB", "FAKKEL", "TANK", "SILO",
    "KILDE", "K", "S", "P", "AFKAST", "VENT", "T\u00d8RRER", "R\u00d8GGAS",
)
_UNQUOTED_LONG = (
    "HOVEDSKORSTEN", "SKORSTEN", "FORBR\u00c6NDINGSANL\u00c6G", "AFKAST_NORD",
    "K\u00d8LET\u00c5RN", "PROCESVENTILATION", "KEDEL-VEST",
)
_QUOTED_WORDS = (
    "Skorsten", "Kedel", "Ovn", "Motor", "Gasmotor", "Fakkel", "Afkast",
    "Kilde", "KILDE", "Silo", "Hal", "T\u00f8rrer", "K\u00f8let\u00e5rn",
)
_QUOTED_LONG = (
    "Fjernvarmev\u00e6rk Nord", "Affaldsforbr\u00e6nding linje",
    "Asfaltfabrik t\u00f8rretromle", "Kraftvarmev\u00e6rk blok", "Ovn 3/4",
    "Kedel 1, vest", "Slagteri r\u00f8gkammer",
)


def parse_size(text):
    """Turns '10M', '1G', '500KB', '123456' into a byte count."""
    t = text.strip().upper()
    digits = t.rstrip("KMGB")
    unit = t[len(digits):]
    if not digits or unit not in _SIZE_UNITS:
        raise argparse.ArgumentTypeError(f"bad size: {text!r}")
    try:
        value = float(digits)
    except ValueError:
        raise argparse.ArgumentTypeError(f"bad size: {text!r}") from None
    size = int(value * _SIZE_UNITS[unit])
    if size <= 0:
        raise argparse.ArgumentTypeError(f"size must be positive: {text!r}")
    return size


def make_name(rng):
    """One source name as written on record A (quotes included)."""
    r = rng.random()
    if r < 0.30:
        return f"'KILDE {rng.randint(1, 99)}'"
    if r < 0.45:
        word = rng.choice(_QUOTED_WORDS)
        if rng.random() < 0.5:
            word = f"{word} {rng.randint(1, 9)}"
        return f'"{word[:8]}"'
    if r < 0.80:
        word = rng.choice(_UNQUOTED_WORDS)
        return (word + str(rng.randint(1, 99)))[:8]
    if r < 0.88:
        return rng.choice(_UNQUOTED_LONG) + str(rng.randint(1, 9))
    if r < 0.95:
        delim = rng.choice("'\"")
        return f"{delim}{rng.choice(_QUOTED_LONG)} {rng.randint(1, 20)}{delim}"
    if r < 0.98:
        return f"'KILDE {rng.randint(100, 9999)}'"
    # A doubled apostrophe stands for one apostrophe inside the name.
    return f"'Hal ''{rng.choice('ABCDEF')}'''"


def spell_emission(value, rng):
    """One emission in one of the spellings met in such files."""
    r = rng.random()
    if r < 0.30:
        return f"{value:.3E}"  # 1.234E-02
    if r < 0.40:
        return f"{value:.1e}"  # 3.5e+01
    if r < 0.50:
        # Fortran E editing: 0.12340E+01
        exp = math.floor(math.log10(value)) + 1
        mant = value / 10.0**exp
        if mant >= 0.999995:
            mant /= 10.0
            exp += 1
        return f"0.{round(mant * 1e5):05d}E{exp:+03d}"
    if r < 0.60:
        # Double-precision exponent letter, exponent without zero padding.
        exp = math.floor(math.log10(value))
        mant = value / 10.0**exp
        return f"{mant:.{rng.randint(1, 3)}f}D{exp}"  # 1.5D-3
    if value >= 1.0 and r < 0.70:
        return str(round(value))  # 12
    decimals = min(8, max(1, 2 - math.floor(math.log10(value))))
    text = f"{value:.{decimals}f}"
    if text.startswith("0.") and r < 0.80:
        stripped = text.rstrip("0")
        if len(stripped) > 2:
            return stripped[1:]  # .25
    return text  # 0.5, 12.75


def spell_emission_in_exponent_form(value, rng):
    """One emission as a program that edits its reals in exponent form
    writes it, now and then in fixed form."""
    r = rng.random()
    if r < 0.25:
        return f"{value:.3E}"  # 1.234E-02
    if r < 0.40:
        return f"{value:.4E}"  # 1.2340E-02
    if r < 0.55:
        # Fortran E editing with four digits: 0.1234E-01
        exp = math.floor(math.log10(value)) + 1
        mant = value / 10.0**exp
        if mant >= 0.99995:
            mant /= 10.0
            exp += 1
        return f"0.{round(mant * 1e4):04d}E{exp:+03d}"
    if r < 0.67:
        return f"{value:.3e}"  # 1.234e-02
    if r < 0.70:
        return f"{value:.3E}".replace("E", "D")  # 1.234D-02
    if r < 0.88:
        return f"{value:.6f}" if value < 1.0 else f"{value:.2f}"  # 0.012340, 12.34
    return f"{value:g}"  # 0.0123457, 1.23457e-05


def make_emission(rng, first, emissions="mixed"):
    """Text of one emission; the first one of a record is never zero."""
    if not first and rng.random() < 0.2:
        return rng.choice(("0.0", "0", "0.000E+00", ".0"))
    value = 10.0 ** rng.uniform(-5.0, 2.5)
    if emissions == "exponent":
        return spell_emission_in_exponent_form(value, rng)
    text = spell_emission(value, rng)
    return text


def join_values(values, style, widths):
    """Joins values with one of the separator styles; the result starts with a
    separator and never ends with one, so pieces can be concatenated."""
    if style == "aligned":
        out = []
        for v, w in zip(values, widths):
            out.append(" " + v.rjust(w - 1) if len(v) < w else " " + v)
        return "".join(out)
    sep = {"blank": " ", "comma": ", ", "tab": "\t"}[style]
    return "".join(sep + v for v in values)


def join_record(values, style, widths):
    """Joins the values of a whole record; the record never starts with a
    comma, which would be read as a null value before the first one."""
    text = join_values(values, style, widths)
    return " " + text[2:] if style == "comma" else text


def pick_style(rng):
    r = rng.random()
    if r < 0.75:
        return "aligned"
    if r < 0.87:
        return "blank"
    if r < 0.95:
        return "comma"
    return "tab"


def make_record_a_body(rng, sites):
    """Record A after the source number."""
    sx, sy = rng.choice(sites)
    x = min(X_MAX, max(X_MIN, rng.gauss(sx, SITE_SPREAD)))
    y = min(Y_MAX, max(Y_MIN, rng.gauss(sy, SITE_SPREAD)))
    decimals = rng.choice((1, 2))
    values = [
        make_name(rng),
        f"{x:.{decimals}f}",
        f"{y:.{decimals}f}",
        f"{rng.uniform(5.0, 250.0):.1f}",
        f"{rng.uniform(0.2, 8.0):.2f}",
        f"{rng.uniform(8.0, 550.0):.{rng.choice((0, 1))}f}",
        f"{rng.uniform(0.5, 35.0):.1f}",
    ]
    style = pick_style(rng)
    if style == "aligned":
        name = values[0]
        # The name is left-aligned in its column, the numbers right-aligned.
        return " " + name.ljust(17) + join_values(
            values[1:], style, (13, 13, 8, 7, 7, 7))
    return join_values(values, style, ())


def pick_exponent_file_style(rng):
    """Separators of record B in a file of the exponent kind: commas more
    often than in the mixed kind."""
    r = rng.random()
    if r < 0.60:
        return "aligned"
    if r < 0.80:
        return "blank"
    return "comma"


def make_record_b(rng, emissions="mixed"):
    count = rng.randint(5, 10)
    values = [make_emission(rng, k == 0, emissions) for k in range(count)]
    style = (pick_exponent_file_style(rng) if emissions == "exponent"
             else pick_style(rng))
    return join_record(values, style, (12,) * count)


def make_record_c(rng):
    code = rng.choice((0, 0, 1, 2, 3, 4))
    values = [str(code)]
    if code != 0 or rng.random() < 0.5:
        values += [f"{rng.uniform(0.3, 1.6):.2f}"
                   for _ in range(rng.randint(1, 4))]
    style = pick_style(rng)
    return join_record(values, style, (5,) + (7,) * (len(values) - 1))


def first_record(n, word):
    text = f"{n:{COUNT_WIDTH}d}"
    if len(text) != COUNT_WIDTH:
        sys.exit(f"gen_kld: source count {n} does not fit in {COUNT_WIDTH} columns")
    return text + (f"  {word}" if word else "")


def generate(args):
    rng = random.Random(args.seed)
    nl = "\n" if args.lf else "\r\n"
    sites = [(rng.uniform(X_MIN, X_MAX), rng.uniform(Y_MIN, Y_MAX))
             for _ in range(SITE_COUNT)]
    pool_a = [make_record_a_body(rng, sites) for _ in range(args.pool)]
    pool_b = [make_record_b(rng, args.emissions)
              for _ in range(max(1, args.pool // 2))]
    pool_c = [make_record_c(rng) for _ in range(max(1, args.pool // 16))]

    wanted = args.sources
    head = first_record(wanted if wanted is not None else 0, args.count_word)
    head += nl + nl.join(HEADER_RECORDS) + nl
    head_bytes = head.encode("latin-1")

    out_dir = os.path.dirname(os.path.abspath(args.out))
    os.makedirs(out_dir, exist_ok=True)
    written = 0
    n = 0
    with open(args.out, "wb", buffering=1 << 20) as f:
        f.write(head_bytes)
        written += len(head_bytes)
        done = False
        while not done:
            k = CHUNK_SOURCES
            if wanted is not None:
                k = min(k, wanted - n)
                if k <= 0:
                    break
            a = rng.choices(pool_a, k=k)
            b = rng.choices(pool_b, k=k)
            c = rng.choices(pool_c, k=k)
            blocks = [
                f"{j:6d}{ta}{nl}{tb}{nl}{tc}{nl}"
                for j, ta, tb, tc in zip(range(n + 1, n + k + 1), a, b, c)
            ]
            text = "".join(blocks)
            if wanted is None and written + len(text) >= args.size:
                # Subtle: stop at the first block that reaches the target, so
                # the file ends with a whole block and is at least --size long.
                need = args.size - written
                total = 0
                for idx, block in enumerate(blocks):
                    total += len(block)
                    if total >= need:
                        del blocks[idx + 1:]
                        break
                text = "".join(blocks)
                done = True
            data = text.encode("latin-1")
            f.write(data)
            written += len(data)
            n += len(blocks)
        if wanted is None:
            # The count was not known when record 1 was written: patch it.
            f.flush()
            f.seek(0)
            f.write(first_record(n, args.count_word).encode("latin-1"))
    return n, written


def main():
    parser = argparse.ArgumentParser(
        description="Write a synthetic point-source file (*.kld).")
    what = parser.add_mutually_exclusive_group(required=True)
    what.add_argument("--size", type=parse_size,
                      help="target size, e.g. 10M, 100M, 1G (K/M/G = 1024-based, "
                      "KB/MB/GB = 1000-based); the file ends with the first "
                      "whole block that reaches it")
    what.add_argument("--sources", type=int,
                      help="number of source blocks to write")
    parser.add_argument("--out", required=True, help="output file")
    parser.add_argument("--seed", type=int, default=1, help="random seed (default 1)")
    parser.add_argument("--lf", action="store_true",
                        help="end lines with LF alone instead of CR LF")
    parser.add_argument("--count-word", default="kilder",
                        help="word after the count on record 1 ('' for none)")
    parser.add_argument("--emissions", choices=("mixed", "exponent"),
                        default="mixed",
                        help="spellings of the emissions on record B: mixed"
                        " (default) or mostly in exponent form")
    parser.add_argument("--pool", type=int, default=1 << 16,
                        help="distinct record A bodies to draw from (default 65536)")
    parser.add_argument("--quiet", action="store_true", help="no summary line")
    args = parser.parse_args()
    if args.sources is not None and args.sources < 0:
        parser.error("--sources must not be negative")
    if args.pool < 1:
        parser.error("--pool must be at least 1")

    start = time.perf_counter()
    n, written = generate(args)
    seconds = time.perf_counter() - start
    if not args.quiet:
        rate = written / seconds / 1e6 if seconds > 0 else float("inf")
        print(f"gen_kld: {args.out}: {n} sources, {written} bytes, "
              f"{seconds:.2f} s, {rate:.1f} MB/s", file=sys.stderr)


if __name__ == "__main__":
    main()
