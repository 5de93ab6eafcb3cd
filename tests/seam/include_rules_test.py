#!/usr/bin/env python3
"""The seam checker itself: it passes the real tree and a small clean tree,
and catches each kind of break planted into a copy of the clean one, naming
the file, the line, the include and the reason."""

import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "include_rules.py")
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# A tree that keeps every rule, with each thing the rules allow: the contract
# (the machine interface and shared tables, one including another of its own),
# system headers, a project header whose name a library also uses, a
# commented-out include, a logic library linking the contract's, and an
# executable that links a backend.
CLEAN_TREE = {
    "machine/CMakeLists.txt": "add_library(echo_machine INTERFACE)\n",
    "machine/machine.h": "#pragma once\n#include <cstdint>\n",
    "machine/dac_colour.h": "#pragma once\n#include <cstdint>\n",
    "machine/timer_tone.h": '#pragma once\n#include <cstdint>\n\n#include "machine/dac_colour.h"\n',
    "platform/sdl/sdl_machine.h": "#pragma once\n",
    "shared/CMakeLists.txt": """\
        add_library(echo_shared STATIC a.cpp)
        target_link_libraries(echo_shared PUBLIC echo_machine)
        add_library(echo_cp852 STATIC cp852.cpp)
        """,
    "shared/a.h": "#pragma once\nvoid A();\n",
    "shared/a.cpp": """\
        #include "shared/a.h"

        #include <cstdio>

        #include "machine/machine.h"
        // #include "platform/sdl/sdl_machine.h" is not an include
        /* #include <SDL.h>
           nor is this */
        void A() {}
        """,
    "shared/cp852.cpp": "#include <cstdint>\n",
    "game/CMakeLists.txt": """\
        add_library(game_logic STATIC x/b.cpp x/c.cpp)
        target_link_libraries(game_logic PUBLIC echo_shared)  # platform_sdl in a comment
        add_executable(game main.cpp)
        target_link_libraries(game PRIVATE game_logic platform_sdl)
        """,
    "game/x/b.h": "#pragma once\nvoid B();\n",
    "game/x/b.cpp": """\
        #include "game/x/b.h"

        #include "game/x/c.h"
        #include "machine/dac_colour.h"
        #include "shared/a.h"
        void B() {}
        """,
    "game/x/c.h": "#pragma once\nvoid C();\n",
    "game/x/c.cpp": '#include "game/x/c.h"\n#include "machine/timer_tone.h"\nvoid C() {}\n',
    "game/main.cpp": '#include "game/x/b.h"\n#include "machine/machine.h"\n',
    "setup/CMakeLists.txt": """\
        add_library(setup_logic STATIC s.cpp)
        target_link_libraries(setup_logic PUBLIC echo_shared echo_cp852)
        """,
    "setup/menu.h": "#pragma once\n",
    "setup/s.cpp": '#include "setup/menu.h"\n#include "menu.h"\n#include "shared/a.h"\n',
}

INCLUDE_REASON = "the logic reaches the machine only through its contract, machine/"
LIBRARY_REASON = "the logic never uses the libraries behind the machines"
CONTRACT_REASON = "the contract includes nothing of the project but its own headers in machine/"
LINK_REASON = "a library of the logic links only the logic's own libraries and the contract's"

# Each break: the file it is added to, the lines added, and what the report
# must say. "{line}" is the number of the first added line.
BREAKS = [
    ("backend header", "game/x/b.cpp", ['#include "platform/sdl/sdl_machine.h"'],
     ['game/x/b.cpp:{line}: #include "platform/sdl/sdl_machine.h": ' + INCLUDE_REASON]),
    ("a machines' shared part", "setup/s.cpp", ['#include "platform/common/png_writer.h"'],
     ['setup/s.cpp:{line}: #include "platform/common/png_writer.h": ' + INCLUDE_REASON]),
    ("a table outside the contract", "game/x/c.cpp", ['#include "platform/common/dac_colour.h"'],
     ['game/x/c.cpp:{line}: #include "platform/common/dac_colour.h": ' + INCLUDE_REASON]),
    ("platform by a relative path", "setup/s.cpp", ['#include "../platform/term/term_screen.h"'],
     ['setup/s.cpp:{line}: #include "../platform/term/term_screen.h": ' + INCLUDE_REASON]),
    ("platform in angle brackets", "shared/a.h", ["#include <platform/sim/sim_machine.h>"],
     ["shared/a.h:{line}: #include <platform/sim/sim_machine.h>: " + INCLUDE_REASON]),
    ("SDL", "game/x/c.cpp", ["#include <SDL2/SDL.h>"],
     ["game/x/c.cpp:{line}: #include <SDL2/SDL.h>: an SDL header; " + LIBRARY_REASON]),
    ("SDL without its folder", "game/x/c.h", ['#include "SDL_audio.h"'],
     ['game/x/c.h:{line}: #include "SDL_audio.h": an SDL header']),
    ("curses", "setup/s.cpp", ["#include <ncursesw/curses.h>"],
     ["setup/s.cpp:{line}: #include <ncursesw/curses.h>: a curses header"]),
    ("plain curses", "setup/menu.h", ["#include <curses.h>"],
     ["setup/menu.h:{line}: #include <curses.h>: a curses header"]),
    ("Emscripten", "game/main.cpp", ["#include <emscripten/html5.h>"],
     ["game/main.cpp:{line}: #include <emscripten/html5.h>: an Emscripten header"]),
    ("PNG", "shared/a.cpp", ["#include <png.h>"],
     ["shared/a.cpp:{line}: #include <png.h>: a PNG header"]),
    ("loop of two units across game and shared", "shared/a.cpp", ['#include "game/x/b.h"'],
     ["include loop (", "game/x/b -> shared/a -> game/x/b",
      'game/x/b.cpp:5: #include "shared/a.h"', 'shared/a.cpp:{line}: #include "game/x/b.h"']),
    ("loop of three units through a header", "game/x/c.h", ['#include "game/x/d.h"'],
     ["game/x/b -> game/x/c -> game/x/d -> game/x/b",
      'game/x/b.cpp:3: #include "game/x/c.h"', 'game/x/c.h:{line}: #include "game/x/d.h"',
      'game/x/d.cpp:1: #include "game/x/b.h"']),
    ("contract includes the logic", "machine/machine.h", ['#include "shared/a.h"'],
     ['machine/machine.h:{line}: #include "shared/a.h": ' + CONTRACT_REASON]),
    ("contract reaches a machine's header", "machine/timer_tone.h",
     ['#include "platform/sdl/sdl_machine.h"'],
     ['machine/timer_tone.h:{line}: #include "platform/sdl/sdl_machine.h": ' + CONTRACT_REASON]),
    ("contract includes the logic by a relative path", "machine/dac_colour.h",
     ['#include "../game/x/b.h"'],
     ['machine/dac_colour.h:{line}: #include "../game/x/b.h": ' + CONTRACT_REASON]),
    ("contract includes the project in angle brackets", "machine/machine.h",
     ["#include <shared/a.h>"],
     ["machine/machine.h:{line}: #include <shared/a.h>: " + CONTRACT_REASON]),
    ("contract names a header it does not have", "machine/machine.h", ['#include "refresh.h"'],
     ['machine/machine.h:{line}: #include "refresh.h": ' + CONTRACT_REASON]),
    ("contract includes SDL", "machine/machine.h", ["#include <SDL.h>"],
     ["machine/machine.h:{line}: #include <SDL.h>: an SDL header; the contract never uses"]),
    ("contract library links a machine", "machine/CMakeLists.txt",
     ["target_link_libraries(echo_machine INTERFACE platform_common)"],
     ["machine/CMakeLists.txt:{line}: target_link_libraries(echo_machine ... platform_common): "
      "the contract's library links nothing"]),
    ("logic library links a backend", "game/CMakeLists.txt",
     ["target_link_libraries(game_logic PRIVATE platform_common)"],
     ["game/CMakeLists.txt:{line}: target_link_libraries(game_logic ... platform_common): "
      + LINK_REASON]),
    ("logic library links SDL", "shared/CMakeLists.txt",
     ["target_link_libraries(echo_shared", "  PUBLIC SDL2::SDL2)"],
     ["shared/CMakeLists.txt:{line}: target_link_libraries(echo_shared ... SDL2::SDL2): "
      + LINK_REASON]),
]

# Files a break needs besides its added lines.
EXTRA_FILES = {
    "loop of three units through a header": {
        "game/x/d.h": "#pragma once\n",
        "game/x/d.cpp": '#include "game/x/b.h"\n',
    },
}


def run_checker(root):
    return subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True,
                          timeout=60)


class SeamChecker(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="echo-seam-")
        for path, text in CLEAN_TREE.items():
            self.write(path, textwrap.dedent(text))

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)

    def append(self, path, lines):
        full = os.path.join(self.root, path)
        with open(full, encoding="utf-8") as source:
            text = source.read()
        if not text.endswith("\n"):
            text += "\n"
        first = text.count("\n") + 1
        self.write(path, text + "\n".join(lines) + "\n")
        return first

    def test_the_real_tree_keeps_the_seam(self):
        result = run_checker(ROOT)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("keep the seam", result.stdout)

    def test_the_clean_tree_passes(self):
        result = run_checker(self.root)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_each_planted_break_is_reported_where_it_is(self):
        for name, path, lines, expected in BREAKS:
            with self.subTest(name):
                self.tearDown()
                self.setUp()
                for extra, text in EXTRA_FILES.get(name, {}).items():
                    self.write(extra, text)
                first = self.append(path, lines)
                result = run_checker(self.root)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                for text in expected:
                    self.assertIn(text.format(line=first), result.stdout)
                self.assertIn("break(s) of the seam", result.stderr)

    def test_a_root_without_the_logic_or_the_contract_is_refused(self):
        result = run_checker(os.path.join(self.root, "game"))
        self.assertEqual(result.returncode, 2)
        shutil.rmtree(os.path.join(self.root, "machine"))
        result = run_checker(self.root)
        self.assertEqual(result.returncode, 2)


if __name__ == "__main__":
    unittest.main(verbosity=2)
