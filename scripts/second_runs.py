#!/usr/bin/env python3
"""Names every CTest suite of a log that passed only on its second run.

Reads the output of `ctest --output-on-failure --repeat until-pass:2` and prints one
line per suite whose first run failed and whose second passed, with the tests that
failed in the first run (GoogleTest's "[  FAILED  ]" lines of its output), or the
test that was running when it timed out or crashed. The exit status is always 0:
the test run's own status stays CTest's.

    second_runs.py LOG
"""
import re
import sys

RESULT = re.compile(r"^\s*(?:\d+/\d+\s+)?Test\s+#\d+:\s+(\S+)\s+\.*\s*(?:\*\*\*)?([A-Za-z][\w:. -]*?)\s+[\d.]+\s+sec\s*$")
START = re.compile(r"^\s*Start\s+\d+:\s+\S+\s*$")
FAILED = re.compile(r"^\[\s+FAILED\s+\]\s+(\S+)(?:,.*)?\s+\(\d+\s+ms\)")
RUN = re.compile(r"^\[\s+RUN\s+\]\s+(\S+)")
DONE = re.compile(r"^\[\s+(?:OK|FAILED|SKIPPED)\s+\]\s+(\S+)")


def parse(lines):
    """Each suite's runs in order: (result, failing tests, test running at the end)."""
    runs = {}
    current = None  # the run whose output follows
    for line in lines:
        line = line.rstrip("\n")
        match = RESULT.match(line)
        if match:
            current = {"result": match.group(2), "failed": [], "running": None}
            runs.setdefault(match.group(1), []).append(current)
            continue
        if START.match(line):
            current = None
            continue
        if current is None or current["result"] == "Passed":
            continue
        failed = FAILED.match(line)
        if failed and failed.group(1) not in current["failed"]:
            current["failed"].append(failed.group(1))
        run = RUN.match(line)
        if run:
            current["running"] = run.group(1)
        done = DONE.match(line)
        if done and done.group(1) == current["running"]:
            current["running"] = None
    return runs


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 0
    try:
        with open(sys.argv[1], encoding="utf-8", errors="replace") as log:
            runs = parse(log)
    except OSError as error:
        print("second runs: cannot read %s: %s" % (sys.argv[1], error))
        return 0
    second = [(name, r) for name, r in runs.items()
              if len(r) >= 2 and r[0]["result"] != "Passed" and r[-1]["result"] == "Passed"]
    if not second:
        print("== no win64 suite needed a second run to pass")
        return 0
    print("== win64 suites that passed only on their second run (their first run's failures):")
    for name, r in second:
        first = r[0]
        what = list(first["failed"])
        if first["running"] and first["running"] not in what:
            what.append(first["running"] + " (running when it ended)")
        print("  %s: %s%s" % (name, first["result"], ": " + ", ".join(what) if what else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
