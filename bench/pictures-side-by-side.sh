#!/bin/sh
# Whole-command timings of dotmason-convert on PNG pictures, each beside its
# yardstick in the same run: the median wall time of RUNS runs (7 by default)
# after a warm-up, in turn, and the peak memory as /usr/bin/time -f %M gives it.
#  - a 4096 x 4096 photo-like PNG to listing and .eep, beside decoding it alone
#    with libspng (bench-png-floor), a PIL script that decodes and thresholds
#    it (bench/pil-peer.py, with Debian's python3-pil) and ImageMagick's
#    `convert in.png -threshold 50% mono:out` (when installed);
#  - the same with --size 128x64 --dither floyd-steinberg, beside PIL's resize
#    and dither;
#  - --decode of that picture's C header, beside PIL writing the two-colour PNG;
#  - a 16384 x 16384 PNG, too large to be held whole (time and peak memory);
#  - 1000 small PNGs in one call (wall time and CPU over wall), with the
#    outputs removed before each run (fresh) and with them there (replaced),
#    beside the file work alone (bench-outputs: the pictures read and outputs
#    of their sizes written, nothing converted) and 1000 calls; the folder's
#    file system is named (TMPDIR=/dev/shm puts it on tmpfs);
#  - start-up to the first frame, beside a bare Qt window (needs a display:
#    DISPLAY, or xvfb-run).
# With OTHER_CONVERTER (an older dotmason-convert, say) every conversion is
# timed with it too, in the same run.
#
#   bench/pictures-side-by-side.sh [BUILD_DIR [OTHER_CONVERTER]]   (after `make bench`)
set -eu
build=${1:-build}
other=${2:-}
runs=${RUNS:-7}
python=${PYTHON:-/usr/bin/python3}
here=$(cd "$(dirname "$0")" && pwd)
tool=$build/dotmason-convert
for program in "$tool" "$build/bench/bench-photo" "$build/bench/bench-png-floor" \
    "$build/bench/bench-large" "$build/bench/bench-outputs"; do
    if [ ! -x "$program" ]; then
        echo "$program is missing: run make bench first" >&2
        exit 2
    fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/dm-pictures-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/bench/bench-photo" 4096 "$work/photo.png"
"$build/bench/bench-large" 16384 "$work/large.png"
mkdir "$work/small"
"$build/bench/bench-photo" 64 "$work/small" 1000
"$tool" --c-array auto --c-format hmsb --no-listing "$work/photo.png" >/dev/null
pil=no
"$python" -c 'import PIL' 2>/dev/null && pil=yes

# The median wall time of a command in milliseconds.
timed() {
    "$@" >/dev/null 2>&1 || true
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        echo $(((end - start) / 1000000))
    done | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}
peak() {
    /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1 || true
    echo "$(cat "$work/peak") KB"
}
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'
}
# A row: what, our time and peak, then each yardstick's time and our ratio to it.
row() {
    what=$1 ours=$2 mem=$3
    shift 3
    line=$(printf '%-34s %7s ms %11s' "$what" "$ours" "$mem")
    while [ $# -ge 2 ]; do
        line="$line | $1 $2 ms (x$(ratio "$ours" "$2"))"
        shift 2
    done
    echo "$line"
}
# The median wall time in milliseconds and the median CPU over wall of a
# batch command; with "fresh" the outputs are removed before each run, outside
# the timing.
batch_timed() {
    mode=$1
    shift
    "$@" >/dev/null 2>&1 || true
    for _ in $(seq "$runs"); do
        if [ "$mode" = fresh ]; then
            rm -f "$work"/small/*.bas "$work"/small/*.eep
            sync
        fi
        start=$(date +%s%N)
        /usr/bin/time -f "%U %S" -o "$work/cpu" "$@" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        awk -v us=$(((end - start) / 1000)) '{ printf "%.1f %.1f\n", us / 1000, ($1 + $2) * 1e6 / us }' \
            "$work/cpu"
    done >"$work/batch"
    median() {
        sort -n -k"$1" "$work/batch" | awk -v k="$1" '{ t[NR] = $k } END { print t[int((NR + 1) / 2)] }'
    }
    echo "$(median 1) $(median 2)"
}
one_by_one() {
    for picture in "$work"/small/*.png; do
        "$tool" "$picture"
    done
}

photo=$work/photo.png
ours=$(timed "$tool" "$photo")
set -- floor "$(timed "$build/bench/bench-png-floor" "$photo")"
[ $pil = no ] || set -- "$@" PIL "$(timed "$python" "$here/pil-peer.py" threshold "$photo")"
command -v convert >/dev/null 2>&1 &&
    set -- "$@" ImageMagick "$(timed convert "$photo" -threshold 50% "mono:$work/photo.mono")"
[ -z "$other" ] || set -- "$@" other "$(timed "$other" "$photo")"
row "4096 PNG to listing and .eep" "$ours" "$(peak "$tool" "$photo")" "$@"

set -- --size 128x64 --dither floyd-steinberg "$photo"
ours=$(timed "$tool" "$@")
mem=$(peak "$tool" "$@")
yardsticks=""
[ $pil = no ] || yardsticks="PIL $(timed "$python" "$here/pil-peer.py" dither "$photo" 128x64)"
[ -z "$other" ] || yardsticks="$yardsticks other $(timed "$other" "$@")"
# shellcheck disable=SC2086
row "4096 PNG, 128x64 Floyd-Steinberg" "$ours" "$mem" $yardsticks

set -- --decode "$work/photo.h" --out "$work/back.png"
ours=$(timed "$tool" "$@")
mem=$(peak "$tool" "$@")
yardsticks=""
[ $pil = no ] ||
    yardsticks="PIL $(timed "$python" "$here/pil-peer.py" decode "$work/photo.h" 4096x4096 "$work/pil.png")"
[ -z "$other" ] || yardsticks="$yardsticks other $(timed "$other" --decode --bytes-size 4096x4096 \
    --c-format hmsb "$work/photo.h" --out "$work/other.png")"
# shellcheck disable=SC2086
row "--decode of the 4096 header" "$ours" "$mem" $yardsticks

row "16384 PNG to listing and .eep" "$(RUNS=1 timed "$tool" "$work/large.png")" \
    "$(peak "$tool" "$work/large.png")"

"$tool" "$work/small" >/dev/null 2>&1
listing=$(wc -c <"$work/small/p0000.bas")
hex_stream=$(wc -c <"$work/small/p0000.eep")
echo "1000 small PNGs on $(stat -f -c %T "$work")"
for mode in fresh replaced; do
    times=$(batch_timed $mode "$tool" "$work/small")
    ours=${times% *} cores=${times#* }
    set -- "outputs alone" \
        "$(batch_timed $mode "$build/bench/bench-outputs" "$work/small" "$listing" "$hex_stream" |
            cut -d' ' -f1)"
    [ -z "$other" ] || set -- "$@" other "$(batch_timed $mode "$other" "$work/small" | cut -d' ' -f1)"
    [ $mode = fresh ] || set -- "$@" "1000 calls" "$(timed one_by_one)"
    row "1000 small PNGs, one call, $mode" "$ours" "$cores cores" "$@"
done

first=$build/bench/bench-first-frame
if [ -x "$first" ]; then
    show=""
    [ -n "${DISPLAY:-}" ] || show="xvfb-run -a"
    if [ -n "$show" ] && ! command -v xvfb-run >/dev/null 2>&1; then
        echo "no display and no xvfb-run: no start-up figure"
    else
        # In pairs, the window then the bare one, so that a display or a
        # machine that drifts affects both alike: the medians and the median
        # of the pairs' ratios, over three times as many runs as the others.
        # shellcheck disable=SC2086
        for _ in $(seq $((runs * 3))); do
            a=$(date +%s%N)
            $show "$first" >/dev/null 2>&1 || true
            b=$(date +%s%N)
            $show "$first" trivial >/dev/null 2>&1 || true
            c=$(date +%s%N)
            echo "$(((b - a) / 1000)) $(((c - b) / 1000))"
        done | awk '{ w[NR] = $1; t[NR] = $2; r[NR] = $1 / $2 }
            function median(v, n,   i, j, x) {
                for (i = 2; i <= n; ++i)
                    for (j = i; j > 1 && v[j - 1] > v[j]; --j) { x = v[j]; v[j] = v[j - 1]; v[j - 1] = x }
                return v[int((n + 1) / 2)]
            }
            END { printf "%-34s %7.1f ms %11s | bare Qt window %.1f ms (x%.2f, paired)\n",
                  "start-up to the first frame", median(w, NR) / 1000, "",
                  median(t, NR) / 1000, median(r, NR) }'
    fi
fi
