#!/usr/bin/python3
"""Writes the one-feature decks of what shapes take from their style and theme,
and of text as other programs write it (text colour from the shape's style,
effects from the theme, paths with arcs in their own space, faces that are not
installed, link colours, table rows shorter than their text, rows of several lines):
python3 make_style_decks.py OUT_DIR."""
import sys
import zipfile

from make_paint_decks import NS, REL, EMU, xfrm, solid

HLINK_EXT = 'http://schemas.microsoft.com/office/drawing/2018/hyperlinkcolor'

# A theme laid out as the big office suite's 2007 one: three effect styles,
# the second and third of them outer shadows.
EFFECTS = ('<a:effectStyleLst>'
           '<a:effectStyle><a:effectLst><a:outerShdw blurRad="40000" dist="20000" dir="5400000" rotWithShape="0">'
           '<a:srgbClr val="000000"><a:alpha val="38000"/></a:srgbClr></a:outerShdw></a:effectLst></a:effectStyle>'
           '<a:effectStyle><a:effectLst><a:outerShdw blurRad="40000" dist="23000" dir="5400000" rotWithShape="0">'
           '<a:srgbClr val="000000"><a:alpha val="35000"/></a:srgbClr></a:outerShdw></a:effectLst></a:effectStyle>'
           '<a:effectStyle><a:effectLst><a:outerShdw blurRad="127000" dist="76200" dir="2700000" rotWithShape="0">'
           '<a:srgbClr val="800000"><a:alpha val="60000"/></a:srgbClr></a:outerShdw></a:effectLst></a:effectStyle>'
           '</a:effectStyleLst>')

THEME = (
    '<?xml version="1.0" encoding="UTF-8"?><a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="T"><a:themeElements>'
    '<a:clrScheme name="T"><a:dk1><a:srgbClr val="000000"/></a:dk1><a:lt1><a:srgbClr val="FFFFFF"/></a:lt1><a:dk2><a:srgbClr val="1F497D"/></a:dk2><a:lt2><a:srgbClr val="EEECE1"/></a:lt2>'
    '<a:accent1><a:srgbClr val="4F81BD"/></a:accent1><a:accent2><a:srgbClr val="C0504D"/></a:accent2><a:accent3><a:srgbClr val="9BBB59"/></a:accent3><a:accent4><a:srgbClr val="8064A2"/></a:accent4>'
    '<a:accent5><a:srgbClr val="4BACC6"/></a:accent5><a:accent6><a:srgbClr val="F79646"/></a:accent6><a:hlink><a:srgbClr val="0000FF"/></a:hlink><a:folHlink><a:srgbClr val="800080"/></a:folHlink></a:clrScheme>'
    '<a:fontScheme name="T"><a:majorFont><a:latin typeface="Liberation Sans"/><a:ea typeface=""/><a:cs typeface=""/></a:majorFont>'
    '<a:minorFont><a:latin typeface="Liberation Sans"/><a:ea typeface=""/><a:cs typeface=""/></a:minorFont></a:fontScheme>'
    '<a:fmtScheme name="T"><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:fillStyleLst>'
    '<a:lnStyleLst><a:ln w="9525"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln><a:ln w="25400"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln><a:ln w="38100"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln></a:lnStyleLst>'
    + EFFECTS +
    '<a:bgFillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:bgFillStyleLst></a:fmtScheme>'
    '</a:themeElements></a:theme>')


def level(colour, size=1800):
    return (f'<a:lvl1pPr marL="0" algn="l"><a:defRPr sz="{size}"><a:solidFill><a:schemeClr val="{colour}"/></a:solidFill>'
            '<a:latin typeface="+mn-lt"/></a:defRPr></a:lvl1pPr>')


# The master's text styles and the presentation's defaults all say tx1, as a
# deck from the big office suite does.
TX_STYLES = (f'<p:txStyles><p:titleStyle>{level("tx1", 4400)}</p:titleStyle>'
             f'<p:bodyStyle>{level("tx1", 2400)}</p:bodyStyle><p:otherStyle>{level("tx1")}</p:otherStyle></p:txStyles>')
DEFAULT_TEXT = f'<p:defaultTextStyle>{level("tx1")}</p:defaultTextStyle>'


def placeholder_shape(n, ph, x, y, w, h, lst=''):
    return (f'<p:sp><p:nvSpPr><p:cNvPr id="{n + 2}" name="ph{n}"/><p:cNvSpPr/><p:nvPr>{ph}</p:nvPr></p:nvSpPr>'
            f'<p:spPr>{xfrm(x, y, w, h)}</p:spPr><p:txBody><a:bodyPr/><a:lstStyle>{lst}</a:lstStyle><a:p><a:endParaRPr/></a:p></p:txBody></p:sp>')


# The layout's placeholders: a body one, and one whose own list style gives
# its text a colour.
LAYOUT_SHAPES = (placeholder_shape(1, '<p:ph type="body" idx="1"/>', 36, 300, 300, 80)
                 + placeholder_shape(2, '<p:ph type="body" idx="2"/>', 378, 300, 300, 80, level('accent4')))


MASTER_BODY = placeholder_shape(1, '<p:ph type="body" idx="1"/>', 36, 108, 648, 360)


def deck(path, slides, layout_shapes=''):
    """slides: a list of (shapes, extra slide relationships)."""
    n = len(slides)
    slide_types = ''.join(
        f'<Override PartName="/ppt/slides/slide{k + 1}.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slide+xml"/>'
        for k in range(n))
    slide_ids = ''.join(f'<p:sldId id="{256 + k}" r:id="rId{10 + k}"/>' for k in range(n))
    slide_rels = ''.join(f'<Relationship Id="rId{10 + k}" Type="{REL}/slide" Target="slides/slide{k + 1}.xml"/>'
                         for k in range(n))
    rels_head = '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    tree_head = ('<p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>')
    parts = {
        '[Content_Types].xml':
            '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            '<Override PartName="/ppt/presentation.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"/>'
            + slide_types +
            '<Override PartName="/ppt/slideLayouts/slideLayout1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml"/>'
            '<Override PartName="/ppt/slideMasters/slideMaster1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml"/>'
            '<Override PartName="/ppt/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/></Types>',
        '_rels/.rels':
            f'{rels_head}<Relationship Id="rId1" Type="{REL}/officeDocument" Target="ppt/presentation.xml"/></Relationships>',
        'ppt/presentation.xml':
            f'<?xml version="1.0" encoding="UTF-8"?><p:presentation {NS}><p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst>'
            f'<p:sldIdLst>{slide_ids}</p:sldIdLst><p:sldSz cx="9144000" cy="6858000"/><p:notesSz cx="6858000" cy="9144000"/>{DEFAULT_TEXT}</p:presentation>',
        'ppt/_rels/presentation.xml.rels':
            f'{rels_head}<Relationship Id="rId1" Type="{REL}/slideMaster" Target="slideMasters/slideMaster1.xml"/>'
            f'<Relationship Id="rId3" Type="{REL}/theme" Target="theme/theme1.xml"/>{slide_rels}</Relationships>',
        'ppt/slideMasters/slideMaster1.xml':
            f'<?xml version="1.0" encoding="UTF-8"?><p:sldMaster {NS}><p:cSld><p:bg><p:bgPr><a:solidFill><a:srgbClr val="FFFFFF"/></a:solidFill><a:effectLst/></p:bgPr></p:bg>'
            f'{tree_head}{MASTER_BODY}</p:spTree></p:cSld>'
            '<p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/>'
            f'<p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/></p:sldLayoutIdLst>{TX_STYLES}</p:sldMaster>',
        'ppt/slideMasters/_rels/slideMaster1.xml.rels':
            f'{rels_head}<Relationship Id="rId1" Type="{REL}/slideLayout" Target="../slideLayouts/slideLayout1.xml"/>'
            f'<Relationship Id="rId2" Type="{REL}/theme" Target="../theme/theme1.xml"/></Relationships>',
        'ppt/slideLayouts/slideLayout1.xml':
            f'<?xml version="1.0" encoding="UTF-8"?><p:sldLayout {NS} type="obj"><p:cSld>{tree_head}{layout_shapes}</p:spTree></p:cSld></p:sldLayout>',
        'ppt/slideLayouts/_rels/slideLayout1.xml.rels':
            f'{rels_head}<Relationship Id="rId1" Type="{REL}/slideMaster" Target="../slideMasters/slideMaster1.xml"/></Relationships>',
        'ppt/theme/theme1.xml': THEME,
    }
    for k, (shapes, rels) in enumerate(slides):
        parts[f'ppt/slides/slide{k + 1}.xml'] = (
            f'<?xml version="1.0" encoding="UTF-8"?><p:sld {NS}><p:cSld>{tree_head}' + ''.join(shapes)
            + '</p:spTree></p:cSld></p:sld>')
        parts[f'ppt/slides/_rels/slide{k + 1}.xml.rels'] = (
            f'{rels_head}<Relationship Id="rId1" Type="{REL}/slideLayout" Target="../slideLayouts/slideLayout1.xml"/>{rels}</Relationships>')
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, data in parts.items():
            z.writestr(name, data)


def style(fill='accent1', font='lt1', effect=0):
    """p:style as the big office suite writes it on an inserted shape."""
    return (f'<p:style><a:lnRef idx="2"><a:schemeClr val="{fill}"><a:shade val="50000"/></a:schemeClr></a:lnRef>'
            f'<a:fillRef idx="1"><a:schemeClr val="{fill}"/></a:fillRef>'
            f'<a:effectRef idx="{effect}"><a:schemeClr val="{fill}"/></a:effectRef>'
            f'<a:fontRef idx="minor"><a:schemeClr val="{font}"/></a:fontRef></p:style>')


def body(paragraphs, lst='', body_pr='<a:bodyPr rtlCol="0" anchor="ctr"/>'):
    return f'<p:txBody>{body_pr}<a:lstStyle>{lst}</a:lstStyle>{paragraphs}</p:txBody>'


def para(runs, algn='ctr'):
    return f'<a:p><a:pPr algn="{algn}"/>{runs}</a:p>'


def run(text, props=''):
    return f'<a:r><a:rPr lang="en-US" dirty="0"{props}</a:rPr><a:t>{text}</a:t></a:r>'


def sp(n, x, y, w, h, geom='roundRect', sppr_extra='', styled='', text='', nvpr='', txbox=False):
    box = ' txBox="1"' if txbox else ''
    return (f'<p:sp><p:nvSpPr><p:cNvPr id="{n + 2}" name="s{n}"/><p:cNvSpPr{box}/><p:nvPr>{nvpr}</p:nvPr></p:nvSpPr>'
            f'<p:spPr>{xfrm(x, y, w, h) if w else ""}'
            + (f'<a:prstGeom prst="{geom}"><a:avLst/></a:prstGeom>' if geom else '')
            + f'{sppr_extra}</p:spPr>{styled}{text}</p:sp>')


def font_colour_deck(out):
    # Text that names no colour on an inserted shape: the style's font colour
    # (white) over the master's and the presentation's tx1, on plain shapes,
    # text boxes and placeholders; the shape's own list style and the run's
    # colour over the style's.
    words = lambda t: body(para(run(t, '>')))
    shapes = [
        sp(1, 36, 36, 198, 90, styled=style(), text=words('Style white')),
        sp(2, 261, 36, 198, 90, styled=style(), text=body(para(run('Own list', '>')), level('accent6'))),
        sp(3, 486, 36, 198, 90, styled=style(), text=words('Run') .replace(
            'dirty="0">', 'dirty="0"><a:solidFill><a:srgbClr val="FFFF00"/></a:solidFill>')),
        sp(4, 36, 162, 198, 90, geom='rect', sppr_extra=solid('203864'), styled=style(font='lt1'),
           text=words('Text box'), txbox=True),
        sp(5, 261, 162, 198, 90, geom='ellipse', styled=style('accent2', 'accent3'), text=words('Accent three')),
        sp(6, 486, 162, 198, 90, geom='rect', sppr_extra=solid('F0F0F0'), text=words('No style')),
        sp(7, 36, 300, 300, 80, geom='', nvpr='<p:ph type="body" idx="1"/>',
           sppr_extra=solid('4F81BD'), styled=style(), text=words('Body placeholder')),
        sp(8, 378, 300, 300, 80, geom='', nvpr='<p:ph type="body" idx="2"/>',
           sppr_extra=solid('4F81BD'), styled=style(), text=words('Layout list')),
    ]
    deck(f'{out}/style-font-colour.pptx', [(shapes, '')], LAYOUT_SHAPES)


def theme_effects_deck(out):
    # Shadows a shape takes from the theme's effect styles through
    # a:effectRef (1-based); on the second slide what names none: a shape's
    # own effect list, even an empty one, in the reference's place, and an
    # index past the list.
    no_line = '<a:ln><a:noFill/></a:ln>'
    shapes = [
        sp(1, 36, 36, 180, 108, sppr_extra=no_line, styled=style(effect=1)),
        sp(2, 270, 36, 180, 108, sppr_extra=no_line, styled=style(effect=2)),
        sp(3, 504, 36, 180, 108, sppr_extra=no_line, styled=style(effect=3)),
        sp(4, 36, 198, 180, 108, geom='ellipse', sppr_extra=no_line, styled=style('accent2', effect=0)),
        sp(5, 270, 198, 180, 108, geom='ellipse', sppr_extra=no_line
           + '<a:effectLst><a:outerShdw blurRad="0" dist="63500" dir="2700000" rotWithShape="0"><a:srgbClr val="00A000"/></a:outerShdw></a:effectLst>',
           styled=style('accent2', effect=3)),
        sp(6, 504, 198, 180, 108, geom='rect', sppr_extra=no_line, styled=style('accent5', 'lt1', 2),
           text=body(para(run('Shadowed', ' sz="2400">')))),
        sp(7, 36, 360, 648, 0, geom='line', styled=style(effect=3).replace('<a:fillRef idx="1">', '<a:fillRef idx="0">')),
        sp(8, 36, 414, 306, 90, geom='rightArrow', sppr_extra=no_line, styled=style('accent6', effect=2)),
    ]
    unnamed = [
        sp(1, 36, 36, 180, 108, sppr_extra=no_line + '<a:effectLst/>', styled=style(effect=2)),
        sp(2, 270, 36, 180, 108, geom='wedgeRectCallout', sppr_extra=no_line, styled=style('accent3', effect=9)),
    ]
    deck(f'{out}/style-theme-effects.pptx', [(shapes, ''), (unnamed, '')])


def arcs_deck(out):
    # Paths whose arcs are given in a space of their own (a:path w h), on
    # shapes of other proportions: worked out there, then scaled whole.
    line = '<a:ln w="19050"><a:solidFill><a:srgbClr val="1F3864"/></a:solidFill></a:ln>'
    fill = solid('BDD7EE') + line
    custom = ('<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:rect l="0" t="0" r="r" b="b"/><a:pathLst>'
              '<a:path w="100" h="100"><a:moveTo><a:pt x="100" y="50"/></a:moveTo>'
              '<a:arcTo wR="50" hR="50" stAng="0" swAng="2700000"/><a:lnTo><a:pt x="0" y="100"/></a:lnTo>'
              '<a:arcTo wR="20" hR="40" stAng="10800000" swAng="8100000"/><a:close/></a:path></a:pathLst></a:custGeom>')
    shapes = [
        sp(1, 36, 36, 360, 144, geom='cloud', sppr_extra=fill),
        sp(2, 432, 36, 108, 216, geom='cloud', sppr_extra=fill),
        sp(3, 576, 36, 126, 126, geom='cloud', sppr_extra=fill),
        sp(4, 36, 216, 360, 90, geom='flowChartPunchedTape', sppr_extra=fill),
        sp(5, 36, 342, 288, 162, geom='cloudCallout', sppr_extra=fill),
        sp(6, 396, 306, 288, 126, geom='', sppr_extra=custom.replace('<a:custGeom>', '<a:custGeom>') + fill),
        sp(7, 576, 198, 126, 90, geom='flowChartPunchedCard', sppr_extra=fill),
    ]
    deck(f'{out}/geometry-arcs.pptx', [(shapes, '')])


def faces_deck(out):
    # Faces that are not installed here, as a teacher's deck names them: each
    # drawn in the installed face of its kind (serif, sans, monospace), the
    # theme's East Asian and complex script faces named beside them as the
    # office suite writes every run.
    faces = ['Georgia', 'Times New Roman', 'Cambria', 'Garamond', 'Courier New', 'Consolas',
             'Lucida Console', 'Arial', 'Calibri', 'Verdana', 'Tahoma', 'Segoe UI']
    paragraphs = ''.join(
        para(run(f'{f}: Quick brown fox jumps 0123',
                 f' sz="2000"><a:latin typeface="{f}"/><a:ea typeface="+mn-ea"/><a:cs typeface="+mn-cs"/>'),
             algn='l') for f in faces)
    shapes = [sp(1, 36, 18, 648, 504, geom='rect', text=body(paragraphs, body_pr='<a:bodyPr wrap="square"/>'))]
    deck(f'{out}/text-faces.pptx', [(shapes, '')])


def link_colour_deck(out):
    # Links: without a colour of their own, with one, and with the newer
    # extension saying they keep their text's colour (a:hlinkClr val="tx").
    ext = (f'<a:extLst><a:ext uri="{{A12FA001-AC4F-418D-AE19-62706E023703}}">'
           f'<ahyp:hlinkClr xmlns:ahyp="{HLINK_EXT}" val="tx"/></a:ext></a:extLst>')
    red = '<a:solidFill><a:srgbClr val="C00000"/></a:solidFill>'
    link = '<a:hlinkClick r:id="rId2"/>'
    link_tx = f'<a:hlinkClick r:id="rId2">{ext}</a:hlinkClick>'
    other = '<a:hlinkClick r:id="rId3"/>'
    props = [
        f' sz="2800">{link}',
        f' sz="2800">{red}{link}',
        f' sz="2800">{red}{link_tx}',
        f' sz="2800">{link_tx}',
        f' sz="2800" u="none">{red}{link_tx}',
    ]
    paragraphs = ''.join(para(run(f'Link {k + 1} to the site', p), algn='l') for k, p in enumerate(props))
    shapes = [
        sp(1, 36, 36, 648, 300, geom='rect', text=body(paragraphs, body_pr='<a:bodyPr wrap="square"/>')),
        # A shape whose own list style gives its text green, and its style
        # white: the link keeping its text's colour is green.
        sp(2, 36, 360, 648, 126, styled=style(), text=body(
            para(run('Styled link keeps green', f' sz="2800">{link_tx}')), level('accent3'))),
    ]
    # The same beside a link of the theme's colour in one paragraph.
    beside = [sp(1, 36, 36, 648, 126, styled=style(), text=body(
        para(run('Styled link', f' sz="2800">{link_tx}') + run(' and plain link', f' sz="2800">{other}')),
        level('accent3')))]
    rels = (f'<Relationship Id="rId2" Type="{REL}/hyperlink" Target="https://example.org/" TargetMode="External"/>'
            f'<Relationship Id="rId3" Type="{REL}/hyperlink" Target="https://example.org/more" TargetMode="External"/>')
    deck(f'{out}/text-link-colour.pptx', [(shapes, rels), (beside, rels)])


def table_frame(n, x, y, widths, rows, height=0):
    """A graphic frame holding a table of `rows` (a:tr elements) on a grid of
    `widths` (EMU)."""
    grid = ''.join(f'<a:gridCol w="{w}"/>' for w in widths)
    return (f'<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="{n + 2}" name="t{n}"/><p:cNvGraphicFramePr>'
            '<a:graphicFrameLocks noGrp="1"/></p:cNvGraphicFramePr><p:nvPr/></p:nvGraphicFramePr>'
            f'<p:xfrm><a:off x="{int(x * EMU)}" y="{int(y * EMU)}"/><a:ext cx="{sum(widths)}" cy="{height}"/></p:xfrm>'
            '<a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/table">'
            '<a:tbl><a:tblPr/>'
            f'<a:tblGrid>{grid}</a:tblGrid>{"".join(rows)}</a:tbl></a:graphicData></a:graphic></p:graphicFrame>')


# Rows in two shades, so that where each ends shows.
ROW_FILLS = ['DAE3F3', 'F8CBAD']


def table_rows_deck(out):
    # Rows whose stored height is below their text (h="0", as some writers
    # leave it) grow to the text; a row taller than its text keeps its height.
    def cell(text, size=1400, margins='', fill='DAE3F3'):
        return (f'<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang="en-US" sz="{size}"/>'
                f'<a:t>{text}</a:t></a:r></a:p></a:txBody><a:tcPr{margins}>{solid(fill)}</a:tcPr></a:tc>')

    def table(n, x, y, rows, size=1400, margins=''):
        trs = [f'<a:tr h="{h}">{cell(f"Row {k + 1}", size, margins, ROW_FILLS[k % 2])}'
               f'{cell(f"{h} EMU", size, margins, ROW_FILLS[k % 2])}</a:tr>'
               for k, h in enumerate(rows)]
        return table_frame(n, x, y, [2743200, 2743200], trs, len(rows) * 100000)

    shapes = [
        table(1, 36, 18, [0, 0, 0, 0]),
        table(2, 36, 180, [0, 457200, 0, 100000], size=2400),
        table(3, 36, 400, [0, 0], size=1000, margins=' marT="0" marB="0"'),
    ]
    deck(f'{out}/table-row-growth.pptx', [(shapes, '')])


def table_lines_deck(out):
    # Rows of one to four lines (paragraphs, and line breaks in one
    # paragraph) at h="0" grow by the lines' own spacing. Slide 1 puts a
    # text box that grows to its text (a:spAutoFit) before the same table:
    # nothing in the file changes the cells' spacing.
    def cell(lines, size, fill, breaks):
        props = f'<a:rPr lang="en-US" sz="{size}"/>'
        texts = [f'<a:r>{props}<a:t>Line {k + 1}</a:t></a:r>' for k in range(lines)]
        if breaks:
            paragraphs = '<a:p>' + f'<a:br>{props}</a:br>'.join(texts) + '</a:p>'
        else:
            paragraphs = ''.join(f'<a:p>{t}</a:p>' for t in texts)
        return f'<a:tc><a:txBody><a:bodyPr/><a:lstStyle/>{paragraphs}</a:txBody><a:tcPr>{solid(fill)}</a:tcPr></a:tc>'

    def table(n, x, size):
        trs = [f'<a:tr h="0">{cell(lines, size, ROW_FILLS[k % 2], False)}'
               f'{cell(lines, size, ROW_FILLS[k % 2], True)}</a:tr>'
               for k, lines in enumerate([1, 2, 3, 4])]
        return table_frame(n, x, 18, [1371600, 1371600], trs)

    tables = [table(1, 36, 1600), table(2, 270, 2400), table(3, 504, 1000)]
    growing = sp(9, 36, 470, 300, 20, geom='rect', txbox=True, text=body(
        para(run('A box that grows to its text', ' sz="1800">'), algn='l'),
        body_pr='<a:bodyPr wrap="square"><a:spAutoFit/></a:bodyPr>'))
    deck(f'{out}/table-row-lines.pptx', [([growing] + tables, ''), (tables, '')])


def stopless_gradient_deck(out):
    # A shape's own a:gradFill that lists no stops: it takes the stops of
    # its style's fill (the theme's third, a two-stop gradient) and keeps
    # its own direction; beside it the style's gradient itself.
    global THEME
    saved = THEME
    gradient = ('<a:gradFill rotWithShape="1"><a:gsLst><a:gs pos="0"><a:schemeClr val="phClr"><a:tint val="40000"/></a:schemeClr></a:gs>'
                '<a:gs pos="100000"><a:schemeClr val="phClr"><a:shade val="60000"/></a:schemeClr></a:gs></a:gsLst>'
                '<a:lin ang="5400000" scaled="0"/></a:gradFill>')
    third = '<a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:fillStyleLst>'
    THEME = THEME.replace(third, gradient + '</a:fillStyleLst>', 1)
    styled = style().replace('<a:fillRef idx="1">', '<a:fillRef idx="3">')
    no_line = '<a:ln><a:noFill/></a:ln>'
    shapes = [sp(1, 36, 72, 288, 216, geom='ellipse', styled=styled,
                 sppr_extra='<a:gradFill flip="none" rotWithShape="1"><a:lin ang="0" scaled="1"/><a:tileRect/></a:gradFill>' + no_line),
              sp(2, 396, 72, 288, 216, geom='rect', styled=styled, sppr_extra=no_line)]
    deck(f'{out}/style-stopless-gradient.pptx', [(shapes, '')])
    THEME = saved


def main(out):
    stopless_gradient_deck(out)
    font_colour_deck(out)
    theme_effects_deck(out)
    arcs_deck(out)
    faces_deck(out)
    link_colour_deck(out)
    table_rows_deck(out)
    table_lines_deck(out)


if __name__ == '__main__':
    main(sys.argv[1])
