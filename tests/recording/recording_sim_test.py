#!/usr/bin/env python3
"""Recorded play through game-sim: a scripted run recorded and replayed frame
for frame, recordings changed or cut short, and the recordings kept in
tests/recording/recordings validated.

Usage: recording_sim_test.py --game-sim PATH --data DIR [--game PATH] CASE
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import recording_file as rf  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
KEPT = os.path.join(HERE, "recordings")

# Save, walk on, load, restart and quit: every kind of wait and file read.
SCRIPT = ("@112 tap Space; play press Right; frame:41 release Right; frame:60 tap F6; "
          "frame:80 press Down; frame:120 release Down; frame:130 tap F9; frame:150 tap F3; "
          "frame:200 tap Esc")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def game_dir(args, root, name="game"):
    path = os.path.join(root, name)
    os.makedirs(path)
    for entry in os.listdir(args.data):
        shutil.copy(os.path.join(args.data, entry), path)
    with open(os.path.join(path, "VESK.CFG"), "wb") as f:
        f.write(struct.pack("<HHH", 2000, 2, 0x101))
    return path


def snapshot(path):
    """Every file under path with its bytes."""
    found = {}
    for folder, _, names in os.walk(path):
        for name in names:
            full = os.path.join(folder, name)
            with open(full, "rb") as f:
                found[os.path.relpath(full, path)] = f.read()
    return found


def sim(args, cwd, *options):
    return subprocess.run([args.game_sim, *options], cwd=cwd, capture_output=True, text=True,
                          timeout=120)


def record(args, root, extra=()):
    cwd = game_dir(args, root)
    path = os.path.join(root, "run.emrec")
    result = sim(args, cwd, "--record=" + path, "--trace", "../recorded.trace", "--speaker",
                 "../recorded.speaker", "--keys", SCRIPT, *extra)
    check(result.returncode == 0, "recording run: exit %d\n%s" % (result.returncode, result.stderr))
    return cwd, path


def read(path, mode="r"):
    with open(path, mode) as f:
        return f.read()


def case_replay_frame_for_frame(args, root):
    cwd, path = record(args, root)
    os.remove(os.path.join(cwd, "SAVEGAME.SAV"))
    before = snapshot(root)
    result = sim(args, cwd, "--replay=" + path, "--trace", "../replayed.trace", "--speaker",
                 "../replayed.speaker")
    check(result.returncode == 0, "replay: exit %d\n%s" % (result.returncode, result.stderr))
    check(read(os.path.join(root, "recorded.trace")) == read(os.path.join(root, "replayed.trace")),
          "the replay's trace differs from the recorded run's")
    check(read(os.path.join(root, "recorded.speaker")) == read(os.path.join(root, "replayed.speaker")),
          "the replay's speaker log differs from the recorded run's")
    after = snapshot(root)
    for name in ("replayed.trace", "replayed.speaker"):
        after.pop(name)
    check(after == before, "the replay changed files: %s" %
          sorted(set(after) ^ set(before) | {n for n in before if after.get(n) != before[n]}))


def case_validate_summary(args, root):
    cwd, path = record(args, root)
    result = sim(args, cwd, "--validate=" + path)
    check(result.returncode == 0, "validate: exit %d\n%s" % (result.returncode, result.stderr))
    lines = result.stdout.splitlines()
    for start in ("recorded on: sim by Echo Maze", "when: ", "levels reached: 1", "frames: ",
                  "time played: ", "ended: quit (exit code 0)", "checkpoints: all "):
        check(any(line.startswith(start) for line in lines), "no %r in:\n%s" % (start, result.stdout))


def case_player_files_not_used(args, root):
    # The maps and settings come from the recording: other ones in the
    # folder change nothing; other art is named and played over.
    cwd, path = record(args, root)
    with open(os.path.join(cwd, "map1.map"), "wb") as f:
        f.write(bytes(4096))
    os.remove(os.path.join(cwd, "VESK.CFG"))
    picture = bytearray(read(os.path.join(cwd, "tex1.bmp"), "rb"))
    picture[-1] ^= 0xFF
    with open(os.path.join(cwd, "tex1.bmp"), "wb") as f:
        f.write(picture)
    result = sim(args, cwd, "--validate=" + path)
    check(result.returncode == 0, "validate: exit %d\n%s%s" % (result.returncode, result.stdout,
                                                              result.stderr))
    check("tex1.bmp differs from the one recorded; playing on" in result.stderr,
          "the changed picture is not named:\n" + result.stderr)


def change_key(data, old, new):
    header, body, events = rf.split(data)
    for index, (tag, start, end) in enumerate(events):
        if tag in (rf.KEY_BYTE, rf.KEY_BETWEEN) and body[start + 1] == old:
            changed = body[:start + 1] + bytes([new]) + body[start + 2:]
            return rf.join(header, changed), rf.refresh_of_event(body, events, index)
    raise Failure("no key byte %02X in the recording" % old)


def case_one_key_changed(args, root):
    cwd, path = record(args, root)
    # The first press of Right (4Dh) becomes a press of Left (4Bh).
    data, refresh = change_key(read(path, "rb"), 0x4D, 0x4B)
    with open(path, "wb") as f:
        f.write(data)
    result = sim(args, cwd, "--validate=" + path)
    check(result.returncode == 1, "validate: exit %d, not 1\n%s%s" % (result.returncode,
                                                                     result.stdout, result.stderr))
    line = [l for l in result.stdout.splitlines() if l.startswith("checkpoints:")]
    check(len(line) == 1 and "then a difference at refresh " in line[0] and "differs: " in line[0],
          "the difference is not named with its refresh:\n" + result.stdout)
    at = int(line[0].split("at refresh ")[1].split(":")[0])
    check(at >= refresh, "a difference at refresh %d, before the changed key at %d" % (at, refresh))


def future_version(data):
    data = bytearray(data)
    struct.pack_into("<H", data, 8, 2)
    return bytes(data)


def flip_in_body(data):
    data = bytearray(data)
    data[len(data) // 2] ^= 0x55
    return bytes(data)


def unknown_event(data):
    header, body, _ = rf.split(data)
    return rf.join(header, bytes([0x7E]) + body)


def no_end(data):
    header, body, events = rf.split(data)
    return rf.join(header, body[:events[-1][1]])


BAD_FILES = [
    # name, what is done to a good recording, words of the one-line message
    ("empty", lambda data: b"", "not an Echo Maze recording"),
    ("foreign", lambda data: b"\x89PNG\r\n\x1a\n" + bytes(100), "not an Echo Maze recording"),
    ("magic only", lambda data: data[:8], "cut short"),
    ("cut in the header", lambda data: data[:30], "cut short"),
    ("cut short", lambda data: data[:len(data) // 2], "cut short"),
    ("last byte missing", lambda data: data[:-1], "cut short"),
    ("bytes after the end", lambda data: data + b"\0", "damaged"),
    ("one byte changed", flip_in_body, "damaged"),
    ("future version", future_version, "a newer Echo Maze plays it"),
    ("unknown event", unknown_event, "damaged: an unknown event"),
    ("no end", no_end, "damaged: the recording has no end"),
]


def case_bad_files(args, root):
    cwd, path = record(args, root)
    good = read(path, "rb")
    for name, change, words in BAD_FILES:
        bad = os.path.join(root, "bad.emrec")
        with open(bad, "wb") as f:
            f.write(change(good))
        before = snapshot(root)
        for option in ("--validate=", "--replay="):
            result = sim(args, cwd, option + bad, "--trace", "../bad.trace")
            check(result.returncode == 65, "%s, %s: exit %d, not 65\n%s" % (
                name, option, result.returncode, result.stderr))
            lines = result.stderr.splitlines()
            check(len(lines) == 1 and words in lines[0] and lines[0].startswith("game-sim: "),
                  "%s: not one line with %r:\n%s" % (name, words, result.stderr))
            check(result.stdout == "", "%s: printed %r" % (name, result.stdout))
            check(snapshot(root) == before, "%s: files were written" % name)
    if args.game:
        # The desktop game refuses them the same way, before any window.
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        with open(os.path.join(root, "bad.emrec"), "wb") as f:
            f.write(good[:len(good) // 2])
        # Its folder and settings in this test's own directory, to see that
        # nothing is written there either.
        env.update(HOME=os.path.join(root, "home"), XDG_DATA_HOME=os.path.join(root, "data"),
                   XDG_CONFIG_HOME=os.path.join(root, "config"))
        before = snapshot(root)
        for words in (["--validate=../bad.emrec"], ["--replay=../bad.emrec"], ["../bad.emrec"]):
            result = subprocess.run([args.game, *words], cwd=cwd, capture_output=True, text=True,
                                    env=env, timeout=60)
            check(snapshot(root) == before and not os.path.exists(os.path.join(root, "home")),
                  "%s: files were written" % words)
            check(result.returncode == 65, "%s: exit %d\n%s" % (words, result.returncode,
                                                                result.stderr))
            check(result.stderr.startswith("echo-maze: ../bad.emrec: cut short") and
                  len(result.stderr.splitlines()) == 1, "%s: %r" % (words, result.stderr))


def case_recording_changes_nothing(args, root):
    # The same run with and without a recording: the same trace, sound,
    # picture, files and exit code.
    results = []
    for name, extra in (("plain", []), ("recorded", ["--record=../run.emrec"])):
        cwd = game_dir(args, root, name)
        result = sim(args, cwd, "--trace", "../%s.trace" % name, "--speaker",
                     "../%s.speaker" % name, "--last-picture", "../%s.png" % name, "--keys",
                     SCRIPT, *extra)
        files = snapshot(cwd)
        results.append((result.returncode, result.stdout, files,
                        read(os.path.join(root, name + ".trace")),
                        read(os.path.join(root, name + ".speaker")),
                        read(os.path.join(root, name + ".png"), "rb")))
    check(results[0] == results[1], "a recorded run differs from a plain one")
    check(os.path.exists(os.path.join(root, "run.emrec")), "no recording was written")


def case_midnight(args, root):
    # Play that starts ten seconds before midnight: the tick count wraps.
    cwd, path = record(args, root, ("--start-ticks", str(1573040 - 182), "--time-of-day",
                                    "23:59:50"))
    result = sim(args, cwd, "--validate=" + path)
    check(result.returncode == 0, "validate: exit %d\n%s" % (result.returncode, result.stdout))


def case_kept_recordings(args, root):
    # Real games, recorded on the desktop with X key events
    # (make_recordings.py), replayed in game-sim and the desktop game.
    names = sorted(n for n in os.listdir(KEPT) if n.endswith(".emrec"))
    check(len(names) > 0, "no recordings in " + KEPT)
    for name in names:
        path = os.path.join(KEPT, name)
        programs = [[args.game_sim, "--dir", args.data, "--validate=" + path]]
        if args.game:
            programs.append([args.game, "--dir=" + args.data, "--validate=" + path])
        for command in programs:
            result = subprocess.run(command, cwd=root, capture_output=True, text=True, timeout=120,
                                    env=dict(os.environ, DISPLAY=""))
            check(result.returncode == 0, "%s in %s: exit %d\n%s%s" % (
                name, os.path.basename(command[0]), result.returncode, result.stdout,
                result.stderr))


CASES = {name[5:]: value for name, value in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game-sim", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--game")
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    root = tempfile.mkdtemp(prefix="echo-maze-recording-")
    try:
        CASES[args.case](args, root)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
