#!/usr/bin/python3
"""ravok-track over the generated test videos and pictures, against their true corners.

Usage: track_test.py RAVOK_TRACK DATASET TESTSET
"""
import json
import pathlib
import statistics
import subprocess
import sys
import tempfile


def run(tool, *args):
    done = subprocess.run([tool, *map(str, args)], capture_output=True, text=True, timeout=600)
    lines = [json.loads(line) for line in done.stdout.splitlines() if line.strip()]
    return done.returncode, lines, done.stderr


def corner_error(found, truth):
    return statistics.mean(((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5 for a, b in zip(found, truth))


def main():
    if any(a in ("-h", "--help") for a in sys.argv[1:]):
        print(__doc__.strip())
        return 0
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    tool, dataset, testset = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    faults = []

    # A handheld video: found at once, then held, within a pixel or two of the truth.
    status, lines, err = run(tool, "--dataset", dataset, testset / "handheld-RavokTarget.y4m")
    truth = [json.loads(line) for line in (testset / "handheld-RavokTarget.truth.jsonl").read_text().splitlines()]
    if status != 0 or len(lines) != len(truth):
        faults.append(f"handheld: exit {status}, {len(lines)} lines for {len(truth)} frames: {err}")
    else:
        if [line["frame"] for line in lines] != list(range(len(truth))):
            faults.append("handheld: frames not numbered 0, 1, ...")
        statuses = [next((t["status"] for t in line["targets"] if t["name"] == "RavokTarget"), "NO_POSE")
                    for line in lines]
        if statuses[0] != "DETECTED" or any(s != "TRACKED" for s in statuses[1:]):
            faults.append(f"handheld: statuses {statuses}")
        errors = [corner_error(t["corners"], truth[i]["corners"])
                  for i, line in enumerate(lines) for t in line["targets"] if t["name"] == "RavokTarget"]
        if errors and statistics.median(errors) > 1.5:
            faults.append(f"handheld: median corner error {statistics.median(errors):.2f} px")
        if any(not isinstance(line["ms"], (int, float)) or line["ms"] < 0 for line in lines):
            faults.append("handheld: a frame without its milliseconds")

    # A room with no target: nothing, ever.
    status, lines, err = run(tool, "--dataset", dataset, testset / "room.y4m")
    if status != 0 or not lines or any(line["targets"] for line in lines):
        faults.append(f"room: exit {status}, targets {[line['targets'] for line in lines if line['targets']]}")

    # Stills: each frame on its own; the picture with the target finds it in both orders.
    for order in ([testset / "still-RavokTarget.png", testset / "still-none.png"],
                  [testset / "still-none.png", testset / "still-RavokTarget.png"]):
        status, lines, err = run(tool, "--dataset", dataset, "--stills", *order)
        names = [[t["name"] for t in line["targets"]] for line in lines]
        expected = [["RavokTarget"] if "RavokTarget" in p.name else [] for p in order]
        if status != 0 or names != expected:
            faults.append(f"stills {[p.name for p in order]}: exit {status}, found {names}: {err}")

    # Refusals: an unreadable dataset or frame is an error, with what was read printed.
    with tempfile.TemporaryDirectory() as empty:
        status, lines, err = run(tool, "--dataset", empty, testset / "still-none.png")
        if status != 1 or "RavokDatabase.xml" not in err:
            faults.append(f"missing dataset: exit {status}, {err!r}")
        broken = pathlib.Path(empty) / "broken.y4m"
        broken.write_bytes(b"YUV4MPEG2 W64 H48 F30:1 C420jpeg\nFRAME\n" + bytes(100))
        status, lines, err = run(tool, "--dataset", dataset, broken)
        if status != 1 or "cut short" not in err:
            faults.append(f"cut-short video: exit {status}, {err!r}")

    for fault in faults:
        print(fault)
    print(f"track_test: {'ok' if not faults else str(len(faults)) + ' fault(s)'}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
