"""Ctrl+S typed on the keyboard reaches the window's shortcut map and saves the project file."""

import os
import unittest

from realinput import App, Display, WorkDir, sample_project


class SaveShortcut(unittest.TestCase):
    def setUp(self):
        self.display = Display()
        self.work = WorkDir("save-shortcut")

    def tearDown(self):
        self.display.close()

    def test_ctrl_s_writes_the_file(self):
        project = self.work.file("Plan.wdproj")
        sample_project(project)
        os.utime(project, (0, 0))
        app = App(self.display, self.work.path, [project])
        try:
            app.start()
            self.display.key("ctrl+s")
            saved = app.wait_for_event("save-ok")
            self.assertIsNotNone(saved, "no save after Ctrl+S (log: %s)" % app.log_path)
            self.assertGreater(os.stat(project).st_mtime, 0)
        finally:
            app.quit()


if __name__ == "__main__":
    unittest.main()
