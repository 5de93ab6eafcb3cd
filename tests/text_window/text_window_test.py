#!/usr/bin/env python3
"""Text mode in the desktop window, under Xvfb with a window manager (openbox),
driven by X key events: setup in its window, and the game's last text screen.

Usage: text_window_test.py --setup PATH --setup-sim PATH --game PATH
                           --close-window PATH --data DIR --out DIR CASE

The window's pixels are compared with the text picture drawn here, by
text_picture.py, from the same fonts and the text memory setup-sim dumps for
the same keys (or the lines the game prints). Pictures of what the window
showed are kept in --out for a person to look at. Exits 77 (skipped) when
Xvfb, openbox or xdotool is missing.
"""
import argparse
import os
import pty
import resource
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "game_desktop"))
import desktop_test  # noqa: E402
import text_picture  # noqa: E402
import xshot  # noqa: E402

SKIPPED = 77
FONT = None


Failure = desktop_test.Failure
check = desktop_test.check


class Desktop(desktop_test.Desktop):
    """The game tests' X server, with a window manager on it."""

    def __init__(self, root):
        super().__init__(root, window_manager=True)
        for name in ("ECHO_MAZE_END_SCREEN_SECONDS", "ECHO_MAZE_TIME_OF_DAY"):
            self.env.pop(name, None)

    def find(self, title):
        found = self.xdotool("search", "--name", "^%s$" % title, check_result=False).split()
        return found[0] if found else None

    def wait_window(self, title, timeout=15):
        end = time.time() + timeout
        while time.time() < end:
            window = self.find(title)
            if window:
                # Keys go to the window that has the focus.
                self.xdotool("windowactivate", "--sync", window, check_result=False)
                return window
            time.sleep(0.05)
        raise Failure("no window titled %r appeared" % title)

    def keys(self, window, *names):
        # Through XTEST to the focused window (the window manager gave it the
        # focus): a press and its release both reach the server even when the
        # press ends the program and its window goes.
        del window
        for name in names:
            self.xdotool("key", name)
            time.sleep(0.05)

    def capture_rgb(self, window):
        data = self.capture(window)
        return xshot.read_xwd(data) if len(data) > 100 else None

    def wait_picture(self, window, expected, name, out, timeout=15):
        """Waits until the window shows one of the expected pictures (lists of
        rows); keeps the last picture as out/name.png. Returns the index of
        the picture matched."""
        end = time.time() + timeout
        shot = None
        while time.time() < end:
            shot = self.capture_rgb(window)
            if shot is not None:
                for index, rows in enumerate(expected):
                    if shot[2] == rows and shot[0] == len(rows[0]) // 3:
                        xshot.write_png(os.path.join(out, name + ".png"), *shot)
                        return index
            time.sleep(0.1)
        if shot is None:
            raise Failure("%s: no picture of the window" % name)
        xshot.write_png(os.path.join(out, name + ".png"), *shot)
        rows = expected[0]
        if (shot[0], shot[1]) != (len(rows[0]) // 3, len(rows)):
            raise Failure("%s: the window is %dx%d, not %dx%d" % (
                name, shot[0], shot[1], len(rows[0]) // 3, len(rows)))
        differing = [y for y in range(len(rows)) if shot[2][y] != rows[y]]
        raise Failure("%s: %d rows differ from the rendering, the first row %d (see %s.png)"
                      % (name, len(differing), differing[0], name))


def close_window(args, desktop, window):
    subprocess.run([args.close_window, window], env=desktop.env, check=True, timeout=10)


def finish(process, timeout=30):
    try:
        out, err = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        out, err = process.communicate()
        raise Failure("the program did not end; it printed:\n%s\n%s" % (out, err))
    return process.returncode, out, err


def scaled(rows, scale, width, height):
    """The picture scaled by a whole number and centred on a black
    width x height output."""
    black = bytes(3 * width)
    picture_width, picture_height = len(rows[0]) // 3 * scale, len(rows) * scale
    x, y = (width - picture_width) // 2, (height - picture_height) // 2
    out = [black] * y
    for row in rows:
        line = b"".join(row[i:i + 3] * scale for i in range(0, len(row), 3))
        out.extend([bytes(3 * x) + line + bytes(3 * (width - x - picture_width))] * scale)
    out.extend([black] * (height - len(out)))
    return out


# ---- setup --------------------------------------------------------------------

SETUP_TITLE = "Echo Maze Setup"
# Two steps of the frequency and one of the interval, maps of the middle
# difficulty, 800 x 600, then "Zakończ i zapisz". Each step is a setup-sim
# word and the X key that gives it; "dump" marks a picture to compare.
SETUP_RUN = [
    ("Right", "Right"), ("Right", "Right"), ("Down", "Down"), ("Right", "Right"),
    ("dump", "menu"),
    ("Down", "Down"), ("Enter", "Return"), ("Right", "Right"), ("Right", "Right"),
    ("dump", "difficulty"),
    ("Enter", "Return"),
    ("Down", "Down"), ("Enter", "Return"), ("Down", "Down"), ("Down", "Down"),
    ("dump", "resolution"),
    ("Enter", "Return"), ("Down", "Down"), ("Down", "Down"), ("Enter", "Return"),
]
SETUP_TIME = "10:20:30.40"


def setup_sim_dumps(args, cwd, words):
    """The screens setup-sim dumps for these words: a list of cell tables."""
    result = subprocess.run([args.setup_sim, "--time", SETUP_TIME, "--keys", " ".join(words)],
                            cwd=cwd, capture_output=True, text=True, timeout=60)
    lines = result.stdout.splitlines()
    screens = []
    for i, line in enumerate(lines):
        if line.startswith("screen:"):
            text = lines[i + 1:i + 26]
            attributes = lines[i + 27:i + 52]
            screens.append(text_picture.cells_from_dump(text, attributes))
    return result.returncode, screens


def start_setup(args, desktop, cwd, extra=(), env=None, **popen):
    environment = dict(desktop.env, ECHO_MAZE_TIME_OF_DAY=SETUP_TIME)
    environment.update(env or {})
    return subprocess.Popen([args.setup, *extra], cwd=cwd, env=environment,
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, **popen)


def files_of(path):
    return {name: open(os.path.join(path, name), "rb").read() for name in sorted(os.listdir(path))}


def case_setup_flow(args, desktop, root):
    # Started without a terminal, setup opens its window; the same keys as
    # setup-sim's give the same screens, pixel for pixel, and the same files.
    sim_dir = os.path.join(root, "sim")
    window_dir = os.path.join(root, "window")
    os.makedirs(sim_dir)
    os.makedirs(window_dir)
    code, screens = setup_sim_dumps(args, sim_dir, [word for word, _ in SETUP_RUN])
    check(code == 0, "setup-sim ended with %d" % code)
    dumps = [key for word, key in SETUP_RUN if word == "dump"]
    check(len(screens) == len(dumps) + 1, "setup-sim gave %d screens" % len(screens))

    process = start_setup(args, desktop, window_dir)
    window = desktop.wait_window(SETUP_TITLE)
    # Desktops match the window with setup's menu entry by its class.
    props = subprocess.run(["xprop", "-id", window, "WM_CLASS", "_NET_WM_ICON"], env=desktop.env,
                           capture_output=True, text=True, timeout=10).stdout
    check('"echo-maze-setup", "echo-maze-setup"' in props, "setup's window class: " + props[:200])
    check("Icon (64 x 64)" in props, "setup's window has not the game's icon")
    shown = 0
    for word, key in SETUP_RUN:
        if word == "dump":
            picture = text_picture.render(FONT, screens[shown])
            desktop.wait_picture(window, [picture], "setup-" + key, args.out)
            shown += 1
        else:
            desktop.keys(window, key)
    code, out, err = finish(process)
    check(code == 0, "setup ended with %d; stderr:\n%s" % (code, err))
    sim_files, window_files = files_of(sim_dir), files_of(window_dir)
    check(sorted(window_files) == ["VESK.CFG", "map1.map", "map2.map", "map3.map"],
          "setup wrote %s" % sorted(window_files))
    check(window_files == sim_files, "the files differ from setup-sim's: %s" % [
        name for name in window_files if window_files[name] != sim_files.get(name)])
    check(struct.unpack("<HHH", window_files["VESK.CFG"]) == (2050, 2, 0x103),
          "VESK.CFG holds %s" % (struct.unpack("<HHH", window_files["VESK.CFG"]),))


def case_setup_scaled(args, desktop, root):
    # A larger window shows the picture at the largest whole scale, centred
    # in black; Alt+Enter goes fullscreen with the same rule.
    cwd = os.path.join(root, "scaled")
    os.makedirs(cwd)
    _, screens = setup_sim_dumps(args, cwd, ["Esc"])
    picture = text_picture.render(FONT, screens[0])
    process = start_setup(args, desktop, cwd)
    window = desktop.wait_window(SETUP_TITLE)
    desktop.wait_picture(window, [picture], "setup-1x", args.out)
    desktop.xdotool("windowsize", window, "1500", "850")
    desktop.wait_picture(window, [scaled(picture, 2, 1500, 850)], "setup-2x", args.out)
    desktop.keys(window, "alt+Return")
    desktop.wait_picture(window, [scaled(picture, 2, 1920, 1200)], "setup-fullscreen", args.out)
    close_window(args, desktop, window)
    code, _, err = finish(process)
    check(code == 0, "setup ended with %d; stderr:\n%s" % (code, err))


def case_setup_close(args, desktop, root):
    # Closing the window ends setup as "Zakończ i nie zapisuj": nothing is
    # written, exit code 0, in the menu after changes and inside both dialogs.
    moments = {
        "menu": ["Right", "Right", "Down", "Right"],
        "difficulty": ["Down", "Down", "Return", "Right"],
        "resolution": ["Down", "Down", "Down", "Return", "Down"],
    }
    for name, keys in moments.items():
        cwd = os.path.join(root, "close-" + name)
        os.makedirs(cwd)
        with open(os.path.join(cwd, "VESK.CFG"), "wb") as f:
            f.write(struct.pack("<HHH", 3000, 5, 0x101))
        before = files_of(cwd)
        process = start_setup(args, desktop, cwd)
        window = desktop.wait_window(SETUP_TITLE)
        desktop.keys(window, *keys)
        time.sleep(0.5)
        close_window(args, desktop, window)
        code, out, err = finish(process, timeout=15)
        check(code == 0, "closed in the %s: exit code %d; stderr:\n%s" % (name, code, err))
        check(files_of(cwd) == before, "closed in the %s: files changed" % name)


def case_setup_screenshot_keys(args, desktop, root):
    # F12 saves the text screen as it is shown, 720 x 400 (a window at 1x
    # shows it pixel for pixel), each time under a new name; setup itself
    # ignores the key and goes on. Closed, it writes nothing but the
    # pictures. (PrintScreen is the window manager's here: openbox binds it,
    # as desktops do, which is why F12 is there.)
    cwd = os.path.join(root, "shots")
    os.makedirs(cwd)
    process = start_setup(args, desktop, cwd)
    window = desktop.wait_window(SETUP_TITLE)
    desktop.wait_still(window)
    shown = desktop.capture_rgb(window)
    check(shown is not None and shown[:2] == (720, 400), "setup's window is not 720 x 400")
    desktop.tap(window, "F12")
    desktop.tap(window, "F12")
    end = time.time() + 10
    names = ["echo-maze-0001.png", "echo-maze-0002.png"]
    while time.time() < end and not all(os.path.exists(os.path.join(cwd, n)) for n in names):
        time.sleep(0.1)
    time.sleep(0.3)
    for name in names:
        check(os.path.exists(os.path.join(cwd, name)),
              "no %s in %s" % (name, sorted(os.listdir(cwd))))
        check(desktop_test.read_png(os.path.join(cwd, name)) == shown,
              "%s is not the screen the window showed" % name)
    check(desktop.capture_rgb(window) == shown, "setup acted on F12")
    desktop.keys(window, "Down")
    end = time.time() + 10
    while time.time() < end and desktop.capture_rgb(window) == shown:
        time.sleep(0.1)
    check(desktop.capture_rgb(window) != shown, "setup took no key after the pictures")
    close_window(args, desktop, window)
    code, out, err = finish(process, timeout=15)
    check(code == 0, "exit code %d; stderr:\n%s" % (code, err))
    check(sorted(files_of(cwd)) == names, "setup left %s" % sorted(files_of(cwd)))
    check(err.count("picture saved as") == 2, "the pictures were not named: " + err)


def case_setup_repeat(args, desktop, root):
    # A held key repeats at the desktop's rate: Right held on the frequency
    # steps it many times.
    cwd = os.path.join(root, "repeat")
    os.makedirs(cwd)
    process = start_setup(args, desktop, cwd)
    window = desktop.wait_window(SETUP_TITLE)
    desktop.xdotool("keydown", "Right")
    time.sleep(2.0)
    desktop.xdotool("keyup", "Right")
    desktop.keys(window, "Up", "Return")
    code, _, err = finish(process)
    check(code == 0, "setup ended with %d; stderr:\n%s" % (code, err))
    frequency = struct.unpack("<HHH", open(os.path.join(cwd, "VESK.CFG"), "rb").read())[0]
    check(frequency >= 2000 + 5 * 25, "Right held for 2 s gave %d, not a repeating key" % frequency)


def case_setup_launcher(args, desktop, root):
    # In a terminal, --window still opens the window; without one,
    # --terminal goes to the terminal, which refuses to start without a
    # terminal; without a terminal and a display, the window cannot open.
    cwd = os.path.join(root, "launcher")
    os.makedirs(cwd)
    controller, terminal = pty.openpty()
    environment = dict(desktop.env, TERM="xterm")
    process = subprocess.Popen([args.setup, "--window"], cwd=cwd, env=environment,
                               stdin=terminal, stdout=terminal, stderr=subprocess.PIPE)
    os.close(terminal)
    try:
        window = desktop.wait_window(SETUP_TITLE)
        close_window(args, desktop, window)
        code = process.wait(timeout=15)
        check(code == 0, "setup --window in a terminal ended with %d" % code)
    finally:
        if process.poll() is None:
            process.kill()
        os.close(controller)
    process = subprocess.run([args.setup, "--terminal"], cwd=cwd, env=desktop.env,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=15)
    check(process.returncode != 0 and desktop.find(SETUP_TITLE) is None,
          "setup --terminal without a terminal: exit code %d, stderr %r"
          % (process.returncode, process.stderr))
    # Neither a terminal nor a display: the window cannot open, and says so.
    no_display = {k: v for k, v in desktop.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    process = subprocess.run([args.setup], cwd=cwd, env=no_display, stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=15)
    # The machine names itself as setup was called.
    name = os.path.basename(args.setup)
    check(process.returncode == 1 and process.stderr.startswith(name + ": no display"),
          "setup without a display: exit code %d, stderr %r" % (process.returncode, process.stderr))
    check(os.listdir(cwd) == [], "files were written: %s" % os.listdir(cwd))


def case_setup_stop(args, desktop, root):
    # SIGTERM ends setup's window at once with 143, in the menu after
    # changes (nothing written) and while an error's line waits.
    for name, config in (("menu", struct.pack("<HHH", 3000, 5, 0x101)), ("error", b"\x01")):
        cwd = os.path.join(root, "stop-" + name)
        os.makedirs(cwd)
        with open(os.path.join(cwd, "VESK.CFG"), "wb") as f:
            f.write(config)
        before = files_of(cwd)
        process = start_setup(args, desktop, cwd)
        window = desktop.wait_window(SETUP_TITLE)
        if name == "menu":
            desktop.keys(window, "Right", "Down", "Right")
        time.sleep(0.5)
        check(process.poll() is None, "setup ended before the signal")
        process.send_signal(signal.SIGTERM)
        code, _, err = finish(process, timeout=10)
        check(code == 143, "SIGTERM in the %s: exit code %s, not 143" % (name, code))
        check(files_of(cwd) == before, "SIGTERM in the %s: files changed" % name)
        check(desktop.find(SETUP_TITLE) is None, "SIGTERM in the %s: the window stays" % name)


def ignore_file_size_signal():
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (0, 0))


def case_setup_errors(args, desktop, root):
    # A run-time error shows its line in the window, below what setup drew,
    # and on standard error; the window waits for a key (or its close) and
    # setup ends with the error's number.
    cases = [
        ("short-config", 100, "Runtime error 100: read past end of file (VESK.CFG)", [], "key"),
        ("read-only", 5, "Runtime error 5: access denied (VESK.CFG)",
         ["Up", "Return"], "close"),
        ("disk-full", 101, "Runtime error 101: disk write error (VESK.CFG)",
         ["Up", "Return"], "key"),
    ]
    for name, number, line, keys, answer in cases:
        cwd = os.path.join(root, name)
        os.makedirs(cwd)
        popen = {}
        if name == "short-config":
            with open(os.path.join(cwd, "VESK.CFG"), "wb") as f:
                f.write(b"\x01\x02\x03")
        elif name == "read-only":
            with open(os.path.join(cwd, "VESK.CFG"), "wb") as f:
                f.write(struct.pack("<HHH", 2000, 1, 0x101))
            os.chmod(os.path.join(cwd, "VESK.CFG"), 0o444)
        else:
            popen["preexec_fn"] = ignore_file_size_signal
        process = start_setup(args, desktop, cwd, **popen)
        window = desktop.wait_window(SETUP_TITLE)
        desktop.keys(window, *keys)
        end = time.time() + 15
        err = ""
        # The line is on standard error at once; the program still waits.
        while line.lower() not in err.lower() and time.time() < end:
            time.sleep(0.2)
            err += os.read(process.stderr.fileno(), 4096).decode() if readable(process.stderr) else ""
        check(line.lower() in err.lower(), "%s: no %r on standard error:\n%s" % (name, line, err))
        # The file as setup named it.
        line = next(text for text in err.splitlines() if text.lower() == line.lower())
        shot = desktop.capture_rgb(window)
        check(shot is not None, "%s: the window went before a key" % name)
        xshot.write_png(os.path.join(args.out, "setup-error-%s.png" % name), *shot)
        check(line_shown(shot, line), "%s: the window does not show %r" % (name, line))
        check(process.poll() is None, "%s: setup ended without waiting" % name)
        if answer == "key":
            desktop.keys(window, "space")
        else:
            close_window(args, desktop, window)
        code, _, _ = finish(process, timeout=15)
        check(code == number, "%s: exit code %s, not %d" % (name, code, number))


def readable(stream):
    return bool(select.select([stream], [], [], 0)[0])


def line_shown(shot, line):
    """Whether some row of the 720 x 400 picture shows line from column 1 in
    light grey on black."""
    width, height, rows = shot
    if (width, height) != (720, 400):
        return False
    expected = text_picture.render(FONT, text_picture.cells_from_lines([line]))[:16]
    for row in range(25):
        if all(rows[row * 16 + y][:9 * len(line) * 3] == expected[y][:9 * len(line) * 3]
               for y in range(16)):
            return True
    return False


# ---- the game -------------------------------------------------------------------

GAME_TITLE = "Echo Maze"


make_game_dir = desktop_test.make_game_dir


def start_game(args, desktop, cwd, env=None, options=()):
    environment = dict(desktop.env)
    environment.update(env or {})
    return subprocess.Popen([args.game, *options], cwd=cwd, env=environment, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def play_to_esc(desktop, window):
    desktop.xdotool("keydown", "space")
    desktop.wait_still(window)
    time.sleep(2.0)
    desktop.xdotool("keyup", "space")
    time.sleep(0.5)
    # Held for a while: its repeats must not answer the last screen.
    desktop.xdotool("keydown", "Escape")
    time.sleep(0.8)
    desktop.xdotool("keyup", "Escape")


def read_lines(process, count, timeout=30):
    """The first count lines of standard output, read as they come (the
    program is still running)."""
    data = b""
    end = time.time() + timeout
    fd = process.stdout.fileno()
    while data.count(b"\n") < count and time.time() < end:
        if readable(process.stdout):
            chunk = os.read(fd, 4096)
            if not chunk:
                break
            data += chunk
        else:
            time.sleep(0.05)
    return data.decode().splitlines()[:count]


def screen_pictures(lines, row_attributes=None, cursor=None):
    """The text screen of these lines, with its cursor in both phases."""
    cells = text_picture.cells_from_lines(lines, row_attributes=row_attributes)
    pictures = [text_picture.render(FONT, cells)]
    if cursor is not None:
        pictures.append(text_picture.render(FONT, cells, cursor=cursor))
    return pictures


def case_statistics(args, desktop, root):
    # After Esc the statistics stay in the window, the cursor blinking below
    # them, until a key; the same lines go to standard output at once.
    process, window, lines = game_at_statistics(args, desktop, root, "statistics")
    check(len(lines) == 4 and lines[0] == "Echo Maze" and lines[1].endswith(" frames"),
          "not the statistics on standard output: %r" % lines)
    # The BIOS cursor of the text mode, lines 6-7 of an 8-line cell, on a
    # 16-line cell: lines 13 and 14, at column 1 of the row below the lines.
    pictures = screen_pictures(lines, cursor=(5, 1, 13, 14))
    seen = {desktop.wait_picture(window, pictures, "statistics", args.out)}
    end = time.time() + 3
    while len(seen) < 2 and time.time() < end:
        seen.add(desktop.wait_picture(window, pictures, "statistics", args.out))
    check(seen == {0, 1}, "the cursor does not blink")
    check(process.poll() is None, "the game ended without waiting")
    desktop.xdotool("key", "shift")
    time.sleep(0.5)
    check(process.poll() is None, "Shift alone ended the last screen")
    desktop.keys(window, "a")
    code, out, err = finish(process, timeout=10)
    check(code == 0, "exit code %d; stderr:\n%s" % (code, err))
    check(desktop.find(GAME_TITLE) is None, "the window stays after the key")


def case_statistics_time_out(args, desktop, root):
    # Nobody answers: the screen goes by itself (here after 1 s).
    process, window, lines = game_at_statistics(args, desktop, root, "time-out",
                                                {"ECHO_MAZE_END_SCREEN_SECONDS": "1"})
    started = time.time()
    code, out, err = finish(process, timeout=20)
    check(code == 0, "exit code %d; stderr:\n%s" % (code, err))
    check(time.time() - started < 10, "the screen did not go after its time")


def game_at_statistics(args, desktop, root, name, env=None, options=()):
    """A game played to Esc: the process, its window and the four lines it
    printed."""
    cwd = make_game_dir(args, root, name)
    process = start_game(args, desktop, cwd, env, options)
    window = desktop.wait_window(GAME_TITLE)
    play_to_esc(desktop, window)
    return process, window, read_lines(process, 4)


def case_statistics_keep_the_window(args, desktop, root):
    # The statistics come up in the game's window as the player had it: a 2x
    # window keeps its size, fullscreen stays fullscreen, the text picture at
    # the largest whole step that fits, centred on black.
    for options, size, step in ((["--scale=2"], (1280, 960), 1),
                                (["--fullscreen"], (1920, 1200), 2)):
        process, window, lines = game_at_statistics(args, desktop, root, options[0][2:],
                                                    options=options)
        pictures = [scaled(picture, step, *size)
                    for picture in screen_pictures(lines, cursor=(5, 1, 13, 14))]
        desktop.wait_picture(window, pictures, "statistics-" + options[0][2:], args.out)
        desktop.keys(window, "space")
        code, _, err = finish(process, timeout=10)
        check(code == 0, "%s: exit code %d; stderr:\n%s" % (options, code, err))


def case_close_at_statistics(args, desktop, root):
    process, window, lines = game_at_statistics(args, desktop, root, "close-statistics")
    desktop.wait_picture(window, screen_pictures(lines, cursor=(5, 1, 13, 14)), "statistics-close",
                         args.out)
    close_window(args, desktop, window)
    code, out, err = finish(process, timeout=10)
    check(code == 0, "exit code %d; stderr:\n%s" % (code, err))


def case_stop_at_statistics(args, desktop, root):
    process, window, lines = game_at_statistics(args, desktop, root, "stop-statistics")
    time.sleep(0.5)
    process.send_signal(signal.SIGTERM)
    code, _, _ = finish(process, timeout=10)
    check(code == 143, "exit code %s, not 143" % code)


def case_startup_error(args, desktop, root):
    # A missing map: the blue row and the file's name in the window, no
    # message box, the same lines on standard output, exit code 1; a key or
    # the window's close ends it.
    for answer in ("key", "close"):
        cwd = make_game_dir(args, os.path.join(root, answer), "missing", leave_out=("map2.map",))
        process = start_game(args, desktop, cwd)
        window = desktop.wait_window(GAME_TITLE)
        desktop.xdotool("keydown", "space")
        lines = read_lines(process, 2)
        desktop.xdotool("keyup", "space")
        check(len(lines) == 2 and lines[0].strip() == "ERROR 1: FILE NOT FOUND",
              "not the error rows on standard output: %r" % lines)
        pictures = screen_pictures(lines, row_attributes={0: 0x17},
                                   cursor=(2, len(lines[1]) + 1, 13, 14))
        desktop.wait_picture(window, pictures, "startup-error", args.out)
        windows = desktop.xdotool("search", "--name", "Echo Maze", check_result=False).split()
        check(windows == [window], "another window (a message box?) is up: %s" % windows)
        check(process.poll() is None, "the error row did not wait")
        if answer == "key":
            desktop.keys(window, "Return")
        else:
            close_window(args, desktop, window)
        code, out, err = finish(process, timeout=10)
        check(code == 1, "answered by %s: exit code %d, not 1" % (answer, code))


def case_statistics_after_last_level(args, desktop, root):
    # Right held through all three levels (each exit is four cells on): the
    # statistics come up in the window as after Esc.
    cwd = make_game_dir(args, root, "last-level")
    process = start_game(args, desktop, cwd)
    window = desktop.wait_window(GAME_TITLE)
    desktop.xdotool("keydown", "space")
    desktop.wait_still(window)
    time.sleep(2.0)
    desktop.xdotool("keyup", "space")
    desktop.xdotool("keydown", "Right")
    lines = read_lines(process, 4, timeout=90)
    desktop.xdotool("keyup", "Right")
    check(len(lines) == 4 and lines[0] == "Echo Maze", "not the statistics: %r" % lines)
    check(int(lines[1].split()[0]) > 3 * 100, "three levels in %s" % lines[1])
    desktop.wait_picture(window, screen_pictures(lines, cursor=(5, 1, 13, 14)),
                         "statistics-last-level", args.out)
    desktop.keys(window, "space")
    code, _, err = finish(process, timeout=10)
    check(code == 0, "exit code %d; stderr:\n%s" % (code, err))


def case_unknown_mode(args, desktop, root):
    # A mode the game does not know: no graphics window ever opens, but the
    # line is shown in a text window until closed.
    cwd = make_game_dir(args, root, "unknown-mode", mode=0x999)
    process = start_game(args, desktop, cwd)
    lines = read_lines(process, 1)
    check(lines == ["Unknown screen mode 0x999: choose a resolution in setup."],
          "standard output: %r" % lines)
    window = desktop.wait_window(GAME_TITLE)
    desktop.wait_picture(window, screen_pictures(lines, cursor=(2, 1, 13, 14)), "unknown-mode",
                         args.out)
    close_window(args, desktop, window)
    code, out, err = finish(process, timeout=10)
    check(code == 1, "exit code %d, not 1" % code)


CASES = {
    "setup_flow": case_setup_flow,
    "setup_scaled": case_setup_scaled,
    "setup_close": case_setup_close,
    "setup_screenshot_keys": case_setup_screenshot_keys,
    "setup_errors": case_setup_errors,
    "setup_repeat": case_setup_repeat,
    "setup_stop": case_setup_stop,
    "setup_launcher": case_setup_launcher,
    "statistics": case_statistics,
    "statistics_time_out": case_statistics_time_out,
    "statistics_after_last_level": case_statistics_after_last_level,
    "statistics_keep_the_window": case_statistics_keep_the_window,
    "close_at_statistics": case_close_at_statistics,
    "stop_at_statistics": case_stop_at_statistics,
    "startup_error": case_startup_error,
    "unknown_mode": case_unknown_mode,
}


def main():
    if sys.argv[1:] == ["--list"]:  # the cases, for CMake
        print("\n".join(CASES))
        return 0
    global FONT
    parser = argparse.ArgumentParser()
    for name in ("setup", "setup-sim", "game", "close-window", "data", "out"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    for name in ("setup", "setup_sim", "game", "close_window", "data", "out"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    for tool in ("Xvfb", "openbox", "xdotool", "xprop", "xwd"):
        if shutil.which(tool) is None:
            print("%s is not installed (Debian: xvfb, openbox, xdotool, x11-utils, x11-apps);"
                  " the text window tests are skipped" % tool)
            return SKIPPED
    os.makedirs(args.out, exist_ok=True)
    FONT = text_picture.Font()
    root = tempfile.mkdtemp(prefix="echo-text-window-")
    desktop = Desktop(root)
    try:
        CASES[args.case](args, desktop, root)
    except Failure as failure:
        print("FAILED %s: %s" % (args.case, failure))
        return 1
    finally:
        desktop.close()
        shutil.rmtree(root, ignore_errors=True)
    print("passed %s" % args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
