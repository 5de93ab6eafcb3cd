#!/usr/bin/env python3
"""CPU use of the text screen on the desktop (the whole process, every thread,
from /proc/PID/stat utime + stime), under Xvfb, next to setup in a terminal
(tmux) measured in the same run:
  - setup-window waiting for a key in its menu (720 x 400, nothing blinks);
  - setup-terminal waiting for a key in its menu, in a tmux pane;
  - the game's statistics screen, whose cursor blinks (a picture every
    8 refreshes).
Each is measured RUNS times for SECONDS; the median and the spread are printed.

Usage: bench/text-window-cpu.py [BUILD_DIR] [SECONDS] [RUNS]
       (default: build/normal, 5 s, 5 runs)
"""
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build/normal"))
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 5.0
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
tick = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick


def measure(pid):
    start = cpu_seconds(pid)
    time.sleep(seconds)
    return (cpu_seconds(pid) - start) / seconds * 100


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                               "1920x1200x24", "-nolisten", "tcp", "-noreset"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            number += pipe.read(1)
    return server, dict(os.environ, DISPLAY=":" + number.decode().strip(), SDL_AUDIODRIVER="dummy")


def wait_window(env, title):
    for _ in range(200):
        found = subprocess.run(["xdotool", "search", "--name", "^%s$" % title], env=env,
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.05)
    raise SystemExit("no window %r" % title)


def setup_window(env, work):
    process = subprocess.Popen([os.path.join(build, "setup/setup-window")], cwd=work, env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    wait_window(env, "Echo Maze Setup")
    time.sleep(1)
    value = measure(process.pid)
    process.terminate()
    process.wait()
    return value


def setup_terminal(work):
    socket = "text-window-cpu-%d" % os.getpid()
    subprocess.run(["tmux", "-L", socket, "new-session", "-d", "-x", "80", "-y", "25", "-c", work,
                    os.path.join(build, "setup/setup-terminal")], check=True)
    time.sleep(1)
    pid = int(subprocess.run(["tmux", "-L", socket, "list-panes", "-F", "#{pane_pid}"],
                             capture_output=True, text=True, check=True).stdout.split()[0])
    value = measure(pid)
    subprocess.run(["tmux", "-L", socket, "kill-server"])
    return value


def statistics_screen(env, work):
    for n in (1, 2, 3):
        cells = bytearray([1] * 4096)
        for x in range(2, 7):
            cells[10 * 64 + x] = 0
        cells[10 * 64 + 2], cells[10 * 64 + 6] = 2, 3
        open(os.path.join(work, "map%d.map" % n), "wb").write(cells)
    open(os.path.join(work, "VESK.CFG"), "wb").write(struct.pack("<HHH", 2000, 1, 0x101))
    for n in range(1, 11):
        shutil.copy(os.path.join(build, "data", "tex%d.bmp" % n), work)
    process = subprocess.Popen([os.path.join(build, "game/game")], cwd=work,
                               env=dict(env, ECHO_MAZE_END_SCREEN_SECONDS="3600"),
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    window = wait_window(env, "Echo Maze")
    # The title slides in for 111 refreshes and the loading screen fades.
    subprocess.run(["xdotool", "keydown", "--window", window, "space"], env=env)
    time.sleep(5)
    subprocess.run(["xdotool", "keyup", "--window", window, "space"], env=env)
    time.sleep(3)
    subprocess.run(["xdotool", "keydown", "--window", window, "Escape"], env=env)
    time.sleep(0.3)
    subprocess.run(["xdotool", "keyup", "--window", window, "Escape"], env=env,
                   stderr=subprocess.DEVNULL)
    process.stdout.readline()  # the statistics are up
    time.sleep(1)
    value = measure(process.pid)
    process.terminate()
    process.wait()
    return value


def main():
    server, env = start_xvfb()
    results = {"setup-window, menu": [], "setup-terminal in tmux, menu": [],
               "game, statistics screen (blinking cursor)": []}
    try:
        for _ in range(runs):
            with tempfile.TemporaryDirectory() as work:
                results["setup-window, menu"].append(setup_window(env, work))
            with tempfile.TemporaryDirectory() as work:
                results["setup-terminal in tmux, menu"].append(setup_terminal(work))
            with tempfile.TemporaryDirectory() as work:
                results["game, statistics screen (blinking cursor)"].append(
                    statistics_screen(env, work))
    finally:
        server.terminate()
        server.wait()
    for label, values in results.items():
        print("%s: median %.2f%% of one core (min %.2f, max %.2f; %d runs of %g s)"
              % (label, statistics.median(values), min(values), max(values), len(values), seconds))


if __name__ == "__main__":
    main()
