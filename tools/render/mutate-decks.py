#!/usr/bin/env python3
"""Draws damaged copies of decks with bunto-render and counts what goes wrong.

mutate-decks.py RENDER OUTDIR COUNT SEED CORE SECONDS DECK...
Each copy changes one XML part of one deck (a slide, layout, master, theme
or chart) in one way: a number made extreme, an element repeated thousands
of times or deleted, the part cut short or nested deep, a name made long,
two values swapped. It is drawn on core CORE; a finding is a status other
than 0, more than SECONDS, more than 600 MB, or a sanitizer's report. The
copies that found something stay in OUTDIR with what the program said, and
OUTDIR/log.txt holds a line for each copy.
"""
import io, os, random, re, subprocess, sys, time, zipfile

render, outdir, count, seed, core = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
limit = float(sys.argv[6])
decks = sys.argv[7:]
rng = random.Random(seed)
os.makedirs(outdir, exist_ok=True)

NUMBERS = ['-1', '0', '-100000', '2147483648', '9223372036854775807', '-9223372036854775808',
           '1e400', '-1e400', 'NaN', '1e-320', '99999999999', '13000000', '4000000', '-0']
WORDS = ['', ',' * 5000, 'x' * 20000, '+mj-lt', 'No Such Face,' * 3000, '\u202e' * 100, '&#0;']

def mutate_xml(xml, r):
    kind = r.choice(['number', 'number', 'number', 'dup', 'dup', 'delete', 'truncate', 'nest',
                     'string', 'swapattr'])
    if kind == 'number':
        hits = list(re.finditer(r'(\s[\w:]+=")(-?\d+(?:\.\d+)?)(")', xml))
        if hits:
            m = r.choice(hits)
            return kind, xml[:m.start(2)] + r.choice(NUMBERS) + xml[m.end(2):]
    if kind == 'dup':
        hits = list(re.finditer(r'<([\w:]+)(?:\s[^<>]*)?/>', xml)) or \
               list(re.finditer(r'<([\w:]+)(?:\s[^<>]*)?>[^<]*</\1>', xml))
        if hits:
            m = r.choice(hits)
            n = r.choice([100, 1000, 10000, 50000])
            return kind + str(n), xml[:m.end()] + m.group(0) * n + xml[m.end():]
    if kind == 'delete':
        hits = list(re.finditer(r'<([\w:]+)(?:\s[^<>]*)?/>', xml))
        if hits:
            m = r.choice(hits)
            return kind, xml[:m.start()] + xml[m.end():]
    if kind == 'truncate':
        cut = r.randrange(len(xml) // 2, len(xml))
        return kind, xml[:cut]
    if kind == 'nest':
        hits = [m.end() for m in re.finditer(r'<[\w:]+(?:\s[^<>/]*)?>', xml)]
        if hits:
            at = r.choice(hits)
            n = r.choice([50, 200, 300, 2000])
            return kind + str(n), xml[:at] + '<a:x>' * n + '</a:x>' * n + xml[at:]
    if kind == 'string':
        hits = list(re.finditer(r'(\s(?:typeface|val|name)=")([^"]*)(")', xml))
        if hits:
            m = r.choice(hits)
            w = r.choice(WORDS).replace('&', '&amp;').replace('<', '&lt;')
            return kind, xml[:m.start(2)] + w + xml[m.end(2):]
    if kind == 'swapattr':
        hits = list(re.finditer(r'(\s[\w:]+=")([^"]*)(")', xml))
        if len(hits) > 1:
            a, b = r.sample(hits, 2)
            if a.start() > b.start():
                a, b = b, a
            return kind, xml[:a.start(2)] + b.group(2) + xml[a.end(2):b.start(2)] + a.group(2) + xml[b.end(2):]
    return 'none', xml

counts = {'clean': 0, 'status': 0, 'slow': 0, 'memory': 0, 'sanitizer': 0}
log = open(os.path.join(outdir, 'log.txt'), 'a')
for i in range(count):
    deck = rng.choice(decks)
    with zipfile.ZipFile(deck) as z:
        names = z.namelist()
        parts = [n for n in names if re.match(r'ppt/(slides|slideLayouts|slideMasters|theme|charts)/[^/]+\.xml$', n)]
        if not parts:
            continue
        part = rng.choice(parts)
        kind, new = mutate_xml(z.read(part).decode('utf-8', 'replace'), rng)
        buf = io.BytesIO()
        with zipfile.ZipFile(buf, 'w', zipfile.ZIP_DEFLATED) as out:
            for n in names:
                out.writestr(n, new.encode('utf-8') if n == part else z.read(n))
    mutant = os.path.join(outdir, 'm%d-%d.pptx' % (seed, i))
    open(mutant, 'wb').write(buf.getvalue())
    pngs = mutant + '.d'
    os.makedirs(pngs, exist_ok=True)
    start = time.time()
    p = subprocess.run(['/usr/bin/time', '-f', 'MAXRSS %M', 'timeout', str(limit * 4), 'taskset', '-c', core,
                        render, mutant, pngs, '--width', '960'], capture_output=True, text=True, errors='replace')
    took = time.time() - start
    rss = int((re.findall(r'MAXRSS (\d+)', p.stderr) or ['0'])[-1]) // 1024
    what = 'clean'
    if 'runtime error' in p.stderr or 'AddressSanitizer' in p.stderr or 'LeakSanitizer' in p.stderr:
        what = 'sanitizer'
    elif p.returncode == 124:  # timeout's own status: killed as too slow
        what = 'slow'
    elif p.returncode != 0:
        what = 'status'
    elif took > limit:
        what = 'slow'
    elif rss > 600:
        what = 'memory'
    counts[what] += 1
    log.write('%s %d %.2fs %dMB %s %s %s\n' % (what, p.returncode, took, rss, os.path.basename(deck), part, kind))
    if what == 'clean':
        os.remove(mutant)
    else:
        open(mutant + '.stderr', 'w').write(p.stderr[-20000:])
    subprocess.run(['rm', '-rf', pngs])
    log.flush()
print(counts)
