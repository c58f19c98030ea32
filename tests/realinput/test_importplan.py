"""A plan of a scheduler opened with Ctrl+O and the file dialog, typed as a person does: the
report of what could not be kept appears and closes with Enter, and Ctrl+S asks where to keep
the new project instead of writing over the plan it came from."""

import json
import os
import shutil
import unittest

from realinput import FOCUS_LOGGING, App, Display, WorkDir, sample_project

PLAN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "exchange", "data",
                    "aanbouw.xml")


class ImportPlan(unittest.TestCase):
    def setUp(self):
        self.display = Display()
        self.work = WorkDir("import-plan")

    def tearDown(self):
        self.display.close()

    def test_open_report_and_save_as_project(self):
        project = self.work.file("Plan.wdproj")
        sample_project(project)
        plan = self.work.file("aanbouw.xml")
        shutil.copyfile(PLAN, plan)
        with open(plan, "rb") as f:
            plan_bytes = f.read()
        app = App(self.display, self.work.path, [project], env=FOCUS_LOGGING)
        try:
            app.start()
            self.display.key("ctrl+o")
            app.wait_for(lambda: len(app.windows()) > 1)
            app.idle()
            self.display.type(plan)
            self.display.key("Return")
            imported = app.wait_for_event("import")
            self.assertIsNotNone(imported, "no import (log: %s)" % app.log_path)
            self.assertTrue(imported["ok"])
            self.assertEqual(imported["notKept"], 17)
            self.assertIsNotNone(app.wait_for_event("load", count=2))
            # The window manager's part: the main window is active again once the dialog left.
            self.display.xdotool("windowfocus", "--sync", app.window)
            app.idle()
            self.display.screenshot(self.work.file("report.png"))

            # The report's "Sluiten" has the focus: Enter closes it.
            self.assertIn("import-report-close", app.focus())
            self.display.key("Return")
            self.assertNotIn("import-report", app.focus())
            self.display.screenshot(self.work.file("imported.png"))

            # The new project belongs to no file yet: Save asks where.
            self.display.key("ctrl+s")
            app.wait_for(lambda: len(app.windows()) > 1)
            app.idle()
            target = self.work.file("Aanbouw.wdproj")
            self.display.key("ctrl+a")
            self.display.type(target)
            self.display.key("Return")
            self.assertIsNotNone(app.wait_for_event("save-ok"), "no save (%s)" % app.log_path)
            self.display.xdotool("windowfocus", "--sync", app.window)
            app.idle()
            self.display.screenshot(self.work.file("saved.png"))
        finally:
            app.quit()
        with open(target, encoding="utf-8") as f:
            document = json.load(f)
        self.assertEqual(document["project"]["name"], "Aanbouw Dijkstra")
        self.assertEqual(len(document["tasks"]), 9)
        with open(plan, "rb") as f:
            self.assertEqual(f.read(), plan_bytes, "the imported plan was written to")


if __name__ == "__main__":
    unittest.main()
