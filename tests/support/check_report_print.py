#!/usr/bin/python3
"""Prints written reports as LibreOffice prints them and checks the pages.

    check_report_print.py [--out DIR] [--png] REPORT.xlsx...

LibreOffice converts every report to PDF (and, for reports with charts, to
ODS, where each chart keeps the data LibreOffice read for it); the two runs
go side by side. A report
passes when:
  - every word of every text cell is printed: LibreOffice leaves out the
    part of a text its cell cuts off (a narrow column with a filled
    neighbour, a row too low for its wrapped lines pushes them over others);
  - no number is printed as "###" (too wide for its column);
  - no printed word lies beyond its page or over another word;
  - every chart has a value for every point it shows (LibreOffice shows an
    empty chart for a series whose cells it cannot read).
Each problem is printed as "report: problem"; the exit status is 1 when
there was one. --png also renders every page under DIR, beside a copy of
the report, to look at.
"""
import argparse
import collections
import html
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

import openpyxl

# Words drawn less than this far into each other are neighbours, not overlaps
# (glyph boxes include the font's ascent and descent).
OVERLAP_SHARE = 0.35


def convert(jobs, work):
    """Converts files with LibreOffice: jobs is [(files, format, out_dir)].
    Each job is one LibreOffice run with a profile of its own (runs sharing a
    profile lose files); the runs go side by side. Returns, for each job,
    {file: converted file, or None}."""
    runs = []
    for number, (files, fmt, out_dir) in enumerate(jobs):
        profile = os.path.join(work, "profile-%d" % number)
        runs.append(subprocess.Popen(
            ["/usr/bin/libreoffice", "-env:UserInstallation=file://" + profile, "--headless",
             "--convert-to", fmt, "--outdir", out_dir] + files,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    for run in runs:
        try:
            run.wait(timeout=600)
        except subprocess.TimeoutExpired:
            run.kill()
            run.wait()
    results = []
    for files, fmt, out_dir in jobs:
        found = {}
        for f in files:
            path = os.path.join(out_dir, os.path.splitext(os.path.basename(f))[0] + "." + fmt)
            found[f] = path if os.path.exists(path) else None
        results.append(found)
    return results


def cell_words(path):
    """The words of the text cells and the number of charts of a workbook."""
    wb = openpyxl.load_workbook(path)
    words = collections.Counter()
    charts = 0
    for ws in wb.worksheets:
        charts += len(ws._charts)
        for row in ws.iter_rows():
            for c in row:
                if isinstance(c.value, str):
                    words.update(c.value.split())
    return words, charts


def pdf_pages(pdf):
    """[(width, height, [(x0, y0, x1, y1, word)])] of every page."""
    out = subprocess.run(["/usr/bin/pdftotext", "-bbox", pdf, "-"], capture_output=True,
                         text=True, check=True).stdout
    pages = []
    for page in re.finditer(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', out, re.S):
        words = [(float(a), float(b), float(c), float(d), html.unescape(w))
                 for a, b, c, d, w in re.findall(
                     r'<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" '
                     r'yMax="([-\d.]+)">(.*?)</word>', page.group(3))]
        pages.append((float(page.group(1)), float(page.group(2)), words))
    return pages


def overlaps(a, b):
    w = min(a[2], b[2]) - max(a[0], b[0])
    h = min(a[3], b[3]) - max(a[1], b[1])
    if w <= 0 or h <= 0:
        return False
    smaller = min((a[2] - a[0]) * (a[3] - a[1]), (b[2] - b[0]) * (b[3] - b[1]))
    return smaller > 0 and w * h > OVERLAP_SHARE * smaller


def check_pages(name, pages, words):
    problems = []
    printed = "\0".join(w[4] for _, _, page in pages for w in page)
    for word, count in sorted(words.items()):
        # Cells side by side may print as one word; short words are found
        # inside others, so they are looked for only as well as that goes.
        if printed.count(word) < count:
            problems.append("%s: the word %r of a cell is not printed whole" % (name, word))
    for number, (width, height, page) in enumerate(pages, 1):
        for w in page:
            if "###" in w[4]:
                problems.append("%s: page %d prints %r (a number too wide)" % (name, number, w[4]))
            if w[0] < -1 or w[1] < -1 or w[2] > width + 1 or w[3] > height + 1:
                problems.append("%s: page %d cuts %r at its edge" % (name, number, w[4]))
        ordered = sorted(page)
        for i, a in enumerate(ordered):
            for b in ordered[i + 1:]:
                if b[0] >= a[2]:
                    break
                if overlaps(a, b):
                    problems.append("%s: page %d prints %r over %r" % (name, number, a[4], b[4]))
    return problems


def check_charts(name, ods, expected):
    problems = []
    with zipfile.ZipFile(ods) as z:
        objects = sorted(n for n in z.namelist() if re.fullmatch(r"Object \d+/content.xml", n))
        found = 0
        for n in objects:
            xml = z.read(n).decode("utf-8")
            if "<chart:chart" not in xml:
                continue
            found += 1
            values = re.findall(r'office:value-type="float" office:value="([^"]*)"', xml)
            if not values or any(v == "NaN" for v in values):
                problems.append("%s: chart %s is shown without its data (%d values, %d empty)"
                                % (name, n.split("/")[0], len(values),
                                   sum(v == "NaN" for v in values)))
    if found != expected:
        problems.append("%s: %d charts written, LibreOffice shows %d" % (name, expected, found))
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", help="folder for the PDF files (and pages with --png)")
    parser.add_argument("--png", action="store_true", help="render every page to look at")
    parser.add_argument("reports", nargs="+")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="report-print-")
    out = args.out or os.path.join(work, "out")
    os.makedirs(out, exist_ok=True)
    files = [os.path.abspath(f) for f in args.reports]
    problems = []
    try:
        contents = {f: cell_words(f) for f in files}
        with_charts = [f for f in files if contents[f][1] > 0]
        jobs = [(files, "pdf", out)]
        if with_charts:
            jobs.append((with_charts, "ods", os.path.join(work, "ods")))
        converted = convert(jobs, work)
        pdfs = converted[0]
        odss = converted[1] if with_charts else {}
        for f in files:
            name = os.path.basename(f)
            if not pdfs[f]:
                problems.append("%s: LibreOffice wrote no PDF" % name)
                continue
            words, charts = contents[f]
            pages = pdf_pages(pdfs[f])
            problems += check_pages(name, pages, words)
            if charts:
                if odss.get(f):
                    problems += check_charts(name, odss[f], charts)
                else:
                    problems.append("%s: LibreOffice wrote no ODS" % name)
            if args.png:
                shutil.copy(f, out)
                subprocess.run(["/usr/bin/pdftoppm", "-r", "60", "-png", pdfs[f],
                                os.path.join(out, os.path.splitext(name)[0])], check=False)
            print("%s: %d pages, %d words, %d charts" % (name, len(pages),
                                                          sum(len(p[2]) for p in pages), charts))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
