#!/usr/bin/env python3
"""Kills the real Wendra at random moments while it saves, and checks that nothing is lost.

The application runs under its own Xvfb display with an app-data folder of its own, on copies of
two generated projects (the 18-task sample and a 5 000-task plan), each once as a project file
(edits go to that file: autosave after a pause and Ctrl+S) and once as unsaved work (edits go to
the autosave copy). Edits are real input through xdotool: new tasks typed into the task editor
and bars dragged in the chart. Every trial starts the application, edits, and sends SIGKILL at a
random moment. After every kill:

- the project file, the autosave copy and the session record each read as a complete document
  (the project files exactly as Wendra writes them, the session record as its JSON), never
  empty, cut short or mixed;
- the file that the last completed save wrote holds that save or a later one;
- the next start restores work no older than the last completed save.

What is "no older" is checkable because the edits only add tasks named K1, K2, ... in rising
order and never delete or undo: the highest K in a document orders its versions. A save is
completed when the application logs `save-ok` for it (after the file and the session record are
written); its snapshot is the task list of the `save-start` line before it, as saves run one at
a time. The event log goes to standard error as well as to the log file, so the lines reach the
checker even when the kill comes before the file append.

In trials on a project file, another program (a sync client, a colleague ignoring the lock)
now and then writes the file too: the current file with one task EXTERN<n> added, in the form
Wendra writes. Wendra must notice and ask before it writes over it, so after every kill each
such version is still somewhere: in the file, or among the earlier versions Wendra kept in its
app-data folder (where "Toch overschrijven" puts it). The question it asks takes the typed
keys meanwhile; Return there loads their version.

Prints trials, kills during a save, lost and corrupt; exits 1 on any loss or corruption and 2
when the edits never reached the window (then nothing was tested).
"""

import argparse
import glob
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "realinput"))
from realinput import Display, events, wait_until_idle  # noqa: E402

K_NAME = re.compile(r"K(\d+)")
def highest_k(task_names):
    return max((int(m) for name in task_names for m in K_NAME.findall(name)), default=0)


class Checker:
    """Reads files as the application would and says what is wrong with them."""

    def __init__(self, cli):
        self.cli = cli

    def project_problem(self, path):
        with open(path, "rb") as f:
            content = f.read()
        if not content:
            return "empty"
        normalized = subprocess.run([self.cli, "normalize", path], capture_output=True)
        if normalized.returncode != 0:
            return "not a project: " + normalized.stderr.decode(errors="replace").strip()
        # Wendra writes its canonical form; anything else was not written whole by it.
        if normalized.stdout != content:
            return "not the form Wendra writes (%d bytes)" % len(content)
        return None

    def session_problem(self, path):
        with open(path, "rb") as f:
            content = f.read()
        try:
            record = json.loads(content.decode("utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as error:
            return "not JSON (%d bytes): %s" % (len(content), error)
        if not isinstance(record, dict) or not isinstance(record.get("useAutosave"), bool):
            return "not a session record: %r" % record
        if record.get("filePath") is not None and not isinstance(record["filePath"], str):
            return "filePath is not a text: %r" % record
        return None

    def tasks_in(self, path):
        with open(path, encoding="utf-8") as f:
            return [task.get("name", "") for task in json.load(f).get("tasks", [])]


class OutsideWriter:
    """Another program writing the project file now and then while Wendra has it open."""

    def __init__(self, cli, project, rng):
        self.cli = cli
        self.project = project
        self.random = rng
        self.written = []  # the EXTERN markers written in this trial
        self.stop = threading.Event()
        self.thread = None

    def start(self, counter, low, high):
        self.counter = counter
        self.thread = threading.Thread(target=self.run, args=(low, high), daemon=True)
        self.thread.start()

    def run(self, low, high):
        while not self.stop.wait(self.random.uniform(low, high)):
            self.write_once()

    def write_once(self):
        # Based on the file as it is, and written only if nobody wrote it meanwhile, so that
        # this program never undoes a save of Wendra's itself.
        try:
            before = os.stat(self.project).st_mtime_ns
            with open(self.project, encoding="utf-8") as f:
                document = json.load(f)
        except (OSError, ValueError):
            return
        self.counter[0] += 1
        marker = "EXTERN%d" % self.counter[0]
        task = dict(document["tasks"][0])
        task["id"] = "extern-%d" % self.counter[0]
        task["name"] = marker
        task["order"] = max(t.get("order", 0) for t in document["tasks"]) + 1
        task.pop("dependsOn", None)
        document["tasks"].append(task)
        raw = self.project + ".extern.raw"
        with open(raw, "w", encoding="utf-8") as f:
            json.dump(document, f, ensure_ascii=False)
        normalized = subprocess.run([self.cli, "normalize", raw], capture_output=True)
        os.remove(raw)
        if normalized.returncode != 0:
            return
        temporary = self.project + ".extern.tmp"
        with open(temporary, "wb") as f:
            f.write(normalized.stdout)
        try:
            if os.stat(self.project).st_mtime_ns != before:
                os.remove(temporary)
                return
        except OSError:
            os.remove(temporary)
            return
        os.replace(temporary, self.project)
        self.written.append(marker)

    def finish(self):
        self.stop.set()
        if self.thread:
            self.thread.join()


class Setup:
    """One project under test: its app-data folder and, as a file, the project file."""

    def __init__(self, name, source, as_file, root, slowness):
        self.name = name
        self.slowness = slowness  # how much longer its edits take than the small plan's
        self.as_file = as_file
        self.appdata = os.path.join(root, name, "appdata")
        self.project = os.path.join(root, name, "Plan.wdproj")
        os.makedirs(self.appdata)
        if as_file:
            shutil.copyfile(source, self.project)
        else:
            # Work that was never saved to a file: it lives in the autosave copy.
            shutil.copyfile(source, os.path.join(self.appdata, "autosave.wdproj"))
            with open(os.path.join(self.appdata, "session.json"), "w") as f:
                json.dump({"filePath": None, "useAutosave": True}, f)
        self.started = False
        self.expected = 0  # the highest K of the last completed save
        self.outside = []  # every EXTERN marker another program wrote into the file

    def files(self):
        files = [(os.path.join(self.appdata, "autosave.wdproj"), "project"),
                 (os.path.join(self.appdata, "session.json"), "session")]
        if self.as_file:
            files.append((self.project, "project"))
        return [(path, kind) for path, kind in files if os.path.exists(path)]


class Run:
    def __init__(self, args):
        self.args = args
        self.app = os.path.join(args.build_dir, "src", "app", "wendra")
        self.checker = Checker(os.path.join(args.build_dir, "src", "app", "wendra-cli"))
        self.random = random.Random(args.seed)
        self.counter = 0
        self.trials = self.lost = self.corrupt = self.kills_in_save = self.completed_saves = 0
        self.outside_writes = 0
        self.extern_counter = [0]
        self.typed = self.arrived = 0

    def fail(self, kind, setup, trial, text):
        if kind == "lost":
            self.lost += 1
        else:
            self.corrupt += 1
        print("trial %d (%s): %s: %s" % (trial, setup.name, kind, text), flush=True)

    def start(self, display, setup, log_path):
        env = dict(os.environ, DISPLAY=display.name, WENDRA_APPDATA=setup.appdata,
                   QT_QPA_PLATFORM="xcb", QT_LOGGING_RULES="wendra.events.info=true",
                   LC_ALL="C.UTF-8")
        env.pop("WENDRA_TODAY", None)
        args = [self.app]
        if setup.as_file and not setup.started:
            args.append(setup.project)
        setup.started = True
        with open(log_path, "wb") as log:
            return subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=log)

    def wait_for_load(self, process, display, log_path):
        """The window and the document it restored, once both are there."""
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline and process.poll() is None:
            loads = [fields for name, fields in events(log_path) if name == "load"]
            window = display.window_of(process.pid) if loads else None
            if window:
                return window, loads[0]
            time.sleep(0.1)
        return None, None

    def check_restore(self, setup, trial, loaded):
        restored = highest_k(loaded.get("tasks", []))
        if restored < setup.expected:
            self.fail("lost", setup, trial, "the start restored K%d, the last completed save "
                      "held K%d" % (restored, setup.expected))
        want = setup.project if setup.as_file else None
        if loaded.get("path") != want:
            self.fail("lost", setup, trial, "the start opened %r instead of %r"
                      % (loaded.get("path"), want))

    def edit(self, display, window, process, setup):
        geometry = display.xdotool("getwindowgeometry", "--shell", window).stdout
        size = dict(line.split("=") for line in geometry.split())
        width, height = int(size["WIDTH"]), int(size["HEIGHT"])
        while process.poll() is None:
            action = self.random.random()
            if action < 0.45:
                self.counter += 1
                self.typed += 1
                # The task button, then the name into the editor that opens with its focus.
                # A large plan takes a while to fill the editor: the name is typed once the
                # dialog's shade lies over the header, and the next action waits for it to go.
                display.xdotool("mousemove", "--window", window, *self.args.task_button,
                                "click", "1")
                if self.wait_for_shade(display, process, True):
                    display.xdotool("type", "--delay", "8", "K%d" % self.counter)
                    display.xdotool("key", "Return")
                    self.wait_for_shade(display, process, False)
            elif action < 0.7:
                x = self.random.randint(width // 2, width - 40)
                y = self.random.randint(self.args.chart_top, height - 40)
                dx = self.random.choice([-1, 1]) * self.random.randint(20, 120)
                display.xdotool("mousemove", "--window", window, x, y, "mousedown", "1",
                                "mousemove", "--window", window, x + dx // 2, y,
                                "mousemove", "--window", window, x + dx, y, "mouseup", "1")
            elif action < 0.85 and setup.as_file:
                display.xdotool("key", "ctrl+s")
            else:
                # A pause long enough for the autosave now and then.
                time.sleep(self.random.uniform(0.2, 1.6))
            display.xdotool("key", "Escape")  # whatever a stray click opened

    def wait_for_shade(self, display, process, shaded):
        deadline = time.monotonic() + 20
        while process.poll() is None and time.monotonic() < deadline:
            if (display.pixel(*self.args.header_point) != "#FFFFFF") == shaded:
                return True
            time.sleep(0.05)
        return False

    def check_after_kill(self, setup, trial, log_path):
        run = events(log_path)
        snapshot = None
        saving = False
        for name, fields in run:
            if name == "save-start":
                snapshot = highest_k(fields.get("tasks", []))
                saving = True
            elif name == "save-ok":
                self.completed_saves += 1
                setup.expected = max(setup.expected, snapshot or 0)
                saving = False
                if not os.path.exists(fields.get("target", "")):
                    self.fail("lost", setup, trial, "saved to %s, which is gone"
                              % fields.get("target"))
            elif name in ("save-failed", "save-stale"):
                saving = False
            elif name == "commit":
                if highest_k(fields.get("after", [])) > highest_k(fields.get("before", [])):
                    self.arrived += 1
        if saving:
            self.kills_in_save += 1
        for path, kind in setup.files():
            problem = (self.checker.project_problem(path) if kind == "project"
                       else self.checker.session_problem(path))
            if problem:
                self.fail("corrupt", setup, trial, "%s: %s" % (os.path.basename(path), problem))
                keep = log_path + "." + os.path.basename(path)
                shutil.copyfile(path, keep)
        # What another program wrote is never gone: it is in the file or among the versions.
        if setup.outside:
            kept = ""
            for path in [setup.project] + glob.glob(os.path.join(setup.appdata, "versions", "*",
                                                                  "*.wdproj")):
                try:
                    with open(path, encoding="utf-8", errors="replace") as f:
                        kept += f.read()
                except OSError:
                    pass
            for marker in setup.outside:
                if '"%s"' % marker not in kept:
                    self.fail("lost", setup, trial, "the outside write %s is gone" % marker)
            setup.outside = [m for m in setup.outside if '"%s"' % m in kept]
        # The file of the last completed save holds it, or a later one.
        target = setup.project if setup.as_file else os.path.join(setup.appdata,
                                                                  "autosave.wdproj")
        if setup.expected and os.path.exists(target) and not self.checker.project_problem(target):
            on_disk = highest_k(self.checker.tasks_in(target))
            if on_disk < setup.expected:
                self.fail("lost", setup, trial, "%s holds K%d, the last completed save K%d"
                          % (os.path.basename(target), on_disk, setup.expected))

    def trial(self, display, setup, number, log_path, edit=True):
        process = self.start(display, setup, log_path)
        window, loaded = self.wait_for_load(process, display, log_path)
        if not window:
            process.kill()
            process.wait()
            self.fail("lost", setup, number, "the application did not start (see %s)" % log_path)
            return
        self.check_restore(setup, number, loaded)
        if edit:
            # The kill is timed from when the window takes input: a large plan is laid out
            # after it first shows, and kills in that time would never meet an edit.
            wait_until_idle(process)
            low, high = self.args.kill_after
            killer = threading.Timer(self.random.uniform(low, high * setup.slowness),
                                     lambda: process.send_signal(signal.SIGKILL))
            killer.start()
            writer = None
            if setup.as_file and self.args.outside_writes[1] > 0:
                writer = OutsideWriter(self.checker.cli, setup.project,
                                       random.Random(self.random.random()))
                writer.start(self.extern_counter, *self.args.outside_writes)
            try:
                self.edit(display, window, process, setup)
            finally:
                killer.cancel()
                if writer:
                    writer.finish()
                    self.outside_writes += len(writer.written)
                    setup.outside += writer.written
        process.kill()
        process.wait()
        self.check_after_kill(setup, number, log_path)

    def main(self, projects):
        root = self.args.work_dir
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(root)
        setups = []
        for label, source, slowness in projects:
            setups.append(Setup(label + "-file", source, True, root, slowness))
            setups.append(Setup(label + "-draft", source, False, root, slowness))
        display = Display("1600x1000")
        try:
            for number in range(1, self.args.trials + 1):
                setup = setups[(number - 1) % len(setups)]
                self.trial(display, setup, number, os.path.join(root, "trial-%d.log" % number))
                self.trials += 1
                if number == len(setups) and (self.completed_saves == 0 or self.arrived == 0):
                    print("no save ran in the first trials: the edits never reached the window "
                          "(logs in %s)" % root)
                    return 2
            # The last kill of each project is judged by one more start.
            for setup in setups:
                self.trial(display, setup, 0, os.path.join(root, setup.name + "-final.log"),
                           edit=False)
        finally:
            display.close()
        print("trials: %d  kills during a save: %d  completed saves: %d  tasks typed: %d, "
              "added: %d  outside writes: %d  lost: %d  corrupt: %d"
              % (self.trials, self.kills_in_save, self.completed_saves, self.typed, self.arrived,
                 self.outside_writes, self.lost, self.corrupt))
        return 1 if self.lost or self.corrupt else 0


def generated_project(cli, tasks, path):
    """The sample project, grown to `tasks` tasks spread over its phases, as Wendra writes it."""
    sample = json.loads(subprocess.run([cli, "sample"], capture_output=True, check=True).stdout)
    originals = sample["tasks"]
    grown = []
    for i in range(tasks):
        task = dict(originals[i % len(originals)])
        task["id"] = "task-%d" % i
        task["name"] = "%s %d" % (task["name"], i // len(originals) + 1) if i >= len(originals) \
            else task["name"]
        task["order"] = i + 1
        grown.append(task)
    sample["tasks"] = grown
    with open(path + ".raw", "w", encoding="utf-8") as f:
        json.dump(sample, f, ensure_ascii=False)
    with open(path, "wb") as f:
        f.write(subprocess.run([cli, "normalize", path + ".raw"], capture_output=True,
                               check=True).stdout)
    os.remove(path + ".raw")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", default="build/default")
    parser.add_argument("--trials", type=int, default=200)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--work-dir", default=None)
    # Seconds from the window's first picture to the kill.
    parser.add_argument("--kill-after", type=float, nargs=2, default=(0.3, 8.0))
    # Where the task button is, relative to the window, and where the chart's rows begin.
    # Measured on the window as it opens at 1440 x 900; a run whose typing never arrives stops
    # with status 2 instead of passing.
    parser.add_argument("--task-button", type=int, nargs=2, default=(581, 21))
    parser.add_argument("--chart-top", type=int, default=170)
    parser.add_argument("--header-point", type=int, nargs=2, default=(700, 60))
    # Seconds between writes of another program to the project file (0 0: none).
    parser.add_argument("--outside-writes", type=float, nargs=2, default=(1.5, 6.0))
    args = parser.parse_args()
    args.build_dir = os.path.abspath(args.build_dir)
    args.work_dir = os.path.abspath(args.work_dir or os.path.join(args.build_dir, "crash-test"))
    if args.seed is None:
        args.seed = random.randrange(1 << 30)
    print("seed %d" % args.seed, flush=True)
    cli = os.path.join(args.build_dir, "src", "app", "wendra-cli")
    os.makedirs(args.work_dir, exist_ok=True)
    projects = []
    # The large plan opens its editor and writes its file slowly: its kills come later, or
    # they would all land before the first edit.
    for label, tasks, slowness in (("18-tasks", 18, 1), ("5000-tasks", 5000, 3)):
        path = os.path.join(args.build_dir, "crash-test-%s.wdproj" % label)
        generated_project(cli, tasks, path)
        projects.append((label, path, slowness))
    return Run(args).main(projects)


if __name__ == "__main__":
    sys.exit(main())
