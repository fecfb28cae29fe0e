#!/usr/bin/env python3
"""Moves the per-stage move tuning (MoveTuning.h) toward the bands, from a
levelbot CSV of the current table:

    levelbot --plays 30 --csv run.csv && tools/levelgen/retune.py run.csv

then rebuild levelgen and regenerate. More moves where the strong policy wins
below its band (or the greedy loses a tutorial), fewer where the strong policy
wins above it or random swaps win more than the random cap. Stages 10 and 100
keep their budgets. With --outside only the stages with a rate outside its
band move (a 100-play run of a table that holds otherwise)."""
import csv
import re
import sys
from pathlib import Path

HEADER = Path(__file__).with_name("MoveTuning.h")
FIXED = {10, 100}


def main():
    args = sys.argv[1:]
    outside_only = "--outside" in args
    paths = [a for a in args if a != "--outside"]
    if len(paths) != 1:
        sys.exit("usage: retune.py [--outside] RUN.csv")
    rows = list(csv.DictReader(open(paths[0])))
    by = {}
    for r in rows:
        by.setdefault(int(r["stage"]), {})[r["policy"]] = r
    text = HEADER.read_text()
    deltas = {int(a): int(b) for a, b in re.findall(r"\{(\d+), (-?\d+)\}", text)}
    changed = 0
    for sid, d in sorted(by.items()):
        if sid in FIXED or "strong" not in d:
            continue
        if outside_only and all(r["in_band"] == "1" for r in d.values()):
            continue
        s = float(d["strong"]["win_rate"])
        lo, hi = float(d["strong"]["band_low"]), float(d["strong"]["band_high"])
        target = (lo + hi) / 2
        step = 0
        if lo >= 0.85:  # the first stages and the tutorials: won almost always is the aim
            if s < lo + 0.03:
                step = max(1, round((lo + 0.05 - s) * 12))
        elif s < lo + 0.05 or (hi < 1 and s > hi - 0.02) or abs(s - target) > (hi - lo) / 3:
            step = round((target - s) * 8)
            step = max(-6, min(8, step))
            if step == 0:
                step = 1 if s < target else -1
        if "random" in d:
            r, cap = float(d["random"]["win_rate"]), float(d["random"]["band_high"])
            if r > cap - 0.05:
                step = min(step, -max(1, round((r - cap + 0.1) * 10)))
        if "greedy" in d and float(d["greedy"]["band_low"]) > 0:
            g = float(d["greedy"]["win_rate"])
            if g < float(d["greedy"]["band_low"]) + 0.05:
                step = max(step, 2)
        if step:
            deltas[sid] = deltas.get(sid, 0) + step
            changed += 1
    body = "".join(f"        {{{k}, {v}}},\n" for k, v in sorted(deltas.items()) if v)
    text = re.sub(r"(table = \{\n)(.*?)(    \};)", lambda m: m.group(1) + body + m.group(3), text, flags=re.S)
    HEADER.write_text(text)
    print(f"retune: {changed} stages moved")


if __name__ == "__main__":
    main()
