#!/usr/bin/env python3
"""Draws damaged copies of decks with bunto-render and counts what goes wrong.

mutate-decks.py RENDER OUTDIR COUNT SEED CORE SECONDS [--pictures] DECK...
Each copy changes one XML part of one deck (a slide, layout, master, theme
or chart) in one way: a number made extreme, an element repeated thousands
of times or deleted, the part cut short or nested deep, a name made long,
two values swapped. With --pictures it changes a metafile (EMF or WMF) or a
diagram's part instead: a record's field made extreme, a record repeated
thousands of times or given another kind, bytes changed, the file cut short. It is drawn on core CORE; a finding is a status other
than 0, more than SECONDS, more than 600 MB, or a sanitizer's report. The
copies that found something stay in OUTDIR with what the program said, and
OUTDIR/log.txt holds a line for each copy.
"""
import io, os, random, re, subprocess, sys, time, zipfile

render, outdir, count, seed, core = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
limit = float(sys.argv[6])
decks = sys.argv[7:]
pictures = '--pictures' in decks
decks = [d for d in decks if d != '--pictures']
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

def records(data):
    """(start, end) of each record of an EMF or a WMF, as far as they hold."""
    out = []
    if data[:4] == b'\x01\x00\x00\x00':  # EMF: type, size in bytes
        at = 0
        while at + 8 <= len(data):
            size = int.from_bytes(data[at + 4:at + 8], 'little')
            if size < 8 or at + size > len(data):
                break
            out.append((at, at + size))
            at += size
    else:  # WMF, after its headers: size in words, function
        at = (22 if data[:4] == b'\xd7\xcd\xc6\x9a' else 0) + 18
        while at + 6 <= len(data):
            size = 2 * int.from_bytes(data[at:at + 4], 'little')
            if size < 6 or at + size > len(data):
                break
            out.append((at, at + size))
            at += size
    return out

EXTREMES = [0, 1, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFF, 0x8000, 0x10000, 1000000, 50000]

def mutate_binary(data, r):
    recs = records(data) or [(0, len(data))]
    a, b = r.choice(recs)
    kind = r.choice(['field', 'field', 'field16', 'dup', 'retype', 'bytes', 'truncate', 'dupall'])
    if kind in ('field', 'field16') and b - a >= 8:
        width = 4 if kind == 'field' else 2
        at = a + r.randrange(4 if width == 4 else 6, b - a - width + 1) if b - a > 8 else a + 4
        value = r.choice(EXTREMES) & ((1 << (8 * width)) - 1)
        return kind, data[:at] + value.to_bytes(width, 'little') + data[at + width:]
    if kind == 'dup':  # at most 64 MB of copies: the mutator's memory is not under test
        n = min(r.choice([100, 1000, 10000, 40000]), max(1, (64 << 20) // (b - a)))
        return kind + str(n), data[:b] + data[a:b] * n + data[b:]
    if kind == 'dupall':  # the whole body again and again, before the end record
        if len(recs) > 2:
            body = data[recs[0][1]:recs[-1][0]]
            n = min(r.choice([2, 10, 100]), max(1, (64 << 20) // max(1, len(body))))
            return kind + str(n), data[:recs[-1][0]] + body * n + data[recs[-1][0]:]
    if kind == 'retype' and b - a >= 8:
        if data[:4] == b'\x01\x00\x00\x00':
            return kind, data[:a] + r.randrange(1, 123).to_bytes(4, 'little') + data[a + 4:]
        function = r.choice([0x0940, 0x0B41, 0x0F43, 0x0D33, 0x0142, 0x0324, 0x0325, 0x0538,
                             0x0A32, 0x0521, 0x0626, 0x02FA, 0x02FB, 0x0418, 0x0817, 0x0107])
        return kind, data[:a + 4] + function.to_bytes(2, 'little') + data[a + 6:]
    if kind == 'truncate':
        return kind, data[:r.randrange(len(data) // 2, len(data))]
    out = bytearray(data)
    for _ in range(r.randrange(1, 17)):
        out[r.randrange(len(out))] = r.randrange(256)
    return 'bytes', bytes(out)

counts = {'clean': 0, 'status': 0, 'slow': 0, 'memory': 0, 'sanitizer': 0}
log = open(os.path.join(outdir, 'log.txt'), 'a')
for i in range(count):
    deck = rng.choice(decks)
    with zipfile.ZipFile(deck) as z:
        names = z.namelist()
        pattern = r'ppt/(media/[^/]+\.(emf|wmf)|diagrams/[^/]+\.xml)$' if pictures else \
            r'ppt/(slides|slideLayouts|slideMasters|theme|charts)/[^/]+\.xml$'
        parts = [n for n in names if re.match(pattern, n, re.I)]
        if not parts:
            continue
        part = rng.choice(parts)
        if part.lower().endswith('.xml'):
            kind, text = mutate_xml(z.read(part).decode('utf-8', 'replace'), rng)
            new = text.encode('utf-8')
        else:
            kind, new = mutate_binary(z.read(part), rng)
        buf = io.BytesIO()
        with zipfile.ZipFile(buf, 'w', zipfile.ZIP_DEFLATED) as out:
            for n in names:
                out.writestr(n, new if n == part else z.read(n))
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
