#!/bin/sh
# Whole-command timings and peak memory of dotmason-convert's picture sets:
#  - a 100-frame 128 x 64 GIF to one bundle header (--frames --bundle);
#  - 1000 icons of 32 x 32 from a folder to one bundle header;
#  - the same with --compress rle;
#  - peak memory of 100 frames beside 10,000 frames.
# Each time is the median wall time of 5 runs, after one warm-up run; memory is
# the peak resident size GNU time reports.
#
#   bench/sets-side-by-side.sh [BUILD_DIR]    (after `make bench`)
set -eu
build=$(cd "${1:-build}" && pwd)
tool=$build/dotmason-convert
sets=$build/bench/bench-sets
for program in "$tool" "$sets"; do
    if [ ! -x "$program" ]; then
        echo "$program is missing: run make bench first" >&2
        exit 2
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$sets" gif 100 "$work/anim100.gif"
"$sets" gif 10000 "$work/anim10000.gif"
"$sets" icons 1000 "$work/icons"
cd "$work"

# The median wall time of a command in milliseconds.
timed() {
    "$@" >/dev/null 2>&1 || true
    for run in 1 2 3 4 5; do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        echo $(((end - start) / 1000000))
    done | sort -n | sed -n 3p
}
peak() {
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
}

echo "100 frames of 128 x 64 to one header:    $(timed "$tool" --frames --bundle anim anim100.gif) ms"
echo "  with --compress rle:                   $(timed "$tool" --frames --bundle anim --compress rle anim100.gif) ms"
echo "1000 icons of 32 x 32 to one header:     $(timed "$tool" --bundle icons icons) ms"
echo "  with --compress rle:                   $(timed "$tool" --bundle icons --compress rle icons) ms"
echo "peak memory, 100 frames:                 $(peak "$tool" --frames --bundle anim anim100.gif) KB"
echo "peak memory, 10000 frames:               $(peak "$tool" --frames --bundle anim anim10000.gif) KB"
echo "file sizes: $(wc -c <anim100.gif) and $(wc -c <anim10000.gif) bytes of GIF"
