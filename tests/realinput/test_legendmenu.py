"""The legend's context menu, as a person reaches it: the right button on a party, then its
one entry with the keyboard, opens "Planning per betrokkene" on that party."""

import unittest

from realinput import App, Display, FOCUS_LOGGING, WorkDir, edit_project, sample_project

# At the opening size, 1440 x 900, with two parties (window coordinates): the first item.
LEGEND_ITEM = (100, 873)


class LegendMenu(unittest.TestCase):
    def setUp(self):
        self.display = Display()
        self.work = WorkDir("legend-menu")

    def tearDown(self):
        self.display.close()

    def test_right_button_opens_the_handout_of_that_party(self):
        project = self.work.file("Plan.wdproj")
        sample_project(project)
        parties = [
            {"id": "p1", "name": "Aannemer Dijkstra", "company": "", "contact": "",
             "phone": "", "color": "#2f7d57"},
            {"id": "p2", "name": "Loodgieter Bakker", "company": "", "contact": "",
             "phone": "", "color": "#b5542c"},
        ]
        edit_project(project, lambda d: d.update(parties=parties))
        app = App(self.display, self.work.path, [project], env=FOCUS_LOGGING)
        self.addCleanup(app.quit)
        app.start()

        app.click(*LEGEND_ITEM, button=3)
        menu = app.wait_for(lambda: len(app.windows()) > 1, limit=10)
        self.assertTrue(menu, "no context menu (log: %s)" % app.log_path)
        self.display.key("Down", "Return")
        app.wait_for(lambda: len(app.windows()) == 1, limit=10)
        focus = app.focus()
        self.assertIsNotNone(focus, app.log_path)
        self.assertIn("in modal-root", focus)
        self.assertIn("handout", focus)
        self.display.screenshot(self.work.file("handout.png"))

        # Which party the dialog shows is checked where the widgets can be read
        # (tst_exportmenu); here only that Escape leaves it again.
        self.display.key("Escape")
        app.wait_for(lambda: "in modal-root" not in (app.focus() or ""), limit=10)
        self.assertNotIn("in modal-root", app.focus() or "")


if __name__ == "__main__":
    unittest.main()
