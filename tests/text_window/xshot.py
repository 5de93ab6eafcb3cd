"""Pictures of X windows: xwd's output read into rows of RGB, and PNG files
written from them for a person to look at."""
import struct
import zlib


def read_xwd(data):
    """(width, height, rows of RGB bytes) of a 24/32-bit ZPixmap xwd dump."""
    fields = struct.unpack(">25I", data[:100])
    header_size, _, pixmap_format, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    colours = fields[19]
    assert pixmap_format == 2 and bits_per_pixel == 32, "unexpected xwd form"
    pixels = data[header_size + colours * 12:]
    order = "<" if byte_order == 0 else ">"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)
    rows = []
    for y in range(height):
        line = struct.unpack_from(order + "%dI" % width, pixels, y * bytes_per_line)
        rows.append(bytes(b for p in line for b in ((p >> rs) & 255, (p >> gs) & 255, (p >> bs) & 255)))
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + row for row in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))
