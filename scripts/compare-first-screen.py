#!/usr/bin/env python3
"""Compares the first screen of two builds of the app, pixel by pixel: with no file (a first
start, which shows the sample project), with the sample project opened from a file, and with
any further project files named. A change that is only meant to make the app faster must not
change what a person sees; this says so, or shows where it does.

    scripts/compare-first-screen.py BEFORE/wendra AFTER/wendra [--file PLAN.wdproj ...]
                                    [--out FOLDER]

The sample is written by the wendra-cli beside AFTER (in its build folder; WENDRA_BUILD_DIR
names another). Each build runs on a display of its own (Xvfb), with a fresh app-data folder and the same
date, and is captured once it has shown its document and gone idle. The pictures go to FOLDER
(default build/default/test-output/first-screen): CASE-before.png, CASE-after.png and, where
they differ, CASE-difference.png. The exit status is 0 when every case is the same picture.
Needs what the real-input tests need: Xvfb, xdotool and ImageMagick.
"""

import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "realinput"))

from realinput import App, Capture, Display, sample_project  # noqa: E402


def first_screen(program, args, picture):
    """The whole screen once `program` has opened `args` and gone idle, saved to `picture`."""
    display = Display()
    try:
        with tempfile.TemporaryDirectory() as work:
            app = App(display, work, args, program=program)
            try:
                app.start()
                display.screenshot(picture)
                return display.capture()
            finally:
                app.quit()
    finally:
        display.close()


def differing_pixels(before, after):
    if (before.width, before.height) != (after.width, after.height):
        return before.width * before.height
    return sum(1 for at in range(0, len(before.data), 3)
               if before.data[at:at + 3] != after.data[at:at + 3])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--file", action="append", default=[], help="a project file to open")
    parser.add_argument("--out", default=os.path.join(HERE, "..", "build", "default",
                                                      "test-output", "first-screen"))
    options = parser.parse_args()
    os.makedirs(options.out, exist_ok=True)
    # The sample is written by the wendra-cli of the build that `after` belongs to.
    os.environ.setdefault("WENDRA_BUILD_DIR", os.path.abspath(
        os.path.join(os.path.dirname(options.after), "..", "..")))

    with tempfile.TemporaryDirectory() as files:
        sample = os.path.join(files, "Voorbeeld.wdproj")
        sample_project(sample)
        cases = [("no-file", []), ("sample", [sample])]
        cases += [(os.path.splitext(os.path.basename(f))[0], [os.path.abspath(f)])
                  for f in options.file]
        same = True
        for name, args in cases:
            pictures = {side: os.path.join(options.out, "%s-%s.png" % (name, side))
                        for side in ("before", "after", "difference")}
            before = first_screen(options.before, args, pictures["before"])
            after = first_screen(options.after, args, pictures["after"])
            differing = differing_pixels(before, after)
            if os.path.exists(pictures["difference"]):
                os.remove(pictures["difference"])
            if differing:
                same = False
                subprocess.run(["compare", pictures["before"], pictures["after"],
                                pictures["difference"]], check=False)
            print("%-12s %s" % (name, "same picture" if not differing
                                else "%d pixels differ (%s)" % (differing,
                                                                 pictures["difference"])))
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
