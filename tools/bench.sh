#!/bin/sh
# Runs every benchmark program and prints its ratio lines. A program that gives no ratio is shown
# as failed, with its exit status and the end of what it wrote, which says why.
set -e
BUILD=$1
cmake --build "$BUILD" --target benchmarks ${JOBS:+-j "$JOBS"}
found=0
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
plain() { sed 's/\x1b\[[0-9;]*m//g' "$1"; }
for b in "$BUILD"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  found=1
  status=0
  QT_QPA_PLATFORM=offscreen "$b" --benchmark_min_time=0.01 --benchmark_color=false >"$out" 2>"$err" || status=$?
  if plain "$out" | grep '^ratio '; then
    [ "$status" -eq 0 ] || echo "  $(basename "$b") ended with exit status $status"
    continue
  fi
  echo "ratio $(basename "$b"): failed (exit status $status)"
  plain "$err" | tail -n 20 | sed 's/^/  stderr: /'
  plain "$out" | grep -v '^-*$' | tail -n 10 | sed 's/^/  stdout: /'
done
[ $found -eq 1 ] || echo "no benchmarks built"
