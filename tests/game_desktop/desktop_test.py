#!/usr/bin/env python3
"""The real game in a real X window under Xvfb, driven by X key events.

Usage: desktop_test.py --game PATH --data DIR [--game-sim PATH]
                       [--close-window PATH] [--pad-game PATH] CASE

Each case runs the game in a temporary directory with maps made here (straight
corridors) and the generated art, and checks what a player would see: the exit
code, the text printed at the end, the picture, the sound. Exits 77 (skipped)
when Xvfb or xdotool is missing.
"""
import argparse
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "text_window"))
import text_picture  # noqa: E402
import xshot  # noqa: E402

FONT = None

SKIPPED = 77
TITLE_SECONDS = 2.5   # the title slides in for 111 refreshes
LOADING_SECONDS = 2.0  # loading screen and the 64-refresh fade


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# ---- the X server -----------------------------------------------------------

class Desktop:
    def __init__(self, root, window_manager=False):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", "1920x1200x24",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise Failure("Xvfb did not start")
                number += chunk
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip())
        for name in ("SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "ECHO_MAZE_VIDEO"):
            self.env.pop(name, None)
        self.env["SDL_AUDIODRIVER"] = "dummy"
        # The settings the game remembers stay inside the test.
        self.env["XDG_CONFIG_HOME"] = os.path.join(root, "config")
        self.env["XDG_DATA_HOME"] = os.path.join(root, "data")
        self.manager = None
        if window_manager:
            self.manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.wait_window_manager()

    def wait_window_manager(self, timeout=10):
        end = time.time() + timeout
        while time.time() < end:
            probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                   capture_output=True, text=True, timeout=10)
            if "window id" in probe.stdout:
                return
            time.sleep(0.1)
        self.close()
        raise Failure("the window manager did not start")

    def close(self):
        if self.manager is not None:
            self.manager.terminate()
            self.manager.wait()
            self.manager = None
        if self.server.poll() is None:
            self.server.terminate()
            self.server.wait()

    def xdotool(self, *args, check_result=True):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                                timeout=10)
        if check_result and result.returncode != 0:
            raise Failure("xdotool %s: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def windows(self):
        """The top-level windows titled "Echo Maze": the game's, or its message box."""
        # The whole tree: a window manager puts the game's window in a frame.
        result = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env,
                                capture_output=True, text=True, timeout=10)
        return [line.split()[0] for line in result.stdout.splitlines()
                if '"Echo Maze"' in line and line.split()[0].startswith("0x")]

    def wait_window(self, timeout=10):
        end = time.time() + timeout
        while time.time() < end:
            found = self.windows()
            if found:
                return found[0]
            time.sleep(0.05)
        raise Failure("no window titled 'Echo Maze' appeared")

    def key_down(self, window, key):
        self.xdotool("keydown", "--window", window, key)

    def key_up(self, window, key):
        # xdotool presses a key of the focused window through XTEST; once the
        # window is gone, only a release without one lets go of it, or the
        # next game on this server would start with the key held.
        result = subprocess.run(["xdotool", "keyup", "--window", window, key], env=self.env,
                                capture_output=True, text=True, timeout=10)
        if result.returncode != 0:
            self.xdotool("keyup", key, check_result=False)

    def capture(self, window):
        result = subprocess.run(["xwd", "-silent", "-id", window], env=self.env,
                                capture_output=True, timeout=10)
        return result.stdout if result.returncode == 0 else b""

    def wait_still(self, window, timeout=60):
        """Waits until the window shows a picture that stays the same for a
        while: the title once it has stopped sliding, or a later screen."""
        end = time.time() + timeout
        last = b""
        while time.time() < end:
            time.sleep(0.4)
            shot = self.capture(window)
            # Past the header and colour map, something is drawn.
            if shot and shot == last and any(shot[8192:]):
                return
            last = shot
        raise Failure("the window never showed a still picture")

    def tap(self, window, key, hold=0.2):
        self.key_down(window, key)
        time.sleep(hold)
        self.key_up(window, key)


# ---- fixtures -----------------------------------------------------------------

def corridor_map(start, exit_column, row=10):
    """Walls everywhere but one row, from the start to the exit column."""
    cells = bytearray([1] * 4096)
    for x in range(start, exit_column + 1):
        cells[row * 64 + x] = 0
    cells[row * 64 + start] = 2
    cells[row * 64 + exit_column] = 3
    return bytes(cells)


def make_game_dir(args, root, name, exit_column=6, frequency=2000, interval=1, mode=0x101,
                  leave_out=()):
    path = os.path.join(root, name)
    os.makedirs(path)
    for n in range(1, 11):
        shutil.copy(os.path.join(args.data, "tex%d.bmp" % n), path)
    for n in (1, 2, 3):
        if "map%d.map" % n not in leave_out:
            with open(os.path.join(path, "map%d.map" % n), "wb") as f:
                f.write(corridor_map(2, exit_column))
    with open(os.path.join(path, "VESK.CFG"), "wb") as f:
        f.write(struct.pack("<HHH", frequency, interval, mode))
    return path


class Game:
    def __init__(self, args, desktop, cwd, extra_env=None, options=(), program=None):
        env = dict(desktop.env)
        # The last text screen waits a moment only; text_window_test.py
        # looks at it.
        env["ECHO_MAZE_END_SCREEN_SECONDS"] = "0.3"
        env.update(extra_env or {})
        self.process = subprocess.Popen([program or args.game, *options], cwd=cwd, env=env,
                                        stdin=subprocess.PIPE if program else subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def pad(self, *lines):
        for line in lines:
            self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def finish(self, timeout=30):
        if self.process.stdin:
            self.process.stdin.close()
            self.process.stdin = None
        try:
            out, err = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            out, err = self.process.communicate()
            raise Failure("the game did not end; it printed:\n%s\n%s" % (out, err))
        return self.process.returncode, out, err

    def running(self):
        return self.process.poll() is None


def check_statistics(code, out, err):
    check(code == 0, "exit code %d, not 0; stderr:\n%s" % (code, err))
    lines = out.splitlines()
    check(len(lines) == 4, "not the four statistics lines:\n" + out)
    check(lines[0] == "Echo Maze", "banner: %r" % lines[0])
    check(lines[1].endswith(" frames") and lines[1].split()[0].isdigit(), "frames: %r" % lines[1])
    check(lines[2].startswith("You played "), "time: %r" % lines[2])
    check(lines[3].endswith(" fps") or frames_line_zero(lines), "rate: %r" % lines[3])
    return int(lines[1].split()[0])


def frames_line_zero(lines):
    # Play that ended within one tick has no rate to show.
    return lines[2] == "You played 0 seconds."


def leave_title(desktop, window):
    # The key is held, not tapped: on a busy machine the slide can outlast
    # any fixed wait, and a tap that falls inside it is never seen.
    desktop.key_down(window, "space")
    desktop.wait_still(window)
    time.sleep(LOADING_SECONDS)
    desktop.key_up(window, "space")


# ---- PNG ------------------------------------------------------------------------

def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit, non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG")
    pos, chunks, palette = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    check(depth == 8 and interlace == 0 and colour in (2, 3, 6), path + ": unexpected PNG form")
    channels = {2: 3, 3: 1, 6: 4}[colour]
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                predictor = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + predictor) & 255
        previous = line
        if colour == 2:
            rows.append(bytes(line))
        elif colour == 6:
            rows.append(bytes(v for i, v in enumerate(line) if i % 4 != 3))
        else:
            rows.append(b"".join(palette[3 * v:3 * v + 3] for v in line))
    return width, height, rows


# ---- sound ------------------------------------------------------------------------

def clicks(samples, threshold=1000, gap=40):
    """(first, last) sample of every stretch of sound."""
    found, i, n = [], 0, len(samples)
    while i < n:
        if abs(samples[i]) > threshold:
            first = last = i
            j = i + 1
            while j < n and j - last < gap:
                if abs(samples[j]) > threshold:
                    last = j
                j += 1
            found.append((first, last))
            i = last + 1
        else:
            i += 1
    return found


def tone_frequency(samples, first, last, rate=48000):
    """Frequency from the first and last zero crossing, interpolated."""
    crossings = []
    for k in range(first + 1, last + 1):
        a, b = samples[k - 1], samples[k]
        if (a < 0) != (b < 0):
            crossings.append(k - 1 + a / (a - b))
    check(len(crossings) >= 3, "too few crossings in a click")
    return (len(crossings) - 1) / 2 / ((crossings[-1] - crossings[0]) / rate)


# ---- cases ------------------------------------------------------------------------

def case_play_three_levels(args, desktop, root):
    cwd = make_game_dir(args, root, "play")
    game = Game(args, desktop, cwd)
    window = desktop.wait_window()
    leave_title(desktop, window)
    # Right held through all three levels: each exit is four cells on.
    desktop.key_down(window, "Right")
    code, out, err = game.finish(timeout=90)
    desktop.key_up(window, "Right")
    frames = check_statistics(code, out, err)
    check(frames > 3 * 100, "three levels in %d frames" % frames)


def case_esc(args, desktop, root):
    cwd = make_game_dir(args, root, "esc")
    game = Game(args, desktop, cwd)
    window = desktop.wait_window()
    leave_title(desktop, window)
    time.sleep(0.5)
    desktop.key_down(window, "Escape")
    code, out, err = game.finish()
    desktop.key_up(window, "Escape")
    check_statistics(code, out, err)


def close_window(args, desktop, window):
    subprocess.run([args.close_window, window], env=desktop.env, check=True)


def case_close_on_title(args, desktop, root):
    cwd = make_game_dir(args, root, "close-title")
    game = Game(args, desktop, cwd)
    window = desktop.wait_window()
    time.sleep(TITLE_SECONDS)
    close_window(args, desktop, window)
    code, out, err = game.finish()
    frames = check_statistics(code, out, err)
    check(frames <= 1, "the game went on for %d frames after the close" % frames)


def case_close_in_play(args, desktop, root):
    cwd = make_game_dir(args, root, "close-play", exit_column=40)
    game = Game(args, desktop, cwd)
    window = desktop.wait_window()
    leave_title(desktop, window)
    desktop.key_down(window, "Right")
    time.sleep(1.0)
    close_window(args, desktop, window)
    code, out, err = game.finish()
    check_statistics(code, out, err)


def case_missing_map(args, desktop, root):
    cwd = make_game_dir(args, root, "missing", leave_out=("map2.map",))
    game = Game(args, desktop, cwd)
    window = desktop.wait_window()
    desktop.key_down(window, "space")
    # The window shows the error rows for a moment, then the game ends.
    code, out, err = game.finish()
    desktop.key_up(window, "space")
    check(code == 1, "exit code %d, not 1" % code)
    check("ERROR 1: FILE NOT FOUND" in out.splitlines()[0],
          "no 'ERROR 1: FILE NOT FOUND' on the first row:\n" + out)
    check(out.splitlines()[0].index("ERROR") == 28, "the message is not centred:\n" + out)


def case_error_in_play(args, desktop, root):
    # A saved game cut short stops the game with a run-time error in play.
    # Next to the exit the speaker sounds at every frame, so it is on when
    # the error comes; it must fall silent, and the window turn to a text
    # screen with the error's line, which waits for a key. No message box.
    cwd = make_game_dir(args, root, "error-in-play", exit_column=3)
    with open(os.path.join(cwd, "SAVEGAME.SAV"), "wb") as f:
        f.write(b"\0")
    sound = os.path.join(root, "sound.raw")
    game = Game(args, desktop, cwd, {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": sound,
                                     "ECHO_MAZE_END_SCREEN_SECONDS": "60"})
    window = desktop.wait_window()
    leave_title(desktop, window)
    desktop.tap(window, "F9")
    line = "Runtime error 100: read past end of file (SAVEGAME.SAV)"
    picture = text_screen_picture([line], cursor=(2, 1, 13, 14))
    end = time.time() + 20
    shown = False
    while not shown and game.running() and time.time() < end:
        time.sleep(0.2)
        shot = capture_rgb(desktop, window)
        shown = shot is not None and shot[2] in picture
    check(shown, "the window does not show the error's line")
    check(desktop.windows() == [window], "another window (a message box?) is up")
    size = os.path.getsize(sound)
    time.sleep(1.0)
    check(os.path.getsize(sound) == size, "the speaker goes on sounding while the error waits")
    check(game.running(), "the error screen did not wait for a key")
    desktop.tap(window, "Return")
    code, out, err = game.finish()
    check(code == 100, "exit code %s, not 100" % code)
    check(line in err, "no run-time error line on standard error:\n" + err)
    folder = os.path.realpath(cwd)
    where = "%s: %s: read past end of file (the game's folder is %s)" % (
        os.path.basename(args.game), os.path.join(folder, "SAVEGAME.SAV"), folder)
    check(where in err.splitlines(), "standard error does not say where the file is:\n" + err)
    check(out == "", "the error screen went to standard output:\n" + out)


def case_startup_error_box(args, desktop, root):
    # Started from a menu (standard input not a terminal), a failure before
    # the window is shown in a message box with the words of standard error;
    # a bad command line stays a line on standard error.
    name = os.path.basename(args.game)
    blocked = os.path.join(root, "blocked")
    with open(blocked, "w") as f:
        f.write("a file, not a folder")
    empty = os.path.join(root, "empty")
    os.makedirs(empty)
    cases = [
        ("no pictures", [], empty, "the folder %s lacks the game's pictures" % empty),
        ("a folder that cannot be made", ["--dir", os.path.join(blocked, "inside")], root,
         blocked),
    ]
    for what, options, cwd, words in cases:
        game = Game(args, desktop, cwd, options=options)
        box = desktop.wait_window()
        check(game.running(), "%s: the game did not wait in its box" % what)
        close_window(args, desktop, box)
        code, out, err = game.finish()
        check(code == 1, "%s: exit code %d, not 1" % (what, code))
        check(err.startswith(name + ": ") and words in err.splitlines()[0],
              "%s: standard error:\n%s" % (what, err))
    game = Game(args, desktop, root, options=["--bogus"])
    code, out, err = game.finish()
    check(code == 64 and err.startswith(name + ": unknown option"), "--bogus: %d %s" % (code, err))
    check(not desktop.windows(), "--bogus: a window is up")
    # The build tree's help describes the build tree: the current directory.
    game = Game(args, desktop, root, options=["--help"])
    code, out, err = game.finish()
    check(code == 0 and "the default is the current directory" in out
          and "$XDG_DATA_HOME" not in out.replace("$XDG_CONFIG_HOME", ""),
          "the build tree's --help:\n" + out)


def case_stop_at_error(args, desktop, root):
    # SIGTERM while an error's screen waits ends the game at once, and its
    # window with it.
    cwd = make_game_dir(args, root, "stop-at-error", leave_out=("map2.map",))
    game = Game(args, desktop, cwd, {"ECHO_MAZE_END_SCREEN_SECONDS": "60"})
    window = desktop.wait_window()
    desktop.key_down(window, "space")
    end = time.time() + 20
    shot = None
    while game.running() and time.time() < end:
        time.sleep(0.2)
        shot = capture_rgb(desktop, window)
        if shot is not None and (shot[0], shot[1]) == (720, 400):
            break
    desktop.key_up(window, "space")
    check(shot is not None and (shot[0], shot[1]) == (720, 400), "no text screen in the window")
    game.process.send_signal(signal.SIGTERM)
    try:
        code = game.process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        game.process.kill()
        code = "none: it did not end"
    game.finish()
    check(code == 143, "exit code %s, not 143" % code)
    check(not desktop.windows(), "a window outlived the game")


def text_screen_picture(lines, cursor):
    """The text screen of these lines in light grey on black, drawn from the
    fonts, with and without its cursor."""
    cells = text_picture.cells_from_lines(lines)
    return [text_picture.render(FONT, cells), text_picture.render(FONT, cells, cursor=cursor)]


def capture_rgb(desktop, window):
    data = desktop.capture(window)
    return xshot.read_xwd(data) if len(data) > 100 else None


def case_title_picture(args, desktop, root):
    if not args.game_sim or not os.path.exists(args.game_sim):
        print("game-sim is not built; the title picture is not compared")
        sys.exit(SKIPPED)
    cwd = make_game_dir(args, root, "title")
    game = Game(args, desktop, cwd)
    window = desktop.wait_window()
    desktop.wait_still(window)
    desktop.tap(window, "Print")  # the picture as shown, at the mode's own size
    time.sleep(0.5)
    desktop.key_down(window, "Escape")
    code, out, err = game.finish()
    desktop.key_up(window, "Escape")
    check(code == 0, "exit code %d; stderr:\n%s" % (code, err))
    shot = os.path.join(cwd, "echo-maze-0001.png")
    check(os.path.exists(shot), "PrintScreen wrote no echo-maze-0001.png; stderr:\n" + err)

    sim_dir = make_game_dir(args, root, "title-sim")
    sim = subprocess.run([args.game_sim, "--picture", "150:sim.png", "--keys", "@200 press Esc"],
                         cwd=sim_dir, capture_output=True, text=True, timeout=60)
    check(os.path.exists(os.path.join(sim_dir, "sim.png")),
          "game-sim wrote no picture: %s %s" % (sim.stdout, sim.stderr))
    w1, h1, rows1 = read_png(shot)
    w2, h2, rows2 = read_png(os.path.join(sim_dir, "sim.png"))
    check((w1, h1) == (640, 480), "the picture is %dx%d, not 640x480" % (w1, h1))
    check((w1, h1) == (w2, h2), "sizes differ: %dx%d and %dx%d" % (w1, h1, w2, h2))
    differing = [y for y in range(h1) if rows1[y] != rows2[y]]
    check(not differing, "%d rows differ from game-sim's, the first row %d"
          % (len(differing), differing[0] if differing else -1))
    lit = sum(1 for row in rows1 for v in row if v)
    check(lit > 1000, "the title picture is almost black")


def xwd_layout(dump):
    """(width, height, byte order, bytes per line, pixels) of a window dumped
    by xwd in a TrueColor visual of 32 bits per pixel."""
    check(len(dump) >= 100, "xwd gave no picture")
    header = struct.unpack(">25I", dump[:100])
    header_size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    masks, colours = header[14:17], header[19]
    check(bits_per_pixel == 32 and masks == (0xFF0000, 0xFF00, 0xFF),
          "xwd: %d bits per pixel, masks %s" % (bits_per_pixel, masks))
    pixels = dump[header_size + 12 * colours:]
    check(len(pixels) >= bytes_per_line * height, "xwd: the picture is cut short")
    return width, height, "<" if byte_order == 0 else ">", bytes_per_line, pixels


def read_xwd(dump):
    """(width, height, rows of RGB bytes) of a window dumped by xwd."""
    width, height, order, bytes_per_line, pixels = xwd_layout(dump)
    rows = []
    for y in range(height):
        line = struct.unpack_from("%s%dI" % (order, width), pixels, y * bytes_per_line)
        rows.append(b"".join(struct.pack(">I", v)[1:] for v in line))
    return width, height, rows


def case_scrolled_picture(args, desktop, root):
    # The window's own pixels after a walk that scrolls every frame, at 2x,
    # against game-sim's picture of the same place: the display's change
    # detection and conversion must leave exactly the frame buffer shown.
    if not args.game_sim or not os.path.exists(args.game_sim):
        print("game-sim is not built; the scrolled picture is not compared")
        sys.exit(SKIPPED)
    # A corridor from column 2 to column 16 that ends in a wall, so the walk
    # ends at the same place however long the key is held; the exit is out
    # of reach. The view follows the player from x = 304 to the end, x = 512.
    cells = bytearray(corridor_map(2, 16))
    cells[10 * 64 + 16] = 0
    cells[40 * 64 + 40] = 3
    dirs = []
    for name in ("real", "sim"):
        path = make_game_dir(args, root, name)
        for n in (1, 2, 3):
            with open(os.path.join(path, "map%d.map" % n), "wb") as f:
                f.write(bytes(cells))
        dirs.append(path)
    game = Game(args, desktop, dirs[0])
    window = desktop.wait_window()
    leave_title(desktop, window)
    desktop.xdotool("windowmove", window, "0", "0", "windowsize", window, "1280", "960")
    time.sleep(0.5)
    desktop.key_down(window, "Right")
    time.sleep(448 / 60 + 1)  # 448 pixels at one a frame, and getting up to speed
    desktop.wait_still(window)
    desktop.key_up(window, "Right")
    width, height, rows = read_xwd(desktop.capture(window))
    desktop.key_down(window, "Escape")
    code, out, err = game.finish()
    desktop.key_up(window, "Escape")
    check(code == 0, "exit code %d; stderr:\n%s" % (code, err))

    sim = subprocess.run([args.game_sim, "--keys", "@112 tap Space; play press Right;"
                          " frame:600 release Right; frame:620 picture sim.png; frame:630 tap Esc"],
                         cwd=dirs[1], capture_output=True, text=True, timeout=60)
    sim_png = os.path.join(dirs[1], "sim.png")
    check(os.path.exists(sim_png), "game-sim wrote no picture: %s %s" % (sim.stdout, sim.stderr))
    w, h, expected = read_png(sim_png)
    check((w, h) == (640, 480), "game-sim's picture is %dx%d" % (w, h))
    check((width, height) == (1280, 960), "the window is %dx%d, not 1280x960" % (width, height))
    differing = [y for y in range(height)
                 if rows[y] != b"".join(expected[y // 2][3 * x:3 * x + 3] * 2 for x in range(w))]
    check(not differing, "%d window rows differ from game-sim's picture at 2x, the first row %d"
          % (len(differing), differing[0] if differing else -1))
    check(len(set(expected[240])) > 8, "the picture is almost plain")


def case_clicks(args, desktop, root):
    # Five cells from the exit: a click every five frames while standing.
    cwd = make_game_dir(args, root, "clicks", exit_column=7, frequency=2000, interval=1)
    sound = os.path.join(root, "sound.raw")
    game = Game(args, desktop, cwd, {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": sound})
    window = desktop.wait_window()
    leave_title(desktop, window)
    time.sleep(3.0)
    desktop.key_down(window, "Escape")
    code, out, err = game.finish()
    desktop.key_up(window, "Escape")
    check(code == 0, "exit code %d; stderr:\n%s" % (code, err))
    with open(sound, "rb") as f:
        data = f.read()
    samples = struct.unpack("<%dh" % (len(data) // 2), data[:len(data) // 2 * 2])
    found = clicks(samples)
    check(len(found) >= 20, "only %d clicks" % len(found))
    body = found[1:-1]  # the first and last may be cut by the start and the end
    lengths = [last - first + 1 for first, last in body]
    # Measured from threshold to threshold, which the band-limited edges
    # cross within a sample or two of the switch-over.
    bad = [n for n in lengths if not 797 <= n <= 803]
    check(not bad, "clicks are not one frame (800 samples) long: %s" % bad[:10])
    tone = 1193182 / (1193046 // 2000)  # divisor 596: 2001.98 Hz
    for first, last in body[:10]:
        f = tone_frequency(samples, first, last)
        check(abs(f - tone) < tone * 0.01, "a click at %.1f Hz, not %.2f Hz" % (f, tone))
    # The device's clock is not the program's (SDL's disk driver sleeps whole
    # milliseconds), so periods are compared with room for that drift.
    periods = sorted(b[0] - a[0] for a, b in zip(body, body[1:]))
    median = periods[len(periods) // 2]
    check(abs(median - 5 * 800) < 5 * 800 * 0.08,
          "clicks repeat every %d samples, not about %d" % (median, 5 * 800))
    # On a loaded machine the driver's thread wakes late and the stream is
    # realigned with the program's clock at a click's start, which can shorten
    # a period by a tenth; a period of another number of frames is still far
    # outside this.
    check(all(abs(p - median) < 600 for p in periods), "uneven periods: %s" % periods)


def case_display_lost(args, desktop, root):
    # The X server going away (a logout, a crash) must end the game, not leave
    # it running without a window.
    cwd = make_game_dir(args, root, "lost")
    game = Game(args, desktop, cwd)
    desktop.wait_window()
    desktop.close()
    code, out, err = game.finish(timeout=20)
    check(code != 0, "the game reported success without its display")


# ---- the desktop's comforts ------------------------------------------------------

def window_size(desktop, window):
    info = subprocess.run(["xwininfo", "-id", window], env=desktop.env, capture_output=True,
                          text=True, timeout=10).stdout
    size = {}
    for line in info.splitlines():
        key, _, value = line.strip().partition(":")
        if key in ("Width", "Height"):
            size[key] = int(value)
    return size.get("Width"), size.get("Height")


def xwd_pixels(dump):
    """(width, height, pixel(x, y) -> (r, g, b)) of a window dumped by xwd,
    reading only the pixels asked for."""
    width, height, order, bytes_per_line, pixels = xwd_layout(dump)

    def pixel(x, y):
        (value,) = struct.unpack_from(order + "I", pixels, y * bytes_per_line + x * 4)
        return (value >> 16) & 255, (value >> 8) & 255, value & 255
    return width, height, pixel


def settings_of(desktop):
    path = os.path.join(desktop.env["XDG_CONFIG_HOME"], "echo-maze", "settings")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return dict(line.strip().split("=", 1) for line in f if "=" in line)


def end_with_esc(desktop, game, window):
    desktop.key_down(window, "Escape")
    code, out, err = game.finish()
    desktop.key_up(window, "Escape")
    return code, out, err


def case_window_class_and_icon(args, desktop, root):
    cwd = make_game_dir(args, root, "class")
    game = Game(args, desktop, cwd)
    window = desktop.wait_window()
    props = subprocess.run(["xprop", "-id", window, "WM_CLASS", "_NET_WM_ICON"], env=desktop.env,
                           capture_output=True, text=True, timeout=10).stdout
    code, out, err = end_with_esc(desktop, game, window)
    check('WM_CLASS(STRING) = "echo-maze", "echo-maze"' in props,
          "the window's class: %s" % props.splitlines()[:1])
    check("Icon (64 x 64)" in props, "the window has no 64 x 64 icon")
    check(code == 0, "exit code %d; stderr:\n%s" % (code, err))


def case_screenshot_keys(args, desktop, root):
    # F12 saves a picture as PrintScreen does, and the game still sees the
    # key: on the title screen it is the key that leaves the title.
    cwd = make_game_dir(args, root, "shots")
    game = Game(args, desktop, cwd)
    window = desktop.wait_window()
    desktop.wait_still(window)
    title = desktop.capture(window)
    desktop.tap(window, "F12")
    end = time.time() + 10
    while time.time() < end and desktop.capture(window) == title:
        time.sleep(0.1)
    check(desktop.capture(window) != title, "F12 did not leave the title screen")
    time.sleep(LOADING_SECONDS)
    desktop.tap(window, "Print")
    time.sleep(0.5)
    code, out, err = end_with_esc(desktop, game, window)
    check(code == 0, "exit code %d; stderr:\n%s" % (code, err))
    for name in ("echo-maze-0001.png", "echo-maze-0002.png"):
        check(os.path.exists(os.path.join(cwd, name)), "no %s; stderr:\n%s" % (name, err))
    w1, h1, title_rows = read_png(os.path.join(cwd, "echo-maze-0001.png"))
    w2, h2, play_rows = read_png(os.path.join(cwd, "echo-maze-0002.png"))
    check((w1, h1) == (w2, h2) == (640, 480), "picture sizes %dx%d and %dx%d" % (w1, h1, w2, h2))
    check(title_rows != play_rows, "F12 and PrintScreen saved the same picture")


def case_remembered_window(args, desktop, root):
    cwd = make_game_dir(args, root, "remember")

    def run_once(options, action=None):
        game = Game(args, desktop, cwd, options=options)
        window = desktop.wait_window()
        time.sleep(1.0)
        size = window_size(desktop, window)
        if action:
            action(window)
        code, out, err = end_with_esc(desktop, game, window)
        check(code == 0, "%s: exit code %d; stderr:\n%s" % (options, code, err))
        return size

    # The window's options hold for their run only.
    check(run_once(["--scale=2"]) == (1280, 960), "--scale=2 did not open a 1280 x 960 window")
    check(settings_of(desktop).get("scale", "1") == "1", "--scale was remembered: %s"
          % settings_of(desktop))
    check(run_once([]) == (640, 480), "a plain start after --scale=2 is not at 1x")

    # A size the player gives the window is remembered, with its whole step.
    def resize(window):
        desktop.xdotool("windowsize", window, "1300", "980")
        time.sleep(1.0)
    run_once([], resize)
    remembered = settings_of(desktop)
    check(remembered.get("window") == "1300x980" and remembered.get("mode") == "640x480"
          and remembered.get("scale") == "2", "the player's size was not remembered: %s"
          % remembered)
    check(run_once([]) == (1300, 980), "the next start did not open at the player's size")
    # Another mode opens at its own size times the remembered step.
    other = make_game_dir(args, root, "remember-800", mode=0x103)
    game = Game(args, desktop, other)
    window = desktop.wait_window()
    time.sleep(1.0)
    size = window_size(desktop, window)
    code, out, err = end_with_esc(desktop, game, window)
    check(code == 0, "800 x 600: exit code %d; stderr:\n%s" % (code, err))
    check(size == (1600, 1200), "800 x 600 at the step of 2 is %s" % (size,))

    def go_fullscreen(window):
        desktop.tap(window, "alt+Return")
        time.sleep(1.0)
    run_once([], go_fullscreen)
    check(settings_of(desktop).get("fullscreen") == "yes", "fullscreen was not remembered")
    check(run_once([]) == (1920, 1200), "the next start was not fullscreen")
    check(run_once(["--window"])[0] < 1920, "--window did not start in a window")
    check(settings_of(desktop).get("fullscreen") == "yes", "--window's run was remembered")
    run_once([], go_fullscreen)  # back to a window, by the player
    check(settings_of(desktop).get("fullscreen") == "no", "leaving fullscreen was not remembered")
    check(run_once(["--fullscreen"]) == (1920, 1200), "--fullscreen did not start fullscreen")
    check(settings_of(desktop).get("fullscreen") == "no", "--fullscreen's run was remembered")
    # The game's own VESK.CFG is never touched by any of it.
    with open(os.path.join(cwd, "VESK.CFG"), "rb") as f:
        check(f.read() == struct.pack("<HHH", 2000, 1, 0x101), "VESK.CFG changed")


def case_shrunk_smoothly(args, desktop, root):
    # A window the player made smaller than the mode shows the whole picture
    # shrunk smoothly: blends of neighbouring pixels, which dropping lines and
    # columns would never show.
    cwd = make_game_dir(args, root, "shrunk")
    game = Game(args, desktop, cwd, options=["--scale=1"])
    window = desktop.wait_window()
    desktop.xdotool("windowsize", window, "480", "360")
    desktop.wait_still(window)
    width, height, pixel = xwd_pixels(desktop.capture(window))
    desktop.tap(window, "F12")
    time.sleep(0.5)
    code, out, err = end_with_esc(desktop, game, window)
    check(code == 0, "exit code %d; stderr:\n%s" % (code, err))
    check((width, height) == (480, 360), "the window is %dx%d" % (width, height))
    _, _, saved = read_png(os.path.join(cwd, "echo-maze-0001.png"))
    palette = {row[i:i + 3] for row in saved for i in range(0, len(row), 3)}
    shown = {bytes(pixel(x, y)) for y in range(0, height, 2) for x in range(0, width, 2)}
    check(len(shown - palette) > len(palette), "the picture was not shrunk smoothly: %d colours "
          "not in the picture's %d" % (len(shown - palette), len(palette)))


def case_bad_settings(args, desktop, root):
    # A file that cannot be understood goes aside as settings.bad and a fresh
    # one is written at the end.
    folder = os.path.join(desktop.env["XDG_CONFIG_HOME"], "echo-maze")
    os.makedirs(folder)
    path = os.path.join(folder, "settings")
    with open(path, "w") as f:
        f.write("window=big\n")
    cwd = make_game_dir(args, root, "bad")
    game = Game(args, desktop, cwd, options=["--scale=2"])
    window = desktop.wait_window()
    time.sleep(0.5)
    code, out, err = end_with_esc(desktop, game, window)
    check(code == 0, "exit code %d; stderr:\n%s" % (code, err))
    lines = [line for line in err.splitlines() if "settings" in line]
    aside = os.path.join(folder, "settings.bad")
    check(len(lines) == 1 and path + ":" in lines[0] and aside in lines[0],
          "not one line about the file:\n" + err)
    with open(aside) as f:
        check(f.read() == "window=big\n", "the player's file was not kept aside")
    check(settings_of(desktop).get("fullscreen") == "no", "no fresh file was written")


AMBER = (255, 176, 0)


def watch_pulse(args, desktop, root, options, pulse_at, picture_box):
    """Plays next to the exit (a click every five frames) and captures the
    window many times: returns the captures with and without the pulse at
    pulse_at(width, height), each checked for the pulse being nowhere else."""
    cwd = make_game_dir(args, root, "pulse", exit_column=7)
    game = Game(args, desktop, cwd, options=options)
    window = desktop.wait_window()
    leave_title(desktop, window)
    time.sleep(1.0)
    with_pulse, without = [], []
    for _ in range(80):
        shot = desktop.capture(window)
        width, height, pixel = xwd_pixels(shot)
        x, y = pulse_at(width, height)
        (with_pulse if pixel(x, y) == AMBER else without).append(shot)
    desktop.tap(window, "F12")
    time.sleep(0.3)
    desktop.tap(window, "F12")
    time.sleep(0.3)
    code, out, err = end_with_esc(desktop, game, window)
    check(code == 0, "exit code %d; stderr:\n%s" % (code, err))
    check(with_pulse, "no capture of %d showed the pulse" % len(without))
    check(without, "every capture showed the pulse: it does not go between clicks")
    # A click is one frame in five: the pulse cannot be up most of the time.
    check(len(with_pulse) < len(without), "the pulse was up in %d of %d captures"
          % (len(with_pulse), len(with_pulse) + len(without)))
    # The picture itself is the same with and without the pulse (the last
    # captures: by then any fade of a slow start is long over).
    width, height, on = xwd_pixels(with_pulse[-1])
    _, _, off = xwd_pixels(without[-1])
    left, top, right, bottom = picture_box(width, height)
    for y in range(top, bottom, 7):
        for x in range(left, right, 7):
            check(on(x, y) == off(x, y), "the pulse changed the picture at %d,%d" % (x, y))
    # Saved pictures never show it.
    _, _, first = read_png(os.path.join(cwd, "echo-maze-0001.png"))
    _, _, second = read_png(os.path.join(cwd, "echo-maze-0002.png"))
    check(first == second, "two pictures of a still game differ")
    check(all(bytes(AMBER) not in row for row in first), "a saved picture has the pulse's amber")
    return with_pulse, without, first


def case_visual_clicks_ring(args, desktop, root):
    # Fullscreen on 1920 x 1200: the picture at 2x (1280 x 960) with a black
    # border around it, where the ring shows.
    def ring_at(width, height):
        return (width - 1280) // 2 - 2, height // 2
    def picture(width, height):
        return (width - 1280) // 2, (height - 960) // 2, (width + 1280) // 2, (height + 960) // 2
    with_pulse, without, _ = watch_pulse(args, desktop, root, ["--fullscreen", "--visual-clicks"],
                                         ring_at, picture)
    width, height, off = xwd_pixels(without[0])
    check(off(*ring_at(width, height)) == (0, 0, 0), "the border is not black between clicks")
    _, _, on = xwd_pixels(with_pulse[0])
    x0, y0, x1, y1 = picture(width, height)
    check(on(x0 + 1280 // 2, y0 - 2) == AMBER and on(x1 + 2, y0 + 10) == AMBER,
          "the ring does not go round the picture")
    with open(os.path.join(desktop.env["XDG_CONFIG_HOME"], "echo-maze", "settings")) as f:
        check("visual-clicks=yes" in f.read().split(), "the visual clicks were not remembered")


def case_visual_clicks_lamp(args, desktop, root):
    # The window at the mode's own size: the picture fills it, so the pulse
    # is a lamp in the top right corner.
    def lamp_at(width, height):
        return width - 3, 3
    def picture(width, height):
        return 0, 20, width - 20, height
    with_pulse, without, saved = watch_pulse(args, desktop, root, ["--visual-clicks", "--scale=1"],
                                             lamp_at, picture)
    # Between clicks the corner shows the picture again, as saved.
    width, height, off = xwd_pixels(without[-1])
    check((width, height) == (640, 480), "the window is %dx%d" % (width, height))
    for y in range(0, 20):
        for x in range(width - 20, width):
            check(off(x, y) == tuple(saved[y][3 * x:3 * x + 3]),
                  "the corner at %d,%d is not the picture between clicks" % (x, y))


NO_SOUND = "No sound device: the clicks are shown as a pulse"


def notice_shown(pixel, width, top, line, step=1):
    """Whether the window shows line in white on black, step times the font's
    size, centred across a width-wide window with its box's top at top."""
    margin = 4
    box_width = (len(line) * 8 + 2 * margin) * step
    left = (width - box_width) // 2
    for i, character in enumerate(line):
        glyph = FONT.glyph(character)
        for y in range(16):
            for x in range(8):
                want = (255, 255, 255) if glyph[y] & (0x80 >> x) else (0, 0, 0)
                at = (left + (margin + i * 8 + x) * step, top + (margin + y) * step)
                if pixel(*at) != want:
                    return False
    return True


def case_no_sound(args, desktop, root):
    # With no sound device the game plays on: the clicks are shown as the
    # pulse for this run (not remembered), and the window says so for a few
    # seconds over its top.
    cwd = make_game_dir(args, root, "silent", exit_column=7)
    game = Game(args, desktop, cwd, extra_env={"SDL_AUDIODRIVER": "no-such-driver"})
    window = desktop.wait_window()
    seen = False
    end = time.time() + 5
    while time.time() < end and not seen:
        width, height, pixel = xwd_pixels(desktop.capture(window))
        seen = (width, height) == (640, 480) and notice_shown(pixel, width, 0, NO_SOUND)
    check(seen, "the window did not say there is no sound device")
    desktop.tap(window, "F12")
    leave_title(desktop, window)
    time.sleep(6.0)  # the notice has gone by now
    pulses = 0
    for _ in range(60):
        width, height, pixel = xwd_pixels(desktop.capture(window))
        check(not notice_shown(pixel, width, 0, NO_SOUND), "the notice stayed")
        pulses += pixel(width - 3, 3) == AMBER
    check(pulses > 0, "no pulse shows the clicks")
    code, out, err = end_with_esc(desktop, game, window)
    check(code == 0, "exit code %d; stderr:\n%s" % (code, err))
    check(len([line for line in err.splitlines() if "no sound" in line]) >= 1,
          "standard error does not say there is no sound:\n" + err)
    check(os.path.exists(os.path.join(cwd, "echo-maze-0001.png")), "F12 saved no picture")
    check(settings_of(desktop).get("visual-clicks", "no") == "no",
          "the run's visual clicks were remembered")
    # Told otherwise, the game keeps them off, and still says why it is silent.
    game = Game(args, desktop, cwd, extra_env={"SDL_AUDIODRIVER": "no-such-driver"},
                options=["--no-visual-clicks"])
    window = desktop.wait_window()
    leave_title(desktop, window)
    pulses = 0
    for _ in range(40):
        width, height, pixel = xwd_pixels(desktop.capture(window))
        pulses += pixel(width - 3, 3) == AMBER
    code, out, err = end_with_esc(desktop, game, window)
    check(code == 0, "exit code %d; stderr:\n%s" % (code, err))
    check(pulses == 0, "--no-visual-clicks showed the pulse")


def case_gamepad_level(args, desktop, root):
    # A virtual pad plugged in after the start: A leaves the title, the stick
    # pushed right drives through all three levels.
    check(args.pad_game, "no --pad-game")
    cwd = make_game_dir(args, root, "pad")
    game = Game(args, desktop, cwd, program=args.pad_game)
    window = desktop.wait_window()
    game.pad("attach")
    desktop.wait_still(window)
    game.pad("button a 1")
    time.sleep(LOADING_SECONDS + 1.0)
    game.pad("button a 0", "axis leftx 30000")
    code, out, err = game.finish(timeout=90)
    frames = check_statistics(code, out, err)
    check(frames > 3 * 100, "three levels in %d frames" % frames)
    check("pad: attached" in err, "the pad was not attached: " + err)


CASES = {
    "play_three_levels": case_play_three_levels,
    "esc": case_esc,
    "close_on_title": case_close_on_title,
    "close_in_play": case_close_in_play,
    "missing_map": case_missing_map,
    "error_in_play": case_error_in_play,
    "stop_at_error": case_stop_at_error,
    "title_picture": case_title_picture,
    "scrolled_picture": case_scrolled_picture,
    "clicks": case_clicks,
    "display_lost": case_display_lost,
    "window_class_and_icon": case_window_class_and_icon,
    "screenshot_keys": case_screenshot_keys,
    "remembered_window": case_remembered_window,
    "bad_settings": case_bad_settings,
    "shrunk_smoothly": case_shrunk_smoothly,
    "visual_clicks_ring": case_visual_clicks_ring,
    "visual_clicks_lamp": case_visual_clicks_lamp,
    "gamepad_level": case_gamepad_level,
    "no_sound": case_no_sound,
    "startup_error_box": case_startup_error_box,
}

# Fullscreen is the window manager's to grant.
WINDOW_MANAGER_CASES = {"remembered_window", "visual_clicks_ring", "shrunk_smoothly"}


TIMING_CASES = {"clicks"}


def main():
    if sys.argv[1:] == ["--list"]:  # the cases, for CMake
        print("\n".join(CASES))
        return 0
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--game-sim", default="")
    parser.add_argument("--close-window", default="")
    parser.add_argument("--pad-game", default="")
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    global FONT
    FONT = text_picture.Font()
    for name in ("game", "data", "game_sim", "close_window", "pad_game"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    tools = ["Xvfb", "xdotool", "xwininfo", "xwd", "xprop"]
    if args.case in WINDOW_MANAGER_CASES:
        tools.append("openbox")
    for tool in tools:
        if shutil.which(tool) is None:
            print("%s is not installed (Debian: xvfb, xdotool, x11-utils, x11-apps, openbox); the"
                  " desktop tests are skipped" % tool)
            return SKIPPED
    # The sound is recorded by a driver thread that sleeps on the real clock;
    # on a loaded machine one recording can come out uneven, so that case
    # gets a second try. Every other case passes or fails on the first.
    tries = 2 if args.case in TIMING_CASES else 1
    for attempt in range(1, tries + 1):
        root = tempfile.mkdtemp(prefix="echo-desktop-")
        desktop = Desktop(root, args.case in WINDOW_MANAGER_CASES)
        try:
            CASES[args.case](args, desktop, root)
            break
        except Failure as failure:
            print("FAILED %s (try %d of %d): %s" % (args.case, attempt, tries, failure))
            if attempt == tries:
                return 1
        finally:
            desktop.close()
            shutil.rmtree(root, ignore_errors=True)
    print("passed %s" % args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
