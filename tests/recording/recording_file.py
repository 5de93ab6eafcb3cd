"""Reads and writes Echo Maze recordings (docs/recording.md) for the tests:
the header's fields and the events, so that a test can change one event and
write the file back with its lengths and checksum put right."""
import struct
import zlib

MAGIC = b"EMRC\r\n\x1a\n"
FIXED = 36

WAIT_RETRACE, WAIT_INTERRUPT, READ_KEY, KEY_BYTE, TICKS, TIME_OF_DAY, MEMORY, GRAPHICS_MODE, \
    FILE, CHECKPOINT, END, KEY_BETWEEN = range(1, 13)


class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def byte(self):
        value = self.data[self.at]
        self.at += 1
        return value

    def unsigned(self):
        value, shift = 0, 0
        while True:
            byte = self.byte()
            value |= (byte & 0x7F) << shift
            shift += 7
            if not byte & 0x80:
                return value

    def signed(self):
        raw = self.unsigned()
        return (raw >> 1) ^ -(raw & 1)

    def take(self, count):
        part = self.data[self.at:self.at + count]
        self.at += count
        return part

    def text(self):
        return self.take(self.unsigned())


def split(data):
    """(header bytes, body bytes, events) where each event is
    (tag, start, end) within the body: the byte range of the whole event."""
    header_bytes = struct.unpack_from("<I", data, 12)[0]
    packed = struct.unpack_from("<I", data, 32)[0]
    header = data[:header_bytes]
    body = zlib.decompress(data[header_bytes:header_bytes + packed])
    events = []
    r = Reader(body)
    while r.at < len(body):
        start = r.at
        tag = r.byte()
        if tag in (WAIT_RETRACE, WAIT_INTERRUPT):
            r.signed()
        elif tag == READ_KEY:
            r.signed()
            r.unsigned()
        elif tag in (KEY_BYTE, KEY_BETWEEN):
            r.byte()
        elif tag == TICKS:
            r.signed()
        elif tag in (TIME_OF_DAY, MEMORY):
            r.unsigned()
        elif tag == GRAPHICS_MODE:
            r.byte()
            r.signed()
            r.signed()
            r.text()
        elif tag == FILE:
            r.text()
            state = r.byte()
            if state == 1:
                r.take(r.unsigned())
            elif state == 2:
                r.unsigned()
                r.take(32)
        elif tag in (CHECKPOINT, END):
            if tag == END:
                r.signed()
            r.signed()
            for _ in range(r.unsigned()):
                r.signed()
            if tag == END:
                for _ in range(r.unsigned()):
                    r.text()
        else:
            raise ValueError("unknown tag %d" % tag)
        events.append((tag, start, r.at))
    return header, body, events


def join(header, body):
    """A whole file from a header (its lengths are put right) and a body."""
    packed = zlib.compress(body, 9)
    header = bytearray(header)
    struct.pack_into("<II", header, 28, len(body), len(packed))
    data = bytes(header) + packed
    return data + struct.pack("<I", zlib.crc32(data) & 0xFFFFFFFF)


def refresh_of_event(body, events, index):
    """The refresh the waits before event index had reached."""
    refresh = 0
    for tag, start, _ in events[:index]:
        if tag in (WAIT_RETRACE, WAIT_INTERRUPT, READ_KEY, CHECKPOINT):
            r = Reader(body)
            r.at = start + 1
            refresh += r.signed()
    return refresh
