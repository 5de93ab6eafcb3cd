#!/usr/bin/env python3
"""Installing Echo Maze as a player would, case by case.

Usage: package_test.py --source DIR --build DIR --cmake PATH --game PATH
                       --installed-game PATH --installed-setup PATH CASE

options         both programs' command lines: help, version, every option
                with good and bad values
validate        the menu entries, the metainfo and the manual pages, as
                desktop-file-validate, appstreamcli and man check them
folder          the player's folder of an installed game: made 0700, filled
                where files are missing, never over a player's file; --dir;
                a folder without the pictures
install_prefix  `cmake --install --prefix`: the files and where they go
own_machines    the installed launcher runs only libexec/echo-maze's machines,
                never programs of their names planted in bin/ or on PATH
deb             as root: the package built, lintian, its files in Debian's
                games layout, the programs unpacked (dpkg-deb -x) finding
                their data; then, only where no echo-maze package was on the
                machine before, `apt-get install ./echo-maze_*.deb`, game and
                setup (in its window) started from their menu entries as a
                user without privileges in a fresh home under Xvfb and
                openbox, the player's folder looked at, and the package it
                installed purged again. A package that was there before is
                left as it was, and the output says so.

Exits 77 (skipped) when a tool is missing, or for deb when not root.
"""
import argparse
import configparser
import fcntl
import glob
import os
import pwd
import re
import shlex
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game_desktop"))
import desktop_test  # noqa: E402  (its X server)

SKIPPED = 77
SHIPPED = ["tex%d.bmp" % n for n in range(1, 11)] + ["map%d.map" % n for n in (1, 2, 3)]


Failure = desktop_test.Failure


class Skip(Exception):
    pass


check = desktop_test.check


def need(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            raise Skip("%s is not installed (scripts/deps.sh test installs it)" % tool)


def run(command, **kwargs):
    kwargs.setdefault("capture_output", True)
    kwargs.setdefault("text", True)
    kwargs.setdefault("timeout", 120)
    return subprocess.run(command, **kwargs)


# Standard input that is no terminal, and no controlling terminal either.
NO_TERMINAL = {"stdin": subprocess.DEVNULL, "start_new_session": True}


def clean_env(home, **extra):
    """A player's environment: a fresh home, no display, no XDG folders."""
    env = {name: value for name, value in os.environ.items()
           if not name.startswith("XDG_") and not name.startswith("SDL_")
           and name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["HOME"] = home
    env.update(extra)
    return env


# ---- options ------------------------------------------------------------------

def case_options(args, root):
    game, setup = args.installed_game, args.installed_setup
    env = clean_env(root)
    # No display and no terminal (standard input is none, and no controlling
    # terminal): setup's launcher would choose its window, which must answer
    # without opening one; --terminal must answer without taking a screen.
    for program, name, extra in ((game, "echo-maze", []), (setup, "echo-maze-setup", []),
                                 (setup, "echo-maze-setup", ["--window"]),
                                 (setup, "echo-maze-setup", ["--terminal"])):
        result = run([program, *extra, "--help"], env=env, **NO_TERMINAL)
        check(result.returncode == 0 and result.stdout.startswith("Usage: %s [OPTION]..." % name),
              "%s %s --help: %d %r %r" % (name, extra, result.returncode, result.stdout[:80],
                                          result.stderr))
        check("--dir=DIR" in result.stdout and "--version" in result.stdout,
              name + " --help does not list --dir and --version")
        if program == setup:
            check("--window" in result.stdout and "--terminal" in result.stdout,
                  "setup's --help does not list --window and --terminal")
            check_setup_described(args, result.stdout, "echo-maze-setup %s --help" % extra)
        result = run([program, "--version", *extra], env=env, **NO_TERMINAL)
        check(result.returncode == 0 and result.stdout.startswith(name + " ")
              and result.stdout.count("\n") == 1, "%s --version: %r" % (name, result.stdout))
    bad = [
        (game, ["--bogus"], "unknown option '--bogus'"),
        (game, ["-x"], "unknown option '-x'"),
        (game, ["--scale"], "option '--scale' needs a value"),
        (game, ["--scale=0"], "invalid scale '0'"),
        (game, ["--scale=9"], "invalid scale '9'"),
        (game, ["--scale", "2x"], "invalid scale '2x'"),
        (game, ["--scale=-1"], "invalid scale '-1'"),
        (game, ["--scale="], "invalid scale ''"),
        (game, ["--dir="], "the folder of '--dir' is empty"),
        (game, ["--dir"], "option '--dir' needs a value"),
        (game, ["--fullscreen=yes"], "option '--fullscreen' takes no value"),
        (game, ["--bogus=1"], "unknown option '--bogus'"),
        (game, ["level1"], "unexpected argument 'level1'"),
        (setup, ["--bogus"], "unknown option '--bogus'"),
        (setup, ["--fullscreen"], "unknown option '--fullscreen'"),
        (setup, ["--dir"], "option '--dir' needs a value"),
        (setup, ["map1.map"], "unexpected argument 'map1.map'"),
        (setup, ["--window", "--bogus"], "unknown option '--bogus'"),
        (setup, ["--terminal", "--scale=2"], "unknown option '--scale'"),
        (setup, ["--window=yes"], "option '--window' takes no value"),
        (setup, ["--", "--window"], "unexpected argument '--window'"),
    ]
    for program, words, message in bad:
        name = os.path.basename(program)
        # A display that cannot be reached: had the program gone on to open
        # a window, it would say so instead.
        result = run([program, *words], env=dict(env, DISPLAY=":9999"), cwd=root, **NO_TERMINAL)
        lines = result.stderr.splitlines()
        what = "%s %s" % (name, " ".join(words))
        check(result.returncode == 64, "%s: exit code %d, not 64" % (what, result.returncode))
        check(len(lines) == 2 and lines[0].startswith(name + ": ") and message in lines[0],
              "%s: not one line naming the fault:\n%s" % (what, result.stderr))
        check(lines[1] == "Try '%s --help' for more information." % name,
              "%s: no pointer to --help: %r" % (what, lines[1:]))
        check(result.stdout == "", "%s printed on standard output: %r" % (what, result.stdout))
        check(not os.listdir(root), "%s left files behind: %s" % (what, os.listdir(root)))
    # Good values go on to the game itself, which here has no display.
    data = make_data_copy(args, root, "good")
    for words in (["--scale=3"], ["--scale", "1"], ["--fullscreen"], ["--window"],
                  ["--visual-clicks"], ["--no-visual-clicks"], ["--dir", data],
                  ["--dir=" + data, "--window", "--scale=8", "--visual-clicks"]):
        result = run([game, *words], env=env, cwd=data)
        check(result.returncode == 1 and "Lineal frame buffer not supprorted" in result.stdout,
              "echo-maze %s did not reach the display: %d\n%s%s"
              % (" ".join(words), result.returncode, result.stdout, result.stderr))


def menu_items(args):
    """The six items of setup's menu as the menu shows them (the texts of
    setup/menu.h's kMenuItems), without a closing colon."""
    with open(os.path.join(args.source, "setup/menu.h"), encoding="utf-8") as f:
        source = f.read()
    table = source[source.index("kMenuItems[]"):]
    texts = re.findall(r'\.text = "((?:[^"\\]|\\.)*)"', table[:table.index("};")])
    return [text.rstrip(":") for text in texts]


def words_of(text):
    """Text as man or a terminal shows it, with its lines and spaces joined."""
    return " ".join(text.replace("\u2010", "-").split())


def check_setup_described(args, text, where):
    """setup's help and manual page say in English what each menu item does,
    which keys work, and how to leave with and without saving."""
    text = words_of(text)
    for item in menu_items(args):
        check(item in text, "%s does not list the menu item %r" % (where, item))
    for key in ("Up", "Down", "Left", "Right", "Enter"):
        check(re.search(r"\b%s\b" % key, text), "%s does not name the key %s" % (where, key))
    for phrase in ("the settings to VESK.CFG", "without saving",
                   "closing setup's window"):
        check(phrase.lower() in text.lower(), "%s does not say %r" % (where, phrase))


def make_data_copy(args, root, name):
    path = os.path.join(root, name)
    os.makedirs(path)
    for file in SHIPPED:
        shutil.copy(os.path.join(args.build, "data", file), path)
    return path


# ---- validate -----------------------------------------------------------------

def case_validate(args, root):
    need("desktop-file-validate", "appstreamcli", "man")
    packaging = os.path.join(args.source, "packaging")
    for entry in ("echo-maze.desktop", "echo-maze-setup.desktop"):
        result = run(["desktop-file-validate", os.path.join(packaging, entry)])
        check(result.returncode == 0 and not result.stdout.strip(),
              "%s: %s%s" % (entry, result.stdout, result.stderr))
        parsed = configparser.ConfigParser(interpolation=None)
        parsed.optionxform = str
        parsed.read(os.path.join(packaging, entry), encoding="utf-8")
        for key in ("Name[pl]", "Comment[pl]"):
            check(parsed["Desktop Entry"].get(key, "").strip(), "%s has no %s" % (entry, key))
    metainfo = glob.glob(os.path.join(packaging, "*.metainfo.xml"))
    check(len(metainfo) == 1, "not one metainfo file: %s" % metainfo)
    # Polish next to the English summary and every English paragraph.
    component = xml.etree.ElementTree.parse(metainfo[0]).getroot()
    lang = "{http://www.w3.org/XML/1998/namespace}lang"
    for path in ("summary", "description/p"):
        found = component.findall(path)
        check(len([e for e in found if e.get(lang) == "pl"]) ==
              len([e for e in found if e.get(lang) is None]) > 0,
              "metainfo: not every %s has a Polish one" % path)
    result = run(["appstreamcli", "validate", "--no-net", "--pedantic", metainfo[0]])
    check(result.returncode == 0 and "pedantic" not in result.stdout
          and "warning" not in result.stdout,
          "metainfo: %s%s" % (result.stdout, result.stderr))
    for page in ("echo-maze.6", "echo-maze-setup.6"):
        result = run(["man", "--warnings", "-l", os.path.join(packaging, page)],
                     env=dict(os.environ, MANPAGER="cat", PAGER="cat", MANWIDTH="80",
                              LC_ALL="C.UTF-8"))
        check(result.returncode == 0 and not result.stderr.strip(),
              "%s: %s" % (page, result.stderr))
        check("OPTIONS" in result.stdout and "--dir" in result.stdout.replace("\u2010", "-"),
              "%s does not describe the options" % page)
        if page == "echo-maze-setup.6":
            check_setup_described(args, result.stdout, page)
        else:
            check("the click interval is the period in frames per tile of distance"
                  in words_of(result.stdout), page + " does not state the click rule")
    check_copyright(os.path.join(packaging, "copyright"))


def paragraphs(path):
    """A deb822 file's paragraphs as dictionaries, continuation lines kept."""
    with open(path, encoding="utf-8") as f:
        blocks = f.read().split("\n\n")
    result = []
    for block in blocks:
        fields = {}
        name = None
        for line in block.splitlines():
            if line[:1] in (" ", "\t"):
                check(name is not None, "%s: a continuation line opens a paragraph" % path)
                fields[name] += "\n" + line
            else:
                name, colon, value = line.partition(":")
                check(colon and name not in fields, "%s: bad field line %r" % (path, line))
                fields[name] = value.strip()
        if fields:
            result.append(fields)
    return result


def check_copyright(path):
    """A machine-readable copyright file: every licence a Files paragraph
    names has its text, and it names the project's and the fonts' licences."""
    header, *rest = paragraphs(path)
    check(header.get("Format") ==
          "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/",
          "%s: no DEP-5 Format line" % path)
    files = [p for p in rest if "Files" in p]
    texts = {p["License"].splitlines()[0]: p for p in rest if "Files" not in p}
    check(files and files[0]["Files"] == "*", "%s: the first Files paragraph is not *" % path)
    used = set()
    for paragraph in files:
        check("Copyright" in paragraph and "License" in paragraph,
              "%s: Files %s lacks Copyright or License" % (path, paragraph["Files"]))
        used.update(re.split(r" and | or ", paragraph["License"].splitlines()[0]))
    for name in used:
        check(name in texts and len(texts[name]["License"].splitlines()) > 1,
              "%s: no text for the licence %r" % (path, name))
    check({"Expat", "GPL-2+ with Font exception", "public-domain"} <= used,
          "%s names the licences %s" % (path, sorted(used)))


# ---- install_prefix and folder ------------------------------------------------------

def install_prefix(args, root):
    prefix = os.path.join(root, "prefix")
    result = run([args.cmake, "--install", args.build, "--prefix", prefix], timeout=300)
    check(result.returncode == 0, "cmake --install failed:\n%s%s" % (result.stdout, result.stderr))
    return prefix


def case_install_prefix(args, root):
    prefix = install_prefix(args, root)
    found = sorted(os.path.relpath(os.path.join(d, f), prefix)
                   for d, _, files in os.walk(prefix) for f in files)
    wanted = ["bin/echo-maze", "bin/echo-maze-setup",
              "libexec/echo-maze/setup-terminal", "libexec/echo-maze/setup-window",
              "share/applications/echo-maze.desktop",
              "share/applications/echo-maze-setup.desktop",
              "share/doc/echo-maze/FONT-LICENCES", "share/doc/echo-maze/changelog.gz",
              "share/doc/echo-maze/copyright",
              "share/man/man6/echo-maze.6.gz", "share/man/man6/echo-maze-setup.6.gz",
              "share/mime/packages/echo-maze.xml"]
    wanted += ["share/echo-maze/" + name for name in SHIPPED]
    wanted += ["share/icons/hicolor/%dx%d/apps/echo-maze.png" % (s, s)
               for s in (16, 24, 32, 48, 64, 128, 256)]
    wanted += [f for f in found if f.startswith("share/metainfo/")]
    check(len([f for f in found if f.startswith("share/metainfo/")]) == 1, "no metainfo")
    check(sorted(wanted) == found, "installed files differ:\nmissing %s\nextra %s"
          % (sorted(set(wanted) - set(found)), sorted(set(found) - set(wanted))))
    for name in ("game", "setup"):
        check(not os.path.exists(os.path.join(prefix, "bin", name)), "bin/%s installed" % name)
    for size in (16, 24, 32, 48, 64, 128, 256):
        path = os.path.join(prefix, "share/icons/hicolor/%dx%d/apps/echo-maze.png" % (size, size))
        with open(path, "rb") as f:
            header = f.read(24)
        check(header[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG")
        check(int.from_bytes(header[16:20], "big") == size
              and int.from_bytes(header[20:24], "big") == size, path + ": wrong size")
    # The 32 px icon is the marker picture (tex3) itself, colour for colour.
    width, height, rows = desktop_test.read_png(
        os.path.join(prefix, "share/icons/hicolor/32x32/apps/echo-maze.png"))
    check(rows == bitmap_rows(os.path.join(args.build, "data", "tex3.bmp")),
          "the 32 px icon is not the marker picture")
    for name in SHIPPED:
        with open(os.path.join(prefix, "share/echo-maze", name), "rb") as a, \
                open(os.path.join(args.build, "data", name), "rb") as b:
            check(a.read() == b.read(), name + " is not the build's own")
    result = run([os.path.join(prefix, "bin/echo-maze"), "--version"])
    check(result.returncode == 0, "the installed game does not run: " + result.stderr)


def bitmap_rows(path):
    """The rows, top first, of an 8-bit palette BMP as RGB bytes."""
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    header, = struct.unpack_from("<I", data, 14)
    palette = data[14 + header:offset]
    stride = (width + 3) // 4 * 4
    rows = []
    for y in range(abs(height)):
        line = data[offset + y * stride:offset + y * stride + width]
        rows.append(b"".join(bytes((palette[4 * i + 2], palette[4 * i + 1], palette[4 * i]))
                             for i in line))
    return rows[::-1] if height > 0 else rows


def listing(folder):
    return sorted(os.listdir(folder))


def case_own_machines(args, root):
    """The installed launcher starts only libexec/echo-maze's machines: never
    a program of the same name in bin/ beside it or on PATH."""
    prefix = install_prefix(args, root)
    setup = os.path.join(prefix, "bin", "echo-maze-setup")
    machines = os.path.join(prefix, "libexec", "echo-maze")
    marker = os.path.join(root, "planted-ran")
    elsewhere = os.path.join(root, "elsewhere")
    os.makedirs(elsewhere)
    for folder in (os.path.join(prefix, "bin"), elsewhere):
        for name in ("setup-terminal", "setup-window"):
            path = os.path.join(folder, name)
            with open(path, "w") as f:
                f.write("#!/bin/sh\necho %s >>%s\necho planted\n" % (path, marker))
            os.chmod(path, 0o755)
    home = os.path.join(root, "home")
    os.makedirs(home)
    env = clean_env(home, PATH=elsewhere + ":" + os.path.join(prefix, "bin") + ":"
                    + os.environ.get("PATH", ""))
    for choice in ("--terminal", "--window"):
        result = run([setup, choice, "--version"], env=env, cwd=root, **NO_TERMINAL)
        check(result.returncode == 0 and "planted" not in result.stdout
              and "echo-maze-setup" in result.stdout,
              "echo-maze-setup %s --version: %d %r %r" % (choice, result.returncode,
                                                          result.stdout, result.stderr))
    check(not os.path.exists(marker), "a planted program ran: " +
          (open(marker).read() if os.path.exists(marker) else ""))
    # Without its own machines it says so, and still runs no other.
    for name in ("setup-terminal", "setup-window"):
        os.unlink(os.path.join(machines, name))
    for choice in ("--terminal", "--window"):
        result = run([setup, choice, "--version"], env=env, cwd=root, **NO_TERMINAL)
        check(result.returncode == 1 and "is not installed in" in result.stderr
              and "libexec/echo-maze" in result.stderr and "planted" not in result.stdout,
              "echo-maze-setup %s without its machines: %d %r %r" % (
                  choice, result.returncode, result.stdout, result.stderr))
    check(not os.path.exists(marker), "a planted program ran: " +
          (open(marker).read() if os.path.exists(marker) else ""))


def case_folder(args, root):
    prefix = install_prefix(args, root)
    game = os.path.join(prefix, "bin", "echo-maze")
    setup = os.path.join(prefix, "bin", "echo-maze-setup")

    def start(home, *words, **extra):
        # Without a display the game stops at its graphics mode, after the
        # folder is settled.
        return run([game, *words], env=clean_env(home, **extra), cwd="/")

    # A first start: the folder is made, private, and filled.
    home = os.path.join(root, "home1")
    os.makedirs(home)
    result = start(home)
    folder = os.path.join(home, ".local/share/echo-maze")
    check(result.returncode == 1 and "Lineal frame buffer" in result.stdout,
          "first start: %d %s %s" % (result.returncode, result.stdout, result.stderr))
    check(os.path.isdir(folder), "no ~/.local/share/echo-maze")
    check(stat.S_IMODE(os.stat(folder).st_mode) == 0o700,
          "the folder's mode is %o" % stat.S_IMODE(os.stat(folder).st_mode))
    # The game keeps its last recording there too (docs/recording.md).
    check(listing(folder) == sorted(SHIPPED + ["recordings"]), "the folder holds %s" % listing(folder))
    check(listing(os.path.join(folder, "recordings")) == ["last.emrec"],
          "recordings/ holds %s" % listing(os.path.join(folder, "recordings")))
    for name in SHIPPED:
        mode = stat.S_IMODE(os.stat(os.path.join(folder, name)).st_mode)
        check(mode & 0o200, "%s is not writable by the player (mode %o)" % (name, mode))

    # The player's own files, in any letter case, stay as they are; only the
    # missing ones come back.
    with open(os.path.join(folder, "MAP1.MAP"), "wb") as f:
        f.write(b"mine" * 1024)
    os.unlink(os.path.join(folder, "map1.map"))
    with open(os.path.join(folder, "tex2.bmp"), "wb") as f:
        f.write(b"player's own")
    os.unlink(os.path.join(folder, "tex9.bmp"))
    with open(os.path.join(folder, "VESK.CFG"), "wb") as f:
        f.write(b"\xd0\x07\x01\x00\x01\x01")
    start(home)
    expected = sorted([n for n in SHIPPED if n != "map1.map"] + ["MAP1.MAP", "VESK.CFG",
                                                                 "recordings"])
    check(listing(folder) == expected, "after the second start: %s" % listing(folder))
    with open(os.path.join(folder, "MAP1.MAP"), "rb") as f:
        check(f.read() == b"mine" * 1024, "the player's MAP1.MAP was changed")
    with open(os.path.join(folder, "tex2.bmp"), "rb") as f:
        check(f.read() == b"player's own", "the player's tex2.bmp was replaced")

    # XDG_DATA_HOME is followed when it is absolute, and ignored otherwise.
    home2 = os.path.join(root, "home2")
    data_home = os.path.join(root, "xdg-data")
    os.makedirs(home2)
    start(home2, XDG_DATA_HOME=data_home)
    check(listing(os.path.join(data_home, "echo-maze")) == sorted(SHIPPED + ["recordings"]),
          "XDG_DATA_HOME")
    start(home2, XDG_DATA_HOME="relative/data")
    check(os.path.isdir(os.path.join(home2, ".local/share/echo-maze")),
          "a relative XDG_DATA_HOME was not ignored")
    check(not os.path.exists("/relative") and not os.path.exists(os.path.join(home2, "relative")),
          "a relative XDG_DATA_HOME was used")

    # --dir: another folder, made and filled the same way.
    chosen = os.path.join(root, "chosen", "deeper")
    start(home, "--dir", chosen)
    check(listing(chosen) == sorted(SHIPPED + ["recordings"]), "--dir: %s" % listing(chosen))
    check(stat.S_IMODE(os.stat(chosen).st_mode) == 0o700, "--dir's folder is not 0700")

    # A mode the game does not know sends the player to setup by the
    # installed command's name.
    with open(os.path.join(chosen, "VESK.CFG"), "wb") as f:
        f.write(b"\xd0\x07\x01\x00\x99\x09")
    result = start(home, "--dir", chosen)
    check(result.returncode == 1 and
          "Unknown screen mode 0x999: choose a resolution in echo-maze-setup." in result.stdout,
          "an unknown mode: %d %r %r" % (result.returncode, result.stdout, result.stderr))
    os.unlink(os.path.join(chosen, "VESK.CFG"))

    # A folder that cannot be made: one line, exit code 1.
    blocked = os.path.join(root, "blocked")
    with open(blocked, "w") as f:
        f.write("a file, not a folder")
    result = start(home, "--dir", os.path.join(blocked, "inside"))
    check(result.returncode == 1 and result.stderr.startswith("echo-maze: ")
          and blocked in result.stderr and len(result.stderr.splitlines()) == 1,
          "an impossible folder: %d %r" % (result.returncode, result.stderr))

    # Setup works on the same folder: started from a menu (no terminal) with
    # no display it has made and filled the player's folder before it says
    # it has no window.
    home3 = os.path.join(root, "home3")
    os.makedirs(home3)
    result = run([setup], env=clean_env(home3), cwd="/", **NO_TERMINAL)
    check(result.returncode == 1 and "no display" in result.stderr,
          "setup without a display: %d %r" % (result.returncode, result.stderr))
    check(listing(os.path.join(home3, ".local/share/echo-maze")) == sorted(SHIPPED),
          "setup did not make the player's folder")
    # --help and --version need no folder, and a bad folder is refused before
    # the window or the terminal is taken.
    for choice in ("--window", "--terminal"):
        result = run([setup, choice, "--dir", os.path.join(blocked, "inside")],
                     env=clean_env(home), **NO_TERMINAL)
        check(result.returncode == 1 and result.stderr.startswith("echo-maze-setup: ")
              and len(result.stderr.splitlines()) == 1,
              "setup %s with an impossible folder: %d %r" % (choice, result.returncode,
                                                             result.stderr))

    # The game from the build tree stays in the current folder; without the
    # pictures it says where it looked, what is missing and what to do.
    empty = os.path.join(root, "empty")
    os.makedirs(empty)
    with open(os.path.join(empty, "TEX1.BMP"), "wb") as f:
        f.write(b"any case counts")
    result = run([args.game], env=clean_env(home, DISPLAY=":9999"), cwd=empty)
    lines = result.stderr.splitlines()
    check(result.returncode == 1 and len(lines) == 2, "no pictures: %d %r"
          % (result.returncode, result.stderr))
    check(empty in lines[0] and "tex2.bmp" in lines[0] and "tex1.bmp" not in lines[0],
          "the first line does not name the folder and the missing pictures: " + lines[0])
    check("--dir" in lines[1], "the second line says nothing of what to do: " + lines[1])
    check(listing(empty) == ["TEX1.BMP"], "the build tree's game filled the folder")
    # The same for the installed game on a --dir folder that lost them.
    for name in SHIPPED[:6]:
        os.unlink(os.path.join(chosen, name))
    result = start(home, "--dir", chosen)
    lines = result.stderr.splitlines()
    # Missing pictures are copied back first, so the folder works again.
    check(result.returncode == 1 and "Lineal frame buffer" in result.stdout,
          "the installed game did not mend its folder: %r" % result.stderr)


# ---- deb ------------------------------------------------------------------------------

class Desktop(desktop_test.Desktop):
    """Xvfb with openbox on it, for the installed programs."""

    def __init__(self, root):
        super().__init__(root, window_manager=True)
        self.display = self.env["DISPLAY"]

    def tool(self, *command):
        return run(list(command), env=self.env, timeout=20)

    def window_of_class(self, wm_class, timeout=30):
        end = time.time() + timeout
        while time.time() < end:
            for window in self.tool("xdotool", "search", "--class", wm_class).stdout.split():
                if "IsViewable" in self.tool("xwininfo", "-id", window).stdout:
                    return window
            time.sleep(0.2)
        raise Failure("no window of class %s appeared" % wm_class)


def exec_line(desktop_file):
    entry = configparser.ConfigParser(interpolation=None)
    entry.read(desktop_file)
    section = entry["Desktop Entry"]
    words = [w for w in shlex.split(section["Exec"]) if not w.startswith("%")]
    return words, section.get("Terminal", "false") == "true"


def as_user(user, home, words, display=None, term=None):
    """The command line to run words as user, in a fresh login-like
    environment."""
    env = ["HOME=" + home, "USER=" + user.pw_name, "LOGNAME=" + user.pw_name,
           "PATH=/usr/local/bin:/usr/bin:/bin:/usr/games", "LANG=C.UTF-8"]
    if display:
        env.append("DISPLAY=" + display)
    if term:
        env.append("TERM=" + term)
    return ["setpriv", "--reuid=%d" % user.pw_uid, "--regid=%d" % user.pw_gid, "--clear-groups",
            "--", "env", "-i", *env, *words]


# The package's files in Debian's games layout, as dpkg-deb lists them.
PACKAGE_FILES = (["usr/games/echo-maze", "usr/games/echo-maze-setup",
                  "usr/libexec/echo-maze/setup-terminal", "usr/libexec/echo-maze/setup-window",
                  "usr/share/applications/echo-maze.desktop",
                  "usr/share/applications/echo-maze-setup.desktop",
                  "usr/share/doc/echo-maze/FONT-LICENCES", "usr/share/doc/echo-maze/changelog.gz",
                  "usr/share/doc/echo-maze/copyright",
                  "usr/share/man/man6/echo-maze.6.gz", "usr/share/man/man6/echo-maze-setup.6.gz",
                  "usr/share/metainfo/org.example.echomaze.metainfo.xml",
                  "usr/share/mime/packages/echo-maze.xml"]
                 + ["usr/share/games/echo-maze/" + name for name in SHIPPED]
                 + ["usr/share/icons/hicolor/%dx%d/apps/echo-maze.png" % (s, s)
                    for s in (16, 24, 32, 48, 64, 128, 256)])


def package_state():
    """dpkg's word for echo-maze on this machine: "not-installed" when dpkg
    knows no such package, else its status ("installed", "config-files",
    ...) and version."""
    result = run(["dpkg-query", "-W", "-f", "${db:Status-Status} ${Version}", "echo-maze"])
    words = result.stdout.split()
    if result.returncode != 0 or not words or words[0] == "not-installed":
        return "not-installed"
    return " ".join(words)


def check_unpacked(deb, root):
    """The package unpacked into a folder of its own, not installed: its
    commands find their shipped data and setup's machines from where they
    are."""
    tree = os.path.join(root, "unpacked")
    result = run(["dpkg-deb", "-x", deb, tree])
    check(result.returncode == 0, "dpkg-deb -x: " + result.stderr)
    home = os.path.join(root, "unpacked-home")
    os.makedirs(home)
    folder = os.path.join(home, ".local/share/echo-maze")
    # Without a display the game stops at its graphics mode, after it has
    # made and filled the player's folder from usr/share/games/echo-maze.
    result = run([os.path.join(tree, "usr/games/echo-maze")], env=clean_env(home), cwd="/",
                 **NO_TERMINAL)
    check(result.returncode == 1 and "Lineal frame buffer" in result.stdout,
          "the unpacked game: %d %r %r" % (result.returncode, result.stdout, result.stderr))
    check(listing(folder) == sorted(SHIPPED + ["recordings"]), "the unpacked game's folder holds %s"
          % listing(folder))
    # Setup's launcher starts its window machine from usr/libexec/echo-maze,
    # which finds the same data from there.
    shutil.rmtree(folder)
    result = run([os.path.join(tree, "usr/games/echo-maze-setup")], env=clean_env(home), cwd="/",
                 **NO_TERMINAL)
    check(result.returncode == 1 and "no display" in result.stderr,
          "the unpacked setup: %d %r" % (result.returncode, result.stderr))
    check(listing(folder) == sorted(SHIPPED), "the unpacked setup's folder holds %s"
          % listing(folder))


def case_deb(args, root):
    if os.geteuid() != 0:
        raise Skip("installing the package needs root")
    need("apt-get", "dpkg-deb", "dpkg-query", "lintian", "Xvfb", "openbox", "xdotool", "xprop",
         "xwininfo", "setpriv")
    build = os.path.join(args.build, "package")
    result = run(["bash", os.path.join(args.source, "scripts/package.sh"), build], timeout=900)
    check(result.returncode == 0, "package.sh failed:\n%s%s" % (result.stdout, result.stderr))
    deb = result.stdout.strip().splitlines()[-1]
    check(os.path.basename(deb).startswith("echo-maze_") and deb.endswith(".deb"),
          "package.sh named no package: %r" % result.stdout)

    # No tag at all, and none suppressed.
    result = run(["lintian", "--pedantic", "--fail-on", "error,warning,pedantic", deb],
                 timeout=300)
    tags = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:", "P:", "I:")]
    check(result.returncode == 0 and not tags, "lintian:\n" + result.stdout + result.stderr)

    control = run(["dpkg-deb", "--field", deb, "Depends"]).stdout
    for library in ("libsdl2", "libpng16", "libc6"):
        check(library in control, "Depends lacks %s: %s" % (library, control))
    files = sorted(os.path.normpath(line.split()[-1]) for line in
                   run(["dpkg-deb", "--contents", deb]).stdout.splitlines()
                   if line.startswith("-"))
    check(files == sorted(PACKAGE_FILES), "the package's files differ:\nmissing %s\nextra %s"
          % (sorted(set(PACKAGE_FILES) - set(files)), sorted(set(files) - set(PACKAGE_FILES))))
    check_unpacked(deb, root)

    # One package test at a time on this machine: it may install and remove
    # a system package, and what it finds installed must be a user's.
    with open("/tmp/echo-maze-package-test.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        before = package_state()
        if before != "not-installed":
            print("echo-maze is on this machine already (%s): the package is checked unpacked "
                  "in a temporary folder only, neither installed nor removed" % before)
            check(package_state() == before, "the installed package changed")
            return
        print("no echo-maze package is on this machine: installing this one, and purging it "
              "at the end")
        installed = False
        try:
            result = run(["apt-get", "-o", "DPkg::Lock::Timeout=900", "install", "-y",
                          "--no-install-recommends", "./" + os.path.basename(deb)],
                         cwd=os.path.dirname(deb), timeout=1200,
                         env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
            # Whatever apt-get did, a package that is there now is this test's.
            installed = package_state() != "not-installed"
            check(result.returncode == 0, "apt-get install:\n%s%s" % (result.stdout, result.stderr))
            play_installed(root)
        finally:
            if installed:
                result = run(["apt-get", "-o", "DPkg::Lock::Timeout=900", "purge", "-y",
                              "echo-maze"], timeout=1200,
                             env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
        check(result.returncode == 0, "apt-get purge:\n%s%s" % (result.stdout, result.stderr))
        check(package_state() == "not-installed", "echo-maze is left: " + package_state())
        for path in ("/usr/games/echo-maze", "/usr/games/echo-maze-setup",
                     "/usr/libexec/echo-maze", "/usr/share/games/echo-maze",
                     "/usr/share/doc/echo-maze", "/usr/share/applications/echo-maze.desktop"):
            check(not os.path.exists(path), path + " is still there after the removal")


def run_from_entry(desktop, user, home, log_path, words, wm_class, title, act):
    """Runs a menu entry's command as user until it ends; act(window) drives
    its window, once the window is checked for its class, title and icon.
    Returns the exit code and what the program printed."""
    with open(log_path, "w+") as log:
        process = subprocess.Popen(as_user(user, home, words, desktop.display), stdout=log,
                                   stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                   start_new_session=True,
                                   env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        try:
            window = desktop.window_of_class(wm_class)
            props = desktop.tool("xprop", "-id", window, "WM_CLASS", "WM_NAME",
                                 "_NET_WM_ICON").stdout
            check('"%s"' % wm_class in props.split("WM_CLASS")[1].splitlines()[0],
                  "%s: the window's class: %s" % (words[0], props.splitlines()[0]))
            check('WM_NAME(STRING) = "%s"' % title in props,
                  "%s: the window's title: %s" % (words[0], props))
            check("_NET_WM_ICON(CARDINAL)" in props and "Icon (64 x 64)" in props,
                  "%s: the window has no 64 x 64 icon" % words[0])
            act(window)
            code = process.wait(timeout=60)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        log.seek(0)
        return code, log.read()


def play_installed(root):
    user = pwd.getpwnam("nobody")
    home = os.path.join(root, "player")
    os.makedirs(home)
    os.chmod(root, 0o755)
    os.chown(home, user.pw_uid, user.pw_gid)
    folder = os.path.join(home, ".local/share/echo-maze")
    desktop = Desktop(os.path.join(root, "desktop"))
    try:
        # The game from its menu entry: its window has the class and icon
        # the entry names; Alt+Enter goes fullscreen, Esc ends the game.
        words, terminal = exec_line("/usr/share/applications/echo-maze.desktop")
        check(not terminal and words[0] == "echo-maze", "the game's entry runs %s" % words)

        def fullscreen_and_esc(window):
            time.sleep(1.0)
            desktop.tool("xdotool", "key", "--window", window, "alt+Return")
            time.sleep(1.0)
            desktop.tool("xdotool", "keydown", "--window", window, "Escape")

        code, output = run_from_entry(desktop, user, home, os.path.join(root, "game.log"), words,
                                      "echo-maze", "Echo Maze", fullscreen_and_esc)
        check(code == 0 and "Echo Maze" in output, "the game ended with %s:\n%s" % (code, output))
        check(stat.S_IMODE(os.stat(folder).st_mode) == 0o700, "the player's folder is not 0700")
        check(os.stat(folder).st_uid == user.pw_uid, "the player's folder is not the player's")
        check(listing(folder) == sorted(SHIPPED + ["recordings"]),
              "the player's folder holds %s" % listing(folder))
        settings = os.path.join(home, ".config/echo-maze/settings")
        check(os.path.exists(settings), "fullscreen was not remembered")
        with open(settings) as f:
            check("fullscreen=yes" in f.read().split(), "the settings do not say fullscreen")

        # Setup from its menu entry, in its own window, on the same folder: Up
        # and Enter save and quit, which writes VESK.CFG there.
        words, terminal = exec_line("/usr/share/applications/echo-maze-setup.desktop")
        check(not terminal and words == ["echo-maze-setup", "--window"],
              "setup's entry runs %s (terminal %s)" % (words, terminal))

        def save_and_quit(window):
            desktop.tool("xdotool", "windowactivate", "--sync", window)
            time.sleep(1.0)
            for key in ("Up", "Return"):
                desktop.tool("xdotool", "key", key)
                time.sleep(0.3)

        code, output = run_from_entry(desktop, user, home, os.path.join(root, "setup.log"), words,
                                      "echo-maze-setup", "Echo Maze Setup", save_and_quit)
        check(code == 0, "setup ended with %s:\n%s" % (code, output))
        check("VESK.CFG" in listing(folder), "setup wrote no VESK.CFG into the player's folder: %s"
              % listing(folder))
        check(os.stat(os.path.join(folder, "VESK.CFG")).st_uid == user.pw_uid,
              "VESK.CFG is not the player's")
    finally:
        desktop.close()


CASES = {
    "options": case_options,
    "validate": case_validate,
    "folder": case_folder,
    "install_prefix": case_install_prefix,
    "own_machines": case_own_machines,
    "deb": case_deb,
}


def main():
    if sys.argv[1:] == ["--list"]:  # the cases, for CMake
        print("\n".join(CASES))
        return 0
    parser = argparse.ArgumentParser()
    for name in ("source", "build", "cmake", "game", "installed-game", "installed-setup"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    root = tempfile.mkdtemp(prefix="echo-package-")
    try:
        CASES[args.case](args, root)
    except Skip as skip:
        print("SKIP: %s" % skip)
        return SKIPPED
    except Failure as failure:
        print("FAILED %s: %s" % (args.case, failure))
        return 1
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("passed %s" % args.case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
