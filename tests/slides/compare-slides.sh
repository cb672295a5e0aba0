#!/usr/bin/env bash
# Holds the program's drawing of every slide of a deck against LibreOffice's,
# both 960 pixels wide, by two measures. The coarse one reduces each to 96
# pixels by area averaging and takes the mean absolute difference of the
# channels and the share of pixels that differ by more than 25 %: it sees
# broad changes of colour and layout. It cannot see small marks: a chart's
# markers and thin gridlines, data labels, a link's colour or white text
# drawn black all vanish in the average. The fine one reduces each to 480
# pixels and blurs it by one pixel, then counts the pixels whose colour lies
# more than 15 % outside the range of the other picture's 3 x 3 pixels
# around them, either way, leaving out a frame of two pixels. Taking the
# range of the neighbourhood forgives a mark moved by a pixel or smoothed a
# little otherwise; a mark that is missing, added or of another colour has
# nothing like it nearby.
# Prints a line per slide and exits 1 when one fails.
#   compare-slides.sh BUNTO_RENDER DECK WORKDIR [LIBREOFFICE.pdf]
#     (LibreOffice's PDF of the deck when it was made already; else made here)
#   compare-slides.sh --pair LIBREOFFICE.png OURS.png NAME WORKDIR   (one picture)
# A slide passes at MAE <= 0.006, at most 0.3 % of pixels past the fuzz and
# at most 150 pixels apart at 480.
set -euo pipefail
max_mae=${SLIDES_MAX_MAE:-0.006}
max_ae=${SLIDES_MAX_AE:-0.3}
max_apart=${SLIDES_MAX_APART:-150}

# Prints how many pixels of the two pictures stand apart at 480 pixels wide.
count_apart() {
    # Images 0 and 1 are the pictures, 2 to 5 their darkest and lightest
    # neighbourhoods; then how far each lies below or above the other's.
    convert "$1" "$2" -filter box -resize 480x -blur 0x1 \
        \( -clone 0 -morphology Erode Square:1 \) \( -clone 0 -morphology Dilate Square:1 \) \
        \( -clone 1 -morphology Erode Square:1 \) \( -clone 1 -morphology Dilate Square:1 \) \
        \( -clone 4,0 -compose Minus_Src -composite \) \( -clone 0,5 -compose Minus_Src -composite \) \
        \( -clone 2,1 -compose Minus_Src -composite \) \( -clone 1,3 -compose Minus_Src -composite \) \
        -delete 0-5 -evaluate-sequence max -separate -evaluate-sequence max \
        -shave 2x2 -threshold 15% -format '%[fx:round(mean*w*h)]' info:
}

# Prints "NAME: MAE m, s% of pixels past 25%, n pixels apart at 480:
# pass|FAIL"; false on a failure.
compare_pair() {
    local lo=$1 ours=$2 name=$3 work=$4 mae ae pixels share apart figures
    convert "$lo" -resize 96x "$work/lo-small.png"
    convert "$ours" -resize 96x "$work/ours-small.png"
    # compare prints "absolute (normalised)" on stderr and exits 1 on a difference.
    mae=$(compare -metric MAE "$work/lo-small.png" "$work/ours-small.png" null: 2>&1 |
        sed -n 's/.*(\(.*\)).*/\1/p') || true
    ae=$(compare -metric AE -fuzz 25% "$work/lo-small.png" "$work/ours-small.png" null: 2>&1 |
        awk '{print $1}') || true
    pixels=$(identify -format '%[fx:w*h]' "$work/lo-small.png")
    share=$(awk -v a="${ae:-0}" -v p="$pixels" 'BEGIN { printf "%.2f", 100 * a / p }')
    apart=$(count_apart "$lo" "$ours") || true
    figures=$(printf 'MAE %.4f, %s%% of pixels past 25%%, %s pixels apart at 480' \
        "${mae:-1}" "$share" "${apart:-?}")
    if awk -v m="$mae" -v s="$share" -v a="$apart" -v mm="$max_mae" -v ms="$max_ae" \
        -v ma="$max_apart" 'BEGIN { exit !(m != "" && m <= mm && s <= ms && a != "" && a <= ma) }'; then
        echo "$name: $figures: pass"
    else
        echo "$name: $figures: FAIL"
        return 1
    fi
}

if [ "${1:-}" = --pair ]; then
    mkdir -p "$5"
    compare_pair "$2" "$3" "$4" "$5"
    exit
fi
render=$1 deck=$2 work=$3 pdf=${4:-}
name=$(basename "${deck%.*}")
mkdir -p "$work/lo" "$work/ours" "$work/profile"
if [ -z "$pdf" ]; then
    pdf=$work/$name.pdf
    # Each conversion gets its own profile: two sharing one lose files.
    soffice -env:UserInstallation="file://$work/profile" --headless --convert-to pdf \
        --outdir "$work" "$deck" >/dev/null 2>&1
fi
pdftoppm -png -scale-to-x 960 -scale-to-y -1 "$pdf" "$work/lo/p"
# A slide whose drawing ran out of time is named on the standard error; its
# comparison fails, whatever the pictures show.
"$render" "$deck" "$work/ours" --width 960 2>"$work/render-errors.txt" ||
    { cat "$work/render-errors.txt" >&2; exit 2; }
cat "$work/render-errors.txt" >&2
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
    if grep -q "^bunto-render: slide $k drawn without" "$work/render-errors.txt" 2>/dev/null; then
        echo "$name slide $k: drawn in part, out of time: FAIL"
        failed=1
        continue
    fi
    compare_pair "$work/lo/${pages[k-1]}" "$work/ours/$k.png" "$name slide $k" "$work" || failed=1
done
exit $failed
