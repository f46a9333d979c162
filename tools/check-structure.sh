#!/bin/sh
# The folder rules a compiler does not catch. Run from anywhere; BUILD (default build) is the
# configured build folder.
#  - Only the database layer speaks to SQLite: no file outside src/platform/db includes
#    <sqlite3.h> or the layer's private headers. The layer's own tests, benchmarks and fuzzers
#    measure it against the engine and may.
#  - A rules library (pelkan_rules) reaches no widget library, so calculations and records stay
#    usable and testable without windows. CMake writes what each one reaches to rules-links.txt.
cd "$(dirname "$0")/.." || exit 2
BUILD=${1:-build}
fail=0

own='^(src/platform/db|tests/platform/db|tests/platform/dbjet|bench|fuzz)/'
for f in $(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](sqlite3|sqlite3ext)\.h[>"]' \
             src tests tools bench fuzz 2>/dev/null | grep -vE "$own"); do
    echo "$f: includes <sqlite3.h>; go through src/platform/db" >&2
    fail=1
done
for f in $(grep -rlE '#[[:space:]]*include[[:space:]]*"platform/db/(SqliteSupport|DatabaseImpl|RecordsetImpl|Schema)\.h"' \
             src tests tools 2>/dev/null | grep -vE "$own"); do
    echo "$f: includes a private header of src/platform/db" >&2
    fail=1
done

links="$BUILD/rules-links.txt"
if [ ! -f "$links" ]; then
    echo "$links is missing; configure the build first" >&2
    fail=1
else
    grep -E ' Qt6?::(Widgets|PrintSupport)$' "$links" | while read -r target lib; do
        echo "$target: a rules library links $lib" >&2
    done
    grep -qE ' Qt6?::(Widgets|PrintSupport)$' "$links" && fail=1
fi

exit $fail
