"""A baseline taken from the toolbar's Export menu with the pointer lands in the file (through
the autosave), and the "Basisplanning tonen" toggle beside the zoom group hides and shows it,
remembered in the file's `shown`."""

import json
import unittest

from realinput import App, Display, WorkDir, question_window, sample_project

CONTROL = "#CFD6DE"  # the border of a plain toolbar button
BUTTON_MIDDLE = 21   # of the first toolbar line
TODAY = "2026-09-20"


def toolbar_edges(display):
    """The x of every plain button's left and right border along the first toolbar line."""
    row = display.pixels(0, BUTTON_MIDDLE, 1440, 1)[0]
    return [x for x, colour in enumerate(row) if colour == CONTROL]


def read_baseline(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f).get("baseline")


class Baseline(unittest.TestCase):
    def setUp(self):
        self.display = Display()
        self.work = WorkDir("baseline")
        self.project = self.work.file("Plan.wdproj")
        sample_project(self.project)
        self.app = App(self.display, self.work.path, [self.project], today=TODAY)
        self.addCleanup(self.app.quit)
        self.app.start()

    def tearDown(self):
        self.display.close()

    def saved(self, count):
        self.assertIsNotNone(self.app.wait_for_event("save-ok", count),
                             "no autosave (log: %s)" % self.app.log_path)

    def test_take_from_the_menu_and_toggle(self):
        self.assertIsNone(read_baseline(self.project))
        # From the right: Log, Afdrukken and Exporteren, two borders each.
        export_left = toolbar_edges(self.display)[-6]
        self.app.click(export_left + 20, BUTTON_MIDDLE)
        self.app.idle()
        self.display.screenshot(self.work.file("menu.png"))
        # The fifth entry of the list below the button: "Basisplanning vastleggen".
        self.app.click(export_left + 20, 161)
        self.saved(1)
        baseline = read_baseline(self.project)
        self.assertIsNotNone(baseline, "no baseline in the file (log: %s)" % self.app.log_path)
        self.assertEqual(baseline["takenOn"], TODAY)
        self.assertTrue(baseline["shown"])
        with open(self.project, encoding="utf-8") as f:
            document = json.load(f)
        self.assertEqual(sorted(baseline["tasks"]), sorted(t["id"] for t in document["tasks"]))
        self.app.idle()
        self.display.screenshot(self.work.file("taken.png"))

        # The toggle stands just left of "Vandaag", the last plain button before the spacer.
        today_left = toolbar_edges(self.display)[-8]
        self.app.click(today_left - 30, BUTTON_MIDDLE)
        self.saved(2)
        self.assertFalse(read_baseline(self.project)["shown"])
        self.app.idle()
        self.display.screenshot(self.work.file("hidden.png"))

        self.app.click(today_left - 30, BUTTON_MIDDLE)
        self.saved(3)
        self.assertTrue(read_baseline(self.project)["shown"])

        # Taking it again asks first; Escape answers no and leaves the baseline as it was. The
        # toggle has moved the menu along.
        self.app.idle()
        export_left = toolbar_edges(self.display)[-6]
        self.app.click(export_left + 20, BUTTON_MIDDLE)
        self.app.idle()
        self.app.click(export_left + 20, 161)
        question = question_window(self.app)
        self.assertIsNotNone(question, "no question before replacing the baseline")
        self.display.screenshot(self.work.file("replace-question.png"))
        self.display.xdotool("windowfocus", "--sync", question)
        self.display.key("Escape")
        self.app.wait_for(lambda: len(self.app.events("save-ok")) > 3, limit=2)
        self.assertEqual(len(self.app.events("save-ok")), 3)
        self.assertEqual(read_baseline(self.project)["takenOn"], TODAY)


if __name__ == "__main__":
    unittest.main()
