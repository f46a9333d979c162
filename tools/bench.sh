#!/bin/sh
# Runs every benchmark program and prints its ratio lines.
set -e
BUILD=$1
cmake --build "$BUILD" --target benchmarks
found=0
for b in "$BUILD"/bench/bench_*; do
  [ -x "$b" ] || continue
  found=1
  QT_QPA_PLATFORM=offscreen "$b" --benchmark_min_time=0.01 2>/dev/null | grep '^ratio ' || echo "ratio $(basename "$b"): failed"
done
[ $found -eq 1 ] || echo "no benchmarks built"
