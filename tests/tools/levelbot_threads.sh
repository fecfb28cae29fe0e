#!/bin/sh
# levelbot: a run on several threads writes the same CSV as on one, to the
# last digit, however the threads happen to finish their plays. Stages 117
# and 146 are used because their loss shares land on a rounding edge (0.8625,
# 0.7625), where a sum taken in another order prints another third digit.
set -u
tool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { "$tool" --stages 117,146 --plays 3 --policies random,greedy --threads "$1" --csv "$work/$2.csv" >/dev/null 2>&1; }
run 1 one || { echo "FAIL: the run on one thread"; exit 1; }
for attempt in 1 2 3 4 5 6 7 8 9 10; do
    run 3 three || { echo "FAIL: the run on three threads"; exit 1; }
    cmp -s "$work/one.csv" "$work/three.csv" ||
        { echo "FAIL: three threads wrote another CSV (attempt $attempt)"; diff "$work/one.csv" "$work/three.csv"; exit 1; }
done
echo "ok"
