#!/bin/sh
# The report files in data/reports/ that a generator here writes are exactly its output: a layout
# change is made in the generator, never in the written file alone.
# Usage: sh tools/reports/check.sh [python3]
set -eu
py=${1:-python3}
here=$(cd "$(dirname "$0")" && pwd)
shipped="$here/../../data/reports"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
for gen in ledgers paydocs summary tokugen; do
    mkdir "$out/$gen"
    "$py" "$here/$gen.py" "$out/$gen" >/dev/null
    for f in "$out/$gen"/*.rpt; do
        name=$(basename "$f")
        if ! cmp -s "$f" "$shipped/$name"; then
            echo "data/reports/$name differs from the output of tools/reports/$gen.py"
            status=1
        fi
    done
done
exit $status
