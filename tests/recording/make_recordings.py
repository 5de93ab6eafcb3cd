#!/usr/bin/env python3
"""Makes the recordings kept in recordings/: real games on the desktop game,
played with X key events under Xvfb (xdotool), which the test command then
validates at every run (recording_sim_test.py kept_recordings).

Usage: make_recordings.py --game PATH --data DIR [NAME...]

A change of the game's logic that changes how these games go makes their
validation fail; when the change is meant, make them again with this script.

page_short.emrec is a game played in the web page instead (Debian's
chromium, headless, real key events: Space, Right held, F6, Down, F9, Esc on
the shipped maps), downloaded from the page's list of recordings; it is made
again by tests/web/make_page_recording.mjs (after scripts/web.sh build and
scripts/web.sh test-deps).
"""
import argparse
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "game_desktop"))
import desktop_test as dt  # noqa: E402


def three_levels(desktop, window):
    desktop.key_down(window, "Right")
    return 90, lambda: desktop.key_up(window, "Right")


def save_load_restart(desktop, window):
    desktop.key_down(window, "Right")
    time.sleep(0.4)
    desktop.key_up(window, "Right")
    time.sleep(0.5)
    desktop.tap(window, "F6")
    desktop.tap(window, "Right", hold=0.5)
    time.sleep(0.3)
    desktop.tap(window, "F9")
    time.sleep(0.3)
    desktop.tap(window, "Right", hold=0.3)
    desktop.tap(window, "F3")
    time.sleep(0.3)
    for _ in range(6):  # many short presses
        desktop.tap(window, "Right", hold=0.08)
        time.sleep(0.08)
    desktop.key_down(window, "Escape")
    return 30, lambda: desktop.key_up(window, "Escape")


def before_midnight(desktop, window):
    return three_levels(desktop, window)


def midnight_zone(seconds_before=8):
    """A TZ in which it is now seconds_before seconds to local midnight."""
    now = time.time()
    utc = int(now) % 86400
    east = (86400 - seconds_before - utc) % 86400
    if east > 43200:
        east -= 86400
    sign = "-" if east >= 0 else "+"  # POSIX counts west of Greenwich as positive
    east = abs(east)
    return "REC%s%d:%02d:%02d" % (sign, east // 3600, east // 60 % 60, east % 60)


GAMES = {
    "three_levels": (three_levels, {}),
    "save_load_restart": (save_load_restart, {}),
    "before_midnight": (before_midnight, "midnight"),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    out = os.path.join(HERE, "recordings")
    os.makedirs(out, exist_ok=True)
    root = tempfile.mkdtemp(prefix="echo-maze-make-recordings-")
    desktop = dt.Desktop(root)
    try:
        for name in args.names or sorted(GAMES):
            play, env = GAMES[name]
            if env == "midnight":
                env = {"TZ": midnight_zone()}
            cwd = dt.make_game_dir(args, root, name)
            path = os.path.join(out, name + ".emrec")
            game = dt.Game(args, desktop, cwd, extra_env=env, options=["--record=" + path])
            window = desktop.wait_window()
            dt.leave_title(desktop, window)
            timeout, after = play(desktop, window)
            code, stdout, stderr = game.finish(timeout=timeout)
            after()
            print("%s: exit %d, %d bytes\n%s%s" % (name, code, os.path.getsize(path), stdout, stderr))
    finally:
        desktop.close()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
