#!/bin/sh
# Times whole dotmason-font processes with farm-bench: the 95 ASCII glyphs of
# DejaVu Sans at 16 px to a GFX header, and the Basic Multilingual Plane of
# GNU Unifont to a fixed table (its peak memory is in the report).
set -eu
build=${1:-build}
font=$build/dotmason-font
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
farm-bench -n 20 -- "$font" /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --px 16 \
    --out "$out/sans16.h"
farm-bench -n 5 -- "$font" /usr/share/fonts/X11/misc/unifont.pcf.gz --table fixed \
    --chars 0-0xFFFF --out "$out/unifont.h"
