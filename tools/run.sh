#!/bin/sh
# run.sh BUILD RUN: starts the program in its folder. A new installation has no code that opens
# the program, so its master code is asked for first, on the terminal (twice, not echoed).
set -e
BUILD=$1; RUN=$2
"$BUILD/pelkan-mastercode" --if-unset "$RUN/pelkan.ini"
cd "$RUN"
exec ./Pelkan
