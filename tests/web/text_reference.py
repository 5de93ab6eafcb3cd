"""The text pictures the page's canvas is compared with, drawn by
tests/text_window/text_picture.py (an independent reading of the console
fonts) and written as raw RGB, 720 x 400, one file per picture.

Usage: text_reference.py OUT_PREFIX REQUEST_JSON
  {"setupSim": PATH, "keys": WORDS, "cwd": DIR}: every screen setup-sim dumps
      for these key words, OUT_PREFIX-0.rgb, -1.rgb, ...
  {"lines": [...], "rowAttributes": {"ROW": ATTR}, "cursor": [ROW, COLUMN,
      FIRST, LAST]}: a screen of these lines from the top, OUT_PREFIX-0.rgb
      without the cursor and, with a cursor given, OUT_PREFIX-1.rgb with it.
Prints the number of pictures written."""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "text_window"))
import text_picture  # noqa: E402


def setup_sim_screens(request):
    result = subprocess.run([request["setupSim"], "--keys", request["keys"]], cwd=request["cwd"],
                            capture_output=True, text=True, timeout=60)
    lines = result.stdout.splitlines()
    return [text_picture.cells_from_dump(lines[i + 1:i + 26], lines[i + 27:i + 52])
            for i, line in enumerate(lines) if line.startswith("screen:")]


def main():
    prefix, request = sys.argv[1], json.loads(sys.argv[2])
    font = text_picture.Font()
    if "setupSim" in request:
        pictures = [text_picture.render(font, cells) for cells in setup_sim_screens(request)]
    else:
        attributes = {int(row): a for row, a in request.get("rowAttributes", {}).items()}
        cells = text_picture.cells_from_lines(request["lines"], row_attributes=attributes)
        pictures = [text_picture.render(font, cells)]
        if request.get("cursor"):
            pictures.append(text_picture.render(font, cells, cursor=tuple(request["cursor"])))
    for n, rows in enumerate(pictures):
        with open("%s-%d.rgb" % (prefix, n), "wb") as out:
            out.write(b"".join(rows))
    print(len(pictures))


if __name__ == "__main__":
    main()
