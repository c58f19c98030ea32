#!/usr/bin/env python3
"""Fails when a source file includes a header it should not see.

Two rules, both read from the tree itself:
- The layers stand in this order, lowest first: document and host; core, timeline and logo;
  style; planner and print; ui; app. A file never includes a header of a layer above its own.
- A library sees only its own folder and the libraries it links (directly or through what
  those link), as its CMakeLists.txt names them. The pure halves (planner/model, print/engine)
  are libraries of their own, so a widget header in them fails here even though their parent
  folder may use it.

Usage: check-layers.py [SOURCE_ROOT]   (default: the repository's src/)
"""

import os
import re
import sys

RANKS = {
    "document": 0, "host": 0,
    "core": 1, "timeline": 1, "logo": 1, "exchange": 1, "templates": 1,
    "style": 2,
    "planner": 3, "print": 3,
    "ui": 4,
    "app": 5,
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
LAYER_CALL = re.compile(r"wendra_add_layer\(\s*(\w+)(.*?)\)", re.S)
EXECUTABLE_LINKS = re.compile(r"target_link_libraries\(\s*([\w-]+)\s+PRIVATE(.*?)\)", re.S)


def folder_of_target(name):
    """wendra_planner_model -> planner/model; wendra_ui -> ui; the executables -> app."""
    if not name.startswith("wendra_"):
        return "app"
    rest = name[len("wendra_"):]
    for parent, sub in (("planner", "model"), ("print", "engine")):
        if rest == parent + "_" + sub:
            return parent + "/" + sub
    return rest


def linked_folders(src):
    """Each layer folder with the folders of the libraries it links directly."""
    links = {}
    for folder in sorted(RANKS):
        lists = os.path.join(src, folder, "CMakeLists.txt")
        if not os.path.exists(lists):
            continue
        with open(lists, encoding="utf-8") as f:
            text = re.sub(r"#.*", "", f.read())
        for target, args in LAYER_CALL.findall(text):
            names = re.findall(r"\bwendra_\w+", args)
            links[folder_of_target(target)] = {folder_of_target(n) for n in names
                                               if n != "wendra_settings"}
        if folder == "app":
            deps = set()
            for _, args in EXECUTABLE_LINKS.findall(text):
                deps |= {folder_of_target(n) for n in re.findall(r"\bwendra_\w+", args)
                         if n != "wendra_settings"}
            links["app"] = deps
    return links


def closure(links):
    seen = {}
    for folder in links:
        reach, todo = set(), [folder]
        while todo:
            for dep in links.get(todo.pop(), ()):
                if dep not in reach:
                    reach.add(dep)
                    todo.append(dep)
        seen[folder] = reach
    return seen


def include_folder(header):
    """The layer folder a project include names, or None for a header of the same folder."""
    parts = header.split("/")
    if len(parts) < 2:
        return None
    if len(parts) >= 3 and "/".join(parts[:2]) in ("planner/model", "print/engine"):
        return "/".join(parts[:2])
    return parts[0]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src"))
    sees = closure(linked_folders(src))
    problems = []
    for folder in sorted(sees):
        rank = RANKS[folder.split("/")[0]]
        path = os.path.join(src, folder)
        for name in sorted(os.listdir(path)):
            if not name.endswith((".cpp", ".h")):
                continue
            with open(os.path.join(path, name), encoding="utf-8") as f:
                includes = INCLUDE.findall(f.read())
            for header in includes:
                target = include_folder(header)
                if target is None or target == folder or target.split("/")[0] not in RANKS:
                    continue
                where = "src/%s/%s includes \"%s\"" % (folder, name, header)
                if RANKS[target.split("/")[0]] > rank:
                    problems.append("%s: %s is a layer above %s" % (where, target, folder))
                elif target not in sees[folder]:
                    problems.append("%s: %s does not link %s" % (where, folder, target))
    for problem in problems:
        print(problem)
    if problems:
        print("%d include(s) cross the layers" % len(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
