"""One project file, more than one writer, through the real window: a second start hands the
file to the window that has it open; a change on disk by another program is asked about and
never overwritten unasked; a lock from another computer asks before opening; a stale lock is
taken over; a read-only folder still opens."""

import json
import os
import socket
import subprocess
import time
import unittest

from realinput import (App, Display, WorkDir, answer_question, focused_window, question_window,
                       sample_project, stacking)

OTHER_HOST = {"user": "bram", "host": "laptop-van-bram", "pid": 4242,
              "time": "2026-03-01T08:30:00Z"}


def lock_path(project):
    folder, name = os.path.split(project)
    return os.path.join(folder, ".~lock.%s#" % name)


def read_lock(project):
    with open(lock_path(project), encoding="utf-8") as f:
        return json.load(f)


def write_lock(project, owner):
    with open(lock_path(project), "w", encoding="utf-8") as f:
        json.dump(owner, f)


def rename_first_task(project, name):
    """What another program does: the same project with another first task name, written whole."""
    with open(project, encoding="utf-8") as f:
        document = json.load(f)
    document["tasks"][0]["name"] = name
    with open(project, "w", encoding="utf-8") as f:
        json.dump(document, f, ensure_ascii=False, indent=2)


def content(path):
    with open(path, "rb") as f:
        return f.read()


def first_task(project):
    with open(project, encoding="utf-8") as f:
        return json.load(f)["tasks"][0]["name"]


class Sharing(unittest.TestCase):
    def setUp(self):
        self.display = Display()
        self.work = WorkDir("sharing")
        self.apps = []
        self.project = self.work.file("Plan.wdproj")
        sample_project(self.project)

    def tearDown(self):
        for app in self.apps:
            app.quit()
        self.display.close()

    def app(self, args, name, **kwargs):
        app = App(self.display, self.work.path, args,
                  appdata=os.path.join(self.work.path, name), **kwargs)
        self.apps.append(app)
        return app

    def shot(self, name):
        self.display.screenshot(os.path.join(self.work.path, name + ".png"))

    def test_second_start_brings_the_first_forward_then_an_outside_write_is_asked(self):
        first = self.app([self.project], "first")
        first.start()
        self.assertEqual(read_lock(self.project)["pid"], first.process.pid)
        other = self.work.file("Ander.wdproj")
        sample_project(other)
        beside = self.app([other], "beside")
        beside.start()
        self.assertEqual(focused_window(self.display), beside.window)

        second = self.app([self.project], "second")
        self.assertEqual(second.process.wait(30), 0)
        self.assertTrue(second.events("handed-over"), "log: %s" % second.log_path)
        self.assertFalse(second.events("load"))
        self.assertIsNotNone(first.wait_for_event("shown-again"))
        def first_on_top():
            order = stacking(self.display)
            return (first.window in order and beside.window in order
                    and order.index(first.window) < order.index(beside.window))
        self.assertTrue(first.wait_for(first_on_top, 10), "the first window did not come forward")
        self.shot("brought-forward")

        # A program that ignores the lock writes the file while the window is idle.
        rename_first_task(self.project, "Hun versie")
        theirs = content(self.project)
        self.assertIsNotNone(first.wait_for_event("disk-changed"), "log: %s" % first.log_path)
        self.assertIsNotNone(question_window(first))
        time.sleep(1.5)  # longer than the autosave delay: nothing may be written meanwhile
        self.shot("outside-write")
        self.assertEqual(content(self.project), theirs)
        self.assertFalse(first.events("save-start"))
        answer_question(first, 0)  # "Hun versie laden"
        self.assertIsNotNone(first.wait_for_event("disk-theirs"))
        commit = first.wait_for_event("commit")
        self.assertEqual(commit["after"][0], "Hun versie")
        self.assertEqual(content(self.project), theirs)

    def test_a_change_during_an_edit_is_not_overwritten(self):
        app = self.app([self.project], "app")
        app.start()
        # An edit of our own (Ctrl+Z after a drag would do as well): rename via the task editor.
        rename_first_task(self.project, "Hun versie")
        theirs = content(self.project)
        self.display.key("ctrl+s")
        self.assertIsNotNone(app.wait_for_event("disk-changed"), "log: %s" % app.log_path)
        self.assertIsNotNone(question_window(app))
        self.assertEqual(content(self.project), theirs)
        self.assertFalse(app.events("save-ok"))
        answer_question(app, 2)  # "Toch overschrijven"
        self.assertIsNotNone(app.wait_for_event("save-ok"), "log: %s" % app.log_path)
        self.assertNotEqual(first_task(self.project), "Hun versie")
        kept = []
        for folder, _, files in os.walk(os.path.join(app.appdata, "versions")):
            kept += [content(os.path.join(folder, name)) for name in files]
        self.assertIn(theirs, kept, "their version was not kept")

    def lock_from_another_computer(self, answer):
        write_lock(self.project, OTHER_HOST)
        before = content(self.project)
        app = self.app([self.project], "app")
        self.assertIsNotNone(app.wait_for_event("lock-held"), "log: %s" % app.log_path)
        self.assertIsNotNone(question_window(app))
        self.shot("lock-question")
        answer_question(app, answer)
        loaded = app.start()
        return app, loaded, before

    def test_lock_from_another_computer_read_only(self):
        app, loaded, before = self.lock_from_another_computer(0)
        self.assertEqual(loaded["path"], self.project)
        self.assertTrue(app.events("lock-read-only"))
        app.idle()
        self.shot("read-only")
        # Undo and delete are refused; nothing is written.
        self.display.key("ctrl+z", "Delete")
        time.sleep(1.5)
        self.assertFalse(app.events("commit"))
        self.assertFalse(app.events("save-start"))
        self.assertEqual(content(self.project), before)
        self.assertEqual(read_lock(self.project), OTHER_HOST)

    def test_lock_from_another_computer_copy(self):
        app, loaded, before = self.lock_from_another_computer(1)
        self.assertIsNone(loaded["path"])
        self.assertEqual(read_lock(self.project), OTHER_HOST)
        self.assertEqual(content(self.project), before)

    def test_lock_from_another_computer_edit_anyway(self):
        app, loaded, before = self.lock_from_another_computer(2)
        self.assertEqual(loaded["path"], self.project)
        self.assertEqual(read_lock(self.project)["pid"], app.process.pid)
        self.display.key("ctrl+s")
        self.assertIsNotNone(app.wait_for_event("save-ok"), "log: %s" % app.log_path)

    def test_stale_locks_are_taken_over_silently(self):
        ended = subprocess.Popen(["true"])
        ended.wait()
        here = {"user": os.environ.get("USER") or "root", "host": socket.gethostname(),
                "pid": ended.pid, "time": "2026-03-01T08:30:00Z"}
        import pwd
        here["user"] = pwd.getpwuid(os.getuid()).pw_name
        for owner, age in ((here, 0), (OTHER_HOST, 13 * 3600)):
            write_lock(self.project, owner)
            past = time.time() - age
            os.utime(lock_path(self.project), (past, past))
            app = self.app([self.project], "app-%d" % age)
            loaded = app.start()
            self.assertEqual(loaded["path"], self.project)
            self.assertFalse(app.events("lock-held"), "asked about %r" % owner)
            self.assertEqual(read_lock(self.project)["pid"], app.process.pid)
            app.quit()

    def test_read_only_folder_still_opens(self):
        folder = self.work.file("alleen-lezen")
        os.mkdir(folder)
        project = os.path.join(folder, "Plan.wdproj")
        sample_project(project)
        os.chmod(project, 0o644)
        os.chmod(folder, 0o555)
        appdata = self.work.file("appdata-ro")
        os.makedirs(appdata)
        prefix = []
        if os.geteuid() == 0:
            # Root writes anywhere: the program runs as a user the folder refuses.
            for path in (appdata, self.work.path):
                os.chmod(path, 0o777)
            prefix = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
        app = App(self.display, self.work.path, [project], appdata=appdata,
                  env={"HOME": appdata}, prefix=prefix)
        self.apps.append(app)
        loaded = app.start()
        self.assertEqual(loaded["path"], project)
        self.assertTrue(app.events("lock-failed"), "log: %s" % app.log_path)
        self.assertFalse(os.path.exists(lock_path(project)))


if __name__ == "__main__":
    unittest.main()
