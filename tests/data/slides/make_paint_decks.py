#!/usr/bin/python3
"""Writes the one-feature decks of the paint comparison (fills, patterns, shadows,
lines, pictures): python3 make_paint_decks.py OUT_DIR."""
import math
import struct
import sys
import zipfile
import zlib

NS = ('xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"')
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
EMU = 12700


def png(width, height, pixel):
    raw = b''.join(b'\0' + b''.join(bytes(pixel(x, y)) for x in range(width))
                   for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def quarters(x, y, size=64):
    right, low = x >= size // 2, y >= size // 2
    return [(220, 40, 40), (40, 160, 60), (40, 80, 220), (240, 200, 40)][right + 2 * low]


def waves(x, y):
    v = int(127 + 120 * math.cos(x / 20) * math.cos(y / 15))
    return (v, 255 - v, 160)


def xfrm(x, y, w, h, extra=''):
    return (f'<a:xfrm{extra}><a:off x="{int(x * EMU)}" y="{int(y * EMU)}"/>'
            f'<a:ext cx="{int(w * EMU)}" cy="{int(h * EMU)}"/></a:xfrm>')


def shape(n, x, y, w, h, fill='', line='<a:ln><a:noFill/></a:ln>', geom='rect', extra=''):
    return (f'<p:sp><p:nvSpPr><p:cNvPr id="{n + 2}" name="s{n}"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>'
            f'<p:spPr>{xfrm(x, y, w, h, extra)}<a:prstGeom prst="{geom}"><a:avLst/></a:prstGeom>'
            f'{fill}{line}</p:spPr></p:sp>')


def picture(n, x, y, w, h, blipfill):
    return (f'<p:pic><p:nvPicPr><p:cNvPr id="{n + 2}" name="p{n}"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>'
            f'{blipfill}<p:spPr>{xfrm(x, y, w, h)}<a:prstGeom prst="rect"><a:avLst/></a:prstGeom>'
            f'</p:spPr></p:pic>')


def solid(hex_):
    return f'<a:solidFill><a:srgbClr val="{hex_}"/></a:solidFill>'


def grad(stops, kind, rot='1'):
    gs = ''.join(f'<a:gs pos="{p}"><a:srgbClr val="{c}"/></a:gs>' for p, c in stops)
    return f'<a:gradFill rotWithShape="{rot}"><a:gsLst>{gs}</a:gsLst>{kind}</a:gradFill>'


def deck(path, shapes, media=()):
    sld_rels = ''.join(f'<Relationship Id="rId{i + 2}" Type="{REL}/image" Target="../media/{name}"/>'
                       for i, (name, _) in enumerate(media))
    parts = {
        '[Content_Types].xml':
            '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/>'
            '<Override PartName="/ppt/presentation.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"/>'
            '<Override PartName="/ppt/slides/slide1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slide+xml"/>'
            '<Override PartName="/ppt/slideLayouts/slideLayout1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml"/>'
            '<Override PartName="/ppt/slideMasters/slideMaster1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml"/>'
            '<Override PartName="/ppt/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/></Types>',
        '_rels/.rels':
            f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Id="rId1" Type="{REL}/officeDocument" Target="ppt/presentation.xml"/></Relationships>',
        'ppt/presentation.xml':
            f'<?xml version="1.0" encoding="UTF-8"?><p:presentation {NS}><p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>'
            '<p:sldIdLst><p:sldId id="256" r:id="rId2"/></p:sldIdLst><p:sldSz cx="9144000" cy="6858000"/><p:notesSz cx="6858000" cy="9144000"/></p:presentation>',
        'ppt/_rels/presentation.xml.rels':
            f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Id="rId1" Type="{REL}/slideMaster" Target="slideMasters/slideMaster1.xml"/>'
            f'<Relationship Id="rId2" Type="{REL}/slide" Target="slides/slide1.xml"/>'
            f'<Relationship Id="rId3" Type="{REL}/theme" Target="theme/theme1.xml"/></Relationships>',
        'ppt/slideMasters/slideMaster1.xml':
            f'<?xml version="1.0" encoding="UTF-8"?><p:sldMaster {NS}><p:cSld><p:bg><p:bgPr><a:solidFill><a:srgbClr val="FFFFFF"/></a:solidFill><a:effectLst/></p:bgPr></p:bg>'
            '<p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/></p:spTree></p:cSld>'
            '<p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/>'
            '<p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/></p:sldLayoutIdLst></p:sldMaster>',
        'ppt/slideMasters/_rels/slideMaster1.xml.rels':
            f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Id="rId1" Type="{REL}/slideLayout" Target="../slideLayouts/slideLayout1.xml"/>'
            f'<Relationship Id="rId2" Type="{REL}/theme" Target="../theme/theme1.xml"/></Relationships>',
        'ppt/slideLayouts/slideLayout1.xml':
            f'<?xml version="1.0" encoding="UTF-8"?><p:sldLayout {NS} type="blank"><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/></p:spTree></p:cSld></p:sldLayout>',
        'ppt/slideLayouts/_rels/slideLayout1.xml.rels':
            f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Id="rId1" Type="{REL}/slideMaster" Target="../slideMasters/slideMaster1.xml"/></Relationships>',
        'ppt/theme/theme1.xml':
            '<?xml version="1.0" encoding="UTF-8"?><a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="T"><a:themeElements>'
            '<a:clrScheme name="T"><a:dk1><a:srgbClr val="000000"/></a:dk1><a:lt1><a:srgbClr val="FFFFFF"/></a:lt1><a:dk2><a:srgbClr val="1F497D"/></a:dk2><a:lt2><a:srgbClr val="EEECE1"/></a:lt2>'
            '<a:accent1><a:srgbClr val="4F81BD"/></a:accent1><a:accent2><a:srgbClr val="C0504D"/></a:accent2><a:accent3><a:srgbClr val="9BBB59"/></a:accent3><a:accent4><a:srgbClr val="8064A2"/></a:accent4>'
            '<a:accent5><a:srgbClr val="4BACC6"/></a:accent5><a:accent6><a:srgbClr val="F79646"/></a:accent6><a:hlink><a:srgbClr val="0000FF"/></a:hlink><a:folHlink><a:srgbClr val="800080"/></a:folHlink></a:clrScheme>'
            '<a:fontScheme name="T"><a:majorFont><a:latin typeface="Liberation Sans"/><a:ea typeface=""/><a:cs typeface=""/></a:majorFont><a:minorFont><a:latin typeface="Liberation Sans"/><a:ea typeface=""/><a:cs typeface=""/></a:minorFont></a:fontScheme>'
            '<a:fmtScheme name="T"><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:fillStyleLst>'
            '<a:lnStyleLst><a:ln w="9525"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln><a:ln w="25400"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln><a:ln w="38100"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln></a:lnStyleLst>'
            '<a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst>'
            '<a:bgFillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:bgFillStyleLst></a:fmtScheme>'
            '</a:themeElements></a:theme>',
        'ppt/slides/slide1.xml':
            f'<?xml version="1.0" encoding="UTF-8"?><p:sld {NS}><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>'
            + ''.join(shapes) + '</p:spTree></p:cSld></p:sld>',
        'ppt/slides/_rels/slide1.xml.rels':
            f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            f'<Relationship Id="rId1" Type="{REL}/slideLayout" Target="../slideLayouts/slideLayout1.xml"/>{sld_rels}</Relationships>',
    }
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)
        for name, data in media:
            z.writestr('ppt/media/' + name, data)


def main(out):
    # Frames on an 18 pt grid, which the office suite's hundredths of a
    # millimetre hold exactly, so its drawing is not shifted by rounding.
    rb = [(0, 'E03030'), (100000, '3050E0')]
    tri = [(0, 'F0E020'), (50000, '20A040'), (100000, '203080')]
    centre = '<a:fillToRect l="50000" t="50000" r="50000" b="50000"/>'
    deck(f'{out}/paint-gradients.pptx', [
        shape(1, 36, 36, 198, 144, grad(rb, '<a:lin ang="0" scaled="0"/>')),
        shape(2, 252, 36, 198, 144, grad(rb, '<a:lin ang="5400000" scaled="0"/>')),
        shape(3, 486, 36, 198, 144, grad(rb, '<a:lin ang="2700000" scaled="0"/>')),
        shape(4, 36, 216, 360, 126, grad([(0, '303030'), (100000, 'F0F0F0')], '<a:lin ang="10800000" scaled="0"/>')),
        shape(5, 486, 198, 198, 144, grad(rb, '<a:lin ang="0" scaled="0"/>', rot='0'), extra=' rot="5400000"'),
        shape(6, 36, 378, 648, 126, grad(rb, '<a:lin ang="0" scaled="0"/>')),
    ])
    deck(f'{out}/paint-gradient-stops.pptx', [
        shape(1, 36, 36, 648, 288, grad(tri, '<a:lin ang="5400000" scaled="0"/>')),
        shape(2, 36, 360, 648, 144, grad(rb, '<a:lin ang="0" scaled="0"/><a:tileRect r="50000"/>'))])
    deck(f'{out}/paint-path-gradients.pptx', [
        shape(1, 36, 36, 306, 216, grad(rb, f'<a:path path="circle">{centre}</a:path>')),
        shape(2, 378, 36, 306, 216, grad(rb, f'<a:path path="rect">{centre}</a:path>')),
        shape(3, 36, 288, 648, 216, grad(rb, f'<a:path path="rect">{centre}</a:path>')),
    ])
    patterns = ['pct5', 'pct20', 'pct50', 'pct80', 'horz', 'vert', 'smGrid', 'lgCheck',
                'diagBrick', 'dnDiag', 'upDiag', 'diagCross']
    deck(f'{out}/paint-patterns.pptx', [
        shape(i, 36 + (i % 4) * 162, 36 + (i // 4) * 162, 144, 144,
              f'<a:pattFill prst="{p}"><a:fgClr><a:srgbClr val="203080"/></a:fgClr>'
              f'<a:bgClr><a:srgbClr val="F0F0D0"/></a:bgClr></a:pattFill>')
        for i, p in enumerate(patterns)])
    lines = []
    dashes = ['solid', 'dot', 'dash', 'lgDash', 'dashDot', 'lgDashDot', 'sysDash', 'sysDot']
    for i, d in enumerate(dashes):
        lines.append(shape(i, 36, 36 + i * 36, 306, 0, '',
                           f'<a:ln w="{25400 * (1 + i % 3)}"><a:solidFill><a:srgbClr val="C03020"/></a:solidFill>'
                           f'<a:prstDash val="{d}"/></a:ln>', geom='line'))
    ends = ['triangle', 'stealth', 'diamond', 'oval', 'arrow']
    for i, e in enumerate(ends):
        lines.append(shape(10 + i, 396, 36 + i * 54, 270, 18, '',
                           f'<a:ln w="{19050 * (1 + i % 2)}"><a:solidFill><a:srgbClr val="203080"/></a:solidFill>'
                           f'<a:headEnd type="{e}" w="sm" len="sm"/><a:tailEnd type="{e}" w="lg" len="lg"/></a:ln>', geom='line'))
    lines.append(shape(20, 54, 360, 252, 144, '',
                       '<a:ln w="127000" cap="rnd"><a:solidFill><a:srgbClr val="20A040"/></a:solidFill><a:round/></a:ln>'))
    lines.append(shape(21, 396, 360, 270, 144, solid('F0E0A0'),
                       '<a:ln w="63500" cmpd="dbl"><a:solidFill><a:srgbClr val="303030"/></a:solidFill><a:miter lim="800000"/></a:ln>'))
    deck(f'{out}/paint-lines.pptx', lines)
    deck(f'{out}/paint-dashed-outline.pptx', [
        shape(1, 72, 72, 576, 396, solid('F0E0A0'),
              '<a:ln w="63500" cap="flat"><a:solidFill><a:srgbClr val="303030"/></a:solidFill><a:prstDash val="dash"/><a:miter lim="800000"/></a:ln>')])
    media = [('quarters.png', png(64, 64, quarters)), ('waves.png', png(128, 96, waves))]
    blip = '<a:blip r:embed="rId2"/>'
    waves_blip = '<a:blip r:embed="rId3"/>'
    deck(f'{out}/paint-pictures.pptx', [
        picture(1, 36, 36, 198, 144, f'<p:blipFill>{waves_blip}<a:stretch><a:fillRect/></a:stretch></p:blipFill>'),
        picture(2, 252, 36, 198, 144, f'<p:blipFill>{waves_blip}<a:srcRect l="25000" t="10000" r="5000" b="30000"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>'),
        picture(3, 486, 36, 198, 144, f'<p:blipFill><a:blip r:embed="rId3"><a:alphaModFix amt="40000"/></a:blip><a:stretch><a:fillRect/></a:stretch></p:blipFill>'),
        shape(4, 36, 216, 288, 144, f'<a:blipFill rotWithShape="1">{blip}<a:tile tx="0" ty="0" sx="75000" sy="75000" flip="none" algn="tl"/></a:blipFill>'),
        shape(5, 360, 216, 324, 144, f'<a:blipFill rotWithShape="1">{blip}<a:stretch><a:fillRect/></a:stretch></a:blipFill>', geom='ellipse'),
        picture(6, 36, 396, 648, 108, f'<p:blipFill>{blip}<a:srcRect t="-20000" b="-20000"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>'),
    ], media)

    # Outer shadows of whatever a shape draws: its fill, its line, or its
    # text when it has no fill; offset on the page, blurred, translucent.
    def shadow(dist, degrees, blur, colour, alpha=''):
        alpha = f'<a:alpha val="{alpha}"/>' if alpha else ''
        return (f'<a:effectLst><a:outerShdw dist="{int(dist * EMU)}" dir="{degrees * 60000}" '
                f'blurRad="{int(blur * EMU)}" rotWithShape="0"><a:srgbClr val="{colour}">{alpha}'
                '</a:srgbClr></a:outerShdw></a:effectLst>')

    def text(words):
        return ('<p:txBody><a:bodyPr lIns="0" rIns="0" tIns="0" bIns="0" anchor="ctr"/><a:p><a:pPr algn="ctr"/>'
                '<a:r><a:rPr lang="en-US" sz="4000"><a:solidFill><a:srgbClr val="000000"/></a:solidFill>'
                f'<a:latin typeface="Liberation Sans"/></a:rPr><a:t>{words}</a:t></a:r></a:p></p:txBody>')

    no_line = '<a:ln><a:noFill/></a:ln>'
    red_line = '<a:ln w="38100"><a:solidFill><a:srgbClr val="C04040"/></a:solidFill></a:ln>'
    deck(f'{out}/effect-shadows.pptx', [
        shape(1, 18, 18, 324, 90, '<a:noFill/>', no_line + shadow(2.85, 45, 6, 'E8A202')).replace('</p:sp>', text('Lorem Ipsum') + '</p:sp>'),
        shape(2, 378, 18, 324, 90, solid('4080C0'), no_line + shadow(8, 45, 0, '808080', 65000)).replace('</p:sp>', text('Text') + '</p:sp>'),
        shape(3, 18, 144, 200, 120, solid('4080C0'), no_line + shadow(10, 45, 10, '000000')),
        shape(4, 260, 144, 200, 120, solid('4080C0'), no_line + shadow(10, 90, 20, '000000', 50000), geom='ellipse'),
        shape(5, 500, 144, 200, 120, '<a:noFill/>', red_line + shadow(6, 0, 4, '000000')),
        shape(6, 18, 300, 150, 100, solid('4080C0'), no_line + shadow(15, 45, 0, '000000'), geom='rtTriangle', extra=' flipH="1" flipV="1"'),
        shape(7, 260, 300, 150, 100, solid('4080C0'), no_line + shadow(15, 45, 0, '000000'), geom='rtTriangle', extra=' rot="5400000"'),
        shape(8, 500, 420, 200, 100, solid('FFFFFF'), no_line + shadow(4, 135, 3, '000000', 40000)),
    ])


if __name__ == '__main__':
    main(sys.argv[1])
