#!/usr/bin/python3
"""Writes one-feature chart decks as the python-pptx library writes its
charts: python3 make_library_chart_decks.py OUT_DIR. Each is chart-pie.pptx
(beside this script) with its chart part replaced by the XML the library
writes for it: no c:style, no c:size on markers, axis titles with no weight,
value axes that cross between categories at "midCat" for areas and XY
scatters."""
import os
import sys

import make_chart_decks

HEAD = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" '
        'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
        '<c:date1904 val="0"/><c:roundedCorners val="0"/>')
LABELS_OFF = ('<c:dLbls><c:showLegendKey val="0"/><c:showVal val="0"/><c:showCatName val="0"/>'
              '<c:showSerName val="0"/><c:showPercent val="0"/><c:showBubbleSize val="0"/></c:dLbls>')


def title(text):
    return ('<c:title><c:tx><c:rich><a:bodyPr/><a:lstStyle/><a:p><a:r><a:t>' + text +
            '</a:t></a:r></a:p></c:rich></c:tx><c:layout/><c:overlay val="0"/></c:title>')


def axis(kind, ax_id, cross, pos, cross_between='between', more='', titled=''):
    head = (f'<c:{kind}><c:axId val="{ax_id}"/><c:scaling><c:orientation val="minMax"/></c:scaling>'
            f'<c:delete val="0"/><c:axPos val="{pos}"/>')
    grid = '<c:majorGridlines/>' if pos == 'l' else ''
    title_xml = title(titled) if titled else ''
    body = (f'{grid}{title_xml}<c:numFmt formatCode="General" sourceLinked="1"/><c:majorTickMark val="out"/>'
            f'<c:minorTickMark val="none"/><c:tickLblPos val="nextTo"/><c:crossAx val="{cross}"/>'
            f'<c:crosses val="autoZero"/>')
    if kind == 'catAx':
        tail = '<c:auto val="1"/><c:lblAlgn val="ctr"/><c:lblOffset val="100"/><c:noMultiLvlLbl val="0"/>'
    else:
        tail = f'<c:crossBetween val="{cross_between}"/>'
    return head + body + tail + more + f'</c:{kind}>'


def numbers(values):
    pts = ''.join(f'<c:pt idx="{k}"><c:v>{v}</c:v></c:pt>' for k, v in enumerate(values))
    return (f'<c:numRef><c:f>Sheet1!$B$2</c:f><c:numCache><c:formatCode>General</c:formatCode>'
            f'<c:ptCount val="{len(values)}"/>{pts}</c:numCache></c:numRef>')


def names(values):
    pts = ''.join(f'<c:pt idx="{k}"><c:v>{v}</c:v></c:pt>' for k, v in enumerate(values))
    return (f'<c:strRef><c:f>Sheet1!$A$2</c:f><c:strCache><c:ptCount val="{len(values)}"/>{pts}'
            '</c:strCache></c:strRef>')


def series(i, name, cats, values, marker=''):
    return (f'<c:ser><c:idx val="{i}"/><c:order val="{i}"/><c:tx><c:strRef><c:f>Sheet1!$B$1</c:f>'
            f'<c:strCache><c:ptCount val="1"/><c:pt idx="0"><c:v>{name}</c:v></c:pt></c:strCache>'
            f'</c:strRef></c:tx>{marker}<c:cat>{names(cats)}</c:cat><c:val>{numbers(values)}</c:val>'
            '<c:smooth val="0"/></c:ser>')


def xy_series(i, name, xs, ys):
    return (f'<c:ser><c:idx val="{i}"/><c:order val="{i}"/><c:tx><c:strRef><c:f>Sheet1!$B$1</c:f>'
            f'<c:strCache><c:ptCount val="1"/><c:pt idx="0"><c:v>{name}</c:v></c:pt></c:strCache>'
            f'</c:strRef></c:tx><c:spPr><a:ln w="47625"><a:noFill/></a:ln></c:spPr>'
            f'<c:xVal>{numbers(xs)}</c:xVal><c:yVal>{numbers(ys)}</c:yVal><c:smooth val="0"/></c:ser>')


def chart(plot, legend=True):
    legend = ('<c:legend><c:legendPos val="r"/><c:layout/><c:overlay val="0"/></c:legend>'
              if legend else '')
    return (HEAD + '<c:chart><c:autoTitleDeleted val="0"/><c:plotArea><c:layout/>' + plot + '</c:plotArea>'
            + legend + '<c:plotVisOnly val="1"/><c:dispBlanksAs val="gap"/></c:chart>'
            '<c:txPr><a:bodyPr/><a:lstStyle/><a:p><a:pPr><a:defRPr sz="1800"/></a:pPr>'
            '<a:endParaRPr lang="en-US"/></a:p></c:txPr></c:chartSpace>')


WEEKS = ['Week 1', 'Week 2', 'Week 3', 'Week 4', 'Week 5']


def area():
    ser = (series(0, 'Reading', WEEKS, [12, 18, 15, 22, 26]) +
           series(1, 'Writing', WEEKS, [8, 11, 9, 14, 12]))
    return chart('<c:areaChart><c:grouping val="standard"/><c:varyColors val="0"/>' + ser + LABELS_OFF +
                 '<c:axId val="-2068027336"/><c:axId val="-2113994440"/></c:areaChart>' +
                 axis('catAx', -2068027336, -2113994440, 'b') +
                 axis('valAx', -2113994440, -2068027336, 'l', 'midCat'))


def scatter(titled):
    # Heights of pupils (cm) against their arm spans, far from zero.
    xs = [140, 146, 151, 155, 160, 163, 168]
    ys = [138, 147, 149, 157, 158, 165, 166]
    return chart('<c:scatterChart><c:scatterStyle val="lineMarker"/><c:varyColors val="0"/>' +
                 xy_series(0, 'Class 7B', xs, ys) + LABELS_OFF +
                 '<c:axId val="-2128940872"/><c:axId val="-2129643912"/></c:scatterChart>' +
                 axis('valAx', -2128940872, -2129643912, 'b', 'midCat', titled='Height (cm)' if titled else '') +
                 axis('valAx', -2129643912, -2128940872, 'l', 'midCat', titled='Arm span (cm)' if titled else ''),
                 legend=not titled)


def radar():
    skills = ['Reading', 'Writing', 'Listening', 'Speaking', 'Grammar']
    none = '<c:marker><c:symbol val="none"/></c:marker>'
    ser = (series(0, 'Term 1', skills, [3, 4, 2, 5, 3], none) +
           series(1, 'Term 2', skills, [4, 4, 3, 5, 4], none))
    return chart('<c:radarChart><c:radarStyle val="marker"/><c:varyColors val="0"/>' + ser + LABELS_OFF +
                 '<c:axId val="-2108485896"/><c:axId val="-2108482952"/></c:radarChart>' +
                 axis('catAx', -2108485896, -2108482952, 'b') +
                 axis('valAx', -2108482952, -2108485896, 'l'))


def line_markers():
    ser = (series(0, 'Quiz', WEEKS, [6, 7, 5, 8, 9]) + series(1, 'Homework', WEEKS, [4, 6, 7, 6, 8]) +
           series(2, 'Test', WEEKS, [5, 5, 6, 7, 7]))
    return chart('<c:lineChart><c:grouping val="standard"/><c:varyColors val="0"/>' + ser + LABELS_OFF +
                 '<c:marker val="1"/><c:axId val="-2068027336"/><c:axId val="-2113994440"/></c:lineChart>' +
                 axis('catAx', -2068027336, -2113994440, 'b') +
                 axis('valAx', -2113994440, -2068027336, 'l'))


DECKS = {
    'chart-library-area.pptx': area(),
    'chart-library-scatter-far-from-zero.pptx': scatter(False),
    'chart-library-axis-titles.pptx': scatter(True),
    'chart-library-radar.pptx': radar(),
    'chart-library-line-markers.pptx': line_markers(),
}


def main(out):
    make_chart_decks.main(out, DECKS)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
