"""While a dialog is open the keyboard stays in it: a refused Ctrl+S puts the focus on the field
the message names, Tab goes round the dialog and never reaches the toolbar behind it, Enter in
a field saves and Escape closes, however the dialog was opened."""

import json
import unittest

from realinput import (App, Display, FOCUS_LOGGING, WorkDir, edit_project, focus_changes,
                       sample_project)

# Toolbar buttons at the opening size, 1440 x 900 (window coordinates).
SETTINGS = (402, 21)
NEW_TASK = (581, 21)
PLANNER = "in planner"
IN_DIALOG = "in modal-root"


class DialogFocus(unittest.TestCase):
    def setUp(self):
        self.display = Display()
        self.work = WorkDir("dialog-focus")

    def tearDown(self):
        self.display.close()

    def start(self, project_name=None):
        self.project = self.work.file("Plan.wdproj")
        sample_project(self.project)
        if project_name is not None:
            edit_project(self.project, lambda d: d["project"].update(name=project_name))
        self.app = App(self.display, self.work.path, [self.project], env=FOCUS_LOGGING)
        self.addCleanup(self.app.quit)
        self.app.start()

    def focus_since(self, mark):
        self.app.idle()
        return focus_changes(self.app.log_path)[mark:]

    def mark(self):
        self.app.idle()
        return len(focus_changes(self.app.log_path))

    def assert_kept_in_dialog(self, keys):
        mark = self.mark()
        self.display.key(*keys)
        moves = self.focus_since(mark)
        self.assertTrue(moves, "the focus did not move (log: %s)" % self.app.log_path)
        outside = [m for m in moves if IN_DIALOG not in m]
        self.assertEqual(outside, [], "the focus left the dialog")
        self.assertEqual(len(self.app.windows()), 1, "a second window opened")

    def test_refused_save_in_settings(self):
        self.start()
        self.app.click(*SETTINGS)
        self.assertIn("project-name " + IN_DIALOG, self.app.focus())
        self.display.key("ctrl+a", "BackSpace", "ctrl+s")
        self.assertIn("project-name " + IN_DIALOG, self.app.focus())
        self.assert_kept_in_dialog(["Tab"] * 3 + ["space"] + ["shift+Tab"] * 30)
        self.display.key("Escape")
        self.assertIn(PLANNER, self.app.focus())
        self.assertEqual(self.app.events("save-ok"), [])

    def test_refused_save_in_task_editor(self):
        self.start()
        self.app.click(*NEW_TASK)
        self.assertIn("task-name " + IN_DIALOG, self.app.focus())
        self.display.key("Tab", "ctrl+s")
        self.assertIn("task-name " + IN_DIALOG, self.app.focus())
        self.assert_kept_in_dialog(["Tab"] * 30 + ["space"])
        self.display.key("Escape")
        self.assertIn(PLANNER, self.app.focus())

    def test_enter_submits_settings_opened_by_ctrl_s(self):
        self.start(project_name="")
        self.display.key("ctrl+s")
        self.assertIn("project-name " + IN_DIALOG, self.app.focus())
        self.display.type("Dak")
        self.display.key("Return")
        self.assertIn(PLANNER, self.app.focus())
        self.display.key("ctrl+s")
        self.assertIsNotNone(self.app.wait_for_event("save-ok"), self.app.log_path)
        with open(self.project, encoding="utf-8") as f:
            self.assertEqual(json.load(f)["project"]["name"], "Dak")


if __name__ == "__main__":
    unittest.main()
