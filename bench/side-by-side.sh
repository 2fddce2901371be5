#!/bin/sh
# dotmason-convert side by side with the floor of its work: reading the
# picture with cat and writing as many bytes as its listing and hex stream
# hold. Makes 4096 x 4096 pictures of every kind, times each command as a
# whole process (median of RUNS runs, in turn) and reports peak memory as
# /usr/bin/time -f %M gives it. Then --c-array of the 24-bit picture beside
# its plain conversion (replacing the outputs of the run before, and into an
# empty folder), and a 16384 x 16384 BMP, too large to be held whole.
#
#   bench/side-by-side.sh [BUILD [OTHER_CONVERTER]]
#       BUILD defaults to build/; OTHER_CONVERTER (an older dotmason-convert,
#       say) is timed on the same pictures in the same run.
#   bench/side-by-side.sh floor PICTURE LISTING_BYTES HEX_BYTES OUT_DIR
#       the floor itself, for timing with other tools.
set -eu

if [ "${1:-}" = floor ]; then
    cat "$2" >/dev/null
    head -c "$3" /dev/zero >"$5/floor.bas"
    head -c "$4" /dev/zero >"$5/floor.eep"
    exit 0
fi

build=${1:-build}
other=${2:-}
runs=${RUNS:-11}
side=${SIDE:-4096}
kinds=${KINDS:-"24 32 8 4 1 rle8 rle4"}
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
convert=$(cd "$build" && pwd)/dotmason-convert
[ -z "$other" ] || other=$(cd "$(dirname "$other")" && pwd)/$(basename "$other")
work=$(mktemp -d "${TMPDIR:-/tmp}/dm-side-XXXXXX")
trap 'rm -rf "$work"' EXIT

now() { date +%s%N; }

# Median wall time in milliseconds of each command, run in turn RUNS times.
median_ms() {
    sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", t[int((NR + 1) / 2)] / 1e6 }'
}

peak_kb() {
    /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1 || true
    cat "$work/peak"
}

printf '%-6s %9s %9s %7s %9s' picture floor/ms new/ms new/fl new/KB
[ -z "$other" ] || printf ' %9s %7s %9s' other/ms oth/fl other/KB
printf '\n'
for kind in $kinds; do
    picture=$work/p$kind.bmp
    "$build/bench/bench-picture" "$kind" "$side" "$picture"
    "$convert" "$picture" >/dev/null
    listing=$(stat -c %s "$work/p$kind.bas")
    hex=$(stat -c %s "$work/p$kind.eep")
    : >"$work/floor" && : >"$work/new" && : >"$work/other"
    for _ in $(seq "$runs"); do
        t=$(now) && "$self" floor "$picture" "$listing" "$hex" "$work" && echo $(($(now) - t)) >>"$work/floor"
        t=$(now) && "$convert" "$picture" >/dev/null && echo $(($(now) - t)) >>"$work/new"
        if [ -n "$other" ]; then
            t=$(now) && "$other" "$picture" >/dev/null && echo $(($(now) - t)) >>"$work/other"
        fi
    done
    floor=$(median_ms <"$work/floor")
    new=$(median_ms <"$work/new")
    printf '%-6s %9s %9s %7s %9s' "$kind" "$floor" "$new" \
        "$(echo "$new $floor" | awk '{ printf "%.2f", $1 / $2 }')" "$(peak_kb "$convert" "$picture")"
    if [ -n "$other" ]; then
        old=$(median_ms <"$work/other")
        printf ' %9s %7s %9s' "$old" "$(echo "$old $floor" | awk '{ printf "%.2f", $1 / $2 }')" \
            "$(peak_kb "$other" "$picture")"
    fi
    printf '\n'
done

# The C header written from the rows, beside the conversion alone: in the
# columns of the floor the plain conversion, then --c-array and its ratio to
# it. Row c-array replaces the outputs of the run before, as converting again
# does; row c-new writes into an empty folder each time, which leaves out what
# the file system spends on freeing the replaced files (some discard their
# blocks there and then, at about the cost of writing them).
picture=$work/p24.bmp
[ -f "$picture" ] || "$build/bench/bench-picture" 24 "$side" "$picture"
# Times `dotmason-convert [OPTION] PICTURE`, in WHERE when given (a new empty
# folder each run); appends the milliseconds to FILE.
time_convert() { # FILE WHERE [OPTION ...]
    file=$1 where=$2
    shift 2
    if [ -n "$where" ]; then
        rm -rf "$where" && mkdir "$where"
        set -- "$@" --out-dir "$where"
    fi
    t=$(now) && "$convert" "$@" "$picture" >/dev/null && echo $(($(now) - t)) >>"$file"
}
for row in c-array c-new; do
    where=
    [ "$row" = c-array ] || where=$work/new
    : >"$work/plain" && : >"$work/header"
    for _ in $(seq "$runs"); do
        time_convert "$work/plain" "$where"
        time_convert "$work/header" "$where" --c-array auto
    done
    rm -rf "$work/new"
    plain=$(median_ms <"$work/plain")
    header=$(median_ms <"$work/header")
    printf '%-6s %9s %9s %7s %9s\n' "$row" "$plain" "$header" \
        "$(echo "$header $plain" | awk '{ printf "%.2f", $1 / $2 }')" \
        "$(peak_kb "$convert" --c-array auto "$picture")"
done

# Past the limits of a picture held whole: converted from its rows.
if [ -x "$build/bench/bench-large" ]; then
    large=$work/large.bmp
    "$build/bench/bench-large" 16384 "$large"
    t=$(now) && "$convert" "$large" >/dev/null && t=$(($(now) - t))
    printf '%-6s %9s %9s %7s %9s\n' 16384 - "$(echo "$t" | awk '{ printf "%.1f", $1 / 1e6 }')" - \
        "$(peak_kb "$convert" "$large")"
    rm -f "$large" "$work/large.bas" "$work/large.eep"
fi
