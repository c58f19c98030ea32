"""The "Kalender" part of the project settings, typed on the keyboard: a working Saturday and a
closure across Christmas, each change one commit and one undo step, written to the file."""

import json
import unittest

from realinput import App, Display, FOCUS_LOGGING, WorkDir, sample_project

# The settings button of the toolbar at the opening size, 1440 x 900 (window coordinates).
SETTINGS = (402, 21)


class CalendarSettings(unittest.TestCase):
    def setUp(self):
        self.display = Display()
        self.work = WorkDir("calendar-settings")
        self.project = self.work.file("Plan.wdproj")
        sample_project(self.project)
        self.app = App(self.display, self.work.path, [self.project], env=FOCUS_LOGGING)
        self.addCleanup(self.display.close)
        self.addCleanup(self.app.quit)
        self.app.start()

    def tab_to(self, name, limit=80):
        """Presses Tab until the keyboard focus is on the widget of that object name (or, for
        the text part of a date field, of that shown name in quotes)."""
        for _ in range(limit):
            if name + " " in (self.app.focus() or ""):
                return
            self.display.key("Tab")
        self.fail("Tab never reached %s (log: %s)" % (name, self.app.log_path))

    def commits(self):
        return len(self.app.events("commit"))

    def saved_calendar(self):
        before = len(self.app.events("save-ok"))
        self.display.key("ctrl+s")
        self.assertIsNotNone(self.app.wait_for_event("save-ok", before + 1),
                             "no save (log: %s)" % self.app.log_path)
        with open(self.project, encoding="utf-8") as f:
            return json.load(f).get("calendar")

    def test_saturday_and_a_closure_each_one_undo_step(self):
        self.assertIsNone(self.saved_calendar(), "the sample project has no calendar")
        self.app.click(*SETTINGS)
        self.assertIn("project-name", self.app.focus())

        self.tab_to("calendar-weekday-6")
        before = self.commits()
        self.display.key("space")
        self.assertIsNotNone(self.app.wait_for_event("commit", before + 1),
                             "ticking Saturday committed nothing (log: %s)" % self.app.log_path)

        self.tab_to("closure-name")
        self.display.type("Kerstreces")
        self.tab_to('"Eerste dag"')
        self.display.type("21-12-2026")
        self.tab_to('"Laatste dag"')
        self.display.type("01-01-2027")
        self.tab_to("closure-store")
        self.display.key("space")
        self.assertIsNotNone(self.app.wait_for_event("commit", before + 2),
                             "adding the closure committed nothing (log: %s)" % self.app.log_path)
        self.app.idle()
        self.assertEqual(self.commits(), before + 2, "one commit per change")

        self.display.key("Escape")
        calendar = self.saved_calendar()
        self.assertEqual(calendar["workdays"], [1, 2, 3, 4, 5, 6])
        self.assertEqual(calendar["closures"],
                         [{"name": "Kerstreces", "start": "2026-12-21", "end": "2027-01-01"}])
        # A project that had no calendar keeps the public holidays off until they are switched on.
        self.assertIs(calendar["publicHolidays"], False)

        # Undo takes the closure back, then Saturday, then the calendar is gone again.
        self.display.key("ctrl+z")
        self.assertEqual(self.saved_calendar()["closures"], [])
        self.display.key("ctrl+z")
        self.assertIsNone(self.saved_calendar())


if __name__ == "__main__":
    unittest.main()
