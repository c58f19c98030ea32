"""Links on the chart with the real mouse: Shift-drag moves a bar's successors along, one
Ctrl+Z puts them all back, and a plain drag into reversed order shows the warning mark and the
dashed arrow in the colour of delayed work."""

import json
import time
import unittest

from realinput import App, Display, WorkDir, edit_project, sample_project, window_position

# Colours that nothing else in the window uses: each task's bar is filled with its party's
# colour (the tasks are done, so the fill covers the bar).
COLOURS = {"a": "#0B7A3E", "b": "#7A0B6E", "c": "#0B4F7A"}
DELAYED = "#A34545"
LABEL_COLUMN = 560  # its width in a desktop window


def three_linked_tasks(document):
    """One phase with a chain a > b > c, a week each, one after the other, in March."""
    document["project"]["startDate"] = "2026-03-01"
    document["project"]["endDate"] = "2026-04-30"
    document["phases"] = [{"id": "ph", "name": "Ruwbouw", "order": 1, "collapsed": False}]
    document["parties"] = [{"id": "p-" + key, "name": "Partij " + key, "company": "",
                            "contact": "", "phone": "", "color": colour.lower()}
                           for key, colour in COLOURS.items()]
    days = {"a": ("2026-03-02", "2026-03-06"), "b": ("2026-03-09", "2026-03-13"),
            "c": ("2026-03-16", "2026-03-20")}
    document["tasks"] = [{"id": key, "phaseId": "ph", "name": "Taak " + key.upper(),
                          "startDate": start, "endDate": end, "progress": 100,
                          "status": "completed", "priority": "normal", "notes": "",
                          "order": i + 1, "partyId": "p-" + key}
                         for i, (key, (start, end)) in enumerate(days.items())]
    document["milestones"] = []
    document["dependencies"] = [{"id": "ab", "fromTaskId": "a", "toTaskId": "b"},
                                {"id": "bc", "fromTaskId": "b", "toTaskId": "c"}]


def task_dates(path):
    with open(path, encoding="utf-8") as f:
        return {t["id"]: (t["startDate"], t["endDate"]) for t in json.load(f)["tasks"]}


class Links(unittest.TestCase):
    def setUp(self):
        self.display = Display()
        self.work = WorkDir("links")
        self.project = self.work.file("Keten.wdproj")
        sample_project(self.project)
        edit_project(self.project, three_linked_tasks)
        self.app = App(self.display, self.work.path, [self.project])
        self.app.start()

    def tearDown(self):
        self.app.quit()
        self.display.close()

    def bars(self):
        """Each task's bar on the screen, found by its colour in the time area: right of the
        label column (whose party marks share the colours) and above the legend."""
        shot = self.display.capture()
        left, top = window_position(self.display, self.app.window)
        area = (left + LABEL_COLUMN + 2, top, shot.width - 1, top + 600)
        return {key: shot.box(colour, area) for key, colour in COLOURS.items()}, shot

    def drag(self, x, y, dx, shift=False):
        """Presses at (x, y) on the screen, moves in steps by dx and lets go; Shift held down
        throughout when asked."""
        xd = self.display.xdotool
        xd("mousemove", "--sync", x, y)
        if shift:
            xd("keydown", "shift")
        xd("mousedown", 1)
        steps = 6
        for i in range(1, steps + 1):
            xd("mousemove", "--sync", x + dx * i // steps, y)
            time.sleep(0.05)
        xd("mouseup", 1)
        if shift:
            xd("keyup", "shift")
        self.app.idle()

    def shot(self, name):
        self.display.screenshot(self.work.file(name + ".png"))

    def test_shift_drag_moves_the_successors_and_one_undo_puts_them_back(self):
        bars, _ = self.bars()
        self.assertTrue(all(bars.values()), "bars not found: %s" % bars)
        before = {key: centre(box) for key, box in bars.items()}
        day = (before["b"][0] - before["a"][0]) / 7  # b starts a week after a
        self.shot("before")
        self.drag(*before["a"], int(3 * day), shift=True)
        moved, _ = self.bars()
        self.shot("shift-dragged")
        for key in COLOURS:
            self.assertAlmostEqual(centre(moved[key])[0] - before[key][0], 3 * day, delta=2,
                                   msg="bar %s: %s -> %s" % (key, bars[key], moved[key]))
        self.assertIsNotNone(self.app.wait_for_event("save-ok"), "log: %s" % self.app.log_path)
        self.assertEqual(task_dates(self.project),
                         {"a": ("2026-03-05", "2026-03-09"), "b": ("2026-03-12", "2026-03-16"),
                          "c": ("2026-03-19", "2026-03-23")})

        self.display.key("ctrl+z")
        self.assertIsNotNone(self.app.wait_for_event("save-ok", 2), "log: %s" % self.app.log_path)
        self.app.idle()
        back, _ = self.bars()
        self.shot("undone")
        for key in COLOURS:
            self.assertAlmostEqual(centre(back[key])[0], before[key][0], delta=1, msg=key)
        self.assertEqual(task_dates(self.project),
                         {"a": ("2026-03-02", "2026-03-06"), "b": ("2026-03-09", "2026-03-13"),
                          "c": ("2026-03-16", "2026-03-20")})

    def test_a_plain_drag_into_reversed_order_shows_the_mark_and_the_dashed_arrow(self):
        bars, shot = self.bars()
        a, b = bars["a"], bars["b"]
        self.assertIsNone(shot.box(DELAYED, (a[0] - 100, a[1] - 40, b[2] + 100, b[3] + 40)))
        day = (centre(b)[0] - centre(a)[0]) / 7
        # Task b ten days earlier starts before task a: the link a > b is in reversed order;
        # c does not follow a plain drag.
        self.drag(*centre(b), -int(10 * day))
        moved, shot = self.bars()
        self.shot("reversed")
        self.assertAlmostEqual(centre(moved["b"])[0] - centre(b)[0], -10 * day, delta=2)
        self.assertEqual(centre(moved["c"])[0], centre(bars["c"])[0])
        nb = moved["b"]
        # The warning mark at the end of b's name, in the label column.
        left, _ = window_position(self.display, self.app.window)
        mark = shot.box(DELAYED, (left, nb[1] - 4, left + LABEL_COLUMN, nb[3] + 4))
        self.assertIsNotNone(mark, "no warning mark on the row of task b")
        # The arrow leaves a's end to the right and turns down 8 px further: that stretch is
        # drawn in the delayed colour, with gaps.
        a = moved["a"]
        best = []
        for x in range(a[2] + 4, a[2] + 14):
            column = [reddish(shot.colour(x, y)) for y in range(centre(a)[1] + 3, nb[1])]
            if sum(column) > sum(best):
                best = column
        self.assertGreater(sum(best), 3, "no arrow in the delayed colour below task a")
        runs = sum(1 for i in range(1, len(best)) if best[i] and not best[i - 1])
        self.assertGreaterEqual(runs + (1 if best and best[0] else 0), 2,
                                "the arrow is not dashed: %s" % best)


def centre(box):
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


def reddish(colour):
    """Close to the delayed colour, also where anti-aliasing blends it with the background."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return r > g + 40 and r > b + 40


if __name__ == "__main__":
    unittest.main()
