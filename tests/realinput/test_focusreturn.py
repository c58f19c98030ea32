"""When a dialog closes the focus goes back to where it was, or to the chart: never to the
first toolbar button, "Nieuw project", where one Space would replace the saved project."""

import unittest

from realinput import (App, Display, FOCUS_LOGGING, WorkDir, edit_project, sample_project,
                       window_position)

# At the opening size, 1440 x 900, with one party (window coordinates).
LEGEND_ITEM = (100, 873)
LEGEND_FOLD = (28, 873)
DANGER_BORDER = "#E2C8C8"  # of the one danger button of the parties dialog, "Verwijderen"
CONTROL_BORDER = "#CFD6DE"  # of plain buttons (and fields)


def delete_and_close(app):
    """Where "Verwijderen" and "Sluiten" of the open parties dialog are (window coordinates).

    Found by their borders, as the dialog's rows move with its contents and the window's
    width: "Verwijderen" is the button with the danger border, "Sluiten" the next plain button
    to its right on the same row (one border line on either side of it)."""
    app.idle()
    shot = app.display.capture()
    danger = shot.box(DANGER_BORDER)
    if danger is None:
        return None, None
    left, top, right, bottom = danger
    origin_x, origin_y = window_position(app.display, app.window)
    middle = (top + bottom) // 2
    delete = ((left + right) // 2 - origin_x, middle - origin_y)
    reach = (bottom - top) // 2 - 4  # the straight part of the side borders
    sides = shot.vertical_lines(CONTROL_BORDER, middle - reach, middle + reach, right + 1)
    if len(sides) < 2:
        return delete, None
    return delete, ((sides[0] + sides[1]) // 2 - origin_x, middle - origin_y)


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
        delete, close = delete_and_close(app)
        self.assertIsNotNone(delete, "no \"Verwijderen\" found (log: %s)" % app.log_path)
        self.assertIsNotNone(close, "no \"Sluiten\" found (log: %s)" % app.log_path)
        app.click(*delete)
        question = app.wait_for(lambda: len(app.windows()) > 1, limit=10)
        self.assertTrue(question, "no question (log: %s)" % app.log_path)
        self.display.key("Escape")
        app.wait_for(lambda: len(app.windows()) == 1, limit=10)
        app.click(*close)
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
