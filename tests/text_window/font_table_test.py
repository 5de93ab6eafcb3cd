#!/usr/bin/env python3
"""The generated font table against the fonts read independently here: for
every code from 20h to FFh but 7Fh (decoded by Python's own code page 852;
7Fh is a control code there, the house picture on the text screen), the
glyph font-gen put into the table is the one text_picture.py finds, and
every code names the font it came from.

With --font-gen, font-gen itself: a code no font has fails the run and
leaves no table; a file that is no font is refused with its name.

Usage: font_table_test.py GENERATED_TEXT_FONT_CPP
       font_table_test.py --font-gen PATH
"""
import os
import re
import subprocess
import sys
import tempfile

import text_picture


def check_font_gen(font_gen):
    problems = []
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "text_font.cpp")
        # The VGA font alone lacks the dark shade and the half blocks.
        run = subprocess.run([font_gen, out, text_picture.DEFAULT_FONTS[0]], capture_output=True,
                             text=True, timeout=60)
        for code in ("B2h", "DCh", "DFh"):
            if "no font has a glyph for code %s" % code not in run.stderr:
                problems.append("no complaint about %s: %r" % (code, run.stderr))
        if run.returncode == 0 or os.listdir(work):
            problems.append("exit code %d, files %s" % (run.returncode, os.listdir(work)))
        bad = os.path.join(work, "not-a-font.psf")
        with open(bad, "w") as f:
            f.write("hello\n")
        run = subprocess.run([font_gen, out, bad], capture_output=True, text=True, timeout=60)
        if run.returncode == 0 or bad not in run.stderr or os.path.exists(out):
            problems.append("a file that is no font: exit code %d, %r"
                            % (run.returncode, run.stderr))
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("font-gen refuses a missing glyph and a file that is no font")
    return 0


def main():
    if sys.argv[1] == "--font-gen":
        return check_font_gen(sys.argv[2])
    table = {}
    for line in open(sys.argv[1], encoding="utf-8"):
        match = re.match(r"\s*\{([0-9A-Fx,]+)\},\s*// ([0-9A-F]{2})h U\+([0-9A-F]{4,6}) (\S+)", line)
        if match:
            rows = bytes(int(value, 16) for value in match.group(1).split(","))
            table[int(match.group(2), 16)] = (rows, int(match.group(3), 16), match.group(4))
    if sorted(table) != list(range(256)):
        print("the table does not hold 256 named glyphs (%d)" % len(table))
        return 1
    font = text_picture.Font()
    wrong = []
    for code in range(0x20, 0x100):
        if code == 0x7F:
            continue
        character = bytes([code]).decode("cp852")
        rows, unicode, _ = table[code]
        if ord(character) != unicode:
            wrong.append("%02Xh is U+%04X in the table, U+%04X in code page 852"
                         % (code, unicode, ord(character)))
        elif font.glyph(character) != rows:
            wrong.append("%02Xh (%s): not the glyph of the fonts" % (code, character))
    for problem in wrong:
        print(problem)
    if wrong:
        return 1
    print("256 glyphs; codes 20h-7Eh and 80h-FFh match the fonts")
    return 0


if __name__ == "__main__":
    sys.exit(main())
