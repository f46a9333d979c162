#!/bin/sh
# prepare.sh BUILD RUN: the program folder with its configuration, reports and data.
set -e
BUILD=$1; RUN=$2
mkdir -p "$RUN" "$RUN/.tempZei" "$RUN/data"
cp -f "$BUILD/Pelkan" "$RUN/Pelkan"
if [ -d data/reports ] && [ -n "$(ls data/reports 2>/dev/null)" ]; then cp -f data/reports/* "$RUN/"; fi
if [ -d data/tempZei ] && [ -n "$(ls data/tempZei 2>/dev/null)" ]; then cp -f data/tempZei/* "$RUN/.tempZei/"; fi
DATA=$(cd "$RUN/data" && pwd)/
# The user's data are never overwritten: databases are made only when missing.
if [ ! -f "$RUN/data/pelkan.mdb" ] && [ ! -f "$RUN/data/syokuin.mdb" ] && [ ! -f "$RUN/data/kihon.mdb" ]; then
  "$BUILD/tools/mkdb" "$RUN/data" "$(date +%Y%m)"
fi
if [ ! -f "$RUN/pelkan.ini" ]; then
  printf "' Pelkan configuration\r\n[PELKAN] = %s\r\n[SYOKUIN] = %s\r\n[KIHON] = %s\r\n" "$DATA" "$DATA" "$DATA" > "$RUN/pelkan.ini"
fi
echo "program folder: $RUN"
