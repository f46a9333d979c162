#!/bin/sh
# Runs every benchmark program and prints its ratio lines.
set -e
BUILD=$1
cmake --build "$BUILD" --target benchmarks
found=0
for b in "$BUILD"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  found=1
  QT_QPA_PLATFORM=offscreen "$b" --benchmark_min_time=0.01 --benchmark_color=false 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' | grep '^ratio ' || echo "ratio $(basename "$b"): failed"
done
[ $found -eq 1 ] || echo "no benchmarks built"
