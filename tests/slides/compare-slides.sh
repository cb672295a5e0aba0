#!/usr/bin/env bash
# Holds the program's drawing of every slide of a deck against LibreOffice's:
# both 960 pixels wide, each reduced to 96 by area averaging, then the mean
# absolute difference of the channels and the share of pixels that differ by
# more than 25 %. Prints a line per slide and exits 1 when one fails.
#   compare-slides.sh BUNTO_RENDER DECK WORKDIR
#   compare-slides.sh --pair LIBREOFFICE.png OURS.png NAME WORKDIR   (one picture)
# A slide passes at MAE <= 0.006 and at most 0.3 % of pixels past the fuzz.
set -euo pipefail
max_mae=${SLIDES_MAX_MAE:-0.006}
max_ae=${SLIDES_MAX_AE:-0.3}

# Prints "NAME: MAE m, s% of pixels past 25%: pass|FAIL"; false on a failure.
compare_pair() {
    local lo=$1 ours=$2 name=$3 work=$4 mae ae pixels share
    convert "$lo" -resize 96x "$work/lo-small.png"
    convert "$ours" -resize 96x "$work/ours-small.png"
    # compare prints "absolute (normalised)" on stderr and exits 1 on a difference.
    mae=$(compare -metric MAE "$work/lo-small.png" "$work/ours-small.png" null: 2>&1 |
        sed -n 's/.*(\(.*\)).*/\1/p') || true
    ae=$(compare -metric AE -fuzz 25% "$work/lo-small.png" "$work/ours-small.png" null: 2>&1 |
        awk '{print $1}') || true
    pixels=$(identify -format '%[fx:w*h]' "$work/lo-small.png")
    share=$(awk -v a="${ae:-0}" -v p="$pixels" 'BEGIN { printf "%.2f", 100 * a / p }')
    if awk -v m="$mae" -v s="$share" -v mm="$max_mae" -v ms="$max_ae" \
        'BEGIN { exit !(m != "" && m <= mm && s <= ms) }'; then
        printf '%s: MAE %.4f, %s%% of pixels past 25%%: pass\n' "$name" "${mae:-1}" "$share"
    else
        printf '%s: MAE %.4f, %s%% of pixels past 25%%: FAIL\n' "$name" "${mae:-1}" "$share"
        return 1
    fi
}

if [ "${1:-}" = --pair ]; then
    mkdir -p "$5"
    compare_pair "$2" "$3" "$4" "$5"
    exit
fi
render=$1 deck=$2 work=$3
name=$(basename "${deck%.*}")
mkdir -p "$work/lo" "$work/ours" "$work/profile"
# Each conversion gets its own profile: two sharing one lose files.
soffice -env:UserInstallation="file://$work/profile" --headless --convert-to pdf \
    --outdir "$work" "$deck" >/dev/null 2>&1
pdftoppm -png -scale-to-x 960 -scale-to-y -1 "$work/$name.pdf" "$work/lo/p"
"$render" "$deck" "$work/ours" --width 960
# pdftoppm pads the page number to the page count's width.
mapfile -t pages < <(ls "$work/lo" | sort -V)
count=$(ls "$work/ours" | wc -l)
if [ "$count" -eq 0 ]; then
    echo "$name: no slides" # LibreOffice draws an empty page for it
    exit 0
fi
if [ "${#pages[@]}" -ne "$count" ]; then
    echo "$name: LibreOffice drew ${#pages[@]} slides, the program $count" >&2
    exit 1
fi
failed=0
for ((k = 1; k <= count; ++k)); do
    compare_pair "$work/lo/${pages[k-1]}" "$work/ours/$k.png" "$name slide $k" "$work" || failed=1
done
exit $failed
