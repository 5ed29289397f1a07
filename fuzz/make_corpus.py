#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into fuzz/corpus/<target>/.

The seeds are the documented examples and the edges around them; the files are
committed, so run this only after changing the lists below. The sweep target's
seeds come from the core's sweep tests instead: run tests/core's test_core
--test-suite=core_sweep with QUELMAR_SWEEP_CORPUS=fuzz/corpus/sweep.
"""
import math
import pathlib
import shutil
import struct

ROOT = pathlib.Path(__file__).resolve().parent / "corpus"

# read_number_text: UTF-16LE texts.
READ_TEXTS = [
    "984,3", "919,1", "3,3", "984,3" + "0" * 21, "984,3" + "0" * 22,
    ",5", "5,", " 12,5 ", ",", ",E5", "-,", "-0", "+7", "1E3", "5E", "5e+", "2,5e-3",
    "1E0500", "1E-4999", "1E-500", "1,18E4932", "1,18973149535723E4932", "1,19E4932",
    "3,36210314311209E-4932", "0,0001", "9,9999E-5",
    "", "   ", "+", "-", "E5", "- 5", "12 3", "1,2,3", "1.5", "1,5.", "INF", "NAN", "\t1",
    "1E5000", "0E9999", "1E4999", "1E+0499", "1" + "0" * 4933, "0," + "0" * 5000 + "1",
    "\uff11", "1\u066b5", "1\u00a0", "1e\u0000",
]


# write_number_text: 10-byte patterns (significand, then sign and exponent,
# little-endian), and 4-byte picks next to powers of ten.
def extended_of_double(x):
    """The exact widening of a binary64 value to the 80-bit pattern."""
    sign = 0x8000 if math.copysign(1.0, x) < 0 else 0
    x = abs(x)
    if x == 0:
        return sign, 0
    if math.isinf(x):
        return sign | 0x7FFF, 1 << 63
    if math.isnan(x):
        return 0x7FFF, 3 << 62
    mantissa, exponent = math.frexp(x)  # x = mantissa * 2**exponent, 0.5 <= mantissa < 1
    return sign | (exponent - 1 + 16383), int(mantissa * 2**64)


DOUBLES = [
    1.0, -2.5, 100.0, 0.5, 1 / 3, 2 / 3, 0.1 + 0.2, 0.0001, 0.000099999, 0.00001, 1.5e-7,
    999999999999999.0, 99999999999999.95, 999999999999999.5, 1e15, 1234567890123445.0,
    123456789012345678.0, 1e100, 5e-324, 9.95e-265, 148.8612628460765, 396.6735260069525,
    22.462692471205873, 1.163920940218076, 333.333333333333, 1.7976931348623157e308,
    math.inf, -math.inf, math.nan, 0.0, -0.0,
]

PATTERNS = {
    "largest": (0x7FFE, 0xFFFFFFFFFFFFFFFF),
    "smallest-normal": (0x0001, 0x8000000000000000),
    "largest-denormal": (0x0000, 0x7FFFFFFFFFFFFFFF),
    "smallest-denormal": (0x8000, 0x0000000000000001),
    "pseudo-denormal": (0x0000, 0x8000000000000001),
    "unnormal": (0x4000, 0x4000000000000000),
    "pseudo-infinity": (0x7FFF, 0x0000000000000000),
    "pseudo-nan": (0xFFFF, 0x4000000000000000),
    "signalling-nan": (0x7FFF, 0x8000000000000001),
}

# (power, units away, negative)
NEAR_POWERS = [(15, -1, 0), (15, 1, 0), (-4, -1, 0), (-4, 1, 1), (17, -1, 0), (18, 1, 0),
               (4932, 0, 0), (-4931, -1, 0), (308, 1, 1), (0, -1, 0)]

# calculate: a line of units ("0" first button, "1" second, "2" third), then f1, f2, Cx.
TINY = "0," + "0" * 150
CALCULATIONS = {
    "defaults": "110\n984,3\n919,1\n3,3",
    "cx-330-pF": "110\n984,3\n919,1\n330",
    "cx-nF": "111\n984,3\n919,1\n3,3",
    "cx-uF": "112\n984,3\n919,1\n3,3",
    "both-MHz": "220\n984,3\n919,1\n3,3",
    "femtofarad": "110\n2\n1\n1",
    "millifarad": "112\n1,0002\n1\n999",
    "cap-off-ladder": "110\n984,3\n919,1\n0,0001",
    "ind-off-ladder": "000\n0,001\n0,0005\n1",
    "same-frequency": "110\n984,3\n984,3\n3,3",
    "swapped": "110\n919,1\n984,3\n3,3",
    "empty-f2": "110\n984,3\n\n3,3",
    "both-zero": "110\n0\n0\n3,3",
    "f2-zero": "110\n984,3\n0\n3,3",
    "cx-zero": "110\n984,3\n919,1\n0",
    "ind-overflow": "000\n" + TINY + "2\n" + TINY + "1\n1",
    "negative-cx": "110\n919,1\n984,3\n-3,3",
    "two-commas": "110\n1,2,3\n919,1\n3,3",
}


# differential: a selector byte (0 arithmetic, 1 reading, 2 writing, 3 Calculate), then operands
# of a shape byte, the sign-and-exponent word and the significand, a Latin-1 text, or the lines
# of a calculate seed.
def operand(se, significand, shape=0):
    return struct.pack("<BHQ", shape, se, significand)


ARITHMETIC = {
    "default-inputs": (extended_of_double(984.3), extended_of_double(919.1)),
    "nan-nan": ((0x7FFF, 0xC000000000000001), (0xFFFF, 0x8000000000000002)),
    "nan-tie": ((0xFFFF, 0xC000000000000002), (0x7FFF, 0xC000000000000002)),
    "unnormal-nan": ((0x3FFF, 0x4000000000000000), (0x7FFF, 0xC000000000000001)),
    "pseudo-denormal-one": ((0x0000, 0x8000000000000001), (0x3FFF, 0x8000000000000000)),
    "largest-largest": ((0x7FFE, 0xFFFFFFFFFFFFFFFF), (0x7FFE, 0xFFFFFFFFFFFFFFFF)),
    "denormal-half": ((0x0000, 0x0000000000000003), (0x3FFE, 0x8000000000000000)),
    "infinity-infinity": ((0x7FFF, 0x8000000000000000), (0xFFFF, 0x8000000000000000)),
    "zero-zero": ((0x0000, 0), (0x8000, 0)),
    "binary64-halfway": ((0x3FFF - 1075, 0x8000000000000001), (0x3FFF, 0x8000000000000000)),
}


def fill(target, files):
    folder = ROOT / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for name, data in files.items():
        (folder / name).write_bytes(data)


def main():
    fill("read_number_text", {f"text-{i:02d}": t.encode("utf-16-le") for i, t in enumerate(READ_TEXTS)})

    writes = {}
    for i, x in enumerate(DOUBLES):
        se, significand = extended_of_double(x)
        writes[f"double-{i:02d}"] = struct.pack("<QH", significand, se)
    for name, (se, significand) in PATTERNS.items():
        writes[name] = struct.pack("<QH", significand, se)
    for power, units, negative in NEAR_POWERS:
        pick = (power + 4931) % 65536
        writes[f"near-1e{power}{units:+d}{'-neg' if negative else ''}"] = struct.pack("<Hbb", pick, units, negative)
    fill("write_number_text", writes)

    fill("calculate", {name: text.encode("latin-1") for name, text in CALCULATIONS.items()})

    differential = {}
    for name, (a, b) in ARITHMETIC.items():
        differential[f"arithmetic-{name}"] = b"\x00" + operand(*a) + operand(*b)
    for shape in range(2, 7):
        differential[f"arithmetic-shape-{shape}"] = (b"\x00" + operand(0x1234, 0xC90FDAA22168C235, shape)
                                                     + operand(0x8042, 0x8000000000000001, shape))
    for i, text in enumerate(t for t in READ_TEXTS if t.isascii()):
        differential[f"read-{i:02d}"] = b"\x01" + text.encode("latin-1")
    for name, data in writes.items():
        if len(data) == 10:
            significand, se = struct.unpack("<QH", data)
            differential[f"write-{name}"] = b"\x02" + operand(se, significand)
    for name, text in CALCULATIONS.items():
        differential[f"calculate-{name}"] = b"\x03" + text.encode("latin-1")
    fill("differential", differential)


if __name__ == "__main__":
    main()
