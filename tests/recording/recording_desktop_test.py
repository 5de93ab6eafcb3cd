#!/usr/bin/env python3
"""Recorded play across machines: games recorded on the desktop with X key
events (Xvfb, xdotool) validated and replayed in game-sim, and game-sim's
recordings validated and replayed in the desktop's window.

Usage: recording_desktop_test.py --game PATH --game-sim PATH --data DIR CASE
Exits 77 (skipped) when Xvfb or xdotool is missing.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "game_desktop"))
import desktop_test as dt  # noqa: E402
import recording_file as rf  # noqa: E402
from recording_sim_test import change_key  # noqa: E402

check = dt.check
Failure = dt.Failure


def run(command, cwd, env=None, timeout=120):
    return subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=timeout,
                          env=env)


def play_three_levels(args, desktop, cwd, options):
    game = dt.Game(args, desktop, cwd, options=options)
    window = desktop.wait_window()
    dt.leave_title(desktop, window)
    desktop.key_down(window, "Right")
    code, out, err = game.finish(timeout=90)
    desktop.key_up(window, "Right")
    dt.check_statistics(code, out, err)
    return out


def case_desktop_to_sim(args, desktop, root):
    cwd = dt.make_game_dir(args, root, "play")
    path = os.path.join(root, "three.emrec")
    statistics = play_three_levels(args, desktop, cwd, ["--record=" + path])
    result = run([args.game_sim, "--validate=" + path], cwd)
    check(result.returncode == 0, "game-sim --validate: exit %d\n%s%s" % (
        result.returncode, result.stdout, result.stderr))
    for line in ("recorded on: desktop by Echo Maze", "levels reached: 3",
                 "ended: won: the third level's exit found (exit code 0)"):
        check(line in result.stdout, "no %r in:\n%s" % (line, result.stdout))
    check(result.stdout.endswith(statistics + "checkpoints: all ") or statistics in result.stdout,
          "game-sim's statistics differ from the desktop's:\n" + result.stdout)
    trace = os.path.join(root, "replay.trace")
    result = run([args.game_sim, "--replay=" + path, "--trace", trace, "--last-picture",
                  os.path.join(root, "last.png")], cwd)
    check(result.returncode == 0, "game-sim --replay: exit %d\n%s" % (result.returncode,
                                                                      result.stderr))
    with open(trace) as f:
        lines = f.read().splitlines()
    frames = int(statistics.splitlines()[1].split()[0])
    check(len(lines) > frames, "a trace of %d lines for %d frames" % (len(lines), frames))
    # One key changed: the first checkpoint after it differs, by refresh.
    with open(path, "rb") as f:
        data, refresh = change_key(f.read(), 0x4D, 0x50)
    tampered = os.path.join(root, "tampered.emrec")
    with open(tampered, "wb") as f:
        f.write(data)
    for command in ([args.game_sim, "--validate=" + tampered],
                    [args.game, "--validate=" + tampered]):
        result = run(command, cwd)
        check(result.returncode == 1, "%s on a changed key: exit %d" % (command[0],
                                                                        result.returncode))
        check("then a difference at refresh " in result.stdout,
              "the difference is not named:\n" + result.stdout)


def case_desktop_replays(args, desktop, root):
    # Recorded on the desktop, replayed in its window and validated without.
    cwd = dt.make_game_dir(args, root, "play")
    path = os.path.join(root, "three.emrec")
    statistics = play_three_levels(args, desktop, cwd, ["--record=" + path])
    before = sorted(os.listdir(cwd))
    result = run([args.game, "--validate=" + path], cwd, env=dict(os.environ, DISPLAY=""))
    check(result.returncode == 0, "--validate: exit %d\n%s" % (result.returncode, result.stderr))
    check(statistics in result.stdout, "--validate's statistics:\n" + result.stdout)
    game = dt.Game(args, desktop, cwd, options=["--replay=" + path])
    desktop.wait_window()
    code, out, err = game.finish(timeout=120)
    check(code == 0, "--replay: exit %d\n%s" % (code, err))
    check(out == statistics, "--replay's statistics %r, not %r" % (out, statistics))
    check("checkpoints: all " in err, "--replay's result:\n" + err)
    check(sorted(os.listdir(cwd)) == before, "the replay wrote into the folder")
    # A recording named alone, as a file manager opens it; Esc ends it.
    game = dt.Game(args, desktop, cwd, options=[path])
    window = desktop.wait_window()
    time.sleep(0.5)
    desktop.tap(window, "F12")
    desktop.tap(window, "Escape")
    code, out, err = game.finish()
    check(code == 0 and "replay: stopped at refresh" in err, "Esc: exit %d\n%s" % (code, err))
    check(any(name.endswith(".png") for name in os.listdir(cwd)), "F12 saved no picture")


def case_sim_to_desktop(args, desktop, root):
    cwd = dt.make_game_dir(args, root, "play")
    path = os.path.join(root, "script.emrec")
    script = "@112 tap Space; play press Right; frame:400 release Right; +30 tap Esc"
    result = run([args.game_sim, "--record=" + path, "--keys", script], cwd)
    check(result.returncode == 0, "game-sim --record: exit %d\n%s" % (result.returncode,
                                                                      result.stderr))
    statistics = result.stdout
    result = run([args.game, "--validate=" + path], cwd, env=dict(os.environ, DISPLAY=""))
    check(result.returncode == 0, "--validate: exit %d\n%s%s" % (result.returncode,
                                                                result.stdout, result.stderr))
    check("recorded on: sim" in result.stdout, result.stdout)
    game = dt.Game(args, desktop, cwd, options=["--replay=" + path])
    desktop.wait_window()
    code, out, err = game.finish(timeout=120)
    check(code == 0, "--replay: exit %d\n%s" % (code, err))
    check(out == statistics, "--replay's statistics %r, not %r" % (out, statistics))


def case_cut_short(args, desktop, root):
    cwd = dt.make_game_dir(args, root, "play")
    path = os.path.join(root, "script.emrec")
    result = run([args.game_sim, "--record=" + path, "--keys", "@112 tap Space; play tap Right; frame:30 tap Esc"], cwd)
    check(result.returncode == 0, "game-sim --record: exit %d" % result.returncode)
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[:len(data) - 7])
    for options in (["--replay=" + path], [path], ["--validate=" + path]):
        game = dt.Game(args, desktop, cwd, options=options)
        code, out, err = game.finish()
        check(code == 65, "%s: exit %d, not 65" % (options, code))
        check(err.count("\n") == 1 and "cut short" in err, "%s: %r" % (options, err))
        check(desktop.windows() == [], "%s: a window opened" % options)


def case_keeps_last(args, desktop, root):
    cwd = dt.make_game_dir(args, root, "play")
    folder = os.path.join(cwd, "recordings")
    for _ in range(2):
        game = dt.Game(args, desktop, cwd)
        window = desktop.wait_window()
        dt.leave_title(desktop, window)
        dt.end_with_esc(desktop, game, window)
    check(sorted(os.listdir(folder)) == ["last.emrec", "previous.emrec"],
          "recordings/ holds %s" % os.listdir(folder))
    for name in ("last.emrec", "previous.emrec"):
        result = run([args.game_sim, "--validate=" + os.path.join(folder, name)], cwd)
        check(result.returncode == 0, "%s: exit %d\n%s" % (name, result.returncode, result.stdout))
    with open(os.path.join(folder, "last.emrec"), "rb") as f:
        last = f.read()
    game = dt.Game(args, desktop, cwd, options=["--no-record"])
    window = desktop.wait_window()
    dt.leave_title(desktop, window)
    dt.end_with_esc(desktop, game, window)
    with open(os.path.join(folder, "last.emrec"), "rb") as f:
        check(f.read() == last, "--no-record replaced the last recording")


CASES = {name[5:]: value for name, value in globals().items() if name.startswith("case_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--game-sim", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            print("SKIPPED: %s is not installed" % tool)
            return dt.SKIPPED
    root = tempfile.mkdtemp(prefix="echo-maze-recording-desktop-")
    desktop = dt.Desktop(root)
    try:
        CASES[args.case](args, desktop, root)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    finally:
        desktop.close()
        shutil.rmtree(root, ignore_errors=True)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
