#!/usr/bin/env bash
# Draws every deck of a folder with bunto-render and with LibreOffice and
# holds each slide against LibreOffice's by the measures of
# tests/slides/compare-slides.sh. For measuring a corpus, not a test.
#   compare-corpus.sh BUNTO_RENDER FOLDER WORKDIR [CACHE]
# LibreOffice's drawings are kept in CACHE (by default WORKDIR/lo-cache),
# one folder per deck named by the deck's hash, so a re-run only draws the
# program's side. Prints a line per slide, then "N of M within".
# LIBREOFFICE_JOBS (3) conversions and COMPARE_JOBS (4) comparisons run side
# by side.
set -euo pipefail
render=$(realpath "$1") folder=$2 work=$(realpath -m "$3")
cache=$(realpath -m "${4:-$work/lo-cache}")
here=$(cd "$(dirname "$0")" && pwd)
compare="$here/../../tests/slides/compare-slides.sh"
mkdir -p "$work" "$cache"

# LibreOffice's pages of one deck, drawn once into the cache.
draw_libreoffice() {
    local deck=$1 cache=$2 hash name tmp
    hash=$(sha256sum "$deck" | cut -c1-32)
    [ -f "$cache/$hash/done" ] && return 0
    name=$(basename "${deck%.*}")
    tmp=$(mktemp -d)
    # Each conversion gets its own profile: two sharing one lose files.
    cp "$deck" "$tmp/deck.pptx"
    timeout -k 10 300 soffice -env:UserInstallation="file://$tmp/profile" --headless \
        --convert-to pdf --outdir "$tmp" "$tmp/deck.pptx" >/dev/null 2>&1 || true
    rm -rf "${cache:?}/$hash"
    mkdir -p "$cache/$hash"
    if [ -f "$tmp/deck.pdf" ]; then
        pdftoppm -png -scale-to-x 960 -scale-to-y -1 "$tmp/deck.pdf" "$cache/$hash/p"
    fi
    echo "$name" >"$cache/$hash/done"
    rm -rf "$tmp"
}
export -f draw_libreoffice

# The program's pages of one deck and the comparison of each slide; writes
# WORKDIR/NAME/result.txt.
compare_deck() {
    local deck=$1 cache=$2 work=$3 render=$4 compare=$5 hash name out pages count k
    hash=$(sha256sum "$deck" | cut -c1-32)
    name=$(basename "${deck%.*}")
    out="$work/$name"
    rm -rf "$out"
    mkdir -p "$out/ours"
    if ! "$render" "$deck" "$out/ours" --width 960 2>"$out/render-errors.txt"; then
        echo "$name: bunto-render failed: $(head -c 300 "$out/render-errors.txt")" >"$out/result.txt"
        return 0
    fi
    mapfile -t pages < <(ls "$cache/$hash" | grep '\.png$' | sort -V)
    count=$(ls "$out/ours" | wc -l)
    {
        if [ "${#pages[@]}" -ne "$count" ]; then
            echo "$name: LibreOffice drew ${#pages[@]} slides, the program $count" >&2
        fi
        for ((k = 1; k <= count && k <= ${#pages[@]}; ++k)); do
            bash "$compare" --pair "$cache/$hash/${pages[k - 1]}" "$out/ours/$k.png" \
                "$name slide $k" "$out/cmp" || true
            cp "$cache/$hash/${pages[k - 1]}" "$out/lo-$k.png"
        done
    } >"$out/result.txt" 2>&1
}
export -f compare_deck

mapfile -t decks < <(find "$folder" -maxdepth 1 -name '*.pptx' | sort)
printf '%s\0' "${decks[@]}" |
    xargs -0 -P "${LIBREOFFICE_JOBS:-3}" -I{} bash -c 'draw_libreoffice "$1" "$2"' _ {} "$cache"
printf '%s\0' "${decks[@]}" |
    xargs -0 -P "${COMPARE_JOBS:-4}" -I{} bash -c \
        'compare_deck "$1" "$2" "$3" "$4" "$5"' _ {} "$cache" "$work" "$render" "$compare"
for deck in "${decks[@]}"; do
    cat "$work/$(basename "${deck%.*}")/result.txt"
done | tee "$work/results.txt"
within=$(grep -c ': pass$' "$work/results.txt" || true)
total=$(grep -cE ': (pass|FAIL)$' "$work/results.txt" || true)
echo "$within of $total within"
