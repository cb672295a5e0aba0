#!/usr/bin/env bash
# Draws every deck of a folder with bunto-render and with LibreOffice and
# holds each slide against LibreOffice's by the measures of
# tests/slides/compare-slides.sh. For measuring a corpus, not a test.
#   compare-corpus.sh BUNTO_RENDER FOLDER WORKDIR [CACHE]
# LibreOffice's drawings are kept in CACHE (by default WORKDIR/lo-cache),
# one folder per deck named by the deck's hash, so a re-run only draws the
# program's side. Prints a line per slide, then "N of M within".
# corpus-verdicts.tsv beside it holds, for the office suite's corpus, each
# slide's verdict as last looked at: within, ours (with its cause), lo
# (LibreOffice departs from the file), readme (what the README says is not
# drawn), pixel (a pixel or two apart) or undecided.
# pdftoppm's drawing of LibreOffice's PDF departs a little from the PDF: a
# picture drawn smaller comes out a level darker (white as 254), one drawn
# larger blockier than cairo draws it, and a thin stroke (a table rule of
# 1.13 px) one solid pixel wide. Where a slide fails by that alone,
# pdftocairo's drawing of the same page shows it.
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

# The 1-based positions of the slides a deck shows (show="0" hides one).
shown_slides() {
    python3 - "$1" <<'PY'
import re, sys, zipfile, posixpath
z = zipfile.ZipFile(sys.argv[1])
rels = z.read("ppt/_rels/presentation.xml.rels").decode("utf-8", "replace")
target = {m.group(1): m.group(2) for m in re.finditer(r'<Relationship\b[^>]*?Id="([^"]+)"[^>]*?Target="([^"]+)"', rels)}
target.update({m.group(2): m.group(1) for m in re.finditer(r'<Relationship\b[^>]*?Target="([^"]+)"[^>]*?Id="([^"]+)"', rels)})
pres = z.read("ppt/presentation.xml").decode("utf-8", "replace")
for k, m in enumerate(re.finditer(r'<p:sldId\b[^>]*?r:id="([^"]+)"', pres), 1):
    part = posixpath.normpath(posixpath.join("ppt", target.get(m.group(1), "")))
    try:
        head = z.read(part)[:2000].decode("utf-8", "replace")
    except KeyError:
        head = ""
    if not re.search(r'<p:sld\b[^>]*\bshow="(0|false)"', head):
        print(k)
PY
}
export -f shown_slides

# The program's pages of one deck and the comparison of each slide; writes
# WORKDIR/NAME/result.txt.
compare_deck() {
    local deck=$1 cache=$2 work=$3 render=$4 compare=$5 hash name out pages shown count i k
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
    # LibreOffice leaves hidden slides out of its PDF: pair its pages with
    # the shown slides only.
    mapfile -t shown < <(shown_slides "$deck")
    count=$(ls "$out/ours" | wc -l)
    {
        if [ "${#pages[@]}" -ne "${#shown[@]}" ]; then
            echo "$name: LibreOffice drew ${#pages[@]} slides, the program ${#shown[@]} shown of $count" >&2
        fi
        for ((i = 0; i < ${#shown[@]} && i < ${#pages[@]}; ++i)); do
            k=${shown[i]}
            bash "$compare" --pair "$cache/$hash/${pages[i]}" "$out/ours/$k.png" \
                "$name slide $k" "$out/cmp" || true
            cp "$cache/$hash/${pages[i]}" "$out/lo-$k.png"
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
