#!/usr/bin/env python3
"""The seam between the logic and the machines, checked on the source tree.

    include_rules.py [ROOT]

The tree stands as logic -> contract <- machines:
- machine/ is the contract: the machine interface (machine.h) and the
  constants and rules both sides share (the refresh, the timer's tone, the
  colour rule, the BIOS tick count's day). It includes nothing of the
  project but its own headers, and no library's header.
- The logic (shared/, game/, setup/) includes of the machine side only
  machine/: nothing under platform/, where the machines live, by any path.
  As machine/ includes nothing else, no machine's header is reached from
  the logic through others either.
- Neither includes a header of SDL, curses, Emscripten or libpng.
- No unit of game/ or shared/ (a .h and its .cpp) includes, directly or
  through others, a unit that includes it back.
- The CMake libraries of the logic link only each other and the contract's
  library; the contract's library links nothing.

Every break is printed as "file:line: what: reason"; an include loop is
printed step by step. Exit code 0 when the tree keeps every rule, 1 when it
breaks one, 2 for a root that is not a source tree.
"""

import os
import re
import sys

LOGIC_DIRS = ("shared", "game", "setup")
CONTRACT_DIR = "machine"
MACHINES_DIR = "platform"
LOOP_DIRS = ("shared", "game")
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc")

# Headers of the libraries behind the machines, by the first part of their
# path, matched without regard to case.
FORBIDDEN_LIBRARIES = [
    (re.compile(r"^sdl[0-9]*([/_.]|$)", re.I), "an SDL header"),
    (re.compile(r"^(n?curses(w)?|term|panel|menu|form)([/_.]|$)", re.I), "a curses header"),
    (re.compile(r"^emscripten([/_.]|$)", re.I), "an Emscripten header"),
    (re.compile(r"^(lib)?png([/_.]|$)|^pngconf\.h$", re.I), "a PNG header"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def source_files(root, dirs):
    for top in dirs:
        base = os.path.join(root, top)
        for folder, subfolders, names in os.walk(base):
            subfolders.sort()
            for name in sorted(names):
                if name.endswith(SOURCE_ENDINGS):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def includes_of(root, path):
    """(line number, quote, included path) for every #include of a file."""
    found = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        in_comment = False
        for number, line in enumerate(source, 1):
            text = line
            if in_comment:
                if "*/" not in text:
                    continue
                text = text.split("*/", 1)[1]
                in_comment = False
            if "/*" in text and "*/" not in text.split("/*", 1)[1]:
                in_comment = True
                text = text.split("/*", 1)[0]
            match = INCLUDE.match(text)
            if match:
                found.append((number, match.group(1), match.group(2).strip()))
    return found


def shown(quote, name):
    return f'#include "{name}"' if quote == '"' else f"#include <{name}>"


def project_file(root, path, quote, name):
    """The tree's own file a quoted include names, or None."""
    if quote != '"':
        return None
    for candidate in (name, os.path.join(os.path.dirname(path), name)):
        normal = os.path.normpath(candidate).replace(os.sep, "/")
        if not normal.startswith("../") and os.path.isfile(os.path.join(root, normal)):
            return normal
    return None


def under(path, name, top):
    """The include as a path under the folder top, or None when it is not one."""
    for candidate in (name, os.path.join(os.path.dirname(path), name)):
        normal = os.path.normpath(candidate).replace(os.sep, "/")
        if normal == top or normal.startswith(top + "/"):
            return normal
    return None


def library_break(where, name, side):
    normal = os.path.normpath(name).replace(os.sep, "/")
    for pattern, what in FORBIDDEN_LIBRARIES:
        if pattern.search(normal):
            return f"{where}: {what}; {side} never uses the libraries behind the machines"
    return None


def check_includes(root, files):
    """The logic: of the machine side only the contract, and no library."""
    breaks = []
    for path in files:
        for number, quote, name in includes_of(root, path):
            where = f"{path}:{number}: {shown(quote, name)}"
            if under(path, name, MACHINES_DIR) is not None:
                breaks.append(f"{where}: the logic reaches the machine only through its "
                              f"contract, {CONTRACT_DIR}/")
                continue
            if project_file(root, path, quote, name) is not None:
                continue
            found = library_break(where, name, "the logic")
            if found:
                breaks.append(found)
    return breaks


def check_contract(root, files):
    """The contract: standard headers and its own, nothing else."""
    breaks = []
    for path in files:
        for number, quote, name in includes_of(root, path):
            where = f"{path}:{number}: {shown(quote, name)}"
            found = library_break(where, name, "the contract")
            if found:
                breaks.append(found)
                continue
            own = under(path, name, CONTRACT_DIR)
            if own is not None and os.path.isfile(os.path.join(root, own)):
                continue
            if quote == '"' or project_file(root, path, '"', name) is not None:
                breaks.append(f"{where}: the contract includes nothing of the project but "
                              f"its own headers in {CONTRACT_DIR}/")
    return breaks


def unit_of(path):
    return os.path.splitext(path)[0]


def check_loops(root, files):
    """Include loops between units, each reported once, step by step."""
    present = set(files)
    units = {}
    edges = {}  # unit -> {included unit: (file, line, include text)}
    for path in files:
        unit = unit_of(path)
        units.setdefault(unit, []).append(path)
        targets = edges.setdefault(unit, {})
        for number, quote, name in includes_of(root, path):
            if quote != '"':
                continue
            normal = os.path.normpath(name).replace(os.sep, "/")
            if normal not in present:
                # Relative to the including file, as the preprocessor also tries.
                local = os.path.normpath(os.path.join(os.path.dirname(path), name))
                normal = local.replace(os.sep, "/")
                if normal not in present:
                    continue
            target = unit_of(normal)
            if target != unit and target not in targets:
                targets[target] = (path, number, shown(quote, name))

    # Tarjan's strongly connected components; a component of more than one
    # unit holds a loop.
    index = {}
    low = {}
    stack = []
    on_stack = set()
    components = []
    counter = [0]

    def visit(unit):
        work = [(unit, iter(sorted(edges.get(unit, {}))))]
        index[unit] = low[unit] = counter[0]
        counter[0] += 1
        stack.append(unit)
        on_stack.add(unit)
        while work:
            current, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, {})))))
                    advanced = True
                    break
                if child in on_stack:
                    low[current] = min(low[current], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[current])
            if low[current] == index[current]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == current:
                        break
                if len(component) > 1:
                    components.append(sorted(component))

    for unit in sorted(edges):
        if unit not in index:
            visit(unit)

    breaks = []
    for component in sorted(components):
        members = set(component)
        # The shortest way round through each unit not yet on a reported one,
        # so that every unit of the component shows how it closes the loop.
        covered = set()
        for unit in component:
            if unit in covered:
                continue
            cycle = shortest_cycle(unit, edges, members)
            covered.update(cycle)
            steps = []
            for here, there in zip(cycle, cycle[1:]):
                path, number, text = edges[here][there]
                steps.append(f"  {path}:{number}: {text}")
            breaks.append(f"{unit}: include loop ({' -> '.join(cycle)}); each step "
                          f"includes the next:\n" + "\n".join(steps))
    return breaks


def shortest_cycle(start, edges, members):
    """start, ..., start: the shortest way round inside one component."""
    previous = {start: None}
    queue = [start]
    while queue:
        unit = queue.pop(0)
        for child in sorted(edges.get(unit, {})):
            if child not in members:
                continue
            if child == start:
                way = [unit]
                while previous[way[-1]] is not None:
                    way.append(previous[way[-1]])
                return list(reversed(way)) + [start]
            if child not in previous:
                previous[child] = unit
                queue.append(child)
    return [start, start]


COMMAND = re.compile(r"\b(add_library|target_link_libraries)\s*\(([^)]*)\)", re.S)
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE",
                 "LINK_INTERFACE_LIBRARIES"}
LIBRARY_KINDS = {"STATIC", "SHARED", "OBJECT", "MODULE", "INTERFACE", "EXCLUDE_FROM_ALL"}


def check_links(root):
    """The logic's libraries link nothing but each other and the contract's;
    the contract's library links nothing."""
    defined = {}
    links = []
    for top in LOGIC_DIRS + (CONTRACT_DIR,):
        for folder, subfolders, names in os.walk(os.path.join(root, top)):
            subfolders.sort()
            if "CMakeLists.txt" not in names:
                continue
            path = os.path.join(folder, "CMakeLists.txt")
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, encoding="utf-8") as lists:
                text = "\n".join(line.split("#", 1)[0] for line in lists.read().split("\n"))
            for match in COMMAND.finditer(text):
                words = match.group(2).split()
                if not words:
                    continue
                number = text.count("\n", 0, match.start()) + 1
                if match.group(1) == "add_library":
                    if len(words) > 1 and words[1] == "ALIAS":
                        continue
                    defined[words[0]] = relative
                else:
                    links.append((relative, number, words[0], words[1:]))
    breaks = []
    for relative, number, target, items in links:
        if target not in defined:
            continue  # an executable: it is where a backend joins the logic
        for item in items:
            if item in LINK_KEYWORDS:
                continue
            if defined[target].startswith(CONTRACT_DIR + "/"):
                breaks.append(f"{relative}:{number}: target_link_libraries({target} ... {item}): "
                              f"the contract's library links nothing")
            elif item not in defined:
                breaks.append(f"{relative}:{number}: target_link_libraries({target} ... {item}): "
                              f"a library of the logic links only the logic's own libraries "
                              f"and the contract's ({', '.join(sorted(defined))}); the "
                              f"machine comes with the executable")
    return breaks


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else
                           os.path.join(os.path.dirname(__file__), "..", ".."))
    needed = LOGIC_DIRS + (CONTRACT_DIR,)
    if not all(os.path.isdir(os.path.join(root, top)) for top in needed):
        print(f"include_rules: {root} has no {', '.join(needed)}", file=sys.stderr)
        return 2
    logic = list(source_files(root, LOGIC_DIRS))
    breaks = check_includes(root, logic)
    breaks += check_contract(root, list(source_files(root, (CONTRACT_DIR,))))
    breaks += check_loops(root, list(source_files(root, LOOP_DIRS)))
    breaks += check_links(root)
    for line in breaks:
        print(line)
    if breaks:
        print(f"include_rules: {len(breaks)} break(s) of the seam", file=sys.stderr)
        return 1
    print(f"include_rules: {len(logic)} files of {', '.join(LOGIC_DIRS)} and the contract "
          f"{CONTRACT_DIR}/ keep the seam")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
