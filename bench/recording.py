#!/usr/bin/env python3
"""Figures of recorded play, medians of RUNS runs with min-max:

  - bytes per minute of play, recorded by game-sim over the default maps,
    with a key held (and its automatic repeat) and with many short presses:
    the size of recordings of one and of two minutes of play, and the
    difference, which is what each further minute costs;
  - the time --validate takes for a recording against the time it took to
    play, in game-sim and in the desktop game (without a window);
  - the CPU (user + system) of a run with and without recording, side by
    side in the same run of this script: game-sim over ten minutes of
    scripted play, and the desktop game under Xvfb with a key held by
    xdotool (skipped without Xvfb or xdotool).

Usage: bench/recording.py [BUILD] [RUNS]     (default build/normal, 5)
"""
import os
import resource
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "normal"))
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
game_sim = os.path.join(build, "tools", "game-sim", "game-sim")
game = os.path.join(build, "game", "game")
data = os.path.join(build, "data")
kept = os.path.join(root, "tests", "recording", "recordings")


def figure(values, unit="", digits=0):
    middle = statistics.median(values)
    return "%.*f%s (%.*f-%.*f)" % (digits, middle, unit, digits, min(values), digits, max(values))


def game_dir(work, name):
    path = os.path.join(work, name)
    os.makedirs(path)
    for entry in os.listdir(data):
        shutil.copy(os.path.join(data, entry), path)
    with open(os.path.join(path, "VESK.CFG"), "wb") as f:
        f.write(struct.pack("<HHH", 2000, 2, 0x101))
    return path


def held(minutes):
    # Right held the whole time: the automatic repeat sends its make code on.
    return "@112 tap Space; play press Right; frame:%d release Right; +1 tap Esc" % (3600 * minutes)


def presses(minutes):
    lines = ["@112 tap Space"]
    frame = 0
    keys = ["Right", "Down", "Left", "Up"]
    anchor = "play"
    while frame < 3600 * minutes:
        key = keys[(frame // 40) % 4]
        lines.append("%s press %s" % (anchor if frame == 0 else "frame:%d" % frame, key))
        lines.append("frame:%d release %s" % (frame + 4, key))
        frame += 10
    lines.append("frame:%d tap Esc" % (3600 * minutes + 1))
    return "; ".join(lines)


def cpu_of(command, cwd):
    start = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=True)
    end = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (end.ru_utime - start.ru_utime) + (end.ru_stime - start.ru_stime)


def bytes_per_minute(work):
    print("Bytes per minute of play (game-sim, default maps):")
    for name, script in (("a key held", held), ("short presses, 6 a second", presses)):
        sizes = {1: [], 2: []}
        for run in range(runs):
            for minutes in (1, 2):
                cwd = game_dir(work, "bytes-%s-%d-%d" % (name[0], minutes, run))
                path = os.path.join(work, "bytes.emrec")
                subprocess.run([game_sim, "--record=" + path, "--keys", script(minutes)], cwd=cwd,
                               stdout=subprocess.DEVNULL, check=True)
                sizes[minutes].append(os.path.getsize(path))
        extra = [b - a for a, b in zip(sizes[1], sizes[2])]
        print("  %-26s one minute %s B, two minutes %s B, each further minute %s B" % (
            name + ":", figure(sizes[1]), figure(sizes[2]), figure(extra)))


def validate_times(work):
    print("Validating against playing (kept desktop recordings):")
    for name in sorted(os.listdir(kept)):
        path = os.path.join(kept, name)
        out = subprocess.run([game_sim, "--dir", data, "--validate=" + path], capture_output=True,
                             text=True, check=True).stdout
        refreshes = int(out.split(" refreshes)")[0].rsplit("(", 1)[1])
        played = refreshes / 60
        for program, command in (("game-sim", [game_sim, "--dir", data, "--validate=" + path]),
                                 ("desktop", [game, "--dir=" + data, "--validate=" + path])):
            if not os.path.exists(command[0]):
                continue
            times = []
            for _ in range(runs):
                start = time.perf_counter()
                subprocess.run(command, cwd=work, stdout=subprocess.DEVNULL, check=True,
                               env=dict(os.environ, DISPLAY=""))
                times.append((time.perf_counter() - start) * 1000)
            ratios = [played * 1000 / t for t in times]
            print("  %-24s %-8s played %.2f s, validated in %s ms, %s times as fast" % (
                name, program, played, figure(times, digits=1), figure(ratios)))


def sim_cpu(work):
    print("CPU of recording while playing (game-sim, ten minutes of short presses):")
    plain, recorded = [], []
    script = os.path.join(work, "presses.keys")
    with open(script, "w") as f:
        f.write(presses(10).replace("; ", "\n") + "\n")
    for run in range(runs):
        for kind, values in (("plain", plain), ("recorded", recorded)):
            cwd = game_dir(work, "cpu-%s-%d" % (kind, run))
            extra = ["--record=" + os.path.join(work, "cpu.emrec")] if kind == "recorded" else []
            values.append(cpu_of([game_sim, "--max-refreshes", "0", "--script", script, *extra],
                                 cwd) * 1000)
    print("  without %s ms, with %s ms, extra %s ms" % (
        figure(plain, digits=1), figure(recorded, digits=1),
        figure([r - p for p, r in zip(plain, recorded)], digits=1)))


def desktop_cpu(work):
    if not (shutil.which("Xvfb") and shutil.which("xdotool") and os.path.exists(game)):
        print("CPU of recording on the desktop: skipped (no Xvfb, xdotool or game)")
        return
    sys.path.insert(0, os.path.join(root, "tests", "game_desktop"))
    import desktop_test as dt

    class Args:
        pass
    args = Args()
    args.game = game
    args.data = data
    desktop = dt.Desktop(work)
    plain, recorded = [], []
    try:
        for run in range(runs):
            for kind, values in (("plain", plain), ("recorded", recorded)):
                cwd = dt.make_game_dir(args, work, "desk-%s-%d" % (kind, run), exit_column=60)
                options = ["--record=../desk.emrec"] if kind == "recorded" else ["--no-record"]
                g = dt.Game(args, desktop, cwd, options=options)
                window = desktop.wait_window()
                dt.leave_title(desktop, window)
                desktop.key_down(window, "Right")
                time.sleep(8)
                desktop.key_up(window, "Right")
                with open("/proc/%d/stat" % g.process.pid) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                ticks = int(fields[11]) + int(fields[12])
                dt.end_with_esc(desktop, g, window)
                values.append(ticks * 1000 / os.sysconf("SC_CLK_TCK"))
    finally:
        desktop.close()
    print("CPU of the desktop game, title, loading and 8 s of play with Right held "
          "(Xvfb):\n  without %s ms, with %s ms" % (figure(plain), figure(recorded)))


def main():
    work = tempfile.mkdtemp(prefix="echo-maze-recording-bench-")
    try:
        bytes_per_minute(work)
        validate_times(work)
        sim_cpu(work)
        desktop_cpu(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
