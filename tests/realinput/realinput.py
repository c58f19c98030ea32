"""The real application under its own Xvfb display, driven with real X input through xdotool.

Events sent straight to a widget skip the window's shortcut map and the focus chain; these
helpers go through the X server as a person's keyboard and mouse do. Each test starts its own
display and its own app-data folder, so tests can run side by side.
"""

import json
import os
import re
import subprocess
import tempfile
import time

LOG_LINE = re.compile(r"\d\d:\d\d:\d\d\.\d{3} ([\w-]+) (\{.*\})$")


def events(log_path):
    """The event lines of one run as (name, fields), in order."""
    result = []
    with open(log_path, encoding="utf-8", errors="replace") as log:
        for line in log:
            match = LOG_LINE.search(line.rstrip("\n"))
            if not match:
                continue
            try:
                result.append((match.group(1), json.loads(match.group(2))))
            except json.JSONDecodeError:
                pass  # a kill cut the last line short
    return result


FOCUS_LINE = re.compile(r"wendra\.focus: (.*)$")

# The logging rules that also write every move of the keyboard focus to the log.
FOCUS_LOGGING = {"QT_LOGGING_RULES": "wendra.events.info=true;wendra.focus.debug=true"}


def focus_changes(log_path):
    """Where the keyboard focus went, in order ("QLineEdit#project-name in modal-root"), for
    an app started with FOCUS_LOGGING."""
    with open(log_path, encoding="utf-8", errors="replace") as log:
        return [m.group(1) for m in map(FOCUS_LINE.search, log.read().splitlines()) if m]


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wait_until_idle(process, limit=60):
    """Returns once the process has used (almost) no CPU for a moment, or has ended."""
    deadline = time.monotonic() + limit
    try:
        used = cpu_seconds(process.pid)
        while time.monotonic() < deadline:
            time.sleep(0.3)
            now = cpu_seconds(process.pid)
            if now - used < 0.03:
                return
            used = now
    except (FileNotFoundError, ProcessLookupError):
        pass


class Display:
    """An Xvfb server of our own, and xdotool on it."""

    def __init__(self, size="1600x1000"):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", size + "x24", "-nolisten", "tcp"],
            pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as number:
            self.name = ":" + number.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.name)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                              text=True, timeout=20)

    def key(self, *keys, delay=40):
        """Presses each key (xdotool names: "Tab", "ctrl+s", "Escape") one after the other."""
        self.xdotool("key", "--delay", delay, *keys)

    def type(self, text, delay=8):
        self.xdotool("type", "--delay", delay, text)

    def windows_of(self, pid):
        return self.xdotool("search", "--onlyvisible", "--pid", pid).stdout.split()

    def window_of(self, pid):
        ids = self.windows_of(pid)
        return ids[-1] if ids else None

    def pixel(self, x, y):
        """The colour at a point of the screen, as "#RRGGBB"."""
        shot = subprocess.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y),
                               "-depth", "8", "txt:-"], env=self.env, capture_output=True,
                              text=True, timeout=20)
        found = re.search(r"#[0-9A-F]{6}", shot.stdout)
        return found.group(0) if found else None

    def pixels(self, x, y, width, height):
        """The colours of a rectangle of the screen, as rows of "#RRGGBB"."""
        shot = subprocess.run(["import", "-window", "root", "-crop",
                               "%dx%d+%d+%d" % (width, height, x, y), "-depth", "8", "txt:-"],
                              env=self.env, capture_output=True, text=True, timeout=20)
        rows = [[None] * width for _ in range(height)]
        for line in shot.stdout.splitlines():
            found = re.match(r"(\d+),(\d+):.*?(#[0-9A-F]{6})", line)
            if found:
                px, py = int(found.group(1)), int(found.group(2))
                if px < width and py < height:
                    rows[py][px] = found.group(3)
        return rows

    def capture(self):
        """The whole screen, read once, to find things on it by their colours."""
        shot = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              env=self.env, capture_output=True, timeout=30, check=True)
        return Capture(shot.stdout)

    def screenshot(self, path):
        """The whole screen as a PNG, for people to look at."""
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True, timeout=30)

    def close(self):
        self.server.terminate()
        self.server.wait()


class Capture:
    """A picture of the screen (a binary PPM), with colours as "#RRGGBB" and screen coordinates.

    Controls move when a layout changes; a test that finds its target by what it looks like
    (a border colour, a filled square) keeps working where a fixed point would miss.
    """

    def __init__(self, ppm):
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        if not header or header.group(3) != b"255":
            raise ValueError("not an 8-bit PPM picture")
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.data = ppm[header.end():]

    def colour(self, x, y):
        at = 3 * (y * self.width + x)
        return "#%02X%02X%02X" % tuple(self.data[at:at + 3])

    def row(self, y, x_from=0, x_to=None):
        """The colours of row y from x_from up to (not including) x_to."""
        x_to = self.width if x_to is None else x_to
        return [self.colour(x, y) for x in range(max(0, x_from), min(self.width, x_to))]

    def box(self, colour, area=None):
        """The smallest (left, top, right, bottom) around every pixel of `colour` in `area`
        (left, top, right, bottom; the whole screen if None), or None if there is none."""
        left, top, right, bottom = area or (0, 0, self.width - 1, self.height - 1)
        target = bytes.fromhex(colour.lstrip("#"))
        xs, ys = [], []
        for y in range(max(0, top), min(self.height - 1, bottom) + 1):
            line = self.data[3 * (y * self.width + left):3 * (y * self.width + right + 1)]
            at = line.find(target)
            while at >= 0:
                if at % 3 == 0:
                    xs.append(left + at // 3)
                    ys.append(y)
                at = line.find(target, at + 1)
        return (min(xs), min(ys), max(xs), max(ys)) if xs else None

    def vertical_lines(self, colour, top, bottom, x_from=0, x_to=None):
        """The columns between x_from and x_to that are `colour` from row top to row bottom:
        the side borders of the boxes that row crosses."""
        x_to = self.width if x_to is None else x_to
        return [x for x in range(max(0, x_from), min(self.width, x_to))
                if all(self.colour(x, y) == colour for y in range(top, bottom + 1))]


def window_position(display, window):
    """Where a window's top left corner is on the screen."""
    geometry = display.xdotool("getwindowgeometry", "--shell", window).stdout
    place = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
    return int(place.get("X", 0)), int(place.get("Y", 0))


def build_dir():
    """The build folder whose programs are tested (CTest passes it; a person may set it)."""
    return os.environ.get("WENDRA_BUILD_DIR", os.path.join(os.getcwd(), "build", "default"))


def cli_path():
    return os.path.join(build_dir(), "src", "app", "wendra-cli")


def sample_project(path):
    """Writes the sample project, as Wendra writes it, to `path`."""
    with open(path, "wb") as f:
        f.write(subprocess.run([cli_path(), "sample"], capture_output=True, check=True).stdout)


def edit_project(path, change):
    """Rewrites the project file at `path` after `change` has edited its document (a dict)."""
    with open(path, encoding="utf-8") as f:
        document = json.load(f)
    change(document)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(document, f, ensure_ascii=False, indent=2)


class App:
    """One run of the application on a display, with an app-data folder of its own.

    The event log goes to standard error (and so to `log_path`) as well, so a test can wait for
    a load or a commit and read what the document held. With `console_events` false the
    console stays as quiet as a user's would be; the events are then read from the log file in
    the app-data folder, and `log_path` holds only what the app wrote to standard error.
    """

    def __init__(self, display, work_dir, args=(), appdata=None, today="2026-03-02", env=None,
                 prefix=(), console_events=True, program=None):
        self.display = display
        self.work_dir = work_dir
        self.appdata = appdata or os.path.join(work_dir, "appdata")
        os.makedirs(self.appdata, exist_ok=True)
        self.log_path = os.path.join(work_dir, "app-%d.log" % time.monotonic_ns())
        self.events_path = (self.log_path if console_events
                            else os.path.join(self.appdata, "wendra.log"))
        run_env = dict(display.env, WENDRA_APPDATA=self.appdata, QT_QPA_PLATFORM="xcb",
                       QT_LOGGING_RULES="wendra.events.info=true", LC_ALL="C.UTF-8")
        if not console_events:
            del run_env["QT_LOGGING_RULES"]
        if today:
            run_env["WENDRA_TODAY"] = today
        # The desktop's list of recent files is the test's own, never the user's.
        run_env["XDG_DATA_HOME"] = os.path.join(work_dir, "xdg-data")
        run_env.update(env or {})
        # `program`: another build of the app (an earlier one, to compare with); else this one.
        app = program or os.path.join(build_dir(), "src", "app", "wendra")
        with open(self.log_path, "wb") as log:
            # `prefix` runs the app through another program (as another user, for example);
            # exec keeps the process id the app's own.
            command = [*prefix, app, *args]
            self.process = subprocess.Popen(command, env=run_env, stdout=subprocess.DEVNULL,
                                            stderr=log)
        self.window = None

    def events(self, name=None):
        if not os.path.exists(self.events_path):
            return []
        return [(n, f) for n, f in events(self.events_path) if name is None or n == name]

    def standard_error(self):
        with open(self.log_path, "rb") as log:
            return log.read()

    def wait_for(self, predicate, limit=30, step=0.05):
        """Polls `predicate` until it returns something true; returns that, or None."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            value = predicate()
            if value:
                return value
            if self.process.poll() is not None:
                return predicate()
            time.sleep(step)
        return None

    def wait_for_event(self, name, count=1, limit=30):
        found = self.wait_for(lambda: len(self.events(name)) >= count and self.events(name),
                              limit)
        return found[count - 1][1] if found else None

    def start(self, limit=60):
        """Waits until the window shows its document and takes input; returns the load event."""
        loaded = self.wait_for_event("load", limit=limit)
        if loaded is None:
            raise RuntimeError("the application did not load a document (see %s)" % self.log_path)
        self.window = self.wait_for(lambda: self.display.window_of(self.process.pid), limit)
        if not self.window:
            raise RuntimeError("the application showed no window (see %s)" % self.log_path)
        self.display.xdotool("windowactivate", "--sync", self.window)
        self.display.xdotool("windowfocus", "--sync", self.window)
        wait_until_idle(self.process)
        return loaded

    def click(self, x, y, button=1):
        """A click at a point of the window (window coordinates)."""
        self.display.xdotool("mousemove", "--window", self.window, x, y, "click", button)

    def idle(self):
        wait_until_idle(self.process)

    def focus(self):
        """Where the keyboard focus is now (the app was started with FOCUS_LOGGING)."""
        self.idle()
        changes = focus_changes(self.log_path)
        return changes[-1] if changes else None

    def windows(self):
        """The ids of the app's visible windows: the main window, and any dialog or chooser."""
        return self.display.windows_of(self.process.pid)

    def quit(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


class WorkDir:
    """A fresh folder for one test under the build's test output, kept for a look afterwards."""

    def __init__(self, name):
        root = os.environ.get("WENDRA_TEST_OUTPUT", tempfile.gettempdir())
        os.makedirs(root, exist_ok=True)
        self.path = tempfile.mkdtemp(prefix=name + "-", dir=root)

    def file(self, name):
        return os.path.join(self.path, name)


def focused_window(display):
    """The window that has the keyboard focus, as xdotool names it."""
    return display.xdotool("getwindowfocus").stdout.strip()


def stacking(display):
    """The top-level windows of the screen from the topmost down, as decimal ids."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], env=display.env,
                          capture_output=True, text=True, timeout=20).stdout
    return [str(int(match, 16)) for match in re.findall(r"^\s+(0x[0-9a-f]+)", tree, re.M)]


def window_size(display, window):
    geometry = display.xdotool("getwindowgeometry", "--shell", window).stdout
    size = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
    return int(size.get("WIDTH", 0)), int(size.get("HEIGHT", 0))


def question_window(app, limit=30):
    """A message box of the application (a window far smaller than the main window)."""
    def find():
        for window in app.display.windows_of(app.process.pid):
            width, _ = window_size(app.display, window)
            if 0 < width < 1000:
                return window
        return None
    return app.wait_for(find, limit)


def answer_question(app, index, limit=30):
    """Picks the answer at `index` (in the order shown) of the open message box by keyboard:
    the first one is the default, Tab moves to the next."""
    window = question_window(app, limit)
    if not window:
        raise RuntimeError("no question appeared (log: %s)" % app.log_path)
    app.display.xdotool("windowfocus", "--sync", window)
    time.sleep(0.2)
    app.display.key(*(["Tab"] * index), "space")
    return window
