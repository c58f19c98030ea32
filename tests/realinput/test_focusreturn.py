"""When a dialog closes the focus goes back to where it was, or to the chart: never to the
first toolbar button, "Nieuw project", where one Space would replace the saved project."""

import unittest

from realinput import App, Display, FOCUS_LOGGING, WorkDir, edit_project, sample_project

# At the opening size, 1440 x 900, with one party (window coordinates).
LEGEND_ITEM = (100, 873)
LEGEND_FOLD = (28, 873)
DELETE = (682, 606)
CLOSE = (878, 606)


class FocusReturn(unittest.TestCase):
    def setUp(self):
        self.display = Display()
        self.work = WorkDir("focus-return")

    def tearDown(self):
        self.display.close()

    def test_parties_dialog_and_legend_leave_the_focus_on_the_chart(self):
        project = self.work.file("Plan.wdproj")
        sample_project(project)
        party = {"id": "p1", "name": "Jan de Vries", "company": "Bouw BV", "contact": "",
                 "phone": "", "color": "#2f7d57"}
        edit_project(project, lambda d: d.update(parties=[party]))
        app = App(self.display, self.work.path, [project], env=FOCUS_LOGGING)
        self.addCleanup(app.quit)
        app.start()

        app.click(*LEGEND_ITEM)
        self.assertIn("party-name in modal-root", app.focus())
        app.click(*DELETE)
        question = app.wait_for(lambda: len(app.windows()) > 1, limit=10)
        self.assertTrue(question, "no question (log: %s)" % app.log_path)
        self.display.key("Escape")
        app.wait_for(lambda: len(app.windows()) == 1, limit=10)
        app.click(*CLOSE)
        self.assertIn("in planner", app.focus())
        app.click(*LEGEND_FOLD)
        self.assertIn("in planner", app.focus())

        # Space belongs to the chart: no new project, no dialog.
        self.display.key("space")
        app.idle()
        self.assertEqual(len(app.events("load")), 1, app.log_path)
        self.assertIn("in planner", app.focus())
        self.assertEqual(len(app.windows()), 1)


if __name__ == "__main__":
    unittest.main()
