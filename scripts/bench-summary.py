#!/usr/bin/env python3
"""Prints the benchmark figures that have a target next to that target.

    scripts/bench-summary.py RESULTS.json...

Reads Google Benchmark's JSON output. A target names one benchmark run, the figure compared
(processor time per iteration in ms, throughput in MB/s, or a counter the benchmark reports;
processor time, not wall time, because the machines that run this are often busy with other
work) and the bound. A target whose benchmark is
absent from the results is listed as not measured, so a renamed benchmark shows up here.
"""
import json
import sys

FRAME_MS = 1000 / 60

# (benchmark run, what it stands for, figure, bound: ("<=", x) or (">=", x))
TARGETS = [
    ("BM_CommitUndo/10000", "edit and its undo, 10 000 tasks (two frames)", "ms", ("<=", 2 * FRAME_MS)),
    ("BM_CommitFullHistory/10000", "edit with a full history, 10 000 tasks", "ms", ("<=", FRAME_MS)),
    ("BM_UndoRedo/10000", "undo and redo, 10 000 tasks (two frames)", "ms", ("<=", 2 * FRAME_MS)),
    ("BM_Drag/10000", "drag step, 10 000 tasks", "ms", ("<=", FRAME_MS)),
    ("BM_FrameEdit/10000/real_time", "edit, window rebuilt, 10 000 tasks", "ms", ("<=", FRAME_MS)),
    ("BM_FrameUndoRedo/10000/real_time", "undo or redo, window rebuilt, 10 000 tasks", "ms",
     ("<=", FRAME_MS)),
    ("BM_FrameDragStep/10000/real_time", "drag step, window repainted, 10 000 tasks", "ms",
     ("<=", FRAME_MS)),
    ("BM_FrameShiftDragStep/10000/real_time",
     "Shift-drag step moving 2 000 successors, window repainted, 10 000 tasks", "ms",
     ("<=", FRAME_MS)),
    ("BM_LinkConflicts/10000", "all conflicting links, 10 000 tasks, 9 000 links", "ms",
     ("<=", 5)),
    ("BM_FrameAddTask/10000/real_time", "task added or its undo, chart rows rebuilt, 10 000 tasks",
     "ms", ("<=", FRAME_MS)),
    ("BM_DragHistoryMemory/10000/iterations:1", "undo history of 100 drags, 10 000 tasks",
     "MB_per_100_drags", ("<=", 20)),
    ("BM_SerializeProject/10000", "serialise 10 000 tasks", "MB/s", (">=", 100)),
    ("BM_SaveProjectText/10000", "save 10 000 tasks (serialise, encode, write)", "MB/s",
     (">=", 100)),
    ("BM_BuildPdf/10000", "PDF of 10 000 tasks at default settings", "ms", ("<=", 2000)),
    ("BM_BuildPdf/10000", "PDF of 10 000 tasks at default settings, size", "megabytes",
     ("<=", 25)),
    ("BM_BuildPdf/1000", "PDF of 1 000 tasks, size", "megabytes", ("<=", 1.5)),
    ("BM_ImportMspdi/100000", "scheduler XML of 100 000 tasks imported", "ms", ("<=", 2000)),
    ("BM_BuildPdfSample", "PDF of the sample project, font embedded, size", "kilobytes",
     ("<=", 120)),
]

# How a counter's figure is labelled in the table.
SHOWN_UNIT = {"MB_per_100_drags": "MB", "megabytes": "MB", "kilobytes": "KB"}

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def figure(run, unit):
    if unit == "ms":
        return run["cpu_time"] * TO_MS[run.get("time_unit", "ns")]
    if unit == "MB/s":
        return run["bytes_per_second"] / 1e6 if "bytes_per_second" in run else None
    return run.get(unit)


def main(paths):
    runs = {}
    for path in paths:
        with open(path, encoding="utf-8") as results:
            for run in json.load(results).get("benchmarks", []):
                # With repetitions, the median stands for the benchmark.
                if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
                    continue
                runs[run.get("run_name", run["name"])] = run

    width = max(len(label) for _, label, _, _ in TARGETS)
    print()
    print(f"{'target':<{width}} {'figure':>12} {'bound':>12}")
    failed = 0
    for name, label, unit, (relation, bound) in TARGETS:
        run = runs.get(name)
        shown = SHOWN_UNIT.get(unit, unit)
        value = figure(run, unit) if run else None
        if value is None:
            print(f"{label:<{width}} {'not measured':>12} {relation} {bound:>6.1f} {shown}")
            continue
        met = value <= bound if relation == "<=" else value >= bound
        failed += not met
        print(f"{label:<{width}} {value:>10.4g} {shown:<4} {relation} {bound:>6.1f} {shown:<4} "
              f"{'ok' if met else 'MISSED'}")
    if failed:
        print(f"{failed} target(s) missed")


if __name__ == "__main__":
    main(sys.argv[1:])
