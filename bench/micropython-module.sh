#!/bin/sh
# A 4096 x 4096 BMP (24-bit, and 1-bit) to a MicroPython module, the whole
# dotmason-convert process timed: median wall time of RUNS runs and peak
# memory as /usr/bin/time -f %M gives it.
#
#   bench/micropython-module.sh [BUILD]
set -eu

build=${1:-build}
runs=${RUNS:-11}
convert=$(cd "$build" && pwd)/dotmason-convert
work=$(mktemp -d "${TMPDIR:-/tmp}/dm-mpy-XXXXXX")
trap 'rm -rf "$work"' EXIT

printf '%-6s %9s %9s %9s\n' picture module/ms module/KB py/bytes
for kind in 24 1; do
    picture=$work/p$kind.bmp
    "$build/bench/bench-picture" "$kind" 4096 "$picture"
    : >"$work/times"
    for _ in $(seq "$runs"); do
        t=$(date +%s%N)
        "$convert" --target micropython --no-listing "$picture" >/dev/null
        echo $(($(date +%s%N) - t)) >>"$work/times"
    done
    /usr/bin/time -f %M -o "$work/peak" "$convert" --target micropython --no-listing \
        "$picture" >/dev/null 2>&1
    printf '%-6s %9s %9s %9s\n' "$kind" \
        "$(sort -n "$work/times" | awk '{ t[NR] = $1 } END { printf "%.1f", t[int((NR + 1) / 2)] / 1e6 }')" \
        "$(cat "$work/peak")" "$(stat -c %s "$work/p$kind.py")"
done
