"""The toolbar keeps to one line at the opening width once the project has a file name: the save
status shortens the name with "…" instead of wrapping onto a line of its own and pushing the
chart down; and at 1000 px no separator dangles at the end of the first line."""

import unittest

from realinput import App, Display, WorkDir, sample_project

LINE = "#D8DEE4"  # the toolbar's bottom rule
SEPARATOR = "#D0D6DD"
BUTTON_EDGES = ("#CFD6DE", "#1F4E79")  # plain and primary button borders


class ToolbarStatus(unittest.TestCase):
    def setUp(self):
        self.display = Display()
        self.work = WorkDir("toolbar-status")
        project = self.work.file("Uitbouw-De-Vries.wdproj")
        sample_project(project)
        self.app = App(self.display, self.work.path, [project])
        self.addCleanup(self.app.quit)
        self.app.start()

    def tearDown(self):
        self.display.close()

    def test_one_line_at_the_opening_width(self):
        # 8 above and below a line of 28 px buttons, then the rule, all along at y 43.
        self.app.idle()
        rule = self.display.pixels(0, 43, 1440, 1)[0]
        self.assertEqual(set(rule), {LINE})
        self.display.screenshot(self.work.file("toolbar-1440.png"))

    def test_no_separator_at_a_line_end(self):
        self.display.xdotool("windowsize", "--sync", self.app.window, 1000, 900)
        self.app.idle()
        self.display.screenshot(self.work.file("toolbar-1000.png"))
        middle = 8 + 20  # of the first line of 40 px buttons
        row = self.display.pixels(0, middle, 1000, 1)[0]
        separators = [x for x, colour in enumerate(row) if colour == SEPARATOR]
        self.assertTrue(separators, "no separator on the first line")
        for x in separators:
            self.assertTrue(any(c in BUTTON_EDGES for c in row[x + 1:x + 14]),
                            "separator at x %d ends the line" % x)


if __name__ == "__main__":
    unittest.main()
