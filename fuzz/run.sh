#!/bin/sh
# Runs every fuzzer of a fuzz build for SECONDS each. The corpus grows in
# fuzz-corpus/<fuzzer>/ at the top of the checkout; crashes land beside it.
# The BMP fuzzers start from the BMP suite in tests/data.
set -eu
if [ $# -ne 2 ]; then
    echo "usage: $0 BUILD_DIR SECONDS" >&2
    exit 2
fi
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
suite=$root/tests/data/bmpsuite
found=0
for fuzzer in "$build"/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    found=1
    name=$(basename "$fuzzer")
    corpus=$root/fuzz-corpus/$name
    mkdir -p "$corpus"
    set --
    case $name in
    fuzz_bmp | fuzz_stream)
        for d in g b q x; do
            set -- "$@" "$suite/$d"
        done
        [ "$name" = fuzz_bmp ] || set -- "$@" "$here/starters/picture"
        ;;
    fuzz_profile) set -- "$here/starters/profile" ;;
    fuzz_receiver | fuzz_firmware) set -- "$here/starters/receiver" ;;
    fuzz_bytes) set -- "$here/starters/bytes" ;;
    fuzz_firmware_elf) set -- "$here/starters/elf" ;;
    fuzz_picture | fuzz_frames) set -- "$here/starters/picture" ;;
    fuzz_charset) set -- "$here/starters/charset" ;;
    fuzz_font)
        # A small bitmap font of Debian's Terminus, packed and unpacked, beside our own.
        starts=$(mktemp -d)
        trap 'rm -rf "$starts"' EXIT
        terminus=/usr/share/fonts/X11/misc/ter-u12n_iso-8859-1.pcf.gz
        if [ -f "$terminus" ]; then
            cp "$terminus" "$starts/"
            gzip -dc "$terminus" >"$starts/ter-u12n.pcf"
        fi
        set -- "$here/starters/font" "$starts"
        ;;
    esac
    echo "== $name for $seconds s"
    # Fontconfig, reached through Qt's SVG text, keeps its caches until exit.
    LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$root/fuzz-corpus/$name-" "$corpus" "$@"
done
if [ $found -eq 0 ]; then
    echo "no fuzzers in $build/fuzz" >&2
    exit 1
fi
