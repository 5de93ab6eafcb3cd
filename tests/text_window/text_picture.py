"""The VGA text picture, drawn here from the same fonts and text memory as the
machine draws it, to compare the window's pixels with: an independent reading
of the console fonts (PSF1/PSF2, gzip-packed) and of GNU Unifont's .hex file.

Cells are 9 x 16 pixels, 80 x 25 of them (720 x 400); the ninth column
repeats the eighth for codes C0h-DFh; 16 colours; attribute bit 7 blinks.
"""
import gzip
import struct

WIDTH, HEIGHT = 720, 400

# The text mode's DAC values (6-bit), each component c shown as (c << 2) | (c >> 4).
_DAC = [(0, 0, 0), (0, 0, 42), (0, 42, 0), (0, 42, 42), (42, 0, 0), (42, 0, 42), (42, 21, 0),
        (42, 42, 42), (21, 21, 21), (21, 21, 63), (21, 63, 21), (21, 63, 63), (63, 21, 21),
        (63, 21, 63), (63, 63, 21), (63, 63, 63)]
COLOURS = [tuple((c << 2) | (c >> 4) for c in entry) for entry in _DAC]

DEFAULT_FONTS = ["/usr/share/consolefonts/Uni2-VGA16.psf.gz",
                 "/usr/share/consolefonts/CyrKoi-VGA16.psf.gz",
                 "/usr/share/unifont/unifont.hex"]


def _psf(path):
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    glyphs = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        assert height == 16
        table, glyph, sequence = 4 + count * height, 0, False
        for at in range(table, len(data) - 1, 2):
            value = data[at] | data[at + 1] << 8
            if value == 0xFFFF:
                glyph, sequence = glyph + 1, False
            elif value == 0xFFFE:
                sequence = True
            elif not sequence and glyph < count:
                glyphs.setdefault(value, data[4 + glyph * 16:4 + glyph * 16 + 16])
        return glyphs
    magic, _, header, flags, count, size, height, width = struct.unpack("<8I", data[:32])
    assert magic == 0x864AB572 and (width, height, size) == (8, 16, 16) and flags & 1
    at, glyph, sequence = header + count * size, 0, False
    while at < len(data) and glyph < count:
        if data[at] == 0xFF:
            glyph, sequence, at = glyph + 1, False, at + 1
        elif data[at] == 0xFE:
            sequence, at = True, at + 1
        else:
            length = 1 if data[at] < 0x80 else 2 if data[at] < 0xE0 else 3 if data[at] < 0xF0 else 4
            character = ord(data[at:at + length].decode("utf-8"))
            if not sequence:
                glyphs.setdefault(character, data[header + glyph * size:header + glyph * size + 16])
            at += length
    return glyphs


def _unifont(path):
    glyphs = {}
    with open(path) as f:
        for line in f:
            code, _, hexdigits = line.strip().partition(":")
            if len(hexdigits) == 32:
                glyphs.setdefault(int(code, 16), bytes.fromhex(hexdigits))
    return glyphs


class Font:
    """Glyphs by Unicode character, each from the first font that has it."""

    def __init__(self, paths=DEFAULT_FONTS):
        self.sources = [_unifont(p) if p.endswith(".hex") else _psf(p) for p in paths]

    def glyph(self, character):
        for source in self.sources:
            if ord(character) in source:
                return source[ord(character)]
        return None


def render(font, cells, cursor=None, blink_on=True):
    """cells: 25 rows of 80 (character, attribute) pairs, the character as
    Unicode (code page 852 decoded). cursor: (row, column, first line, last
    line) counted from 1 for row and column, or None. Returns HEIGHT rows of
    WIDTH (r, g, b) tuples, as a list of bytes objects of RGB."""
    rows = []
    for row in range(25):
        lines = [bytearray() for _ in range(16)]
        for column in range(80):
            character, attribute = cells[row][column]
            glyph = font.glyph(character)
            assert glyph is not None, "no glyph for %r" % character
            background = COLOURS[(attribute >> 4) & 7]
            foreground = COLOURS[attribute & 15]
            if attribute & 0x80 and not blink_on:
                foreground = background
            try:
                code = character.encode("cp852")[0]
            except UnicodeEncodeError:
                code = 0  # the pictures of the control codes
            ninth = 0xC0 <= code <= 0xDF
            for line in range(16):
                if cursor and (row + 1, column + 1) == cursor[:2] and cursor[2] <= line <= cursor[3]:
                    lines[line] += bytes(foreground) * 9
                    continue
                bits = glyph[line]
                for x in range(8):
                    lines[line] += bytes(foreground if bits & (0x80 >> x) else background)
                lines[line] += bytes(foreground if ninth and bits & 1 else background)
        rows.extend(bytes(line) for line in lines)
    return rows


def cells_from_dump(text_lines, attribute_lines):
    """The 25 character lines and 25 attribute lines of a setup-sim dump."""
    cells = []
    for characters, attributes in zip(text_lines, attribute_lines):
        assert len(characters) == 80, repr(characters)
        cells.append([(characters[i], int(attributes[2 * i:2 * i + 2], 16)) for i in range(80)])
    return cells


def cells_from_lines(lines, attribute=0x07, row_attributes=None):
    """A text screen holding these lines from the top, in one attribute (or
    row_attributes[row] where given)."""
    cells = []
    for row in range(25):
        text = lines[row] if row < len(lines) else ""
        a = (row_attributes or {}).get(row, attribute)
        cells.append([(text[i] if i < len(text) else " ", a) for i in range(80)])
    return cells
