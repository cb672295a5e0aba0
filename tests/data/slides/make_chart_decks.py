#!/usr/bin/python3
"""Writes the one-feature decks of charts in depth, and of a chart whose
titles the file places: python3 make_chart_decks.py OUT_DIR. Each is
chart-pie.pptx (beside this script) with its chart part replaced; the parts
are written as the big office suite writes them (c:view3D, walls and floor,
c:style inside mc:AlternateContent, c:manualLayout on titles)."""
import os
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
HEAD = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" '
        'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">')
AXES = ('<c:catAx><c:axId val="1"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>'
        '<c:axPos val="b"/><c:numFmt formatCode="General" sourceLinked="0"/><c:majorTickMark val="out"/>'
        '<c:minorTickMark val="none"/><c:tickLblPos val="nextTo"/><c:crossAx val="2"/><c:crosses val="autoZero"/>'
        '<c:auto val="1"/><c:lblAlgn val="ctr"/><c:lblOffset val="100"/></c:catAx>'
        '<c:valAx><c:axId val="2"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>'
        '<c:axPos val="l"/><c:majorGridlines/><c:numFmt formatCode="General" sourceLinked="1"/>'
        '<c:majorTickMark val="out"/><c:minorTickMark val="none"/><c:tickLblPos val="nextTo"/><c:crossAx val="1"/>'
        '<c:crosses val="autoZero"/><c:crossBetween val="between"/></c:valAx>')
WALLS = ('<c:floor><c:thickness val="0"/></c:floor><c:sideWall><c:thickness val="0"/></c:sideWall>'
         '<c:backWall><c:thickness val="0"/></c:backWall>')


def style(n):
    return ('<mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">'
            '<mc:Choice Requires="c14" xmlns:c14="http://schemas.microsoft.com/office/drawing/2007/8/2/chart">'
            f'<c14:style val="{100 + n}"/></mc:Choice><mc:Fallback><c:style val="{n}"/></mc:Fallback>'
            '</mc:AlternateContent>')


def view(rot_x, rot_y, perspective=30, right_angles=0, depth=''):
    depth = f'<c:depthPercent val="{depth}"/>' if depth else ''
    return (f'<c:view3D><c:rotX val="{rot_x}"/><c:rotY val="{rot_y}"/>{depth}'
            f'<c:rAngAx val="{right_angles}"/><c:perspective val="{perspective}"/></c:view3D>')


def series(i, name, cats, values):
    pts = ''.join(f'<c:pt idx="{k}"><c:v>{c}</c:v></c:pt>' for k, c in enumerate(cats))
    vals = ''.join(f'<c:pt idx="{k}"><c:v>{v}</c:v></c:pt>' for k, v in enumerate(values))
    return (f'<c:ser><c:idx val="{i}"/><c:order val="{i}"/><c:tx><c:strRef><c:f>S!A{i}</c:f><c:strCache>'
            f'<c:ptCount val="1"/><c:pt idx="0"><c:v>{name}</c:v></c:pt></c:strCache></c:strRef></c:tx>'
            f'<c:cat><c:strRef><c:f>S!B1</c:f><c:strCache><c:ptCount val="{len(cats)}"/>{pts}</c:strCache></c:strRef></c:cat>'
            f'<c:val><c:numRef><c:f>S!B{i}</c:f><c:numCache><c:formatCode>General</c:formatCode>'
            f'<c:ptCount val="{len(values)}"/>{vals}</c:numCache></c:numRef></c:val><c:smooth val="0"/></c:ser>')


def chart(head, plot, legend=True):
    legend = '<c:legend><c:legendPos val="r"/><c:overlay val="0"/></c:legend>' if legend else ''
    return (HEAD + head + '<c:chart><c:autoTitleDeleted val="1"/>' + plot[0] + '<c:plotArea><c:layout/>' + plot[1]
            + '</c:plotArea>' + legend + '<c:plotVisOnly val="1"/></c:chart>'
            '<c:txPr><a:bodyPr/><a:lstStyle/><a:p><a:pPr><a:defRPr sz="1800"/></a:pPr><a:endParaRPr lang="en-US"/></a:p></c:txPr>'
            '</c:chartSpace>')


QUARTERS = ['Q1', 'Q2', 'Q3', 'Q4']


def columns(view3d, grouping='clustered', n=3, direction='col', shape='box'):
    data = [[4.3, 2.5, 3.5, 4.5], [2.4, 4.4, 1.8, 2.8], [2.0, 2.0, 3.0, 5.0]][:n]
    ser = ''.join(series(i, f'Series {i + 1}', QUARTERS, v) for i, v in enumerate(data))
    return (view3d + WALLS, f'<c:bar3DChart><c:barDir val="{direction}"/><c:grouping val="{grouping}"/>'
            f'<c:varyColors val="0"/>{ser}<c:gapWidth val="150"/><c:shape val="{shape}"/>'
            '<c:axId val="1"/><c:axId val="2"/><c:axId val="3"/></c:bar3DChart>' + AXES)


def pie(view3d):
    return (view3d, '<c:pie3DChart><c:varyColors val="1"/>' + series(0, 'Share', QUARTERS, [8.2, 3.2, 1.4, 1.2])
            + '</c:pie3DChart>')


def placed_title(text, size, x, y, body='<a:bodyPr/>'):
    return (f'<c:title><c:tx><c:rich>{body}<a:lstStyle/><a:p><a:pPr><a:defRPr/></a:pPr><a:r>'
            f'<a:rPr lang="en-US" sz="{size}"/><a:t>{text}</a:t></a:r></a:p></c:rich></c:tx><c:layout>'
            f'<c:manualLayout><c:xMode val="edge"/><c:yMode val="edge"/><c:x val="{x}"/><c:y val="{y}"/>'
            '</c:manualLayout></c:layout><c:overlay val="0"/></c:title>')


def placed_titles():
    # A 24 pt bold title above; a 20 pt x axis title; a y axis title kept
    # level, whose lines break within a fifth of the chart less its frame's
    # padding ("Foam layer" is wider than that at 24 pt).
    xs = ''.join(f'<c:pt idx="{k}"><c:v>{v}</c:v></c:pt>' for k, v in enumerate([0, 2, 4, 6, 8]))
    ys = ''.join(f'<c:pt idx="{k}"><c:v>{v}</c:v></c:pt>' for k, v in enumerate([0, 0.5, 1, 1.3, 1.5]))
    ser = ('<c:ser><c:idx val="0"/><c:order val="0"/><c:tx><c:strRef><c:f>S!B1</c:f><c:strCache>'
           '<c:ptCount val="1"/><c:pt idx="0"><c:v>Foam</c:v></c:pt></c:strCache></c:strRef></c:tx>'
           f'<c:xVal><c:numRef><c:f>S!A2:A6</c:f><c:numCache><c:formatCode>General</c:formatCode>'
           f'<c:ptCount val="5"/>{xs}</c:numCache></c:numRef></c:xVal><c:yVal><c:numRef><c:f>S!B2:B6</c:f>'
           f'<c:numCache><c:formatCode>General</c:formatCode><c:ptCount val="5"/>{ys}</c:numCache></c:numRef>'
           '</c:yVal><c:smooth val="1"/></c:ser>')
    labels = ('<c:numFmt formatCode="General" sourceLinked="1"/><c:majorTickMark val="out"/>'
              '<c:minorTickMark val="none"/><c:tickLblPos val="nextTo"/><c:txPr><a:bodyPr/><a:lstStyle/>'
              '<a:p><a:pPr><a:defRPr sz="1200"/></a:pPr><a:endParaRPr lang="en-US"/></a:p></c:txPr>')
    axes = ('<c:valAx><c:axId val="1"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>'
            '<c:axPos val="b"/>' + placed_title('Substrate added (ml)', 2000, 0.45, 0.86) + labels +
            '<c:crossAx val="2"/><c:crosses val="autoZero"/><c:crossBetween val="midCat"/></c:valAx>'
            '<c:valAx><c:axId val="2"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>'
            '<c:axPos val="l"/><c:majorGridlines/>' +
            placed_title('Foam layer height (cm)', 2400, 0.01, 0.25, '<a:bodyPr rot="0" vert="horz"/>') +
            labels + '<c:crossAx val="1"/><c:crosses val="autoZero"/><c:crossBetween val="midCat"/></c:valAx>')
    return (HEAD + style(2) + '<c:chart>' + placed_title('Oxygen set free', 2400, 0.35, 0.03)
            + '<c:autoTitleDeleted val="0"/><c:plotArea><c:layout/><c:scatterChart><c:scatterStyle val="smoothMarker"/>'
            '<c:varyColors val="0"/>' + ser + '<c:axId val="1"/><c:axId val="2"/></c:scatterChart>' + axes +
            '</c:plotArea><c:plotVisOnly val="1"/></c:chart></c:chartSpace>')


DECKS = {
    'chart-3d-columns.pptx': chart(style(2), columns(view(15, 20))),
    'chart-3d-pie.pptx': chart(style(2), pie(view(30, 0))),
    'chart-3d-cylinders.pptx': chart(style(2), columns(view(15, 20), shape='cylinder')),
    'chart-3d-cones.pptx': chart(style(2), columns(view(15, 20), shape='cone')),
    'chart-3d-bars-stacked.pptx': chart(style(2), columns(view(15, 20, right_angles=1), 'stacked',
                                                          direction='bar')),
    'chart-placed-titles.pptx': placed_titles(),
}


def main(out, decks=None):
    with zipfile.ZipFile(os.path.join(HERE, 'chart-pie.pptx')) as skeleton:
        parts = {n: skeleton.read(n) for n in skeleton.namelist()}
    for name, xml in (decks or DECKS).items():
        with zipfile.ZipFile(os.path.join(out, name), 'w', zipfile.ZIP_DEFLATED) as z:
            for part, data in parts.items():
                z.writestr(part, xml.encode() if part == 'ppt/charts/chart1.xml' else data)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else HERE)
