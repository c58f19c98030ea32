"""One focus look, reached with the real keyboard: a 2 px accent outline 1 px outside the
control, on the primary button too, without a native focus box inside plain buttons; the
twelve colour swatches are one Tab stop, the arrow keys move inside, and the focused swatch
looks unlike the chosen one."""

import unittest

from realinput import App, Display, FOCUS_LOGGING, WorkDir, sample_project

ACCENT = "#1F4E79"
# At the opening size, 1440 x 900 (window coordinates).
SETTINGS = (402, 21)
PARTIES = (497, 21)
# The settings dialog with its calendar part fills the window's height.
SETTINGS_SAVE = (947, 846)
SETTINGS_CANCEL = (869, 846)
FOCUSED_SWATCH = "#2F7D57"
SWATCH_INSIDE = 18  # the side of a swatch's colour inside its white border


def is_light_blue(colour):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return b - r > 30 and r > 120


class FocusLook(unittest.TestCase):
    def setUp(self):
        self.display = Display()
        self.work = WorkDir("focus-look")
        project = self.work.file("Plan.wdproj")
        sample_project(project)
        self.app = App(self.display, self.work.path, [project], env=FOCUS_LOGGING)
        self.addCleanup(self.app.quit)
        self.app.start()

    def tearDown(self):
        self.display.close()

    def row(self, y, x_from, x_to):
        self.app.idle()
        return self.display.pixels(x_from, y, x_to - x_from, 1)[0]

    def left_edge(self, x, y):
        """From the first accent pixel left of x: four pixels (outline, gap, border)."""
        row = self.row(y, x - 80, x)
        first = row.index(ACCENT)
        return row[first:first + 4]

    def test_primary_and_plain_buttons(self):
        self.app.click(*SETTINGS)
        self.display.key("shift+Tab")  # round to the last control: Opslaan
        self.assertIn('"Opslaan" in modal-root', self.app.focus())
        # Left of the accent face: one pixel of gap, then the two of the outline.
        self.assertEqual(self.left_edge(*SETTINGS_SAVE), [ACCENT, ACCENT, "#FFFFFF", ACCENT])
        self.display.key("shift+Tab")
        self.assertIn('"Annuleren" in modal-root', self.app.focus())
        x, y = SETTINGS_CANCEL
        face = self.display.pixels(x - 30, y - 8, 60, 16)
        blue = [c for line in face for c in line if c and is_light_blue(c)]
        self.assertEqual(blue, [], "a native focus box behind the text")
        self.display.screenshot(self.work.file("focus-buttons.png"))

    def test_swatches_are_one_stop(self):
        self.app.click(*PARTIES)
        self.assertIn("party-name in modal-root", self.app.focus())
        self.display.key("Tab", "Tab", "Tab", "Tab")
        self.assertIn('"#1f4e79" in modal-root', self.app.focus())
        self.display.key("Tab")
        self.assertIn("#color-picker", self.app.focus())
        self.display.key("shift+Tab", "Right")
        self.assertIn('"#2f7d57" in modal-root', self.app.focus())

        # The chosen swatch (#1f4e79) has its 2 px ring and nothing beyond; the focused one
        # (#2f7d57) its grey ring, a white gap and the outline 3 to 5 px out.
        # Measured on the row through the middle of the focused square's colour, where the
        # rounded corners are out of the way; the chosen swatch is first on the same row.
        self.app.idle()
        shot = self.display.capture()
        inside = shot.box(FOCUSED_SWATCH)  # nothing else in the window has this colour
        self.assertIsNotNone(inside, "no %s swatch on the screen" % FOCUSED_SWATCH)
        left, top, right, bottom = inside
        self.assertEqual((right - left + 1, bottom - top + 1), (SWATCH_INSIDE, SWATCH_INSIDE),
                         "the %s on the screen is not one swatch" % FOCUSED_SWATCH)
        row = shot.row((top + bottom) // 2, left - 80, right + 1)
        green = row.index(FOCUSED_SWATCH)
        self.assertEqual(row[green - 7:green - 4], [ACCENT, ACCENT, "#FFFFFF"])
        blue = row.index(ACCENT)  # the chosen swatch's ring comes first
        self.assertNotIn(ACCENT, row[max(0, blue - 4):blue])
        self.display.screenshot(self.work.file("focus-swatches.png"))

        self.display.key("space")
        self.display.key("Tab", "shift+Tab")
        self.assertIn('"#2f7d57" in modal-root', self.app.focus())


if __name__ == "__main__":
    unittest.main()
