"""The Openen menu lists the projects opened last and opens one of them with a click, and
"Nieuw uit sjabloon" in the same menu makes a new plan from a shipped template."""

import os
import unittest

from realinput import App, Display, WorkDir, edit_project, sample_project

CONTROL = "#CFD6DE"  # the border of a plain toolbar button
BUTTON_MIDDLE = 21   # of the first toolbar line
ENTRY_TOP = 57       # the middle of the menu's first entry, "Openen"
ENTRY_HEIGHT = 26    # from one entry to the next
RECENT_TOP = 191     # the middle of the first recent project, below the line and the heading
TODAY = "2027-06-09"


def toolbar_edges(display):
    """The x of every plain button's left and right border along the first toolbar line."""
    row = display.pixels(0, BUTTON_MIDDLE, 1440, 1)[0]
    return [x for x, colour in enumerate(row) if colour == CONTROL]


def named_project(path, name):
    sample_project(path)

    def rename(document):
        document["project"]["name"] = name
    edit_project(path, rename)


class Recent(unittest.TestCase):
    def setUp(self):
        self.display = Display()
        self.work = WorkDir("recent")
        self.app = App(self.display, self.work.path, today=TODAY)
        self.addCleanup(self.app.quit)
        self.app.start()

    def tearDown(self):
        self.display.close()

    def open_with_dialog(self, path, loads):
        self.display.key("ctrl+o")
        self.app.wait_for(lambda: len(self.app.windows()) > 1)
        self.app.idle()
        self.display.type(path)
        self.display.key("Return")
        loaded = self.app.wait_for_event("load", count=loads)
        self.assertIsNotNone(loaded, "%s not opened (log: %s)" % (path, self.app.log_path))
        self.display.xdotool("windowfocus", "--sync", self.app.window)
        self.app.idle()
        return loaded

    def open_menu(self):
        # Nieuw project first, then Openen: two borders each.
        open_left = toolbar_edges(self.display)[2]
        self.app.click(open_left + 20, BUTTON_MIDDLE)
        self.app.idle()
        return open_left + 20

    def entry(self, x, index):
        """Clicks the menu's fixed entry `index`: 0 "Openen", 1 "Nieuw uit sjabloon", ..."""
        self.app.click(x, ENTRY_TOP + index * ENTRY_HEIGHT)

    def recent(self, x, index):
        """Clicks the recent project `index`, 0 the most recent."""
        self.app.click(x, RECENT_TOP + index * ENTRY_HEIGHT)

    def test_back_to_the_first_and_a_template(self):
        first = self.work.file("Eerste.wdproj")
        second = self.work.file("Tweede.wdproj")
        named_project(first, "Eerste")
        named_project(second, "Tweede")
        self.assertEqual(self.open_with_dialog(first, 2)["path"], first)
        self.assertEqual(self.open_with_dialog(second, 3)["path"], second)

        x = self.open_menu()
        self.display.screenshot(self.work.file("menu-open.png"))
        # Tweede first, then Eerste.
        self.recent(x, 1)
        loaded = self.app.wait_for_event("load", count=4)
        self.assertIsNotNone(loaded, "nothing opened from the menu (log: %s)" % self.app.log_path)
        self.assertEqual(loaded["path"], first)
        self.app.idle()
        self.display.screenshot(self.work.file("reopened.png"))

        # The desktop's list of recent files names both, as file URLs.
        with open(os.path.join(self.work.path, "xdg-data", "recently-used.xbel"),
                  encoding="utf-8") as f:
            xbel = f.read()
        for path in (first, second):
            self.assertIn('href="file://%s"' % path, xbel)

        x = self.open_menu()
        self.entry(x, 1)
        self.app.wait_for(lambda: False, limit=0.5)
        self.app.idle()
        self.display.screenshot(self.work.file("template-dialog.png"))
        # The first shipped template is chosen; Enter makes the plan.
        self.display.key("Return")
        made = self.app.wait_for_event("load", count=5)
        self.assertIsNotNone(made, "no plan from the template (log: %s)" % self.app.log_path)
        self.assertIsNone(made["path"])
        self.assertIn("Heipalen en funderingsbalken", made["tasks"])
        self.app.idle()
        self.display.screenshot(self.work.file("from-template.png"))


if __name__ == "__main__":
    unittest.main()
