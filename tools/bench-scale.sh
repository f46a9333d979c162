#!/bin/sh
# How time and peak memory grow with the business: each named benchmark's program side run once,
# checked, at 100, 1,000 and 10,000 employees (bench/scale.h), one line per run, each line naming
# the size its benchmark ran.
set -e
BUILD=$1
cmake --build "$BUILD" --target benchmarks ${JOBS:+-j "$JOBS"}
SIZES=${SIZES:-100 1000 10000}
# program  line
runs="bench_monthly_versions monthly_batch_kyu0_h27
bench_nencho nencho_batch
bench_slips slips_pdf
bench_payslips payslips_pdf
bench_bonus bonus_batch
bench_backup backup
bench_summary department_summary_print
bench_year_reports pay_list_year
bench_year_reports wage_ledger_year"
echo "$runs" | while read -r prog line; do
  for n in $SIZES; do
    PELKAN_BENCH_SCALE=1 PELKAN_BENCH_EMPLOYEES=$n PELKAN_BENCH_ONLY=$line QT_QPA_PLATFORM=offscreen \
      "$BUILD/bench/$prog" 2>/dev/null | grep '^scale ' || echo "scale $line $n: failed"
  done
done
