#!/usr/bin/env python3
"""The game and setup started with closed or broken standard streams.

Usage: streams_test.py --game PATH --setup PATH --close-window PATH --data DIR CASE

closed  the game (in its window under Xvfb) and setup's launcher (setup in
        its window) with each of descriptors 0, 1 and 2 closed, and all
        three: each ends as usual, the closed ones are /dev/null while it
        runs, and nothing meant for them reaches a file or the display's
        socket (a game whose statistics went into the X socket waits for
        ever at its end).
broken  standard output or standard error a pipe whose reader has gone, or
        /dev/full: the game ends with its usual code, its changed settings
        written, a note of the failed write on standard error; the same for
        --version of both programs.
Exits 77 (skipped) when Xvfb or xdotool is missing.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "game_desktop"))
import desktop_test  # noqa: E402
from desktop_test import Desktop, Failure, check, make_game_dir  # noqa: E402

SKIPPED = 77
STATISTICS = "Echo Maze\n"
SETUP_TITLE = "Echo Maze Setup"

# What the shell does to the program's descriptors: each of 0, 1, 2 closed,
# and all three.
CLOSINGS = [("0 closed", "<&-"), ("1 closed", ">&-"), ("2 closed", "2>&-"),
            ("0, 1 and 2 closed", "<&- >&- 2>&-")]


def closed_command(command, redirections):
    return ["sh", "-c", 'exec "$@" ' + redirections, "sh", *command]


def descriptor_targets(pid):
    targets = {}
    for fd in (0, 1, 2):
        try:
            targets[fd] = os.readlink("/proc/%d/fd/%d" % (pid, fd))
        except OSError:
            targets[fd] = None
    return targets


def wait_for(find, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        found = find()
        if found:
            return found
        time.sleep(0.05)
    raise Failure("nothing came in %d s" % timeout)


def find_window(desktop, title):
    result = subprocess.run(["xdotool", "search", "--name", "^%s$" % title], env=desktop.env,
                            capture_output=True, text=True, timeout=10)
    return result.stdout.split()[0] if result.stdout.split() else None


def finish(process, what, timeout=30):
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        raise Failure("%s did not end" % what)
    return process.returncode


def files_with_statistics(folder):
    found = []
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            if os.path.isfile(path) and STATISTICS.encode() in open(path, "rb").read():
                found.append(path)
    return found


def case_closed(args, desktop, root):
    for what, redirections in CLOSINGS:
        # The game, closed on its title: statistics and exit 0 as usual.
        cwd = make_game_dir(args, root, "game " + what)
        process = subprocess.Popen(closed_command([args.game], redirections), cwd=cwd,
                                   env=dict(desktop.env, ECHO_MAZE_END_SCREEN_SECONDS="0.3"))
        window = wait_for(lambda: find_window(desktop, "Echo Maze"))
        targets = descriptor_targets(process.pid)
        for fd in range(3):
            if str(fd) in what or what.startswith("0, 1"):
                check(targets[fd] == "/dev/null",
                      "game, %s: descriptor %d is %r, not /dev/null" % (what, fd, targets[fd]))
        time.sleep(desktop_test.TITLE_SECONDS)
        subprocess.run([args.close_window, window], env=desktop.env, check=True, timeout=10)
        code = finish(process, "the game with " + what)
        check(code == 0, "game, %s: exit code %d" % (what, code))
        check(not files_with_statistics(root), "game, %s: statistics written into %s"
              % (what, files_with_statistics(root)))
        print("ok: game with %s: exit 0, closed descriptors on /dev/null" % what)

        # Setup's launcher and setup's window, closed: exit 0, nothing written.
        cwd = make_game_dir(args, root, "setup " + what)
        before = sorted(os.listdir(cwd))
        process = subprocess.Popen(closed_command([args.setup, "--window"], redirections),
                                   cwd=cwd, env=desktop.env)
        window = wait_for(lambda: find_window(desktop, SETUP_TITLE))
        targets = descriptor_targets(process.pid)
        for fd in range(3):
            if str(fd) in what or what.startswith("0, 1"):
                check(targets[fd] == "/dev/null",
                      "setup, %s: descriptor %d is %r, not /dev/null" % (what, fd, targets[fd]))
        time.sleep(0.5)
        subprocess.run([args.close_window, window], env=desktop.env, check=True, timeout=10)
        code = finish(process, "setup with " + what)
        check(code == 0, "setup, %s: exit code %d" % (what, code))
        check(sorted(os.listdir(cwd)) == before, "setup, %s: the folder changed" % what)
        print("ok: setup with %s: exit 0, closed descriptors on /dev/null" % what)


def broken_pipe():
    """The writing end of a pipe whose reader has gone."""
    read_end, write_end = os.pipe()
    os.close(read_end)
    return write_end


def case_broken(args, desktop, root):
    sinks = [("a pipe whose reader has gone", broken_pipe), ("/dev/full",
             lambda: os.open("/dev/full", os.O_WRONLY))]
    for stream in ("stdout", "stderr"):
        for what, make in sinks:
            label = "%s %s" % (stream, what)
            tag = label.replace("/", "")
            cwd = make_game_dir(args, root, "game " + tag)
            config = os.path.join(root, "config " + tag)
            sink = make()
            err_path = os.path.join(root, "err " + tag)
            with open(err_path, "w") as err_file:
                streams = {"stdout": sink, "stderr": err_file} if stream == "stdout" else \
                          {"stdout": subprocess.DEVNULL, "stderr": sink}
                # --visual-clicks changes the remembered settings: they
                # are written at the end.
                process = subprocess.Popen(
                    [args.game, "--visual-clicks"], cwd=cwd, stdin=subprocess.DEVNULL,
                    env=dict(desktop.env, XDG_CONFIG_HOME=config,
                             ECHO_MAZE_END_SCREEN_SECONDS="0.3"), **streams)
            os.close(sink)
            window = wait_for(lambda: find_window(desktop, "Echo Maze"))
            time.sleep(desktop_test.TITLE_SECONDS)
            subprocess.run([args.close_window, window], env=desktop.env, check=True, timeout=10)
            code = finish(process, "the game with " + label)
            check(code == 0, "game, %s: exit code %d" % (label, code))
            settings = os.path.join(config, "echo-maze", "settings")
            check(os.path.exists(settings) and "visual-clicks=yes\n" in open(settings).read(),
                  "game, %s: the settings were not written" % label)
            if stream == "stdout":
                said = open(err_path).read()
                check("cannot write the standard output" in said,
                      "game, %s: no note of the failed write: %r" % (label, said))
            print("ok: game with %s: exit 0, settings written" % label)

            for program in (args.game, args.setup):
                sink = make()
                err_path = os.path.join(root, "version err")
                with open(err_path, "w") as err_file:
                    streams = {"stdout": sink, "stderr": err_file} if stream == "stdout" else \
                              {"stdout": subprocess.DEVNULL, "stderr": sink}
                    result = subprocess.run([program, "--version"], stdin=subprocess.DEVNULL,
                                            env=desktop.env, timeout=30, **streams)
                os.close(sink)
                name = os.path.basename(program)
                check(result.returncode == 0, "%s --version, %s: exit code %d"
                      % (name, label, result.returncode))
                if stream == "stdout":
                    said = open(err_path).read()
                    check("cannot write the standard output" in said,
                          "%s --version, %s: no note: %r" % (name, label, said))
            print("ok: --version of both with %s: exit 0" % label)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--setup", required=True)
    parser.add_argument("--close-window", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("case", choices=["closed", "broken"])
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            print("skipped: %s is not installed" % tool)
            return SKIPPED
    root = tempfile.mkdtemp(prefix="echo-streams-")
    desktop = Desktop(root)
    try:
        globals()["case_" + args.case](args, desktop, root)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    finally:
        desktop.close()
        shutil.rmtree(root, ignore_errors=True)
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
