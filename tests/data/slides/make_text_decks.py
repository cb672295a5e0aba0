#!/usr/bin/python3
"""Writes the one-feature decks of how runs of text look as the office suite
saves them (outlined glyphs, characters of the symbol faces, stacked
letters, bullets' sizes, picture bullets, boxes that grow with their text,
right-to-left text's digits, spaces and justified lines, the heights of
lines holding only a break and of empty paragraphs, sizes no style states):
python3 make_text_decks.py OUT_DIR."""
import struct
import sys
import zipfile
import zlib

import make_style_decks
from make_style_decks import deck, sp, body, para, run, xfrm


def one_box_deck(path, paragraphs):
    """A deck of one slide holding the paragraphs in one box."""
    shapes = [sp(1, 36, 36, 648, 400, geom='rect', text=body(paragraphs, body_pr='<a:bodyPr wrap="square"/>'))]
    deck(path, [(shapes, '')])


def outline_deck(out):
    # A run's a:ln draws the outline of its glyphs over their fill: a wide
    # green outline over a half grey fill, a thin red one round unfilled
    # letters, and a plain run beside them.
    green = '<a:ln w="29210"><a:solidFill><a:srgbClr val="00B050"/></a:solidFill></a:ln>'
    half = '<a:solidFill><a:srgbClr val="000000"><a:alpha val="50000"/></a:srgbClr></a:solidFill>'
    red = '<a:ln w="12700"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:ln>'
    face = '<a:latin typeface="Liberation Sans"/>'
    paragraphs = (para(run('Outlined', f' sz="6000" b="1">{green}{half}{face}'), algn='l')
                  + para(run('Hollow', f' sz="6000">{red}<a:noFill/>{face}')
                         + run(' plain', f' sz="6000">{face}'), algn='l')
                  + para(run('No line', f' sz="4000"><a:ln><a:noFill/></a:ln>{face}'), algn='l'))
    one_box_deck(f'{out}/text-outline.pptx', paragraphs)


def symbol_deck(out):
    # The symbol faces' characters, which no face installed here holds in
    # their places: bullets of Wingdings 3 and Wingdings, and a double arrow
    # and Greek letters of the Symbol face in running text.
    face = '<a:latin typeface="Liberation Sans"/>'

    def bulleted(font, char, text):
        return (f'<a:p><a:pPr marL="457200" indent="-457200"><a:buFont typeface="{font}"/>'
                f'<a:buChar char="{char}"/></a:pPr>' + run(text, f' sz="3200">{face}') + '</a:p>')
    paragraphs = (bulleted('Wingdings 3', '&#61565;', 'Triangle')
                  + bulleted('Wingdings', '&#252;', 'Check mark')
                  + bulleted('Wingdings 2', '&#61591;', 'Round')
                  + para(run('If A ', f' sz="3200">{face}')
                         + run('&#61662;', f' sz="3200"><a:sym typeface="Symbol"/>')
                         + run(' B', f' sz="3200">{face}'), algn='l')
                  + para(run('abg', ' sz="3200"><a:latin typeface="Symbol"/>'), algn='l'))
    shapes = [sp(1, 36, 36, 648, 450, geom='rect', text=body(paragraphs, body_pr='<a:bodyPr wrap="square"/>'))]
    deck(f'{out}/text-symbol-faces.pptx', [(shapes, '')])


def stacked_deck(out):
    # Letters stacked upright from top to bottom (vert="wordArtVert"): a
    # word in a tall box, two words, and a word centred in a wide box.
    face = '<a:latin typeface="Liberation Sans"/>'

    def stacked(n, x, w, text, algn='l', anchor='t'):
        return sp(n, x, 36, w, 450, geom='rect', sppr_extra='<a:ln><a:solidFill><a:srgbClr val="808080"/></a:solidFill></a:ln>',
                  text=body(para(run(text, f' sz="2800">{face}'), algn=algn),
                            body_pr=f'<a:bodyPr vert="wordArtVert" wrap="square" anchor="{anchor}"/>'))
    shapes = [stacked(1, 36, 72, 'WORD'), stacked(2, 144, 72, 'Two words'),
              stacked(3, 252, 216, 'MID', algn='ctr', anchor='ctr')]
    deck(f'{out}/text-stacked-letters.pptx', [(shapes, '')])


def default_style_deck(out):
    # The presentation's default text style is bold, italic, underlined, red
    # and serif; the master's styles give sizes alone. Text outside
    # placeholders takes it all; placeholders' text takes only its face.
    saved = make_style_decks.DEFAULT_TEXT, make_style_decks.TX_STYLES
    make_style_decks.DEFAULT_TEXT = (
        '<p:defaultTextStyle><a:lvl1pPr marL="0" algn="l"><a:defRPr sz="1800" b="1" i="1" u="sng">'
        '<a:solidFill><a:srgbClr val="C00000"/></a:solidFill><a:latin typeface="Liberation Serif"/>'
        '</a:defRPr></a:lvl1pPr></p:defaultTextStyle>')
    make_style_decks.TX_STYLES = (
        '<p:txStyles><p:titleStyle><a:lvl1pPr><a:defRPr sz="4000"/></a:lvl1pPr></p:titleStyle>'
        '<p:bodyStyle><a:lvl1pPr marL="0"><a:defRPr sz="2400"/></a:lvl1pPr></p:bodyStyle>'
        '<p:otherStyle><a:lvl1pPr><a:defRPr sz="2000"/></a:lvl1pPr></p:otherStyle></p:txStyles>')

    def shape(n, ph, y, text):
        return (f'<p:sp><p:nvSpPr><p:cNvPr id="{n + 2}" name="s{n}"/><p:cNvSpPr/><p:nvPr>{ph}</p:nvPr></p:nvSpPr>'
                f'<p:spPr>{xfrm(36, y, 648, 80)}</p:spPr><p:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r>'
                f'<a:rPr lang="en-US"/><a:t>{text}</a:t></a:r></a:p></p:txBody></p:sp>')
    shapes = [shape(1, '<p:ph type="title"/>', 20, 'Title placeholder text'),
              shape(2, '<p:ph type="body" idx="1"/>', 108, 'Body placeholder text'),
              shape(3, '', 250, 'Plain text box')]
    deck(f'{out}/text-default-style-placeholders.pptx', [(shapes, '')])
    make_style_decks.DEFAULT_TEXT, make_style_decks.TX_STYLES = saved


def bullet_size_deck(out):
    # Character bullets larger and smaller than their text (buSzPct) stand
    # centred on the text's height, not on its top or its baseline.
    face = '<a:latin typeface="Liberation Sans"/>'

    def bulleted(font, char, pct, text):
        return (f'<a:p><a:pPr marL="457200" indent="-457200"><a:buSzPct val="{pct}"/>'
                f'<a:buFont typeface="{font}"/><a:buChar char="{char}"/></a:pPr>'
                + run(text, f' sz="2800">{face}') + '</a:p>')
    paragraphs = (bulleted('Liberation Sans', '&#8226;', 200000, 'Twice the size')
                  + bulleted('Liberation Sans', '&#8226;', 130000, 'A bit larger')
                  + bulleted('Liberation Sans', '&#8226;', 60000, 'Smaller')
                  + bulleted('Wingdings', '&#167;', 150000, 'A square bullet'))
    shapes = [sp(1, 36, 36, 648, 450, geom='rect', text=body(paragraphs, body_pr='<a:bodyPr wrap="square"/>'))]
    deck(f'{out}/text-bullet-sizes.pptx', [(shapes, '')])


def rtl_digits_deck(out):
    # Digits, spaces and punctuation amid right-to-left letters are set in the
    # run's complex-script face, as the letters are; beside Latin letters they
    # keep the Latin face.
    faces = '<a:latin typeface="Liberation Serif"/><a:cs typeface="DejaVu Sans"/>'
    arabic = '&#1605;&#1604;&#1601; &#1575;&#1604;&#1605;&#1606;&#1581;&#1577;'

    def line(text, rtl):
        direction = ' rtl="1"' if rtl else ''
        return (f'<a:p><a:pPr algn="{"r" if rtl else "l"}"{direction}/>'
                + run(text, f' sz="4000" b="1">{faces}') + '</a:p>')
    paragraphs = (line(f'1 &#8211; {arabic} 2018', True)
                  + line(f'{arabic}: 4050 (3600)', True)
                  + line('Page 12 of 30, 2018', False))
    one_box_deck(f'{out}/text-rtl-digits.pptx', paragraphs)


def rtl_weak_faces_deck(out):
    # Spaces and digits amid right-to-left letters whose runs name no
    # complex-script face are set in the face those letters fall back to, as
    # the letters are: a space run after an Arabic title, centred in a
    # left-to-right paragraph; spaces and a dash before Arabic in a
    # right-aligned right-to-left one; a year after Arabic; and spaces ending
    # a right-to-left paragraph after a Latin word, which the bidirectional
    # order runs right to left.
    face = '<a:latin typeface="Liberation Sans"/>'
    arabic = '&#1588;&#1607;&#1575;&#1583;&#1575;&#1578; &#1575;&#1604;&#1606;&#1592;&#1575;&#1605;'

    def line(runs, algn, rtl):
        return f'<a:p><a:pPr algn="{algn}" rtl="{1 if rtl else 0}"/>' + ''.join(
            run(text, f' sz="4000">{face}') for text in runs) + '</a:p>'
    paragraphs = (line([arabic, '     '], 'ctr', False)
                  + line(['      - ' + arabic], 'r', True)
                  + line([arabic + ' 2018'], 'ctr', False)
                  + line(['Latin     '], 'ctr', True))
    one_box_deck(f'{out}/text-rtl-weak-faces.pptx', paragraphs)


def rtl_justified_deck(out):
    # Justified right-to-left paragraphs: a line that is not stretched (a
    # paragraph's last) stands at the right, beside its bullet, where the
    # lines start.
    face = '<a:latin typeface="DejaVu Sans"/>'
    words = '&#1605;&#1572;&#1587;&#1587;&#1575;&#1578; &#1575;&#1604;&#1578;&#1603;&#1608;&#1610;&#1606;'
    bullet = '<a:buFont typeface="Wingdings"/><a:buChar char="&#252;"/>'

    def line(text, extra='', inner=''):
        return (f'<a:p><a:pPr algn="just" rtl="1"{extra}>{inner}</a:pPr>'
                + run(text, f' sz="2800">{face}') + '</a:p>')
    paragraphs = (line(words, ' marL="342900" indent="-165100"', bullet)
                  + line(' '.join([words] * 5))
                  + line(words))
    one_box_deck(f'{out}/text-rtl-justified.pptx', paragraphs)


def spaces_at_breaks_deck(out):
    # Spaces where a line breaks: the space that overflows hangs past the
    # margin and any after it start the next line; one that overflows before
    # a line break leaves that break a line of its own. In a monospace face
    # each letter is 12 pt, so the boxes (no insets) end half a letter into
    # the space after "Plan each" (114 pt) or the one after it (126 pt).
    face = '<a:latin typeface="Liberation Mono"/>'
    frame = '<a:ln w="3175"><a:solidFill><a:srgbClr val="C00000"/></a:solidFill></a:ln>'
    no_insets = '<a:bodyPr wrap="square" lIns="0" tIns="0" rIns="0" bIns="0" anchor="t"/>'

    def box(n, x, y, width, paragraphs, algn='l'):
        # Paragraphs split at "#", line breaks at "|".
        def words(text):
            brk = f'<a:br><a:rPr lang="en-US" sz="2000">{face}</a:rPr></a:br>'
            return brk.join(run(part, f' sz="2000">{face}') for part in text.split('|'))
        text = ''.join(para(words(p), algn=algn) for p in paragraphs.split('#'))
        return sp(n, x, y, width, 90, geom='rect', sppr_extra=frame, text=body(text, body_pr=no_insets))
    cases = [
        (114, 'Plan each  step', 'l'),   # one space hangs, the other starts the next line
        (114, 'Plan each   step', 'l'),  # two start the next line
        (126, 'Plan each  step', 'l'),   # the first fits, the second hangs
        (114, 'Plan each |step', 'l'),   # the space overflows: the break stands alone
        (126, 'Plan each |step', 'l'),   # the space fits: no line of its own
        (114, 'Plan each  #step', 'l'),  # the second space at the end on its own line
        (114, 'Plan each  step', 'r'),   # the next line's space stands at its right end
        (114, 'Plan each  step', 'ctr'),
    ]
    shapes = [box(k + 1, 20 + (k % 4) * 175, 40 + (k // 4) * 200, w, text, algn)
              for k, (w, text, algn) in enumerate(cases)]
    deck(f'{out}/text-spaces-at-breaks.pptx', [(shapes, '')])


def png(width, height, inside, colour):
    """A picture of `colour` where inside(x, y), clear elsewhere."""
    rows = b''.join(b'\0' + b''.join(bytes(colour) + b'\xff' if inside(x, y) else b'\0\0\0\0'
                                      for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


def picture_bullet_deck(out):
    # Picture bullets (a:buBlip) of a tall and a square picture at three
    # text sizes and at half their size: each fits a square smaller than the
    # text and stands on the capitals' middle.
    face = '<a:latin typeface="Liberation Sans"/>'
    tall = png(20, 35, lambda x, y: abs(y - 17) <= x * 17 / 19, (255, 102, 0))
    square = png(15, 15, lambda x, y: x >= 4 and y >= 4 and abs(y - 9.5) <= (x - 4) / 2, (0, 51, 102))

    def bulleted(rid, size, pct=None):
        pct = f'<a:buSzPct val="{pct}"/>' if pct else ''
        return (f'<a:p><a:pPr marL="914400" indent="-914400">{pct}<a:buBlip><a:blip r:embed="{rid}"/>'
                f'</a:buBlip></a:pPr>' + run('HHH', f' sz="{size}">{face}') + '</a:p>')
    paragraphs = (bulleted('rId2', 1200) + bulleted('rId2', 2400) + bulleted('rId2', 4800)
                  + bulleted('rId3', 2400) + bulleted('rId3', 4800) + bulleted('rId2', 4800, 50000))
    shapes = [sp(1, 36, 36, 648, 450, geom='rect', text=body(paragraphs, body_pr='<a:bodyPr wrap="square" anchor="t"/>'))]
    image = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/image'
    rels = (f'<Relationship Id="rId2" Type="{image}" Target="../media/tall.png"/>'
            f'<Relationship Id="rId3" Type="{image}" Target="../media/square.png"/>')
    path = f'{out}/text-picture-bullets.pptx'
    deck(path, [(shapes, rels)])
    # The pictures and their content type join the deck written.
    with zipfile.ZipFile(path) as z:
        parts = {i.filename: z.read(i) for i in z.infolist()}
    parts['[Content_Types].xml'] = parts['[Content_Types].xml'].replace(
        b'<Default Extension="xml"', b'<Default Extension="png" ContentType="image/png"/><Default Extension="xml"')
    parts['ppt/media/tall.png'] = tall
    parts['ppt/media/square.png'] = square
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)


def growing_box_deck(out):
    # Boxes that grow with their text (a:spAutoFit) kept far too short in
    # the file, as when it was measured in a face that is not installed:
    # each grows to its text, down from its top, both ways from its middle
    # or up from its bottom as its text is anchored; one that is tall
    # enough keeps its height.
    face = '<a:latin typeface="Liberation Sans"/>'
    frame = ('<a:solidFill><a:srgbClr val="FFF0C0"/></a:solidFill>'
             '<a:ln w="12700"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:ln>')
    lines = para(run('Grows', f' sz="2400">{face}')) * 3

    def grown(n, x, anchor, h=36):
        return sp(n, x, 198, 150, h, geom='rect', sppr_extra=frame, txbox=True,
                  text=body(lines, body_pr=f'<a:bodyPr wrap="square" anchor="{anchor}"><a:spAutoFit/></a:bodyPr>'))
    shapes = [grown(1, 36, 't'), grown(2, 216, 'ctr'), grown(3, 396, 'b'), grown(4, 576, 't', 270)]
    deck(f'{out}/text-growing-box.pptx', [(shapes, '')])


def line_heights_deck(out):
    # How high a line is that holds only a line break, and an empty
    # paragraph, each box a line of 20 pt capitals above the case and
    # capitals after it.
    # A break alone on its line sizes it by its own size when text follows
    # in its paragraph, and a line of text by its text; the empty line after
    # a closing break, and an empty paragraph, by the end mark, spaced by its
    # size. Slide 3: a paragraph of nothing but a break, whose end mark
    # LibreOffice lets size the break's line too, where the file gives the
    # break a size of its own.
    face = '<a:latin typeface="Liberation Sans"/>'

    def props(tag, sz):
        size = f' sz="{sz}"' if sz else ''
        return f'<a:{tag} lang="en-US"{size}>{face}</a:{tag}>'

    def h(sz=2000):
        return f'<a:r>{props("rPr", sz)}<a:t>HHHHH</a:t></a:r>'

    def br(sz):
        return f'<a:br>{props("rPr", sz)}</a:br>'

    def empty(sz):
        return f'<a:r>{props("rPr", sz)}<a:t/></a:r>'

    def end(sz):
        return props('endParaRPr', sz)

    def p(content, ppr=''):
        return f'<a:p><a:pPr algn="l">{ppr}</a:pPr>{content}</a:p>'
    no_insets = '<a:bodyPr wrap="square" lIns="0" tIns="0" rIns="0" bIns="0" anchor="t"><a:noAutofit/></a:bodyPr>'

    def boxes(cases):
        return [sp(k + 1, 4 + (k % 8) * 89, 10 + (k // 8) * 265, 84, 250, geom='rect',
                   text=body(''.join(paragraphs), body_pr=no_insets), txbox=True)
                for k, paragraphs in enumerate(cases)]
    first = p(h())
    breaks = [
        [first, p(br(3200) + h() + end(2400))],
        [first, p(empty(3200) + br(3200) + h() + end(2400))],
        [first, p(br(1200) + h() + end(2400))],
        [first, p(br(3200) + h() + end(1200))],
        [first, p(br(3200) + h() + end(None))],
        [first, p(empty(1200) + br(3200) + h() + end(2400))],
        [first, p(h() + br(3200) + br(3200) + h() + end(2400))],
        [first, p(br(3200) + br(3200) + h(1200) + end(2400))],
        [first, p(h() + br(3200) + end(1200)), first],
        [first, p(h() + br(1200) + end(3200)), first],
        [first, p(h(1200) + br(3200) + h(1200) + end(2400))],
        [first, p(br(3200) + h(3200) + end(1200))],
        [first, p(br(2400) + h(1200) + end(1200))],
    ]
    percent = '<a:lnSpc><a:spcPct val="{}"/></a:lnSpc>'
    before_pct = '<a:spcBef><a:spcPct val="50000"/></a:spcBef>'
    after_pct = '<a:spcAft><a:spcPct val="50000"/></a:spcAft>'
    spacings = ['', percent.format(90000), percent.format(150000), '<a:lnSpc><a:spcPts val="2000"/></a:lnSpc>']
    empties = ([[p(h(), s), p(end(1400), s), p(h(), s)] for s in spacings]
               + [[first, p(end(size)), first] for size in (4000, None)]
               + [[first, p(end(1400), extra), first] for extra in (
                   before_pct, '<a:spcBef><a:spcPts val="1000"/></a:spcBef>',
                   '<a:spcAft><a:spcPts val="600"/></a:spcAft>', after_pct,
                   percent.format(90000) + before_pct, percent.format(90000) + after_pct)]
               # An empty run beside the end mark, two empty paragraphs, a paragraph of a space.
               + [[first, p(empty(1400) + end(2400)), first], [first, p(empty(4000) + end(1400)), first],
                  [first, p(end(1400)), p(end(1400)), first],
                  [first, p(h(1400).replace('HHHHH', ' ') + end(2400)), first]])
    alone = [[first, p(br(3200) + end(1200)), first], [first, p(br(1200) + end(3200)), first]]
    deck(f'{out}/text-line-heights.pptx', [(boxes(breaks), ''), (boxes(empties), ''), (boxes(alone), '')])


def unstated_sizes_deck(out):
    # Text whose size no run and no style states (the presentation's and the
    # master's text styles name none), drawn at the 18 pt default: an empty
    # paragraph after 14 pt text, and picture bullets, take that size too.
    # LibreOffice gives such an empty paragraph the size of the text before
    # it and sizes such picture bullets as for 12 pt text; with the size
    # written out (the right-hand boxes) it draws them as the program does.
    face = '<a:latin typeface="Liberation Sans"/>'
    tall = png(20, 35, lambda x, y: abs(y - 17) <= x * 17 / 19, (255, 102, 0))

    def text(words, sz=None, bullet=False):
        size = f' sz="{sz}"' if sz else ''
        blip = '<a:buBlip><a:blip r:embed="rId2"/></a:buBlip>' if bullet else ''
        return (f'<a:p><a:pPr marL="342900" indent="-342900" algn="l">{blip}</a:pPr>'
                f'<a:r><a:rPr lang="en-US"{size}>{face}</a:rPr><a:t>{words}</a:t></a:r></a:p>')

    def end(sz=None):
        size = f' sz="{sz}"' if sz else ''
        return f'<a:p><a:pPr algn="l"/><a:endParaRPr lang="en-US"{size}>{face}</a:endParaRPr></a:p>'

    def box(n, x, y, paragraphs):
        return sp(n, x, y, 300, 200, geom='rect', text=body(paragraphs, body_pr='<a:bodyPr wrap="square" anchor="t"/>'))
    shapes = [box(1, 36, 36, text('Small', 1400) + end() + text('Default')),
              box(2, 372, 36, text('Small', 1400) + end(1800) + text('Default')),
              box(3, 36, 270, text('Default', bullet=True) * 2),
              box(4, 372, 270, text('Stated', 1800, bullet=True) * 2)]
    image = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/image'
    path = f'{out}/text-unstated-sizes.pptx'
    deck(path, [(shapes, f'<Relationship Id="rId2" Type="{image}" Target="../media/tall.png"/>')])
    with zipfile.ZipFile(path) as z:
        parts = {i.filename: z.read(i) for i in z.infolist()}
    parts['[Content_Types].xml'] = parts['[Content_Types].xml'].replace(
        b'<Default Extension="xml"', b'<Default Extension="png" ContentType="image/png"/><Default Extension="xml"')
    for name in ('ppt/presentation.xml', 'ppt/slideMasters/slideMaster1.xml'):
        parts[name] = parts[name].replace(b'<p:otherStyle><a:lvl1pPr marL="0" algn="l"><a:defRPr sz="1800">',
                                          b'<p:otherStyle><a:lvl1pPr marL="0" algn="l"><a:defRPr>')
        parts[name] = parts[name].replace(b'<p:defaultTextStyle><a:lvl1pPr marL="0" algn="l"><a:defRPr sz="1800">',
                                          b'<p:defaultTextStyle><a:lvl1pPr marL="0" algn="l"><a:defRPr>')
    parts['ppt/media/tall.png'] = tall
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)


def main(out):
    bullet_size_deck(out)
    outline_deck(out)
    symbol_deck(out)
    stacked_deck(out)
    default_style_deck(out)
    rtl_digits_deck(out)
    rtl_weak_faces_deck(out)
    rtl_justified_deck(out)
    spaces_at_breaks_deck(out)
    picture_bullet_deck(out)
    growing_box_deck(out)
    line_heights_deck(out)
    unstated_sizes_deck(out)


if __name__ == '__main__':
    main(sys.argv[1])
