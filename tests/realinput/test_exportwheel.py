"""The mouse wheel over the closed drop-downs of "PDF en afdrukken" scrolls the settings column
and never changes a setting: no undo step, no autosave. Ctrl+P opens the dialog."""

import os
import unittest

from realinput import App, Display, WorkDir, sample_project

# The window opens at 1440 x 900; the dialog (1100 x 820) stands in its middle, its settings
# column, 280 px wide, at its left.
COLUMN_X = (1440 - 1100) // 2 + 16 + 140
COLUMN_TOP = (900 - 820) // 2 + 60
COLUMN_BOTTOM = (900 + 820) // 2 - 80


class ExportWheel(unittest.TestCase):
    def setUp(self):
        self.display = Display()
        self.work = WorkDir("export-wheel")

    def tearDown(self):
        self.display.close()

    def test_wheel_over_closed_fields_changes_nothing(self):
        project = self.work.file("Plan.wdproj")
        sample_project(project)
        with open(project, "rb") as f:
            before = f.read()
        app = App(self.display, self.work.path, [project])
        try:
            app.start()
            toolbar = self.display.pixel(5, 5)
            self.display.key("ctrl+p")
            app.idle()
            # The dialog's overlay darkens the window behind it.
            self.assertNotEqual(self.display.pixel(5, 5), toolbar, "Ctrl+P opened no dialog")
            self.display.screenshot(self.work.file("export-dialog.png"))
            statuses = len(app.events("status"))

            # Every field of the column passes under the pointer, both ways.
            for y in range(COLUMN_TOP, COLUMN_BOTTOM, 12):
                self.display.xdotool("mousemove", "--window", app.window, COLUMN_X, y)
                self.display.xdotool("click", "--repeat", "2", "--delay", "30", "5")
                self.display.xdotool("click", "--repeat", "2", "--delay", "30", "4")
            app.idle()
            # An autosave would follow a change within 800 ms.
            app.wait_for(lambda: len(app.events("status")) > statuses, limit=2)
            self.display.screenshot(self.work.file("after-wheel.png"))

            self.assertEqual(len(app.events("status")), statuses,
                             "a wheel notch changed the document (log: %s)" % app.log_path)
            self.assertEqual(app.events("save-start"), [])
            with open(project, "rb") as f:
                self.assertEqual(f.read(), before)
        finally:
            app.quit()


if __name__ == "__main__":
    unittest.main()
