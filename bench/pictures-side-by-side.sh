#!/bin/sh
# Whole-command timings of dotmason-convert on pictures of other formats:
#  - a 4096 x 4096 photo-like PNG to listing and .eep, beside ImageMagick's
#    `convert in.png -threshold 50% mono:out` (skipped when it is not installed);
#  - 1000 small PNG pictures in one call, beside 1000 calls.
# Each figure is the median wall time of 5 runs, after one warm-up run.
#
#   bench/pictures-side-by-side.sh [BUILD_DIR]    (after `make bench`)
set -eu
build=${1:-build}
tool=$build/dotmason-convert
photo=$build/bench/bench-photo
for program in "$tool" "$photo"; do
    if [ ! -x "$program" ]; then
        echo "$program is missing: run make bench first" >&2
        exit 2
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$photo" 4096 "$work/photo.png"
mkdir "$work/small"
"$photo" 64 "$work/small" 1000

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
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }'
}
one_by_one() {
    for picture in "$work"/small/*.png; do
        "$tool" "$picture"
    done
}

ours=$(timed "$tool" "$work/photo.png")
echo "4096 x 4096 PNG, dotmason-convert:        $ours ms"
if command -v convert >/dev/null 2>&1; then
    theirs=$(timed convert "$work/photo.png" -threshold 50% "mono:$work/photo.mono")
    echo "4096 x 4096 PNG, ImageMagick convert:     $theirs ms ($(ratio "$theirs" "$ours") times as long)"
else
    echo "ImageMagick's convert is not installed (apt-get install imagemagick): no comparison"
fi
batch=$(timed "$tool" "$work/small")
single=$(timed one_by_one)
echo "1000 small PNGs in one call:              $batch ms"
echo "1000 small PNGs in 1000 calls:            $single ms ($(ratio "$single" "$batch") times as long)"
