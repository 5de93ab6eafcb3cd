#!/usr/bin/env python3
"""Colours of the cells of a tmux capture (capture-pane -p -e).

Usage: cell_colours.py fg|bg < capture
Prints, for every row, one digit per cell: the PC colour number (0-7 for backgrounds, 0-f
for foregrounds: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
7 light grey, 8 dark grey ...), "-" for the terminal's default colour.
"""
import re
import sys

# ANSI colour number to the PC's colour number.
PC_OF_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]


def colour_digit(value):
    return "-" if value is None else "0123456789abcdef"[value]


def rows_of_cells(text):
    """The cells of every row; a capture carries colours from row to row."""
    foreground = background = None
    rows = []
    for line in text.split("\n"):
        out = []
        foreground, background = parse(line, foreground, background, out)
        rows.append(out)
    return rows


def parse(line, foreground, background, out):
    for match in re.finditer(r"\x1b\[([0-9;]*)m|([^\x1b])", line):
        if match.group(2) is not None:
            out.append((foreground, background))
            continue
        params = [int(p) if p else 0 for p in match.group(1).split(";")]
        i = 0
        while i < len(params):
            p = params[i]
            if p == 0:
                foreground = background = None
            elif 30 <= p <= 37:
                foreground = PC_OF_ANSI[p - 30]
            elif 90 <= p <= 97:
                foreground = PC_OF_ANSI[p - 90] + 8
            elif 40 <= p <= 47:
                background = PC_OF_ANSI[p - 40]
            elif 100 <= p <= 107:
                background = PC_OF_ANSI[p - 100] + 8
            elif p == 39:
                foreground = None
            elif p == 49:
                background = None
            elif p in (38, 48) and i + 2 < len(params) and params[i + 1] == 5:
                n = params[i + 2]
                value = (PC_OF_ANSI[n % 8] + (8 if n >= 8 else 0)) if n < 16 else None
                if p == 38:
                    foreground = value
                else:
                    background = value
                i += 2
            i += 1
    return foreground, background


def main():
    index = 0 if sys.argv[1] == "fg" else 1
    for cells in rows_of_cells(sys.stdin.read()):
        print("".join(colour_digit(cell[index]) for cell in cells))


if __name__ == "__main__":
    main()
