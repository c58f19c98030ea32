"""Wendra started as a user starts it, from the menu or a file manager: nothing on standard error
while it starts and is edited (the system journal keeps what a menu-started program writes
there), and one project opened when several files are handed over."""

import os
import shutil
import unittest

from realinput import App, Display, WorkDir, sample_project


class Startup(unittest.TestCase):
    def setUp(self):
        self.display = Display()
        self.work = WorkDir("startup")

    def tearDown(self):
        self.display.close()

    def test_start_and_edit_write_nothing_to_standard_error(self):
        project = self.work.file("Plan.wdproj")
        sample_project(project)
        # A desktop session has its own runtime folder; without one Qt says so on standard error.
        runtime = self.work.file("runtime")
        os.mkdir(runtime, 0o700)
        app = App(self.display, self.work.path, [project], console_events=False,
                  env={"XDG_RUNTIME_DIR": runtime})
        try:
            app.start()
            # A click on the first task's bar selects it; Delete removes it: one undoable edit.
            app.click(*FIRST_TASK_BAR)
            app.idle()
            self.display.key("Delete")
            self.assertIsNotNone(app.wait_for_event("commit"),
                                 "no edit reached the log (%s)" % app.events_path)
            self.display.key("ctrl+s")
            self.assertIsNotNone(app.wait_for_event("save-ok"))
            app.idle()
        finally:
            app.quit()
        self.assertEqual(app.standard_error(), b"")

    def test_several_files_open_the_first(self):
        first = self.work.file("Eerste.wdproj")
        second = self.work.file("Tweede.wdproj")
        sample_project(first)
        shutil.copy(first, second)
        app = App(self.display, self.work.path, [first, second])
        try:
            app.start()
            loaded = app.wait_for_event("load", count=len(app.events("load")))
            self.assertEqual(loaded["path"], first)
            self.assertFalse(any(fields.get("path") == second for _, fields in app.events()))
            # The toast that says so, for people to look at.
            self.display.screenshot(self.work.file("several-files.png"))
        finally:
            app.quit()


# Where the first task's bar lies in the window at its opening size, on the sample project.
FIRST_TASK_BAR = (700, 219)

if __name__ == "__main__":
    unittest.main()
